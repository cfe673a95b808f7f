// The probe menu's "Initialisation" and the clock window "Date et Heure" against a scripted
// probe on a virtual clock: the probe's clock beside the computer's, "Modifier" and
// "Conserver" with their bytes and the start they give the editor, the fields refused
// before anything is sent, and the failures that leave the window usable.
#include "link/initialisation_window.h"
#include "link/probe_clock.h"

#include <QCheckBox>
#include <QTimer>
#include <gmock/gmock.h>

using namespace talvex;
using namespace talvex::testing;
using namespace talvex::field;

namespace {

using ClockWindow = InitialisationWindow;

// The probe's date and time are taken from the replies to RD and RT without their CR LF framing,
// while the computer's side shows the fixture's virtual clock at 12/03/20 10:30; a probe that
// answers leaves no message box at all.
TEST_F(ClockWindow, InitialisationReadsTheProbeClockAndShowsItBesideTheComputers) {
    behaviour.rdReply = "\r\n07/01/21\r\n";
    behaviour.rtReply = "\r\n08:05\r\n";
    run("Initialisation");
    // One session reads the clock: Esc, then SL and ID, then RD and RT, and a closing SL, with
    // nothing in between.
    EXPECT_EQ(port.sent, Esc + "SLIDRDRTSL");
    EXPECT_TRUE(boxes.boxes.empty());
    ASSERT_TRUE(hourdate->isVisible());
    EXPECT_EQ(hourdate->windowTitle(), QStringLiteral("Date et Heure"));
    EXPECT_EQ(hourdate->Edit_Probedate->text(), QStringLiteral("07/01/21"));
    EXPECT_EQ(hourdate->edit_ProbeHour->text(), QStringLiteral("08:05"));
    EXPECT_EQ(hourdate->Edit_SystemDate->text(), QStringLiteral("12/03/20"));
    EXPECT_EQ(hourdate->Edit_SystemHour->text(), QStringLiteral("10:30"));
    // The computer's fields are read-only, and the box is ticked from the start, so the computer's
    // time is what "Modifier" sends unless the user unticks it.
    EXPECT_TRUE(hourdate->Edit_SystemDate->isReadOnly());
    EXPECT_TRUE(hourdate->CheckBoxHourDate->isChecked());
    EXPECT_TRUE(hourdate->ModifyButton->isEnabled());
    EXPECT_TRUE(hourdate->KeepButton->isEnabled());
    // TimerHour refreshes the computer's fields every 1000 ms for as long as the window waits for
    // a choice.
    EXPECT_TRUE(hourdate->TimerHour->isActive());
    EXPECT_EQ(hourdate->TimerHour->interval(), 1000);
    // The main window stays disabled while the clock window waits, yet the port is already closed:
    // each button opens a session of its own.
    EXPECT_FALSE(window->isEnabled());
    EXPECT_NE(window->cursor().shape(), Qt::WaitCursor);
    EXPECT_FALSE(port.open);
}

TEST_F(ClockWindow, TheComputersClockMovesEachSecondUntilAnActionStarts) {
    run("Initialisation");
    // Moving the virtual clock alone changes nothing shown; only a tick of TimerHour copies it
    // into the field, here 10:30 becoming 10:31.
    computerClock.minute = 31;
    hourdate->TimerHourTimer(); // one tick of TimerHour
    EXPECT_EQ(hourdate->Edit_SystemHour->text(), QStringLiteral("10:31"));
    // A silent probe makes "Modifier" fail with no reply, so the whole action can be watched
    // without the editor opening at its end.
    behaviour.silent = true;
    bool activeDuringTheAction = false;
    // The fixture's pump is kept and called first so that events are still processed; the wrapper
    // only records whether TimerHour was running at any pump of the action.
    auto pump = clock.onPump;
    clock.onPump = [&] {
        pump();
        activeDuringTheAction = activeDuringTheAction || hourdate->TimerHour->isActive();
    };
    hourdate->ModifyButtonClick();
    // At no pump of the action was the timer running.
    EXPECT_FALSE(activeDuringTheAction);
    // The time sent is the one shown when "Modifier" was pressed.
    EXPECT_EQ(hourdate->edit_ProbeHour->text(), QStringLiteral("10:31"));
}

// One tick of TimerHour, as its second elapses on the virtual clock; nothing when the timer
// is stopped.
void tick(QTimer* timer) {
    // A stopped QTimer has no timer id to aim an event at, so nothing is sent, as the real timer
    // would not fire either.
    if (!timer->isActive())
        return;
    // QTimer emits timeout when it receives a QTimerEvent with its own id, so the tick runs at
    // once instead of after a second.
    QTimerEvent elapsed(timer->timerId());
    QCoreApplication::sendEvent(timer, &elapsed);
}

// After a failed action the computer's clock runs again: a "Modifier" pressed minutes
// later sends the time shown then, not the time of the failure.
TEST_F(ClockWindow, ARetryOfModifierAfterNoReplySendsTheCurrentTime) {
    run("Initialisation");
    // The first "Modifier" gets no reply; the probe then answers again for the retry.
    behaviour.silent = true;
    hourdate->ModifyButtonClick();
    behaviour.silent = false;
    computerClock.minute = 38;
    // The field shows 10:38 only if the failure restarted TimerHour, and the retry then sends
    // "1038", not the "1030" shown when the first try failed.
    tick(hourdate->TimerHour);
    EXPECT_EQ(hourdate->Edit_SystemHour->text(), QStringLiteral("10:38"));
    hourdate->ModifyButtonClick();
    EXPECT_EQ(probe.clockDate, "120320");
    EXPECT_EQ(probe.clockTime, "1038");
    EXPECT_EQ(text(eep_param_52_53), QStringLiteral("10:38"));
    EXPECT_TRUE(init->isVisible());
}

TEST_F(ClockWindow, AFailedConserverLetsTheComputersClockRunAgain) {
    run("Initialisation");
    // The probe answers but its header is corrupt, so "Conserver" fails with the clock window
    // still shown.
    probe.corruptHeader = true;
    hourdate->KeepButtonClick();
    ASSERT_TRUE(hourdate->isVisible());
    computerClock.hour = 11;
    computerClock.minute = 2;
    // The tick shows 11:02 only if TimerHour runs again after the failed "Conserver".
    tick(hourdate->TimerHour);
    EXPECT_EQ(hourdate->Edit_SystemHour->text(), QStringLiteral("11:02"));
    EXPECT_TRUE(hourdate->KeepButton->isEnabled());
}

TEST_F(ClockWindow, ModifierWithTheSystemTimeSetsTheClockAndOpensTheEditorWithThatStart) {
    // The probe's date differs from the computer's, so a date sent as 120320 can only come from
    // the computer's 12/03/20.
    behaviour.rdReply = "\r\n01/01/19\r\n";
    run("Initialisation");
    // The bytes of the first reading are dropped so that only the session "Modifier" opens is
    // compared.
    port.sent.clear();
    hourdate->ModifyButtonClick();
    // The new session writes the date after SD and the time after ST as digits without separators,
    // 12/03/20 becoming 120320 and 10:30 becoming 1030, then asks for the header with RH before
    // releasing the probe with SL.
    EXPECT_EQ(port.sent, Esc + "SLID" + "SD120320ST1030" + "RH" + "SL");
    EXPECT_EQ(probe.clockDate, "120320");
    EXPECT_EQ(probe.clockTime, "1030");
    EXPECT_FALSE(hourdate->isVisible());
    ASSERT_TRUE(init->isVisible());
    EXPECT_EQ(init->windowTitle(), QStringLiteral("Initialisation"));
    EXPECT_TRUE(init->InitButton->isVisible());
    EXPECT_TRUE(init->CANCELButton->isVisible());
    EXPECT_FALSE(init->PanelButton1->isVisible());
    // The editor starts from the date and time just given to the probe, in their display form.
    EXPECT_EQ(text(eep_param_49_51), QStringLiteral("12/03/20"));
    EXPECT_EQ(text(eep_param_52_53), QStringLiteral("10:30"));
    EXPECT_EQ(text(flash_param_1), QStringLiteral("0142"));
    EXPECT_EQ(init->ProgressBar->value(), 0);
    // The editor keeps the main window disabled in its turn.
    EXPECT_FALSE(window->isEnabled());
    EXPECT_FALSE(port.open);
}

TEST_F(ClockWindow, ModifierWithoutTheSystemTimeSendsWhatWasTyped) {
    run("Initialisation");
    // Unticked, "Modifier" sends the probe fields as typed: 05/01/20 goes out as 050120 and 08:30
    // as 0830, and the editor starts from the same values.
    hourdate->CheckBoxHourDate->setChecked(false);
    hourdate->Edit_Probedate->setText(QStringLiteral("05/01/20"));
    hourdate->edit_ProbeHour->setText(QStringLiteral("08:30"));
    hourdate->ModifyButtonClick();
    EXPECT_EQ(probe.clockDate, "050120");
    EXPECT_EQ(probe.clockTime, "0830");
    EXPECT_EQ(text(eep_param_49_51), QStringLiteral("05/01/20"));
    EXPECT_EQ(text(eep_param_52_53), QStringLiteral("08:30"));
}

TEST_F(ClockWindow, ConserverSendsNoClockAndStartsFromTheProbeFieldsAsEdited) {
    run("Initialisation");
    hourdate->edit_ProbeHour->setText(QStringLiteral("11:45"));
    port.sent.clear();
    hourdate->KeepButtonClick();
    // "Conserver" sends no SD or ST; its session only reads the header between SLID and SL.
    EXPECT_EQ(port.sent, Esc + "SLIDRHSL");
    EXPECT_EQ(text(eep_param_49_51), QStringLiteral("12/03/20"));
    // The time the editor starts from is the 11:45 typed into the probe field, not the 10:30 of
    // the computer's clock.
    EXPECT_EQ(text(eep_param_52_53), QStringLiteral("11:45"));
    EXPECT_TRUE(init->isVisible());
}

TEST_F(ClockWindow, AShownMeasurementIsClosedFirst) {
    const fs::path file = dir / "previous.bm2";
    write_bytes(file, sample_header_text({{45, "2"}}) +
                          crlf_lines({"MESURES", "1 5/3/19 14:0 100 200 150 300 10 11 12 1 64 ",
                                      "2 5/3/19 15:0 101 201 151 301 13 14 15 0 0 "}));
    ASSERT_TRUE(window->OuvrirFichier(QString::fromStdString(file.string())));
    // Opening a saved file enables "Parametre"; after "Conserver" it is disabled, so the opened
    // measurement no longer stands.
    ASSERT_TRUE(enabled("Parametre"));
    run("Initialisation");
    hourdate->KeepButtonClick();
    EXPECT_FALSE(enabled("Parametre"));
    // The header work file is now the probe's: it cannot be saved with the old measures.
    EXPECT_FALSE(enabled("EnregistrerSous"));
}

// One refused case: name becomes the test's suffix, date and time are typed into the probe fields,
// and message is the start expected of the error box.
struct Refused {
    const char* name;
    const char* date;
    const char* time;
    const char* message;
};
class RefusedClockField : public InitialisationWindow, public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedClockField, IsNamedNothingIsSentAndTheWindowStaysUsable) {
    run("Initialisation");
    // The bytes sent and the opens counted after the first reading are kept, so the refusal can be
    // shown to add neither.
    const std::string before = port.sent;
    const int opens = port.opens;
    // Unticked, the typed fields are checked instead of the computer's clock being used.
    hourdate->CheckBoxHourDate->setChecked(false);
    hourdate->Edit_Probedate->setText(QString::fromLatin1(GetParam().date));
    hourdate->edit_ProbeHour->setText(QString::fromLatin1(GetParam().time));
    hourdate->ModifyButtonClick();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_THAT(boxes.texts()[0].toStdString(), ::testing::StartsWith(GetParam().message));
    EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(port.sent, before);
    EXPECT_EQ(port.opens, opens);
    EXPECT_TRUE(hourdate->isVisible());
    EXPECT_TRUE(hourdate->ModifyButton->isEnabled());
    EXPECT_TRUE(hourdate->KeepButton->isEnabled());
    EXPECT_TRUE(hourdate->TimerHour->isActive());
    EXPECT_NE(hourdate->cursor().shape(), Qt::WaitCursor);
}

// 31/02/20 is no calendar date, an empty date is refused with the same message, and 25 is past the
// last hour of a day.
INSTANTIATE_TEST_SUITE_P(
    Fields, RefusedClockField,
    ::testing::Values(Refused{"date", "31/02/20", "10:30", ProbeDateRefusedMessage},
                      Refused{"blank_date", "", "10:30", ProbeDateRefusedMessage},
                      Refused{"time", "12/03/20", "25:10", ProbeTimeRefusedMessage}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClockWindow, NoReplyLeavesTheWindowOpenWithOnlyThePressedButtonBack) {
    run("Initialisation");
    // With no reply to "Conserver" the no-reply message is shown and only the pressed button comes
    // back enabled, "Modifier" staying disabled.
    behaviour.silent = true;
    hourdate->KeepButtonClick();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral(
                                 "Pas de réponse.\nVérifiez que la sonde est connectée")});
    EXPECT_TRUE(hourdate->isVisible());
    EXPECT_TRUE(hourdate->KeepButton->isEnabled());
    EXPECT_FALSE(hourdate->ModifyButton->isEnabled());
    // The computer's clock runs again for the next try.
    EXPECT_TRUE(hourdate->TimerHour->isActive());
    EXPECT_NE(hourdate->KeepButton->cursor().shape(), Qt::WaitCursor);
    EXPECT_FALSE(init->isVisible());
    EXPECT_FALSE(port.open);
}

TEST_F(ClockWindow, ACorruptHeaderIsWarnedAndTheEditorNotOpened) {
    run("Initialisation");
    // The header turns corrupt only for the session "Modifier" opens, after the clock was read
    // successfully.
    probe.corruptHeader = true;
    hourdate->ModifyButtonClick();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("Le header de la sonde est corrompu.")));
    EXPECT_TRUE(hourdate->isVisible());
    EXPECT_FALSE(init->isVisible());
    // The header was asked for and the probe released with SL before the warning, and the editor
    // stays closed.
    EXPECT_THAT(port.sent, ::testing::EndsWith("RHSL"));
}

TEST_F(ClockWindow, AnnulerSendsNothingAndGivesTheMainWindowBack) {
    run("Initialisation");
    const std::string before = port.sent;
    // A real mouse click on "Annuler" closes the window and stops TimerHour, and the main window
    // is enabled again.
    QTest::mouseClick(hourdate->CancelButton, Qt::LeftButton);
    EXPECT_FALSE(hourdate->isVisible());
    EXPECT_FALSE(hourdate->TimerHour->isActive());
    EXPECT_EQ(port.sent, before);
    EXPECT_TRUE(window->isEnabled());
}

// The initialisation erases the probe's memory: a reading not saved yet is offered to be
// saved first, as before a new reading.
TEST_F(ClockWindow, AnUnsavedReadingIsOfferedToBeSavedFirst) {
    // Both answers run in the one fixture, so the saved flag, the recorded boxes and the sent
    // bytes are reset each time round.
    for (const char* answer : {"Annuler", "Non"}) {
        session.MeasuresSaved = false;
        boxes.boxes.clear();
        port.sent.clear();
        // The recorder is given this round's button for the question that opens with these words.
        boxes.answers[QStringLiteral("Les mesures en cours")] = QString::fromLatin1(answer);
        run("Initialisation");
        ASSERT_FALSE(boxes.boxes.empty()) << answer;
        EXPECT_EQ(boxes.texts()[0],
                  QStringLiteral("Les mesures en cours n'ont pas été sauvegardées.\nVoulez-vous "
                                 "les sauvegarder avant l'initialisation de la sonde ?"));
        // Only "Non" goes on, reading the probe and showing the clock window; "Annuler" stops
        // before any byte is sent.
        const bool goesOn = std::string(answer) == "Non";
        EXPECT_EQ(port.sent.empty(), !goesOn) << answer;
        EXPECT_EQ(hourdate->isVisible(), goesOn) << answer;
    }
}

TEST_F(ClockWindow, InitialisationWithoutAnAnswerShowsTheLinkMessageAndNoWindow) {
    // With no reply to the first read no clock window opens and the main window is given back.
    behaviour.silent = true;
    run("Initialisation");
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral(
                                 "Pas de réponse.\nVérifiez que la sonde est connectée")});
    EXPECT_FALSE(hourdate->isVisible());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(port.open);
}

// A serial failure is absorbed without a message by this command; the port is closed all
// the same and no clock window opens on a clock never read.
TEST_F(ClockWindow, APortFailureEndsTheCommandQuietlyWithThePortClosed) {
    // The fixture's write handler is kept and called first; once RT has been written the port
    // fails from the current virtual time, so the failure lands while the probe's time is being
    // read.
    auto wired = port.onWrite;
    port.onWrite = [&](const std::string& bytes) {
        wired(bytes);
        if (bytes == "RT")
            port.failFrom = clock.time;
    };
    run("Initialisation");
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_FALSE(hourdate->isVisible());
    EXPECT_FALSE(port.open);
    // Every open was matched by a close although the command stopped mid-session.
    EXPECT_EQ(port.closes, port.opens);
    EXPECT_NE(window->cursor().shape(), Qt::WaitCursor);
    EXPECT_TRUE(window->isEnabled());
}

} // namespace
