// The probe menu's reading commands run from the main window against an in-process
// scripted probe on a virtual clock: "Complète", "Partielle" with its interval window,
// "Arrêt Sonde", Cancel, and faults that must leave the port, the cursors and the previous
// measurement as they were.
#include "app/panel_main.h"
#include "archive/archive.h"
#include "data/standard_header.h"
#include "display/panel_display.h"
#include "link/panel_comport.h"
#include "link/panel_interval.h"
#include "link/incremental_reading.h"
#include "link/panel_read.h"
#include "link/scripted_probe.h"
#include "support/test_support.h"
#include "support/widget_support.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QDropEvent>
#include <QUrl>
#include <QMimeData>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>

using namespace talvex;
using namespace talvex::testing;
using namespace std::chrono_literals;

namespace {

// Each test gets its own scratch folder, settings and main window, wired to a scripted probe on a
// virtual clock; tests set the probe's replies first, then run a command by its action name.
class ProbeWindow : public ::testing::Test {
  protected:
    ProbeWindow() {
        // The installed settings know the probes' type, as the shipped file does.
        write_bytes(dir / "Talvex2.ini", "[SENSORS]\r\ntype3=255\r\n");
        // The ini file is written before the settings are loaded from the folder, so they include
        // its sensor type.
        session.settings = load_app_settings(dir.path(), dir.path());
        session.working.directory = dir.path();
        window = std::make_unique<TForm_Main>(session);
        // attach links the scripted port to probe, the behaviour the tests change, and the main
        // window's port form is given that transport and the virtual clock instead of a serial
        // line.
        attach(port, probe);
        window->formPort()->setTransport(port, clock);
        port.closes = 0; // the window makes sure the port starts closed
        // Each pump of the virtual clock, made while a command waits on the probe, processes Qt
        // events and, while the reading window is shown, runs the test's duringReading hook; this
        // is how tests read or click the window in the middle of a download.
        clock.onPump = [this] {
            QCoreApplication::processEvents();
            if (duringReading && window->formRead()->isVisible())
                duringReading();
        };
        // Five measures unless a test calls setMeasures again.
        setMeasures(5);
    }

    // Builds the probe's header for n measures with the given period and a last maintenance in
    // June 2019 with an interval of 1; the RF reply starts with RF and CR LF, then one hourly
    // record per measure, each ended by LfCr, so n of zero leaves only that opening.
    void setMeasures(long n, const std::string& period = "60") {
        header = example_header("24", n);
        header.setValue(entry::Period, period);
        header.setValue(entry::LastMaintYear, "19");
        header.setValue(entry::LastMaintMonth, "6");
        header.setValue(entry::MaintInterval, "1");
        probe.rhReply = header_reply(header);
        probe.rfReply = "RF\r\n";
        for (int k = 1; k <= n; ++k)
            probe.rfReply += hourly_record(k) + LfCr;
    }

    // A measurement opened from a file, shown and saved.
    void openPreviousFile() {
        // The file's two measures are kept apart from the probe's, so a fault test can tell the
        // previous measurement from a new one.
        const fs::path file = dir / "previous.bm2";
        write_bytes(file, sample_header_text({{45, "2"}}) +
                              crlf_lines({"MESURES", "1 5/3/19 14:0 100 200 150 300 10 11 12 1 64 ",
                                          "2 5/3/19 15:0 101 201 151 301 13 14 15 0 0 "}));
        ASSERT_TRUE(window->OuvrirFichier(QString::fromStdString(file.string())));
        // The shown measurement and the working files' bytes are kept so that a failed command can
        // be shown to leave them untouched.
        previous = session.current;
        previousHeader = read_bytes(session.working.header());
        previousMeasures = read_bytes(session.working.measure());
    }

    void run(const char* command) {
        // Triggers the main window's action of that name, then processes events so that work
        // queued by the command ends before the checks.
        window->action(QString::fromLatin1(command))->trigger();
        QCoreApplication::processEvents();
    }

    bool enabled(const char* name) {
        return window->action(QString::fromLatin1(name))->isEnabled();
    }

    // The window, the port and the cursors are back as they were before the command.
    void expectRestored() {
        EXPECT_FALSE(port.open);
        // The constructor resets the close count, so every open must have a close; extra closes
        // are allowed.
        EXPECT_GE(port.closes, port.opens); // every open is closed again
        EXPECT_NE(window->cursor().shape(), Qt::WaitCursor);
        EXPECT_FALSE(window->formRead()->isVisible());
        EXPECT_NE(window->formRead()->cursor().shape(), Qt::WaitCursor);
        EXPECT_NE(window->formRead()->CancelButton->cursor().shape(), Qt::WaitCursor);
        EXPECT_TRUE(window->isEnabled());
        // No override cursor may be left on the application.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    ScratchDir dir;
    Session session;
    std::unique_ptr<TForm_Main> window;
    VirtualClock clock;
    // The port is constructed from clock, which therefore stays declared above it.
    ScriptedProbe port{clock};
    ProbeBehaviour probe;
    ProbeHeader header;
    BoxRecorder boxes;
    // Empty unless a test sets it; the pump checks it before each call.
    std::function<void()> duringReading;
    // Filled only by openPreviousFile and null otherwise.
    std::shared_ptr<const Measurement> previous;
    std::string previousHeader, previousMeasures;
};

TEST_F(ProbeWindow, CompleteReadingShowsTheReadingWindowThenTheUnsavedMeasurement) {
    openPreviousFile();
    setMeasures(5);
    QString expected, notice;
    bool maxShown = true, searching = true;
    Qt::CursorShape cursor = Qt::ArrowCursor, cancelCursor = Qt::WaitCursor;
    // The hook keeps the last state seen during the download, so the checks after the command see
    // what the window showed mid-reading.
    duringReading = [&] {
        TForm_Read* r = window->formRead();
        expected = r->mesuresalire->text();
        notice = r->StaticText_Maint->text();
        maxShown = r->Label3->isVisible();
        searching = r->StaticText_Seek->isVisible();
        cursor = r->cursor().shape();
        cancelCursor = r->CancelButton->cursor().shape();
        // The main window stays disabled throughout the download.
        EXPECT_FALSE(window->isEnabled());
    };
    run("Complete");

    EXPECT_EQ(boxes.texts(), QStringList{"Vérifiez que votre sonde est connectée..."});
    EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Information);
    // A complete reading asks for the header with RH and the records with RF in a single session.
    EXPECT_EQ(port.sent, Esc + "SLIDRHRFSL");
    EXPECT_EQ(expected, "5");
    // A last maintenance in month 6 of year 19 with an interval of 1 gives the month a year later,
    // June 2020.
    EXPECT_EQ(notice, "  Prochaine maintenance avant : juin 2020");
    // For a complete reading the count to read is exact, so the label that marks an upper bound
    // stays hidden and no search is shown.
    EXPECT_FALSE(maxShown);
    EXPECT_FALSE(searching);
    EXPECT_EQ(cursor, Qt::WaitCursor);
    // The reading window shows the wait cursor, but Cancel keeps the arrow so it can still be
    // pressed.
    EXPECT_EQ(cancelCursor, Qt::ArrowCursor);
    EXPECT_EQ(window->formRead()->mesureslues->text(), "5");
    EXPECT_EQ(window->formRead()->Progressbar->value(), 100);

    ASSERT_NE(session.current, nullptr);
    // A new measurement replaces the opened file and is marked unsaved.
    EXPECT_NE(session.current, previous);
    EXPECT_EQ(session.current->size(), 5u);
    EXPECT_EQ(session.current->header.value(entry::MeasureCount), "5");
    EXPECT_FALSE(session.MeasuresSaved);
    for (const char* name : {"EnregistrerSous", "Affichage", "ActiviteVolumique", "Parametre"})
        EXPECT_TRUE(enabled(name)) << name;
    EXPECT_TRUE(window->displayOptions()->isVisible());
    EXPECT_FALSE(window->displayOptions()->CheckBoxFilter->isChecked());
    expectRestored();
}

// "Archiver chaque lecture": the reading shown goes to the archive with its origin; one
// that cannot be archived is said so and stays shown and saveable.
struct EachReadingCase {
    const char* name;
    // Appended to the fixture's ini file as its archive section.
    std::string archiveSection;
    // How many readings the archive must hold afterwards.
    long readingsArchived;
    const char* warning; // empty: none
};
class ArchivedReading : public ProbeWindow,
                        public ::testing::WithParamInterface<EachReadingCase> {};

TEST_P(ArchivedReading, ACompleteReadingIsArchivedWhenTheBoxIsTicked) {
    // The whole ini file is rewritten with the case's archive section after the sensor line.
    write_bytes(dir / "Talvex2.ini", "[SENSORS]\r\ntype3=255\r\n" + GetParam().archiveSection);
    setMeasures(5);
    run("Complete");
    ASSERT_NE(session.current, nullptr);
    EXPECT_EQ(session.current->size(), 5u);
    EXPECT_TRUE(enabled("EnregistrerSous"));
    const QStringList texts = boxes.texts();
    // A warning is the second box, after the connection question; without one only the question
    // was shown.
    if (*GetParam().warning) {
        ASSERT_EQ(texts.size(), 2);
        EXPECT_TRUE(texts[1].startsWith(QString::fromUtf8(GetParam().warning)))
            << texts[1].toStdString();
        EXPECT_EQ(boxes.boxes[1].icon, QMessageBox::Warning);
    } else {
        EXPECT_EQ(texts.size(), 1);
    }
    // A missing archive file is accepted only when no reading was due, as in the case whose folder
    // does not exist.
    if (!fs::exists(dir / "a.sqlite")) {
        EXPECT_EQ(GetParam().readingsArchived, 0);
        return;
    }
    // The url is resolved against the scratch folder, the same one the ini file's relative url
    // names.
    MeasurementArchive archive(parse_archive_url("sqlite:a.sqlite", dir.path(), dir.path()));
    const std::vector<ReadingRow> rows = archive.readings();
    ASSERT_EQ(static_cast<long>(rows.size()), GetParam().readingsArchived);
    if (!rows.empty()) {
        EXPECT_EQ(rows[0].origin, ReadingOrigin::Complete);
        EXPECT_EQ(rows[0].link, ReadingLink::Cable);
        EXPECT_EQ(rows[0].storedMeasures, 5);
        // The archived bytes equal the working header and measure files joined into bm2 text, so
        // exactly what is shown was archived.
        EXPECT_EQ(
            archive.readingBytes(rows[0].id),
            bm2_text(read_bytes(session.working.header()), read_bytes(session.working.measure())));
    }
}

// Ticked archives one reading and unticked none; a folder that does not exist gives the warning
// and archives nothing.
INSTANTIATE_TEST_SUITE_P(
    Reading, ArchivedReading,
    ::testing::Values(
        EachReadingCase{"ticked", "[ARCHIVE]\r\nUrl=sqlite:a.sqlite\r\nEachReading=1\r\n", 1, ""},
        EachReadingCase{"not_ticked", "[ARCHIVE]\r\nUrl=sqlite:a.sqlite\r\nEachReading=0\r\n", 0,
                        ""},
        EachReadingCase{"archive_unreachable",
                        "[ARCHIVE]\r\nUrl=sqlite:no-such-folder/a.sqlite\r\nEachReading=1\r\n", 0,
                        "La lecture n'a pas pu être archivée : L'archive sqlite:"}),
    [](const auto& info) { return std::string(info.param.name); });

struct NoticeLanguage {
    const char* language;
    const char* notice;
};
class MaintenanceNotice : public ProbeWindow,
                          public ::testing::WithParamInterface<NoticeLanguage> {};

TEST_P(MaintenanceNotice, NamesTheMonthInTheLanguageOfTheMenu) {
    // Only the month name follows the language; the rest of the notice reads the same in both.
    session.settings.language = GetParam().language;
    QString notice;
    duringReading = [&] { notice = window->formRead()->StaticText_Maint->text(); };
    run("Complete");
    EXPECT_EQ(notice, QString::fromUtf8(GetParam().notice));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, MaintenanceNotice,
    ::testing::Values(NoticeLanguage{"francais", "  Prochaine maintenance avant : juin 2020"},
                      NoticeLanguage{"anglais", "  Prochaine maintenance avant : june 2020"}),
    [](const auto& info) { return std::string(info.param.language); });

TEST_F(ProbeWindow, AnsweringAnnulerToTheQuestionDoesNothing) {
    // Answering "Annuler" to the first question ends the command before the port is ever opened.
    boxes.answers[QStringLiteral("Vérifiez")] = QStringLiteral("Annuler");
    run("Complete");
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(port.sent, "");
    EXPECT_EQ(port.opens, 0);
    EXPECT_TRUE(window->isEnabled());
}

struct TooFew {
    const char* name;
    long measures;
    const char* message;
};
class TooFewMeasuresWindow : public ProbeWindow, public ::testing::WithParamInterface<TooFew> {};

TEST_P(TooFewMeasuresWindow, WarnsAndReleasesTheProbeAfterATwoSecondPause) {
    setMeasures(GetParam().measures);
    // Both times start at -1, so one left unset fails the checks below.
    Micros headerEnd{-1}, releasedAt{-1};
    auto wired = port.onWrite;
    port.onWrite = [&](const std::string& bytes) {
        // The first SL comes before RH in the session, so only the releasing SL after the header
        // request is timed, and it is timed before the kept handler records it.
        if (bytes == "SL" && port.sent.find("RH") != std::string::npos)
            releasedAt = clock.time;
        wired(bytes);
    };
    BoxRecorder* recorder = &boxes;
    // This pump replaces the fixture's, so no duringReading hook runs here.
    clock.onPump = [&] {
        QCoreApplication::processEvents();
        // The warning is answered at once: the pause starts when it is gone.
        if (headerEnd < Micros(0) && recorder->boxes.size() == 2)
            headerEnd = clock.time;
    };
    run("Complete");
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_EQ(boxes.boxes[1].text, QString::fromUtf8(GetParam().message));
    EXPECT_EQ(boxes.boxes[1].icon, QMessageBox::Warning);
    // With zero or one measure no RF is sent: the records are not asked for.
    EXPECT_EQ(port.sent, Esc + "SLIDRHSL");
    ASSERT_GE(headerEnd, Micros(0));
    // On the virtual clock the probe is released two seconds after the warning, at least 1990 ms
    // and under 2100 ms.
    EXPECT_GE(releasedAt - headerEnd, 1990ms);
    EXPECT_LT(releasedAt - headerEnd, 2100ms);
    // Nothing is shown and nothing can be saved.
    EXPECT_EQ(session.current, nullptr);
    EXPECT_FALSE(enabled("EnregistrerSous"));
    expectRestored();
}

INSTANTIATE_TEST_SUITE_P(Reading, TooFewMeasuresWindow,
                         ::testing::Values(TooFew{"none", 0, "Il n'y a pas de mesures."},
                                           TooFew{"one", 1, "Il n'y a pas assez de mesures."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProbeWindow, CancelStopsTheDownloadWithoutShowingAnythingAndReleasesTheProbe) {
    openPreviousFile();
    setMeasures(40);
    // Half a millisecond per byte slows the download enough for Cancel to land partway through the
    // 40 records.
    probe.byteTime = 500us;
    bool clicked = false;
    duringReading = [&] {
        if (!clicked && window->formRead()->mesureslues->text() == "5") {
            clicked = true;
            // While the cancel is being handled, Cancel itself shows the wait cursor.
            window->formRead()->CancelButton->click();
            EXPECT_EQ(window->formRead()->CancelButton->cursor().shape(), Qt::WaitCursor);
        }
    };
    run("Complete");
    ASSERT_TRUE(clicked);
    EXPECT_EQ(boxes.texts().size(), 1); // the question only: a cancel is not an error
    // Cancelling sends Esc after RF, then SL to release the probe.
    EXPECT_THAT(port.sent, ::testing::EndsWith("RF" + Esc + "SL"));
    EXPECT_LT(window->formRead()->mesureslues->text().toInt(), 40);
    // Nothing calculated or shown; the file shown before was closed by the command.
    EXPECT_EQ(session.current, previous);
    EXPECT_TRUE(session.MeasuresSaved);
    for (const char* name : {"Affichage", "ActiviteVolumique", "Parametre"})
        EXPECT_FALSE(enabled(name)) << name;
    // The working files hold the cut reading now: they can no longer be saved as the file.
    EXPECT_FALSE(enabled("EnregistrerSous"));
    expectRestored();
}

// A Cancel clicked once the bar reaches 100 changes nothing: the bytes are those of a full reading
// with no Esc, and the five measures are shown unsaved.
TEST_F(ProbeWindow, CancelAtOneHundredPercentKeepsTheCompleteReading) {
    setMeasures(5);
    bool clicked = false;
    duringReading = [&] {
        if (!clicked && window->formRead()->Progressbar->value() == 100) {
            clicked = true;
            window->formRead()->CancelButton->click();
        }
    };
    run("Complete");
    ASSERT_TRUE(clicked);
    EXPECT_EQ(port.sent, Esc + "SLIDRHRFSL");
    EXPECT_EQ(boxes.texts().size(), 1); // the question only
    ASSERT_NE(session.current, nullptr);
    EXPECT_EQ(session.current->size(), 5u);
    EXPECT_FALSE(session.MeasuresSaved);
    EXPECT_TRUE(enabled("EnregistrerSous"));
    expectRestored();
}

TEST_F(ProbeWindow, EscapeOnTheReadingWindowIsItsCancel) {
    setMeasures(40);
    probe.byteTime = 500us;
    bool pressed = false;
    duringReading = [&] {
        // After the third record Escape is sent to the reading window; the window is still shown
        // right after the key, the cancel ending the command later.
        if (!pressed && window->formRead()->mesureslues->text() == "3") {
            pressed = true;
            QTest::keyClick(window->formRead(), Qt::Key_Escape);
            EXPECT_TRUE(window->formRead()->isVisible());
        }
    };
    run("Complete");
    ASSERT_TRUE(pressed);
    // Escape produces the same Esc and SL as Cancel, and nothing is shown.
    EXPECT_THAT(port.sent, ::testing::EndsWith("RF" + Esc + "SL"));
    EXPECT_EQ(session.current, nullptr);
    expectRestored();
}

struct Fault {
    const char* name;
    const char* command;
    // Arranges the fault on the fixture, the port or the probe behaviour before the command runs.
    std::function<void(ProbeWindow&, ScriptedProbe&, ProbeBehaviour&)> setUp;
    const char* message;
    // The exact bytes expected on the port.
    const char* sent;
};

class ReadingFault : public ProbeWindow, public ::testing::WithParamInterface<Fault> {};

TEST_P(ReadingFault, TellsItAndLeavesPortCursorsAndThePreviousMeasurementAsTheyWere) {
    openPreviousFile();
    GetParam().setUp(*this, port, probe);
    run(GetParam().command);
    // The connection question comes first; the error is the second and last box.
    ASSERT_EQ(boxes.boxes.size(), 2u) << boxes.texts().join("|").toStdString();
    EXPECT_EQ(boxes.boxes[1].text, QString::fromUtf8(GetParam().message));
    EXPECT_EQ(boxes.boxes[1].icon, QMessageBox::Critical);
    EXPECT_EQ(port.sent, std::string(GetParam().sent));
    EXPECT_EQ(session.current, previous);
    EXPECT_EQ(read_bytes(session.working.header()), previousHeader);
    EXPECT_EQ(read_bytes(session.working.measure()), previousMeasures);
    // Nothing of the probe reached the working files: the shown file can still be saved.
    EXPECT_TRUE(enabled("EnregistrerSous"));
    // A failed "Partielle" never opens the interval window.
    EXPECT_FALSE(window->formInterval()->isVisible());
    expectRestored();
}

// The no-reply text, compared with a box's text as a std::string.
const std::string NoReplyText = "Pas de réponse.\nVérifiez que la sonde est connectée";

// Without a reply, or with a wrong identity, the identity request is sent three times and nothing
// follows it; when the port cannot be opened nothing is sent and the message carries the system's
// reason.
INSTANTIATE_TEST_SUITE_P(
    Faults, ReadingFault,
    ::testing::Values(
        Fault{"complete_silent", "Complete",
              [](ProbeWindow&, ScriptedProbe&, ProbeBehaviour& b) { b.silent = true; },
              "Pas de réponse.\nVérifiez que la sonde est connectée", "\x1BSLIDIDID"},
        Fault{"partial_silent", "Partielle",
              [](ProbeWindow&, ScriptedProbe&, ProbeBehaviour& b) { b.silent = true; },
              "Pas de réponse.\nVérifiez que la sonde est connectée", "\x1BSLIDIDID"},
        Fault{"complete_wrong_identity", "Complete",
              [](ProbeWindow&, ScriptedProbe&, ProbeBehaviour& b) { b.idReply = "IDorvane\r\n"; },
              "Réponse incorrecte. Recommencer la", "\x1BSLIDIDID"},
        // The port's own failure, with the system's reason: no probe was reached.
        Fault{"complete_port_absent", "Complete",
              [](ProbeWindow&, ScriptedProbe& p, ProbeBehaviour&) { p.failOpen = true; },
              "Le port de communication n'a pas pu être ouvert :\nPériphérique introuvable", ""},
        Fault{"partial_port_absent", "Partielle",
              [](ProbeWindow&, ScriptedProbe& p, ProbeBehaviour&) { p.failOpen = true; },
              "Le port de communication n'a pas pu être ouvert :\nPériphérique introuvable", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProbeWindow, LineLostMidDownloadIsToldAndThePortClosed) {
    openPreviousFile();
    setMeasures(200);
    probe.byteTime = 500us;
    // After the header, about a third into the 200 records.
    port.failFrom = Micros(500 * static_cast<long>(probe.rhReply.size())) + 1s;
    run("Complete");
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_TRUE(boxes.boxes[1].text.startsWith("Erreur de communication avec la sonde :"))
        << boxes.boxes[1].text.toStdString();
    EXPECT_EQ(boxes.boxes[1].icon, QMessageBox::Critical);
    // The lines read before the failure stay in the working file.
    const std::string measures = read_bytes(session.working.measure());
    // The working measure file starts with the MESURES line and the first hourly record, and holds
    // more than ten and fewer than 200 lines.
    EXPECT_THAT(measures, ::testing::StartsWith("MESURES\r\n1 12/3/20 0:0 "));
    EXPECT_GT(std::count(measures.begin(), measures.end(), '\n'), 10);
    EXPECT_LT(std::count(measures.begin(), measures.end(), '\n'), 200);
    EXPECT_EQ(session.current, previous);
    // The working files hold part of a reading, so saving is disabled.
    EXPECT_FALSE(enabled("EnregistrerSous"));
    expectRestored();
}

TEST_F(ProbeWindow, UnsavedReadingIsOfferedForSavingBeforeANewReadingRewritesIt) {
    run("Complete");
    ASSERT_FALSE(session.MeasuresSaved);
    const auto first = session.current;
    // The second run is answered "Annuler" to the save question.
    boxes.answers[QStringLiteral("Les mesures en cours")] = QStringLiteral("Annuler");
    const std::string sentBefore = port.sent;
    run("Complete");
    // The save question is the third box recorded across both runs.
    ASSERT_EQ(boxes.texts().size(), 3);
    EXPECT_TRUE(boxes.texts()[2].startsWith("Les mesures en cours n'ont pas été sauvegardées."));
    EXPECT_EQ(port.sent, sentBefore);
    EXPECT_EQ(session.current, first);
    EXPECT_FALSE(session.MeasuresSaved);

    // Answered "Non", the third run reads again and shows a new measurement, itself unsaved.
    boxes.answers[QStringLiteral("Les mesures en cours")] = QStringLiteral("Non");
    run("Complete");
    EXPECT_NE(session.current, first);
    EXPECT_FALSE(session.MeasuresSaved);
}

// The probe of the partial reading: 100 measures of 60 minutes up to 12/03/20 10:30, so the
// first stored day is 08/03/20.
// A user who clicks while the probe sends its header reaches nothing but the command's own
// windows: a dropped file and a menu would otherwise run a second command on the same port
// and working files.
TEST_F(ProbeWindow, NothingElseStartsWhileTheProbeSendsItsHeader) {
    const fs::path other = dir / "other.bm2";
    // The dropped file's header sets entry 1 to "999", unlike the probe's, so a measurement taken
    // from it would show.
    write_bytes(other, sample_header_text({{1, "999"}}) +
                           crlf_lines({"MESURES", "1 5/3/19 14:0 100 200 150 300 10 11 12 1 64 "}));
    // Shown so that the drop and the menu click reach a visible window.
    window->show();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(other.string()))});
    bool intruded = false;
    QString popupDuringHeader;
    clock.onPump = [&] {
        QCoreApplication::processEvents();
        // The intrusion runs once, at the first pump after RH is sent and before RF, that is while
        // the header is arriving.
        if (intruded || port.sent.find("RH") == std::string::npos ||
            port.sent.find("RF") != std::string::npos)
            return;
        intruded = true;
        // A drag enter, then a drop of the other file, are sent straight to the main window as a
        // user's would be.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &drop);
        QMenuBar* bar = window->menuBar();
        QAction* sonde = window->findChild<QMenu*>(QStringLiteral("Sonde"))->menuAction();
        // A click on the "Sonde" title in the menu bar; if it opened a popup, the popup's name is
        // kept.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(sonde).center());
        QCoreApplication::processEvents();
        if (QApplication::activePopupWidget())
            popupDuringHeader = QApplication::activePopupWidget()->objectName();
    };
    run("Complete");

    EXPECT_TRUE(intruded);
    EXPECT_TRUE(popupDuringHeader.isEmpty()) << popupDuringHeader.toStdString();
    // One session with nothing nested in it.
    EXPECT_EQ(port.sent, Esc + "SLIDRHRFSL"); // one command, nothing nested in it
    ASSERT_NE(session.current, nullptr);
    // Entry 1 is the probe's, not the dropped file's "999".
    EXPECT_EQ(session.current->header.value(1), header.value(1)); // the probe's, not the file's
    EXPECT_EQ(session.current->size(), 5u);
    EXPECT_EQ(window->windowTitle(), "Talvex 2 - Version 1.7.2");
    expectRestored();
}

// The probe holds 100 hourly measures; its clock reads 12/03/20 10:30, and its RI data holds three
// records of that day, then the end mark E.
class PartialReading : public ProbeWindow {
  protected:
    PartialReading() {
        setMeasures(100);
        probe.rdReply = "\r\n12/03/20\r\n";
        probe.rtReply = "\r\n10:30\r\n";
        probe.riData = "1 12/3/20 8:0 1000 3000 150 256 11 0 0 0 0 " + LfCr +
                       "2 12/3/20 9:0 1000 3000 150 256 12 0 0 0 0 " + LfCr +
                       "3 12/3/20 10:0 1000 3000 150 256 13 0 0 0 0 " + LfCr + "E";
    }
    TForm_Interval& interval() { return *window->formInterval(); }
    void setDates(const char* start, const char* end) {
        interval().Edit_StartDate->setText(QString::fromLatin1(start));
        interval().Edit_EndDate->setText(QString::fromLatin1(end));
    }
};

TEST_F(PartialReading, OffersTheWidestRangeThenReadsTheChosenInterval) {
    run("Partielle");
    // Before the interval window opens, the header, date and time are read in one session, which
    // is closed again.
    EXPECT_EQ(port.sent, Esc + "SLIDRHRDRTSL");
    EXPECT_FALSE(port.open);
    ASSERT_TRUE(interval().isVisible());
    EXPECT_EQ(interval().windowTitle(), "Lecture Partielle");
    // The widest range is offered, from the first stored day to the probe's date.
    EXPECT_EQ(interval().Edit_StartDate->text(), "08/03/20");
    EXPECT_EQ(interval().Edit_EndDate->text(), "12/03/20");
    EXPECT_FALSE(window->isEnabled());
    EXPECT_NE(window->cursor().shape(), Qt::WaitCursor);

    setDates("12/03/20", "12/03/20");
    port.sent.clear();
    QString expected;
    bool maxShown = false, sawSearch = false;
    duringReading = [&] {
        expected = window->formRead()->mesuresalire->text();
        maxShown = maxShown || window->formRead()->Label3->isVisible();
        sawSearch = sawSearch || window->formRead()->ImageEyes->isVisible();
    };
    interval().OKButton->click();
    QCoreApplication::processEvents();

    // OK opens a new session whose RI carries the start and end as ddmmyy digits, 12/03/20 twice
    // giving 120320120320.
    EXPECT_EQ(port.sent, Esc + "SLIDRI120320120320SL");
    EXPECT_EQ(expected, "24"); // one day of hourly measures, an upper bound
    EXPECT_TRUE(maxShown);
    EXPECT_TRUE(sawSearch);
    // Three records came before E, so three are counted and shown.
    EXPECT_EQ(window->formRead()->mesureslues->text(), "3");
    ASSERT_NE(session.current, nullptr);
    EXPECT_EQ(session.current->size(), 3u);
    EXPECT_FALSE(session.MeasuresSaved);
    EXPECT_TRUE(enabled("EnregistrerSous"));
    EXPECT_TRUE(window->displayOptions()->isVisible());
    EXPECT_FALSE(interval().isVisible());
    EXPECT_NE(interval().cursor().shape(), Qt::WaitCursor);
    EXPECT_NE(interval().OKButton->cursor().shape(), Qt::WaitCursor);
    expectRestored();
}

TEST_F(PartialReading, IntervalWithoutMeasuresIsToldAndNothingIsShown) {
    openPreviousFile();
    // The display options are closed first, so the check that they stay hidden is meaningful.
    window->displayOptions()->close();
    // Only the end mark: the probe holds no record in the interval.
    probe.riData = "E";
    run("Partielle");
    ASSERT_TRUE(interval().isVisible());
    setDates("12/03/20", "12/03/20");
    interval().OKButton->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.boxes.size(), 2u) << boxes.texts().join("|").toStdString();
    EXPECT_EQ(boxes.boxes[1].text, "Il n'y a pas de mesures entre ces deux dates.");
    EXPECT_EQ(boxes.boxes[1].icon, QMessageBox::Warning);
    EXPECT_THAT(port.sent, ::testing::EndsWith("120320120320SL"));
    EXPECT_EQ(session.current, previous);
    // The command closed the opened file, so its menus are disabled even though session.current
    // still points to it.
    for (const char* name : {"EnregistrerSous", "Affichage", "ActiviteVolumique", "Parametre"})
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_FALSE(window->displayOptions()->isVisible());
    EXPECT_FALSE(interval().isVisible());
    expectRestored();
}

TEST_F(PartialReading, ASecondOkDuringTheReadingDoesNothing) {
    window->show();
    run("Partielle");
    ASSERT_TRUE(interval().isVisible());
    setDates("12/03/20", "12/03/20");
    port.sent.clear();
    int clicks = 0;
    duringReading = [&] {
        // The first three pumps click OK again with a real mouse click.
        if (clicks++ < 3)
            QTest::mouseClick(interval().OKButton, Qt::LeftButton);
    };
    interval().OKButton->click();
    QCoreApplication::processEvents();

    EXPECT_GT(clicks, 0);
    // One RI only: the extra clicks sent nothing.
    EXPECT_EQ(port.sent, Esc + "SLIDRI120320120320SL");
    ASSERT_NE(session.current, nullptr);
    EXPECT_EQ(session.current->size(), 3u);
    expectRestored();
}

TEST_F(PartialReading, CancelWhileTheProbeSearchesSendsEscAndLoadsNothing) {
    // The probe spends 30 s of virtual time searching before it sends, and the search images are
    // shown meanwhile.
    probe.search = 30s;
    run("Partielle");
    setDates("10/03/20", "12/03/20");
    port.sent.clear();
    bool clicked = false;
    duringReading = [&] {
        if (!clicked && window->formRead()->ImageEyes->isVisible()) {
            // While searching, the search text is shown and the message text is not.
            EXPECT_TRUE(window->formRead()->StaticText_Seek->isVisible());
            EXPECT_FALSE(window->formRead()->StaticText_Msg->isVisible());
            clicked = true;
            window->formRead()->CancelButton->click();
        }
    };
    interval().OKButton->click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(clicked);
    // Esc follows the RI request, then SL releases the probe.
    EXPECT_EQ(port.sent, Esc + "SLIDRI100320120320" + Esc + "SL");
    EXPECT_EQ(boxes.texts().size(), 1); // the question only
    EXPECT_EQ(session.current, nullptr);
    EXPECT_EQ(window->formRead()->mesureslues->text(), "0");
    EXPECT_FALSE(interval().isVisible());
    EXPECT_FALSE(enabled("EnregistrerSous"));
    expectRestored();
}

struct Range {
    const char* name;
    const char* start;
    const char* end;
};
class RefusedInterval : public PartialReading, public ::testing::WithParamInterface<Range> {};

// A refused range sends nothing and puts back the widest range, 08/03/20 to 12/03/20.
TEST_P(RefusedInterval, IsToldAndTheFieldsGoBackToTheWidestRangeWithNothingSent) {
    run("Partielle");
    ASSERT_TRUE(interval().isVisible());
    setDates(GetParam().start, GetParam().end);
    port.sent.clear();
    interval().OKButton->click();
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[1].text, "L'intervalle de temps spécifié est incorrect");
    EXPECT_EQ(boxes.boxes[1].icon, QMessageBox::Warning);
    EXPECT_EQ(port.sent, "");
    EXPECT_TRUE(interval().isVisible());
    EXPECT_EQ(interval().Edit_StartDate->text(), "08/03/20");
    EXPECT_EQ(interval().Edit_EndDate->text(), "12/03/20");
}

// A start before 08/03/20, the first stored day; an end after 12/03/20, the probe's date; and a
// start later than the end.
INSTANTIATE_TEST_SUITE_P(Ranges, RefusedInterval,
                         ::testing::Values(Range{"before_first_day", "07/03/20", "12/03/20"},
                                           Range{"after_probe_clock", "08/03/20", "13/03/20"},
                                           Range{"start_after_end", "11/03/20", "10/03/20"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PartialReading, ImpossibleDateIsRefusedWithNothingSent) {
    run("Partielle");
    // 31/02/20 is no calendar date: a critical box, where a range out of bounds gives a warning.
    setDates("31/02/20", "12/03/20");
    port.sent.clear();
    interval().OKButton->click();
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[1].icon, QMessageBox::Critical);
    EXPECT_EQ(port.sent, "");
    EXPECT_TRUE(interval().isVisible());
}

TEST_F(PartialReading, ProbeGoneAtOkKeepsTheIntervalWindowForAnotherTry) {
    run("Partielle");
    setDates("10/03/20", "12/03/20");
    // The probe stops answering only after the interval window is open.
    probe.silent = true;
    interval().OKButton->click();
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[1].text.toStdString(), NoReplyText);
    EXPECT_TRUE(interval().isVisible());
    EXPECT_NE(interval().cursor().shape(), Qt::WaitCursor);
    EXPECT_NE(interval().OKButton->cursor().shape(), Qt::WaitCursor);
    EXPECT_FALSE(port.open);
    EXPECT_FALSE(window->isEnabled()); // the interval window is still the one in use
    // Its Cancel then gives the main window back.
    interval().CancelButton->click();
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(PartialReading, EscapeClosesTheIntervalWindowAndGivesTheMainWindowBack) {
    run("Partielle");
    ASSERT_TRUE(interval().isVisible());
    QTest::keyClick(&interval(), Qt::Key_Escape);
    EXPECT_FALSE(interval().isVisible());
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(PartialReading, PeriodThatIsNotANumberEndsTheCommandCleanly) {
    // A period of "1.5" ends the command after the header: no RD or RT is sent and the interval
    // window never opens.
    setMeasures(100, "1.5");
    run("Partielle");
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_TRUE(boxes.boxes[1].text.startsWith(
        "La période d'acquisition de la sonde n'est pas utilisable :"));
    EXPECT_FALSE(interval().isVisible());
    EXPECT_EQ(port.sent, Esc + "SLIDRHSL");
    expectRestored();
}

struct StopCase {
    const char* name;
    // What the probe answers to SS.
    std::string reply;
    bool silent;
    const char* message;
    QMessageBox::Icon icon;
    const char* sent;
};
class StopProbe : public ProbeWindow, public ::testing::WithParamInterface<StopCase> {};

// "Arrêt Sonde" asks no question; its one box gives the outcome, and the bytes end with SS and no
// SL, or with the third ID when the probe is silent.
TEST_P(StopProbe, AsksNothingAndTellsTheOutcomeWithoutReleasingTheProbe) {
    probe.ssReply = GetParam().reply;
    probe.silent = GetParam().silent;
    run("ArretSonde");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, QString::fromUtf8(GetParam().message));
    EXPECT_EQ(boxes.boxes[0].icon, GetParam().icon);
    EXPECT_EQ(port.sent, std::string(GetParam().sent));
    expectRestored();
}

INSTANTIATE_TEST_SUITE_P(
    Replies, StopProbe,
    ::testing::Values(StopCase{"confirmed", "SS", false,
                               "La sonde a été arrêtée.\nVous pouvez la déconnecter.",
                               QMessageBox::Information, "\x1BSLIDSS"},
                      StopCase{"other_reply", "XX", false,
                               "La sonde n'a pas confirmé son arrêt.\nRecommencez la commande.",
                               QMessageBox::Critical, "\x1BSLIDSS"},
                      StopCase{"silent", "SS", true,
                               "Pas de réponse.\nVérifiez que la sonde est connectée",
                               QMessageBox::Critical, "\x1BSLIDIDID"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProbeWindow, LineLostDuringStopEndsWithoutAMessage) {
    // A port that cannot be opened ends the stop command with no box at all, unlike the reading
    // commands.
    port.failOpen = true;
    run("ArretSonde");
    EXPECT_TRUE(boxes.boxes.empty());
    expectRestored();
}

struct ComStatus {
    const char* name;
    // 0 in the cable case, 1 in the modem cases.
    int connectionType;
    bool online;
    const char* mode;
    const char* status;
    // The expected enabled states of the "Lecture" menu, "ArretSonde" and "Port".
    bool lecture, arret, port;
};
class LinkStatus : public ProbeWindow, public ::testing::WithParamInterface<ComStatus> {};

TEST_P(LinkStatus, PanelsAndProbeMenuFollowTheLink) {
    session.settings.ConnectionType = GetParam().connectionType;
    session.GsmOnline = GetParam().online;
    // UpdateComStatus reads the connection type and GSM state from the session, and the panels and
    // menus follow them.
    window->UpdateComStatus();
    auto* mode = window->findChild<QLabel*>(QStringLiteral("LinkPanel"));
    auto* status = window->findChild<QLabel*>(QStringLiteral("ProbePanel"));
    ASSERT_TRUE(mode && status);
    EXPECT_EQ(mode->text(), QString::fromUtf8(GetParam().mode));
    EXPECT_EQ(status->text(), QString::fromUtf8(GetParam().status));
    auto* lecture = window->findChild<QMenu*>(QStringLiteral("Lecture"));
    ASSERT_NE(lecture, nullptr);
    EXPECT_EQ(lecture->menuAction()->isEnabled(), GetParam().lecture);
    EXPECT_EQ(enabled("ArretSonde"), GetParam().arret);
    EXPECT_EQ(enabled("Port"), GetParam().port);
    // "Initialisation" is enabled exactly when the "Lecture" menu is.
    EXPECT_EQ(enabled("Initialisation"), GetParam().lecture); // as "Lecture"
}

// The cable enables all three; a modem offline disables reading and stop; online enables reading
// but neither stop nor the port command.
INSTANTIATE_TEST_SUITE_P(
    Links, LinkStatus,
    ::testing::Values(
        ComStatus{"cable", 0, false, "MODE : RS232 (Câble)", "", true, true, true},
        ComStatus{"modem_offline", 1, false, "MODE : Modem (GSM)", "Offline", false, false, true},
        ComStatus{"modem_online", 1, true, "MODE : Modem (GSM)", "Online", true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// "Depuis un fichier…": a file read earlier continued with what the probe stored since.
// The probe holds 100 hourly measures up to 12/03/20 10:30; the file ends at 02:00.
class ReadingSinceAFile : public ProbeWindow {
  protected:
    // The file holds the probe's own header and its first three measures, at hours 0 to 2 of
    // 12/3/20; the probe's RI data repeats those and adds three more.
    ReadingSinceAFile() {
        setMeasures(100);
        oldFile = dir / "old.bm2";
        write_bytes(oldFile, header_text(header) + crlf_lines({"MESURES", line(1, 0), line(2, 1),
                                                               line(3, 2)}));
        probe.riData = interval(1, 6);
    }
    // One record line: its number, the day 12/3/20 at the given hour, fixed values, then 10 plus
    // the number, so that each line differs.
    static std::string line(int number, int hour) {
        return std::to_string(number) + " 12/3/20 " + std::to_string(hour) +
               ":0 1000 3000 150 256 " + std::to_string(10 + number) + " 0 0 0 0 ";
    }
    // Measures `first` to `last` (at hours first - 1 ...), then the end mark.
    static std::string interval(int first, int last) {
        // interval(1, 6) gives measures 1 to 6 at hours 0 to 5.
        std::string s;
        for (int k = first; k <= last; ++k)
            s += line(k, k - 1) + LfCr;
        return s + "E";
    }
    void runWithFile() {
        // The next file dialog returns the old file's path.
        answerNextFileDialog(QString::fromStdString(oldFile.string()));
        run("DepuisFichier");
    }
    fs::path oldFile;
};

struct SinceLine {
    const char* name;
    int connectionType;
    bool online;
    int questions; // "Vérifiez que votre sonde est connectée..." over the cable only
};
class ReadingSinceAFileOver : public ReadingSinceAFile,
                              public ::testing::WithParamInterface<SinceLine> {};

TEST_P(ReadingSinceAFileOver, ShowsTheFileFollowedByTheNewMeasuresAsAnUnsavedReading) {
    const bool call = GetParam().online;
    session.settings.ConnectionType = GetParam().connectionType;
    session.GsmOnline = call;
    window->UpdateComStatus();
    // With a call online the port is opened here, as the call's own.
    if (call)
        port.Open(); // the call's port, open until it is hung up
    EXPECT_EQ(window->action(QStringLiteral("DepuisFichier"))->text(), "Depuis un fichier…");
    QString expected;
    bool maxShown = false;
    duringReading = [&] {
        expected = window->formRead()->mesuresalire->text();
        maxShown = maxShown || window->formRead()->Label3->isVisible();
    };
    runWithFile();
    EXPECT_EQ(boxes.texts().size(), GetParam().questions) << boxes.texts().join("|").toStdString();
    // Two sessions: the first reads header, date and time, the second sends RI from the file's
    // last day to the probe's date, both 12/03/20 here.
    EXPECT_EQ(port.sent, Esc + "SLIDRHRDRTSL" + Esc + "SLIDRI120320120320SL");
    EXPECT_EQ(expected, "24");
    EXPECT_TRUE(maxShown);
    ASSERT_NE(session.current, nullptr);
    // Six measures: the file's three and the probe's 4 to 6, the probe's copies of 1 to 3 not
    // being added again.
    EXPECT_EQ(session.current->size(), 6u);
    // The header is the probe's, whose count stays 100.
    EXPECT_EQ(session.current->header.value(entry::MeasureCount), "100");
    EXPECT_EQ(read_bytes(session.working.measure()),
              crlf_lines({"MESURES", line(1, 0), line(2, 1), line(3, 2), line(4, 3), line(5, 4),
                          line(6, 5)}));
    EXPECT_FALSE(session.MeasuresSaved);
    EXPECT_TRUE(enabled("EnregistrerSous"));
    EXPECT_TRUE(window->displayOptions()->isVisible());
    if (call) {
        // Both halves on the one call: neither closes the port nor hangs up.
        EXPECT_TRUE(port.open);
        // Only the call's own open.
        EXPECT_EQ(port.opens, 1);
        EXPECT_TRUE(session.GsmOnline);
        EXPECT_TRUE(window->isEnabled());
        EXPECT_FALSE(window->formRead()->isVisible());
    } else {
        expectRestored();
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, ReadingSinceAFileOver,
                         ::testing::Values(SinceLine{"cable", 0, false, 1},
                                           SinceLine{"modem_online", 1, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReadingSinceAFile, NoFileChosenDoesNothing) {
    // An empty path, as from a cancelled dialog, sends nothing.
    answerNextFileDialog(QString());
    run("DepuisFichier");
    EXPECT_EQ(port.sent, "");
    EXPECT_EQ(session.current, nullptr);
    expectRestored();
}

TEST_F(ReadingSinceAFile, FileWithoutMeasuresIsRefusedBeforeTheProbeIsCalled) {
    // A header and the MESURES line, with no measure after it.
    write_bytes(oldFile, header_text(header) + "MESURES\r\n");
    runWithFile();
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_THAT(boxes.texts()[1].toStdString(), ::testing::HasSubstr(BaseWithoutMeasuresMessage));
    EXPECT_EQ(boxes.boxes[1].icon, QMessageBox::Critical);
    EXPECT_EQ(port.sent, "");
    expectRestored();
}

TEST_F(ReadingSinceAFile, NothingNewIsAnInformationAndShowsTheFile) {
    // The probe sends only the three measures the file already holds.
    probe.riData = interval(1, 3);
    runWithFile();
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_EQ(boxes.boxes[1].text, QString::fromUtf8(NothingNewMessage));
    EXPECT_EQ(boxes.boxes[1].icon, QMessageBox::Information);
    ASSERT_NE(session.current, nullptr);
    EXPECT_EQ(session.current->size(), 3u);
    expectRestored();
}

// A measure of the probe is missing after the file's last one (number 4).
struct CompleteAnswer {
    const char* answer;
    bool completeRead;
};
class ReadingSinceAFileNotContinued : public ReadingSinceAFile,
                                      public ::testing::WithParamInterface<CompleteAnswer> {};

TEST_P(ReadingSinceAFileNotContinued, OffersTheCompleteReading) {
    // The probe's numbers jump from 3 to 5, leaving out measure 4.
    probe.riData = line(1, 0) + LfCr + line(2, 1) + LfCr + line(3, 2) + LfCr + line(5, 4) +
                   LfCr + "E";
    // The recorder is given the case's answer for the question that opens with these words.
    boxes.answers[QStringLiteral("Les numéros")] = QString::fromLatin1(GetParam().answer);
    runWithFile();
    ASSERT_EQ(boxes.texts().size(), 2) << boxes.texts().join("|").toStdString();
    EXPECT_TRUE(boxes.texts()[1].startsWith(QString::fromUtf8(NumbersDoNotFollowMessage)));
    EXPECT_TRUE(boxes.texts()[1].endsWith("Voulez-vous faire une lecture complète ?"));
    EXPECT_EQ(boxes.boxes[1].icon, QMessageBox::Question);
    const std::string incremental = Esc + "SLIDRHRDRTSL" + Esc + "SLIDRI120320120320SL";
    if (GetParam().completeRead) {
        // "Oui" runs a complete reading in a third session, giving all 100 measures.
        EXPECT_EQ(port.sent, incremental + Esc + "SLIDRHRFSL");
        ASSERT_NE(session.current, nullptr);
        EXPECT_EQ(session.current->size(), 100u);
        EXPECT_FALSE(session.MeasuresSaved);
    } else {
        // "Non" stops after the incremental sessions with nothing shown.
        EXPECT_EQ(port.sent, incremental);
        EXPECT_EQ(session.current, nullptr);
        EXPECT_FALSE(enabled("EnregistrerSous"));
    }
    expectRestored();
}

INSTANTIATE_TEST_SUITE_P(Answers, ReadingSinceAFileNotContinued,
                         ::testing::Values(CompleteAnswer{"Oui", true},
                                           CompleteAnswer{"Non", false}),
                         [](const auto& info) { return std::string(info.param.answer); });

} // namespace
