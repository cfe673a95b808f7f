// The idle watch's question ("GSM"): a call is still established and no probe command has
// run for a while; "Oui" hangs up, "Non" keeps the call, and without an answer the call is
// hung up when AutoDisconnectTimer (60 s) expires.
#pragma once

#include "link/qt_clock_timer.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace talvex {

class TForm_Online : public QDialog {
    Q_OBJECT
  public:
    TForm_Online(QWidget* mainWindow, std::function<LinkClock&()> clock);

    void retranslate();

    // The answers; the GSM commands decide what they do.
    std::function<void()> ButtonYesClick;
    std::function<void()> ButtonNoClick;
    std::function<void()> AutoDisconnectTimerTimer;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Image = nullptr;
    QPushButton* ButtonYes = nullptr;
    QPushButton* ButtonNo = nullptr;
    ClockTimer* AutoDisconnectTimer = nullptr;

  protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // No system buttons: only "Oui" and "Non" answer (Escape does nothing).
    void reject() override {}
    void closeEvent(QCloseEvent* event) override;

  private:
    QWidget* mainWindow_;
};

} // namespace talvex
