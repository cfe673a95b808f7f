/*
 * Builds the window that adds or changes one directory entry, and converts profile texts between
 * Windows-1252 bytes and Qt strings. openForAdd or openForModify records the target index, then
 * open fills the fields, disables the owner and shows the window. OK turns the fields back into
 * bytes and passes them, with that index, to the stored callback before closing. hideEvent gives
 * the owner back its input on every application-driven close.
 */
#include "link/panel_devicelist.h"

#include "base/text_file.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvex {

namespace {
// The limit is applied with setMaxLength, so it counts QString characters as typed.
constexpr int FieldLength = 16;
}

QString profileText(const std::string& bytes) {
    return QString::fromStdString(cp1252_to_utf8(bytes));
}

std::string profileBytes(const QString& text) { return utf8_to_cp1252(text.toStdString()); }

// With an editable list the current index can lag behind the text. After picking entry 2 "Pumps"
// and typing "Pump", itemText(2) no longer matches, and findText looks for an exact,
// case-sensitive "Pump": -1 if no entry has it.
int selectedDevice(const QComboBox* list) {
    const int current = list->currentIndex();
    const QString text = list->currentText();
    if (current >= 0 && list->itemText(current) == text)
        return current;
    return list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

TForm_DeviceList::TForm_DeviceList(QWidget* owner) : QDialog(nullptr), owner_(owner) {
    setObjectName(QStringLiteral("Form_DeviceList"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    EditName = new QLineEdit(this);
    EditTel = new QLineEdit(this);
    EditComment = new QLineEdit(this);
    EditName->setObjectName(QStringLiteral("EditName"));
    EditTel->setObjectName(QStringLiteral("EditTel"));
    EditComment->setObjectName(QStringLiteral("EditComment"));
    nameLabel_ = new QLabel(this);
    telLabel_ = new QLabel(this);
    commentLabel_ = new QLabel(this);
    for (QLineEdit* edit : {EditName, EditTel, EditComment}) {
        edit->setMaxLength(FieldLength);
        edit->setMinimumWidth(200);
    }
    form->addRow(nameLabel_, EditName);
    form->addRow(telLabel_, EditTel);
    form->addRow(commentLabel_, EditComment);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    CancelButton = new QPushButton(this);
    OKButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    buttons->addWidget(CancelButton);
    buttons->addWidget(OKButton);
    layout->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, &TForm_DeviceList::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TForm_DeviceList::CancelButtonClick);
    retranslate();
}

void TForm_DeviceList::retranslate() {
    // The title depends on index_, so it is right only once openForAdd or openForModify has set
    // the index; open therefore calls retranslate again.
    setWindowTitle(index_ < 0 ? tr("Ajout d'un élément") : tr("Modification d'un élément"));
    nameLabel_->setText(tr("Nom :"));
    telLabel_->setText(tr("Numéro de téléphone :"));
    commentLabel_->setText(tr("Commentaires :"));
    OKButton->setText(tr("OK"));
    CancelButton->setText(tr("Annuler"));
}

void TForm_DeviceList::open(const Device& device) {
    retranslate();
    EditName->setText(profileText(device.name));
    EditTel->setText(profileText(device.telephone));
    EditComment->setText(profileText(device.comment));
    // The window has no parent and is shown non-modally, so the owner is blocked by being
    // disabled, until hideEvent enables it again.
    if (owner_)
        owner_->setEnabled(false);
    show();
    raise();
    activateWindow();
    EditName->setFocus();
}

void TForm_DeviceList::openForAdd() {
    index_ = -1;
    open({});
}

void TForm_DeviceList::openForModify(int index, const Device& device) {
    index_ = index;
    open(device);
}

void TForm_DeviceList::OKButtonClick() {
    // The fields are converted back in the order name, telephone, comment, the order open reads
    // them in.
    const Device device{profileBytes(EditName->text()), profileBytes(EditTel->text()),
                        profileBytes(EditComment->text())};
    // Without a stored callback the typed device is dropped and the window just closes.
    if (stored)
        stored(index_, device);
    close();
}

void TForm_DeviceList::hideEvent(QHideEvent* event) {
    // Hides that come from the window system, such as minimising, leave the owner disabled. Only
    // hides the application causes, such as close(), enable it again.
    if (owner_ && !event->spontaneous())
        owner_->setEnabled(true);
    QDialog::hideEvent(event);
}

void TForm_DeviceList::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

} // namespace talvex
