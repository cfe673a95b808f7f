// The "Communications" dialog: the port list from the system refreshed every second, a
// typed device path, the test open on OK, and the link settings written only when the
// chosen port opens.
#include "base/ini_file.h"
#include "app/panel_main.h"
#include "link/panel_comport.h"
#include "link/scripted_probe.h"
#include "support/test_support.h"
#include "support/widget_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::testing;

namespace {

// Fixture for the Communications dialog: it saves settings naming /dev/ttyS1 at 19200 with
// connection type 0, builds the main window over them, and gives the dialog the scripted port, the
// virtual clock and a port list that the test controls.
class CommunicationsDialog : public ::testing::Test {
  protected:
    CommunicationsDialog() {
        // The file is written before load_app_settings, so the window starts from these values;
        // type=0 is the setting the direct-cable radio item shows as checked.
        write_bytes(dir / "Talvex2.ini", crlf_lines({"[COMPORT]", "number=/dev/ttyS1",
                                                     "speed=19200", "[CONNEXION]", "type=0"}));
        session.settings = load_app_settings(dir.path(), dir.path());
        session.working.directory = dir.path();
        window = std::make_unique<TForm_Main>(session);
        dialog().setTransport(port, clock);
        // The lambda reads the member on each call, so a test changes what the system reports by
        // editing systemPorts and then calling RefreshListePorts.
        dialog().systemPorts = [this] { return systemPorts; };
    }
    TForm_Port& dialog() { return *window->formPort(); }
    std::string settingsText() { return read_bytes(dir / "Talvex2.ini"); }
    // The menu action only asks for the dialog; processing events lets it show before the test
    // looks at it.
    void open() {
        window->action(QStringLiteral("Port"))->trigger();
        QCoreApplication::processEvents();
    }
    // Lists the combo's entries in their order, to compare with systemPorts.
    QStringList items() {
        QStringList names;
        for (int i = 0; i < dialog().ComboBox_Numeroport->count(); ++i)
            names << dialog().ComboBox_Numeroport->itemText(i);
        return names;
    }

    ScratchDir dir;
    Session session;
    std::unique_ptr<TForm_Main> window;
    VirtualClock clock;
    ScriptedProbe port{clock};
    QStringList systemPorts{"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyUSB0"};
};

TEST_F(CommunicationsDialog, OpensOnTheSavedSettingsAndRefreshesThePortListEverySecond) {
    open();
    ASSERT_TRUE(dialog().isVisible());
    EXPECT_EQ(dialog().windowTitle(), "Communications");
    // The main window stays disabled while the dialog is open, and is enabled again when the
    // dialog closes.
    EXPECT_FALSE(window->isEnabled());
    EXPECT_EQ(items(), systemPorts);
    EXPECT_EQ(dialog().ComboBox_Numeroport->currentText(), "/dev/ttyS1");
    EXPECT_TRUE(dialog().directItem->isChecked());
    EXPECT_EQ(dialog().ComboBox_vitesseport->currentText(), "19200");
    EXPECT_EQ(dialog().ComboBox_vitesseport->count(), 16);
    // The modem tab's controls follow the connection type.
    EXPECT_FALSE(dialog().GroupBoxGsm->isEnabledTo(dialog().GroupBoxGsm->parentWidget()));
    EXPECT_TRUE(dialog().TimerRefresh->isActive());
    EXPECT_EQ(dialog().TimerRefresh->interval(), 1000);

    // A USB adapter plugged in: the next refresh lists it, the choice is kept.
    systemPorts << "/dev/ttyUSB1";
    // Calls the timer's slot directly instead of advancing a clock, so the refresh happens at a
    // known point.
    dialog().RefreshListePorts();
    EXPECT_EQ(items(), systemPorts);
    EXPECT_EQ(dialog().ComboBox_Numeroport->currentText(), "/dev/ttyS1");

    dialog().modemItem->setChecked(true);
    EXPECT_TRUE(dialog().GroupBoxGsm->isEnabledTo(dialog().GroupBoxGsm->parentWidget()));
    EXPECT_TRUE(dialog().CheckBoxGsm->isEnabledTo(dialog().CheckBoxGsm->parentWidget()));
}

// /dev/pts/7 is never in the system list, so only the typed edit text can keep it through a
// refresh that also drops /dev/ttyS0.
TEST_F(CommunicationsDialog, TypedDevicePathSurvivesARefreshAndIsSavedWhenItOpens) {
    open();
    dialog().ComboBox_Numeroport->setEditText(QStringLiteral("/dev/pts/7"));
    systemPorts.removeAt(0);
    dialog().RefreshListePorts();
    EXPECT_EQ(dialog().ComboBox_Numeroport->currentText(), "/dev/pts/7");
    dialog().ComboBox_vitesseport->setCurrentText(QStringLiteral("9600"));

    // OK first test-opens the typed port; only when that open succeeds are the name and speed
    // saved and the dialog closed.
    dialog().OKButton->click();
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(dialog().TimerRefresh->isActive());
    // The test open, closed at once.
    EXPECT_EQ(port.opens, 1);
    EXPECT_EQ(port.closes, 2); // the first closes the port as the window is created
    EXPECT_FALSE(port.open);
    EXPECT_EQ(port.name(), "/dev/pts/7");
    // The new port is stored in both the session settings and Talvex2.ini, and the connection type
    // keeps its saved 0.
    EXPECT_EQ(session.settings.portName, "/dev/pts/7");
    IniFile ini(dir / "Talvex2.ini");
    EXPECT_EQ(ini.readString("COMPORT", "number", ""), "/dev/pts/7");
    EXPECT_EQ(ini.readString("COMPORT", "speed", ""), "9600");
    EXPECT_EQ(ini.readInteger("CONNEXION", "type", -1), 0);
    auto* mode = window->findChild<QLabel*>(QStringLiteral("LinkPanel"));
    // With type 0 the status panel names the RS232 cable mode.
    EXPECT_EQ(mode->text(), QString::fromUtf8("MODE : RS232 (Câble)"));
}

TEST_F(CommunicationsDialog, PortThatDoesNotOpenKeepsTheDialogTheOldPortAndTheSettings) {
    open();
    const std::string before = settingsText();
    // Index 2 is /dev/ttyUSB0 in the fixture list; the failed open must leave the port on
    // /dev/ttyS1.
    dialog().ComboBox_Numeroport->setCurrentIndex(2);
    port.failOpen = true;
    dialog().OKButton->click();
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_FALSE(window->isEnabled());
    EXPECT_EQ(settingsText(), before);
    EXPECT_EQ(session.settings.portName, "/dev/ttyS1");
    EXPECT_EQ(port.name(), "/dev/ttyS1");
    EXPECT_FALSE(port.open);
    // A failed open shows a message and leaves no override cursor behind.
    EXPECT_FALSE(dialog().PortStatus->text().isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The settings are written and loaded again because the fixture already loaded a port name; now
// the saved name and the combo are both empty.
TEST_F(CommunicationsDialog, NoPortAtAllTestsAnEmptyNameWhichFails) {
    systemPorts.clear();
    write_bytes(dir / "Talvex2.ini", crlf_lines({"[COMPORT]", "number=", "[CONNEXION]", "type=0"}));
    session.settings = load_app_settings(dir.path(), dir.path());
    open();
    EXPECT_EQ(dialog().ComboBox_Numeroport->count(), 0);
    const std::string before = settingsText();
    port.failOpen = true;
    dialog().OKButton->click();
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_EQ(settingsText(), before);
}

// One way to close the dialog without OK; name becomes the test's suffix.
struct Closing {
    const char* name;
    std::function<void(TForm_Port&)> close;
};
class CommunicationsClosing : public CommunicationsDialog,
                              public ::testing::WithParamInterface<Closing> {};

TEST_P(CommunicationsClosing, GivesTheMainWindowBackAndStopsTheRefreshWithNothingSaved) {
    open();
    const std::string before = settingsText();
    // Choosing /dev/ttyS0 before closing shows that a choice is dropped when the dialog is not
    // confirmed.
    dialog().ComboBox_Numeroport->setCurrentIndex(0);
    GetParam().close(dialog());
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(dialog().TimerRefresh->isActive());
    EXPECT_EQ(settingsText(), before);
    EXPECT_EQ(session.settings.portName, "/dev/ttyS1");
}

// Cancel button, Escape key and window close must all act the same.
INSTANTIATE_TEST_SUITE_P(
    Ways, CommunicationsClosing,
    ::testing::Values(Closing{"annuler", [](TForm_Port& d) { d.CancelButton->click(); }},
                      Closing{"escape", [](TForm_Port& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
                      Closing{"title_bar", [](TForm_Port& d) { d.close(); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

// The dial prefix: the box says what it does and shows it whole; the field takes the one
// digit dialled before the number.
TEST_F(CommunicationsDialog, DialPrefixBoxAndItsOneDigitField) {
    open();
    dialog().modemItem->setChecked(true);
    // The prefix controls sit on the second tab, and are enabled only in modem mode.
    dialog().findChild<QTabWidget*>()->setCurrentIndex(1); // "Modem Local"
    QCoreApplication::processEvents();
    QCheckBox* box = dialog().CheckBoxGsm;
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), QStringLiteral("Composer un indicatif (Standard)"));
    // A box narrower than its size hint would cut off its label.
    EXPECT_GE(box->width(), box->sizeHint().width());
    QLineEdit* prefix = dialog().EditGsmStandard;
    EXPECT_EQ(prefix->maxLength(), 1);
    prefix->clear();
    // Three digits typed into a field of maxLength 1 leave only the first.
    QTest::keyClicks(prefix, QStringLiteral("012"));
    EXPECT_EQ(prefix->text(), QStringLiteral("0"));
    dialog().close();
}
