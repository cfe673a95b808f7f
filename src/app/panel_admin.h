// The administrator window "MAINTENANCE ET GESTION D'ACCES": creates a temporary password
// from its last day of validity, reads one back to that day, and sets whether maintenance
// access is granted at start-up without a password.
#pragma once

#include "base/session.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace talvex {

class TForm_Admin : public QDialog {
    Q_OBJECT
  public:
    // Reads the access mode from the per-user store: "Auto" ticks CheckBoxAccess and raises
    // the access level to 2 (the caller then enables "Paramétrage").
    TForm_Admin(Session& session, QWidget* mainWindow);

    void ButtonCreatePasswordClick();
    void ButtonCheckPasswordClick();

    QLineEdit* EditDateLimiteIn = nullptr;
    QPushButton* ButtonCreatePassword = nullptr;
    QLineEdit* EditPasswordOut = nullptr;
    QLineEdit* EditPasswordIn = nullptr;
    QPushButton* ButtonCheckPassword = nullptr;
    QLineEdit* EditDateLimiteOut = nullptr;
    QCheckBox* CheckBoxAccess = nullptr;

  protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Closed by any means: the access mode is written and the main window is usable again.
    void hideEvent(QHideEvent* event) override;

  private:
    void retranslate();

    Session& session_;
    QWidget* mainWindow_;
    QLabel* title_ = nullptr;
    QLabel* createLabel_ = nullptr;
    QLabel* checkLabel_ = nullptr;
    QLabel* accessLabel_ = nullptr;
};

} // namespace talvex
