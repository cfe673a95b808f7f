/*
 * Runs the communications dialog, which works on the session's settings: the port and connection
 * type, the local modem's initialisation string and dialling prefix, and the device directory.
 * PortClick fills the controls from `session_.settings`, shows the dialog, disables the main
 * window and starts a one-second refresh of the system's port list; hideEvent undoes the last two.
 * OKButtonClick test-opens the chosen port, then copies every control back into the settings and
 * writes the settings file and the device directory. Add and Modify go through TForm_DeviceList,
 * which hands its result back to deviceStored, and Delete edits the list in place. link() gives
 * the rest of the program the ProbeLink over the port set by setTransport, refreshed from the
 * saved settings on each call.
 */
#include "link/panel_comport.h"

#include "base/ini_file.h"
#include "base/qt_messages.h"
#include "link/gsm_modem.h"
#include "link/panel_devicelist.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPortInfo>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace talvex {

// Built with no parent widget, so the dialog is a window of its own; PortClick disables the main
// window while it is shown and hideEvent enables it again.
TForm_Port::TForm_Port(Session& session, QWidget* mainWindow)
    : QDialog(nullptr), session_(session), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("Form_Port"));
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    layout->addWidget(tabs_);

    auto* portTab = new QWidget(tabs_);
    auto* portLayout = new QVBoxLayout(portTab);
    typeGroup_ = new QGroupBox(portTab);
    auto* typeLayout = new QVBoxLayout(typeGroup_);
    directItem = new QRadioButton(typeGroup_);
    modemItem = new QRadioButton(typeGroup_);
    directItem->setObjectName(QStringLiteral("LMDRadioGroup_0"));
    modemItem->setObjectName(QStringLiteral("LMDRadioGroup_1"));
    typeLayout->addWidget(directItem);
    typeLayout->addWidget(modemItem);
    portLayout->addWidget(typeGroup_);
    auto* form = new QFormLayout;
    ComboBox_Numeroport = new QComboBox(portTab);
    ComboBox_Numeroport->setObjectName(QStringLiteral("ComboBox_Numeroport"));
    // A device path can be typed too: a USB adapter not listed yet, a pseudo-terminal.
    ComboBox_Numeroport->setEditable(true);
    // Typed text is never added as an item, so the items stay exactly the system's list that
    // RefreshListePorts compares against.
    ComboBox_Numeroport->setInsertPolicy(QComboBox::NoInsert);
    ComboBox_Numeroport->setMinimumWidth(220);
    ComboBox_vitesseport = new QComboBox(portTab);
    ComboBox_vitesseport->setObjectName(QStringLiteral("ComboBox_vitesseport"));
    for (const char* speed :
         {"Custom", "110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400",
          "56000", "57600", "115200", "128000", "256000"})
        ComboBox_vitesseport->addItem(QString::fromLatin1(speed));
    // Only a default for a dialog that has not been opened yet; PortClick sets the saved speed.
    ComboBox_vitesseport->setCurrentText(QStringLiteral("19200"));
    portLabel_ = new QLabel(portTab);
    speedLabel_ = new QLabel(portTab);
    form->addRow(portLabel_, ComboBox_Numeroport);
    form->addRow(speedLabel_, ComboBox_vitesseport);
    portLayout->addLayout(form);
    PortStatus = new QLabel(portTab);
    PortStatus->setObjectName(QStringLiteral("PortStatus"));
    PortStatus->setStyleSheet(QStringLiteral("color: #b00000"));
    PortStatus->setWordWrap(true);
    portLayout->addWidget(PortStatus);
    portLayout->addStretch(1);
    tabs_->addTab(portTab, QString());

    tabs_->addTab(buildModemTab(), QString());
    tabs_->addTab(buildDevicesTab(), QString());
    // The device editor reports each device it stores through `stored`; deviceStored applies it to
    // the settings' list and reselects it.
    deviceList_ = new TForm_DeviceList(this);
    deviceList_->stored = [this](int index, const Device& device) { deviceStored(index, device); };

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKButton = new QPushButton(this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);

    // Started by PortClick and stopped by hideEvent, so the port list is polled only while the
    // dialog is open.
    TimerRefresh = new QTimer(this);
    TimerRefresh->setInterval(1000);
    connect(TimerRefresh, &QTimer::timeout, this, &TForm_Port::RefreshListePorts);
    connect(OKButton, &QPushButton::clicked, this, &TForm_Port::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TForm_Port::CancelButtonClick);
    connect(directItem, &QRadioButton::toggled, this, &TForm_Port::LMDRadioGroupChange);

    // Replaceable source of port names, given as system locations (device paths) rather than short
    // names; RefreshListePorts treats an empty function as no ports at all.
    systemPorts = [] {
        QStringList names;
        for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
            names << info.systemLocation();
        return names;
    };

    // The default transport; a later call to setTransport replaces the link built here.
    setTransport(SerialCom, qtClock_);
    retranslate();
}

// Deleted explicitly here, together with the dialog.
TForm_Port::~TForm_Port() { delete deviceList_; }

QWidget* TForm_Port::buildModemTab() {
    auto* modemTab = new QWidget(tabs_);
    auto* modemLayout = new QVBoxLayout(modemTab);
    GroupBoxGsm = new QGroupBox(modemTab);
    GroupBoxGsm->setObjectName(QStringLiteral("GroupBoxGsm"));
    auto* gsmLayout = new QHBoxLayout(GroupBoxGsm);
    Edit_ModemIniString = new QLineEdit(GroupBoxGsm);
    Edit_ModemIniString->setObjectName(QStringLiteral("Edit_ModemIniString"));
    Edit_ModemIniString->setMinimumWidth(220);
    ButtonLoad = new QPushButton(GroupBoxGsm);
    ButtonSave = new QPushButton(GroupBoxGsm);
    ButtonLoad->setObjectName(QStringLiteral("ButtonLoad"));
    ButtonSave->setObjectName(QStringLiteral("ButtonSave"));
    gsmLayout->addWidget(Edit_ModemIniString, 1);
    gsmLayout->addWidget(ButtonLoad);
    gsmLayout->addWidget(ButtonSave);
    modemLayout->addWidget(GroupBoxGsm);
    auto* prefixRow = new QHBoxLayout;
    CheckBoxGsm = new QCheckBox(modemTab);
    CheckBoxGsm->setObjectName(QStringLiteral("CheckBoxGsm"));
    EditGsmStandard = new QLineEdit(modemTab);
    EditGsmStandard->setObjectName(QStringLiteral("EditGsmStandard"));
    EditGsmStandard->setMaximumWidth(40);
    EditGsmStandard->setMaxLength(1); // the one digit dialled before the number
    prefixRow->addWidget(CheckBoxGsm);
    prefixRow->addWidget(EditGsmStandard);
    prefixRow->addStretch(1);
    modemLayout->addLayout(prefixRow);
    modemLayout->addStretch(1);
    connect(ButtonLoad, &QPushButton::clicked, this, &TForm_Port::ButtonLoadClick);
    connect(ButtonSave, &QPushButton::clicked, this, &TForm_Port::ButtonSaveClick);
    return modemTab;
}

QWidget* TForm_Port::buildDevicesTab() {
    auto* tab = new QWidget(tabs_);
    auto* layout = new QVBoxLayout(tab);
    deviceLabel_ = new QLabel(tab);
    layout->addWidget(deviceLabel_);
    ComboBox_DeviceList = new QComboBox(tab);
    ComboBox_DeviceList->setObjectName(QStringLiteral("ComboBox_DeviceList"));
    // The list takes typed text, which may name no device.
    ComboBox_DeviceList->setEditable(true);
    ComboBox_DeviceList->setInsertPolicy(QComboBox::NoInsert);
    layout->addWidget(ComboBox_DeviceList);
    auto* form = new QFormLayout;
    EditName = new QLineEdit(tab);
    EditTel = new QLineEdit(tab);
    EditComment = new QLineEdit(tab);
    nameLabel_ = new QLabel(tab);
    telLabel_ = new QLabel(tab);
    commentLabel_ = new QLabel(tab);
    for (QLineEdit* e : {EditName, EditTel, EditComment})
        e->setReadOnly(true);
    EditName->setObjectName(QStringLiteral("EditName"));
    EditTel->setObjectName(QStringLiteral("EditTel"));
    EditComment->setObjectName(QStringLiteral("EditComment"));
    form->addRow(nameLabel_, EditName);
    form->addRow(telLabel_, EditTel);
    form->addRow(commentLabel_, EditComment);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    AddButton = new QPushButton(tab);
    ModButton = new QPushButton(tab);
    DelButton = new QPushButton(tab);
    AddButton->setObjectName(QStringLiteral("AddButton"));
    ModButton->setObjectName(QStringLiteral("ModButton"));
    DelButton->setObjectName(QStringLiteral("DelButton"));
    buttons->addWidget(AddButton);
    buttons->addWidget(ModButton);
    buttons->addWidget(DelButton);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addStretch(1);
    connect(AddButton, &QPushButton::clicked, this, &TForm_Port::AddButtonClick);
    connect(ModButton, &QPushButton::clicked, this, &TForm_Port::ModButtonClick);
    connect(DelButton, &QPushButton::clicked, this, &TForm_Port::DelButtonClick);
    // The shown device follows both a choice from the list and typed text; selectedDevice turns
    // the combo's state into an index, and any index outside the list leaves the fields empty with
    // Modify and Delete disabled.
    connect(ComboBox_DeviceList, &QComboBox::currentIndexChanged, this,
            &TForm_Port::ComboBox_DeviceListChange);
    connect(ComboBox_DeviceList, &QComboBox::editTextChanged, this,
            &TForm_Port::ComboBox_DeviceListChange);
    return tab;
}

// Assigning `link_` destroys the previous ProbeLink, so a reference obtained from link() before
// this call no longer refers to a live object. The port ends up closed, named after the saved
// settings, with the link's read time-outs.
void TForm_Port::setTransport(SerialPort& port, LinkClock& clock) {
    port_ = &port;
    link_ = std::make_unique<ProbeLink>(port, clock);
    // FormCreate: the port's read time-outs, its saved name, and closed.
    port_->SetTimeOuts(ReadTimeOuts::fromMilliseconds(link_timing::PortTimeOut));
    port_->setName(session_.settings.portName);
    port_->Close();
}

void TForm_Port::retranslate() {
    setWindowTitle(tr("Communications"));
    tabs_->setTabText(0, tr("Port"));
    tabs_->setTabText(1, tr("Modem Local"));
    tabs_->setTabText(2, tr(" Liste des Appareils"));
    typeGroup_->setTitle(tr("Type de connexion"));
    directItem->setText(tr("Directe (câble)"));
    modemItem->setText(tr("Par Modem GSM"));
    portLabel_->setText(tr("Port"));
    speedLabel_->setText(tr("Vitesse"));
    GroupBoxGsm->setTitle(tr("Chaîne d'initialisation"));
    ButtonLoad->setText(tr("Charger"));
    ButtonSave->setText(tr("Sauver"));
    CheckBoxGsm->setText(tr("Composer un indicatif (Standard)"));
    deviceLabel_->setText(tr("Appareils :"));
    nameLabel_->setText(tr("Nom :"));
    telLabel_->setText(tr("Numéro de téléphone :"));
    commentLabel_->setText(tr("Commentaires :"));
    AddButton->setText(tr("Ajouter"));
    ModButton->setText(tr("Modifier"));
    DelButton->setText(tr("Supprimer"));
    OKButton->setText(tr("OK"));
    CancelButton->setText(tr("Annuler"));
}

LinkMessages TForm_Port::linkMessages() const {
    LinkMessages m;
    m.noReply = tr("Pas de réponse.\n\rVérifiez que la sonde est connectée").toStdString();
    m.wrongReply = tr("Réponse incorrecte. Recommencer la").toStdString();
    return m;
}

// The name is taken from the settings only while the port is closed, so a port held open during a
// call keeps its name even if OK saved another one. The connection type, online timer and call
// test are set again on every call, so settings saved by OK apply to the next operation.
ProbeLink& TForm_Port::link() {
    if (!port_->isOpen())
        port_->setName(session_.settings.portName);
    link_->ConnectionType = session_.settings.ConnectionType;
    link_->onlineTimer = onlineTimer;
    // Reads GsmOnline each time the link asks, not once when the lambda is set.
    link_->callEstablished = [this] { return session_.GsmOnline; };
    return *link_;
}

// Compares the two lists item by item and in order; when they are equal the combo is left alone,
// so the field the user is editing is not reset every second.
void TForm_Port::RefreshListePorts() {
    const QStringList names = systemPorts ? systemPorts() : QStringList();
    QStringList items;
    for (int i = 0; i < ComboBox_Numeroport->count(); ++i)
        items << ComboBox_Numeroport->itemText(i);
    if (names == items)
        return;
    // A path the user is typing is not in the system's list: it stays in the field.
    const QString typed = ComboBox_Numeroport->currentText();
    ComboBox_Numeroport->clear();
    ComboBox_Numeroport->addItems(names);
    // The port's own name is selected when listed; otherwise the index is -1, which leaves no item
    // selected.
    const int current = names.indexOf(QString::fromStdString(port_->name()));
    ComboBox_Numeroport->setCurrentIndex(current);
    // Example: while "/dev/pts/3" is being typed an adapter is plugged in; the list is rebuilt,
    // and because the typed path is not among the system's names it is put back into the field.
    if (!typed.isEmpty() && names.indexOf(typed) < 0)
        ComboBox_Numeroport->setEditText(typed);
}

// Connected only to the direct button's toggled signal, which fires whichever button is clicked,
// because the two buttons are exclusive in their group; the modem controls are enabled only in
// modem mode.
void TForm_Port::LMDRadioGroupChange() {
    const bool modem = modemItem->isChecked();
    GroupBoxGsm->setEnabled(modem);
    CheckBoxGsm->setEnabled(modem);
    EditGsmStandard->setEnabled(modem);
}

// The port name is set before the list is refreshed so that the saved port, when the system lists
// it, is the one selected.
void TForm_Port::PortClick() {
    TimerRefresh->start();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const AppSettings& s = session_.settings;
    port_->setName(s.portName);
    RefreshListePorts();
    (s.ConnectionType == 1 ? modemItem : directItem)->setChecked(true);
    LMDRadioGroupChange();
    const QString saved = QString::fromStdString(s.portName);
    // A saved port the system does not list, such as a typed device path, is shown as text in the
    // field.
    const int index = ComboBox_Numeroport->findText(saved);
    if (index >= 0)
        ComboBox_Numeroport->setCurrentIndex(index);
    else
        ComboBox_Numeroport->setEditText(saved);
    ComboBox_vitesseport->setCurrentText(QString::fromStdString(s.portSpeed));
    Edit_ModemIniString->setText(profileText(s.modemIniString));
    CheckBoxGsm->setChecked(s.modemStandard);
    EditGsmStandard->setText(profileText(s.modemIndic));
    fillDeviceList(0);
    PortStatus->clear();
    show();
    raise();
    QApplication::restoreOverrideCursor();
    if (mainWindow_)
        mainWindow_->setEnabled(false);
    setEnabled(true);
}

// Nothing is saved unless the chosen port opens; the test closes it again at once.
void TForm_Port::OKButtonClick() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Surrounding blanks are dropped, so " COM3 " is tested and saved as "COM3".
    const std::string chosen = ComboBox_Numeroport->currentText().trimmed().toStdString();
    try {
        port_->setName(chosen);
        port_->Open();
        port_->Close();
    } catch (const EComError& error) {
        // Nothing is saved and the dialog stays open on the old port.
        port_->Close();
        // The port is given back the saved name; the error appears in the dialog's status line and
        // the dialog stays open.
        port_->setName(session_.settings.portName);
        PortStatus->setText(fromProgramText(std::string(error.what())));
        QApplication::restoreOverrideCursor();
        return;
    }
    AppSettings& s = session_.settings;
    // The settings in memory are updated before the files are written; if writing fails, the error
    // is shown, the dialog stays open and onSaved is not called.
    s.ConnectionType = modemItem->isChecked() ? 1 : 0;
    s.portName = chosen;
    s.portSpeed = ComboBox_vitesseport->currentText().toStdString();
    s.modemIniString = profileBytes(Edit_ModemIniString->text());
    s.modemStandard = CheckBoxGsm->isChecked();
    s.modemIndic = profileBytes(EditGsmStandard->text());
    try {
        IniFile ini(s.settingsFile());
        ini.writeInteger("CONNEXION", "type", s.ConnectionType);
        ini.writeString("COMPORT", "number", s.portName);
        ini.writeString("COMPORT", "speed", s.portSpeed);
        ini.writeString("MODEM", "IniString", s.modemIniString);
        ini.writeBool("MODEM", "Standard", s.modemStandard);
        ini.writeString("MODEM", "Indic", s.modemIndic);
        ini.save();
        // The device list, which Add, Modify and Delete change only in memory, is written to its
        // file here alone.
        write_device_directory(s.deviceFile(), s.devices);
    } catch (const std::exception& error) {
        QApplication::restoreOverrideCursor();
        showError(this, fromProgramText(std::string(error.what())));
        return;
    }
    port_->setName(s.portName);
    QApplication::restoreOverrideCursor();
    if (onSaved)
        onSaved();
    close();
}

// Signals are blocked so that clearing and refilling the combo do not call
// ComboBox_DeviceListChange on half-built contents; showDevice is called explicitly afterwards.
void TForm_Port::fillDeviceList(int select) {
    const std::vector<Device>& devices = session_.settings.devices;
    const QSignalBlocker quiet(ComboBox_DeviceList);
    ComboBox_DeviceList->clear();
    for (const Device& d : devices)
        ComboBox_DeviceList->addItem(profileText(d.name));
    // An empty directory shows a hint as the edit text and leaves the fields blank with Modify and
    // Delete disabled.
    if (devices.empty()) {
        // Both texts are the program's own, chosen by the language setting.
        ComboBox_DeviceList->setEditText(session_.settings.english()
                                             ? QStringLiteral("Empty : Click the \"Add\" Button")
                                             : QStringLiteral("Liste vide : Cliquer sur Ajouter"));
        showDevice(-1);
        return;
    }
    ComboBox_DeviceList->setCurrentIndex(select);
    showDevice(select);
}

// An index outside the list shows an empty default Device and disables Modify and Delete, so
// neither can act on an index that is not there.
void TForm_Port::showDevice(int index) {
    const std::vector<Device>& devices = session_.settings.devices;
    const bool any = index >= 0 && index < static_cast<int>(devices.size());
    const Device none;
    const Device& d = any ? devices[static_cast<size_t>(index)] : none;
    EditName->setText(profileText(d.name));
    EditTel->setText(profileText(d.telephone));
    EditComment->setText(profileText(d.comment));
    ModButton->setEnabled(any);
    DelButton->setEnabled(any);
}

void TForm_Port::ComboBox_DeviceListChange() { showDevice(selectedDevice(ComboBox_DeviceList)); }

void TForm_Port::AddButtonClick() {
    // Checked here before the editor opens; deviceStored checks the same limit again before
    // appending.
    if (session_.settings.devices.size() >= MaxDevices) {
        showWarning(this, tr("Le répertoire est plein : il contient déjà %1 appareils.\n\r"
                             "Supprimez un appareil avant d'en ajouter un autre.")
                              .arg(MaxDevices));
        return;
    }
    deviceList_->openForAdd();
}

void TForm_Port::ModButtonClick() {
    const int index = selectedDevice(ComboBox_DeviceList);
    if (index < 0)
        return;
    deviceList_->openForModify(index, session_.settings.devices[static_cast<size_t>(index)]);
}

// The device is removed only after the user confirms, and the list then reselects its first entry.
void TForm_Port::DelButtonClick() {
    const int index = selectedDevice(ComboBox_DeviceList);
    if (index < 0)
        return;
    std::vector<Device>& devices = session_.settings.devices;
    const QString question = tr("Supprimer l'élément %1 ?")
                                 .arg(profileText(devices[static_cast<size_t>(index)].name));
    if (!askOkCancel(this, question, QMessageBox::Warning))
        return;
    devices.erase(devices.begin() + index);
    fillDeviceList(0);
}

// An index inside the list replaces that device; any other index appends, except when the list is
// full. Example: with three devices, index 1 replaces the second, while index -1 appends a fourth,
// which becomes index 3 and is selected.
void TForm_Port::deviceStored(int index, const Device& device) {
    std::vector<Device>& devices = session_.settings.devices;
    if (index >= 0 && index < static_cast<int>(devices.size())) {
        devices[static_cast<size_t>(index)] = device;
    } else {
        if (devices.size() >= MaxDevices)
            return;
        devices.push_back(device);
        index = static_cast<int>(devices.size()) - 1;
    }
    fillDeviceList(index);
}

// Opens in the install directory and returns an empty string when the user cancels. When saving,
// any name is accepted and "rtc" is appended to a name typed without a suffix.
QString TForm_Port::chooseModemFile(bool saving) {
    QFileDialog dialog(this, saving ? tr("Sauver") : tr("Charger"),
                       QString::fromStdString(session_.settings.InstallDirectory.string()),
                       tr("Modem Config File (*.rtc);;Modem Text File (*.txt)"));
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("rtc"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// When the file cannot be read, the error is shown and the initialisation string already in the
// field stays as it was.
void TForm_Port::ButtonLoadClick() {
    const QString file = chooseModemFile(false);
    if (file.isEmpty())
        return;
    try {
        Edit_ModemIniString->setText(profileText(read_modem_file(file.toStdString())));
    } catch (const std::exception& error) {
        showError(this, fromProgramText(std::string(error.what())));
    }
}

// Saves the field's current text, not the saved setting, so an unconfirmed edit can be stored to a
// file without pressing OK.
void TForm_Port::ButtonSaveClick() {
    const QString file = chooseModemFile(true);
    if (file.isEmpty())
        return;
    try {
        write_modem_file(file.toStdString(), profileBytes(Edit_ModemIniString->text()));
    } catch (const std::exception& error) {
        showError(this, fromProgramText(std::string(error.what())));
    }
}

// Only a hide done by the program, such as close(), stops the refresh and enables the main window;
// a spontaneous hide from the window system, such as minimising, leaves both as they are.
void TForm_Port::hideEvent(QHideEvent* event) {
    if (!event->spontaneous()) {
        TimerRefresh->stop();
        if (mainWindow_)
            mainWindow_->setEnabled(true);
    }
    QDialog::hideEvent(event);
}

// Every visible text is set in retranslate, so a language change at run time updates the open
// dialog as well.
void TForm_Port::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

} // namespace talvex
