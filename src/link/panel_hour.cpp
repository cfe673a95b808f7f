/*
 * Builds the clock window and runs the "Initialisation" command. InitialisationClick first checks
 * for unsaved measures, then reads the probe's clock under a CommandGuard. Only when that reading
 * succeeds does it pass the text to open, which fills the probe fields, shows the computer's clock
 * and starts TimerHour. "Conserver" and "Modifier" both go through keepOrSetClock: it validates
 * the probe fields, closes any shown measurement, reads the header (setting the clock for
 * "Modifier"), and, if prepareEditor accepts the header, closes this window before calling
 * showEditor. While shown, the window disables the host window; a non-spontaneous hide re-enables
 * it and stops the timer.
 */
#include "link/panel_hour.h"

#include "base/qt_command_guard.h"
#include "base/qt_command_host.h"
#include "base/qt_messages.h"
#include "link/panel_comport.h"
#include "link/panel_read.h"
#include "link/probe_clock.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace talvex {

namespace {

// Reads the local date and time once and keeps year through minute only, matching the "hh:nn" time
// field; the constructor installs it as systemClock.
CivilDateTime computer_clock() {
    const QDateTime now = QDateTime::currentDateTime();
    CivilDateTime at;
    at.year = now.date().year();
    at.month = now.date().month();
    at.day = now.date().day();
    at.hour = now.time().hour();
    at.minute = now.time().minute();
    return at;
}

// A date "dd/mm/yy" or a time "hh:nn" field: "9" an optional digit, "0" a required one.
QLineEdit* clock_field(QWidget* parent, const char* name, bool date) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // The ";_" suffix sets the character shown in unfilled positions, so an empty time field
    // displays as "__:__".
    edit->setInputMask(date ? QStringLiteral("99/99/00;_") : QStringLiteral("90:00;_"));
    // Both date and time fields get the width of "00/00/00" plus 24 pixels, so the two fields of a
    // group line up.
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00")) + 24);
    return edit;
}

// Notices are shown over `parent`, and the link messages come from the port; callers add a
// progress hook themselves, as keepOrSetClock does with headerProgress.
ExchangeHooks hooks_for(QWidget* parent, TForm_Port& port) {
    ExchangeHooks hooks;
    hooks.notify = [parent](const Notice& n) { show_notice(parent, n); };
    hooks.messages = port.linkMessages();
    return hooks;
}

} // namespace

TForm_Hourdate::TForm_Hourdate(CommandHost& host, TForm_Port& port)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), host_(host), port_(port) {
    setObjectName(QStringLiteral("Form_Hourdate"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // TimerHourTimer calls systemClock without checking it, so it must hold a function before the
    // window is first opened.
    systemClock = computer_clock;

    auto* layout = new QVBoxLayout(this);
    // Together with MSWindowsFixedSizeDialogHint, the window keeps the layout's size and cannot be
    // resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Creates one group box with a date field then a time field and writes the widgets back
    // through the reference parameters, so the members exist before retranslate sets the group
    // titles.
    auto group = [this](QGroupBox*& box, QLineEdit*& date, const char* dateName, QLineEdit*& time,
                        const char* timeName) {
        box = new QGroupBox(this);
        auto* row = new QHBoxLayout(box);
        date = clock_field(box, dateName, true);
        time = clock_field(box, timeName, false);
        row->addWidget(date);
        row->addWidget(time);
        row->addStretch(1);
        return box;
    };
    layout->addWidget(
        group(systemGroup_, Edit_SystemDate, "Edit_SystemDate", Edit_SystemHour, "Edit_SystemHour"));
    // The computer's clock is display-only: read-only and unfocusable, so keyboard focus never
    // lands on it.
    for (QLineEdit* shown : {Edit_SystemDate, Edit_SystemHour}) {
        shown->setReadOnly(true);
        shown->setFocusPolicy(Qt::NoFocus);
    }
    CheckBoxHourDate = new QCheckBox(this);
    CheckBoxHourDate->setObjectName(QStringLiteral("CheckBoxHourDate"));
    // Checked by default: "Modifier" then copies the computer's shown date and time into the probe
    // fields before anything is sent.
    CheckBoxHourDate->setChecked(true);
    layout->addWidget(CheckBoxHourDate);
    layout->addWidget(
        group(probeGroup_, Edit_Probedate, "Edit_Probedate", edit_ProbeHour, "edit_ProbeHour"));

    auto* buttons = new QHBoxLayout;
    CancelButton = new QPushButton(this);
    ModifyButton = new QPushButton(this);
    KeepButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    ModifyButton->setObjectName(QStringLiteral("ModifyButton"));
    KeepButton->setObjectName(QStringLiteral("KeepButton"));
    for (QPushButton* b : {CancelButton, ModifyButton, KeepButton}) {
        // With autoDefault off on every button, Enter in a probe field presses no button of its
        // own accord.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    TimerHour = new QTimer(this);
    TimerHour->setObjectName(QStringLiteral("TimerHour"));
    TimerHour->setInterval(1000);
    connect(TimerHour, &QTimer::timeout, this, &TForm_Hourdate::TimerHourTimer);
    connect(CancelButton, &QPushButton::clicked, this, &TForm_Hourdate::CancelButtonClick);
    connect(ModifyButton, &QPushButton::clicked, this, &TForm_Hourdate::ModifyButtonClick);
    connect(KeepButton, &QPushButton::clicked, this, &TForm_Hourdate::KeepButtonClick);
    // Called last because it sets texts on every widget built above.
    retranslate();
}

void TForm_Hourdate::retranslate() {
    setWindowTitle(tr("Date et Heure"));
    systemGroup_->setTitle(tr("Horloge Système"));
    probeGroup_->setTitle(tr("Horloge Sonde"));
    CheckBoxHourDate->setText(tr("Utiliser l'heure système"));
    CancelButton->setText(tr("&Annuler"));
    ModifyButton->setText(tr("&Modifier"));
    KeepButton->setText(tr("&Conserver"));
}

void TForm_Hourdate::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void TForm_Hourdate::open(const ProbeClockText& probeClock) {
    Edit_Probedate->setText(QString::fromStdString(probeClock.date));
    edit_ProbeHour->setText(QString::fromStdString(probeClock.time));
    // Filled once before showing, so the computer's fields are not blank during the first second
    // before TimerHour first fires.
    TimerHourTimer();
    show();
    raise();
    activateWindow();
    TimerHour->start();
}

void TForm_Hourdate::TimerHourTimer() {
    const CivilDateTime now = systemClock();
    Edit_SystemDate->setText(QString::fromStdString(clock_date_text(now)));
    Edit_SystemHour->setText(QString::fromStdString(clock_time_text(now)));
}

void TForm_Hourdate::showEvent(QShowEvent* event) {
    // keepOrSetClock disables both actions and re-enables only the one that was pressed, so each
    // new show offers both again.
    host_.hostWindow()->setEnabled(false);
    ModifyButton->setEnabled(true);
    KeepButton->setEnabled(true);
    QDialog::showEvent(event);
}

void TForm_Hourdate::hideEvent(QHideEvent* event) {
    // Spontaneous hides come from the window system, for example minimising; only a hide through
    // close or hide() re-enables the host and stops the clock.
    if (!event->spontaneous()) {
        host_.hostWindow()->setEnabled(true);
        TimerHour->stop();
    }
    QDialog::hideEvent(event);
}

void TForm_Hourdate::KeepButtonClick() { keepOrSetClock(false, KeepButton); }

void TForm_Hourdate::ModifyButtonClick() { keepOrSetClock(true, ModifyButton); }

void TForm_Hourdate::keepOrSetClock(bool setClock, QPushButton* pressed) {
    // The computer's clock freezes at the moment the action starts; that is the time sent.
    TimerHour->stop();
    // With the box unchecked, "Modifier" sends whatever is typed in the probe fields; "Conserver"
    // never copies the computer's clock.
    if (setClock && CheckBoxHourDate->isChecked()) {
        Edit_Probedate->setText(Edit_SystemDate->text());
        edit_ProbeHour->setText(Edit_SystemHour->text());
    }
    // A probe field that is not a date or a time is refused before anything is sent; the
    // window stays as it was.
    Notice refusal;
    const auto probeClock = read_clock_fields(Edit_Probedate->text().toStdString(),
                                              edit_ProbeHour->text().toStdString(), refusal);
    if (!probeClock) {
        show_notice(this, refusal);
        TimerHour->start();
        return;
    }
    // The shown measurement is closed only after the fields are accepted, so a refused field
    // leaves it open.
    if (host_.measurementShown())
        host_.FermerSession();
    ModifyButton->setEnabled(false);
    KeepButton->setEnabled(false);
    pressed->setCursor(Qt::WaitCursor);
    setCursor(Qt::WaitCursor);

    StartHeader header;
    {
        CommandGuard oneCommand;
        ExchangeHooks hooks = hooks_for(this, port_);
        hooks.progress = headerProgress;
        header = read_header_for_initialisation(port_.link(), host_.session().working.header(),
                                                *probeClock, setClock, hooks);
        // Once the probe has answered, the working files count as replaced, even when the header
        // itself was not read.
        if (header.connected)
            host_.workingFilesReplaced();
    }
    pressed->setEnabled(true);
    pressed->unsetCursor();
    unsetCursor();
    // Success needs all three: the header read, prepareEditor set, and prepareEditor returning
    // true. Without prepareEditor the window stays open as after a failure.
    if (header.read && prepareEditor && prepareEditor(header.header)) {
        close();
        if (showEditor)
            showEditor();
        return;
    }
    // The window stays for another try: the computer's clock runs again at once, so that a
    // "Modifier" pressed minutes later sends the time of that moment, not of this failure.
    TimerHourTimer();
    TimerHour->start();
}

InitialisationCommand::InitialisationCommand(CommandHost& host, TForm_Port& port,
                                             TForm_Hourdate& clock)
    : host_(host), port_(port), clock_(clock) {}

void InitialisationCommand::InitialisationClick() {
    // The initialisation ends by erasing the probe's memory: a reading of it that is not
    // saved would be lost on both sides.
    if (!keepUnsavedMeasures(host_, fromProgramText(std::string(UnsavedBeforeInitialisationQuestion))))
        return;
    ClockReading reading;
    {
        CommandGuard oneCommand;
        // The wait cursor covers only the serial exchange and is removed before the clock window
        // appears.
        host_.hostWindow()->setCursor(Qt::WaitCursor);
        reading = read_probe_clock(port_.link(), hooks_for(host_.hostWindow(), port_));
        host_.hostWindow()->unsetCursor();
    }
    // A serial failure ends the command without a message; the clock window opens only
    // once the probe has given its clock and been released.
    if (reading.ok())
        clock_.open(reading.clock);
}

} // namespace talvex
