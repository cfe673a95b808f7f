// The volumetric activity window on the shipped sample, as a user meets it: the period the
// window opens with, the corrections of the period fields, "Appliquer" with two radon curves
// in one chart window (fields and highlights), the refusals, and closing.
#include "data/instant.h"
#include "display/panel_activite.h"
#include "display/qt_chart.h"
#include "display/qt_chart_area.h"
#include "support/widget_support.h"
#include "display/sample_main_window.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <gmock/gmock.h>

using namespace talvex;
using namespace talvex::testing;

namespace {

// Each test starts with the sample open and the activity form at hand. The destructor closes the
// form so no test leaves it open for the next one.
class Activite : public SampleMainWindow {
protected:
    Activite() {
        openSample();
        form = window->formActivite();
    }
    ~Activite() override { form->close(); }

    // The date is set before the time, and each set is corrected at once against the other bound,
    // as PeriodFieldsAreCorrectedAsTheyChange checks.
    void setStart(const char* date, const char* time) {
        form->Date_Debut_Av->setDate(QDate::fromString(QString::fromLatin1(date), QStringLiteral("dd/MM/yyyy")));
        form->Heure_debut_Av->setTime(QTime::fromString(QString::fromLatin1(time), QStringLiteral("HH:mm:ss")));
    }
    void setEnd(const char* date, const char* time) {
        form->Date_Fin_Av->setDate(QDate::fromString(QString::fromLatin1(date), QStringLiteral("dd/MM/yyyy")));
        form->Heure_Fin_Av->setTime(QTime::fromString(QString::fromLatin1(time), QStringLiteral("HH:mm:ss")));
    }
    // Joins the shown date and time with a space, the form the expected texts are written in.
    QString start() const {
        return form->Date_Debut_Av->text() + QLatin1Char(' ') + form->Heure_debut_Av->text();
    }
    QString end() const { return form->Date_Fin_Av->text() + QLatin1Char(' ') + form->Heure_Fin_Av->text(); }

    // Six texts: for each row k, Moyenne_Edit[k] then Seuil_Edit[k].
    QStringList results() const {
        QStringList texts;
        for (int k = 0; k < 3; ++k)
            texts << form->Moyenne_Edit[k]->text() << form->Seuil_Edit[k]->text();
        return texts;
    }

    Chart* graphe(int n) const { return window->charts()->graphe(n); }

    // parse_date_time accepts texts with or without seconds, and the tests below use both.
    static double at(const char* text) { return *parse_date_time(std::string_view(text)); }

    TForm_Activite* form = nullptr;
};

} // namespace

TEST_F(Activite, OpensOnTheWholeMeasurementWithEmptyDisabledResults) {
    window->action("ActiviteVolumique")->trigger();
    // The default period runs from the sample's first measure to its last, 02/11 00:00 to 29/11
    // 23:00, shown as 27 j 23 h 0 m. The main window stays disabled while the form is open.
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(window->isEnabled());
    EXPECT_EQ(start(), QStringLiteral("02/11/2026 00:00:00"));
    EXPECT_EQ(end(), QStringLiteral("29/11/2026 23:00:00"));
    EXPECT_EQ(form->Nombre_Heures->text(), QStringLiteral("27 j 23 h 0 m"));
    for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(form->Moyenne_Edit[k]->isEnabled());
        EXPECT_FALSE(form->Seuil_Edit[k]->isEnabled());
    }
    EXPECT_EQ(results(), QStringList(6, QString()));
}

TEST_F(Activite, AppliedPeriodOfTwoRadonCurvesFillsTheirFieldsAndHighlightsTheirPoints) {
    window->action("ActiviteVolumique")->trigger();
    setStart("05/11/2026", "06:00:00");
    setEnd("07/11/2026", "18:30:00");
    // From 05/11 06:00 to 07/11 18:30 is 2 days, 12 hours and 30 minutes.
    EXPECT_EQ(form->Nombre_Heures->text(), QStringLiteral("2 j 12 h 30 m"));
    form->ApplyButton->click();

    // Means of the sample's 61 hourly concentrations, limits for 60 whole hours.
    EXPECT_EQ(results(), (QStringList{"183 Bq/m³", "3 Bq/m³", "192 Bq/m³", "3 Bq/m³", "", ""}));
    // Rows 0 and 1 are filled for the two radon curves. Row 2 has no curve, so it stays empty and
    // disabled.
    EXPECT_TRUE(form->Moyenne_Edit[1]->isEnabled());
    EXPECT_FALSE(form->Moyenne_Edit[2]->isEnabled());
    EXPECT_FALSE(form->Seuil_Edit[2]->isEnabled());

    struct Expected {
        int curve;
        QCPAxis* axis;
        double first, last;
    };
    // Curve 0 is drawn on the left axis of chart window 1 and curve 1 on its right axis. Each
    // highlight is a blue line with a pen of width 2 and no points.
    const Expected expected[] = {{0, graphe(1)->yAxis, 232, 130}, {1, graphe(1)->yAxis2, 243, 138}};
    for (const Expected& e : expected) {
        QCPGraph* highlight = graphe(1)->highlight(e.curve);
        EXPECT_TRUE(highlight->visible());
        EXPECT_EQ(highlight->valueAxis(), e.axis);
        EXPECT_EQ(highlight->pen(), QPen(Qt::blue, 2));
        EXPECT_TRUE(highlight->scatterStyle().isNone());
        const auto data = highlight->data();
        // There are 61 hourly points: 49 from 05/11 06:00 to 07/11 06:00 and 12 more up to 18:00,
        // the last measure before the 18:30 end.
        ASSERT_EQ(data->size(), 61);
        EXPECT_DOUBLE_EQ(data->constBegin()->key, at("05/11/2026 06:00"));
        EXPECT_DOUBLE_EQ((data->constEnd() - 1)->key, at("07/11/2026 18:00"));
        EXPECT_DOUBLE_EQ(data->constBegin()->value, e.first);
        EXPECT_DOUBLE_EQ((data->constEnd() - 1)->value, e.last);
    }
    // Window 2 draws no radon concentration.
    for (int c = 0; c < 2; ++c) {
        EXPECT_FALSE(graphe(2)->highlight(c)->visible());
        EXPECT_TRUE(graphe(2)->highlight(c)->data()->isEmpty());
    }

    // "Fermer" hides the highlights and gives the main window back; reopening shows the
    // applied period until the next load.
    form->CloseButton->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(graphe(1)->highlight(0)->visible());
    EXPECT_FALSE(graphe(1)->highlight(1)->visible());
    window->action("ActiviteVolumique")->trigger();
    EXPECT_EQ(start(), QStringLiteral("05/11/2026 06:00:00"));
    EXPECT_EQ(end(), QStringLiteral("07/11/2026 18:30:00"));
    // Reopening keeps the applied period but brings the results back empty.
    EXPECT_EQ(results(), QStringList(6, QString()));
    form->close();
    openSample();
    window->action("ActiviteVolumique")->trigger();
    EXPECT_EQ(start(), QStringLiteral("02/11/2026 00:00:00"));
    EXPECT_EQ(end(), QStringLiteral("29/11/2026 23:00:00"));
}

TEST_F(Activite, PeriodFieldsAreCorrectedAsTheyChange) {
    enum Field { StartDate, StartTime, EndDate, EndTime };
    struct Case {
        Field field;
        const char* value;
        const char* start;
        const char* end;
        const char* length;
    };
    // Each case changes one field of the period 10/11/2026 12:00:00 - 12/11/2026 12:00:00.
    const Case cases[] = {
        {StartDate, "01/11/2026", "02/11/2026 00:00:00", "12/11/2026 12:00:00", "10 j 12 h 0 m"},
        {StartDate, "13/11/2026", "12/11/2026 12:00:00", "12/11/2026 12:00:00", "0 h 0 m"},
        {StartTime, "06:15:42", "10/11/2026 06:15:42", "12/11/2026 12:00:00", "2 j 5 h 44 m"},
        {EndDate, "30/11/2026", "10/11/2026 12:00:00", "29/11/2026 23:00:00", "19 j 11 h 0 m"},
        {EndDate, "09/11/2026", "10/11/2026 12:00:00", "10/11/2026 12:00:00", "0 h 0 m"},
        {EndTime, "17:30:00", "10/11/2026 12:00:00", "12/11/2026 17:30:00", "2 j 5 h 30 m"},
    };
    window->action("ActiviteVolumique")->trigger();
    // The cases show these rules. A start before the first measure moves to it, and a start after
    // the end moves to the end. An end after the last measure moves to it, and an end before the
    // start moves to the start. A length of no whole day drops its "j" part.
    for (const Case& c : cases) {
        // Both bounds are reset first, so each case starts from the same period whatever the
        // previous case corrected.
        setStart("10/11/2026", "12:00:00");
        setEnd("12/11/2026", "12:00:00");
        const QString value = QString::fromLatin1(c.value);
        const QDate date = QDate::fromString(value, QStringLiteral("dd/MM/yyyy"));
        const QTime time = QTime::fromString(value, QStringLiteral("HH:mm:ss"));
        // For 06:15:42 the length is 2 days, 5 h, 44 min and 18 s, shown as 2 j 5 h 44 m without
        // the seconds.
        switch (c.field) {
        case StartDate: form->Date_Debut_Av->setDate(date); break;
        case StartTime: form->Heure_debut_Av->setTime(time); break;
        case EndDate: form->Date_Fin_Av->setDate(date); break;
        case EndTime: form->Heure_Fin_Av->setTime(time); break;
        }
        EXPECT_EQ(start(), QString::fromLatin1(c.start)) << c.value;
        EXPECT_EQ(end(), QString::fromLatin1(c.end)) << c.value;
        EXPECT_EQ(form->Nombre_Heures->text(), QString::fromLatin1(c.length)) << c.value;
    }
}

TEST_F(Activite, APeriodUnderAnHourIsRefusedButKept) {
    window->action("ActiviteVolumique")->trigger();
    setStart("05/11/2026", "06:00:00");
    setEnd("07/11/2026", "18:30:00");
    form->ApplyButton->click();
    // 06:00 to 06:59 is 59 minutes, below one hour. The accepted Apply before it leaves results
    // and highlights that the refusal must clear.
    setEnd("05/11/2026", "06:59:00");
    // The answer is set up before the click that shows the box. seen then holds the box's text,
    // icon and button texts.
    auto seen = answerNextMessageBox(QStringLiteral("OK"));
    form->ApplyButton->click();
    EXPECT_EQ(seen->text, QStringLiteral("L'intervalle sélectionné est inférieur à 1 heure"));
    EXPECT_EQ(seen->icon, QMessageBox::Critical);
    EXPECT_EQ(seen->buttons, QStringList{QStringLiteral("OK")});
    // The earlier results went with their highlights; the period is remembered.
    EXPECT_EQ(results(), QStringList(6, QString()));
    EXPECT_TRUE(graphe(1)->highlight(0)->data()->isEmpty());
    EXPECT_TRUE(graphe(1)->highlight(1)->data()->isEmpty());
    EXPECT_DOUBLE_EQ(session.display.Fin_Av, at("05/11/2026 06:59"));
}

TEST_F(Activite, AnUnusableBackgroundTimeIsNamedAndNothingIsComputed) {
    // A copy of the current measurement, with header entry 04 set to "0", replaces it in the
    // session before the form opens.
    auto header = std::make_shared<Measurement>(*session.current);
    header->header.setValue(4, "0");
    session.current = header;
    window->action("ActiviteVolumique")->trigger();
    auto seen = answerNextMessageBox(QStringLiteral("OK"));
    form->ApplyButton->click();
    EXPECT_EQ(seen->text, QStringLiteral("Temps de Détermination du Bruit de Fond : '0' doit être "
                                         "supérieur à 0 (entrée 04 de l'en-tête)"));
    EXPECT_EQ(results(), QStringList(6, QString()));
    EXPECT_TRUE(graphe(1)->highlight(0)->data()->isEmpty());
}

TEST_F(Activite, ClosingByAnyMeansRemovesCursorsAndHighlightsAndEnablesTheMainWindow) {
    // The window is shown and events are processed so that plotRect gives a point inside the drawn
    // plot and the mouse move places a cursor.
    window->show();
    QApplication::processEvents();
    Chart* chart = graphe(1);
    const QPoint inside = chart->plotRect().center();
    window->charts()->GrapheMouseMove(chart, inside);
    ASSERT_GE(chart->cursorX(), 0);
    window->action("ActiviteVolumique")->trigger();
    // Opening the form takes the cursor away.
    EXPECT_EQ(chart->cursorX(), -1);
    form->ApplyButton->click();
    ASSERT_TRUE(chart->highlight(0)->visible());
    // A new mouse move after Apply puts a cursor back, so its removal on closing can be seen.
    window->charts()->GrapheMouseMove(chart, inside);
    form->close(); // the window's close box
    EXPECT_EQ(chart->cursorX(), -1);
    EXPECT_FALSE(chart->highlight(0)->visible());
    EXPECT_FALSE(chart->highlight(1)->visible());
    EXPECT_TRUE(window->isEnabled());
}

// The longest texts the result fields show fit in them.
TEST_F(Activite, ResultFieldsShowTheirWholeTexts) {
    // Each of the six fields is checked with "Aucune mesure" and with the five-digit "88888
    // Bq/m³".
    window->action("ActiviteVolumique")->trigger();
    for (int k = 0; k < 3; ++k)
        for (QLineEdit* field : {form->Moyenne_Edit[k], form->Seuil_Edit[k]})
            for (const QString& text :
                 {QStringLiteral("Aucune mesure"), QStringLiteral("88888 Bq/m³")})
                EXPECT_TRUE(showsWholeText(field, text))
                    << field->objectName().toStdString() << " " << text.toStdString();
}

// A refused period takes the previous highlight off the screen, not only out of the series.
TEST_F(Activite, ARefusedApplyRedrawsTheChartsWithoutTheHighlight) {
    window->show();
    window->action("ActiviteVolumique")->trigger();
    QApplication::processEvents();
    // Each grab follows processEvents so it shows the chart as last replotted. The first grab has
    // no highlight.
    const QImage before = graphe(1)->grab().toImage();
    setStart("05/11/2026", "06:00:00");
    setEnd("07/11/2026", "18:30:00");
    form->ApplyButton->click();
    QApplication::processEvents();
    ASSERT_NE(graphe(1)->grab().toImage(), before); // the highlight is drawn

    // A 59-minute period makes the next Apply a refusal, which must bring back the first image
    // exactly.
    setEnd("05/11/2026", "06:59:00");
    answerNextMessageBox(QStringLiteral("OK"));
    form->ApplyButton->click();
    QApplication::processEvents();
    EXPECT_EQ(graphe(1)->grab().toImage(), before);
}

// A date is typed whole: the corrections come when Enter is pressed or the field is left
// (or with "Appliquer"), not at each key. Over the first day of the data, typing "15" in
// the day would otherwise be corrected at its "1" (the 1st is before the data).
TEST_F(Activite, ATypedDateIsCorrectedWhenConfirmedNotAtEachKey) {
    window->action("ActiviteVolumique")->trigger();
    form->activateWindow();
    const QString length = form->Nombre_Heures->text();
    // Focuses the date field, selects its day section and types the keys without confirming them.
    auto typeDay = [](QDateEdit* field, const char* keys) {
        field->setFocus();
        field->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(field, QString::fromLatin1(keys));
    };

    typeDay(form->Date_Debut_Av, "15");
    EXPECT_EQ(form->Nombre_Heures->text(), length); // nothing applied yet
    QTest::keyClick(form->Date_Debut_Av, Qt::Key_Return);
    // Return confirms the typed day. From 15/11 00:00 to 29/11 23:00 is 14 j 23 h 0 m.
    EXPECT_EQ(start(), QStringLiteral("15/11/2026 00:00:00"));
    EXPECT_EQ(form->Nombre_Heures->text(), QStringLiteral("14 j 23 h 0 m"));

    // Outside the data: corrected once confirmed, as the arrows are.
    typeDay(form->Date_Debut_Av, "01");
    // Enter confirms as Return does. The 1st lies before the data, so the start moves to the first
    // measure.
    QTest::keyClick(form->Date_Debut_Av, Qt::Key_Enter);
    EXPECT_EQ(start(), QStringLiteral("02/11/2026 00:00:00"));

    // "Appliquer" takes a date still being typed, corrected.
    typeDay(form->Date_Fin_Av, "10");
    form->ApplyButton->click();
    // Only the day changes, and the end keeps its 23:00:00 time. Apply stores that end in Fin_Av.
    EXPECT_EQ(end(), QStringLiteral("10/11/2026 23:00:00"));
    EXPECT_DOUBLE_EQ(session.display.Fin_Av, at("10/11/2026 23:00"));
    EXPECT_EQ(results()[0], QStringLiteral("167 Bq/m³")); // as activity --to "10/11/2026 23:00:00"
}

// Measure 600 taken out of the sample: the numbers break there, and the 72 lines from there
// on are zero points. A period that holds some says so beside the results.
TEST_F(Activite, APeriodWithZeroPointsOfANumberingBreakSaysSo) {
    // Loading the broken file raises one warning, answered here, and its display options are
    // accepted before the form is opened.
    const fs::path broken = dir / "broken.bm2";
    write_sample_without_measure_600(broken);
    answerNextMessageBox(QStringLiteral("OK")); // the continuity warning
    ASSERT_TRUE(window->OuvrirFichier(QString::fromStdString(broken.string())));
    ASSERT_TRUE(window->displayOptions()->ButtonOKClick());

    window->action("ActiviteVolumique")->trigger();
    // The note stays hidden until an Apply finds zero points in its period. The whole period takes
    // in all 72.
    EXPECT_FALSE(form->ZeroPointsNote->isVisible());
    form->ApplyButton->click();
    EXPECT_TRUE(form->ZeroPointsNote->isVisible());
    EXPECT_EQ(form->ZeroPointsNote->text(),
              QStringLiteral("Attention : 72 point(s) à zéro placé(s) au chargement entrent "
                             "dans les moyennes."));
    // The label must be at least as tall as its wrapped text needs at its width.
    EXPECT_GE(form->ZeroPointsNote->height(),
              form->ZeroPointsNote->heightForWidth(form->ZeroPointsNote->width()));

    // The zero points start at 26/11/2026 23:00, one period after measure 599.
    setEnd("26/11/2026", "22:59:59");
    form->ApplyButton->click();
    EXPECT_FALSE(form->ZeroPointsNote->isVisible());
    setEnd("26/11/2026", "23:00:00");
    form->ApplyButton->click();
    EXPECT_THAT(form->ZeroPointsNote->text().toStdString(), ::testing::HasSubstr(" 1 point(s) "));
}
