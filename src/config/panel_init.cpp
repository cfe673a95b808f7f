/*
 * The probe parameter dialog: seven tabs of fields, shown in one of four modes (view, parameters,
 * initialisation, after a read) that the prepare methods choose. fields() and setFields() move
 * every value between the widgets, which hold Unicode, and a ParameterFields, which holds CP1252
 * bytes. AccessControl enables each field from the session's access level, the connection type and
 * the dialog's radio choices, and it reads periodAlone_, which showButtonsOf sets. The buttons run
 * exchanges with the probe over port_.link(), reporting through exchangeHooks(), and every hide
 * made by the program writes the fields into the settings file.
 */
#include "config/panel_init.h"

#include "base/qt_command_guard.h"
#include "base/qt_file_filters.h"
#include "base/qt_messages.h"
#include "base/text_file.h"
#include "config/parameter_exchange.h"
#include "config/parameter_file.h"
#include "link/panel_comport.h"
#include "link/panel_read.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <QVBoxLayout>

namespace talvex {

namespace {

using namespace field;

// The editor's status line. A refusal names the field and all that it accepts, longer than
// the window is wide: the message wraps onto as many lines as it needs instead of being cut
// at the window's edge, the window growing to show them.
class WrappingStatusBar : public QStatusBar {
  public:
    // The label, added with stretch 1, spans the bar. Every message, including the empty one when
    // the bar is cleared, is copied into it and its height refitted.
    explicit WrappingStatusBar(QWidget* parent) : QStatusBar(parent), text_(new QLabel(this)) {
        text_->setObjectName(QStringLiteral("StatusText"));
        text_->setWordWrap(true);
        addPermanentWidget(text_, 1);
        connect(this, &QStatusBar::messageChanged, this, [this](const QString& message) {
            text_->setText(message);
            fitText();
        });
    }

  protected:
    // The bar alone: its label shows the message, on as many lines as it takes.
    void paintEvent(QPaintEvent*) override {
        // QStatusBar::paintEvent is not called, so the label is the only place the message text is
        // drawn.
        QPainter painter(this);
        QStyleOption option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_PanelStatusBar, &option, &painter, this);
    }
    void resizeEvent(QResizeEvent* event) override {
        // A change of width changes how many lines the wrapped message takes.
        QStatusBar::resizeEvent(event);
        fitText();
    }

  private:
    void fitText() {
        // heightForWidth gives zero or less when the label has no such height. Otherwise the
        // minimum height follows the wrapped text both up and down, set only when it differs, for
        // example to three lines' height when the message takes three lines.
        const int height = text_->heightForWidth(text_->width());
        if (height > 0 && height != text_->minimumHeight())
            text_->setMinimumHeight(height);
    }

    QLabel* text_;
};

// The parameter fields are held as CP1252 bytes; these two functions convert at the boundary with
// the widgets, which hold Unicode.
QString fromBytes(const std::string& cp1252) {
    return QString::fromStdString(cp1252_to_utf8(cp1252));
}

std::string toBytes(const QString& text) { return utf8_to_cp1252(text.toStdString()); }

} // namespace

// Without a parent the dialog is its own window, and application modality blocks the other windows
// while it shows.
TForm_Init::TForm_Init(Session& session, TForm_Port& port, QWidget* mainWindow)
    : QDialog(nullptr), session_(session), port_(port), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("Form_Init"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowModality(Qt::ApplicationModal);

    auto* layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // Every tab in sight: the window is as wide as its seven tabs.
    PageControl->setUsesScrollButtons(false);
    layout->addWidget(PageControl, 1);
    buildGeneralTab();
    buildRadonTab();
    buildPressureTab();
    buildTemperatureTab();
    buildHumidityTab();
    buildGsmTab();
    buildCommentTab();
    PeriodAloneNote = new QLabel(this);
    PeriodAloneNote->setObjectName(QStringLiteral("PeriodAloneNote"));
    PeriodAloneNote->setWordWrap(true);
    PeriodAloneNote->hide();
    layout->addWidget(PeriodAloneNote);
    layout->addWidget(buildButtons());
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    layout->addWidget(ProgressBar);
    StatusBar = new WrappingStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    layout->addWidget(StatusBar);

    // The fields start from their designed values; Load_Parfile then sets those read from the
    // settings file.
    setFields(designed_parameter_fields());
    retranslate();
    Load_Parfile();
}

// On a language change the texts are set again before the base class handles the event.
void TForm_Init::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

bool TForm_Init::eventFilter(QObject* watched, QEvent* event) {
    // In the multi-line flash_param_44 field, plain Enter is swallowed. Ctrl+Enter inserts the
    // line break here, returning true so the editor does not handle the key as well.
    if (watched == flash_param_44 && event->type() == QEvent::KeyPress) {
        // The Enter key inserts no line; Ctrl+Enter still does.
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ControlModifier))
            return true;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            flash_param_44->insertPlainText(QStringLiteral("\n"));
            return true;
        }
    }
    // Any other watched widget losing the focus to another control recomputes virtual_param_1
    // through flash_param_38_39Exit. Focus lost to a popup, a menu or another window does not.
    if (event->type() == QEvent::FocusOut && watched != flash_param_44) {
        // Leaving the field for another control; the window losing the focus (a message
        // box, hiding it) is not leaving the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason ||
            reason == Qt::OtherFocusReason)
            flash_param_38_39Exit();
    }
    return QDialog::eventFilter(watched, event);
}

ParameterFields TForm_Init::fields() const {
    ParameterFields f;
    // edit(i) is null for fields without a line edit, and those are skipped. flash_param_44, the
    // radio groups and the day boxes are read from their own widgets, each radio group giving 1
    // when its second item is checked, else 0.
    for (int i = 0; i < field::Count; ++i)
        if (QLineEdit* e = edit(i))
            f[i] = toBytes(e->text());
    f[field::flash_param_44] = toBytes(flash_param_44->toPlainText());
    f.flash_param_10 = flash_param_10_items[1]->isChecked() ? 1 : 0;
    f.GSM_Mode = GSM_Mode_items[1]->isChecked() ? 1 : 0;
    for (size_t d = 0; d < DayCount; ++d)
        f.days[d] = days[d]->isChecked();
    return f;
}

void TForm_Init::setFields(const ParameterFields& f) {
    for (int i = 0; i < field::Count; ++i) {
        QLineEdit* e = edit(i);
        if (!e)
            continue;
        // Take a field designed for 8 characters that holds 12 from a file: its maximum becomes
        // 12, the text stays whole and typing stops there. A field with an input mask keeps the
        // mask's own length.
        const QString text = fromBytes(f[i]);
        // The length limits what the user types; a longer text from a header or a file is
        // kept whole, never cut.
        if (e->inputMask().isEmpty())
            e->setMaxLength(std::max(designedLength_.at(static_cast<size_t>(i)),
                                     static_cast<int>(text.size())));
        e->setText(text);
    }
    flash_param_44->setPlainText(fromBytes(f[field::flash_param_44]));
    // Only the value 1 checks the second item; 0 or any other value checks the first, so a
    // GSM_Mode of 2 reads back from fields() as 0.
    flash_param_10_items[f.flash_param_10 == 1 ? 1 : 0]->setChecked(true);
    GSM_Mode_items[f.GSM_Mode == 1 ? 1 : 0]->setChecked(true);
    for (size_t d = 0; d < DayCount; ++d)
        days[d]->setChecked(f.days[d]);
}

bool TForm_Init::Display_Probe_Parameters(const ProbeHeader& header) {
    // f starts as the current fields, and talvex::Display_Probe_Parameters fills it from the
    // header.
    ParameterFields f = fields();
    try {
        talvex::Display_Probe_Parameters(header, f);
        setFields(f);
        return true;
    } catch (const std::exception& error) {
        // Whatever was filled into f before the throw is still shown. The error goes over this
        // dialog when it is visible, else over the main window, and false tells the caller to
        // stop.
        setFields(f);
        showError(isVisible() ? static_cast<QWidget*>(this) : mainWindow_,
                  fromProgramText(std::string(error.what())));
        return false;
    }
}

void TForm_Init::AccessControl() {
    // The first argument is true for access level 2 only, the second for connection type 1. The
    // calibration, operating, gsmMode and schedule flags each enable their own group of controls.
    const FieldAccess access =
        talvex::AccessControl(session_.AccessLevel == 2, session_.settings.ConnectionType == 1,
                              flash_param_10_items[1]->isChecked(), GSM_Mode_items[1]->isChecked());
    for (int f : {flash_param_1, flash_param_2, flash_param_3, flash_param_4, flash_param_5,
                  flash_param_6, flash_param_7, flash_param_8})
        edit(f)->setEnabled(access.calibration);
    flash_param_10->setEnabled(access.calibration);
    for (int f = flash_param_16; f <= flash_param_29; ++f)
        edit(f)->setEnabled(access.calibration);
    for (int f = flash_param_31; f <= flash_param_37; ++f)
        edit(f)->setEnabled(access.calibration);
    for (int f : {flash_param_38_39, flash_param_40, eep_param_47, eep_param_48, eep_param_57})
        edit(f)->setEnabled(access.calibration);
    for (int f : {eep_param_46, flash_param_9, flash_param_30, flash_param_41, flash_param_42,
                  flash_param_43})
        edit(f)->setEnabled(access.operating);
    flash_param_44->setEnabled(access.operating);
    GSM_Mode->setEnabled(access.gsmMode);
    for (QCheckBox* day : days)
        day->setEnabled(access.schedule);
    edit(flash_param_11)->setEnabled(access.schedule);
    edit(flash_param_12)->setEnabled(access.schedule);
    // This pass runs after the others, so with periodAlone_ every control but eep_param_46 ends
    // disabled, whatever the access allowed. eep_param_46 keeps what access.operating gave it.
    if (periodAlone_) {
        // Nothing typed in the other fields would reach the probe.
        for (int f = 0; f < field::Count; ++f)
            if (QLineEdit* e = edit(f); e && f != eep_param_46)
                e->setEnabled(false);
        for (QWidget* w : std::initializer_list<QWidget*>{flash_param_10, GSM_Mode, flash_param_44})
            w->setEnabled(false);
        for (QCheckBox* day : days)
            day->setEnabled(false);
    }
}

void TForm_Init::setPagesEnabled(bool enabled) {
    // The pages' contents, not their tabs: a viewer still goes from tab to tab.
    for (QWidget* page : {TabSheet_general, TabSheet_Radon, TabSheet_Pression, TabSheet_Temperature,
                          TabSheet_Humidite, TabSheet_Gsm, TabSheet_Commentaires})
        page->setEnabled(enabled);
}

void TForm_Init::showButtonsOf(bool initialisation, bool view) {
    // There are three layouts: view shows OK alone, initialisation shows Cancel and Init, and with
    // neither the parameter panels appear.
    const bool parameters = !initialisation && !view;
    // periodAlone_ holds only when initialising over connection type 1.
    periodAlone_ = initialisation && session_.settings.ConnectionType == 1;
    PeriodAloneNote->setVisible(periodAlone_);
    OKButton->setVisible(view);
    CANCELButton->setVisible(initialisation);
    InitButton->setVisible(initialisation);
    CANCELButton->setEnabled(true);
    InitButton->setEnabled(true);
    PanelButton1->setVisible(parameters);
    PanelButton2->setVisible(parameters);
    Bevel4->setVisible(parameters);
    // Writing is offered over the cable only.
    WriteParamButton->setEnabled(session_.settings.ConnectionType != 1);
}

bool TForm_Init::prepareViewMode(const ProbeHeader& header) {
    // In view mode the pages are disabled but their tabs still switch. The return value tells
    // whether the header could be shown.
    setWindowTitle(tr("Paramètres"));
    setPagesEnabled(false);
    showButtonsOf(false, true);
    return Display_Probe_Parameters(header);
}

void TForm_Init::prepareParameterMode() {
    setPagesEnabled(true);
    showButtonsOf(false, false);
    AccessControl();
}

bool TForm_Init::prepareInitialisationMode(const ProbeHeader& header) {
    setPagesEnabled(true);
    if (!Display_Probe_Parameters(header))
        return false;
    // The header is kept only once it has been shown, and InitButtonClick builds the period-alone
    // parameters from it. A refused header returns before the buttons and title change.
    initialisationHeader_ = header;
    showButtonsOf(true, false);
    AccessControl();
    setWindowTitle(tr("Initialisation"));
    ProgressBar->setValue(0);
    return true;
}

bool TForm_Init::prepareAfterReadMode(const ProbeHeader& header) {
    setPagesEnabled(true);
    if (!Display_Probe_Parameters(header))
        return false;
    AccessControl();
    setWindowTitle(tr("Initialisation"));
    showButtonsOf(false, false);
    return true;
}

void TForm_Init::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The main window stays disabled while the dialog shows; hideEvent enables it again.
    if (mainWindow_)
        mainWindow_->setEnabled(false);
    ProgressBar->setValue(0);
}

void TForm_Init::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // A hide sent by the window system returns here, saving nothing and leaving the main window
    // disabled.
    if (event->spontaneous())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Every hide made by the program writes the fields, so Cancel and a finished initialisation
    // both leave them in the settings file. A failure is shown only after the cursor is restored
    // and the main window enabled.
    const std::string failure = writeFieldsToSettings();
    QApplication::restoreOverrideCursor();
    if (mainWindow_)
        mainWindow_->setEnabled(true);
    if (!failure.empty())
        showError(mainWindow_, fromProgramText(failure));
}

std::string TForm_Init::writeFieldsToSettings() {
    try {
        // Returns the error text instead of throwing, empty on success, so hideEvent can restore
        // the cursor first.
        IniFile settings(session_.settingsFile());
        write_parameter_fields(settings, fields());
        settings.save();
        return {};
    } catch (const std::exception& error) {
        return error.what();
    }
}

void TForm_Init::Load_Parfile() {
    setFields(read_parameter_fields(IniFile(session_.settingsFile())));
}

void TForm_Init::flash_param_38_39Exit() {
    try {
        // Recomputes virtual_param_1 from the flash_param_38_39 and flash_param_40 texts. A value
        // next_maint rejects leaves virtual_param_1 as it was and shows the error over the dialog.
        const std::string next =
            next_maint(toBytes(edit(flash_param_38_39)->text()), toBytes(edit(flash_param_40)->text()));
        edit(virtual_param_1)->setText(fromBytes(next));
    } catch (const std::exception& error) {
        showError(this, fromProgramText(std::string(error.what())));
    }
}

QString TForm_Init::chooseParameterFile(bool save) {
    // Each dialog opens where its last file was saved or loaded.
    const char* folderKey = save ? "savepardir" : "openpardir";
    QFileDialog dialog(this, save ? tr("Sauver") : tr("Charger"), dialogFolder(session_, folderKey),
                       tr("Fichier Paramètres (*.par)"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("par"));
    // An empty QString means the dialog was cancelled, and the callers return on it.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString chosen = dialog.selectedFiles().constFirst();
    // The folder of the chosen file is stored under its key, so the next Save or Load opens there.
    rememberDialogFolder(session_, folderKey, QFileInfo(chosen).absolutePath(), this);
    return chosen;
}

void TForm_Init::SaveParamButtonClick() {
    const QString chosen = chooseParameterFile(true);
    if (chosen.isEmpty())
        return;
    try {
        // A failing save is reported and leaves the fields unchanged.
        save_parameter_file(parameter_file_name(chosen.toStdString()), fields());
    } catch (const std::exception& error) {
        showError(this, fromProgramText(std::string(error.what())));
    }
}

void TForm_Init::LoadParamButtonClick() {
    const QString chosen = chooseParameterFile(false);
    if (chosen.isEmpty())
        return;
    try {
        // load_parameter_file throws before setFields runs, so a failed load leaves the fields
        // untouched and skips AccessControl.
        setFields(load_parameter_file(chosen.toStdString()));
    } catch (const std::exception& error) {
        showError(this, fromProgramText(std::string(error.what())));
        return;
    }
    // The loaded radio choices change which fields AccessControl enables.
    AccessControl();
}

ExchangeHooks TForm_Init::exchangeHooks() {
    ExchangeHooks hooks;
    hooks.notify = [this](const Notice& n) {
        // Notices go over the dialog when it is visible, else over the main window.
        show_notice(isVisible() ? static_cast<QWidget*>(this) : mainWindow_, n);
    };
    hooks.progress = [this](int percent) { ProgressBar->setValue(percent); };
    hooks.status = [this](const std::string& text) {
        // An empty status text clears the bar.
        StatusBar->showMessage(text.empty() ? QString() : fromProgramText(text));
    };
    hooks.messages = port_.linkMessages();
    return hooks;
}

void TForm_Init::setBusy(QWidget* button, bool busy) {
    // The hourglass over the tabs, the button pressed and the window.
    std::vector<QWidget*> widgets = {TabSheet_general, TabSheet_Radon,    TabSheet_Pression,
                                     TabSheet_Temperature, TabSheet_Humidite, TabSheet_Gsm,
                                     TabSheet_Commentaires, PageControl,     button, this};
    // A write also puts the wait cursor on PanelButton1.
    if (button == WriteParamButton)
        widgets.push_back(PanelButton1);
    for (QWidget* w : widgets) {
        if (busy)
            w->setCursor(Qt::WaitCursor);
        else
            w->unsetCursor();
    }
}

void TForm_Init::workingFilesReplaced() {
    if (onWorkingFilesReplaced)
        onWorkingFilesReplaced();
}

long TForm_Init::checkedPeriod() {
    PeriodCheck check;
    // Returns 0 when the caller must stop. A period check_period cannot read shows an error, and a
    // refused one shows a warning.
    try {
        check = check_period(toBytes(edit(eep_param_46)->text()));
    } catch (const std::exception& error) {
        showError(this, fromProgramText(std::string(error.what())));
        return 0;
    }
    if (check.refused) {
        showWarning(this, fromProgramText(std::string(PeriodZeroMessage)));
        return 0;
    }
    // A limited period is written back into the field, so the field shows the period returned and
    // sent.
    if (check.limited)
        edit(eep_param_46)->setText(QString::number(check.period));
    return check.period;
}

bool TForm_Init::collect(PreparedParameters& prepared) {
    try {
        prepared = Prepare_Data(fields());
        return true;
    } catch (const std::exception& error) {
        showError(this, fromProgramText(std::string(error.what())));
        return false;
    }
}

void TForm_Init::ReadParamButtonClick() {
    // The guard lives until the function returns, covering the whole read.
    CommandGuard oneCommand;
    setBusy(ReadParamButton, true);
    const ParameterReading reading =
        read_probe_parameters(port_.link(), session_.working.header(), exchangeHooks());
    // workingFilesReplaced runs whenever the probe answered, even if the header then failed to
    // read.
    if (reading.connected)
        workingFilesReplaced();
    // A header that could not be read leaves the fields, caption and buttons as they were.
    if (reading.read)
        prepareAfterReadMode(reading.header);
    ProgressBar->setValue(0);
    setBusy(ReadParamButton, false);
}

void TForm_Init::WriteParamButtonClick() {
    // The period is checked and confirmed before anything is set busy, so declining leaves the
    // dialog as it was.
    const long period = checkedPeriod();
    if (period == 0)
        return;
    if (!askYesNo(this, fromProgramText(period_question(period))))
        return;
    setBusy(WriteParamButton, true);
    PreparedParameters prepared;
    if (collect(prepared)) {
        CommandGuard oneCommand;
        write_probe_parameters(port_.link(), prepared, session_.working.header(), exchangeHooks());
        // Once the parameters are collected, the working files are reported replaced after the
        // write, whatever its outcome.
        workingFilesReplaced();
    }
    // Progress and status are reset whether or not the parameters were collected.
    ProgressBar->setValue(0);
    StatusBar->clearMessage();
    setBusy(WriteParamButton, false);
}

void TForm_Init::InitButtonClick() {
    const long period = checkedPeriod();
    if (period == 0)
        return;
    if (!askYesNo(this, fromProgramText(initialisation_question(period, !periodAlone_))))
        return;
    if (asks_gsm_only_question(fields()) &&
        !askOkCancel(this, fromProgramText(std::string(GsmOnlyQuestion))))
        return;
    setBusy(InitButton, true);
    // Both buttons are disabled for the exchange and enabled again after it, whatever its outcome.
    CANCELButton->setEnabled(false);
    InitButton->setEnabled(false);
    PreparedParameters prepared;
    Initialisation done;
    // Over a GSM call the probe receives the period alone and keeps its other parameters.
    if (periodAlone_)
        prepared = period_alone(initialisationHeader_, period);
    // With periodAlone_, collect is skipped and the fields are not read at all. Otherwise a
    // collect error stops before any exchange.
    if (periodAlone_ || collect(prepared)) {
        CommandGuard oneCommand;
        done = initialise_probe(port_.link(), prepared, period, session_.working.header(),
                                exchangeHooks());
        if (done.connected)
            workingFilesReplaced();
    }
    ProgressBar->setValue(0);
    StatusBar->clearMessage();
    setBusy(InitButton, false);
    CANCELButton->setEnabled(true);
    InitButton->setEnabled(true);
    // Only a finished initialisation closes the dialog, whose hideEvent saves the fields, and this
    // happens before onInitialised runs.
    if (done.done) {
        hide();
        if (onInitialised)
            onInitialised();
    }
}

void TForm_Init::CANCELButtonClick() {
    // Hiding saves the fields to the settings file here too, before the cancel callback runs.
    hide();
    if (onInitialisationCancelled)
        onInitialisationCancelled();
}

} // namespace talvex
