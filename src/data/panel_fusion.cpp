/*
 * Builds and runs the merge window. The user adds measurement files to a list, reorders them with
 * "+" and "-", and picks a destination; the listed files are then passed in list order to
 * merge_bm2_files, which reports progress. The constructor lays out the widgets, installs the
 * default file dialogs in chooseFiles and chooseDestination, connects each button to its handler,
 * and resets the window through FormShow, which runs again on each show requested by the program.
 * proposedDestination_ holds the path offered to the save dialog. It is the default "fusion.bm2"
 * after FormShow, or the name merged_file_name derives from the first listed file after files are
 * added.
 */
#include "data/panel_fusion.h"

#include "base/qt_file_filters.h"
#include "base/qt_messages.h"
#include "data/merge.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace talvex {

// The window has no parent but is its own top-level Qt::Window; session_ is held by reference, so
// the Session must outlive the window.
TForm_Fusion::TForm_Fusion(Session& session, QWidget* mainWindow,
                           std::function<void()> fermerSession)
    : QWidget(nullptr, Qt::Window), session_(session), mainWindow_(mainWindow),
      fermerSession_(std::move(fermerSession)) {
    setObjectName(QStringLiteral("Form_Fusion"));
    resize(520, 340);
    auto* grid = new QGridLayout(this);
    // Gives a widget its object name and returns it with its own type, so each member keeps its
    // concrete pointer type.
    auto make = [this](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    Titre1 = make(new QLabel(this), "Titre1");
    ButtonOrigine = make(new QPushButton(QStringLiteral("..."), this), "ButtonOrigine");
    ListBoxOrigin = make(new QListWidget(this), "ListBoxOrigin");
    // Only one row can be selected, and the move buttons act on that current row.
    ListBoxOrigin->setSelectionMode(QAbstractItemView::SingleSelection);
    ButtonUp = make(new QPushButton(QStringLiteral("+"), this), "ButtonUp");
    ButtonDown = make(new QPushButton(QStringLiteral("-"), this), "ButtonDown");
    Titre2 = make(new QLabel(this), "Titre2");
    ButtonDestination = make(new QPushButton(QStringLiteral("..."), this), "ButtonDestination");
    FileDestination = make(new QLineEdit(this), "FileDestination");
    // The destination changes only through the save dialog or when files are added, never by
    // typing.
    FileDestination->setReadOnly(true);
    FusionButton = make(new QPushButton(this), "FusionButton");
    CancelButton = make(new QPushButton(this), "CancelButton");
    ProgressBar = make(new QProgressBar(this), "ProgressBar");
    // The merge callback reports a percentage, so the bar runs from 0 to 100.
    ProgressBar->setRange(0, 100);

    grid->addWidget(Titre1, 0, 0);
    grid->addWidget(ButtonOrigine, 0, 1);
    // The list spans rows 1 and 2, with the "+"/"-" column spanning the same rows beside it.
    grid->addWidget(ListBoxOrigin, 1, 0, 2, 1);
    auto* moves = new QVBoxLayout;
    moves->addWidget(ButtonUp);
    moves->addWidget(ButtonDown);
    moves->addStretch();
    grid->addLayout(moves, 1, 1, 2, 1);
    grid->addWidget(Titre2, 3, 0);
    grid->addWidget(ButtonDestination, 3, 1);
    grid->addWidget(FileDestination, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FusionButton);
    buttons->addWidget(CancelButton);
    grid->addLayout(buttons, 5, 0, 1, 2);
    grid->addWidget(ProgressBar, 6, 0, 1, 2);

    // Default dialogs; any caller can swap these members for functions that return paths directly.
    chooseFiles = [this](const QString& folder) {
        return QFileDialog::getOpenFileNames(this, tr("Ajouter un fichier à fusionner :"), folder,
                                             measureFileFilter());
    };
    // Qt's save dialog asks before overwriting an existing file.
    chooseDestination = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(this, tr("Fichier de destination :"), proposed,
                                            measureFileFilter());
    };

    connect(ButtonOrigine, &QPushButton::clicked, this, &TForm_Fusion::ButtonOrigineClick);
    connect(ButtonUp, &QPushButton::clicked, this, &TForm_Fusion::ButtonUpClick);
    connect(ButtonDown, &QPushButton::clicked, this, &TForm_Fusion::ButtonDownClick);
    connect(ButtonDestination, &QPushButton::clicked, this, &TForm_Fusion::ButtonDestinationClick);
    connect(FusionButton, &QPushButton::clicked, this, &TForm_Fusion::FusionButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TForm_Fusion::CancelButtonClick);
    // Texts are set before FormShow puts the window in its empty state: no files, merge disabled,
    // bar at 0.
    retranslate();
    FormShow();
}

void TForm_Fusion::retranslate() {
    setWindowTitle(tr("Fusion"));
    Titre1->setText(tr("Ajouter un fichier à fusionner :"));
    Titre2->setText(tr("Fichier de destination :"));
    FusionButton->setText(tr("Fusionner"));
    CancelButton->setText(tr("Fermer"));
}

void TForm_Fusion::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// Shows coming from the window system, such as restoring a minimised window, keep the list; only a
// show() from the program resets it.
void TForm_Fusion::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm_Fusion::FormShow() {
    ListBoxOrigin->clear();
    FusionButton->setEnabled(false);
    ProgressBar->setValue(0);
    // A slash is added unless the folder already ends with one, e.g. "C:/data" gives
    // "C:/data/fusion.bm2".
    QString folder = QString::fromStdString(session_.settings.DefaultDirectory);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    FileDestination->setText(folder + QStringLiteral("fusion.bm2"));
    proposedDestination_ = FileDestination->text();
}

void TForm_Fusion::ButtonOrigineClick() {
    // A cancelled dialog returns an empty list and changes nothing. Otherwise the new files join
    // the listed ones and the whole list is sorted case-insensitively, which undoes any manual
    // reordering; duplicates are kept. For example, "b.bm2" listed plus "A.bm2" chosen gives
    // "A.bm2", "b.bm2".
    const QStringList files = chooseFiles(QString::fromStdString(session_.settings.DefaultDirectory));
    if (files.isEmpty())
        return;
    QStringList all;
    for (int i = 0; i < ListBoxOrigin->count(); ++i)
        all << ListBoxOrigin->item(i)->text();
    all << files;
    std::stable_sort(all.begin(), all.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    ListBoxOrigin->clear();
    ListBoxOrigin->addItems(all);
    // The first file after sorting is selected and names the destination, replacing any
    // destination chosen earlier; `all` is never empty here because `files` was not.
    ListBoxOrigin->setCurrentRow(0);
    FileDestination->setText(QString::fromStdString(
        merged_file_name(all.constFirst().toStdString()).string()));
    proposedDestination_ = FileDestination->text();
    FusionButton->setEnabled(true);
}

// Only the texts of the two items are swapped; the items themselves stay in place.
void TForm_Fusion::exchange(int row, int other) {
    const QString text = ListBoxOrigin->item(row)->text();
    ListBoxOrigin->item(row)->setText(ListBoxOrigin->item(other)->text());
    ListBoxOrigin->item(other)->setText(text);
    // The selection stays on the same row: the moved file is no longer the selected one.
    ListBoxOrigin->setCurrentRow(row);
}

void TForm_Fusion::ButtonUpClick() {
    const int row = ListBoxOrigin->currentRow();
    // currentRow is -1 when nothing is selected, and row 0 cannot move up.
    if (ListBoxOrigin->count() > 0 && row > 0)
        exchange(row, row - 1);
}

void TForm_Fusion::ButtonDownClick() {
    const int row = ListBoxOrigin->currentRow();
    // Moves down only from a selected row that is not the last one.
    if (ListBoxOrigin->count() > 0 && row >= 0 && row < ListBoxOrigin->count() - 1)
        exchange(row, row + 1);
}

void TForm_Fusion::ButtonDestinationClick() {
    // The dialog opens on the proposed name rather than on the current text, and a cancelled
    // dialog leaves the destination unchanged.
    const QString file = chooseDestination(proposedDestination_);
    if (!file.isEmpty())
        FileDestination->setText(file);
}

// Merges the listed files, top to bottom, into the destination under a wait cursor.
void TForm_Fusion::FusionButtonClick() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The session is closed before the merge starts and stays closed whether the merge succeeds or
    // fails.
    fermerSession_();
    std::vector<fs::path> sources;
    for (int i = 0; i < ListBoxOrigin->count(); ++i)
        sources.emplace_back(ListBoxOrigin->item(i)->text().toStdString());
    try {
        merge_bm2_files(sources, FileDestination->text().toStdString(), [this](int percent) {
            ProgressBar->setValue(percent);
            // Repaint only: a click must not start another command half-way.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const std::exception& error) {
        // The cursor is restored before the message box opens, and the bar goes back to 0 on
        // failure as well as on success.
        QApplication::restoreOverrideCursor();
        showError(this, fromProgramText(std::string(error.what())));
        ProgressBar->setValue(0);
        return;
    }
    QApplication::restoreOverrideCursor();
    showInformation(this, tr("Conversion terminée"));
    ProgressBar->setValue(0);
}

// close() leads to closeEvent, which re-enables the main window.
void TForm_Fusion::CancelButtonClick() { close(); }

// Runs for every close, including the title bar's close button; the main window is re-enabled only
// when one was given.
void TForm_Fusion::closeEvent(QCloseEvent* event) {
    if (mainWindow_)
        mainWindow_->setEnabled(true);
    QWidget::closeEvent(event);
}

} // namespace talvex
