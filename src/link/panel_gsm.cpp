/*
 * Runs a modem call. TForm_Gsm is the window that lists the devices, shows the call log and swaps
 * Annuler and Connecter. GsmCommands drives it with a GsmModem on the port's link. ConnexionClick
 * tests the port and opens the window, and ConnectButtonClick dials the chosen device. An
 * established call sets Session::GsmOnline and starts an idle timer, whose timeout shows the
 * online question with its own auto-disconnect timer. Around each probe command, linkInUse pauses
 * that watch and checks the line. hangUp and hangUpAtExit end the call and clear GsmOnline.
 */
#include "link/panel_gsm.h"

#include "base/qt_command_guard.h"
#include "base/qt_command_host.h"
#include "base/qt_messages.h"
#include "link/panel_comport.h"
#include "link/panel_devicelist.h"
#include "link/panel_online.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvex {

namespace {

// The texts the modem code may give, for the translation tools.
[[maybe_unused]] const char* const ModemTexts[] = {
    QT_TRANSLATE_NOOP("Link", "Erreur de communication avec le modem :"),
};

// The picture of the modem window: a mobile telephone with its aerial.
QPixmap telephone() {
    // A 40x64 picture: an aerial line from y=14 up to y=2, then a 28x46 rounded body at (6,14) and
    // a green screen. Below them is a 3x3 keypad of 4-pixel dots, 7 apart across and 6 apart down,
    // starting at (11,38).
    QPixmap pixmap(40, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(28, 14, 28, 2);
    p.setBrush(QColor(60, 60, 70));
    p.drawRoundedRect(QRectF(6, 14, 28, 46), 5, 5);
    p.setBrush(QColor(150, 200, 150));
    p.drawRect(QRectF(10, 19, 20, 14));
    p.setBrush(Qt::lightGray);
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawEllipse(QRectF(11 + col * 7, 38 + row * 6, 4, 4));
    return pixmap;
}

// "\r\n" and "\n\r" in a program text are one line break.
QString lines(QString text) {
    // Only "\r\n" is replaced here; the rest of the text is left to fromProgramText.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return fromProgramText(text);
}

} // namespace

// The flags give a title bar with a minimise button only, no close or maximise button. The window
// also stays above the main window.
TForm_Gsm::TForm_Gsm(QWidget* mainWindow)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowStaysOnTopHint),
      mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("Form_Gsm"));
    auto* layout = new QVBoxLayout(this);
    StaticText_Maint = new QLabel(this);
    QFont title = font();
    title.setPointSize(title.pointSize() + 4);
    title.setBold(true);
    StaticText_Maint->setFont(title);
    layout->addWidget(StaticText_Maint);
    auto* top = new QGridLayout;
    Image = new QLabel(this);
    Image->setPixmap(telephone());
    top->addWidget(Image, 0, 0, 2, 1);
    Label1 = new QLabel(this);
    top->addWidget(Label1, 0, 1);
    ComboBox_DeviceList = new QComboBox(this);
    ComboBox_DeviceList->setObjectName(QStringLiteral("ComboBox_DeviceList"));
    // The list takes typed text, which may name no device.
    ComboBox_DeviceList->setEditable(true);
    // NoInsert keeps typed text out of the entries, so they stay exactly the directory's names, in
    // directory order.
    ComboBox_DeviceList->setInsertPolicy(QComboBox::NoInsert);
    top->addWidget(ComboBox_DeviceList, 1, 1);
    top->setColumnStretch(1, 1);
    layout->addLayout(top);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setMinimumSize(380, 180);
    layout->addWidget(Memo, 1);
    auto* buttons = new QHBoxLayout;
    CancelButton = new QPushButton(this);
    ConnectButton = new QPushButton(this);
    CloseButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    ConnectButton->setObjectName(QStringLiteral("ConnectButton"));
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    // "Annuler" and "Connecter" share one place; one of them is hidden.
    buttons->addWidget(CancelButton);
    buttons->addWidget(ConnectButton);
    buttons->addStretch(1);
    buttons->addWidget(CloseButton);
    layout->addLayout(buttons);
    // The window starts in the ready layout: Connecter shown, Annuler hidden.
    CancelButton->hide();
    connect(CancelButton, &QPushButton::clicked, this, &TForm_Gsm::CancelButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &TForm_Gsm::CloseButtonClick);
    // ConnectButtonClick is a callback that GsmCommands sets; until it does, a click does nothing.
    connect(ConnectButton, &QPushButton::clicked, this, [this] {
        if (ConnectButtonClick)
            ConnectButtonClick();
    });
    // Picking an entry and typing text both re-evaluate whether Connecter is enabled.
    connect(ComboBox_DeviceList, &QComboBox::currentIndexChanged, this,
            &TForm_Gsm::ComboBox_DeviceListChange);
    connect(ComboBox_DeviceList, &QComboBox::editTextChanged, this,
            &TForm_Gsm::ComboBox_DeviceListChange);
    retranslate();
}

void TForm_Gsm::retranslate() {
    setWindowTitle(QStringLiteral("GSM "));
    StaticText_Maint->setText(tr(" Connexion Modem"));
    Label1->setText(tr("Sélectionnez un instrument :"));
    CancelButton->setText(tr("Annuler"));
    ConnectButton->setText(tr("Connecter"));
    CloseButton->setText(tr("Fermer"));
}

void TForm_Gsm::prepare(const QStringList& names) {
    clearLog();
    normalLog();
    {
        // Signals are blocked while the list is rebuilt, so the check does not run on a
        // half-filled list. showReady runs it once at the end.
        const QSignalBlocker quiet(ComboBox_DeviceList);
        ComboBox_DeviceList->clear();
        ComboBox_DeviceList->addItems(names);
        ComboBox_DeviceList->setCurrentIndex(names.isEmpty() ? -1 : 0);
    }
    showReady();
}

void TForm_Gsm::showCalling() {
    // calling_ tells reject and the busy cursor that Annuler is the live button.
    calling_ = true;
    ComboBox_DeviceList->setEnabled(false);
    clearLog();
    normalLog();
    // With Fermer disabled, closeEvent and reject both refuse to close the window while dialling.
    CloseButton->setEnabled(false);
    ConnectButton->hide();
    CancelButton->show();
    // Clears the wait cursor a previous CancelButtonClick left on Annuler.
    CancelButton->unsetCursor();
}

void TForm_Gsm::showEstablished() {
    calling_ = false;
    CancelButton->hide();
    ConnectButton->show();
    // The list stays disabled from showCalling, so ComboBox_DeviceListChange leaves this disabled
    // Connecter alone during the call.
    ConnectButton->setEnabled(false);
    CloseButton->setEnabled(true);
}

void TForm_Gsm::showReady() {
    calling_ = false;
    ComboBox_DeviceList->setEnabled(true);
    CancelButton->hide();
    ConnectButton->show();
    CloseButton->setEnabled(true);
    // This runs last, after the list is enabled, because the check acts only on an enabled list.
    ComboBox_DeviceListChange();
}

void TForm_Gsm::ComboBox_DeviceListChange() {
    // Typed text that names no device leaves nothing to call.
    if (ComboBox_DeviceList->isEnabled())
        ConnectButton->setEnabled(selectedDevice(ComboBox_DeviceList) >= 0);
}

// Modality changes take effect only on a hidden window, hence the hide when the window is shown
// without application modality.
void TForm_Gsm::showNormalSize() {
    // Modal at normal size, so that it takes input even over a modal window already on
    // screen (the display options after a reading, when the idle watch hangs up).
    if (isVisible() && windowModality() != Qt::ApplicationModal)
        hide();
    setWindowModality(Qt::ApplicationModal);
    showNormal();
    raise();
    activateWindow();
    // The main window is disabled on top of the modality, as showEvent also does on
    // non-spontaneous shows.
    if (mainWindow_)
        mainWindow_->setEnabled(false);
}

void TForm_Gsm::showMinimizedDuringCall() {
    // Minimised during the call, and no longer modal: the probe commands need the rest of
    // the application.
    hide();
    setWindowModality(Qt::NonModal);
    showMinimized();
    // This runs after showMinimized, whose showEvent has just disabled the main window again.
    if (mainWindow_)
        mainWindow_->setEnabled(true);
}

void TForm_Gsm::clearLog() { Memo->clear(); }

void TForm_Gsm::normalLog() {
    // The default palette and font undo the red bold text that view().alarm sets.
    Memo->setPalette(QPalette());
    Memo->setFont(QFont());
}

QStringList TForm_Gsm::logLines() const {
    const QString text = Memo->toPlainText();
    // An empty log gives an empty list, where split would return one empty line.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

CallLogView TForm_Gsm::view() {
    CallLogView v;
    // Each callback captures this, so a CallLogView must not be used after the window is gone.
    v.log = [this](const std::string& line) {
        Memo->appendPlainText(QString::fromStdString(line));
    };
    v.clear = [this] { clearLog(); };
    v.alarm = [this] {
        QPalette red = Memo->palette();
        red.setColor(QPalette::Text, Qt::red);
        Memo->setPalette(red);
        QFont bold = Memo->font();
        bold.setBold(true);
        Memo->setFont(bold);
    };
    v.busy = [this](bool busy) {
        // The wait cursor goes on the window, the log and Annuler. Children with no cursor of
        // their own take the window's.
        for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(Memo),
                           static_cast<QWidget*>(CancelButton)}) {
            if (busy)
                w->setCursor(Qt::WaitCursor);
            else
                w->unsetCursor();
        }
        // The user may still press Annuler during a call.
        if (busy && calling_)
            CancelButton->setCursor(Qt::ArrowCursor);
    };
    v.repaint = [this] { repaint(); };
    return v;
}

void TForm_Gsm::CancelButtonClick() {
    // The wait cursor shows the request is pending. The call stops when the modem code reads the
    // flag, which ConnectButtonClick points at the link's AbortFlag; with no flag set this only
    // changes the cursor.
    CancelButton->setCursor(Qt::WaitCursor);
    if (abortFlag)
        *abortFlag = true;
}

void TForm_Gsm::reject() {
    // Escape during a call cancels the call instead of closing the window. While hanging up,
    // Fermer is disabled and Escape does nothing.
    if (calling_)
        CancelButtonClick();
    else if (CloseButton->isEnabled())
        QDialog::reject();
}

void TForm_Gsm::closeEvent(QCloseEvent* event) {
    // Not while a call is placed or hung up: the window shows how it ends.
    if (CloseButton->isEnabled())
        event->accept();
    else
        event->ignore();
}

void TForm_Gsm::showEvent(QShowEvent* event) {
    // Only shows the application causes disable the main window; a restore by the window system
    // does not.
    if (mainWindow_ && !event->spontaneous())
        mainWindow_->setEnabled(false);
    QDialog::showEvent(event);
}

void TForm_Gsm::hideEvent(QHideEvent* event) {
    if (mainWindow_ && !event->spontaneous())
        mainWindow_->setEnabled(true);
    QDialog::hideEvent(event);
}

void TForm_Gsm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

GsmCommands::GsmCommands(CommandHost& main, TForm_Port& port, TForm_Gsm& gsm, TForm_Online& online)
    : main_(main), port_(port), gsm_(gsm), online_(online) {
    // The callback returns the port's current link clock whenever it is called. The modem window
    // owns the timer.
    OnlineTimer = new ClockTimer([&port]() -> LinkClock& { return port.clock(); }, 30000, &gsm);
    QObject::connect(OnlineTimer, &ClockTimer::timeout, &gsm, [this] { OnlineTimerTimer(); });
    // All these callbacks capture this, so this object must outlive the three windows.
    gsm_.ConnectButtonClick = [this] { ConnectButtonClick(); };
    online_.ButtonYesClick = [this] { ButtonYesClick(); };
    online_.ButtonNoClick = [this] { ButtonNoClick(); };
    online_.AutoDisconnectTimerTimer = [this] { AutoDisconnectTimerTimer(); };
    // linkInUse stops the idle timer on false, and on true checks the line and then restarts the
    // timer or hangs up.
    port_.onlineTimer = [this](bool running) { linkInUse(running); };
}

void GsmCommands::ConnexionClick() {
    Session& session = main_.session();
    // Connexion during a call hangs up instead of opening the window.
    if (session.GsmOnline) {
        hangUp(HangUpWay::Asked);
        return;
    }
    QWidget* mainWindow = main_.hostWindow();
    if (session.settings.devices.empty()) {
        showWarning(mainWindow, lines(TForm_Gsm::tr(
                                    "Vous devez tout d'abord créer un nouvel appareil.\r\nPour "
                                    "cela, allez dans le menu Communications, sur l'onglet "
                                    "\"Liste des appareils\".")));
        return;
    }
    // The port is tried once before the window opens: a modem that is not there is told now.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SerialPort& serial = port_.link().port();
    try {
        serial.Open();
        serial.Close();
    } catch (const EComError& error) {
        // After a failed Open, Close is tried once more. Its own error is dropped, and the Open
        // error is the one shown.
        try {
            serial.Close();
        } catch (const EComError&) {
        }
        // The cursor is restored before the message box appears.
        QApplication::restoreOverrideCursor();
        showFailure(error.what());
        return;
    }
    QStringList names;
    for (const Device& d : session.settings.devices)
        names << profileText(d.name);
    gsm_.prepare(names);
    QApplication::restoreOverrideCursor();
    gsm_.showNormalSize();
}

void GsmCommands::ConnectButtonClick() {
    Session& session = main_.session();
    const int index = selectedDevice(gsm_.ComboBox_DeviceList);
    // A missing or out-of-range selection does nothing, and the window stays ready.
    if (index < 0 || index >= static_cast<int>(session.settings.devices.size()))
        return;
    gsm_.showCalling();
    CommandGuard oneCommand{&gsm_};
    ProbeLink& link = port_.link();
    // From here on, Annuler sets the link's own abort flag.
    gsm_.abortFlag = &link.AbortFlag;
    GsmModem modem(link);
    modem.view = gsm_.view();
    const AppSettings& s = session.settings;
    const std::string number =
        dial_number(s.devices[static_cast<size_t>(index)].telephone, s.modemStandard, s.modemIndic);
    // The result stays ModemCancelled when ConnexionModem throws. A port error therefore takes the
    // showReady branch, and its text is shown after the status update.
    int result = ModemCancelled;
    std::string failure;
    try {
        result = modem.ConnexionModem(session.settings.modemIniString, number);
    } catch (const EComError& error) {
        failure = error.what();
    }
    if (result == ModemConnected) {
        gsm_.showEstablished();
        session.GsmOnline = true;
        // The idle watch runs only for an established call.
        OnlineTimer->start();
        // The window is minimised and no longer modal, so the probe commands can use the rest of
        // the application during the call.
        gsm_.showMinimizedDuringCall();
    } else {
        gsm_.showReady();
    }
    main_.UpdateComStatus();
    if (!failure.empty())
        showFailure(failure);
}

void GsmCommands::hangUp(HangUpWay way, const std::string& reason) {
    // The timer is stopped first, so the idle question cannot fire during the hang-up.
    OnlineTimer->stop();
    CommandGuard oneCommand;
    gsm_.clearLog();
    gsm_.normalLog();
    if (!reason.empty())
        gsm_.Memo->appendPlainText(QString::fromStdString(reason));
    // While Fermer is disabled the window cannot be closed; showReady enables it again.
    gsm_.CloseButton->setEnabled(false);
    main_.hostWindow()->unsetCursor();
    // After a failed probe command the window is left where it is: the command's own
    // message is on screen.
    if (way == HangUpWay::Asked)
        gsm_.showNormalSize();
    GsmModem modem(port_.link());
    modem.view = gsm_.view();
    std::string failure;
    try {
        modem.DeconnexionModem();
    } catch (const EComError& error) {
        failure = error.what();
    }
    // showReady and clearing GsmOnline run even if DeconnexionModem threw, so the call counts as
    // over either way.
    gsm_.showReady();
    main_.session().GsmOnline = false;
    main_.UpdateComStatus();
    // For LineFailed the disconnect error is not shown, since the failed command reports its own.
    if (!failure.empty() && way == HangUpWay::Asked)
        showFailure(failure);
}

bool GsmCommands::lineAlive() {
    ProbeLink& link = port_.link();
    try {
        // What the command left unread goes first: bytes received before a hang-up would
        // otherwise hide it.
        link.ComPortFlush();
        // The count is discarded; what matters is whether the port throws EComError, which makes
        // the line count as dead.
        link.port().InputCount();
        return link.port().isOpen();
    } catch (const EComError&) {
        return false;
    }
}

void GsmCommands::linkInUse(bool ended) {
    // The idle timer belongs to an established call only.
    if (!main_.session().GsmOnline)
        return;
    // A false value means a command is starting, so the watch pauses.
    if (!ended) {
        OnlineTimer->stop();
        return;
    }
    if (!lineAlive()) {
        // The modem went away during the command (unplugged, port failing): the call is over.
        hangUp(HangUpWay::LineFailed);
        return;
    }
    std::string reason;
    try {
        reason = callEndedReason();
    } catch (const EComError&) {
        hangUp(HangUpWay::LineFailed);
        return;
    }
    if (!reason.empty()) {
        // The status says Offline and the log why; the command's own message follows.
        hangUp(HangUpWay::LineFailed, reason);
        return;
    }
    // The line is alive and gave no reason to end the call, so the idle watch starts again.
    OnlineTimer->start();
}

std::string GsmCommands::callEndedReason() {
    ProbeLink& link = port_.link();
    // A carrier loss the link recorded ends the call without asking the modem.
    if (link.NoCarrierSeen)
        return call_log::CarrierLost;
    // A probe that did not answer may be busy on a live call: the modem is asked.
    if (!link.NoReplySeen)
        return {};
    CommandGuard oneCommand;
    GsmModem modem(link);
    // An empty reason makes linkInUse keep the call and restart the idle watch.
    return modem.lostCallReason();
}

void GsmCommands::OnlineTimerTimer() {
    // The idle timer stays stopped while the question is up. No restarts it; Yes and the
    // auto-disconnect hang up.
    OnlineTimer->stop();
    online_.show();
    online_.raise();
    // The interval is set again each time the question opens, then the countdown starts.
    online_.AutoDisconnectTimer->setInterval(60000);
    online_.AutoDisconnectTimer->start();
}

void GsmCommands::ButtonNoClick() {
    online_.AutoDisconnectTimer->stop();
    OnlineTimer->start();
    online_.close();
}

void GsmCommands::ButtonYesClick() {
    online_.AutoDisconnectTimer->stop();
    // The question goes first, so that the modem window shows the hang-up alone.
    online_.close();
    hangUp(HangUpWay::Asked);
}

void GsmCommands::AutoDisconnectTimerTimer() {
    // As in ButtonYesClick, the question closes before the hang-up starts.
    online_.close();
    online_.AutoDisconnectTimer->stop();
    hangUp(HangUpWay::Asked);
}

void GsmCommands::hangUpAtExit() {
    // Nothing is done when no call is up.
    if (!main_.session().GsmOnline)
        return;
    OnlineTimer->stop();
    online_.AutoDisconnectTimer->stop();
    // No view is attached to this modem, unlike in hangUp, and the status is not refreshed.
    GsmModem modem(port_.link());
    try {
        modem.DeconnexionModem();
    } catch (const EComError&) {
        // The port is closed either way; nothing is left to tell at exit.
    }
    main_.session().GsmOnline = false;
}

void GsmCommands::showFailure(const std::string& systemText) {
    // The message's parent is the modem window when it is visible, since that window stays on top,
    // else the main window. The translated ModemFailureMessage forms the first line and the system
    // text the next.
    showError(gsm_.isVisible() ? static_cast<QWidget*>(&gsm_) : main_.hostWindow(),
              QCoreApplication::translate("Link", ModemFailureMessage) + QStringLiteral("\n") +
                  QString::fromStdString(systemText));
}

} // namespace talvex
