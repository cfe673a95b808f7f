// The window "Exposition et profil horaire" on the shipped sample, as a user meets it: the
// period it opens with, a week applied with a schedule that splits the afternoon, the table
// and the bars of each channel, the refusals, and closing. The figures were checked against
// the calculated values "convert --calc" writes, averaged by an independent script.
#include "display/panel_exposition.h"
#include "display/qt_chart_area.h"
#include "display/qt_exposure_charts.h"
#include "display/qt_exposure_inputs.h"
#include "display/sample_main_window.h"
#include "support/widget_support.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace talvex;
using namespace talvex::testing;

namespace {

// Fixture that opens the shipped sample and confirms its display options, then keeps the
// exposition form without showing it. Each test triggers the "Exposition" action itself.
class Exposition : public SampleMainWindow {
  protected:
    Exposition() {
        openSample();
        form = window->formExposition();
    }
    // Runs before SampleMainWindow's destructor, so the main window still exists when the form
    // closes.
    ~Exposition() override { form->close(); }

    // Both fields are parsed with the same day-first pattern, so "02/11/2026" is 2 November.
    void setPeriod(const char* start, const char* end) {
        const QString format = QStringLiteral("dd/MM/yyyy HH:mm:ss");
        form->Inputs->Debut->setDateTime(QDateTime::fromString(QString::fromLatin1(start), format));
        form->Inputs->Fin->setDateTime(QDateTime::fromString(QString::fromLatin1(end), format));
    }

    // Gives one string per row, with an empty string where a cell has no item. The list is
    // therefore always rowCount long and compares row by row.
    QStringList columnTexts(int column) const {
        QStringList texts;
        for (int r = 0; r < form->ResultTable->rowCount(); ++r) {
            const QTableWidgetItem* item = form->ResultTable->item(r, column);
            texts << (item ? item->text() : QString());
        }
        return texts;
    }

    // The bars of one kind as hour -> mean.
    static std::map<int, double> bars(QCPBars* kind) {
        // Keys are truncated to int, so a bar at 10.0 is read as hour 10. A repeated key would
        // keep the last value.
        std::map<int, double> values;
        for (auto it = kind->data()->constBegin(); it != kind->data()->constEnd(); ++it)
            values[static_cast<int>(it->key)] = it->value;
        return values;
    }

    TForm_Exposition* form = nullptr;
};

} // namespace

TEST_F(Exposition, OpensOnTheRangeTheChartsShowWithTheDefaultsAndTheirFigures) {
    EXPECT_TRUE(window->action("Exposition")->isEnabled());
    window->action("Exposition")->trigger();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(window->isEnabled());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Exposition et profil horaire"));
    // The charts run from 00:00 of the first day to 00:00 after the last: kept to the measures.
    EXPECT_EQ(form->Inputs->Debut->text(), QStringLiteral("02/11/2026 00:00:00"));
    EXPECT_EQ(form->Inputs->Fin->text(), QStringLiteral("29/11/2026 23:00:00"));
    EXPECT_EQ(form->Inputs->HoraireEdit->text(), QStringLiteral("lu-ve 08:00-18:00"));
    EXPECT_EQ(form->Inputs->ReferenceEdit->text(), QStringLiteral("300"));
    // Three radon channels exist but only two columns appear, because Radon 3 has no column.
    // Column 0 is Radon 1.
    ASSERT_EQ(form->ResultTable->columnCount(), 2);
    EXPECT_EQ(form->ResultTable->horizontalHeaderItem(0)->text(), QStringLiteral("Radon 1"));
    // 672 hours is 28 days × 24 from Monday 02/11 to 29/11. The weekday schedule of 08:00-18:00
    // gives 20 × 10 = 200 occupied hours, leaving 672 − 200 = 472. The means agree: (195 × 200 +
    // 118 × 472) / 672 ≈ 141. The ratio 1.38 is 195 / 141.
    EXPECT_EQ(columnTexts(0),
              (QStringList{"672", "0", "141 Bq/m³", "195 Bq/m³", "200", "118 Bq/m³", "472", "1.38",
                           "297 Bq/m³", "10/11/2026 10:00:00", "0.0 %"}));
    // Radon 3 has a coefficient of 0: no column, a word instead; and the probe was due for
    // maintenance in June 2026, before these November measures.
    EXPECT_TRUE(form->NoticeLabel->isVisible());
    // Both notices share one label, separated by a line break.
    EXPECT_EQ(form->NoticeLabel->text(),
              QStringLiteral("Radon 3 : voie non étalonnée, aucun résultat.\nMaintenance de la "
                             "sonde dépassée depuis 06/2026 : le résultat est à confirmer."));

    form->CloseButton->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(Exposition, AppliedWeekFillsTheTableAndTheBarsOfEachChannel) {
    window->action("Exposition")->trigger();
    // Monday 02/11 to Sunday 08/11, one full week of 7 × 24 = 168 hours.
    setPeriod("02/11/2026 00:00:00", "08/11/2026 23:00:00");
    // Two ranges of four hours each on five weekdays give 40 occupied hours, and 168 − 40 = 128
    // unoccupied.
    form->Inputs->HoraireEdit->setText(QStringLiteral("lu-ve 08:00-12:00,13:30-17:30"));
    form->Inputs->ReferenceEdit->setText(QStringLiteral("200"));
    form->ApplyButton->click();

    EXPECT_EQ(form->PeriodLabel->text(),
              QStringLiteral("Mesures du 02/11/2026 00:00:00 au 08/11/2026 23:00:00"));
    // The figures check as (207 × 40 + 150 × 128) / 168 ≈ 164.
    EXPECT_EQ(columnTexts(0),
              (QStringList{"168", "0", "164 Bq/m³", "207 Bq/m³", "40", "150 Bq/m³", "128", "1.27",
                           "274 Bq/m³", "07/11/2026 09:00:00", "33.9 %"}));
    EXPECT_EQ(columnTexts(1),
              (QStringList{"168", "0", "172 Bq/m³", "217 Bq/m³", "40", "158 Bq/m³", "128", "1.27",
                           "288 Bq/m³", "07/11/2026 09:00:00", "37.5 %"}));
    // The ratio row is found through the form's row constant rather than a literal index.
    EXPECT_EQ(form->ResultTable->verticalHeaderItem(TForm_Exposition::RowRatio)->text(),
              QStringLiteral("Rapport occupation / moyenne"));

    // Radon 1's profile: 24 bars for the weekdays and 24 for the weekend, the level across.
    ASSERT_EQ(form->VoieList->count(), 2);
    EXPECT_EQ(form->VoieList->currentText(), QStringLiteral("Radon 1"));
    // Over one week each weekday bar averages five hourly values and each weekend bar two, which
    // is why half values such as 244.5 appear.
    std::map<int, double> weekday = bars(form->Profile->weekdayBars());
    std::map<int, double> weekend = bars(form->Profile->weekendBars());
    EXPECT_EQ(weekday.size(), 24u);
    EXPECT_EQ(weekend.size(), 24u);
    EXPECT_DOUBLE_EQ(weekday[10], 247);
    EXPECT_DOUBLE_EQ(weekend[10], 253);
    EXPECT_DOUBLE_EQ(weekday[13], 224.4);
    EXPECT_DOUBLE_EQ(weekend[13], 244.5);
    // The level is drawn as a two-point line whose ends reach at least hours 0 and 23, so it
    // crosses all 24 bars at height 200.
    QCPGraph* level = form->Profile->referenceLine();
    ASSERT_EQ(level->dataCount(), 2);
    EXPECT_EQ(level->data()->at(0)->value, 200);
    EXPECT_EQ(level->data()->at(1)->value, 200);
    EXPECT_LE(level->data()->at(0)->key, 0);
    EXPECT_GE(level->data()->at(1)->key, 23);
    // The axis must reach the tallest bar checked here (253), so that bar is not clipped.
    EXPECT_GE(form->Profile->yAxis->range().upper, 253);

    // Changing the selected channel redraws both sets of bars for Radon 2.
    form->VoieList->setCurrentIndex(1);
    weekday = bars(form->Profile->weekdayBars());
    EXPECT_DOUBLE_EQ(weekday[10], 259.6);
    EXPECT_DOUBLE_EQ(bars(form->Profile->weekendBars())[13], 257.5);

    // The schedule and the level are offered again at the next opening.
    form->close();
    window->action("Exposition")->trigger();
    EXPECT_EQ(form->Inputs->HoraireEdit->text(), QStringLiteral("lu-ve 08:00-12:00,13:30-17:30"));
    EXPECT_EQ(form->Inputs->ReferenceEdit->text(), QStringLiteral("200"));
}

TEST_F(Exposition, RefusalsAreToldAndLeaveNoEarlierFigures) {
    window->action("Exposition")->trigger();
    // The two columns filled at opening must be cleared by each refusal.
    ASSERT_EQ(form->ResultTable->columnCount(), 2);
    struct Case {
        const char* start;
        const char* end;
        const char* schedule;
        const char* reference;
        QString message;
    };
    // The four cases are: a quarter hour with no measure; an end before the start; hours not
    // written as HH:MM, with the faulty part quoted; and a level below zero.
    const Case cases[] = {
        {"02/11/2026 00:30:00", "02/11/2026 00:45:00", "lu-ve 08:00-18:00", "300",
         QStringLiteral("Aucune mesure dans la période")},
        {"03/11/2026 00:00:00", "02/11/2026 00:00:00", "lu-ve 08:00-18:00", "300",
         QStringLiteral("Le début de la période est postérieur à sa fin")},
        {"02/11/2026 00:00:00", "03/11/2026 00:00:00", "lu-ve 8h-18h", "300",
         QStringLiteral("Horaire d'occupation incorrect : '8h-18h'")},
        {"02/11/2026 00:00:00", "03/11/2026 00:00:00", "lu-ve 08:00-18:00", "-5",
         QStringLiteral("Le niveau de référence doit être un nombre de Bq/m³ supérieur à 0")},
    };
    for (const Case& c : cases) {
        setPeriod(c.start, c.end);
        form->Inputs->HoraireEdit->setText(QString::fromUtf8(c.schedule));
        form->Inputs->ReferenceEdit->setText(QString::fromLatin1(c.reference));
        // The answer is armed before the click, because the message box opens during the click.
        auto seen = answerNextMessageBox(QStringLiteral("OK"));
        form->ApplyButton->click();
        EXPECT_TRUE(seen->shown) << c.schedule;
        EXPECT_TRUE(seen->text.startsWith(c.message)) << seen->text.toStdString();
        EXPECT_EQ(seen->icon, QMessageBox::Critical);
        // The cases run one after another on the same form, so each one checks that no table, bars
        // or period are left from before.
        EXPECT_EQ(form->ResultTable->columnCount(), 0);
        EXPECT_TRUE(form->Profile->weekdayBars()->data()->isEmpty());
        EXPECT_EQ(form->PeriodLabel->text(), QString());
    }
}

TEST_F(Exposition, EnabledOnlyWhileAMeasurementIsShown) {
    // With no measurement open, the entry must be disabled.
    window->action("Fermer")->trigger();
    EXPECT_FALSE(window->action("Exposition")->isEnabled());
}
