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
    createLabel_ = new QLabel(this);
    EditDateLimiteIn = dateField(this, "EditDateLimiteIn");
    ButtonCreatePassword = new QPushButton(QStringLiteral(">>>"), this);
    ButtonCreatePassword->setObjectName(QStringLiteral("ButtonCreatePassword"));
    EditPasswordOut = passwordField(this, "EditPasswordOut");
    EditPasswordOut->setReadOnly(true);
    grid->addWidget(createLabel_, 0, 0);
    grid->addWidget(EditDateLimiteIn, 0, 1);
    grid->addWidget(ButtonCreatePassword, 0, 2);
    grid->addWidget(EditPasswordOut, 0, 3);

    checkLabel_ = new QLabel(this);
    EditPasswordIn = passwordField(this, "EditPasswordIn");
    ButtonCheckPassword = new QPushButton(QStringLiteral(">>>"), this);
    ButtonCheckPassword->setObjectName(QStringLiteral("ButtonCheckPassword"));
    EditDateLimiteOut = dateField(this, "EditDateLimiteOut");
    EditDateLimiteOut->setReadOnly(true);
    grid->addWidget(checkLabel_, 1, 0);
    grid->addWidget(EditPasswordIn, 1, 1);
    grid->addWidget(ButtonCheckPassword, 1, 2);
    grid->addWidget(EditDateLimiteOut, 1, 3);

    accessLabel_ = new QLabel(this);
    CheckBoxAccess = new QCheckBox(this);
    CheckBoxAccess->setObjectName(QStringLiteral("CheckBoxAccess"));
    grid->addWidget(accessLabel_, 2, 0);
    grid->addWidget(CheckBoxAccess, 2, 1);
    layout->addLayout(grid);

    for (QPushButton* b : {ButtonCreatePassword, ButtonCheckPassword})
        b->setAutoDefault(false);
    connect(ButtonCreatePassword, &QPushButton::clicked, this,
            &TForm_Admin::ButtonCreatePasswordClick);
    connect(ButtonCheckPassword, &QPushButton::clicked, this,
            &TForm_Admin::ButtonCheckPasswordClick);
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

void TForm_Admin::ButtonCreatePasswordClick() {
    try {
        EditPasswordOut->setText(QString::fromStdString(
            create_temporary_password(EditDateLimiteIn->text().toStdString())));
    } catch (const std::exception& error) {
        showError(this, fromProgramText(std::string(error.what())));
    }
}

void TForm_Admin::ButtonCheckPasswordClick() {
    const auto expiry = decode_password(EditPasswordIn->text().toStdString());
    if (!expiry) {
        showInformation(this, fromProgramText(std::string(WrongPasswordMessage)));
        return;
    }
    EditDateLimiteOut->setText(QString::fromStdString(expiry_date_text(*expiry)));
}

} // namespace talvex
