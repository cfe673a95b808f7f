// The password window "Talvex 2 - Identification" of the main menu " Maintenance ": the
// maintenance password (or a temporary one) grants maintenance access, the administrator
// password opens the administrator window.
#pragma once

#include "base/session.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace talvex {

class TForm_Password : public QDialog {
    Q_OBJECT
  public:
    TForm_Password(Session& session, QWidget* mainWindow);

    // The password check of "OK" and of the Enter key.
    void OKButtonClick();
    void CancelButtonClick() { close(); }

    // Maintenance access was just granted (the access level is 2).
    std::function<void()> onAccessGranted;
    // The administrator password was typed: the administrator window is to be shown.
    std::function<void()> onAdministrator;
    // Today's day number (days since 30/12/1899); the system's date unless a test sets it.
    std::function<long()> today;

    QLineEdit* MaskEdit_Password = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

  protected:
    void changeEvent(QEvent* event) override;
    // Closed by any means: the main window is usable again.
    void hideEvent(QHideEvent* event) override;

  private:
    void retranslate();

    Session& session_;
    QWidget* mainWindow_;
    QLabel* label_ = nullptr;
};

// Today's day number (days since 30/12/1899) from the system's clock.
long system_today();

} // namespace talvex
