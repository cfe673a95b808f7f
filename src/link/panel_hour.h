// The clock window "Date et Heure" shown before a probe is initialised: the computer's clock
// (refreshed every second) beside the probe's, and the choice between keeping the probe's
// clock ("Conserver") and setting it ("Modifier"); both end with the probe's header read
// and the parameter editor opened in initialisation mode. Also the probe menu's command
// "Initialisation", which reads the probe's clock and opens this window.
#pragma once

#include "data/instant.h"
#include "data/probe_header.h"
#include "link/probe_download.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTimer;

namespace talvex {

class CommandHost;
class TForm_Port;

class TForm_Hourdate : public QDialog {
    Q_OBJECT
  public:
    TForm_Hourdate(CommandHost& host, TForm_Port& port);

    // Opened by the "Initialisation" command with the probe's date and time exactly as the
    // probe sent them: the computer's clock beside them, shown, refreshed every second.
    void open(const ProbeClockText& probeClock);

    // TimerHour, every second: the computer's date "dd/mm/yy" and time "hh:nn".
    void TimerHourTimer();
    void KeepButtonClick();
    void ModifyButtonClick();
    void CancelButtonClick() { close(); }
    void retranslate();

    // The header is read: the editor prepares its initialisation mode with it (false when
    // an entry does not convert, already told), then is shown once this window is closed.
    std::function<bool(const ProbeHeader&)> prepareEditor;
    std::function<void()> showEditor;
    // Where the header download shows its progress (the editor's bar).
    std::function<void(int percent)> headerProgress;
    // The computer's clock; the tests set their own.
    std::function<CivilDateTime()> systemClock;

    QLineEdit* Edit_SystemDate = nullptr;
    QLineEdit* Edit_SystemHour = nullptr;
    QCheckBox* CheckBoxHourDate = nullptr;
    QLineEdit* Edit_Probedate = nullptr;
    QLineEdit* edit_ProbeHour = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* ModifyButton = nullptr;
    QPushButton* KeepButton = nullptr;
    QTimer* TimerHour = nullptr;

  protected:
    void changeEvent(QEvent* event) override;
    // FormShow: the main window is disabled, both actions are offered.
    void showEvent(QShowEvent* event) override;
    // FormClose: the main window is usable again and the clock stops.
    void hideEvent(QHideEvent* event) override;

  private:
    // Both actions: `setClock` for "Modifier"; `pressed` is the button that started it.
    void keepOrSetClock(bool setClock, QPushButton* pressed);

    CommandHost& host_;
    TForm_Port& port_;
    QGroupBox* systemGroup_ = nullptr;
    QGroupBox* probeGroup_ = nullptr;
};

// The probe menu's command "Initialisation", run on behalf of the main window.
class InitialisationCommand {
  public:
    InitialisationCommand(CommandHost& host, TForm_Port& port, TForm_Hourdate& clock);

    // Reads the probe's clock ("RD", "RT") and opens the clock window with it.
    void InitialisationClick();

  private:
    CommandHost& host_;
    TForm_Port& port_;
    TForm_Hourdate& clock_;
};

} // namespace talvex
