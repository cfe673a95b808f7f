// The archive window's review of the record and its queue of readings not yet archived: a
// reading retired after a question, the conflicts of the selected reading, a reading kept
// while the archive is out of reach and added once it answers, an export the archive refuses
// said before any file name is asked for, and a connection failure said as a sentence.
#include "app/panel_main.h"
#include "archive/archive_fixture.h"
#include "archive/archive_settings.h"
#include "archive/panel_archive.h"
#include "archive/pending_readings.h"
#include "support/widget_support.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>

#include <gmock/gmock.h>

using namespace talvex;
using namespace talvex::testing;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// A laboratory's installation: its settings name the archive by `url`.
class ArchiveReviewWindow : public ::testing::Test {
  protected:
    void start(const std::string& url, bool eachReading = false) {
        window.reset();
        write_bytes(dir / "Talvex2.ini", "[SENSORS]\r\ntype3=255\r\n[ARCHIVE]\r\nUrl=" + url +
                                             "\r\nEachReading=" + (eachReading ? "1" : "0") +
                                             "\r\n");
        session = std::make_unique<Session>();
        session->settings = load_app_settings(dir.path(), dir.path());
        session->working.directory = dir.path();
        window = std::make_unique<TForm_Main>(*session);
        archive = window->formArchive();
        // The start's turn of the event loop: the readings waiting are tried.
        QApplication::processEvents();
    }
    void openArchive() {
        window->action(QStringLiteral("Archive"))->trigger();
        ASSERT_TRUE(archive->isVisible());
    }
    QLabel* pending() const { return window->findChild<QLabel*>(QStringLiteral("PendingPanel")); }
    // A probe reading ends on screen: its working files, then the window's hook.
    void readingEnds(const ReadingSpec& spec) {
        const SplitText split = split_bm2_text(reading_text(spec));
        write_bytes(session->working.header(), split.header);
        write_bytes(session->working.measure(), split.measure);
        archive->readingShown(ReadingKind::Complete);
    }

    ScratchDir dir;
    std::unique_ptr<Session> session;
    std::unique_ptr<TForm_Main> window;
    TForm_Archive* archive = nullptr;
};

} // namespace

TEST_F(ArchiveReviewWindow, RetirerAsksFirstThenTheReadingLeavesTheLists) {
    ReadingSpec kept, mistake;
    mistake.count = 12;
    mistake.entries = {{44, "erreur"}};
    {
        MeasurementArchive direct(parse_archive_url("", dir.path()));
        direct.add(prepared(kept), from_file());
        direct.add(prepared(mistake), from_file());
    }
    start("sqlite:archive.sqlite");
    openArchive();
    ASSERT_EQ(archive->TableReadings->rowCount(), 2);
    EXPECT_EQ(archive->readingAt(1), 2);
    archive->TableReadings->selectRow(1);

    auto refused = answerNextMessageBox(QStringLiteral("Annuler"));
    archive->RetirerButton->click();
    ASSERT_TRUE(refused->shown);
    EXPECT_EQ(refused->icon, QMessageBox::Question);
    EXPECT_THAT(refused->text.toStdString(), HasSubstr("Retirer la lecture 2 de la sonde 0142 ?"));
    EXPECT_EQ(archive->TableReadings->rowCount(), 2);

    auto accepted = answerNextMessageBox(QStringLiteral("OK"));
    archive->RetirerButton->click();
    ASSERT_TRUE(accepted->shown);
    ASSERT_EQ(archive->TableReadings->rowCount(), 1);
    EXPECT_EQ(archive->readingAt(0), 1);
    EXPECT_EQ(archive->TableProbes->item(0, 3)->text(), "1");
    EXPECT_EQ(archive->TableProbes->item(0, 5)->text(), "01/03/2026 09:00:00");
    MeasurementArchive direct(parse_archive_url("", dir.path()));
    ReadingFilter retired;
    retired.retired = true;
    ASSERT_EQ(direct.readings(retired).size(), 1u);
    EXPECT_FALSE(direct.readings(retired)[0].retiredBy.empty());
}

TEST_F(ArchiveReviewWindow, TheConflictsOfTheSelectedReadingAreShown) {
    ReadingSpec first, other;
    first.count = 4;
    other.first = 4;
    other.count = 2;
    other.radonOffset = 3;
    {
        MeasurementArchive direct(parse_archive_url("", dir.path()));
        direct.add(prepared(first), from_file());
        direct.add(prepared(other), from_file());
    }
    start("sqlite:archive.sqlite");
    openArchive();
    // The latest reading is selected: the one that brought the other line.
    ASSERT_EQ(archive->TableConflicts->rowCount(), 1);
    const QStringList expected = {"4",
                                  "01/03/2026 03:00:00",
                                  QString::fromStdString(measure_line(4, 60, 14)),
                                  "1",
                                  QString::fromStdString(measure_line(4, 60, 17)),
                                  "2"};
    for (int c = 0; c < expected.size(); ++c)
        EXPECT_EQ(archive->TableConflicts->item(0, c)->text(), expected.at(c)) << c;
    EXPECT_EQ(archive->LabelConflicts->text(), "Conflits de la lecture choisie : 1");
    archive->TableReadings->selectRow(0);
    EXPECT_EQ(archive->TableConflicts->rowCount(), 1); // it holds the archived line
}

// "Exporter" on readings whose calibrations differ: refused at once, no file name asked.
TEST_F(ArchiveReviewWindow, AnExportTheArchiveRefusesIsSaidBeforeAnyFileNameIsAsked) {
    ReadingSpec a, b;
    b.first = 11;
    b.entries = {{2, "9.99"}};
    {
        MeasurementArchive direct(parse_archive_url("", dir.path()));
        direct.add(prepared(a), from_file());
        direct.add(prepared(b), from_file());
    }
    start("sqlite:archive.sqlite");
    openArchive();
    archive->choosePeriod = [](QString&, QString&) { return true; };
    bool asked = false;
    archive->chooseExportFile = [&](const QString&) {
        asked = true;
        return QString::fromStdString((dir / "x.bm2").string());
    };
    auto box = answerNextMessageBox(QStringLiteral("OK"));
    archive->ExporterButton->click();
    EXPECT_FALSE(asked);
    EXPECT_EQ(box->icon, QMessageBox::Warning);
    EXPECT_THAT(box->text.toStdString(), HasSubstr("entrées d'étalonnage diffèrent"));
    EXPECT_FALSE(fs::exists(dir / "x.bm2"));
}

// A server out of reach: the reason in a sentence, the server's own words on demand.
TEST_F(ArchiveReviewWindow, AConnectionFailureIsASentenceWithTheServersWordsAsDetails) {
    start("postgresql://lab@%2Fnonexistent-socket:5999/a");
    auto box = answerNextMessageBox(QStringLiteral("OK"));
    window->action(QStringLiteral("Archive"))->trigger();
    ASSERT_TRUE(box->shown);
    EXPECT_EQ(box->text, "L'archive postgresql://lab@%2Fnonexistent-socket:5999/a ne peut pas être "
                         "ouverte : le serveur ne répond pas (arrêté, ou injoignable d'ici).");
    EXPECT_THAT(box->details.toStdString(), HasSubstr("No such file or directory"));
    EXPECT_THAT(box->details.toStdString(), Not(HasSubstr("\t")));
}

// "Archiver chaque lecture" with the archive out of reach: the reading is kept in the
// installation folder and counted in the status bar; it stays through a start with the
// archive still out of reach, and goes into the archive at the first start that reaches it.
class ArchiveQueueWindow : public ArchiveReviewWindow,
                           public ::testing::WithParamInterface<EngineCase> {};

TEST_P(ArchiveQueueWindow, AReadingKeptWhileTheArchiveIsDownSurvivesARestartThenGoesIn) {
    FreshArchive up(GetParam().engine);
    if (!up.available)
        GTEST_SKIP() << up.skipReason;
    const std::string down = "postgresql://lab@%2Fnonexistent-socket:5999/a";
    start(down, true);
    ReadingSpec spec;
    spec.count = 7;
    auto box = answerNextMessageBox(QStringLiteral("OK"));
    readingEnds(spec);
    ASSERT_TRUE(box->shown);
    EXPECT_EQ(box->icon, QMessageBox::Warning);
    EXPECT_THAT(box->text.toStdString(), HasSubstr("Elle est gardée en attente"));
    EXPECT_THAT(box->details.toStdString(), HasSubstr("No such file or directory"));
    ASSERT_NE(pending(), nullptr);
    EXPECT_EQ(pending()->text(), "1 lecture en attente d'archivage");
    EXPECT_FALSE(pending()->isHidden());

    start(down, true); // the application started again, the server still down
    ASSERT_NE(pending(), nullptr);
    EXPECT_EQ(pending()->text(), "1 lecture en attente d'archivage");
    EXPECT_EQ(PendingReadings(dir.path()).count(), 1u);

    start(up.url(), true); // and once it is up
    EXPECT_EQ(PendingReadings(dir.path()).count(), 0u);
    ASSERT_NE(pending(), nullptr);
    EXPECT_TRUE(pending()->isHidden());
    MeasurementArchive archive(up.location);
    const std::vector<ReadingRow> readings = archive.readings();
    ASSERT_EQ(readings.size(), 1u);
    EXPECT_EQ(readings[0].origin, ReadingOrigin::Complete);
    EXPECT_EQ(archive.readingBytes(readings[0].id), reading_text(spec));
}

// After the next reading archived, the ones that waited go too.
TEST_P(ArchiveQueueWindow, TheReadingsWaitingGoInAfterTheNextReadingArchived) {
    FreshArchive up(GetParam().engine);
    if (!up.available)
        GTEST_SKIP() << up.skipReason;
    start(up.url(), true);
    ReadingSource source;
    source.origin = ReadingOrigin::Partial;
    source.archivedAt = 1798693200;
    ReadingSpec waiting;
    waiting.probe = "0007";
    PendingReadings(dir.path()).keep(reading_text(waiting), source);
    ReadingSpec next;
    readingEnds(next);
    EXPECT_EQ(PendingReadings(dir.path()).count(), 0u);
    MeasurementArchive archive(up.location);
    EXPECT_EQ(archive.readings().size(), 2u);
    EXPECT_EQ(archive.probes().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Engines, ArchiveQueueWindow, ::testing::ValuesIn(Engines),
                         [](const auto& info) { return std::string(info.param.name); });
