// The device directory and the modem settings in the "Communications" dialog: adding,
// changing and deleting devices with TForm_DeviceList, the empty list, the full directory,
// typed text, "device.ini" written only at OK, and the ".rtc" files of "Charger"/"Sauver".
#include "app/panel_main.h"
#include "base/ini_file.h"
#include "link/gsm_modem.h"
#include "link/panel_comport.h"
#include "link/panel_devicelist.h"
#include "link/scripted_probe.h"
#include "support/test_support.h"
#include "support/widget_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::testing;

namespace {

// Each test starts from a fresh scratch directory holding a settings file that selects /dev/ttyS1
// and connection type 1 and a three-device directory, then builds the main window over them.
class DeviceDirectory : public ::testing::Test {
  protected:
    DeviceDirectory() {
        // Both files are written with CRLF line endings before load() runs, because
        // load_app_settings reads them when the window is built.
        write_bytes(dir / "Talvex2.ini",
                    crlf_lines({"[COMPORT]", "number=/dev/ttyS1", "[CONNEXION]", "type=1"}));
        // The third name is stored as the single byte 0xC9 followed by "tang"; the tab is expected
        // to show "Étang" and the save to write back the same byte, so the file's single-byte
        // encoding survives a round trip.
        write_bytes(dir / "device.ini",
                    crlf_lines({"[NB DEVICE]", "NB=3", "[DEVICE LIST]", "Name1=Cave",
                                "Tel1=0612", "Comment1=Nord", "Name2=Puits", "Tel2=0613",
                                "Comment2=", "Name3=\xC9tang", "Tel3=0614", "Comment3=Sud"}));
        load();
    }
    void load() {
        // Settings and working directory both point at the scratch directory; tests that resize or
        // clear session.settings.devices after this but before open() still change what the dialog
        // lists, so the dialog takes the devices from the session when it opens.
        session.settings = load_app_settings(dir.path(), dir.path());
        session.working.directory = dir.path();
        window = std::make_unique<TForm_Main>(session);
        // The dialog gets the scripted probe and virtual clock instead of a serial port, and its
        // port list is fixed to the one name the settings file uses.
        dialog().setTransport(port, clock);
        dialog().systemPorts = [] { return QStringList{"/dev/ttyS1"}; };
    }
    TForm_Port& dialog() { return *window->formPort(); }
    TForm_DeviceList& editor() { return *dialog().formDeviceList(); }
    void open() {
        // Triggering the "Port" action opens the dialog; processEvents lets queued events run
        // before the test inspects any widget.
        window->action(QStringLiteral("Port"))->trigger();
        QCoreApplication::processEvents();
    }
    QStringList items() {
        QStringList names;
        // Only the list entries are read, not the edit text, so the empty-list prompt never counts
        // as an item.
        for (int i = 0; i < dialog().ComboBox_DeviceList->count(); ++i)
            names << dialog().ComboBox_DeviceList->itemText(i);
        return names;
    }
    // The three read-only fields of the tab.
    QStringList shown() {
        return {dialog().EditName->text(), dialog().EditTel->text(), dialog().EditComment->text()};
    }
    // Fills the editor's three fields as a user would, before the test clicks OK or Annuler.
    void type(const QString& name, const QString& tel, const QString& comment) {
        editor().EditName->setText(name);
        editor().EditTel->setText(tel);
        editor().EditComment->setText(comment);
    }

    ScratchDir dir;
    Session session;
    std::unique_ptr<TForm_Main> window;
    // clock is declared before port because port takes it in its initializer and members are built
    // in declaration order.
    VirtualClock clock;
    ScriptedProbe port{clock};
    // The tests read captured message boxes from boxes.boxes and boxes.texts() and preset replies
    // through boxes.answers keyed by a word of the question.
    BoxRecorder boxes;
};

TEST_F(DeviceDirectory, TabShowsTheDevicesInOrderAndTheChosenOnesTexts) {
    open();
    EXPECT_EQ(items(), QStringList({"Cave", "Puits", QString::fromUtf8("Étang")}));
    EXPECT_EQ(shown(), QStringList({"Cave", "0612", "Nord"}));
    // Picking index 2 shows the third device's name, number and comment in the tab.
    dialog().ComboBox_DeviceList->setCurrentIndex(2);
    EXPECT_EQ(shown(), QStringList({QString::fromUtf8("Étang"), "0614", "Sud"}));
    EXPECT_TRUE(dialog().ModButton->isEnabled());

    // Typed text that names no device: nothing to change or delete.
    dialog().ComboBox_DeviceList->setEditText(QStringLiteral("Pui"));
    EXPECT_EQ(shown(), QStringList({"", "", ""}));
    EXPECT_FALSE(dialog().ModButton->isEnabled());
    EXPECT_FALSE(dialog().DelButton->isEnabled());
    // DelButton is disabled, so the click does nothing and the directory still holds three
    // devices.
    dialog().DelButton->click();
    EXPECT_EQ(session.settings.devices.size(), 3u);
    // Typing a device's exact name selects it again; the comment shows empty because Comment2 is
    // empty in the file.
    dialog().ComboBox_DeviceList->setEditText(QStringLiteral("Puits"));
    EXPECT_EQ(shown(), QStringList({"Puits", "0613", ""}));
    EXPECT_TRUE(dialog().DelButton->isEnabled());
}

TEST_F(DeviceDirectory, AddingADeviceAppendsItAndSelectsIt) {
    open();
    dialog().AddButton->click();
    ASSERT_TRUE(editor().isVisible());
    EXPECT_EQ(editor().windowTitle(), QString::fromUtf8("Ajout d'un élément"));
    // While the editor is open the Communications dialog is disabled, so no second change can
    // start.
    EXPECT_FALSE(dialog().isEnabled());
    EXPECT_EQ(editor().EditName->text(), "");
    EXPECT_EQ(editor().EditName->maxLength(), 16);
    type(QStringLiteral("Forage"), QStringLiteral("0615"), QString::fromUtf8("Près du lac"));
    editor().OKButton->click();
    EXPECT_FALSE(editor().isVisible());
    EXPECT_TRUE(dialog().isEnabled());
    EXPECT_EQ(items().size(), 4);
    EXPECT_EQ(dialog().ComboBox_DeviceList->currentIndex(), 3);
    EXPECT_EQ(shown(), QStringList({"Forage", "0615", QString::fromUtf8("Près du lac")}));
    ASSERT_EQ(session.settings.devices.size(), 4u);
    EXPECT_EQ(session.settings.devices[3].comment, "Pr\xE8s du lac"); // the file's encoding
    // In memory at once, in "device.ini" only at the dialog's OK.
    EXPECT_EQ(IniFile(dir / "device.ini").readInteger("NB DEVICE", "NB", 0), 3);
    // The dialog's OK writes the whole directory: NB goes from 3 to 4, the new device gets suffix
    // 4, and the existing entries are written back in the same encoding.
    dialog().OKButton->click();
    ASSERT_FALSE(dialog().isVisible());
    const IniFile saved(dir / "device.ini");
    EXPECT_EQ(saved.readInteger("NB DEVICE", "NB", 0), 4);
    EXPECT_EQ(saved.readString("DEVICE LIST", "Name4", ""), "Forage");
    EXPECT_EQ(saved.readString("DEVICE LIST", "Comment4", ""), "Pr\xE8s du lac");
    EXPECT_EQ(saved.readString("DEVICE LIST", "Name3", ""), "\xC9tang");
}

TEST_F(DeviceDirectory, ModifyingChangesTheSelectedDeviceAndAnnulerChangesNothing) {
    open();
    dialog().ComboBox_DeviceList->setCurrentIndex(1);
    dialog().ModButton->click();
    ASSERT_TRUE(editor().isVisible());
    EXPECT_EQ(editor().windowTitle(), QString::fromUtf8("Modification d'un élément"));
    EXPECT_EQ(editor().EditTel->text(), "0613");
    editor().EditTel->setText(QStringLiteral("0699"));
    // Annuler on the editor leaves the device's number at its old value and gives input back to
    // the dialog.
    editor().CancelButton->click();
    EXPECT_EQ(session.settings.devices[1].telephone, "0613");
    EXPECT_TRUE(dialog().isEnabled());

    // The second pass changes name and number at the same index, so the device keeps position 1
    // and stays selected.
    dialog().ModButton->click();
    editor().EditName->setText(QStringLiteral("Puits 2"));
    editor().EditTel->setText(QStringLiteral("0699"));
    editor().OKButton->click();
    EXPECT_EQ(items(), QStringList({"Cave", "Puits 2", QString::fromUtf8("Étang")}));
    EXPECT_EQ(dialog().ComboBox_DeviceList->currentIndex(), 1);
    EXPECT_EQ(shown(), QStringList({"Puits 2", "0699", ""}));
}

TEST_F(DeviceDirectory, DeletingAsksFirstAndTheFollowingDevicesMoveUp) {
    open();
    dialog().ComboBox_DeviceList->setCurrentIndex(1);
    // The confirmation is answered "Annuler", so the device stays and the list keeps three
    // entries.
    boxes.answers[QStringLiteral("Supprimer")] = QStringLiteral("Annuler");
    dialog().DelButton->click();
    EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8("Supprimer l'élément Puits ?")});
    EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(items().size(), 3);

    // With no preset reply the confirmation is accepted; Étang moves up to index 1 and the
    // selection falls back to index 0, "Cave".
    boxes.answers.clear();
    dialog().DelButton->click();
    EXPECT_EQ(items(), QStringList({"Cave", QString::fromUtf8("Étang")}));
    EXPECT_EQ(dialog().ComboBox_DeviceList->currentIndex(), 0);
    EXPECT_EQ(shown(), QStringList({"Cave", "0612", "Nord"}));
}

TEST_F(DeviceDirectory, SavingAfterDeletingTheLastDeviceLeavesItsOldKeysUnread) {
    open();
    dialog().ComboBox_DeviceList->setCurrentIndex(2);
    dialog().DelButton->click();
    // Only two devices are saved, so NB becomes 2 while the old Name3 key stays in the file; the
    // reader goes by NB and returns two devices.
    dialog().OKButton->click();
    const IniFile saved(dir / "device.ini");
    EXPECT_EQ(saved.readInteger("NB DEVICE", "NB", 0), 2);
    EXPECT_EQ(saved.readString("DEVICE LIST", "Name3", ""), "\xC9tang");
    EXPECT_EQ(read_device_directory(dir / "device.ini").size(), 2u);
}

TEST_F(DeviceDirectory, DeletingTheOnlyDeviceEmptiesTheFieldsAndTheList) {
    // resize(1) keeps only "Cave", so one deletion empties the directory.
    session.settings.devices.resize(1);
    open();
    dialog().DelButton->click();
    EXPECT_TRUE(items().isEmpty());
    EXPECT_EQ(shown(), QStringList({"", "", ""}));
    // The empty-list prompt is the combo's edit text, not an item, so items() is empty and
    // Modifier and Supprimer are off.
    EXPECT_EQ(dialog().ComboBox_DeviceList->currentText(), "Liste vide : Cliquer sur Ajouter");
    EXPECT_FALSE(dialog().ModButton->isEnabled());
    EXPECT_FALSE(dialog().DelButton->isEnabled());

    // The first device added replaces the empty-list text.
    dialog().AddButton->click();
    type(QStringLiteral("Cave"), QStringLiteral("0612"), QString());
    editor().OKButton->click();
    EXPECT_EQ(items(), QStringList{"Cave"});
    EXPECT_EQ(dialog().ComboBox_DeviceList->currentText(), "Cave");
}

TEST_F(DeviceDirectory, EmptyListTextFollowsTheLanguageSetting) {
    // Each pass opens the dialog with a different language and closes it with Annuler, so the next
    // open builds the prompt again.
    session.settings.devices.clear();
    for (const auto& [language, text] :
         {std::pair<std::string, QString>{"francais", "Liste vide : Cliquer sur Ajouter"},
          {"anglais", "Empty : Click the \"Add\" Button"}}) {
        session.settings.language = language;
        open();
        EXPECT_EQ(dialog().ComboBox_DeviceList->currentText(), text);
        EXPECT_EQ(dialog().ComboBox_DeviceList->count(), 0);
        dialog().CancelButton->click();
    }
}

TEST_F(DeviceDirectory, FullDirectorySaysSoInsteadOfAddingA257th) {
    // The directory is filled to MaxDevices identical entries; Ajouter must then warn and leave
    // the count unchanged without opening the editor.
    session.settings.devices.assign(MaxDevices, Device{"Sonde", "0600", ""});
    open();
    dialog().AddButton->click();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(boxes.texts()[0].startsWith(QString::fromUtf8("Le répertoire est plein")));
    EXPECT_FALSE(editor().isVisible());
    EXPECT_EQ(session.settings.devices.size(), MaxDevices);
}

TEST_F(DeviceDirectory, AnnulerKeepsTheChangesInMemoryButWritesNothing) {
    open();
    const std::string before = read_bytes(dir / "device.ini");
    // The deletion takes effect in memory at once: after Annuler the session has two devices, yet
    // the file's bytes are unchanged.
    dialog().DelButton->click();
    dialog().CancelButton->click();
    EXPECT_EQ(session.settings.devices.size(), 2u);
    EXPECT_EQ(read_bytes(dir / "device.ini"), before);
}

TEST_F(DeviceDirectory, ModemTabSavesAndLoadsInitialisationStringsInRtcFiles) {
    open();
    // isEnabledTo judges the button relative to the dialog, so the check holds whether or not the
    // modem tab is the one on screen.
    EXPECT_TRUE(dialog().ButtonLoad->isEnabledTo(&dialog()));
    const fs::path file = dir / "wavecom.rtc";
    dialog().Edit_ModemIniString->setText(QStringLiteral("AT&F;AT+CBST=7"));
    // answerNextFileDialog presets the path the next file chooser returns, so "Sauver" writes to
    // wavecom.rtc with no user input.
    answerNextFileDialog(QString::fromStdString(file.string()));
    dialog().ButtonSave->click();
    EXPECT_EQ(read_modem_file(file), "AT&F;AT+CBST=7");

    dialog().Edit_ModemIniString->clear();
    answerNextFileDialog(QString::fromStdString(file.string()));
    dialog().ButtonLoad->click();
    EXPECT_EQ(dialog().Edit_ModemIniString->text(), "AT&F;AT+CBST=7");

    // The string, the prefix and its flag are saved at OK.
    dialog().CheckBoxGsm->setChecked(true);
    // With the box checked and "0" in the prefix field, OK is expected to save Standard=1 and
    // Indic=0 beside the initialisation string.
    dialog().EditGsmStandard->setText(QStringLiteral("0"));
    dialog().OKButton->click();
    const IniFile settings(dir / "Talvex2.ini");
    EXPECT_EQ(settings.readString("MODEM", "IniString", ""), "AT&F;AT+CBST=7");
    EXPECT_EQ(settings.readString("MODEM", "Standard", ""), "1");
    EXPECT_EQ(settings.readString("MODEM", "Indic", ""), "0");
}

// A modem file holding a NUL byte is unreadable: named with its line, and the string shown
// stays what it was instead of becoming the part before the NUL.
TEST_F(DeviceDirectory, AModemFileWithANulByteIsRefusedNamingItsLine) {
    open();
    const fs::path file = dir / "wavecom.rtc";
    write_bytes(file, "[Info]\r\nModel=Wavecom\r\n" + std::string(1, '\0') +
                          "\r\n[Modem]\r\nCommand=AT+CBST=7\r\n");
    // The field holds "ATZ" before loading so the test can show the refused file leaves it
    // untouched.
    dialog().Edit_ModemIniString->setText(QStringLiteral("ATZ"));
    answerNextFileDialog(QString::fromStdString(file.string()));
    dialog().ButtonLoad->click();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.texts()[0].startsWith(
        QStringLiteral("Fichier illisible : il contient un octet nul à la ligne 3")))
        << boxes.texts()[0].toStdString();
    EXPECT_TRUE(boxes.texts()[0].endsWith(QStringLiteral("wavecom.rtc, ligne 3")));
    EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(dialog().Edit_ModemIniString->text(), QStringLiteral("ATZ"));
}

} // namespace
