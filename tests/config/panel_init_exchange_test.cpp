// The parameter editor's "INITIALISATION", "Ecriture" and "Lecture" against a scripted probe
// on a virtual clock: the questions and what each answer sends, the status line and the
// progress bar, the messages at the end, and the editor, cursors and buttons left after
// every way it ends.
#include "data/bm2_file.h"
#include "link/initialisation_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <gmock/gmock.h>

using namespace talvex;
using namespace talvex::testing;
using namespace talvex::field;

namespace {

using EditorExchange = InitialisationWindow;

// The fields as the editor shows the scripted probe's own parameters.
ParameterFields fields_of(const ParameterProbe& probe) {
    ParameterFields f = designed_parameter_fields();
    Display_Probe_Parameters(probe.stored, f);
    return f;
}

const QString Yes = QStringLiteral("Oui");
const QString No = QStringLiteral("Non");

TEST_F(EditorExchange, InitialisationOverTheCableFromTheMenuToTheEnd) {
    openEditorForInitialisation();
    // Over the cable the note about sending the period alone stays hidden, unlike the modem test
    // below where it shows.
    EXPECT_FALSE(init->PeriodAloneNote->isVisible());
    init->edit(eep_param_46)->setText(QStringLiteral("15"));
    boxes.answers[QStringLiteral("La période")] = Yes;
    QTest::mouseClick(init->InitButton, Qt::LeftButton);

    // There are exactly two boxes: the question naming the typed period, then the end message. Its
    // second line, about disconnecting the probe, appears here over the cable; the modem test
    // expects the first line alone.
    EXPECT_EQ(boxes.texts(),
              (QStringList{QStringLiteral("La période de mesure choisie est : 15 minutes\nToutes "
                                          "les données de la sonde seront effacées !\nVoulez-vous "
                                          "continuer ?"),
                           QStringLiteral("Initialisation terminée.\nVous pouvez déconnecter la "
                                          "sonde.")}));
    EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Question);
    EXPECT_EQ(boxes.boxes[1].icon, QMessageBox::Information);
    // Only the start and the end of the traffic are pinned. The bytes between them are not checked
    // here.
    EXPECT_THAT(port.sent, ::testing::StartsWith(Esc + "SLIDSH#PROBE;"));
    EXPECT_THAT(port.sent, ::testing::EndsWith("PROBE_TYPE;\x03;RHSMSBSL"));
    EXPECT_EQ(probe.stored.value(entry::Period), "15");
    EXPECT_EQ(probe.stored.value(entry::StartYear), "20");
    // The scripted probe records both steps that follow a good verification: its memory was erased
    // and its acquisition started.
    EXPECT_TRUE(probe.erased && probe.started);
    // The list is sliced from the first "Connexion à la sonde..." so messages shown while the
    // editor was opening do not count. From there the order must match exactly: the verification
    // and "Header ok" come before the memory erase, and the erase comes before the acquisition
    // start.
    EXPECT_EQ(statuses.mid(statuses.indexOf(QStringLiteral("Connexion à la sonde..."))),
              (QStringList{QStringLiteral("Connexion à la sonde..."),
                           QStringLiteral("Effacement des paramètres..."),
                           QStringLiteral("Envoi des paramètres..."),
                           QStringLiteral("Vérification..."), QStringLiteral("Header ok"),
                           QStringLiteral("Effacement de la mémoire .."),
                           QStringLiteral("Lancement acquisition..."),
                           QStringLiteral("Déconnexion...")}));
    // Done: the editor is hidden, the probe's header is the work file's, and " Paramètres "
    // shows it.
    EXPECT_FALSE(init->isVisible());
    // The main window, disabled while the editor is shown, is usable again and its "Parametre"
    // action is back.
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(enabled("Parametre"));
    // The work file's header now parses to the period that was sent. That is what the
    // "ParametresSonde" view below reads.
    EXPECT_EQ(Load_Probe_Param(session.working.header()).value(entry::Period), "15");
    expectRestored(init->InitButton);
    // Both buttons are usable again, so another initialisation can be started from the same
    // editor.
    EXPECT_TRUE(init->InitButton->isEnabled());
    EXPECT_TRUE(init->CANCELButton->isEnabled());

    // Reopened from the menu, the editor shows the probe's values: the 15 that was typed, and 2000
    // for eep_param_45, which the test never typed.
    run("ParametresSonde");
    EXPECT_TRUE(init->isVisible());
    EXPECT_EQ(text(eep_param_46), QStringLiteral("15"));
    EXPECT_EQ(text(eep_param_45), QStringLiteral("2000"));
}

// The file opened first has probe number 0999 and period 30 in its header. After the
// initialisation the view must show the probe's 0142 and 60, so nothing from the old file may
// survive in the header work file.
TEST_F(EditorExchange, AfterAnInitialisationTheParametersShownAreTheProbesNotTheOldFiles) {
    const fs::path file = dir / "previous.bm2";
    write_bytes(file, sample_header_text({{1, "0999"}, {45, "2"}, {46, "30"}}) +
                          crlf_lines({"MESURES", "1 5/3/19 14:0 100 200 150 300 10 11 12 1 64 ",
                                      "2 5/3/19 14:30 101 201 151 301 13 14 15 0 0 "}));
    ASSERT_TRUE(window->OuvrirFichier(QString::fromStdString(file.string())));
    openEditorForInitialisation();
    boxes.answers[QStringLiteral("La période")] = Yes;
    init->InitButtonClick();
    // This is an ASSERT because a still-visible editor means the initialisation stopped early. The
    // view checks would then only read the editor's leftover fields.
    ASSERT_FALSE(init->isVisible());
    run("ParametresSonde");
    EXPECT_EQ(text(flash_param_1), QStringLiteral("0142"));
    EXPECT_EQ(text(eep_param_46), QStringLiteral("60"));
}

TEST_F(EditorExchange, OverTheModemOnlyThePeriodIsSetThenEraseAndStart) {
    // Connection type 1 with GsmOnline set is the call route. UpdateComStatus runs after both
    // values are set, so the main window takes them into account.
    session.settings.ConnectionType = 1;
    session.GsmOnline = true;
    window->UpdateComStatus();
    // The test opens the port itself so it can check that the initialisation neither reopens nor
    // closes it: opens stays 1 and open stays true.
    port.Open(); // the call's port, open until it is hung up
    openEditorForInitialisation();
    boxes.answers[QStringLiteral("La période")] = Yes;
    init->InitButtonClick();
    // Over the call the whole traffic is this short sequence, with the period written as three
    // digits (60 as "060"). No header frame reaches the probe, which is why probe.frames stays
    // empty.
    EXPECT_EQ(port.sent, Esc + "SLID" + "SP060" + "SMSBSL");
    EXPECT_TRUE(probe.frames.empty());
    EXPECT_EQ(boxes.texts().back(), QStringLiteral("Initialisation terminée."));
    EXPECT_FALSE(init->isVisible());
    // The call's port stays open.
    EXPECT_EQ(port.opens, 1);
    EXPECT_TRUE(port.open);
    EXPECT_TRUE(session.GsmOnline);
}

// Over a call the probe receives the period alone: the editor leaves every other field
// read-only and says why, and the header work file keeps the probe's own values, never one
// the probe did not receive.
TEST_F(EditorExchange, OverTheModemOnlyThePeriodCanBeChangedAndTheProbesValuesAreKept) {
    session.settings.ConnectionType = 1;
    session.GsmOnline = true;
    window->UpdateComStatus();
    port.Open();
    // Maintenance gives level 2, so any field left read-only here is read-only because of the
    // call, not because of the access level.
    grantMaintenance();
    openEditorForInitialisation();
    EXPECT_TRUE(init->PeriodAloneNote->isVisible());
    // Every line edit is checked. Only eep_param_46 may be both enabled and writable; any other
    // edit fails the check whether it is disabled or merely read-only.
    for (int f = 0; f < field::Count; ++f) {
        if (const QLineEdit* e = init->edit(f)) { // the comment is a memo, below
            EXPECT_EQ(e->isEnabled() && !e->isReadOnly(), f == eep_param_46) << text_field(f).name;
        }
    }
    // The controls that are not line edits are off too: the link choice, the GSM mode, the comment
    // and the first day box.
    for (QWidget* w : std::initializer_list<QWidget*>{init->flash_param_10, init->GSM_Mode,
                                                      init->flash_param_44, init->days[0]})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    // Texts a program could still put there are not taken for the probe's.
    init->edit(flash_param_1)->setText(QStringLiteral("9999"));
    // Neither the typed probe number nor this 2.0 may reach the probe or the work file. The checks
    // below expect the probe's stored values for both.
    init->edit(flash_param_16)->setText(QStringLiteral("2.0"));
    // 59 goes out in digits as it is, not as the 60 of a frame.
    init->edit(eep_param_46)->setText(QStringLiteral("59"));
    boxes.answers[QStringLiteral("La période")] = Yes;
    init->InitButtonClick();
    EXPECT_EQ(port.sent, Esc + "SLID" + "SP059" + "SMSBSL");
    // Over the call the end message has a single line, and the question repeats the 59 exactly as
    // typed.
    EXPECT_EQ(boxes.texts(),
              (QStringList{QStringLiteral("La période de mesure choisie est : 59 minutes\nToutes "
                                          "les données de la sonde seront effacées !\nVoulez-vous "
                                          "continuer ?"),
                           QStringLiteral("Initialisation terminée.")}));
    // The header work file is read back after the call. The probe number and entry 16 equal the
    // probe's, Soft keeps "24", and only the period takes the value sent.
    const ProbeHeader kept = Load_Probe_Param(session.working.header());
    EXPECT_EQ(kept.value(entry::ProbeNumber), probe.stored.value(entry::ProbeNumber));
    EXPECT_EQ(kept.value(16), probe.stored.value(16));
    EXPECT_EQ(kept.value(entry::Soft), "24");
    EXPECT_EQ(kept.value(entry::Period), "59");

    // Reopened as a view, the period-alone note is hidden again. The fields show the stored
    // values, not the 9999 and 2.0 typed earlier.
    run("ParametresSonde");
    EXPECT_FALSE(init->PeriodAloneNote->isVisible());
    EXPECT_EQ(text(flash_param_1), QString::fromStdString(probe.stored.value(entry::ProbeNumber)));
    EXPECT_EQ(text(flash_param_16), QString::fromStdString(probe.stored.value(16)));
    EXPECT_EQ(text(pic_param), QStringLiteral("2.4"));
    EXPECT_EQ(text(eep_param_46), QStringLiteral("59"));
}

// Each row is one period check: the text typed, what the period field holds after the check, and
// how the first box begins. name becomes the test's suffix.
struct PeriodAnswer {
    const char* name;
    const char* period;
    const char* shownAfter; // the field after the check
    const char* firstBox;   // start of the first message
};
class PeriodChecks : public InitialisationWindow, public ::testing::WithParamInterface<PeriodAnswer> {};

// In every row the period is either refused or its question is answered No. So exactly one box
// shows, nothing goes out, and the editor stays open with Init usable.
TEST_P(PeriodChecks, BeforeAnythingIsSent) {
    openEditorForInitialisation();
    init->edit(eep_param_46)->setText(QString::fromLatin1(GetParam().period));
    boxes.answers[QStringLiteral("La période")] = No;
    init->InitButtonClick();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.texts()[0].startsWith(QString::fromUtf8(GetParam().firstBox)))
        << boxes.texts()[0].toStdString();
    EXPECT_EQ(text(eep_param_46), QString::fromLatin1(GetParam().shownAfter));
    EXPECT_EQ(port.sent, "");
    EXPECT_TRUE(init->isVisible());
    EXPECT_TRUE(init->InitButton->isEnabled());
}

// The rows cover each case. 0 is refused outright. 300 is brought down to 240 in the field before
// the question. "answered_no" is a valid 60 whose question is declined. 59 stays 59 in the field,
// but the question warns that 60 will be sent. An empty field is named as not a correct integer.
INSTANTIATE_TEST_SUITE_P(
    Answers, PeriodChecks,
    ::testing::Values(
        PeriodAnswer{"zero", "0", "0", "Attention. La période ne peut pas être nulle."},
        PeriodAnswer{"above_240", "300", "240", "La période de mesure choisie est : 240 minutes\n"},
        PeriodAnswer{"answered_no", "60", "60", "La période de mesure choisie est : 60 minutes\n"},
        PeriodAnswer{"fifty_nine_goes_as_sixty", "59", "59",
                     "La période de mesure choisie est : 59 minutes\nLa sonde ne peut pas recevoir "
                     "59 minutes : la période envoyée sera de 60 minutes.\nToutes les données"},
        PeriodAnswer{"not_a_number", "", "", "'' n'est pas une valeur entière correcte"}),
    [](const auto& info) { return std::string(info.param.name); });

// name is the test suffix, type is the text put in eep_param_57, and asked is whether the GSM-only
// warning must appear.
struct GsmOnly {
    const char* name;
    const char* type;
    bool asked;
};
class GsmOnlyQuestionWindow : public InitialisationWindow,
                              public ::testing::WithParamInterface<GsmOnly> {};

// The link choice is set to index 1 and the GSM mode to index 1. With type 12 a second box warns
// that the probe will be reachable only during the programmed periods, and answering "Annuler"
// stops before any byte goes out. Type 11 never shows that box.
TEST_P(GsmOnlyQuestionWindow, AskedForAProgrammedTypeTwelveAndCancelSendsNothing) {
    openEditorForInitialisation();
    init->flash_param_10_items[1]->setChecked(true);
    init->GSM_Mode_items[1]->setChecked(true);
    init->edit(eep_param_57)->setText(QString::fromLatin1(GetParam().type));
    boxes.answers[QStringLiteral("La période")] = Yes;
    boxes.answers[QStringLiteral("Attention, la sonde")] = QStringLiteral("Annuler");
    init->InitButtonClick();
    // asked is true only when a second box exists and its text is exactly the warning. Any other
    // second box counts as not asked.
    const bool asked = boxes.texts().size() >= 2 &&
                       boxes.texts()[1] == QStringLiteral(
                                               "Attention, la sonde sera accessible via GSM "
                                               "uniquement\r\ndurant les périodes programmées sur "
                                               "l'onglet \"Option GSM\"");
    EXPECT_EQ(asked, GetParam().asked) << boxes.texts().join(" | ").toStdString();
    if (GetParam().asked) {
        EXPECT_EQ(boxes.texts().size(), 2);
        EXPECT_EQ(port.sent, "");
    } else {
        // Without the warning the initialisation runs through, and its traffic ends the way the
        // cable case's does.
        EXPECT_THAT(port.sent, ::testing::EndsWith("SBSL"));
    }
}

INSTANTIATE_TEST_SUITE_P(Types, GsmOnlyQuestionWindow,
                         ::testing::Values(GsmOnly{"type_12", "12", true},
                                           GsmOnly{"type_11", "11", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The period question is answered Yes, and only then is the "." in flash_param_2 refused in a
// second box naming the text. Nothing is sent, and the editor stays open and usable for a
// correction.
TEST_F(EditorExchange, AFieldThatDoesNotConvertIsToldAndTheEditorGivenBack) {
    openEditorForInitialisation();
    init->edit(flash_param_2)->setText(QStringLiteral("."));
    boxes.answers[QStringLiteral("La période")] = Yes;
    init->InitButtonClick();
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_TRUE(boxes.texts()[1].startsWith(QStringLiteral("'.' n'est pas une valeur numérique")))
        << boxes.texts()[1].toStdString();
    EXPECT_EQ(port.sent, "");
    expectRestored(init->InitButton);
    EXPECT_TRUE(init->InitButton->isEnabled());
    EXPECT_TRUE(init->CANCELButton->isEnabled());
    EXPECT_TRUE(init->isVisible());
}

// The probe reads back an entry that differs from what was sent, so the verification fails. The
// traffic stops at "RH": the erase and start that end the full run are never sent, and the probe
// is not erased.
TEST_F(EditorExchange, AFailedVerificationStopsBeforeTheEraseAndKeepsTheEditorOpen) {
    openEditorForInitialisation();
    probe.differingEntry = 24; // PRESS_B2
    boxes.answers[QStringLiteral("La période")] = Yes;
    init->InitButtonClick();
    EXPECT_EQ(boxes.texts().back(), QStringLiteral("Erreur d'écriture du header"));
    EXPECT_EQ(boxes.boxes.back().icon, QMessageBox::Warning);
    EXPECT_FALSE(probe.erased);
    EXPECT_THAT(port.sent, ::testing::EndsWith("RH"));
    EXPECT_TRUE(init->isVisible());
    expectRestored(init->InitButton);
    EXPECT_TRUE(init->InitButton->isEnabled());
    EXPECT_TRUE(init->CANCELButton->isEnabled());
}

// The probe stops reporting its erase marks. The initialisation ends with the erase failure
// message, the acquisition is not started, and the editor stays open with Init usable.
TEST_F(EditorExchange, AProbeThatStopsItsEraseMarksEndsTheInitialisationWithAMessage) {
    openEditorForInitialisation();
    probe.eraseMarks = false;
    boxes.answers[QStringLiteral("La période")] = Yes;
    init->InitButtonClick();
    EXPECT_TRUE(boxes.texts().back().startsWith(
        QStringLiteral("L'effacement de la mémoire n'a pas abouti")));
    EXPECT_FALSE(probe.started);
    EXPECT_TRUE(init->isVisible());
    expectRestored(init->InitButton);
    EXPECT_TRUE(init->InitButton->isEnabled());
}

// The state is sampled during the run by wrapping the clock's pump. Checked after InitButtonClick
// returns, the buttons and cursor would already be restored.
TEST_F(EditorExchange, WhileItRunsTheInitialisationsButtonsAreOff) {
    openEditorForInitialisation();
    boxes.answers[QStringLiteral("La période")] = Yes;
    bool seen = false, initEnabled = true, cancelEnabled = true;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    // The previous pump is kept and called first, so the scripted probe still runs while the extra
    // checks are made.
    auto pump = clock.onPump;
    clock.onPump = [&] {
        pump();
        // seen makes the sample happen once, at the first pump where the probe has received ten
        // frames.
        if (!seen && probe.frames.size() == 10) {
            seen = true;
            initEnabled = init->InitButton->isEnabled();
            cancelEnabled = init->CANCELButton->isEnabled();
            cursor = init->cursor().shape();
        }
    };
    init->InitButtonClick();
    ASSERT_TRUE(seen);
    EXPECT_FALSE(initEnabled);
    EXPECT_FALSE(cancelEnabled);
    EXPECT_EQ(cursor, Qt::WaitCursor);
}

// Ecriture sends the header and reads it back without erasing the probe. The 30 is confirmed,
// "Ecriture du header terminée." follows, and the traffic ends with "RHSL" instead of the
// initialisation's longer tail. The editor stays open.
TEST_F(EditorExchange, EcritureWritesVerifiesAndSaysSo) {
    grantMaintenance();
    run("Parametrage");
    ASSERT_TRUE(init->isVisible());
    // The fields start from the probe's own values, so only the period differs. setFields takes
    // the whole set the lambda builds.
    init->setFields([this] {
        ParameterFields f = fields_of(probe);
        f[eep_param_46] = "30";
        return f;
    }());
    boxes.answers[QStringLiteral("La période")] = Yes;
    QTest::mouseClick(init->WriteParamButton, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("La période de mesure choisie est : 30 minutes"),
                                          QStringLiteral("Ecriture du header terminée.")}));
    EXPECT_EQ(probe.stored.value(entry::Period), "30");
    EXPECT_THAT(port.sent, ::testing::EndsWith("PROBE_TYPE;\x03;RHSL"));
    EXPECT_FALSE(probe.erased);
    EXPECT_TRUE(init->isVisible());
    expectRestored(init->WriteParamButton);
    // The wait cursor is also gone from PanelButton1, not only from the button that was clicked.
    EXPECT_NE(init->PanelButton1->cursor().shape(), Qt::WaitCursor);
}

TEST_F(EditorExchange, EcritureAnsweredNoSendsNothing) {
    grantMaintenance();
    run("Parametrage");
    init->edit(eep_param_46)->setText(QStringLiteral("60"));
    // Answering No to the period question ends Ecriture with that single box and no traffic.
    boxes.answers[QStringLiteral("La période")] = No;
    init->WriteParamButtonClick();
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(port.sent, "");
}

TEST_F(EditorExchange, EcritureWhoseReadBackDiffersSaysSo) {
    grantMaintenance();
    run("Parametrage");
    init->setFields(fields_of(probe));
    // Entry 57 reads back different. The warning box shows, and the traffic ends at the read-back
    // "RHSL" with nothing after it.
    probe.differingEntry = 57;
    boxes.answers[QStringLiteral("La période")] = Yes;
    init->WriteParamButtonClick();
    EXPECT_EQ(boxes.texts().back(), QStringLiteral("Erreur d'écriture du header"));
    EXPECT_EQ(boxes.boxes.back().icon, QMessageBox::Warning);
    EXPECT_THAT(port.sent, ::testing::EndsWith("RHSL"));
    expectRestored(init->WriteParamButton);
}

// Entries the probe keeps as text but every later reading converts: what does not convert,
// an empty entry or a command byte is named before the probe is reached.
TEST_F(EditorExchange, EcritureRefusesWhatCannotBeSentNamingTheField) {
    grantMaintenance();
    run("Parametrage");
    struct Case {
        int field;
        QString typed;
        const char* said;
    };
    // Four refusals, each naming the field by its label in the box: an empty numeric entry, "1e",
    // which is not a complete number, an empty probe number, and an escape byte at position 3 of
    // the probe number.
    for (const Case& c :
         {Case{flash_param_6, QString(),
               "'' n'est pas une valeur numérique correcte (champ « Radon 2, Bruit de fond »)"},
          Case{
              flash_param_24, QStringLiteral("1e"),
              "'1e' n'est pas une valeur numérique correcte (champ « Coefficients Pression, b2 »)"},
          Case{flash_param_1, QString(), "Le champ « Sonde n° » ne peut pas être vide"},
          Case{
              flash_param_1, QStringLiteral("01\x1bSM"),
              "Caractère de contrôle (code 27, position 3) interdit dans le champ « Sonde n° »"}}) {
        // The fields are reset from the probe on each round, so only the one typed field is wrong.
        init->setFields(fields_of(probe));
        init->edit(c.field)->setText(c.typed);
        // The boxes are cleared on each round, so the period question is box 0 and the refusal box
        // 1 again.
        boxes.boxes.clear();
        boxes.answers[QStringLiteral("La période")] = Yes;
        init->WriteParamButtonClick();
        ASSERT_EQ(boxes.boxes.size(), 2u) << c.said;
        EXPECT_EQ(boxes.texts()[1], QString::fromUtf8(c.said));
        EXPECT_EQ(boxes.boxes[1].icon, QMessageBox::Critical);
        EXPECT_EQ(port.sent, "") << c.said;
        expectRestored(init->WriteParamButton);
    }
}

// The probe stops echoing partway through the send. The send is interrupted after the probe's
// parameters were already erased, so its stored probe number is empty and the message asks for a
// new write.
TEST_F(EditorExchange, EcritureToAProbeThatStopsEchoingSaysItsParametersAreErased) {
    grantMaintenance();
    run("Parametrage");
    init->setFields(fields_of(probe));
    probe.echo = false;
    boxes.answers[QStringLiteral("La période")] = Yes;
    init->WriteParamButtonClick();
    EXPECT_EQ(boxes.texts().back(),
              QStringLiteral("Erreur d'écriture du header : la sonde ne renvoie plus les octets "
                             "envoyés, l'envoi des paramètres a été interrompu.\nLes paramètres de "
                             "la sonde ont été effacés : ils doivent être écrits de nouveau."));
    EXPECT_EQ(boxes.boxes.back().icon, QMessageBox::Warning);
    EXPECT_EQ(probe.stored.value(entry::ProbeNumber), "");
    expectRestored(init->WriteParamButton);
}

TEST_F(EditorExchange, LectureShowsTheProbesParametersWithTheWriteOffered) {
    grantMaintenance();
    run("Parametrage");
    // The title is changed first, so the test can show that Lecture sets it back to
    // "Initialisation".
    init->setWindowTitle(QStringLiteral("autre"));
    QTest::mouseClick(init->ReadParamButton, Qt::LeftButton);
    // Lecture's traffic is only this short sequence, and no box is shown. The fields then hold the
    // probe's values, the Ecriture panel is shown with its write button usable, and Init is
    // hidden.
    EXPECT_EQ(port.sent, Esc + "SLIDRHSL");
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(init->windowTitle(), QStringLiteral("Initialisation"));
    EXPECT_EQ(text(flash_param_1), QStringLiteral("0142"));
    EXPECT_EQ(text(eep_param_45), QStringLiteral("2000"));
    EXPECT_TRUE(init->PanelButton1->isVisible());
    EXPECT_TRUE(init->WriteParamButton->isEnabled());
    EXPECT_FALSE(init->InitButton->isVisible());
    expectRestored(init->ReadParamButton);
}

// With a corrupt header there is a single box, and the 777 typed before the read is still in the
// field, because nothing was overwritten.
TEST_F(EditorExchange, ACorruptHeaderAtLectureLeavesTheFieldsAsTheyWere) {
    grantMaintenance();
    run("Parametrage");
    init->edit(flash_param_1)->setText(QStringLiteral("777"));
    probe.corruptHeader = true;
    init->ReadParamButtonClick();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("Le header de la sonde est corrompu.")));
    EXPECT_EQ(text(flash_param_1), QStringLiteral("777"));
    expectRestored(init->ReadParamButton);
}

} // namespace
