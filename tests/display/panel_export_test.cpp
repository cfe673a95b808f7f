// "Exporter l'intervalle affiché..." on the shipped sample: the stretch shown after a zoom or
// a scroll written with the lines of a whole-file conversion, raw or calculated; an interval
// without measures, a write failure and the measurement's own file refused with nothing
// written; when the entry is enabled.
#include "data/instant.h"
#include "data/measurement.h"
#include "data/panel_conversion.h"
#include "display/panel_export.h"
#include "display/qt_chart_area.h"
#include "display/sample_main_window.h"
#include "support/widget_support.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

using namespace talvex;
using namespace talvex::testing;

namespace {

// An unparsable text fails the test at once but still returns 0 so the test can go on.
double at(const char* text) {
    const auto instant = parse_date_time(text);
    EXPECT_TRUE(instant.has_value()) << text;
    return instant.value_or(0);
}

class Export : public SampleMainWindow {
protected:
    // The sample is opened and shown before each test, and the destination chooser is replaced: it
    // records the proposed path and returns `destination` without a file dialog.
    Export() {
        openSample();
        form = window->formExport();
        form->chooseDestination = [this](const QString& proposed) {
            proposals << proposed;
            return destination;
        };
    }

    // When the export window shows: records its texts, picks the kind, presses "Exporter..."
    // and closes the window if it is still open afterwards.
    void answerExportWindow(ConversionKind kind) {
        // The texts are read before the export, and whether the window stayed open is taken right
        // after the click; an open window is rejected so that the triggering call returns.
        pollUntil([this, kind] {
            if (!form->isVisible())
                return false;
            shownInterval = form->IntervalLabel->text();
            shownCount = form->CountLabel->text();
            (kind == RawValues ? form->RadioBrutes : form->RadioCalculees)->setChecked(true);
            form->ExportButton->click();
            stayedOpen = form->isVisible();
            if (stayedOpen)
                form->reject();
            return true;
        });
    }

    // The lines of the whole measurement's conversion whose instant lies from `first` to
    // `last` (texts of the line's first field), after its header block and titles.
    std::vector<std::string> wholeConversionBetween(ConversionKind kind, const std::string& first,
                                                    const std::string& last) const {
        // The first 55 lines are the header block and titles; then lines are kept from the first
        // one starting with `first` through the one starting with `last`.
        const auto whole = crlf_split(values_text(*session.current, kind, conversion_texts(session)));
        std::vector<std::string> kept(whole.begin(), whole.begin() + 55);
        bool inside = false;
        for (size_t i = 55; i < whole.size(); ++i) {
            inside = inside || whole[i].starts_with(first);
            if (inside)
                kept.push_back(whole[i]);
            if (whole[i].starts_with(last))
                break;
        }
        return kept;
    }

    TForm_Export* form = nullptr;
    QString destination = QString::fromStdString((dir / "episode.txt").string());
    QStringList proposals;
    QString shownInterval, shownCount;
    bool stayedOpen = false;
};

} // namespace

TEST_F(Export, ZoomedStretchAsRawValues) {
    // From 06:00 to 12:00 both ends are included: seven hourly measures.
    window->charts()->GrapheZoom(at("05/11/2026 06:00:00"), at("05/11/2026 12:00:00"));
    answerExportWindow(RawValues);
    auto done = answerNextMessageBox(QStringLiteral("OK"));
    window->action("ExporterIntervalle")->trigger();

    EXPECT_EQ(shownInterval, QStringLiteral("Du 05/11/2026 06:00:00 au 05/11/2026 12:00:00"));
    EXPECT_EQ(shownCount, QStringLiteral("Mesures dans l'intervalle : 7"));
    EXPECT_EQ(proposals, QStringList{QString::fromStdString(
                             (fs::path(TALVEX2_SOURCE_DIR) / "packaging/samples/sample.txt").string())});
    EXPECT_TRUE(done->shown);
    EXPECT_EQ(done->icon, QMessageBox::Information);
    EXPECT_FALSE(stayedOpen);
    EXPECT_EQ(form->ProgressBar->value(), 100);
    const auto written = crlf_split(read_bytes(dir / "episode.txt"));
    EXPECT_EQ(written, wholeConversionBetween(RawValues, "05/11/2026 06:00:00", "05/11/2026 12:00:00"));
    // 55 header and title lines plus the seven measures.
    EXPECT_EQ(written.size(), 55u + 7);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Export, ScrolledStretchAsCalculatedValuesWithoutASuffixGiven) {
    window->charts()->GrapheZoom(at("05/11/2026 06:00:00"), at("05/11/2026 12:00:00"));
    // At the maximum the six-hour span shows the last six hours of the data.
    window->charts()->ScrollBar->setValue(ScrollBarMax); // the last six hours
    // A name without a suffix is written with ".txt" added.
    destination = QString::fromStdString((dir / "fin").string());
    answerExportWindow(CalculatedValues);
    answerNextMessageBox(QStringLiteral("OK"));
    window->action("ExporterIntervalle")->trigger();

    EXPECT_EQ(shownInterval, QStringLiteral("Du 29/11/2026 17:00:00 au 29/11/2026 23:00:00"));
    EXPECT_EQ(crlf_split(read_bytes(dir / "fin.txt")),
              wholeConversionBetween(CalculatedValues, "29/11/2026 17:00:00", "29/11/2026 23:00:00"));
}

TEST_F(Export, IntervalWithoutMeasuresIsToldAndWritesNothing) {
    // 06:10 to 06:50 holds no measure, so a warning is shown before any destination is asked for.
    window->charts()->GrapheZoom(at("05/11/2026 06:10:00"), at("05/11/2026 06:50:00"));
    auto seen = answerNextMessageBox(QStringLiteral("OK"));
    window->action("ExporterIntervalle")->trigger();
    EXPECT_TRUE(seen->shown);
    EXPECT_EQ(seen->icon, QMessageBox::Warning);
    EXPECT_EQ(seen->text, QStringLiteral("Aucune mesure dans l'intervalle affiché, du "
                                         "05/11/2026 06:10:00 au 05/11/2026 06:50:00"));
    EXPECT_TRUE(proposals.isEmpty());
    EXPECT_FALSE(fs::exists(dir / "episode.txt"));
}

TEST_F(Export, FailedWriteIsToldAndLeavesTheWindowOpenWithNothingWritten) {
    // A missing folder makes the write fail; the folder is not created and the window stays open.
    destination = QString::fromStdString((dir / "dossier absent" / "episode.txt").string());
    answerExportWindow(RawValues);
    auto seen = answerNextMessageBox(QStringLiteral("OK"));
    window->action("ExporterIntervalle")->trigger();
    EXPECT_EQ(seen->icon, QMessageBox::Critical);
    EXPECT_TRUE(seen->text.contains(destination)) << seen->text.toStdString();
    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(fs::exists(dir / "dossier absent"));
    EXPECT_TRUE(form->ExportButton->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Export, TheMeasurementFileItselfIsNotReplaced) {
    const fs::path copy = dir / "sonde.bm2";
    write_bytes(copy, read_bytes(sampleFile().toStdString()));
    ASSERT_TRUE(window->OuvrirFichier(QString::fromStdString(copy.string())));
    ASSERT_TRUE(window->displayOptions()->ButtonOKClick());
    // Both the opened copy and the working measure file are refused, and their contents stay as
    // they were.
    for (const fs::path& target : {copy, session.working.measure()}) {
        const std::string before = read_bytes(target);
        destination = QString::fromStdString(target.string());
        answerExportWindow(RawValues);
        auto seen = answerNextMessageBox(QStringLiteral("OK"));
        window->action("ExporterIntervalle")->trigger();
        EXPECT_EQ(seen->icon, QMessageBox::Critical) << target;
        EXPECT_TRUE(seen->text.contains(QStringLiteral("n'est pas remplacé"))) << seen->text.toStdString();
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(read_bytes(target), before) << target;
    }
}

TEST_F(Export, EntryIsEnabledOnlyWhileAChartWindowIsDisplayed) {
    QAction* exporter = window->action("ExporterIntervalle");
    EXPECT_TRUE(exporter->isEnabled());
    ASSERT_TRUE(window->OuvrirFichier(sampleFile()));
    // Opening a file disables the entry until the display options are accepted.
    EXPECT_FALSE(exporter->isEnabled());
    ASSERT_TRUE(window->displayOptions()->ButtonOKClick());
    EXPECT_TRUE(exporter->isEnabled());
    window->charts()->CloseWindowClick(1);
    window->charts()->CloseWindowClick(2);
    // Closing windows 1 and 2 disables the entry until the options are accepted again.
    EXPECT_FALSE(exporter->isEnabled());
    ASSERT_TRUE(window->displayOptions()->ButtonOKClick());
    EXPECT_TRUE(exporter->isEnabled());
    window->action("Fermer")->trigger();
    EXPECT_FALSE(exporter->isEnabled());
}
