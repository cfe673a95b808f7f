/*
 * A top-level password dialog. OK passes the typed text and today's day number to check_password,
 * then acts on the verdict. A grant raises the session's access level to 2 and calls
 * onAccessGranted; the administrator verdict calls onAdministrator; a refusal keeps the dialog
 * open. Whoever shows the dialog is expected to disable the main window, because its
 * non-spontaneous hide is what enables that window again. Texts are set at construction and again
 * on every language change.
 */
#include "app/panel_password.h"

#include "app/access_codes.h"
#include "base/qt_messages.h"
#include "data/instant.h"

#include <QDate>
#include <QEvent>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvex {

long system_today() {
    const QDate d = QDate::currentDate();
    return days_from_civil(d.year(), d.month(), d.day());
}

// The dialog has no parent and blocks the whole application while shown, so it stays usable even
// when the main window is disabled.
TForm_Password::TForm_Password(Session& session, QWidget* mainWindow)
    : QDialog(nullptr), session_(session), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("Form_Password"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowModality(Qt::ApplicationModal);
    // OKButtonClick calls this each time, so a test can replace it before clicking OK.
    today = system_today;

    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    label_ = new QLabel(this);
    MaskEdit_Password = new QLineEdit(this);
    MaskEdit_Password->setObjectName(QStringLiteral("MaskEdit_Password"));
    MaskEdit_Password->setMaxLength(16);
    MaskEdit_Password->setEchoMode(QLineEdit::Password);
    // Each typed character shows as "#".
    MaskEdit_Password->setStyleSheet(QStringLiteral("lineedit-password-character: 35"));
    MaskEdit_Password->setMinimumWidth(160);
    label_->setBuddy(MaskEdit_Password);
    row->addWidget(label_);
    row->addWidget(MaskEdit_Password, 1);
    layout->addLayout(row);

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

    connect(OKButton, &QPushButton::clicked, this, &TForm_Password::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TForm_Password::CancelButtonClick);
    retranslate();
}

void TForm_Password::retranslate() {
    setWindowTitle(tr("Talvex 2 - Identification"));
    label_->setText(tr("Mot de passe"));
    OKButton->setText(tr("OK"));
    CancelButton->setText(tr("Annuler"));
}

// Installing or removing a translator sends LanguageChange, so the texts follow a language switch
// made while the dialog exists.
void TForm_Password::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void TForm_Password::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Spontaneous hides come from the window system, for example on minimizing; they leave the
    // main window disabled.
    if (event->spontaneous())
        return;
    if (mainWindow_)
        mainWindow_->setEnabled(true);
}

void TForm_Password::OKButtonClick() {
    switch (check_password(MaskEdit_Password->text().toStdString(), today())) {
    case PasswordVerdict::Granted:
        // The level is set before close() so the hide handler and the callback both run with
        // access already granted. close() re-enables the main window before onAccessGranted runs.
        session_.AccessLevel = 2;
        close();
        if (onAccessGranted)
            onAccessGranted();
        break;
    // This verdict leaves the session's access level unchanged.
    case PasswordVerdict::Administrator:
        close();
        if (onAdministrator)
            onAdministrator();
        break;
    case PasswordVerdict::Refused:
        // The dialog stays open with its text, so the user can correct the password.
        showInformation(this, fromProgramText(std::string(WrongPasswordMessage)));
        break;
    }
}

} // namespace talvex
