// The GSM commands from the main window against a scripted modem and probe on a virtual
// clock: "Connexion" and the modem window, a call that connects, fails, is cancelled or
// meets a serial failure, a reading over the call, the idle watch, and the three ways to
// hang up, which all end in the same state.
#include "app/panel_main.h"
#include "config/panel_init.h"
#include "data/standard_header.h"
#include "display/panel_display.h"
#include "link/panel_comport.h"
#include "link/panel_gsm.h"
#include "link/panel_hour.h"
#include "link/panel_online.h"
#include "link/scripted_modem.h"
#include "support/test_support.h"
#include "support/widget_support.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::testing;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Each test starts from a settings file for connection type 1 on /dev/ttyUSB0 with modem init
// string "ATS0=0", and a directory of two devices, "Cave" and "Puits".
class GsmWindow : public ::testing::Test {
  public:
    GsmWindow() {
        write_bytes(dir / "Talvex2.ini",
                    crlf_lines({"[CONNEXION]", "type=1", "[COMPORT]", "number=/dev/ttyUSB0",
                                "[MODEM]", "IniString=ATS0=0", "Standard=1", "Indic=0"}));
        write_bytes(dir / "device.ini",
                    crlf_lines({"[NB DEVICE]", "NB=2", "[DEVICE LIST]", "Name1=Cave",
                                "Tel1=612345678", "Comment1=Nord", "Name2=Puits", "Tel2=699",
                                "Comment2="}));
        session.settings = load_app_settings(dir.path(), dir.path());
        session.working.directory = dir.path();
        window = std::make_unique<TForm_Main>(session);
        // attach_modem ties the scripted port to the modem and probe behaviours, so bytes written
        // to the port get modem or probe replies on the virtual clock.
        attach_modem(port, clock, modem, probe);
        window->formPort()->setTransport(port, clock);
        // The close counter is reset here so the counts tests check start at zero from this point.
        port.closes = 0;
        // Each time the virtual clock is pumped, Qt events run and then duringCommand, if set;
        // tests use this to act in the middle of a dial or a reading.
        clock.onPump = [this] {
            QCoreApplication::processEvents();
            if (duringCommand)
                duringCommand();
        };
        // Default header reply used by the "Complete" reading.
        probe.rhReply = header_reply(example_header("24", 0));
    }

    TForm_Gsm& gsm() { return *window->formGsm(); }
    TForm_Online& question() { return *window->formOnline(); }
    // OnlineTimer is the idle watch the tests expect to run while a call is up.
    ClockTimer& onlineTimer() { return *window->gsmCommands()->OnlineTimer; }
    void run(const char* command) {
        window->action(QString::fromLatin1(command))->trigger();
        QCoreApplication::processEvents();
    }
    QString panel(const char* name) {
        return window->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    bool enabled(const char* name) {
        return window->action(QString::fromLatin1(name))->isEnabled();
    }
    // Time passes with no probe command: the window timers see it.
    void idle(Micros d) {
        // Advances the virtual clock and polls both timers explicitly so they see the new time,
        // then lets their events run.
        clock.time += d;
        onlineTimer().poll();
        question().AutoDisconnectTimer->poll();
        QCoreApplication::processEvents();
    }
    void call(int device = 0) {
        // The whole dial runs inside the Connect click, so the call's outcome is in place when
        // call() returns.
        run("Connexion");
        gsm().ComboBox_DeviceList->setCurrentIndex(device);
        gsm().ConnectButton->click();
    }
    // The carrier goes: the modem is back in command mode and, unless told otherwise, says
    // "NO CARRIER".
    void dropCall(bool said = true) {
        // Both flags go down together, so the scripted modem neither relays to the probe nor
        // counts a call as up.
        modem.online = modem.callUp = false;
        if (said)
            port.reply("\r\nNO CARRIER\r\n", modem.latency);
    }
    void expectOffline() {
        EXPECT_FALSE(session.GsmOnline);
        EXPECT_FALSE(port.open);
        EXPECT_EQ(panel("ProbePanel"), "Offline");
        EXPECT_EQ(window->action("Connexion")->text(), "Connexion");
        EXPECT_FALSE(window->findChild<QMenu*>(QStringLiteral("Lecture"))->menuAction()->isEnabled());
        EXPECT_TRUE(enabled("Port"));
        EXPECT_FALSE(onlineTimer().isActive());
    }
    // The modem window ready to call again.
    void expectReady() {
        EXPECT_TRUE(gsm().ComboBox_DeviceList->isEnabled());
        EXPECT_TRUE(gsm().ConnectButton->isVisible());
        EXPECT_TRUE(gsm().ConnectButton->isEnabled());
        EXPECT_FALSE(gsm().CancelButton->isVisible());
        EXPECT_TRUE(gsm().CloseButton->isEnabled());
        EXPECT_NE(gsm().cursor().shape(), Qt::WaitCursor);
    }

    ScratchDir dir;
    Session session;
    std::unique_ptr<TForm_Main> window;
    VirtualClock clock;
    ScriptedProbe port{clock};
    ModemBehaviour modem;
    ProbeBehaviour probe;
    BoxRecorder boxes;
    std::function<void()> duringCommand;
};

// Without a call the probe commands stay off, whatever gives the main window back.
class GsmOffline;
// name becomes the test suffix; run drives one way back to the main window.
struct BackToTheMainWindow {
    const char* name;
    std::function<void(GsmOffline&)> run;
};
class GsmOffline : public GsmWindow, public ::testing::WithParamInterface<BackToTheMainWindow> {};

TEST_P(GsmOffline, ProbeCommandsStayDisabled) {
    session.AccessLevel = 2; // "Paramétrage" would be on with a call
    // UpdateComStatus refreshes the menus with the new access level before the way back is run.
    window->UpdateComStatus();
    GetParam().run(*this);
    ASSERT_TRUE(window->isEnabled());
    EXPECT_FALSE(session.GsmOnline);
    auto* lecture = window->findChild<QMenu*>(QStringLiteral("Lecture"));
    EXPECT_FALSE(lecture->menuAction()->isEnabled());
    EXPECT_FALSE(lecture->isEnabled());
    // Each probe command must stay disabled with no call up.
    for (const char* command : {"Initialisation", "Parametrage", "ArretSonde"})
        EXPECT_FALSE(enabled(command)) << command;
    EXPECT_TRUE(enabled("Connexion"));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, GsmOffline,
    ::testing::Values(BackToTheMainWindow{"communications_annuler",
                                          [](GsmOffline& t) {
                                              t.run("Port");
                                              ASSERT_FALSE(t.window->isEnabled());
                                              t.window->formPort()->CancelButton->click();
                                          }},
                      BackToTheMainWindow{"modem_window_closed_without_a_call",
                                          [](GsmOffline& t) {
                                              t.run("Connexion");
                                              t.gsm().CloseButton->click();
                                          }},
                      BackToTheMainWindow{"modem_window_closed_after_the_hang_up",
                                          [](GsmOffline& t) {
                                              t.call();
                                              ASSERT_TRUE(t.session.GsmOnline);
                                              // The same action now hangs up, so the window is
                                              // closed after the call has ended.
                                              t.run("Connexion"); // "Déconnexion"
                                              t.gsm().CloseButton->click();
                                          }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GsmWindow, ConnexionWithoutADeviceAsksToCreateOne) {
    session.settings.devices.clear();
    // With no device the command warns, shows no modem window and never opens the port.
    run("Connexion");
    EXPECT_EQ(boxes.texts(),
              QStringList{"Vous devez tout d'abord créer un nouvel appareil.\nPour cela, allez dans "
                          "le menu Communications, sur l'onglet \"Liste des appareils\"."});
    EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Warning);
    EXPECT_FALSE(gsm().isVisible());
    EXPECT_EQ(port.opens, 0);
}

TEST_F(GsmWindow, ConnexionTriesThePortAndOpensTheModemWindowReadyToCall) {
    EXPECT_EQ(panel("LinkPanel"), "MODE : Modem (GSM)");
    EXPECT_EQ(panel("ProbePanel"), "Offline");
    EXPECT_TRUE(enabled("Connexion"));
    EXPECT_FALSE(window->findChild<QMenu*>(QStringLiteral("Lecture"))->menuAction()->isEnabled());
    run("Connexion");
    ASSERT_TRUE(gsm().isVisible());
    EXPECT_EQ(gsm().windowTitle(), "GSM ");
    EXPECT_EQ(gsm().ComboBox_DeviceList->count(), 2);
    EXPECT_EQ(gsm().ComboBox_DeviceList->currentText(), "Cave");
    expectReady();
    EXPECT_TRUE(gsm().logLines().isEmpty());
    EXPECT_FALSE(window->isEnabled());
    // Connexion opens and closes the port once as a check and writes nothing to the modem before a
    // call is asked for.
    EXPECT_EQ(port.opens, 1);
    EXPECT_EQ(port.closes, 1);
    EXPECT_TRUE(modem.writes.empty());

    gsm().CloseButton->click();
    EXPECT_FALSE(gsm().isVisible());
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(GsmWindow, PortThatDoesNotOpenIsToldAndNoWindowOpens) {
    // failOpen makes opening fail; the error must be told, no window opened and the override
    // cursor restored to none.
    port.failOpen = true;
    run("Connexion");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_THAT(boxes.texts()[0].toStdString(),
                HasSubstr("Erreur de communication avec le modem :\nPériphérique introuvable"));
    EXPECT_FALSE(gsm().isVisible());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(GsmWindow, TypedTextThatNamesNoDeviceLeavesNothingToCall) {
    run("Connexion");
    // "Cav" names no device, so Connect is disabled and the click writes nothing.
    gsm().ComboBox_DeviceList->setEditText(QStringLiteral("Cav"));
    EXPECT_FALSE(gsm().ConnectButton->isEnabled());
    gsm().ConnectButton->click();
    EXPECT_TRUE(modem.writes.empty());
    gsm().ComboBox_DeviceList->setEditText(QStringLiteral("Puits"));
    EXPECT_TRUE(gsm().ConnectButton->isEnabled());
}

TEST_F(GsmWindow, EstablishedCallMinimisesTheWindowAndPutsTheProbeMenuOnline) {
    bool checked = false;
    // Runs once, at the first pump where Annuler is visible, i.e. during the dial, and checks only
    // Annuler escapes the wait cursor there.
    duringCommand = [&] {
        if (checked || !gsm().CancelButton->isVisible())
            return;
        checked = true;
        EXPECT_FALSE(gsm().ConnectButton->isVisible());
        EXPECT_FALSE(gsm().CloseButton->isEnabled());
        EXPECT_FALSE(gsm().ComboBox_DeviceList->isEnabled());
        EXPECT_FALSE(window->isEnabled());
        EXPECT_EQ(gsm().cursor().shape(), Qt::WaitCursor);
        EXPECT_NE(gsm().CancelButton->cursor().shape(), Qt::WaitCursor);
    };
    call(1);
    EXPECT_TRUE(checked);
    EXPECT_THAT(gsm().logLines(),
                ElementsAre("Opening Port /dev/ttyUSB0", "Modem detection...",
                            "Initializing Modem...", "Calling #0699",
                            "*** Connection established ***"));
    // Tel2 is 699; with Standard=1 and Indic=0 in the settings the dial command becomes ATDT0699.
    EXPECT_THAT(modem.lines, ElementsAre("ATE0", "AT", "ATS0=0", "ATDT0699"));
    // After the call the stored init string is expected to end with ";".
    EXPECT_EQ(session.settings.modemIniString, "ATS0=0;");
    EXPECT_TRUE(session.GsmOnline);
    EXPECT_TRUE(port.open);
    EXPECT_TRUE(gsm().isMinimized());
    EXPECT_TRUE(gsm().ConnectButton->isVisible());
    EXPECT_FALSE(gsm().ConnectButton->isEnabled());
    EXPECT_FALSE(gsm().CancelButton->isVisible());
    EXPECT_TRUE(gsm().CloseButton->isEnabled());
    EXPECT_NE(gsm().cursor().shape(), Qt::WaitCursor);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(panel("ProbePanel"), "Online");
    EXPECT_EQ(window->action("Connexion")->text(), QString::fromUtf8("Déconnexion"));
    EXPECT_TRUE(window->findChild<QMenu*>(QStringLiteral("Lecture"))->menuAction()->isEnabled());
    EXPECT_FALSE(enabled("Port"));
    EXPECT_FALSE(enabled("ArretSonde"));
    EXPECT_TRUE(onlineTimer().isActive());
    // The idle watch runs every 30000 ms while the call is up.
    EXPECT_EQ(onlineTimer().interval(), 30000);
}

TEST_F(GsmWindow, FailedCallLeavesTheWindowReadyAndTheLinkOffline) {
    // BUSY is the dial reply; logLines().mid(4) skips the four lines from opening the port to
    // "Calling".
    modem.dialReply = "\r\nBUSY\r\n";
    call();
    EXPECT_EQ(gsm().logLines().mid(4),
              QStringList({"*** Error : Busy ***", "Closing Port /dev/ttyUSB0"}));
    expectOffline();
    expectReady();
    EXPECT_FALSE(gsm().isMinimized());
    EXPECT_TRUE(boxes.boxes.empty()); // a failed call is told in the log only
}

TEST_F(GsmWindow, NoAnswerIsTheRedBoldWarningUntilTheNextCall) {
    // An empty dial reply is no answer; the three warning lines are shown red and bold.
    modem.dialReply = "";
    call();
    EXPECT_EQ(gsm().logLines(),
              QStringList({"*** Error : No answer.              ***",
                           "*** GSM may be in power saving mode ***",
                           "*** Try again later...              ***", "Closing Port /dev/ttyUSB0"}));
    EXPECT_TRUE(gsm().Memo->font().bold());
    EXPECT_EQ(gsm().Memo->palette().color(QPalette::Text), QColor(Qt::red));
    expectOffline();

    // The next call that connects puts the log back to normal weight and colour.
    modem.dialReply = "\r\nCONNECT 9600\r\n";
    gsm().ConnectButton->click();
    EXPECT_TRUE(session.GsmOnline);
    EXPECT_FALSE(gsm().Memo->font().bold());
    EXPECT_NE(gsm().Memo->palette().color(QPalette::Text), QColor(Qt::red));
}

TEST_F(GsmWindow, AnnulerDuringTheDiallingHangsUpAndClosesThePort) {
    modem.dialReply = "";
    bool pressed = false;
    duringCommand = [&] {
        // rfind with start 0 tests a prefix: the click happens once, right after the dial command
        // is sent.
        if (!pressed && !modem.lines.empty() && modem.lines.back().rfind("ATDT", 0) == 0) {
            pressed = true;
            // A real click: the command lets input reach its own window only.
            QTest::mouseClick(gsm().CancelButton, Qt::LeftButton);
        }
    };
    call();
    EXPECT_TRUE(pressed);
    EXPECT_EQ(gsm().logLines().mid(4),
              QStringList({"*** Connection Cancelled ***", "Closing Port /dev/ttyUSB0"}));
    EXPECT_EQ(modem.lines.back(), "ATH");
    // Annuler must cut the no-answer wait short, well before 20 s of virtual time.
    EXPECT_LT(clock.time, 20s);
    expectOffline();
    expectReady();
}

TEST_F(GsmWindow, SerialFailureDuringTheCallEndsOfflineWithTheWindowUsableAndTheErrorShown) {
    bool unplugged = false;
    duringCommand = [&] {
        if (!unplugged && !modem.lines.empty() && modem.lines.back().rfind("ATDT", 0) == 0) {
            unplugged = true;
            // failFrom set to the current time makes every port operation fail from here on.
            port.failFrom = clock.time;
        }
    };
    call();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Critical);
    EXPECT_THAT(boxes.texts()[0].toStdString(),
                HasSubstr("Erreur de communication avec le modem :\nErreur d'entrée/sortie"));
    EXPECT_THAT(gsm().logLines().mid(4).join('|').toStdString(),
                HasSubstr("*** Error : Erreur d'entrée/sortie ***|Closing Port /dev/ttyUSB0"));
    expectOffline();
    expectReady();
    EXPECT_TRUE(gsm().isVisible());
}

TEST_F(GsmWindow, ReadingOverTheCallKeepsThePortOpenAndPausesTheIdleWatch) {
    call();
    ASSERT_TRUE(session.GsmOnline);
    const int opens = port.opens, closes = port.closes;
    const size_t before = port.sent.size();
    bool timerDuringReading = true;
    duringCommand = [&] {
        // The timer is sampled only once bytes beyond `before` go out, i.e. during the reading; it
        // must be off there.
        if (port.sent.size() > before)
            timerDuringReading = timerDuringReading && onlineTimer().isActive();
    };
    idle(20s);
    run("Complete");
    duringCommand = nullptr;
    // No question over the modem; the probe is released as over the cable.
    EXPECT_EQ(boxes.texts(), QStringList{"Il n'y a pas de mesures."});
    // The reading sends Escape then "SL", "ID", "RH" and "SL" on the open call, with no further
    // open or close.
    EXPECT_EQ(port.sent.substr(before), Esc + "SLIDRHSL");
    EXPECT_FALSE(timerDuringReading);
    EXPECT_EQ(port.opens, opens);
    EXPECT_EQ(port.closes, closes);
    EXPECT_TRUE(port.open);
    EXPECT_TRUE(session.GsmOnline);

    // The idle watch counts from the end of the command.
    idle(29s);
    EXPECT_FALSE(question().isVisible());
    idle(1s);
    EXPECT_TRUE(question().isVisible());
}

TEST_F(GsmWindow, IdleWatchAsksAfterThirtySecondsAndNonGivesThirtyMore) {
    call();
    idle(29s);
    EXPECT_FALSE(question().isVisible());
    idle(1s);
    ASSERT_TRUE(question().isVisible());
    EXPECT_EQ(question().windowTitle(), "GSM");
    EXPECT_EQ(question().Label1->text(), "Attention. La connexion modem est toujours active.");
    EXPECT_EQ(question().Label2->text(), "Voulez-vous terminer la connexion ?");
    // The question disables the main window, stops the idle watch and starts a 60000 ms
    // auto-disconnect timer.
    EXPECT_FALSE(window->isEnabled());
    EXPECT_FALSE(onlineTimer().isActive());
    EXPECT_TRUE(question().AutoDisconnectTimer->isActive());
    EXPECT_EQ(question().AutoDisconnectTimer->interval(), 60000);

    // Non closes the question, keeps the call and restarts the 30 s watch, as the next two idle
    // steps show.
    question().ButtonNo->click();
    EXPECT_FALSE(question().isVisible());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(question().AutoDisconnectTimer->isActive());
    EXPECT_TRUE(session.GsmOnline);
    EXPECT_TRUE(port.open);
    idle(29s);
    EXPECT_FALSE(question().isVisible());
    idle(1s);
    EXPECT_TRUE(question().isVisible());
    // Escape is no answer.
    QTest::keyClick(&question(), Qt::Key_Escape);
    EXPECT_TRUE(question().isVisible());
}

class GsmHangUp;
struct HangUpWay {
    const char* name;
    std::function<void(GsmHangUp&)> hangUp;
};
class GsmHangUp : public GsmWindow, public ::testing::WithParamInterface<HangUpWay> {};

TEST_P(GsmHangUp, EveryWayEndsOfflineWithTheModemWindowShownAndReady) {
    call();
    ASSERT_TRUE(session.GsmOnline);
    // Only writes made from here on are compared: the escape "+++" then "ATH\r".
    const size_t before = modem.writes.size();
    GetParam().hangUp(*this);

    EXPECT_FALSE(question().isVisible());
    EXPECT_FALSE(question().AutoDisconnectTimer->isActive());
    EXPECT_TRUE(gsm().isVisible());
    EXPECT_FALSE(gsm().isMinimized());
    expectReady();
    expectOffline();
    EXPECT_EQ(gsm().logLines(), QStringList({"Hanging Up Modem", "Closing Port /dev/ttyUSB0",
                                             "*** Connection closed ***"}));
    std::vector<std::string> sent;
    for (size_t i = before; i < modem.writes.size(); ++i)
        sent.push_back(modem.writes[i].bytes);
    EXPECT_THAT(sent, ElementsAre("+++", "ATH\r"));
    EXPECT_FALSE(window->isEnabled()); // the modem window is on screen
    gsm().CloseButton->click();
    EXPECT_TRUE(window->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, GsmHangUp,
    ::testing::Values(HangUpWay{"menu", [](GsmHangUp& t) { t.run("Connexion"); }},
                      HangUpWay{"oui",
                                [](GsmHangUp& t) {
                                    // 30 s idle raises the question; Oui hangs up.
                                    t.idle(30s);
                                    t.question().ButtonYes->click();
                                }},
                      HangUpWay{"no_answer",
                                [](GsmHangUp& t) {
                                    // 30 s idle raises the question; 59 s more leave it open and
                                    // the 60th second hangs up with no answer.
                                    t.idle(30s);
                                    ASSERT_TRUE(t.question().isVisible());
                                    t.idle(59s);
                                    ASSERT_TRUE(t.question().isVisible());
                                    t.idle(1s);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GsmWindow, IdleWatchAndHangUpTakeInputOverTheModalDisplayOptions) {
    call();
    QWidget* options = window->displayOptions();
    // The display options are shown modal, as after a reading; question and modem window must take
    // modal input over them and give it back when closed.
    options->show(); // as after a reading
    ASSERT_EQ(QApplication::activeModalWidget(), options);
    idle(30s);
    EXPECT_EQ(QApplication::activeModalWidget(), &question());
    question().ButtonYes->click();
    EXPECT_EQ(QApplication::activeModalWidget(), &gsm());
    gsm().CloseButton->click();
    EXPECT_EQ(QApplication::activeModalWidget(), options);
    EXPECT_TRUE(options->isEnabled());
    options->close();
}

TEST_F(GsmWindow, ModemLostDuringAReadingEndsTheCall) {
    call();
    // The header reply is cut to 200 bytes and the port fails as soon as "RH" has gone out, so the
    // reading ends in a probe communication error.
    probe.rhReply = header_reply(example_header("24", 0)).substr(0, 200);
    bool unplugged = false;
    duringCommand = [&] {
        if (!unplugged && port.sent.size() >= 2 && port.sent.substr(port.sent.size() - 2) == "RH") {
            unplugged = true;
            port.failFrom = clock.time;
        }
    };
    run("Complete");
    EXPECT_TRUE(unplugged);
    EXPECT_THAT(boxes.texts().join('|').toStdString(),
                HasSubstr("Erreur de communication avec la sonde"));
    expectOffline();
    EXPECT_THAT(gsm().logLines().join('|').toStdString(),
                HasSubstr("*** Error : Erreur d'entrée/sortie ***|Closing Port /dev/ttyUSB0"));
    EXPECT_TRUE(gsm().CloseButton->isEnabled());
    EXPECT_TRUE(window->isEnabled());
}

// The call lost in the middle of the measures: one message says what happened, and no
// release is tried on a line where no probe is left to answer it. The modem's "NO CARRIER"
// comes within the record the call cut, or after it, across the record's end.
class CallLostDuringTheMeasures : public GsmWindow,
                                  public ::testing::WithParamInterface<size_t> {};

TEST_P(CallLostDuringTheMeasures, IsToldOnce) {
    // A header with Period 60 and eight full hourly records, then the ninth cut after GetParam()
    // bytes and followed by the modem's "NO CARRIER".
    ProbeHeader header = example_header("24", 20);
    header.setValue(entry::Period, "60");
    probe.rhReply = header_reply(header);
    probe.rfReply = "RF\r\n";
    for (int k = 1; k <= 8; ++k)
        probe.rfReply += hourly_record(k) + LfCr;
    probe.rfReply += hourly_record(9).substr(0, GetParam()) + "\r\nNO CARRIER\r\n";
    call();
    ASSERT_TRUE(session.GsmOnline);
    duringCommand = [this] {
        // The call flags drop as soon as "RF" has been sent, so the records come in after the line
        // is gone.
        const std::string& sent = port.sent;
        if (modem.callUp && sent.size() >= 2 && sent.compare(sent.size() - 2, 2, "RF") == 0)
            modem.online = modem.callUp = false;
    };
    run("Complete");
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("La lecture des mesures a été interrompue : l'appel GSM a "
                                         "été coupé.\nRappelez la sonde, puis recommencez la "
                                         "lecture.")});
    // No "SL" may follow the last "RF": the search starts at that position.
    EXPECT_EQ(port.sent.find("SL", port.sent.rfind("RF")), std::string::npos);
    expectOffline();
    EXPECT_EQ(gsm().logLines().front(),
              QStringLiteral("*** Error : Connection lost (NO CARRIER) ***"));
}

INSTANTIATE_TEST_SUITE_P(RecordCut, CallLostDuringTheMeasures, ::testing::Values(10u, 20u));

// A modem unplugged with bytes still in the port's buffer: they can be counted, not read.
class UnpluggedWithBytesLeft : public ScriptedProbe {
  public:
    using ScriptedProbe::ScriptedProbe;
    bool unplugged = false;
    // Unplugged, 12 bytes are counted as waiting while every read or write throws EComError.
    std::size_t InputCount() override { return unplugged ? 12 : ScriptedProbe::InputCount(); }
    std::string ReadStr(std::size_t n) override {
        if (unplugged)
            throw EComError("ligne coupée");
        return ScriptedProbe::ReadStr(n);
    }
    void WriteStr(std::string_view bytes) override {
        if (unplugged)
            throw EComError("ligne coupée");
        ScriptedProbe::WriteStr(bytes);
    }
};

TEST_F(GsmWindow, ModemUnpluggedWithBytesLeftIsNotTakenForALiveLine) {
    UnpluggedWithBytesLeft line{clock};
    // The fixture's port is replaced by this line for the whole test.
    attach_modem(line, clock, modem, probe);
    window->formPort()->setTransport(line, clock);
    call();
    ASSERT_TRUE(session.GsmOnline);
    line.unplugged = true;
    run("Complete");
    // The counted bytes must not pass for a live reply: the command says there is no answer, ends
    // the call and closes the line.
    EXPECT_EQ(boxes.texts(), QStringList{"Pas de réponse.\nVérifiez que la sonde est connectée"});
    expectOffline();
    EXPECT_FALSE(line.open);
}

// A command that finds the call gone ends it: Offline, the reason heading the call log,
// the probe commands off. A probe that is only silent on a live call keeps the call.
struct LostCall {
    const char* name;
    std::function<void(GsmWindow&)> arrange; // after the call, before "Complète"
    const char* reason;                      // empty: the call stays up
};
class CallFoundGone : public GsmWindow, public ::testing::WithParamInterface<LostCall> {};

TEST_P(CallFoundGone, EndsOfflineWithTheReasonInTheLog) {
    call();
    ASSERT_TRUE(session.GsmOnline);
    GetParam().arrange(*this);
    // 5 s idle stays below the 30 s watch, so the question never opens before the command.
    idle(5s);
    run("Complete");
    const std::string reason = GetParam().reason;
    if (reason.empty()) {
        EXPECT_TRUE(session.GsmOnline);
        EXPECT_TRUE(port.open);
        EXPECT_EQ(panel("ProbePanel"), "Online");
        EXPECT_TRUE(onlineTimer().isActive());
        EXPECT_TRUE(modem.online); // back online over the call after "ATO"
        return;
    }
    expectOffline();
    // The call is hung up even though it was found gone: "ATH\r" is the last write.
    EXPECT_EQ(modem.writes.back().bytes, "ATH\r");
    // The reason heads the log, before the usual hang-up lines.
    EXPECT_EQ(gsm().logLines(),
              QStringList({QString::fromStdString(reason), "Hanging Up Modem",
                           "Closing Port /dev/ttyUSB0", "*** Connection closed ***"}));
    EXPECT_TRUE(gsm().CloseButton->isEnabled());
    EXPECT_TRUE(window->isEnabled());
    // The command's own message is still told.
    EXPECT_FALSE(boxes.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Calls, CallFoundGone,
    ::testing::Values(LostCall{"no_carrier_while_idle", [](GsmWindow& t) { t.dropCall(); },
                               "*** Error : Connection lost (NO CARRIER) ***"},
                      LostCall{"no_carrier_during_the_header",
                               [](GsmWindow& t) {
                                   // The header is cut at 300 bytes and the carrier drops once
                                   // "RH" has been sent, mid-header.
                                   t.probe.rhReply =
                                       header_reply(example_header("24", 0)).substr(0, 300);
                                   t.duringCommand = [&t] {
                                       const std::string& sent = t.port.sent;
                                       if (t.modem.callUp && sent.size() >= 2 &&
                                           sent.compare(sent.size() - 2, 2, "RH") == 0)
                                           t.dropCall();
                                   };
                               },
                               "*** Error : Connection lost (NO CARRIER) ***"},
                      // The modem said nothing: "ATO" finds no call.
                      LostCall{"silent_end_of_the_call", [](GsmWindow& t) { t.dropCall(false); },
                               "*** Error : Connection lost (NO CARRIER) ***"},
                      LostCall{"modem_gone_silent",
                               [](GsmWindow& t) {
                                   // The modem neither reports the end nor answers afterwards,
                                   // which gives the "no reply" reason.
                                   t.dropCall(false);
                                   t.modem.silent = true;
                               },
                               "*** Error : Connection lost (no reply) ***"},
                      LostCall{"probe_silent_on_a_live_call",
                               [](GsmWindow& t) { t.probe.silent = true; }, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Once the call is over, a window left open says so instead of calling a silent probe.
TEST_F(GsmWindow, WithoutACallTheClockWindowAndTheEditorSayThatNoCallIsEstablished) {
    const QString noCall = QStringLiteral(
        "Aucune communication n'est établie avec la sonde.\nAppelez-la d'abord par Sonde, "
        "Connexion.");
    // An ASSERT inside this lambda ends only the lambda, not the test.
    auto hangUp = [this] {
        run("Connexion"); // "Déconnexion"
        gsm().CloseButton->click();
        ASSERT_FALSE(session.GsmOnline);
    };
    call();
    run("Initialisation");
    TForm_Hourdate& clockWindow = *window->formHourdate();
    ASSERT_TRUE(clockWindow.isVisible());
    hangUp();
    size_t sent = port.sent.size();
    // The clock window's button is called directly after the hang-up; the unchanged size of
    // port.sent shows nothing was sent.
    clockWindow.KeepButtonClick();
    EXPECT_EQ(boxes.texts().back(), noCall);
    EXPECT_EQ(port.sent.size(), sent);
    clockWindow.close();

    // Access level 2 enables "Parametrage" once a call is up.
    session.AccessLevel = 2;
    call();
    run("Parametrage");
    TForm_Init& editor = *window->formInit();
    ASSERT_TRUE(editor.isVisible());
    hangUp();
    sent = port.sent.size();
    editor.ReadParamButton->click();
    EXPECT_EQ(boxes.texts().back(), noCall);
    EXPECT_EQ(port.sent.size(), sent);
    // The port stays closed after the refused read.
    EXPECT_FALSE(port.open);
    editor.hide();
}

TEST_F(GsmWindow, ClosingTheApplicationHangsUpAnEstablishedCall) {
    call();
    idle(10s);
    // hangUpAtExit must send ATH, close the port and clear the online flag, 10 s into an idle
    // call.
    window->gsmCommands()->hangUpAtExit();
    EXPECT_EQ(modem.lines.back(), "ATH");
    EXPECT_FALSE(port.open);
    EXPECT_FALSE(session.GsmOnline);
}

} // namespace
