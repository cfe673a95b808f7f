// The modem window ("GSM "): choosing a device of the directory, calling it, the call log,
// cancelling a call, and the window's states around a call. And the GSM commands that drive
// it on behalf of the main window: "Connexion"/"Déconnexion" of the probe menu, the idle
// watch of an established call (OnlineTimer, then the question of TForm_Online), and the
// hang-up that every way out of a call ends with.
#pragma once

#include "link/gsm_modem.h"
#include "link/qt_clock_timer.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace talvex {

class CommandHost;
class TForm_Online;
class TForm_Port;

class TForm_Gsm : public QDialog {
    Q_OBJECT
  public:
    explicit TForm_Gsm(QWidget* mainWindow);

    void retranslate();

    // The device names, the first one selected, ready to call.
    void prepare(const QStringList& names);
    // The window's states: calling ("Annuler" shown), established ("Connecter" shown but
    // disabled), and ready to call again (list, "Connecter" and "Fermer" usable).
    void showCalling();
    void showEstablished();
    void showReady();
    // Shown at normal size (from minimised during a call); the main window waits.
    void showNormalSize();
    // Out of the way while the call is established; the main window is usable.
    void showMinimizedDuringCall();
    void clearLog();
    // The log's text in the window's normal colour, not bold.
    void normalLog();
    QStringList logLines() const;
    // The call log and cursors as a call or a hang-up drives them.
    CallLogView view();

    // "Connecter": the GSM commands place the call.
    std::function<void()> ConnectButtonClick;
    // "Annuler" raises the link's AbortFlag.
    bool* abortFlag = nullptr;
    void CancelButtonClick();
    void CloseButtonClick() { close(); }
    void ComboBox_DeviceListChange();

    QLabel* StaticText_Maint = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Image = nullptr;
    QComboBox* ComboBox_DeviceList = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* ConnectButton = nullptr;
    QPushButton* CloseButton = nullptr;

  protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape is "Annuler" during a call, "Fermer" when "Fermer" is usable, nothing otherwise.
    void reject() override;

  private:
    QWidget* mainWindow_;
    bool calling_ = false;
};

// The GSM commands of the probe menu, run on behalf of the main window.
class GsmCommands {
  public:
    GsmCommands(CommandHost& main, TForm_Port& port, TForm_Gsm& gsm, TForm_Online& online);

    // "Connexion": opens the modem window to call a device; "Déconnexion" during a call.
    void ConnexionClick();
    // The modem window's "Connecter".
    void ConnectButtonClick();
    // The idle watch: 30 s without a probe command during a call asks whether to hang up.
    void OnlineTimerTimer();
    void ButtonYesClick();
    void ButtonNoClick();
    void AutoDisconnectTimerTimer();
    // The application is closing: a call still established is hung up, not left running.
    void hangUpAtExit();

    ClockTimer* OnlineTimer = nullptr;

  private:
    enum class HangUpWay { Asked, LineFailed };
    // `reason`, when given, heads the call log: why the call is being ended.
    void hangUp(HangUpWay way, const std::string& reason = {});
    // Why the call just used by a probe command is over; empty when it is still up.
    std::string callEndedReason();
    // A probe command opens (false) or closes (true) the link during a call.
    void linkInUse(bool ended);
    bool lineAlive();
    void showFailure(const std::string& systemText);

    CommandHost& main_;
    TForm_Port& port_;
    TForm_Gsm& gsm_;
    TForm_Online& online_;
};

} // namespace talvex
