// The chart windows as a user meets them: the display options dialog (lists by sensor mask,
// stored choices, clamps), the window layout, the cursor and its read-outs, zoom, undo,
// scrolling and the scale dialog.
#include "base/ini_file.h"
#include "data/standard_header.h"
#include "display/panel_display.h"
#include "display/panel_echelle.h"
#include "display/qt_chart.h"
#include "display/qt_chart_area.h"
#include "support/test_support.h"
#include "support/widget_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::testing;

namespace {

constexpr double Day0 = 45999; // 08/12/25 00:00
// Instants are counted in days, so one hour is 1/24 and Day0 + 5 * Hour is the sixth hourly point
// of a measurement.
constexpr double Hour = 1.0 / 24;

// `count` hourly measures of probe type 3 from Day0; every calculated series s holds
// 10 * s + i at point i, apart from what the test changes.
std::shared_ptr<Measurement> measurement(int count = 10) {
    auto m = std::make_shared<Measurement>();
    m->header = example_header("24", count);
    // Header field 57 holds the probe type that the display dialog looks up in the SENSORS
    // section; the tests overwrite it to try other types.
    m->header.setValue(57, "3");
    for (int i = 0; i < count; ++i)
        m->instants.push_back(Day0 + i * Hour);
    // With s counted from 0 here, series 0 holds 10 to 19 and series 2 holds 30 to 39 over ten
    // points; the cursor read-outs rely on this, e.g. 34 at point 4 of series 2.
    for (int s = 0; s < CalculatedSeriesCount; ++s)
        for (int i = 0; i < count; ++i)
            m->calculated[s].push_back(10.0 * (s + 1) + i);
    // The whole measurement is both the full span and the selection, so for ten points both end at
    // Day0 + 9 * Hour.
    m->StartAll = m->StartSelection = m->instants.front();
    m->EndAll = m->EndSelection = m->instants.back();
    return m;
}

// Collects every entry text of a list in order, so a test can compare a whole list at once.
QStringList items(const QComboBox* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

// Each test gets a scratch settings file with a SENSORS section, settings loaded from it, and a
// chart area and display dialog over one session. The settings are loaded before the area and
// dialog are built, and the area before the dialog, which takes it by reference.
class Charts : public ::testing::Test {
protected:
    Charts() {
        // Sensor masks per probe type; the dialog fills its curve and strip lists from the mask of
        // the measurement's type, and a type with no key gets mask 0.
        write_bytes(dir / "Talvex2.ini",
                    "[SENSORS]\r\ntype0=0\r\ntype3=255\r\ntype4=4097\r\ntype5=1031\r\n");
        session.settings = load_app_settings(dir.path(), dir.path());
        // Both the settings and the working directory point at the scratch directory, where the
        // tests read back what OK writes.
        session.working.directory = dir.path();
        area = std::make_unique<ChartArea>(session);
        dialog = std::make_unique<TForm_Display>(session, *area);
    }

    // The selection is copied into the display state before the pointer is moved into the session,
    // because `m` is empty after the move.
    void useMeasurement(std::shared_ptr<Measurement> m) {
        session.display.StartSelection = m->StartSelection;
        session.display.EndSelection = m->EndSelection;
        session.current = std::move(m);
    }

    // Appends a DISPLAY section after the SENSORS one; the dialog reads it the next time it is
    // shown, with no reload of the settings.
    void writeDisplay(const std::string& lines) {
        write_bytes(dir / "Talvex2.ini", read_bytes(dir / "Talvex2.ini") + "[DISPLAY]\r\n" + lines);
    }

    // The area at the size where the scroll bar's top is at 519 pixels.
    void showArea() {
        area->show();
        area->resize(786, 519 + area->ScrollBar->sizeHint().height());
        // Lets the resize and layout take effect before the tests read positions such as the
        // scroll bar's top.
        QApplication::processEvents();
    }

    // Members are destroyed in reverse order, so the dialog goes before the area and both before
    // the session and the scratch directory they use.
    ScratchDir dir;
    Session session;
    std::unique_ptr<ChartArea> area;
    std::unique_ptr<TForm_Display> dialog;
};

} // namespace

TEST_F(Charts, ListsFollowTheProbeTypesSensorMask) {
    struct Case {
        const char* type;
        QStringList curves;
        QStringList controls;
    };
    // Strip lists have no "<Aucune>" entry; type 5 adds "Chocs" in front of the common flags.
    const QStringList flags = {"Bat.", "Pompe", "Chauf.", "Alm1", "Alm2", "Cnx."};
    const Case cases[] = {
        {"0", {"<Aucune>"}, flags},
        {"4", {"<Aucune>", "Radon 1 (Cps/h)", "Radon 1 (Bq/m³)", "Radon 1 (Bq/l)"}, flags},
        {"5",
         {"<Aucune>", "Radon 1 (Cps/h)", "Radon 1 (Bq/m³)", "Radon 2 (Cps/h)", "Radon 2 (Bq/m³)",
          "Radon 3 (Cps/h)", "Radon 3 (Bq/m³)"},
         QStringList{"Chocs"} + flags},
        {"9", {"<Aucune>"}, flags}, // no key for the type: mask 0
    };
    // One dialog serves every case; each FormShow rebuilds the lists from the type now in the
    // header.
    for (const Case& c : cases) {
        auto m = measurement();
        m->header.setValue(57, c.type);
        useMeasurement(m);
        dialog->FormShow();
        // Every curve list of every window must show the same entries for a given type.
        for (const auto& pair : dialog->Courbe)
            for (const QComboBox* list : pair)
                EXPECT_EQ(items(list), c.curves) << "type " << c.type;
        for (const QComboBox* list : dialog->Courbe4)
            EXPECT_EQ(items(list), c.controls) << "type " << c.type;
    }
}

TEST_F(Charts, StoredChoicesAreShownAndAPositionBeyondTheListSelectsNone) {
    auto m = measurement();
    m->header.setValue(57, "4");
    useMeasurement(m);
    // Keys f<window>c<curve> count from 1, so f1c2 is Courbe[0][1] and f4 is the strip lists. With
    // type 4, position 7 is past the four entries and gives "<Aucune>", position 3 gives "Radon 1
    // (Bq/l)" and strip position 5 gives "Cnx.". The colour 65280 is read back as pure green.
    writeDisplay("window2=1\r\ncourbe f1c1=7\r\ncourbe f1c2=3\r\ncourbe f4c2=5\r\n"
                 "color f2c1=65280\r\nlissage f3c2=4\r\ncumul=2\r\ncontroles=0\r\n");
    dialog->FormShow();
    EXPECT_EQ(dialog->Courbe[0][0]->currentText(), QStringLiteral("<Aucune>"));
    EXPECT_EQ(dialog->Courbe[0][1]->currentText(), QStringLiteral("Radon 1 (Bq/l)"));
    EXPECT_EQ(dialog->Courbe4[1]->currentText(), QStringLiteral("Cnx."));
    EXPECT_TRUE(dialog->CheckBoxWindow[1]->isChecked());
    EXPECT_FALSE(dialog->CheckBoxWindow[0]->isChecked());
    EXPECT_FALSE(dialog->CheckBoxWindow[3]->isChecked());
    // A window's panel is enabled only when its box is ticked; window 1 is unticked, so its panel
    // stays disabled.
    EXPECT_TRUE(dialog->PanelWindow[1]->isEnabled());
    EXPECT_FALSE(dialog->PanelWindow[0]->isEnabled());
    EXPECT_EQ(dialog->swatchColour(1, 0), QColor(0, 255, 0));
    EXPECT_EQ(dialog->swatchColour(0, 0), QColor(255, 0, 0));  // default curve 1
    EXPECT_EQ(dialog->swatchColour(0, 1), QColor(0, 0, 255));  // default curve 2
    EXPECT_EQ(dialog->Lissage[2][1]->text(), QStringLiteral("4"));
    EXPECT_EQ(dialog->ValeurCumul->text(), QStringLiteral("2"));
    // All ten hourly points fall on the first day, so the start of the span and the end of the
    // selection show the same date.
    EXPECT_EQ(dialog->StartDateAll->text(), QStringLiteral("08/12/25"));
    EXPECT_EQ(dialog->EndDateSelection->text(), QStringLiteral("08/12/25"));
}

TEST_F(Charts, OkStoresTheChoicesThatTheNextShowingReads) {
    useMeasurement(measurement());
    dialog->FormShow();
    dialog->CheckBoxWindow[2]->setChecked(true);
    // Position 7 only exists because type 3's mask lists enough series; the same index is read
    // back after OK.
    dialog->Courbe[2][0]->setCurrentIndex(7); // "Température (°C)"
    dialog->Lissage[2][0]->setText(QStringLiteral("3"));
    dialog->setSwatchColour(2, 0, QColor(0x12, 0x34, 0x56));
    dialog->Courbe4[0]->setCurrentIndex(2);
    dialog->ValeurCumul->setText(QStringLiteral("2"));
    ASSERT_TRUE(dialog->ButtonOKClick());

    const IniFile ini(dir / "Talvex2.ini");
    EXPECT_TRUE(ini.readBool("DISPLAY", "window3", false));
    EXPECT_EQ(ini.readInteger("DISPLAY", "courbe f3c1", -1), 7);
    EXPECT_EQ(ini.readString("DISPLAY", "lissage f3c1", ""), "3");
    // The colour is stored with red in the lowest byte: red 0x12, green 0x34, blue 0x56 give
    // 0x563412.
    EXPECT_EQ(ini.readInteger("DISPLAY", "color f3c1", -1), 0x563412);
    EXPECT_EQ(ini.readInteger("DISPLAY", "courbe f4c1", -1), 2);
    EXPECT_EQ(ini.readString("DISPLAY", "cumul", ""), "2");
    EXPECT_TRUE(ini.readBool("DISPLAY", "controles", false));

    // Undoing the edits in the widgets and showing again proves that FormShow reloads what OK
    // stored rather than keeping the widget state.
    dialog->Courbe[2][0]->setCurrentIndex(0);
    dialog->CheckBoxWindow[2]->setChecked(false);
    dialog->FormShow();
    EXPECT_EQ(dialog->Courbe[2][0]->currentIndex(), 7);
    EXPECT_TRUE(dialog->CheckBoxWindow[2]->isChecked());
    EXPECT_EQ(dialog->swatchColour(2, 0), QColor(0x12, 0x34, 0x56));
}

TEST_F(Charts, OkDecidesTheShownWindowsAndTheInterval) {
    useMeasurement(measurement());
    dialog->FormShow();
    for (QCheckBox* box : dialog->CheckBoxWindow)
        box->setChecked(true);
    // Window 1 has "<Aucune>" as curve 1 but a real curve 2, which is enough to show it.
    dialog->Courbe[0][1]->setCurrentIndex(2); // window 1: curve 2 only
    // window 2: both "<Aucune>", hidden although ticked
    dialog->Courbe[2][0]->setCurrentIndex(1);
    // With the selection chosen, the end date 09/12/25 is Day0 + 1, and the displayed span runs to
    // the end of that day, Day0 + 2, while the stored selection end stays at Day0 + 1.
    dialog->ButtonDisplaySelection->setChecked(true);
    dialog->StartDateSelection->setText(QStringLiteral("08/12/25"));
    dialog->EndDateSelection->setText(QStringLiteral("09/12/25"));
    ASSERT_TRUE(dialog->ButtonOKClick());
    // Window 2 is ticked but has no curve, so only windows 1, 3 and 4 are shown; window 4 has
    // strips, which never offer "<Aucune>".
    EXPECT_EQ(session.display.WindowShown, (std::array<bool, 4>{true, false, true, true}));
    EXPECT_EQ(session.display.DisplayFrom, Day0);
    EXPECT_EQ(session.display.DisplayTo, Day0 + 2);
    EXPECT_EQ(session.display.EndSelection, Day0 + 1);
    EXPECT_FALSE(area->window(1)->isHidden());
    EXPECT_TRUE(area->window(2)->isHidden());
    // The chart's tooltip names the probe from header field 1.
    EXPECT_EQ(area->graphe(1)->toolTip(), QStringLiteral("Numéro de sonde : ") +
                                              QString::fromStdString(session.current->header.value(1)));
}

TEST_F(Charts, MinimisingAndRestoringTheDialogKeepsTheUnsavedEdits) {
    useMeasurement(measurement());
    writeDisplay("window1=1\r\ncourbe f1c1=1\r\nlissage f1c1=2\r\ncumul=1\r\n");
    // A plain show reads the stored choices just as FormShow does, which is why curve 1 of window
    // 1 is at position 1 here.
    dialog->show();
    ASSERT_EQ(dialog->Courbe[0][0]->currentIndex(), 1);
    dialog->CheckBoxWindow[1]->setChecked(true);
    dialog->Courbe[0][0]->setCurrentIndex(7);
    dialog->Lissage[0][0]->setText(QStringLiteral("5"));
    dialog->ValeurCumul->setText(QStringLiteral("3"));
    dialog->setSwatchColour(0, 0, QColor(0x12, 0x34, 0x56));

    // Restoring from minimised shows the dialog again without reloading, so the unsaved edits
    // survive.
    dialog->showMinimized();
    dialog->showNormal();
    EXPECT_TRUE(dialog->CheckBoxWindow[1]->isChecked());
    EXPECT_TRUE(dialog->PanelWindow[1]->isEnabled());
    EXPECT_EQ(dialog->Courbe[0][0]->currentIndex(), 7);
    EXPECT_EQ(dialog->Lissage[0][0]->text(), QStringLiteral("5"));
    EXPECT_EQ(dialog->ValeurCumul->text(), QStringLiteral("3"));
    EXPECT_EQ(dialog->swatchColour(0, 0), QColor(0x12, 0x34, 0x56));

    // Closed without OK and shown again by a command: the stored choices come back.
    dialog->ButtonCancelClick();
    // After Cancel, a new show reloads the file: window 2 unticked, curve position 1, smoothing 2
    // and the default red swatch.
    dialog->show();
    EXPECT_FALSE(dialog->CheckBoxWindow[1]->isChecked());
    EXPECT_EQ(dialog->Courbe[0][0]->currentIndex(), 1);
    EXPECT_EQ(dialog->Lissage[0][0]->text(), QStringLiteral("2"));
    EXPECT_EQ(dialog->swatchColour(0, 0), QColor(255, 0, 0));
    dialog->close();
}

TEST_F(Charts, TheGsmFilterUsesTheFactorOfTheSettingsFile) {
    // A radon spike between neighbours of 10: filtered (their mean, 10) only when it is
    // above the factor times both.
    struct Case {
        const char* settings;
        double spike, shown;
    };
    // The spike is replaced by 10 only when it exceeds factor × 10: 28 < 30 stays, 31 > 30 goes;
    // with factor 2, 22 > 20 goes; with the default 2.5, 24 < 25 stays and 26 > 25 goes.
    const Case cases[] = {
        {"[GSM FILTER]\r\nFactor=3\r\n", 28, 28},
        {"[GSM FILTER]\r\nFactor=3\r\n", 31, 10},
        {"[GSM FILTER]\r\nFactor=2\r\n", 22, 10},
        {"", 24, 24}, // no key: 2.5
        {"", 26, 10},
    };
    for (const Case& c : cases) {
        // The whole file is rewritten for each case, so no factor from an earlier case remains;
        // position 2 of type 3 is "Radon 1 (Bq/m³)".
        write_bytes(dir / "Talvex2.ini", std::string("[SENSORS]\r\ntype3=255\r\n[DISPLAY]\r\n"
                                                     "window1=1\r\ncourbe f1c1=2\r\n") +
                                             c.settings);
        // The factor is taken when the settings are loaded, not when the dialog is shown, so they
        // are loaded again for each case.
        session.settings = load_app_settings(dir.path(), dir.path()); // as at start-up
        auto m = measurement(5);
        m->calculated[Calc_Series_Radon1Bq] = {10, 10, c.spike, 10, 10};
        useMeasurement(m);
        dialog->show();
        dialog->CheckBoxFilter->setChecked(true);
        ASSERT_TRUE(dialog->ButtonOKClick());
        ASSERT_EQ(dialog->Courbe[0][0]->currentText(), QStringLiteral("Radon 1 (Bq/m³)"));
        EXPECT_EQ(area->displayed().curves[0][0].y, (std::vector<double>{10, 10, c.shown, 10, 10}))
            << c.settings << c.spike;
    }
}

TEST_F(Charts, AnInvalidSelectionDateKeepsTheDialogAndTheSettings) {
    useMeasurement(measurement());
    dialog->show();
    dialog->StartDateSelection->setText(QStringLiteral("31/02/25"));
    dialog->CheckBoxWindow[0]->setChecked(true);
    // The answer is set up before OK because the message box blocks until it is answered.
    auto seen = answerNextMessageBox(QStringLiteral("OK"));
    // 31/02/25 is not a valid date, so OK fails, names the text, keeps the dialog open and writes
    // no key, even for the ticked window 1.
    EXPECT_FALSE(dialog->ButtonOKClick());
    EXPECT_TRUE(seen->text.contains(QStringLiteral("31/02/25")));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(IniFile(dir / "Talvex2.ini").hasKey("DISPLAY", "window1"));
    dialog->close();
}

TEST_F(Charts, CumulAndSmoothingAreClampedAndWrittenBack) {
    useMeasurement(measurement(10));
    // Ten points with cumul 8 and smoothing 12: after OK the fields read 5 and 9, and the curve
    // has two points.
    writeDisplay("window1=1\r\ncourbe f1c1=1\r\nlissage f1c1=12\r\ncumul=8\r\n");
    dialog->FormShow();
    ASSERT_TRUE(dialog->ButtonOKClick());
    EXPECT_EQ(dialog->ValeurCumul->text(), QStringLiteral("5"));
    EXPECT_EQ(dialog->Lissage[0][0]->text(), QStringLiteral("9"));
    EXPECT_EQ(area->displayed().curves[0][0].size(), 2u);
    // The settings keep what the user typed.
    EXPECT_EQ(IniFile(dir / "Talvex2.ini").readString("DISPLAY", "cumul", ""), "8");
}

TEST_F(Charts, WindowsShareTheHeightAboveTheScrollBar) {
    struct Case {
        std::array<bool, 4> shown;
        std::array<int, 3> tops;
        int height;
    };
    // Case 1, windows 1 and 3 only: each gets 259, half of 519 rounded down. Case 2: window 4 sits
    // at the bottom and the three upper windows share what is left, at tops 0, 157 and 312.
    const Case cases[] = {
        {{true, false, true, false}, {0, -1, 259}, 259},
        {{true, true, true, true}, {0, 157, 312}, 156},
    };
    showArea();
    // The geometry cases depend on this height.
    ASSERT_EQ(area->ScrollBar->y(), 519);
    for (const Case& c : cases) {
        session.display.WindowShown = c.shown;
        area->Display_Windows();
        for (int w = 0; w < 3; ++w) {
            ASSERT_EQ(area->window(w + 1)->isHidden(), c.tops[w] < 0) << w;
            if (c.tops[w] >= 0) {
                EXPECT_EQ(area->window(w + 1)->y(), c.tops[w]) << w;
                EXPECT_EQ(area->window(w + 1)->height(), c.height) << w;
                EXPECT_EQ(area->window(w + 1)->width(), 786);
            }
        }
        EXPECT_EQ(area->window(4)->isHidden(), !c.shown[3]);
        // Window 4 ends at the scroll bar's top whether it is shown or not.
        EXPECT_EQ(area->window(4)->geometry().bottom() + 1, 519);
    }
    // With no upper window, the time read-out is hidden.
    session.display.WindowShown = {false, false, false, true};
    area->Display_Windows();
    EXPECT_TRUE(area->AbscisseEdit->isHidden());
}

namespace {

// Laid out and drawn through the display options, as a user gets them: windows 1 and 3
// shown, window 1 radon 1 Bq/m3 and temperature, window 3 radon 2 counts and no second
// curve; window 2 (radon 1 counts) unticked; the strips "Pompe" and "Cnx."; no GSM filter.
class Cursor : public Charts {
protected:
    Cursor() {
        auto m = measurement(10);
        // 122.5 and 123.5 at points 4 and 5 check how the read-out rounds halves; the other points
        // are small so the spike test values stand out.
        m->calculated[Calc_Series_Radon1Bq] = {1, 2, 3, 4, 122.5, 123.5, 7, 8, 9, 10};
        // Shown with two decimals as 21.37.
        m->calculated[Calc_Series_Temperature][4] = 21.3749;
        useMeasurement(m);
        // List positions of probe type 3 (mask 255): 2 "Radon 1 (Bq/m³)", 7 "Température
        // (°C)", 1 "Radon 1 (Cps/h)", 3 "Radon 2 (Cps/h)"; strips 1 "Pompe", 5 "Cnx.".
        writeDisplay("window1=1\r\nwindow2=0\r\nwindow3=1\r\ncontroles=1\r\n"
                     "courbe f1c1=2\r\ncourbe f1c2=7\r\ncourbe f2c1=1\r\ncourbe f3c1=3\r\n"
                     "courbe f4c1=1\r\ncourbe f4c2=5\r\ncolor f3c1=65280\r\n");
        // The area is sized before OK, so the layout and pixel mapping the tests use come from the
        // known size.
        showArea();
        dialog->show();
        // The filter box is set off explicitly, so the radon values are shown as set.
        dialog->CheckBoxFilter->setChecked(false);
        EXPECT_TRUE(dialog->ButtonOKClick());
        // Each chart is replotted so that coordToPixel uses the ranges OK set before the tests
        // turn instants into pixels.
        for (int g = 1; g <= 5; ++g)
            area->graphe(g)->replot();
    }

    QPoint at(Chart* chart, double instant) {
        // The pixel at or just before the instant, as the mouse reaches it.
        return {static_cast<int>(std::floor(chart->xAxis->coordToPixel(instant))),
                chart->plotRect().center().y()};
    }
    QString value(int window, int curve) { return area->valueField(window, curve)->text(); }
};

} // namespace

TEST_F(Cursor, TheDisplayOptionsOkGivesEachLegendItsNameColourAndVisibility) {
    struct Case {
        int window, curve;
        QString label;
        bool shown;
        QColor colour;
    };
    const Case cases[] = {
        {1, 0, QStringLiteral("Radon 1 (Bq/m³)"), true, QColor(255, 0, 0)},
        {1, 1, QStringLiteral("Température (°C)"), true, QColor(0, 0, 255)},
        {3, 0, QStringLiteral("Radon 2 (Cps/h)"), true, QColor(0, 255, 0)},
        {3, 1, QStringLiteral("<Aucune>"), false, QColor(0, 0, 255)},
    };
    // Legend widgets are named with a prefix, then F<window>C<curve> counted from 1, e.g.
    // "MesureF3C2".
    auto named = [this](const char* prefix, const Case& c) {
        return area->findChild<QWidget*>(QStringLiteral("%1F%2C%3")
                                              .arg(QString::fromLatin1(prefix))
                                              .arg(c.window)
                                              .arg(c.curve + 1));
    };
    for (const Case& c : cases) {
        const std::string where = "window " + std::to_string(c.window) + " curve " + std::to_string(c.curve + 1);
        EXPECT_EQ(static_cast<QLabel*>(named("Mesure", c))->text(), c.label) << where;
        EXPECT_EQ(named("legende", c)->isHidden(), !c.shown) << where;
        EXPECT_EQ(named("color", c)->palette().color(QPalette::Window), c.colour) << where;
        // A hidden legend leaves its value axis without a label.
        EXPECT_EQ(area->graphe(c.window)->valueAxis(c.curve)->label(), c.shown ? c.label : QString())
            << where;
    }
    EXPECT_EQ(area->findChild<QLabel*>(QStringLiteral("Titre_Graphe4"))->text(), QStringLiteral("Pompe"));
    EXPECT_EQ(area->findChild<QLabel*>(QStringLiteral("Titre_Graphe5"))->text(), QStringLiteral("Cnx."));
    // The first strip chart holds the pump series unchanged.
    EXPECT_EQ(area->displayed().strips[0].y, session.current->calculated[Calc_Series_Pompe]);
}

TEST_F(Cursor, MovingOverOneChartDrawsTheCursorInEveryShownChart) {
    Chart* over = area->graphe(3);
    // Graphe 3 is window 3's chart; the cursor must show in charts 1, 3, 4 and 5, not in chart 2
    // of the hidden window 2.
    const QPoint p = at(over, Day0 + 5 * Hour);
    area->GrapheMouseMove(over, p);
    for (int g : {1, 3, 4, 5})
        EXPECT_EQ(area->graphe(g)->cursorX(), p.x()) << "Graphe" << g;
    EXPECT_EQ(area->graphe(2)->cursorX(), -1);
    // Exactly on point 5: the values of point 4.
    EXPECT_EQ(area->AbscisseEdit->text(), QStringLiteral("08/12/25 04:00"));
    // The read-out rounds half to even: 122.5 gives 122 and 123.5 gives 124.
    EXPECT_EQ(value(1, 0), QStringLiteral("122")); // 122.5, half to even
    EXPECT_EQ(value(1, 1), QStringLiteral("21.37"));
    EXPECT_EQ(value(3, 0), QStringLiteral("34")); // radon 2 counts (series 3): 30 + 4
    EXPECT_EQ(value(3, 1), QString());             // legend hidden: nothing shown

    area->GrapheMouseMove(over, at(over, Day0 + 6 * Hour));
    EXPECT_EQ(value(1, 0), QStringLiteral("124")); // 123.5
    // A position a day before the data is outside the plot, so the read-outs stay at their last
    // values.
    area->GrapheMouseMove(over, at(over, Day0 - 1));  // outside the plot: nothing changes
    EXPECT_EQ(value(1, 0), QStringLiteral("124"));
}

TEST_F(Cursor, MouseButtonSuspendsTheCursorAndDeleteCursorsRemovesThem) {
    Chart* over = area->graphe(1);
    area->GrapheMouseMove(over, at(over, Day0 + 2 * Hour));
    // While the button is down no cursor is drawn; moves still update the time read-out, and 3 h
    // reads 02:00 just as 5 h read 04:00.
    area->GrapheMouseDown();
    for (int g = 1; g <= 5; ++g)
        EXPECT_EQ(area->graphe(g)->cursorX(), -1);
    area->GrapheMouseMove(over, at(over, Day0 + 3 * Hour));
    EXPECT_EQ(area->graphe(1)->cursorX(), -1);
    EXPECT_EQ(area->AbscisseEdit->text(), QStringLiteral("08/12/25 02:00"));
    area->GrapheMouseUp();
    area->GrapheMouseMove(over, at(over, Day0 + 3 * Hour));
    EXPECT_NE(area->graphe(1)->cursorX(), -1);
    // Delete_Cursors removes the cursor even after the button is released.
    area->Delete_Cursors();
    EXPECT_EQ(area->graphe(1)->cursorX(), -1);
}

TEST_F(Cursor, ZoomClipsAlignsAllChartsAndEnablesTheScrollBar) {
    EXPECT_FALSE(area->ScrollBar->isEnabled());
    // The zoom start is before the data and is clipped to Day0; charts 1, 3, 4 and 5 are aligned
    // on the clipped span.
    area->GrapheZoom(Day0 - 1, Day0 + 3 * Hour);
    EXPECT_TRUE(area->ScrollBar->isEnabled());
    EXPECT_EQ(area->ScrollBar->value(), 0);
    for (int g : {1, 3, 4, 5}) {
        EXPECT_DOUBLE_EQ(area->graphe(g)->timeRange().lower, Day0) << g;
        EXPECT_DOUBLE_EQ(area->graphe(g)->timeRange().upper, Day0 + 3 * Hour) << g;
    }
    // QScrollBar clamps 5000 to its maximum, the end of the data, so the three-hour span moves to
    // 6 h to 9 h in all five charts.
    area->ScrollBar->setValue(5000);
    for (int g = 1; g <= 5; ++g) {
        EXPECT_NEAR(area->graphe(g)->timeRange().lower, Day0 + 6 * Hour, 1e-9) << g;
        EXPECT_NEAR(area->graphe(g)->timeRange().upper, Day0 + 9 * Hour, 1e-9) << g;
    }
    // Undo returns to the whole span 0 h to 9 h and disables the scroll bar again.
    area->GrapheUndoZoom();
    EXPECT_FALSE(area->ScrollBar->isEnabled());
    for (int g : {1, 3, 4, 5}) {
        EXPECT_DOUBLE_EQ(area->graphe(g)->timeRange().lower, Day0) << g;
        EXPECT_DOUBLE_EQ(area->graphe(g)->timeRange().upper, Day0 + 9 * Hour) << g;
    }
}

TEST_F(Cursor, ZoomRectangleDirectionChoosesZoomOrUndo) {
    Chart* chart = area->graphe(1);
    int zooms = 0, undos = 0;
    QObject::connect(chart, &Chart::zoomRequested, [&](double, double) { ++zooms; });
    QObject::connect(chart, &Chart::undoZoomRequested, [&] { ++undos; });
    const QRect r = chart->plotRect();
    // The two moves between press and release draw the rectangle; its height does not matter, only
    // the direction decides.
    auto drag = [&](int from, int to) {
        const int y = r.center().y();
        QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(from, y));
        QTest::mouseMove(chart, QPoint((from + to) / 2, y + 10));
        QTest::mouseMove(chart, QPoint(to, y + 20));
        QTest::mouseRelease(chart, Qt::LeftButton, {}, QPoint(to, y + 20));
    };
    drag(r.left() + 10, r.left() + 100);
    EXPECT_EQ(zooms, 1);
    EXPECT_TRUE(area->ScrollBar->isEnabled());
    // Dragging right to left asks for undo instead of a zoom.
    drag(r.left() + 100, r.left() + 10);
    EXPECT_EQ(undos, 1);
    EXPECT_FALSE(area->ScrollBar->isEnabled());
}

namespace {
// Answers the scale dialog with the two texts when it shows.
void answerScale(const QString& minimum, const QString& maximum) {
    // Polls while the modal scale dialog runs, so it must be set up before the click that opens
    // it; time axes use the date edits and value axes the real ones.
    pollUntil([=]() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* scale = qobject_cast<TForm_Echelle*>(w); scale && scale->isVisible()) {
                (scale->showsDates() ? scale->MinEditDate : scale->MinEditReal)->setText(minimum);
                (scale->showsDates() ? scale->MaxEditDate : scale->MaxEditReal)->setText(maximum);
                scale->accept();
                return true;
            }
        return false;
    });
}
} // namespace

TEST_F(Cursor, ValueAxisScaleChangesOnlyTheClickedAxisAndRefusesMinimumAboveMaximum) {
    Chart* chart = area->graphe(1);
    const QCPRange left = chart->yAxis->range();
    const QCPRange right = chart->yAxis2->range();

    answerScale(QStringLiteral("10"), QStringLiteral("5"));
    auto seen = answerNextMessageBox(QStringLiteral("OK"));
    // Minimum 10 above maximum 5 is refused with a critical box and leaves the right axis as it
    // was.
    area->GrapheClickAxis(chart, chart->yAxis2);
    EXPECT_EQ(seen->text, QStringLiteral("La valeur minimum est supérieure à la valeur maximum..."));
    EXPECT_EQ(seen->icon, QMessageBox::Critical);
    EXPECT_EQ(chart->yAxis2->range(), right);

    answerScale(QStringLiteral("0"), QStringLiteral("100"));
    area->GrapheClickAxis(chart, chart->yAxis2);
    // A valid answer changes only the clicked axis; the left axis keeps its range.
    EXPECT_EQ(chart->yAxis2->range(), QCPRange(0, 100));
    EXPECT_EQ(chart->yAxis->range(), left);

    // A curve build resets the time axes only.
    area->GrapheZoom(Day0 + Hour, Day0 + 2 * Hour);
    // Rebuilding the curves with two colours for each of the three windows resets the time span to
    // the data start but keeps the set value range.
    area->showCurves(area->displayed(), {{{Qt::red, Qt::blue}, {Qt::red, Qt::blue}, {Qt::red, Qt::blue}}});
    EXPECT_EQ(chart->yAxis2->range(), QCPRange(0, 100));
    EXPECT_DOUBLE_EQ(chart->timeRange().lower, Day0);
}

TEST_F(Cursor, TimeAxisScaleAppliesToEveryShownChartWithinTheData) {
    Chart* chart = area->graphe(3);
    // The minimum is before the data and is clipped to Day0, while 05:30 gives Day0 + 5.5 h in
    // every shown chart.
    answerScale(QStringLiteral("07/12/25 10:00"), QStringLiteral("08/12/25 05:30"));
    area->GrapheClickAxis(chart, chart->xAxis);
    for (int g : {1, 3, 4, 5}) {
        EXPECT_DOUBLE_EQ(area->graphe(g)->timeRange().lower, Day0) << g;
        EXPECT_NEAR(area->graphe(g)->timeRange().upper, Day0 + 5.5 * Hour, 1e-9) << g;
    }
    // A scale set through the dialog leaves the scroll bar disabled, unlike a zoom.
    EXPECT_FALSE(area->ScrollBar->isEnabled());

    auto seen = answerNextMessageBox(QStringLiteral("OK"));
    // 32/12/25 is not a date; the error names the text.
    answerScale(QStringLiteral("32/12/25 10:00"), QStringLiteral("08/12/25 05:30"));
    area->GrapheClickAxis(chart, chart->xAxis);
    EXPECT_TRUE(seen->text.contains(QStringLiteral("32/12/25 10:00")));
}

TEST_F(Cursor, ClosingAWindowHidesItAndLaysTheOthersOut) {
    // With window 1 closed, window 3 moves to the top and takes all the height above window 4.
    area->CloseWindowClick(1);
    EXPECT_FALSE(session.display.WindowShown[0]);
    EXPECT_TRUE(area->window(1)->isHidden());
    EXPECT_EQ(area->window(3)->y(), 0);
    EXPECT_EQ(area->window(3)->height(), 519 - ChartArea::Window4Height);
    // Only window 4 is left, so the time read-out is hidden.
    area->CloseWindowClick(3);
    EXPECT_TRUE(area->AbscisseEdit->isHidden());
}

TEST_F(Cursor, APressOnAnAxisOpensTheScaleDialogAndAPressInThePlotStartsTheRectangle) {
    Chart* chart = area->graphe(1);
    const QRect r = chart->plotRect();
    struct Case {
        QPoint press;
        QCPAxis* axis;
    };
    const Case cases[] = {
        {QPoint(r.right() + 3, r.center().y()), chart->yAxis2},
        {QPoint(r.left() - 3, r.center().y()), chart->yAxis},
    };
    for (const Case& c : cases) {
        const QCPRange other = (c.axis == chart->yAxis ? chart->yAxis2 : chart->yAxis)->range();
        answerScale(QStringLiteral("-5"), QStringLiteral("50"));
        QTest::mouseClick(chart, Qt::LeftButton, {}, c.press);
        EXPECT_EQ(c.axis->range(), QCPRange(-5, 50));
        EXPECT_EQ((c.axis == chart->yAxis ? chart->yAxis2 : chart->yAxis)->range(), other);
    }
    // A click on the time axis offers dates; answered, every shown chart follows.
    answerScale(QStringLiteral("08/12/25 01:00"), QStringLiteral("08/12/25 03:00"));
    // 3 pixels below the plot is the time axis; the dates apply to charts 3 and 4 as well.
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(r.center().x(), r.bottom() + 3));
    EXPECT_DOUBLE_EQ(area->graphe(3)->timeRange().lower, Day0 + Hour);
    EXPECT_NEAR(area->graphe(4)->timeRange().upper, Day0 + 3 * Hour, 1e-9);
}

TEST_F(Cursor, HidingTheWindowsReturnsTheAreaToItsStartState) {
    // What a closed measurement and a language switch do: the shown flags stay for the
    // next layout, everything else is as at start-up.
    Chart* over = area->graphe(1);
    area->GrapheZoom(Day0 + Hour, Day0 + 3 * Hour);
    area->GrapheMouseMove(over, at(over, Day0 + 2 * Hour));
    ASSERT_FALSE(area->AbscisseEdit->text().isEmpty());
    ASSERT_EQ(area->findChild<QLabel*>(QStringLiteral("Titre_Graphe4"))->text(), QStringLiteral("Pompe"));

    // Hides windows 1 to 4, removes cursors and read-outs, resets the scroll bar and the strip
    // title, but keeps the shown flags.
    area->hideWindows();
    for (int w = 1; w <= 4; ++w)
        EXPECT_TRUE(area->window(w)->isHidden()) << w;
    for (int g = 1; g <= 5; ++g)
        EXPECT_EQ(area->graphe(g)->cursorX(), -1) << g;
    EXPECT_TRUE(area->AbscisseEdit->isHidden());
    EXPECT_TRUE(area->AbscisseEdit->text().isEmpty());
    EXPECT_TRUE(area->valueField(1, 0)->text().isEmpty());
    EXPECT_FALSE(area->ScrollBar->isEnabled());
    EXPECT_EQ(area->ScrollBar->value(), 0);
    // The strip title goes back to "Chocs".
    EXPECT_EQ(area->findChild<QLabel*>(QStringLiteral("Titre_Graphe4"))->text(), QStringLiteral("Chocs"));
    EXPECT_EQ(session.display.WindowShown, (std::array<bool, 4>{true, false, true, true}));

    // A mouse move over a hidden, emptied chart reads nothing and draws nothing.
    area->GrapheMouseMove(over, over->plotRect().center());
    EXPECT_TRUE(area->AbscisseEdit->text().isEmpty());
    EXPECT_EQ(over->cursorX(), -1);
}

TEST(StatusStrip, FillsTheStairUpToEachFlagAndLeavesTheRestWhite) {
    // Flag 1 for the first two hours of four, then 0, then 1 in the last hour.
    Chart strip(Chart::StripChart);
    // Width is the two side margins plus 400, so the plot has room for the nine instants.
    strip.resize(2 * Chart::SideMargin + 400, 14);
    Curve flag;
    flag.x = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    // The stair holds each value until the next point: 3.5 is red because the value at 3 is 1, 6.8
    // is white because the value at 6 is 0, and 7.5 is red again.
    flag.y = {1, 1, 1, 1, 0, 0, 0, 1, 1};
    strip.setCurve(0, flag, QColor(255, 0, 0));
    strip.setTimeRange(0, 8);
    strip.replot();
    const QImage image = strip.toPixmap().toImage();
    const QRect plot = strip.plotRect();
    const int y = plot.center().y();
    auto colourAt = [&](double instant) {
        // The pixel is sampled in the middle of the strip's plot height.
        return QColor(image.pixel(static_cast<int>(strip.xAxis->coordToPixel(instant)), y));
    };
    for (double t : {0.2, 1.5, 3.5, 7.5})
        EXPECT_EQ(colourAt(t), QColor(255, 0, 0)) << t;
    for (double t : {4.2, 5.5, 6.8})
        EXPECT_EQ(colourAt(t), QColor(Qt::white)) << t;
}

namespace {
// Answers the next colour dialog: picks `colour` and accepts, or cancels when invalid.
void answerColourDialog(const QColor& colour) {
    // Polls while the colour dialog runs; an invalid colour cancels it.
    pollUntil([=]() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QColorDialog*>(w); dialog && dialog->isVisible()) {
                if (colour.isValid()) {
                    dialog->setCurrentColor(colour);
                    dialog->accept();
                } else {
                    dialog->reject();
                }
                return true;
            }
        return false;
    });
}
} // namespace

TEST_F(Charts, ASwatchClickRecoloursItOnlyWhenTheColourDialogIsAccepted) {
    useMeasurement(measurement());
    dialog->FormShow();
    dialog->CheckBoxWindow[1]->setChecked(true);
    answerColourDialog(QColor(0x20, 0x80, 0x40));
    // The swatch's window 2 must be ticked so its panel is enabled and the click opens the dialog.
    dialog->Color[1][1]->click();
    EXPECT_EQ(dialog->swatchColour(1, 1), QColor(0x20, 0x80, 0x40));
    answerColourDialog(QColor());
    // A cancelled dialog leaves the swatch as it was.
    dialog->Color[1][1]->click();
    EXPECT_EQ(dialog->swatchColour(1, 1), QColor(0x20, 0x80, 0x40));
    ASSERT_TRUE(dialog->ButtonOKClick());
    // Red 0x20, green 0x80, blue 0x40 are stored as 0x408020.
    EXPECT_EQ(IniFile(dir / "Talvex2.ini").readInteger("DISPLAY", "color f2c2", -1), 0x408020);
}
