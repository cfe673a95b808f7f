/*
 * Shows a modal dialog that asks for the comment printed with the curves: a prompt, a line edit of
 * at most 20 characters and a centred default "Imprimer" button. Pressing the button copies the
 * edit's text into comment_ and accepts the dialog. The texts are set by retranslate(), which runs
 * again on each language change.
 */
#include "report/panel_print.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvex {

TForm_Print::TForm_Print(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form_Print"));
    setModal(true);
    auto* column = new QVBoxLayout(this);
    prompt_ = new QLabel(this);
    column->addWidget(prompt_);
    PrintTitleEdit = new QLineEdit(this);
    PrintTitleEdit->setObjectName(QStringLiteral("PrintTitleEdit"));
    PrintTitleEdit->setMaxLength(20);
    column->addWidget(PrintTitleEdit);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    PrintButton = new QPushButton(this);
    PrintButton->setObjectName(QStringLiteral("PrintButton"));
    PrintButton->setDefault(true);
    row->addWidget(PrintButton);
    row->addStretch(1);
    column->addLayout(row);
    connect(PrintButton, &QPushButton::clicked, this, &TForm_Print::PrintButtonClick);
    retranslate();
    // retranslate() runs first so that sizeHint() includes the translated texts; the window is
    // then fixed at that size, widened to at least 340 pixels.
    setFixedSize(sizeHint().expandedTo(QSize(340, 0)));
}

void TForm_Print::retranslate() {
    setWindowTitle(tr("Impression"));
    prompt_->setText(tr("Imprimer les courbes avec le commentaire suivant :"));
    PrintButton->setText(tr("Imprimer"));
}

void TForm_Print::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void TForm_Print::PrintButtonClick() {
    // comment_ changes only here; closing the window rejects the dialog and keeps the previous
    // comment.
    comment_ = PrintTitleEdit->text();
    accept();
}

} // namespace talvex
