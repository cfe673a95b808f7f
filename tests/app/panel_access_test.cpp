// The " Maintenance " menu: the password window with the fixed, temporary and wrong
// passwords, the administrator window that creates and tests temporary passwords, and the
// access mode that grants "Paramétrage" at start-up.
#include "app/access_codes.h"
#include "app/panel_admin.h"
#include "app/panel_main.h"
#include "app/panel_password.h"
#include "base/ini_file.h"
#include "data/instant.h"
#include "support/test_support.h"
#include "support/widget_support.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::testing;

namespace {

// Injected into the password window through its today hook, so temporary passwords are judged
// against 15/03/2025 and not against the clock.
const long Today = days_from_civil(2025, 3, 15);

class Maintenance : public ::testing::Test {
  protected:
    Maintenance() {
        // Settings and the per-user store both point into the scratch folder, so each test starts
        // from an empty configuration.
        session.settings = load_app_settings(dir.path(), dir.path());
        session.working.directory = dir.path();
        session.where.perUserConfig = dir / "config" / "Orvane" / "Talvex2.conf";
    }

    // Each call builds a new main window and destroys the previous one. The today hook is set
    // right after construction, before any password can be typed.
    TForm_Main& open() {
        window = std::make_unique<TForm_Main>(session);
        window->formPassword()->today = [] { return Today; };
        return *window;
    }

    // Must run before open(), because the access mode is read only when the main window starts
    // (see the Auto tests). The folders are created here first.
    void setStoredAccess(const std::string& value) {
        fs::create_directories(session.where.perUserConfig.parent_path());
        IniFile store(session.where.perUserConfig);
        store.writeString("Settings", "Access", value);
        store.save();
    }

    // " Maintenance ", the password typed, then Enter.
    void typePassword(const QString& text) {
        // Enter in the field submits the password without clicking a button.
        window->action("Identification")->trigger();
        QLineEdit* field = window->formPassword()->MaskEdit_Password;
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // The enabled state of the "Parametrage" action is how these tests observe the access level in
    // the menus.
    bool parametrage() { return window->action("Parametrage")->isEnabled(); }

    ScratchDir dir;
    Session session;
    std::unique_ptr<TForm_Main> window;
};

} // namespace

TEST_F(Maintenance, ThePasswordWindowOpensEmptyWithTheMainWindowDisabled) {
    open();
    // Text left in the field from before must be cleared when the window opens.
    window->formPassword()->MaskEdit_Password->setText(QStringLiteral("left over"));
    window->action("Identification")->trigger();
    TForm_Password* password = window->formPassword();
    EXPECT_TRUE(password->isVisible());
    EXPECT_EQ(password->windowTitle(), QStringLiteral("Talvex 2 - Identification"));
    EXPECT_EQ(password->MaskEdit_Password->text(), QString());
    EXPECT_EQ(password->MaskEdit_Password->maxLength(), 16);
    EXPECT_EQ(password->MaskEdit_Password->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(window->isEnabled());
    // Cancelling hides the window, re-enables the main window and leaves the access level at 1.
    QTest::mouseClick(password->CancelButton, Qt::LeftButton);
    EXPECT_FALSE(password->isVisible());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(session.AccessLevel, 1);
}

TEST_F(Maintenance, TheMaintenancePasswordEnablesParametrageForTheRun) {
    open();
    EXPECT_FALSE(parametrage());
    typePassword(QStringLiteral("vostel42"));
    EXPECT_EQ(session.AccessLevel, 2);
    EXPECT_TRUE(parametrage());
    EXPECT_FALSE(window->formPassword()->isVisible());
    EXPECT_TRUE(window->isEnabled());
    // A language switch returns the menus to their start, not the access level.
    window->ReloadWindows();
    EXPECT_TRUE(parametrage());
}

TEST_F(Maintenance, WrongAndExpiredPasswordsAreRefusedAndTheWindowStays) {
    // A temporary password that expired yesterday is refused like a wrong one.
    const std::string expired = create_temporary_password(Today - 1);
    for (const QString& text : {QStringLiteral("vostel42 "), QStringLiteral("Vostel42"),
                                QStringLiteral("1234567"), QString::fromStdString(expired)}) {
        open();
        // The answer is queued before typing, because the error box would otherwise wait for a
        // click.
        auto seen = answerNextMessageBox(QStringLiteral("OK"));
        typePassword(text);
        EXPECT_EQ(seen->text, QStringLiteral("Mot de passe erroné !")) << text.toStdString();
        EXPECT_EQ(seen->icon, QMessageBox::Information);
        EXPECT_TRUE(window->formPassword()->isVisible());
        // The refused text stays in the field, and the window is closed by hand before the next
        // loop opens a fresh main window.
        EXPECT_EQ(window->formPassword()->MaskEdit_Password->text(), text);
        EXPECT_EQ(session.AccessLevel, 1);
        EXPECT_FALSE(parametrage());
        window->formPassword()->close();
    }
}

TEST_F(Maintenance, ATemporaryPasswordWorksUpToItsLastDay) {
    open();
    typePassword(QString::fromStdString(create_temporary_password(Today)));
    EXPECT_EQ(session.AccessLevel, 2);
    EXPECT_TRUE(parametrage());
}

TEST_F(Maintenance, TheAdministratorPasswordOpensTheAdministratorWindowOnly) {
    open();
    // The administrator password only opens the administrator window. Access stays at level 1 and
    // the main window stays disabled while it is shown.
    typePassword(QStringLiteral("vostel42918"));
    TForm_Admin* admin = window->formAdmin();
    EXPECT_FALSE(window->formPassword()->isVisible());
    EXPECT_TRUE(admin->isVisible());
    EXPECT_FALSE(window->isEnabled());
    EXPECT_EQ(session.AccessLevel, 1);
    EXPECT_FALSE(parametrage());
    EXPECT_EQ(admin->EditDateLimiteIn->text(), QStringLiteral("01/01/00"));
    EXPECT_EQ(admin->EditPasswordOut->text(), QStringLiteral("0000000"));
    EXPECT_TRUE(admin->EditPasswordOut->isReadOnly());

    // A password created for a date reads back to that date.
    admin->EditDateLimiteIn->setText(QStringLiteral("15/03/25"));
    QTest::mouseClick(admin->ButtonCreatePassword, Qt::LeftButton);
    // Matches the temporary-password table row for 15/03/25.
    EXPECT_EQ(admin->EditPasswordOut->text(), QStringLiteral("0341752"));
    admin->EditPasswordIn->setText(admin->EditPasswordOut->text());
    QTest::mouseClick(admin->ButtonCheckPassword, Qt::LeftButton);
    EXPECT_EQ(admin->EditDateLimiteOut->text(), QStringLiteral("15/03/25"));

    // A date that is not one: the standard error, the result kept.
    auto error = answerNextMessageBox(QStringLiteral("OK"));
    admin->EditDateLimiteIn->setText(QStringLiteral("31/02/25"));
    // The impossible date shows a critical box, and the earlier password stays in the output
    // field.
    QTest::mouseClick(admin->ButtonCreatePassword, Qt::LeftButton);
    EXPECT_EQ(error->icon, QMessageBox::Critical);
    EXPECT_EQ(admin->EditPasswordOut->text(), QStringLiteral("0341752"));

    // A password that is not one.
    auto wrong = answerNextMessageBox(QStringLiteral("OK"));
    // Only the last digit differs from 0341752, so the checksum fails and the date shown from the
    // previous check is kept.
    admin->EditPasswordIn->setText(QStringLiteral("0341753"));
    QTest::mouseClick(admin->ButtonCheckPassword, Qt::LeftButton);
    EXPECT_EQ(wrong->text, QStringLiteral("Mot de passe erroné !"));
    EXPECT_EQ(admin->EditDateLimiteOut->text(), QStringLiteral("15/03/25"));

    admin->CheckBoxAccess->setChecked(true);
    // Closing the window with the box ticked is what writes "Auto" to the per-user store.
    admin->close();
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(IniFile(session.where.perUserConfig).readString("Settings", "Access", ""), "Auto");
    // The mode takes effect at the next start.
    EXPECT_EQ(session.AccessLevel, 1);
    EXPECT_FALSE(parametrage());
}

TEST_F(Maintenance, AutoGrantsAccessAtStartUpUntilTheRunEnds) {
    setStoredAccess("Auto");
    open();
    EXPECT_EQ(session.AccessLevel, 2);
    EXPECT_TRUE(parametrage());
    // The tick box shows the mode read at start-up.
    EXPECT_TRUE(window->formAdmin()->CheckBoxAccess->isChecked());

    // Unticked and closed: "Manuel" for the next start, access kept for this one.
    window->formAdmin()->show();
    window->formAdmin()->CheckBoxAccess->setChecked(false);
    // Unticking and closing stores "Manuel" but does not lower the access already granted for this
    // run.
    window->formAdmin()->close();
    EXPECT_EQ(IniFile(session.where.perUserConfig).readString("Settings", "Access", ""), "Manuel");
    EXPECT_EQ(session.AccessLevel, 2);
    EXPECT_TRUE(parametrage());
}

TEST_F(Maintenance, AnyOtherStoredModeIsManual) {
    for (const char* value : {"Manuel", "auto", ""}) {
        // Each value is stored and a new main window is opened. Only the exact "Auto" grants
        // access, so lowercase and empty stay manual.
        setStoredAccess(value);
        open();
        EXPECT_EQ(session.AccessLevel, 1) << value;
        EXPECT_FALSE(parametrage()) << value;
    }
}

TEST_F(Maintenance, OverTheModemParametrageWaitsForTheCall) {
    // With this connection type a stored "Auto" is not enough: "Parametrage" stays disabled until
    // GsmOnline is set and UpdateComStatus refreshes the menus.
    session.settings.ConnectionType = 1;
    setStoredAccess("Auto");
    open();
    EXPECT_FALSE(parametrage());
    session.GsmOnline = true;
    window->UpdateComStatus();
    EXPECT_TRUE(parametrage());
}
