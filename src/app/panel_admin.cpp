/*
 * Builds the administrator dialog around the access_codes functions. Two rows turn a typed date
 * into a temporary password and a typed password back into its date. A check box holds the
 * per-user start-up mode. The mode is read once in the constructor, which may raise the session's
 * access level to 2. It is written back only when the program itself hides the dialog. While
 * shown, the dialog disables the main window it was given, and that hide enables the window again.
 */
#include "app/panel_admin.h"

#include "app/access_codes.h"
#include "base/qt_messages.h"

#include <QCheckBox>
#include <QEvent>
#include <QHideEvent>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvex {

namespace {

// The mask allows digits only, shows blanks as '_' and matches the "dd/mm/yy" form that
// create_temporary_password parses and expiry_date_text writes.
QLineEdit* dateField(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setInputMask(QStringLiteral("00/00/00;_"));
    edit->setText(QStringLiteral("01/01/00"));
    edit->setMaximumWidth(90);
    return edit;
}

QLineEdit* passwordField(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(TemporaryPasswordLength);
    // Starts with "0000000", the blank content that decode_password refuses as day 0.
    edit->setText(QStringLiteral("0000000"));
    edit->setMaximumWidth(90);
    return edit;
}

} // namespace

TForm_Admin::TForm_Admin(Session& session, QWidget* mainWindow)
    : QDialog(nullptr), session_(session), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("Form_Admin"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowModality(Qt::ApplicationModal);

    auto* layout = new QVBoxLayout(this);
    title_ = new QLabel(this);
    QFont bold = title_->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    title_->setFont(bold);
    title_->setAlignment(Qt::AlignCenter);
    layout->addWidget(title_);

    auto* grid = new QGridLayout;
    // Each row: what is typed, ">>>", what comes out (read-only).
    auto addRow = [this, grid](int row, QLabel*& label, QLineEdit* in, QPushButton*& button,
                               const char* buttonName, QLineEdit* out) {
        label = new QLabel(this);
        button = new QPushButton(QStringLiteral(">>>"), this);
        button->setObjectName(QString::fromLatin1(buttonName));
        // Keeps a ">>>" button from becoming the default, so Enter typed in a field does not press
        // it.
        button->setAutoDefault(false);
        out->setReadOnly(true);
        grid->addWidget(label, row, 0);
        grid->addWidget(in, row, 1);
        grid->addWidget(button, row, 2);
        grid->addWidget(out, row, 3);
    };
    EditDateLimiteIn = dateField(this, "EditDateLimiteIn");
    EditPasswordOut = passwordField(this, "EditPasswordOut");
    addRow(0, createLabel_, EditDateLimiteIn, ButtonCreatePassword, "ButtonCreatePassword",
           EditPasswordOut);
    EditPasswordIn = passwordField(this, "EditPasswordIn");
    EditDateLimiteOut = dateField(this, "EditDateLimiteOut");
    addRow(1, checkLabel_, EditPasswordIn, ButtonCheckPassword, "ButtonCheckPassword",
           EditDateLimiteOut);

    accessLabel_ = new QLabel(this);
    CheckBoxAccess = new QCheckBox(this);
    CheckBoxAccess->setObjectName(QStringLiteral("CheckBoxAccess"));
    grid->addWidget(accessLabel_, 2, 0);
    grid->addWidget(CheckBoxAccess, 2, 1);
    layout->addLayout(grid);

    // Must follow the addRow calls, which set the button pointers.
    connect(ButtonCreatePassword, &QPushButton::clicked, this,
            &TForm_Admin::ButtonCreatePasswordClick);
    connect(ButtonCheckPassword, &QPushButton::clicked, this,
            &TForm_Admin::ButtonCheckPasswordClick);
    // Runs after every label and field exists, since it sets their texts.
    retranslate();

    // The start-up grant.
    if (read_access_auto(session_.where.perUserConfig)) {
        CheckBoxAccess->setChecked(true);
        session_.AccessLevel = 2;
    }
}

void TForm_Admin::retranslate() {
    setWindowTitle(tr("Talvex 2"));
    title_->setText(tr("MAINTENANCE ET GESTION D'ACCES "));
    createLabel_->setText(
        tr("Créer un mot de passe temporaire à partir d'une date limite de validité :"));
    checkLabel_->setText(tr("Tester un mot de passe :"));
    accessLabel_->setText(tr("Autoriser les fonctions Maintenance sans entrer de mot de passe"));
    const QString hint = tr("Date limite de validité du mot de passe");
    EditDateLimiteIn->setToolTip(hint);
    EditDateLimiteOut->setToolTip(hint);
}

void TForm_Admin::changeEvent(QEvent* event) {
    // Only the texts change: the check box keeps the mode the store holds, so that closing
    // the window after a language switch does not rewrite it.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void TForm_Admin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (mainWindow_)
        mainWindow_->setEnabled(false);
}

void TForm_Admin::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // A hide that comes from the window system, such as a minimize, is not a close. The mode is
    // not written and the main window stays disabled.
    if (event->spontaneous())
        return;
    try {
        write_access_auto(session_.where.perUserConfig, CheckBoxAccess->isChecked());
    } catch (const std::exception& error) {
        showError(mainWindow_, fromProgramText(std::string(error.what())));
    }
    if (mainWindow_)
        mainWindow_->setEnabled(true);
}

// A date that does not parse is shown as an error, and the password field keeps its previous text.
void TForm_Admin::ButtonCreatePasswordClick() {
    try {
        EditPasswordOut->setText(QString::fromStdString(
            create_temporary_password(EditDateLimiteIn->text().toStdString())));
    } catch (const std::exception& error) {
        showError(this, fromProgramText(std::string(error.what())));
    }
}

// Only the password's form and checksum are checked, not today's date, so an expired password
// still shows its day. A malformed one leaves the date field unchanged.
void TForm_Admin::ButtonCheckPasswordClick() {
    const auto expiry = decode_password(EditPasswordIn->text().toStdString());
    if (!expiry) {
        showInformation(this, fromProgramText(std::string(WrongPasswordMessage)));
        return;
    }
    EditDateLimiteOut->setText(QString::fromStdString(expiry_date_text(*expiry)));
}

} // namespace talvex
