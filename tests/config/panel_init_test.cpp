// The parameter editor: the view of the sample file, the parameter setting after the
// maintenance password, the initialisation set-up, the fields each level may change,
// "Sauver" and "Charger", and the fields kept in "Talvex2.ini".
#include "app/panel_main.h"
#include "app/panel_password.h"
#include "base/ini_file.h"
#include "config/panel_init.h"
#include "config/parameter_file.h"
#include "data/standard_header.h"
#include "display/panel_display.h"
#include "support/test_support.h"
#include "support/widget_support.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::testing;
using namespace talvex::field;

namespace {

// The sample file from the source tree's packaging; the view-mode test checks values read from it.
fs::path sampleFile() { return fs::path(TALVEX2_SOURCE_DIR) / "packaging" / "samples" / "sample.bm2"; }

// When the next file dialog shows, records the folder it opened in and accepts `file`.
std::shared_ptr<QString> answerFileDialogIn(const QString& file) {
    // Both values are shared so they outlive this function. The lambda also holds poll itself,
    // which is how it can schedule itself again.
    auto folder = std::make_shared<QString>();
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [folder, poll]() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
                *folder = dialog->directory().absolutePath();
                return;
            }
        // It polls again every 5 ms until a visible QFileDialog exists, and stops at the first one
        // found.
        QTimer::singleShot(5, *poll);
    };
    // The first poll is posted from the event loop. A modal dialog runs its own loop, so the
    // timers still fire while it is open.
    QTimer::singleShot(0, *poll);
    answerNextFileDialog(file);
    return folder;
}

// Each test gets a fresh scratch folder. The settings, the work directory and the per-user config
// all point into it, so "Talvex2.ini" is read and written there.
class Editor : public ::testing::Test {
  protected:
    Editor() {
        session.settings = load_app_settings(dir.path(), dir.path());
        session.working.directory = dir.path();
        session.where.perUserConfig = dir / "user.conf";
        window = std::make_unique<TForm_Main>(session);
        // The editor belongs to the main window. It must be fetched again whenever window is
        // rebuilt, as the restart test does.
        init = window->formInit();
    }

    QString text(int f) const { return init->edit(f)->text(); }

    // Level 2 is what enables "Parametrage" and the fields reserved for maintenance.
    void grantMaintenance() {
        window->action("Identification")->trigger();
        window->formPassword()->MaskEdit_Password->setText(QStringLiteral("vostel42"));
        window->formPassword()->OKButtonClick();
        ASSERT_EQ(session.AccessLevel, 2);
    }

    // The seven tab pages in display order, used to check that every page is enabled or every page
    // disabled.
    std::vector<QWidget*> pages() const {
        return {init->TabSheet_general, init->TabSheet_Radon,  init->TabSheet_Pression,
                init->TabSheet_Temperature, init->TabSheet_Humidite, init->TabSheet_Gsm,
                init->TabSheet_Commentaires};
    }

    std::string stored(const char* key) const {
        return IniFile(dir / "Talvex2.ini").readString("PARAMETERS", key, "<none>");
    }

    // Members are destroyed in reverse order: window first, then session, then dir. The folder is
    // therefore removed only after both are gone.
    ScratchDir dir;
    Session session;
    std::unique_ptr<TForm_Main> window;
    TForm_Init* init = nullptr;
};

} // namespace

TEST_F(Editor, ViewModeShowsTheSampleFileReadOnly) {
    ASSERT_TRUE(window->OuvrirFichier(QString::fromStdString(sampleFile().string())));
    window->displayOptions()->close();
    window->action("ParametresSonde")->trigger();

    ASSERT_TRUE(init->isVisible());
    EXPECT_FALSE(window->isEnabled());
    EXPECT_EQ(init->windowTitle(), QStringLiteral("Paramètres"));
    QStringList tabs;
    for (int i = 0; i < init->PageControl->count(); ++i)
        tabs << init->PageControl->tabText(i);
    // The tab texts are pinned with their padding spaces.
    EXPECT_EQ(tabs, (QStringList{"  Général  ", "    Radon    ", "   Pression   ", " Temperature ",
                                 "  Humidite  ", " Option GSM ", " Commentaires "}));
    // In view mode every page is disabled and OK is the only button shown, so nothing can be
    // changed.
    for (QWidget* page : pages())
        EXPECT_FALSE(page->isEnabled()) << page->objectName().toStdString();
    EXPECT_TRUE(init->OKButton->isVisible());
    for (QWidget* hidden : {static_cast<QWidget*>(init->CANCELButton), static_cast<QWidget*>(init->InitButton),
                            init->PanelButton1, init->PanelButton2, static_cast<QWidget*>(init->Bevel4)})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();

    EXPECT_EQ(text(pic_param), QStringLiteral("2.4"));
    EXPECT_EQ(text(flash_param_1), QStringLiteral("0142"));
    EXPECT_EQ(text(flash_param_2), QStringLiteral("1.5"));
    EXPECT_TRUE(init->flash_param_10_items[1]->isChecked());
    EXPECT_TRUE(init->GSM_Mode_items[1]->isChecked());
    EXPECT_EQ(text(flash_param_11), QStringLiteral("8"));
    EXPECT_EQ(text(flash_param_12), QStringLiteral("18"));
    EXPECT_TRUE(init->days[0]->isChecked());
    EXPECT_FALSE(init->days[6]->isChecked());
    EXPECT_EQ(text(flash_param_38_39), QStringLiteral("06/2025"));
    EXPECT_EQ(text(virtual_param_1), QStringLiteral("06/2026"));
    EXPECT_EQ(text(eep_param_45), QStringLiteral("672"));
    EXPECT_EQ(text(eep_param_47), QStringLiteral("6.0"));
    EXPECT_EQ(text(eep_param_48), QStringLiteral("3.3"));
    EXPECT_EQ(text(eep_param_49_51), QStringLiteral("02/11/26"));
    EXPECT_EQ(text(eep_param_52_53), QStringLiteral("00:00"));
    EXPECT_EQ(init->flash_param_44->toPlainText(), QStringLiteral("Cave Nord\nSite de Lyon"));

    // OK hides it; hiding keeps the fields in "Talvex2.ini".
    QTest::mouseClick(init->OKButton, Qt::LeftButton);
    EXPECT_FALSE(init->isVisible());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(stored("flash_param_1"), "0142");
    // The comment's line break is stored as a tab in the ini file.
    EXPECT_EQ(stored("flash_param_44"), "Cave Nord\tSite de Lyon");
    EXPECT_EQ(stored("flash_param_11"), "8");
}

TEST_F(Editor, ParameterSettingAfterTheMaintenancePassword) {
    // "Parametrage" stays disabled until the maintenance password is given.
    EXPECT_FALSE(window->action("Parametrage")->isEnabled());
    grantMaintenance();
    init->edit(flash_param_1)->setText(QStringLiteral("0777"));
    window->action("Parametrage")->trigger();

    ASSERT_TRUE(init->isVisible());
    EXPECT_FALSE(window->isEnabled());
    EXPECT_EQ(init->windowTitle(), QStringLiteral("Initialisation"));
    // The editor keeps its contents between openings, so the value typed while it was closed is
    // still there.
    EXPECT_EQ(text(flash_param_1), QStringLiteral("0777")); // the fields keep their contents
    for (QWidget* page : pages())
        EXPECT_TRUE(page->isEnabled());
    for (QWidget* shown : {init->PanelButton1, init->PanelButton2, static_cast<QWidget*>(init->Bevel4)})
        EXPECT_TRUE(shown->isVisible()) << shown->objectName().toStdString();
    for (QPushButton* hidden : {init->OKButton, init->CANCELButton, init->InitButton})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_TRUE(init->WriteParamButton->isEnabled());
    // A sample of fields from several tabs that level 2 may edit. pic_param passes the check below
    // whether it is disabled or only read-only.
    for (int f : {flash_param_1, flash_param_2, flash_param_18, flash_param_31, eep_param_46,
                  eep_param_47, eep_param_57, flash_param_43})
        EXPECT_TRUE(init->edit(f)->isEnabled()) << text_field(f).name;
    EXPECT_TRUE(init->flash_param_10->isEnabled());
    EXPECT_FALSE(init->edit(pic_param)->isEnabled() && !init->edit(pic_param)->isReadOnly());
    EXPECT_FALSE(init->edit(virtual_param_1)->isEnabled());

    // Closed by its title bar: hidden, fields kept.
    init->close();
    EXPECT_FALSE(init->isVisible());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(stored("flash_param_1"), "0777");
}

TEST_F(Editor, FieldsFollowTheLevelTheLinkAndTheGsmChoices) {
    struct Case {
        int level, connection;
        // level is the access level and connection the connection type. gsmOrCable picks link
        // choice index 1 and programmed picks GSM mode index 1. The remaining four are the
        // expected enabled states of the radon coefficient, the period and comment, the GSM mode
        // group, and the schedule fields.
        bool gsmOrCable, programmed;
        bool radon, period, gsmMode, schedule;
    };
    const ProbeHeader header = example_header("24", 0);
    // The rows trace the rules. At level 1 over the call (second row) even the period is off.
    // Level 2 over the call (fourth row) opens the GSM mode but not the schedule. Level 1 on the
    // cable with programmed GSM (fifth row) opens the schedule.
    for (const Case& c : {Case{1, 0, false, false, false, true, false, false},
                          Case{1, 1, true, true, false, false, false, false},
                          Case{2, 0, false, false, true, true, false, false},
                          Case{2, 1, true, true, true, true, true, false},
                          Case{1, 0, true, true, false, true, false, true},
                          Case{2, 0, true, false, true, true, true, false}}) {
        session.AccessLevel = c.level;
        session.settings.ConnectionType = c.connection;
        // prepareAfterReadMode runs on each round, so every row starts from the same header. The
        // radios are set after it, so the row's choices are the ones in force when the states are
        // read.
        ASSERT_TRUE(init->prepareAfterReadMode(header));
        init->flash_param_10_items[c.gsmOrCable ? 1 : 0]->setChecked(true);
        init->GSM_Mode_items[c.programmed ? 1 : 0]->setChecked(true);
        const std::string what = "level " + std::to_string(c.level) + " link " +
                                 std::to_string(c.connection) + " C " + std::to_string(c.gsmOrCable) +
                                 " P " + std::to_string(c.programmed);
        EXPECT_EQ(init->edit(flash_param_2)->isEnabled(), c.radon) << what;
        EXPECT_EQ(init->edit(eep_param_46)->isEnabled(), c.period) << what;
        EXPECT_EQ(init->flash_param_44->isEnabled(), c.period) << what;
        EXPECT_EQ(init->GSM_Mode->isEnabled(), c.gsmMode) << what;
        EXPECT_EQ(init->days[2]->isEnabled(), c.schedule) << what;
        EXPECT_EQ(init->edit(flash_param_11)->isEnabled(), c.schedule) << what;
        // Ecriture is offered only on the cable, that is, exactly when the connection type is 0.
        EXPECT_EQ(init->WriteParamButton->isEnabled(), c.connection == 0) << what;
        // The start is always editable.
        EXPECT_TRUE(init->edit(eep_param_49_51)->isEnabled()) << what;
    }
}

TEST_F(Editor, InitialisationSetUpAndAnnuler) {
    // Entries 49 to 51 are year, month and day, and 52 to 53 hour and minute. So 20, 3, 12 are
    // shown as "12/03/20", and 10, 30 as "10:30".
    ProbeHeader header = example_header("24", 0);
    header.setValue(49, "20");
    header.setValue(50, "3");
    header.setValue(51, "12");
    header.setValue(52, "10");
    header.setValue(53, "30");
    // The progress bar is set to 40 beforehand, so the test can show that the preparation puts it
    // back to 0.
    init->ProgressBar->setValue(40);
    ASSERT_TRUE(init->prepareInitialisationMode(header));
    init->show();
    EXPECT_EQ(init->windowTitle(), QStringLiteral("Initialisation"));
    EXPECT_EQ(text(eep_param_49_51), QStringLiteral("12/03/20"));
    EXPECT_EQ(text(eep_param_52_53), QStringLiteral("10:30"));
    EXPECT_EQ(init->ProgressBar->value(), 0);
    EXPECT_TRUE(init->InitButton->isVisible() && init->InitButton->isEnabled());
    EXPECT_TRUE(init->CANCELButton->isVisible() && init->CANCELButton->isEnabled());
    for (QWidget* hidden : {static_cast<QWidget*>(init->OKButton), init->PanelButton1,
                            init->PanelButton2, static_cast<QWidget*>(init->Bevel4)})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();

    // "Parametre" is off while the initialisation editor is up. "Annuler" hides the editor and
    // gives the action back.
    EXPECT_FALSE(window->action("Parametre")->isEnabled());
    QTest::mouseClick(init->CANCELButton, Qt::LeftButton);
    EXPECT_FALSE(init->isVisible());
    EXPECT_TRUE(window->action("Parametre")->isEnabled());
}

// A start date of 0/0/0 does not convert. prepareViewMode returns false, a critical box names the
// date and entries 49, 50 and 51, and the editor is never shown. The 12 typed in eep_param_57
// shows which fields the failed preparation did overwrite.
TEST_F(Editor, AnEntryThatDoesNotConvertIsReportedAndTheEditorStaysClosed) {
    ProbeHeader header = example_header("24", 0);
    header.setValue(49, "0");
    header.setValue(50, "0");
    header.setValue(51, "0");
    init->edit(eep_param_57)->setText(QStringLiteral("12"));
    auto seen = answerNextMessageBox(QStringLiteral("OK"));
    EXPECT_FALSE(init->prepareViewMode(header));
    EXPECT_EQ(seen->icon, QMessageBox::Critical);
    EXPECT_TRUE(seen->text.contains(QStringLiteral("0/0/0"))) << seen->text.toStdString();
    EXPECT_TRUE(seen->text.contains(QStringLiteral("49, 50 et 51"))) << seen->text.toStdString();
    EXPECT_FALSE(init->isVisible());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(text(eep_param_48), QStringLiteral("3.3"));   // filled before the start date
    EXPECT_EQ(text(eep_param_57), QStringLiteral("12"));    // after it
}

// The first save opens in the scratch folder, and "savepardir" then records where it went. The
// load opens in "openpardir", set here to "loaded" in advance, and afterwards records the folder
// of the loaded file.
TEST_F(Editor, SauverAndChargerWithTheirFolders) {
    fs::create_directories(dir / "saved");
    fs::create_directories(dir / "loaded");
    IniFile settings(dir / "Talvex2.ini");
    settings.writeString("DIRECTORY", "openpardir", (dir / "loaded").string());
    settings.save();
    grantMaintenance();
    window->action("Parametrage")->trigger();
    init->edit(flash_param_1)->setText(QStringLiteral("0142"));
    init->GSM_Mode_items[0]->setChecked(true);
    init->flash_param_44->setPlainText(QStringLiteral("Cave\nNord"));

    // Saved under a ".txt" name: written as ".par", in the default folder the first time.
    auto saveFolder = answerFileDialogIn(QString::fromStdString((dir / "saved" / "sonde.txt").string()));
    QTest::mouseClick(init->SaveParamButton, Qt::LeftButton);
    EXPECT_EQ(*saveFolder, QString::fromStdString(dir.path().string()));
    ASSERT_TRUE(fs::exists(dir / "saved" / "sonde.par"));
    EXPECT_FALSE(fs::exists(dir / "saved" / "sonde.txt"));
    const IniFile par(dir / "saved" / "sonde.par");
    EXPECT_EQ(par.readString("PARAMETERS", "flash_param_1", ""), "0142");
    EXPECT_EQ(par.readString("PARAMETERS", "flash_param_11", ""), "0");
    EXPECT_EQ(par.readString("PARAMETERS", "flash_param_44", ""), "Cave\tNord");
    EXPECT_EQ(IniFile(dir / "Talvex2.ini").readString("DIRECTORY", "savepardir", ""),
              (dir / "saved").string());

    // The next save opens where the last one went; the load in the folder of the last load.
    auto again = answerFileDialogIn(QString());
    // Only the folder this second dialog opens in is checked.
    QTest::mouseClick(init->SaveParamButton, Qt::LeftButton);
    EXPECT_EQ(*again, QString::fromStdString((dir / "saved").string()));

    // The fields are changed before the load, so the load visibly puts back 0142, the two-line
    // comment and GSM mode 0.
    init->edit(flash_param_1)->setText(QStringLiteral("9"));
    init->flash_param_44->setPlainText(QStringLiteral("autre"));
    init->GSM_Mode_items[1]->setChecked(true);
    auto loadFolder = answerFileDialogIn(QString::fromStdString((dir / "saved" / "sonde.par").string()));
    QTest::mouseClick(init->LoadParamButton, Qt::LeftButton);
    EXPECT_EQ(*loadFolder, QString::fromStdString((dir / "loaded").string()));
    EXPECT_EQ(text(flash_param_1), QStringLiteral("0142"));
    EXPECT_EQ(init->flash_param_44->toPlainText(), QStringLiteral("Cave\nNord"));
    EXPECT_TRUE(init->GSM_Mode_items[0]->isChecked());
    EXPECT_EQ(text(flash_param_11), QStringLiteral("14"));
    EXPECT_EQ(text(flash_param_12), QStringLiteral("18"));
    EXPECT_EQ(IniFile(dir / "Talvex2.ini").readString("DIRECTORY", "openpardir", ""),
              (dir / "saved").string());
}

TEST_F(Editor, FieldsComeBackAtTheNextStart) {
    init->edit(flash_param_1)->setText(QStringLiteral("0555"));
    init->days[3]->setChecked(true);
    // Hiding is what stores the fields. Shown and then hidden before the reset, they are read back
    // by the rebuilt window.
    init->show();
    init->hide();
    window.reset();
    window = std::make_unique<TForm_Main>(session);
    init = window->formInit();
    EXPECT_EQ(text(flash_param_1), QStringLiteral("0555"));
    EXPECT_TRUE(init->days[3]->isChecked());
}

TEST_F(Editor, ALoadedTextLongerThanItsFieldIsKeptWhole) {
    // setFields keeps loaded texts whole even when they are longer than typing allows. The probe
    // number, for example, accepts at most 15 typed characters, but the 20 sevens stay.
    ParameterFields fields = init->fields();
    fields[flash_param_1] = std::string(20, '7');
    fields[flash_param_2] = "123456";
    init->setFields(fields);
    EXPECT_EQ(init->fields()[flash_param_1], std::string(20, '7'));
    EXPECT_EQ(init->fields()[flash_param_2], "123456");
}

// The longest refusals are longer than the window is wide: they wrap, whole, inside it.
TEST_F(Editor, ALongRefusalIsShownWholeOnTheStatusLine) {
    grantMaintenance();
    window->action("Parametrage")->trigger();
    ASSERT_TRUE(init->isVisible());
    init->PageControl->setCurrentWidget(init->TabSheet_Pression);
    QLineEdit* edit = init->edit(flash_param_18);
    edit->clear();
    // The "x" of "1x" is refused, which puts the long refusal for this field on the status line.
    QTest::keyClicks(edit, QStringLiteral("1x"));
    QCoreApplication::processEvents();
    const QString said = init->StatusBar->currentMessage();
    ASSERT_TRUE(said.startsWith(QStringLiteral("Caractère refusé"))) << said.toStdString();
    // The window grows to show the lines, over a few posted layout events.
    for (QSize before; before != init->size();) {
        before = init->size();
        QCoreApplication::processEvents();
    }

    const QLabel* shown = nullptr;
    // Only a visible label showing the exact message counts; the last one found is kept.
    for (const QLabel* label : init->StatusBar->findChildren<QLabel*>())
        if (label->isVisible() && label->text() == said)
            shown = label;
    ASSERT_NE(shown, nullptr) << "no line shows the whole message";
    // Longer than one line of the window: it takes several, all of them inside the window.
    EXPECT_GT(shown->fontMetrics().horizontalAdvance(said), shown->width());
    EXPECT_GE(shown->height(), shown->heightForWidth(shown->width()));
    EXPECT_TRUE(init->rect().contains(QRect(shown->mapTo(init, QPoint(0, 0)), shown->size())));
}

// A number typed with the decimal comma keeps its value, a sign goes where the entry may be
// negative, and a character refused is said on the status line, never dropped silently.
TEST_F(Editor, TypedNumbersKeepTheirValueOrTheRefusalIsSaid) {
    grantMaintenance();
    window->action("Parametrage")->trigger();
    struct Typed {
        int field;
        const char* keys;
        const char* shown;
        const char* said; // the status line, nullptr when nothing was refused
    };
    for (const Typed& t : {
             // A decimal comma is shown as a point ("0,5" becomes "0.5"). A minus sign is kept
             // only where the entry may be negative: "-5" in the period field keeps only 5. A
             // length limit stops "1234" at "123" and the probe number at 15 characters.
             Typed{flash_param_3, "0,5", "0.5", nullptr},
             Typed{flash_param_9, "-12", "-12", nullptr},
             Typed{flash_param_18, "-1,5e-3", "-1.5e-3", nullptr},
             Typed{flash_param_31, "0,125", "0.125", nullptr},
             Typed{eep_param_47, "2,5", "2.5", nullptr},
             Typed{flash_param_2, "1a", "1",
                   "Caractère refusé : « Radon 1, Coef Radon » accepte un nombre positif de 4 "
                   "caractères au plus, avec le point ou la virgule décimale."},
             Typed{eep_param_46, "-5", "5",
                   "Caractère refusé : « Période d'acquisition en minutes » accepte un nombre "
                   "entier positif de 3 chiffres au plus."},
             Typed{flash_param_9, "1234", "123",
                   "Caractère refusé : « Ajustement Pression » accepte un nombre entier de 3 "
                   "caractères au plus, avec son signe."},
             Typed{flash_param_1, "1234567890123456", "123456789012345",
                   "Caractère refusé : « Sonde n° » accepte 15 caractères au plus."},
         }) {
        QLineEdit* edit = init->edit(t.field);
        ASSERT_TRUE(edit->isEnabled()) << t.keys;
        edit->clear();
        // The status line is cleared for each row, so a message left by the previous row is not
        // read as this row's.
        init->StatusBar->clearMessage();
        QTest::keyClicks(edit, QString::fromLatin1(t.keys));
        EXPECT_EQ(edit->text(), QString::fromLatin1(t.shown)) << t.keys;
        EXPECT_EQ(init->StatusBar->currentMessage(), t.said ? QString::fromUtf8(t.said) : QString())
            << t.keys;
    }
}

// The next maintenance is the last date plus the interval in years: 03/2019 plus 2 gives 03/2021.
// The 01/2001 placed first shows whether a recomputation happened.
TEST_F(Editor, LeavingADateFieldRecomputesTheNextMaintenance) {
    init->edit(flash_param_38_39)->setText(QStringLiteral("03/2019"));
    init->edit(flash_param_40)->setText(QStringLiteral("2"));
    init->edit(virtual_param_1)->setText(QStringLiteral("01/2001"));
    // The window losing the focus is not leaving the field.
    QFocusEvent windowLeft(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(init->edit(flash_param_38_39), &windowLeft);
    EXPECT_EQ(text(virtual_param_1), QStringLiteral("01/2001"));
    // Leaving a field by Tab recomputes the date, even when the field left is the start time
    // rather than one of the date fields.
    QFocusEvent tabbed(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(init->edit(eep_param_52_53), &tabbed);
    EXPECT_EQ(text(virtual_param_1), QStringLiteral("03/2021"));

    // With the interval empty, leaving a field brings up a critical box, and the previous 03/2021
    // is kept.
    init->edit(flash_param_40)->clear();
    auto seen = answerNextMessageBox(QStringLiteral("OK"));
    QApplication::sendEvent(init->edit(flash_param_38_39), &tabbed);
    EXPECT_EQ(seen->icon, QMessageBox::Critical);
    EXPECT_EQ(text(virtual_param_1), QStringLiteral("03/2021"));
}

TEST_F(Editor, EnterInTheCommentInsertsNoLine) {
    init->flash_param_44->setPlainText(QStringLiteral("Cave"));
    init->flash_param_44->moveCursor(QTextCursor::End);
    // A plain Return inserts nothing in the comment; Ctrl+Return inserts the line break.
    QTest::keyClick(init->flash_param_44, Qt::Key_Return);
    EXPECT_EQ(init->flash_param_44->toPlainText(), QStringLiteral("Cave"));
    QTest::keyClick(init->flash_param_44, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(init->flash_param_44, QStringLiteral("Nord"));
    EXPECT_EQ(init->flash_param_44->toPlainText(), QStringLiteral("Cave\nNord"));
}

TEST_F(Editor, ALanguageSwitchRestoresTheKeptFields) {
    // The English module is copied under the base name the window is given, with an ".ENG" suffix.
    const fs::path module = fs::path(TALVEX2_BINARY_DIR) / "qm" / "talvex2_en.qm";
    ASSERT_TRUE(fs::exists(module)) << module;
    fs::copy_file(module, dir / "talvex2.ENG");
    window->setLanguageModuleBase(QString::fromStdString((dir / "talvex2").string()));
    init->edit(flash_param_1)->setText(QStringLiteral("0321"));
    init->show();
    init->hide();
    // This text is typed after the hide, so it was never stored. The language switch must replace
    // it with the 0321 stored at the hide.
    init->edit(flash_param_1)->setText(QStringLiteral("typed, not kept"));
    window->action("Anglais")->trigger();
    // Posted events are delivered so the language change and the restored fields have taken effect
    // before the check.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(text(flash_param_1), QStringLiteral("0321"));
}

// The two fields the probe fills look read-only, unlike the fields to type in beside them.
TEST_F(Editor, TheFieldsTheUserCannotChangeLookIt) {
    grantMaintenance();
    window->action("Parametrage")->trigger();
    ASSERT_TRUE(init->isVisible());
    QLineEdit* typed = init->edit(eep_param_46);
    for (int f : {pic_param, eep_param_45}) {
        QLineEdit* field = init->edit(f);
        EXPECT_TRUE(field->isReadOnly()) << text_field(f).name;
        // What is drawn inside the frame: the window's colour, not the typing fields' white.
        const QImage image = field->grab().toImage();
        // The pixel 4 from the right edge, at mid-height, lies inside the frame and past any text,
        // so it shows the field's background colour.
        const QColor inside = image.pixelColor(image.width() - 4, image.height() / 2);
        EXPECT_EQ(inside, init->palette().color(QPalette::Window)) << text_field(f).name;
        const QImage typing = typed->grab().toImage();
        EXPECT_NE(inside, typing.pixelColor(typing.width() - 4, typing.height() / 2));
    }
    init->close();
}
