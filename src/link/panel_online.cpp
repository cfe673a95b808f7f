/*
 * Builds the idle watch's question window: a warning icon, two labels and the "Oui"/"Non" buttons,
 * plus a 60000 ms AutoDisconnectTimer driven by the given LinkClock source. The buttons and the
 * timer call the matching std::function members only when those are set, so the window acts on
 * nothing until its owner assigns them. Starting and stopping the timer is left to that owner.
 * While shown, the window disables the main window, and a non-spontaneous hide enables it again.
 */
#include "link/panel_online.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace talvex {

// CustomizeWindowHint with only WindowTitleHint gives a title bar without close, minimise or
// maximise buttons; WindowStaysOnTopHint keeps it above the main window.
TForm_Online::TForm_Online(QWidget* mainWindow, std::function<LinkClock&()> clock)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowStaysOnTopHint),
      mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("Form_Online"));
    // The question may come while a modal window is open (the display options after a
    // reading): it must take the answer all the same.
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QHBoxLayout(this);
    Image = new QLabel(this);
    Image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    layout->addWidget(Image, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    column->addWidget(Label1);
    column->addWidget(Label2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ButtonYes = new QPushButton(this);
    ButtonNo = new QPushButton(this);
    ButtonYes->setObjectName(QStringLiteral("ButtonYes"));
    ButtonNo->setObjectName(QStringLiteral("ButtonNo"));
    // "Oui" is the default button, so Enter answers "Oui".
    ButtonYes->setDefault(true);
    buttons->addWidget(ButtonYes);
    buttons->addWidget(ButtonNo);
    column->addLayout(buttons);
    layout->addLayout(column);
    AutoDisconnectTimer = new ClockTimer(std::move(clock), 60000, this);
    connect(ButtonYes, &QPushButton::clicked, this, [this] {
        if (ButtonYesClick)
            ButtonYesClick();
    });
    connect(ButtonNo, &QPushButton::clicked, this, [this] {
        if (ButtonNoClick)
            ButtonNoClick();
    });
    connect(AutoDisconnectTimer, &ClockTimer::timeout, this, [this] {
        if (AutoDisconnectTimerTimer)
            AutoDisconnectTimerTimer();
    });
    retranslate();
}

void TForm_Online::retranslate() {
    setWindowTitle(QStringLiteral("GSM"));
    Label1->setText(tr("Attention. La connexion modem est toujours active."));
    Label2->setText(tr("Voulez-vous terminer la connexion ?"));
    ButtonYes->setText(tr("Oui"));
    ButtonNo->setText(tr("Non"));
}

void TForm_Online::closeEvent(QCloseEvent* event) {
    // The window manager's close is not an answer.
    if (event->spontaneous())
        event->ignore();
    else
        event->accept();
}

void TForm_Online::showEvent(QShowEvent* event) {
    if (mainWindow_)
        mainWindow_->setEnabled(false);
    QDialog::showEvent(event);
}

void TForm_Online::hideEvent(QHideEvent* event) {
    if (mainWindow_ && !event->spontaneous())
        mainWindow_->setEnabled(true);
    QDialog::hideEvent(event);
}

void TForm_Online::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

} // namespace talvex
