// The archive window as a user drives it from the main window: files added with their
// summary, the probes with an overdue maintenance in red, a reading opened as a
// measurement, a period exported, the "Archiver chaque lecture" box kept in the settings.
#include "app/panel_main.h"
#include "archive/archive_fixture.h"
#include "archive/panel_archive.h"
#include "base/ini_file.h"
#include "support/widget_support.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <gmock/gmock.h>

using namespace talvex;
using namespace talvex::testing;
using ::testing::HasSubstr;

namespace {

// Each test gets its own scratch folder whose settings name a SQLite archive inside it, and a main
// window built on that session. `archive` is the window's own archive form, so it is only a
// borrowed pointer. Members are destroyed in reverse order, so the window goes before the session
// it refers to, and both go before the folder is removed.
class ArchiveWindow : public ::testing::Test {
  protected:
    ArchiveWindow() {
        // The settings file must exist before `load_app_settings` reads it; the relative
        // `sqlite:archive.sqlite` resolves inside the scratch folder, as the URL label later
        // shows.
        write_bytes(dir / "Talvex2.ini",
                    "[SENSORS]\r\ntype3=255\r\n[ARCHIVE]\r\nUrl=sqlite:archive.sqlite\r\n");
        session.settings = load_app_settings(dir.path(), dir.path());
        session.working.directory = dir.path();
        // The window is built only after the session's settings and working folder are filled in,
        // since it is given the session to work on.
        window = std::make_unique<TForm_Main>(session);
        archive = window->formArchive();
    }
    // Writes the reading's full text under `name`, replacing any earlier file; the same spec
    // written twice gives the same bytes, so the archive sees it as a file already added.
    fs::path file(const std::string& name, const ReadingSpec& spec) {
        write_bytes(dir / name, reading_text(spec));
        return dir / name;
    }
    void openArchive() {
        // Opening the archive window disables the main window until it is closed again, as the
        // first and the settings tests check.
        window->action(QStringLiteral("Archive"))->trigger();
        ASSERT_TRUE(archive->isVisible());
    }
    QString probeCell(int row, int column) {
        return archive->TableProbes->item(row, column)->text();
    }

    ScratchDir dir;
    Session session;
    std::unique_ptr<TForm_Main> window;
    TForm_Archive* archive = nullptr;
};

TEST_F(ArchiveWindow, AddedFilesAreSummedUpAndTheirProbesListedOverdueInRed) {
    openArchive();
    EXPECT_FALSE(window->isEnabled());
    EXPECT_THAT(archive->LabelUrl->text().toStdString(),
                HasSubstr((dir / "archive.sqlite").string()));
    ReadingSpec a, b, c;
    a.entries = {{38, "19"}, {39, "6"}, {40, "1"}}; // next maintenance 06/2020: past
    b.first = 11;
    b.entries = a.entries;
    c.probe = "0007";
    c.entries = {{38, "99"}, {39, "1"}, {40, "1"}}; // 01/2100
    // Four files are chosen: the last repeats a.bm2, so the summary must report it as already
    // archived rather than add it again.
    const QStringList files = {QString::fromStdString(file("a.bm2", a).string()),
                               QString::fromStdString(file("b.bm2", b).string()),
                               QString::fromStdString(file("c.bm2", c).string()),
                               QString::fromStdString(file("a.bm2", a).string())};
    // The hook stands in for the file dialog, so no dialog is shown during the click.
    archive->chooseFiles = [&] { return files; };
    // The answer is armed before the click because the summary box is modal and comes up inside
    // the click.
    auto box = answerNextMessageBox(QStringLiteral("OK"));
    archive->AjouterButton->click();
    ASSERT_TRUE(box->shown);
    EXPECT_EQ(box->icon, QMessageBox::Information);
    // One line per file, in the order chosen; readings are numbered 1, 2, 3 as they are added, and
    // the repeated a.bm2 names the reading it already is.
    EXPECT_EQ(box->text, "a.bm2 : lecture 1, sonde 0142, 10 nouvelles mesures, 0 déjà archivées\n"
                         "b.bm2 : lecture 2, sonde 0142, 10 nouvelles mesures, 0 déjà archivées\n"
                         "c.bm2 : lecture 3, sonde 0007, 10 nouvelles mesures, 0 déjà archivées\n"
                         "a.bm2 : déjà archivé (lecture 1)");

    // Three readings but only two probes, because a and b share probe 0142; 0007 comes first.
    ASSERT_EQ(archive->TableProbes->rowCount(), 2);
    EXPECT_EQ(probeCell(0, 0), "0007");
    EXPECT_EQ(probeCell(1, 0), "0142");
    // Column 3 counts the probe's readings, so a and b give 2. Columns 4 and 5 span from a's first
    // measure to b's last.
    EXPECT_EQ(probeCell(1, 3), "2");
    EXPECT_EQ(probeCell(1, 4), "01/03/2026 00:00:00");
    EXPECT_EQ(probeCell(1, 5), "01/03/2026 19:00:00");
    EXPECT_EQ(probeCell(1, 8), "06/2020");
    EXPECT_EQ(probeCell(1, 9), "maintenance dépassée");
    // The past maintenance date in column 8 is painted red, and column 9 says why.
    EXPECT_EQ(archive->TableProbes->item(1, 8)->foreground().color(), QColor(Qt::red));
    // Probe 0007's maintenance lies in the future, so it gets no remark and no red.
    EXPECT_EQ(probeCell(0, 9), "");
    EXPECT_NE(archive->TableProbes->item(0, 8)->foreground().color(), QColor(Qt::red));

    // Selecting a probe lists only its readings, here a and b.
    archive->TableProbes->selectRow(1);
    ASSERT_EQ(archive->TableReadings->rowCount(), 2);
    EXPECT_EQ(archive->TableReadings->item(0, 1)->text(), "fichier");
    // Column 10 keeps the path of the file each reading came from.
    EXPECT_EQ(archive->TableReadings->item(1, 10)->text().toStdString(), (dir / "b.bm2").string());
}

TEST_F(ArchiveWindow, AFileThatDoesNotLoadIsRefusedWithAWarningAndTheOthersAdded) {
    openArchive();
    // The one measure line starts with "un" where a measure number is expected, so the file cannot
    // be loaded.
    write_bytes(dir / "casse.bm2",
                sample_header_text() + "MESURES\r\nun 1/3/26 0:0 1 2 3 4 5 6 7 8 9 \r\n");
    archive->chooseFiles = [&] {
        return QStringList{QString::fromStdString((dir / "casse.bm2").string()),
                           QString::fromStdString(file("a.bm2", ReadingSpec{}).string())};
    };
    auto box = answerNextMessageBox(QStringLiteral("OK"));
    archive->AjouterButton->click();
    EXPECT_EQ(box->icon, QMessageBox::Warning);
    EXPECT_THAT(box->text.toStdString(),
                HasSubstr("casse.bm2 refusé : 'un' n'est pas un numéro de mesure"));
    // The broken file is refused, yet a.bm2 is still added, giving its single probe.
    EXPECT_EQ(archive->TableProbes->rowCount(), 1);
}

TEST_F(ArchiveWindow, OuvrirShowsTheReadingAsAMeasurement) {
    ReadingSpec spec;
    {
        // The block closes this direct connection before the window opens the same database.
        MeasurementArchive direct(
            parse_archive_url("sqlite:archive.sqlite", dir.path(), dir.path()));
        direct.add(prepared(spec), from_file());
    }
    openArchive();
    ASSERT_EQ(archive->TableReadings->rowCount(), 1);
    // The recorder catches any message box; none may appear when a reading opens cleanly.
    BoxRecorder boxes;
    archive->OuvrirButton->click();
    EXPECT_EQ(boxes.texts(), QStringList{});
    EXPECT_FALSE(archive->isVisible());
    ASSERT_NE(session.current, nullptr);
    // The default spec holds 10 measures, the same count the add summary reports.
    EXPECT_EQ(session.current->size(), 10u);
    EXPECT_EQ(window->windowTitle(), "Talvex 2 - Version 1.7.2 - Archive, lecture 1 (sonde 0142)");
    EXPECT_TRUE(window->action(QStringLiteral("EnregistrerSous"))->isEnabled());
    // The working measure file now holds the reading's measure part, so the reading becomes the
    // current measurement.
    EXPECT_EQ(read_bytes(session.working.measure()), split_bm2_text(reading_text(spec)).measure);
}

TEST_F(ArchiveWindow, ExporterWritesThePeriodChosen) {
    ReadingSpec spec;
    spec.count = 24;
    {
        // The empty URL reaches the database that the window's settings name, since the window
        // then lists this reading.
        MeasurementArchive direct(parse_archive_url("", dir.path()));
        direct.add(prepared(spec), from_file());
    }
    openArchive();
    QString offeredFrom, offeredTo;
    // The hook gets the offered bounds by reference: it records them, then narrows the period to
    // 10:00–12:00.
    archive->choosePeriod = [&](QString& from, QString& to) {
        offeredFrom = from;
        offeredTo = to;
        from = QStringLiteral("01/03/2026 10:00:00");
        to = QStringLiteral("01/03/2026 12:00:00");
        return true;
    };
    archive->chooseExportFile = [&](const QString& proposed) {
        // The proposed name is the probe number with the .bm2 extension.
        EXPECT_EQ(proposed, "0142.bm2");
        return QString::fromStdString((dir / "export.bm2").string());
    };
    auto box = answerNextMessageBox(QStringLiteral("OK"));
    archive->ExporterButton->click();
    // The offered period spans the whole reading, from its first hourly measure to its 24th.
    EXPECT_EQ(offeredFrom, "01/03/2026 00:00:00");
    EXPECT_EQ(offeredTo, "01/03/2026 23:00:00");
    EXPECT_THAT(box->text.toStdString(), HasSubstr("3 mesures de la sonde 0142"));
    // Both bounds are inclusive: 10:00, 11:00 and 12:00 are measures 11, 12 and 13, which makes
    // the three in the summary.
    EXPECT_EQ(measure_lines(read_bytes(dir / "export.bm2")),
              (std::vector<std::string>{measure_line(11, 60, 10 + 11 % 13),
                                        measure_line(12, 60, 10 + 12 % 13),
                                        measure_line(13, 60, 10 + 13 % 13)}));
}

// A period over two acquisitions (the probe initialised between its readings): the window
// asks for a folder, not a file name, and writes a file for each.
TEST_F(ArchiveWindow, ExporterOverTwoAcquisitionsWritesAFileEachInAFolder) {
    ReadingSpec before, after;
    before.count = 24;
    after.count = 10;
    // The second reading is shifted two days later, and its header entries record a new start.
    after.shiftMinutes = 2 * 1440;
    // Started again on 03/03/2026 at 00:00.
    after.entries = {{49, "26"}, {50, "3"}, {51, "3"}, {52, "0"}, {53, "0"}};
    {
        MeasurementArchive direct(parse_archive_url("", dir.path()));
        direct.add(prepared(before), from_file());
        direct.add(prepared(after), from_file());
    }
    openArchive();
    // Accepting the offered bounds unchanged keeps both acquisitions in the period.
    archive->choosePeriod = [](QString&, QString&) { return true; };
    bool fileAsked = false;
    archive->chooseExportFile = [&](const QString&) {
        fileAsked = true;
        return QString::fromStdString((dir / "un.bm2").string());
    };
    int offered = 0;
    fs::create_directories(dir / "exports");
    // The folder chooser is told how many files will be written, here one per acquisition.
    archive->chooseExportFolder = [&](int count) {
        offered = count;
        return QString::fromStdString((dir / "exports").string());
    };
    auto box = answerNextMessageBox(QStringLiteral("OK"));
    archive->ExporterButton->click();
    // With two acquisitions the single-file chooser is never called.
    EXPECT_FALSE(fileAsked);
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(box->icon, QMessageBox::Information);
    const fs::path first = dir / "exports" / "0142_2026-11-01_0000.bm2";
    const fs::path second = dir / "exports" / "0142_2026-03-03_0000.bm2";
    EXPECT_EQ(box->text.toStdString(), "24 mesures de la sonde 0142 écrites dans " +
                                           first.string() +
                                           ".\n10 mesures de la sonde 0142 "
                                           "écrites dans " +
                                           second.string() + ".");
    // Each exported file is byte for byte the text of the reading it covers.
    EXPECT_EQ(read_bytes(first), reading_text(before));
    EXPECT_EQ(read_bytes(second), reading_text(after));
    EXPECT_FALSE(fs::exists(dir / "un.bm2"));
}

// "Exporter" onto the archive's own database, or a file beside it that SQLite reads with it,
// would destroy the archive: refused, and the archive still opens with its reading.
TEST_F(ArchiveWindow, ExporterRefusesTheArchivesOwnFiles) {
    {
        MeasurementArchive direct(parse_archive_url("", dir.path()));
        direct.add(prepared(ReadingSpec{}), from_file());
    }
    // Three targets are tried: the database itself, a symbolic link to it, and the WAL file name
    // beside it.
    const fs::path database = dir / "archive.sqlite";
    fs::create_symlink(database, dir / "lien.bm2");
    // The database's bytes are kept so that each refusal can be shown to have left it untouched.
    const std::string before = read_bytes(database);
    for (const fs::path& target : {database, dir / "lien.bm2", dir / "archive.sqlite-wal"}) {
        // The window is reopened on each pass because the previous pass closed it.
        openArchive();
        archive->choosePeriod = [](QString&, QString&) { return true; };
        archive->chooseExportFile = [&](const QString&) {
            return QString::fromStdString(target.string());
        };
        auto box = answerNextMessageBox(QStringLiteral("OK"));
        archive->ExporterButton->click();
        EXPECT_EQ(box->icon, QMessageBox::Warning) << target;
        EXPECT_THAT(box->text.toStdString(), HasSubstr("est un fichier de l'archive")) << target;
        // Closing releases the archive, so the checks below look at the files with no connection
        // open.
        archive->FermerButton->click();
        // Checked before the window opens it again: it could not.
        ASSERT_TRUE(read_bytes(database) == before) << target;
        // Not even the WAL file may have been created by the refused export.
        ASSERT_FALSE(fs::exists(dir / "archive.sqlite-wal")) << target;
    }
    // After all three refusals, the archive still opens and holds its single reading.
    MeasurementArchive reopened(parse_archive_url("", dir.path()));
    EXPECT_EQ(reopened.readings().size(), 1u);
}

TEST_F(ArchiveWindow, TheEachReadingBoxIsKeptInTheSettings) {
    openArchive();
    EXPECT_FALSE(archive->CheckBoxEachReading->isChecked());
    // Clicking the box writes EachReading=1 to the settings at once, before the window is closed.
    archive->CheckBoxEachReading->click();
    EXPECT_EQ(IniFile(dir / "Talvex2.ini").readString("ARCHIVE", "EachReading", ""), "1");
    archive->FermerButton->click();
    // Closing the archive window enables the main window again.
    EXPECT_TRUE(window->isEnabled());
    openArchive();
    // Reopening the window reads the saved setting back into the box.
    EXPECT_TRUE(archive->CheckBoxEachReading->isChecked());
}

TEST_F(ArchiveWindow, AnArchiveThatCannotBeOpenedIsSaidAndTheWindowStaysClosed) {
    // The settings are replaced after the window was built, and the trigger uses this URL, so the
    // archive URL is read when the window is opened.
    write_bytes(dir / "Talvex2.ini", "[ARCHIVE]\r\nUrl=postgresql://lab:s3cret@db/archive\r\n");
    auto box = answerNextMessageBox(QStringLiteral("OK"));
    window->action(QStringLiteral("Archive"))->trigger();
    EXPECT_FALSE(archive->isVisible());
    EXPECT_EQ(box->icon, QMessageBox::Critical);
    // The message names the URL with the password part removed from it.
    EXPECT_THAT(box->text.toStdString(), HasSubstr("postgresql://lab@db/archive"));
    EXPECT_THAT(box->text.toStdString(), ::testing::Not(HasSubstr("s3cret")));
    // The archive never opened, so the main window was never disabled.
    EXPECT_TRUE(window->isEnabled());
}

} // namespace
