/*
 * Shows the link code's notices, builds the reading window "Lecture Sonde", and runs the probe
 * menu's reading commands for the main window. The complete, partial and from-file readings ask
 * askConnected and keepUnsavedReading, close a shown measurement, then call the core routine under
 * a CommandGuard. They pass the hooks from hooks(), which route notices, progress and the reading
 * window's widgets, and point the window's abortFlag at the link's AbortFlag. endReading then
 * restores cursors and the main window, and reloads the working files on success. A partial
 * reading runs in two steps: PartielleClick keeps prepared_ and shows the interval window, whose
 * OK runs IntervalOKButtonClick.
 */
#include "link/panel_read.h"

#include "base/qt_command_guard.h"
#include "base/qt_command_host.h"
#include "base/qt_file_filters.h"
#include "base/qt_messages.h"
#include "base/qt_program_texts.h"
#include "link/incremental_reading.h"
#include "link/panel_comport.h"
#include "link/panel_interval.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvex {

namespace {

// The texts the link and reading code may give, for the translation tools.
[[maybe_unused]] const char* const LinkTexts[] = {
    QT_TRANSLATE_NOOP("Link", "Pas de réponse.\n\rVérifiez que la sonde est connectée"),
    QT_TRANSLATE_NOOP("Link", "Réponse incorrecte. Recommencer la"),
    QT_TRANSLATE_NOOP("Link", "Le header de la sonde est corrompu.\n\rPour corriger le problème, "
                              "refaites un paramétrage."),
    QT_TRANSLATE_NOOP("Link", "Le header de la sonde est incomplet : la sonde a cessé de "
                              "répondre.\n\rRecommencez la lecture."),
    QT_TRANSLATE_NOOP("Link", "Il n'y a pas de mesures."),
    QT_TRANSLATE_NOOP("Link", "Il n'y a pas assez de mesures."),
    QT_TRANSLATE_NOOP("Link", "L'intervalle de temps spécifié est incorrect"),
    QT_TRANSLATE_NOOP("Link", "La sonde a été arrêtée.\n\rVous pouvez la déconnecter."),
    QT_TRANSLATE_NOOP("Link", "La sonde n'a pas confirmé son arrêt.\n\rRecommencez la commande."),
    QT_TRANSLATE_NOOP("Link", "La lecture des mesures a été interrompue : la réponse de la sonde "
                              "est incomplète ou incorrecte.\n\rRecommencez la lecture."),
    QT_TRANSLATE_NOOP("Link", "La sonde n'a envoyé aucune mesure : la recherche a été "
                              "abandonnée.\n\rRecommencez la lecture."),
    QT_TRANSLATE_NOOP("Link", "Erreur de communication avec la sonde :"),
    QT_TRANSLATE_NOOP("Link", "La période d'acquisition de la sonde n'est pas utilisable :"),
    QT_TRANSLATE_NOOP("Link", "Vérifiez que votre sonde est connectée..."),
    QT_TRANSLATE_NOOP("Link", "'%1' n'est pas une date correcte"),
    QT_TRANSLATE_NOOP("Link", "Les mesures en cours n'ont pas été sauvegardées.\n\rVoulez-vous "
                              "les sauvegarder avant la lecture de la sonde ?"),
};

// The picture shown while the probe searches its memory: a pair of eyes.
QPixmap eyes() {
    // Eyes at x=4 and x=34, each 26 wide: the first ends at 30, leaving a 4-pixel gap, and the
    // second ends at 60, leaving 4 pixels to the 64-pixel edge.
    QPixmap pixmap(64, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    for (int x : {4, 34}) {
        p.setBrush(Qt::white);
        p.setPen(QPen(Qt::black, 2));
        p.drawEllipse(QRect(x, 4, 26, 24));
        p.setBrush(Qt::black);
        // The pupil spans x+12 to x+21 and y 12 to 21, which puts it right of centre in the
        // 26-wide eye.
        p.drawEllipse(QRect(x + 12, 12, 9, 9));
    }
    return pixmap;
}

// "Vérifiez que votre sonde est connectée...": an information, with OK and Annuler.
bool ask_probe_connected(QWidget* parent) {
    // The box is built by hand so both captions go through the "Messages" translations. Escape
    // picks the reject-role button, so only a click on OK returns true.
    QMessageBox box(QMessageBox::Information, QStringLiteral("Talvex2"),
                    fromProgramText(linkText(ConnectQuestion)), QMessageBox::NoButton, parent);
    QAbstractButton* ok =
        box.addButton(QCoreApplication::translate("Messages", "OK"), QMessageBox::AcceptRole);
    box.addButton(QCoreApplication::translate("Messages", "Annuler"), QMessageBox::RejectRole);
    box.setDefaultButton(static_cast<QPushButton*>(ok));
    box.exec();
    return box.clickedButton() == ok;
}

} // namespace

void show_notice(QWidget* parent, const Notice& n) {
    // Any core text: the link's, or the parameter exchanges' of the editor.
    QString text = translateProgramText(n.text);
    if (!n.detail.empty())
        text += QStringLiteral("\n") + QString::fromStdString(n.detail);
    // The arrow is pushed over any wait cursor while the box is open, and the earlier override is
    // popped back afterwards.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    switch (n.kind) {
    case NoticeKind::Information:
        showInformation(parent, fromProgramText(text));
        break;
    case NoticeKind::Warning:
        showWarning(parent, fromProgramText(text));
        break;
    case NoticeKind::Error:
        showError(parent, fromProgramText(text));
        break;
    }
    QApplication::restoreOverrideCursor();
}

QString linkText(const std::string& text) {
    // Looks the core's French text up in the "Link" context; a text with no translation comes back
    // as given, so it must match a marked string exactly to be translated.
    return QCoreApplication::translate("Link", text.c_str());
}

// Title bar without system buttons: during a reading, "Annuler" and Escape are the only ways to
// act on the window.
TForm_Read::TForm_Read(QWidget* mainWindow)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("Form_Read"));
    auto* layout = new QVBoxLayout(this);
    QFont title = font();
    title.setPointSize(title.pointSize() + 6);
    title.setBold(true);
    title.setItalic(true);
    StaticText_Msg = new QLabel(this);
    StaticText_Seek = new QLabel(this);
    // Both titles share one place; prepare and showSearching keep exactly one of the two visible.
    for (QLabel* label : {StaticText_Msg, StaticText_Seek}) {
        label->setFont(title);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    StaticText_Maint = new QLabel(this);
    layout->addWidget(StaticText_Maint);
    ImageEyes = new QLabel(this);
    ImageEyes->setPixmap(eyes());
    ImageEyes->setAlignment(Qt::AlignCenter);
    layout->addWidget(ImageEyes);
    auto* grid = new QGridLayout;
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    Label3 = new QLabel(this);
    mesuresalire = new QLineEdit(this);
    mesureslues = new QLineEdit(this);
    for (QLineEdit* e : {mesuresalire, mesureslues}) {
        e->setReadOnly(true);
        e->setMaximumWidth(110);
    }
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(mesuresalire, 0, 1);
    grid->addWidget(Label3, 0, 2);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(mesureslues, 1, 1);
    // Stretching the empty fourth column keeps the labels and fields packed to the left.
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);
    Progressbar = new QProgressBar(this);
    Progressbar->setRange(0, 100);
    layout->addWidget(Progressbar);
    LabelTime = new QLabel(this);
    layout->addWidget(LabelTime);
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    layout->addWidget(CancelButton, 0, Qt::AlignHCenter);
    connect(CancelButton, &QPushButton::clicked, this, &TForm_Read::CancelButtonClick);
    setMinimumWidth(460);
    retranslate();
}

void TForm_Read::retranslate() {
    setWindowTitle(tr("Lecture Sonde"));
    StaticText_Msg->setText(tr("Lecture des mesures en cours"));
    StaticText_Seek->setText(tr("Recherche des mesures en cours"));
    Label1->setText(tr("Mesures attendues"));
    Label2->setText(tr("Mesures lues"));
    Label3->setText(tr("(Max)"));
    CancelButton->setText(tr("Annuler"));
}

// Resets the window before each show: the expected count, 0 read, progress 0, and the reading
// title rather than the search title. With `partial`, "(Max)" is shown beside the expected count.
void TForm_Read::prepare(long expected, const QString& maintenance, bool partial) {
    StaticText_Maint->setText(maintenance);
    mesuresalire->setText(QString::number(expected));
    mesureslues->setText(QStringLiteral("0"));
    Progressbar->setValue(0);
    StaticText_Seek->hide();
    StaticText_Msg->show();
    Label3->setVisible(partial);
    LabelTime->clear();
    ImageEyes->hide();
    // The hourglass is on the window; the button keeps the arrow until it is pressed.
    setCursor(Qt::WaitCursor);
    CancelButton->setCursor(Qt::ArrowCursor);
    // While reading_ is set, Escape cancels the reading instead of closing the window; finish
    // clears it.
    reading_ = true;
}

// Called at the end of every reading whether or not the window was shown, so it closes only a
// visible window.
void TForm_Read::finish() {
    reading_ = false;
    unsetCursor();
    CancelButton->unsetCursor();
    if (isVisible())
        close();
}

void TForm_Read::reject() {
    // The window stays open after the abort flag is raised; it closes when the reading code
    // returns and finish runs.
    if (reading_)
        CancelButtonClick();
    else
        QDialog::reject();
}

void TForm_Read::showSearching(bool searching) {
    StaticText_Seek->setVisible(searching);
    StaticText_Msg->setVisible(!searching);
    ImageEyes->setVisible(searching);
    // Label3 is only ever shown here, never hidden, so after a search "(Max)" stays visible until
    // the next prepare.
    if (searching)
        Label3->show();
}

// Each callback captures this window, so the DownloadView must not outlive it. Progress values are
// meant for the 0 to 100 range set in the constructor.
DownloadView TForm_Read::view() {
    DownloadView v;
    v.measuresRead = [this](long k) { mesureslues->setText(QString::number(k)); };
    v.progress = [this](int p) { Progressbar->setValue(p); };
    v.timeLeft = [this](const std::string& t) { LabelTime->setText(QString::fromStdString(t)); };
    v.searching = [this](bool on) { showSearching(on); };
    v.repaint = [this] { repaint(); };
    return v;
}

void TForm_Read::CancelButtonClick() {
    // Only the flag is raised; the hourglass on the button marks the pending request until finish
    // restores the cursor. With no abortFlag set, the press changes nothing but the cursor.
    CancelButton->setCursor(Qt::WaitCursor);
    if (abortFlag)
        *abortFlag = true;
}

void TForm_Read::showEvent(QShowEvent* event) {
    if (mainWindow_)
        mainWindow_->setEnabled(false);
    QDialog::showEvent(event);
}

void TForm_Read::hideEvent(QHideEvent* event) {
    if (mainWindow_ && !event->spontaneous())
        mainWindow_->setEnabled(true);
    QDialog::hideEvent(event);
}

ReadingCommands::ReadingCommands(CommandHost& main, TForm_Port& port, TForm_Read& read,
                                 TForm_Interval& interval)
    : main_(main), port_(port), read_(read), interval_(interval) {
    interval_.OKButtonClick = [this] { IntervalOKButtonClick(); };
    chooseReadingBase = [this] {
        // In the folder the measurement files are opened from.
        return QFileDialog::getOpenFileName(
            main_.hostWindow(),
            QCoreApplication::translate("Link", "Fichier à compléter par la lecture"),
            dialogFolder(main_.session(), "openbm2dir"), measureFileFilter());
    };
}

bool ReadingCommands::askConnected() {
    // Over the modem the probe is on the line already; over the cable ask every time.
    if (main_.session().settings.ConnectionType == 1)
        return true;
    return ask_probe_connected(main_.hostWindow());
}

bool ReadingCommands::keepUnsavedReading() {
    return keepUnsavedMeasures(main_, fromProgramText(linkText(UnsavedReadingQuestion)));
}

void ReadingCommands::closeShownMeasurement() {
    if (main_.measurementShown())
        main_.FermerSession();
}

void ReadingCommands::workingFilesRewritten() {
    // The working files now hold (part of) this probe's reading, no longer the measurement
    // that was open: saving them would mix the two.
    main_.workingFilesReplaced();
}

ReadingHooks ReadingCommands::hooks() {
    // Built afresh for each command. Notices go over the reading window while it is visible and
    // over the main window otherwise, so each box is parented to the window in front.
    ReadingHooks h;
    h.notify = [this](const Notice& n) {
        show_notice(read_.isVisible() ? static_cast<QWidget*>(&read_) : main_.hostWindow(), n);
    };
    h.view = read_.view();
    h.messages = port_.linkMessages();
    h.english = main_.session().settings.english();
    // Called by the reading code once the number of measures is known. processEvents lets the
    // window paint before the download continues on this thread.
    h.showReadingWindow = [this](long expected, const std::string& notice, bool partial) {
        interval_.hide();
        main_.hostWindow()->setEnabled(false);
        // The notice keeps its French words in both languages; only the month follows the
        // language.
        read_.prepare(expected, QString::fromStdString(notice), partial);
        read_.show();
        read_.raise();
        QApplication::processEvents();
    };
    // Set on every call, so "Annuler" always reaches the link of the command in progress.
    read_.abortFlag = &port_.link().AbortFlag;
    return h;
}

void ReadingCommands::endReading(bool succeeded, ReadingKind kind) {
    // Cursors are restored on every place a command may have set one: the interval window, its OK
    // button and the main window.
    read_.finish();
    interval_.unsetCursor();
    interval_.OKButton->unsetCursor();
    main_.hostWindow()->unsetCursor();
    // A failed connection leaves the interval window open for another try.
    main_.hostWindow()->setEnabled(!interval_.isVisible());
    // readingShown runs only when the reading succeeded, loadWorkingFiles(true) returned true, and
    // a handler is set.
    if (succeeded && main_.loadWorkingFiles(true) && readingShown)
        readingShown(kind);
}

void ReadingCommands::LectureClick() {
    if (!askConnected() || !keepUnsavedReading())
        return;
    runCompleteReading();
}

// Used by "Lecture" and by the fallback of DepuisFichierClick, which have already asked both
// questions.
void ReadingCommands::runCompleteReading() {
    closeShownMeasurement();
    CommandGuard oneCommand;
    ReadingHooks h = hooks();
    main_.hostWindow()->setCursor(Qt::WaitCursor);
    const ReadingOutcome outcome = run_complete_reading(port_.link(), main_.session().working, h);
    if (outcome.connected && !outcome.succeeded)
        workingFilesRewritten();
    endReading(outcome.succeeded, ReadingKind::Complete);
}

void ReadingCommands::PartielleClick() {
    if (!askConnected() || !keepUnsavedReading())
        return;
    closeShownMeasurement();
    CommandGuard oneCommand;
    ReadingHooks h = hooks();
    main_.hostWindow()->setCursor(Qt::WaitCursor);
    // prepared_ stays in the object: IntervalOKButtonClick needs its first date and probe clock
    // for the check and for the reading itself.
    prepared_ = prepare_partial_reading(port_.link(), main_.session().working, h);
    // Unlike the complete reading, the files count as replaced whenever the probe answered,
    // whether preparation succeeded or not.
    if (prepared_.connected)
        workingFilesRewritten();
    // The cursor is restored here because the command pauses until OK is pressed in the interval
    // window.
    main_.hostWindow()->unsetCursor();
    if (prepared_.ready) {
        interval_.setDates(QString::fromStdString(short_date(prepared_.firstDate)),
                           QString::fromStdString(short_date(prepared_.probeClock)));
        interval_.show();
        interval_.raise();
    }
}

void ReadingCommands::IntervalOKButtonClick() {
    const QString startText = interval_.Edit_StartDate->text();
    const QString endText = interval_.Edit_EndDate->text();
    const auto start = parse_short_date(startText.toStdString());
    const auto end = parse_short_date(endText.toStdString());
    if (!start || !end) {
        // Nothing is sent for a date that does not exist.
        showError(&interval_,
                  QCoreApplication::translate("Link", "'%1' n'est pas une date correcte")
                      .arg(start ? endText : startText));
        return;
    }
    // A start after the end is refused like a range outside the probe's memory.
    if (!interval_accepted(*start, *end, prepared_.firstDate, prepared_.probeClock)) {
        showWarning(&interval_, fromProgramText(linkText(IntervalIncorrectMessage)));
        // The fields are reset to the probe's whole range, from its first date to its clock, ready
        // for another try.
        interval_.setDates(QString::fromStdString(short_date(prepared_.firstDate)),
                           QString::fromStdString(short_date(prepared_.probeClock)));
        return;
    }
    CommandGuard oneCommand;
    interval_.setCursor(Qt::WaitCursor);
    interval_.OKButton->setCursor(Qt::WaitCursor);
    ReadingHooks h = hooks();
    // The interval window is not hidden here: showReadingWindow hides it once the download starts.
    // If the reading fails before that, it stays visible and endReading keeps the main window
    // disabled.
    const ReadingOutcome outcome =
        run_interval_reading(port_.link(), main_.session().working, prepared_, *start, *end, h);
    endReading(outcome.succeeded, ReadingKind::Partial);
}

void ReadingCommands::DepuisFichierClick() {
    if (!askConnected() || !keepUnsavedReading())
        return;
    // With no chooser set, the file is empty and the command stops, as when the dialog is
    // cancelled.
    const QString file = chooseReadingBase ? chooseReadingBase() : QString();
    if (file.isEmpty())
        return;
    // A file the application would not open is refused before the probe is called.
    ReadingBase base;
    try {
        // reading_base throws for a file it cannot use; its message is a core text, translated
        // like the notices.
        base = reading_base(fs::path(file.toStdString()));
    } catch (const std::exception& error) {
        showError(main_.hostWindow(), fromProgramText(translateProgramText(error.what())));
        return;
    }
    closeShownMeasurement();
    IncrementalOutcome outcome;
    {
        CommandGuard oneCommand;
        ReadingHooks h = hooks();
        main_.hostWindow()->setCursor(Qt::WaitCursor);
        outcome = run_incremental_reading(port_.link(), main_.session().working, base, h);
        // Only Joined and NothingNew count as success; any other result flags the working files
        // when the probe answered.
        const bool succeeded = outcome.result == IncrementalResult::Joined ||
                               outcome.result == IncrementalResult::NothingNew;
        if (outcome.connected && !succeeded)
            workingFilesRewritten();
        endReading(succeeded, ReadingKind::Incremental);
    }
    if (outcome.result != IncrementalResult::NeedsComplete)
        return;
    // The probe's memory does not continue the file: its whole memory is the reading.
    QString text = translateProgramText(outcome.refusal.text);
    if (!outcome.refusal.detail.empty())
        text += QStringLiteral(" ") + QString::fromStdString(outcome.refusal.detail);
    // The box shows the refusal text, its detail after a space, then on a new line the question
    // about a complete reading.
    text += QStringLiteral("\n\r") +
            QCoreApplication::translate("Link", "Voulez-vous faire une lecture complète ?");
    if (askYesNo(main_.hostWindow(), fromProgramText(text)))
        runCompleteReading();
}

void ReadingCommands::ArretSondeClick() {
    // Runs without askConnected or the unsaved check; stop_probe reports its outcome through the
    // hooks' notices.
    CommandGuard oneCommand;
    ReadingHooks h = hooks();
    main_.hostWindow()->setCursor(Qt::WaitCursor);
    stop_probe(port_.link(), h);
    main_.hostWindow()->unsetCursor();
}

void TForm_Read::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

} // namespace talvex
