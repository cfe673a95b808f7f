/*
 * Runs the archive window: two tabs, one with three chained tables (the probes, the readings of
 * the selected probe, and the conflicts of the selected reading), the other with the campaigns
 * tab. A probe selection reloads `readings_` from the archive. A reading selection updates the
 * buttons and the conflicts. The archive is opened by ArchiveClick, held in `archive_` and
 * released on every non-spontaneous hide, so each use first checks that it is open. The file,
 * folder and period dialogs are called through replaceable function members. readingShown archives
 * each finished probe reading, through the open archive or a temporary one, and keeps it in the
 * pending store when the archive fails.
 */
#include "archive/panel_archive.h"

#include "archive/archive_error.h"
#include "archive/archive_settings.h"
#include "archive/pending_readings.h"
#include "base/qt_file_filters.h"
#include "base/qt_messages.h"
#include "base/qt_program_texts.h"
#include "base/text_file.h"
#include "data/bm2_file.h"
#include "data/instant.h"
#include "data/number_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <ctime>

namespace talvex {

namespace {

// Runs a program message through translateProgramText, then converts it with fromProgramText for
// display.
QString programText(const std::string& text) {
    return fromProgramText(translateProgramText(text));
}

// A cell without Qt::ItemIsEditable, so it can be selected but never edited in place.
QTableWidgetItem* cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// Returns an empty text when there is no instant, so a probe without measures shows blank cells
// and offers blank export limits.
QString instant_text(const std::optional<double>& instant) {
    return instant ? QString::fromStdString(format_date_time(*instant)) : QString();
}
// Same as instant_text, for the archive's own instant type, formatted by archive_instant_text.
QString archive_instant(const std::optional<ArchiveInstant>& instant) {
    return instant ? QString::fromStdString(archive_instant_text(*instant)) : QString();
}
// Probe names, types, firmware texts and sites are kept as cp1252 bytes and must be converted to
// UTF-8 before they become a QString.
QString cp1252(const std::string& text) {
    return QString::fromStdString(cp1252_to_utf8(text));
}

} // namespace

// Built without a Qt parent, so it is a top-level window; `mainWindow_` is kept apart only to
// disable the main window while this one shows.
TForm_Archive::TForm_Archive(Session& session, QWidget* mainWindow)
    : QDialog(nullptr), session_(session), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("Form_Archive"));
    auto* layout = new QVBoxLayout(this);
    LabelUrl = new QLabel(this);
    LabelUrl->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(LabelUrl);
    // The probes and their readings on one tab, the campaigns on the other.
    Onglets = new QTabWidget(this);
    layout->addWidget(Onglets, 1);
    auto* readingsPage = new QWidget(Onglets);
    auto* readingsLayout = new QVBoxLayout(readingsPage);
    readingsLayout->setContentsMargins(0, 0, 0, 0);
    // Tab titles are left empty here and set by index in retranslate: index 0 is this page, index
    // 1 the campaigns tab.
    Onglets->addTab(readingsPage, QString());
    Campagnes = new CampaignsTab(session_, Onglets);
    Onglets->addTab(Campagnes, QString());
    // Lets the campaigns tab place the current reading: it gets the probe and the reading's first
    // and last instants. It gets nothing when no probe is selected, the row is out of range, or
    // the reading lacks either instant.
    Campagnes->selectedReading = [this]() -> std::optional<CampaignsTab::Placement> {
        const int row = TableReadings->currentRow();
        const std::string probe = probeAt(TableProbes->currentRow());
        if (probe.empty() || row < 0 || static_cast<size_t>(row) >= readings_.size())
            return std::nullopt;
        const ReadingRow& reading = readings_[static_cast<size_t>(row)];
        if (!reading.first || !reading.last)
            return std::nullopt;
        return CampaignsTab::Placement{probe, *reading.first, *reading.last};
    };
    LabelProbes = new QLabel(this);
    readingsLayout->addWidget(LabelProbes);
    // The column counts (11, 11, 6) must match the header lists in retranslate and the 11 texts
    // built per row in refreshProbes and showReadings.
    TableProbes = new QTableWidget(0, 11, this);
    TableReadings = new QTableWidget(0, 11, this);
    TableConflicts = new QTableWidget(0, 6, this);
    TableConflicts->setObjectName(QStringLiteral("TableConflicts"));
    // All three tables select whole rows, one at a time, and cannot be edited.
    for (QTableWidget* table : {TableProbes, TableReadings, TableConflicts}) {
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->verticalHeader()->hide();
        table->horizontalHeader()->setStretchLastSection(true);
    }
    readingsLayout->addWidget(TableProbes, 1);
    LabelReadings = new QLabel(this);
    readingsLayout->addWidget(LabelReadings);
    readingsLayout->addWidget(TableReadings, 1);
    LabelConflicts = new QLabel(this);
    readingsLayout->addWidget(LabelConflicts);
    readingsLayout->addWidget(TableConflicts, 1);
    auto* buttons = new QHBoxLayout;
    OuvrirButton = new QPushButton(this);
    ExporterButton = new QPushButton(this);
    AjouterButton = new QPushButton(this);
    RetirerButton = new QPushButton(this);
    CheckBoxEachReading = new QCheckBox(this);
    FermerButton = new QPushButton(this);
    buttons->addWidget(OuvrirButton);
    buttons->addWidget(ExporterButton);
    buttons->addWidget(AjouterButton);
    buttons->addWidget(RetirerButton);
    buttons->addSpacing(16);
    buttons->addWidget(CheckBoxEachReading);
    buttons->addStretch(1);
    // The readings' buttons on their tab; Fermer under both.
    readingsLayout->addLayout(buttons);
    auto* closing = new QHBoxLayout;
    closing->addStretch(1);
    closing->addWidget(FermerButton);
    layout->addLayout(closing);
    resize(1100, 720);

    // The chain runs probe selection → showReadings → selecting its last row → the lambda below,
    // which updates the buttons and the conflicts.
    connect(TableProbes, &QTableWidget::itemSelectionChanged, this, &TForm_Archive::showReadings);
    connect(TableReadings, &QTableWidget::itemSelectionChanged, this, [this] {
        updateButtons();
        showConflicts();
    });
    // A double-click on a reading acts as the Ouvrir button, with the same checks.
    connect(TableReadings, &QTableWidget::cellDoubleClicked, this, [this] { OuvrirButtonClick(); });
    connect(OuvrirButton, &QPushButton::clicked, this, &TForm_Archive::OuvrirButtonClick);
    connect(ExporterButton, &QPushButton::clicked, this, &TForm_Archive::ExporterButtonClick);
    connect(AjouterButton, &QPushButton::clicked, this, &TForm_Archive::AjouterButtonClick);
    connect(RetirerButton, &QPushButton::clicked, this, &TForm_Archive::RetirerButtonClick);
    connect(CheckBoxEachReading, &QCheckBox::clicked, this,
            &TForm_Archive::CheckBoxEachReadingClick);
    // Closing goes through hideEvent, which enables the main window again and releases the
    // archive.
    connect(FermerButton, &QPushButton::clicked, this, &QDialog::close);

    // Starts in the remembered "openbm2dir" folder and remembers the folder of the first chosen
    // file. A cancel returns an empty list and leaves the remembered folder unchanged.
    chooseFiles = [this] {
        const QStringList files = QFileDialog::getOpenFileNames(
            this, tr("Ajouter des fichiers à l'archive"), dialogFolder(session_, "openbm2dir"),
            measureFileFilter());
        if (!files.isEmpty())
            rememberDialogFolder(session_, "openbm2dir",
                                 QFileInfo(files.constFirst()).absolutePath(), this);
        return files;
    };
    // Proposes `proposed` inside the remembered "savebm2dir" folder; the folder actually chosen is
    // not remembered here.
    chooseExportFile = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(this, tr("Exporter"),
                                            dialogFolder(session_, "savebm2dir") +
                                                QLatin1Char('/') + proposed,
                                            measureFileFilter());
    };
    // The title tells how many acquisitions the period spans, since each one becomes its own file
    // in the chosen folder.
    chooseExportFolder = [this](int count) {
        return QFileDialog::getExistingDirectory(
            this,
            tr("Les mesures de cette période viennent de %1 acquisitions : dossier de leurs "
               "fichiers")
                .arg(count),
            dialogFolder(session_, "savebm2dir"));
    };
    choosePeriod = [this](QString& from, QString& to) { return askPeriod(from, to); };
    // `archive_` is still null here, so retranslate only sets texts, and updateButtons disables
    // every button except none: nothing is selected and no archive is open.
    retranslate();
    updateButtons();
}

TForm_Archive::~TForm_Archive() = default;

// Tables are rebuilt when an archive is open, because some cells hold translated texts (origin,
// overdue maintenance), not just the headers.
void TForm_Archive::retranslate() {
    setWindowTitle(tr("Archive"));
    Onglets->setTabText(0, tr("Sondes et lectures"));
    Onglets->setTabText(1, tr("Campagnes"));
    LabelProbes->setText(tr("Sondes"));
    LabelReadings->setText(tr("Lectures de la sonde choisie"));
    TableProbes->setHorizontalHeaderLabels(
        {tr("Sonde"), tr("Type"), tr("Version"), tr("Lectures"), tr("Première mesure"),
         tr("Dernière mesure"), tr("Pile (V)"), tr("Dernière maintenance"),
         tr("Prochaine maintenance"), tr("Maintenance"), tr("Site")});
    TableReadings->setHorizontalHeaderLabels(
        {tr("Lecture"), tr("Origine"), tr("Archivée le"), tr("Première mesure"),
         tr("Dernière mesure"), tr("Mesures"), tr("Nouvelles"), tr("Déjà archivées"),
         tr("Conflits"), tr("Lignes réparées"), tr("Fichier")});
    OuvrirButton->setText(tr("Ouvrir"));
    ExporterButton->setText(tr("Exporter…"));
    AjouterButton->setText(tr("Ajouter des fichiers…"));
    RetirerButton->setText(tr("Retirer…"));
    LabelConflicts->setText(tr("Conflits de la lecture choisie"));
    TableConflicts->setHorizontalHeaderLabels({tr("Mesure"), tr("Instant"), tr("Ligne archivée"),
                                               tr("Lectures"), tr("Autre ligne"), tr("Lecture")});
    updatePendingStatus();
    CheckBoxEachReading->setText(tr("Archiver chaque lecture"));
    FermerButton->setText(tr("Fermer"));
    Campagnes->retranslate();
    if (archive_) {
        refreshProbes();
        Campagnes->refresh();
    }
}

// A fresh archive is built from the settings file and the installation folder. On failure the
// cursor is forced to an arrow so the critical message is not shown under a wait cursor, and null
// is returned.
std::unique_ptr<MeasurementArchive> TForm_Archive::openArchive(QWidget* parent) {
    try {
        const fs::path install = session_.settings.InstallDirectory;
        return std::make_unique<MeasurementArchive>(
            archive_location_from_settings(session_.settingsFile(), install));
    } catch (const std::exception& error) {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        showArchiveFailure(parent, QStringLiteral("%1."), error.what(), true);
        QApplication::restoreOverrideCursor();
        return nullptr;
    }
}

// Each call opens a new archive, replacing any previous one. The check box is read back from the
// settings file. show() triggers showEvent, which disables the main window.
bool TForm_Archive::ArchiveClick() {
    archive_ = openArchive(mainWindow_);
    if (!archive_)
        return false;
    LabelUrl->setText(
        tr("Archive : %1").arg(QString::fromStdString(archive_->location().printable())));
    CheckBoxEachReading->setChecked(read_archive_each_reading(session_.settingsFile()));
    refreshProbes();
    Campagnes->setArchive(archive_.get());
    show();
    raise();
    return true;
}

// The selected probe is remembered by name before the list is rebuilt, so the same probe is
// selected again even if rows move. Otherwise row 0 is selected, or nothing when the list is
// empty.
void TForm_Archive::refreshProbes() {
    if (!archive_)
        return;
    const std::string selected = probeAt(TableProbes->currentRow());
    try {
        // If the archive throws partway, `probes_` keeps only the rows summarized so far, and the
        // table is still filled from them.
        probes_.clear();
        for (const ProbeRow& row : archive_->probes())
            probes_.push_back(summarize_probe(row, session_.settingsFile(), local_today()));
    } catch (const std::exception& error) {
        showError(this, programText(error.what()));
    }
    // The blocker lasts to the end of the function, silencing setRowCount and selectRow;
    // showReadings is therefore called explicitly once at the end.
    const QSignalBlocker quiet(TableProbes);
    TableProbes->setRowCount(static_cast<int>(probes_.size()));
    int reselect = probes_.empty() ? -1 : 0;
    for (int r = 0; r < static_cast<int>(probes_.size()); ++r) {
        const ProbeSummary& p = probes_[static_cast<size_t>(r)];
        if (p.probe == selected)
            reselect = r;
        const QStringList texts = {
            cp1252(p.probe),
            cp1252(p.type),
            cp1252(p.firmware),
            QString::number(p.readings),
            instant_text(p.first),
            instant_text(p.last),
            p.battery ? QString::fromStdString(format_number(*p.battery)) : QString(),
            QString::fromStdString(p.lastMaintenance),
            QString::fromStdString(p.nextMaintenance),
            p.maintenanceOverdue ? programText(MaintenanceOverdueText) : QString(),
            cp1252(p.site)};
        // Columns 8 and 9 are "Prochaine maintenance" and "Maintenance".
        for (int c = 0; c < texts.size(); ++c) {
            QTableWidgetItem* item = cell(texts.at(c));
            // Due before the month shown: a probe past it stands out.
            if (p.maintenanceOverdue && (c == 8 || c == 9))
                item->setForeground(Qt::red);
            TableProbes->setItem(r, c, item);
        }
    }
    TableProbes->resizeColumnsToContents();
    // Re-applied after resizeColumnsToContents so the last column (Site) again fills the remaining
    // width.
    TableProbes->horizontalHeader()->setStretchLastSection(true);
    if (reselect >= 0)
        TableProbes->selectRow(reselect);
    showReadings();
}

// An empty name stands for "no probe": returned for row -1 (no current row) and for rows past
// `probes_`, and every caller tests for it.
std::string TForm_Archive::probeAt(int row) const {
    return row >= 0 && static_cast<size_t>(row) < probes_.size()
               ? probes_[static_cast<size_t>(row)].probe
               : std::string();
}

// Returns 0 for no current row or a row past `readings_`; callers treat id 0 as "no reading".
std::int64_t TForm_Archive::readingAt(int row) const {
    return row >= 0 && static_cast<size_t>(row) < readings_.size()
               ? readings_[static_cast<size_t>(row)].id
               : 0;
}

// `readings_` is cleared first, so the table empties when no probe is selected, no archive is
// open, or the archive throws.
void TForm_Archive::showReadings() {
    readings_.clear();
    const std::string probe = probeAt(TableProbes->currentRow());
    if (archive_ && !probe.empty()) {
        try {
            ReadingFilter filter;
            filter.probe = probe;
            readings_ = archive_->readings(filter);
        } catch (const std::exception& error) {
            showError(this, programText(error.what()));
        }
    }
    TableReadings->setRowCount(static_cast<int>(readings_.size()));
    for (int r = 0; r < static_cast<int>(readings_.size()); ++r) {
        const ReadingRow& g = readings_[static_cast<size_t>(r)];
        const QStringList texts = {QString::number(g.id),
                                   programText(origin_text(g.origin, g.link)),
                                   QString::fromStdString(archived_at_text(g.archivedAt)),
                                   archive_instant(g.first),
                                   archive_instant(g.last),
                                   QString::number(g.storedMeasures),
                                   QString::number(g.newMeasures),
                                   QString::number(g.heldMeasures),
                                   QString::number(g.conflicts),
                                   QString::number(g.zeroLines),
                                   QString::fromStdString(g.sourceFile)};
        for (int c = 0; c < texts.size(); ++c)
            TableReadings->setItem(r, c, cell(texts.at(c)));
    }
    TableReadings->resizeColumnsToContents();
    TableReadings->horizontalHeader()->setStretchLastSection(true);
    // Selecting the last row is not blocked: it fires the reading table's selection lambda. The
    // explicit calls below still cover an empty list, where no selection changes.
    if (!readings_.empty())
        TableReadings->selectRow(static_cast<int>(readings_.size()) - 1);
    updateButtons();
    showConflicts();
}

// Ouvrir and Retirer need a valid reading row, Exporter a probe row, and Ajouter only an open
// archive.
void TForm_Archive::updateButtons() {
    OuvrirButton->setEnabled(readingAt(TableReadings->currentRow()) != 0);
    RetirerButton->setEnabled(readingAt(TableReadings->currentRow()) != 0);
    ExporterButton->setEnabled(!probeAt(TableProbes->currentRow()).empty());
    AjouterButton->setEnabled(archive_ != nullptr);
}

// Nothing happens without an open archive, a selected reading, or an `openReading` handler set by
// the main window.
void TForm_Archive::OuvrirButtonClick() {
    const std::int64_t id = readingAt(TableReadings->currentRow());
    if (!archive_ || id == 0 || !openReading)
        return;
    std::string bytes;
    try {
        bytes = archive_->readingBytes(id);
    } catch (const std::exception& error) {
        showError(this, programText(error.what()));
        return;
    }
    // The bytes are fetched and the title built before close(): hideEvent resets `archive_`, so
    // the archive cannot be used afterwards.
    const QString title = tr("Archive, lecture %1 (sonde %2)")
                              .arg(id)
                              .arg(cp1252(probeAt(TableProbes->currentRow())));
    // The measurement takes the main window; this window comes back from the menu.
    close();
    // close() comes first so the main window is enabled again before the reading is opened in it.
    openReading(bytes, title);
}

// The line edits start with `from` and `to`. These are overwritten with the trimmed texts only on
// OK; on cancel they are left as given and false is returned.
bool TForm_Archive::askPeriod(QString& from, QString& to) {
    QDialog dialog(this);
    dialog.setWindowTitle(tr("Exporter"));
    auto* form = new QFormLayout(&dialog);
    auto* start = new QLineEdit(from, &dialog);
    auto* end = new QLineEdit(to, &dialog);
    start->setObjectName(QStringLiteral("Edit_From"));
    end->setObjectName(QStringLiteral("Edit_To"));
    form->addRow(tr("Du"), start);
    form->addRow(tr("au"), end);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    box->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    box->button(QDialogButtonBox::Cancel)->setText(tr("Annuler"));
    form->addRow(box);
    connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    from = start->text().trimmed();
    to = end->text().trimmed();
    return true;
}

void TForm_Archive::ExporterButtonClick() {
    const int row = TableProbes->currentRow();
    const std::string probe = probeAt(row);
    if (!archive_ || probe.empty())
        return;
    // `row` is in range here, since probeAt returned a non-empty name for it.
    const ProbeSummary& p = probes_[static_cast<size_t>(row)];
    QString from = instant_text(p.first), to = instant_text(p.last);
    // The period is offered from the probe's first to last measure; a missing handler counts as a
    // cancel.
    if (!choosePeriod || !choosePeriod(from, to))
        return;
    const auto start = parse_date_time(from.toStdString());
    const auto end = parse_date_time(to.toStdString());
    // `start` is tested first, so the message quotes `from` when it fails and `to` only when
    // `from` parsed.
    if (!start || !end) {
        showWarning(
            this,
            tr("'%1' n'est pas une date correcte (jj/mm/aaaa hh:mm:ss)").arg(start ? to : from));
        return;
    }
    // A day alone at the end stands for the whole day, as in talvex2-cli.
    const bool dayOnly = !to.contains(QLatin1Char(' '));
    const ArchiveInstant first = whole_seconds(*start);
    const ArchiveInstant last = whole_seconds(*end) + (dayOnly ? 86399 : 0);
    // The files are made before a name is asked for: an export the archive refuses (readings
    // whose calibrations differ, a numbering that starts again) is said at once, and measures
    // of several acquisitions go to a folder, a file each.
    std::vector<ExportResult> exports;
    try {
        // The wait cursor is restored on both the normal and the exception path, so the warning is
        // shown with a normal cursor.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        exports = archive_->exportAcquisitions(probe, first, last);
        QApplication::restoreOverrideCursor();
    } catch (const std::exception& error) {
        QApplication::restoreOverrideCursor();
        showWarning(this, programText(error.what()));
        return;
    }
    // More than one result means the period spans several acquisitions and goes to a folder;
    // otherwise a single file is asked for.
    if (exports.size() > 1) {
        exportAcquisitions(probe, exports);
        return;
    }
    // The proposed file name is the probe's name followed by ".bm2".
    const QString file =
        chooseExportFile ? chooseExportFile(cp1252(probe) + QStringLiteral(".bm2")) : QString();
    if (file.isEmpty())
        return;
    const ExportResult& exported = exports.front();
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The target is checked against the archive's location before anything is written, then
        // written atomically from the prepared text.
        refuse_output_in_archive(archive_->location(), file.toStdString());
        write_file_atomically(file.toStdString(), [&](std::ostream& out) { out << exported.bm2; });
        QApplication::restoreOverrideCursor();
        showInformation(this, tr("%1 mesures de la sonde %2 écrites dans %3.")
                                  .arg(exported.measures)
                                  .arg(cp1252(probe), file));
    } catch (const std::exception& error) {
        QApplication::restoreOverrideCursor();
        showWarning(this, programText(error.what()));
    }
}

void TForm_Archive::exportAcquisitions(const std::string& probe,
                                       const std::vector<ExportResult>& exports) {
    const QString folder =
        chooseExportFolder ? chooseExportFolder(static_cast<int>(exports.size())) : QString();
    if (folder.isEmpty())
        return;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // `files[i]` is the path for `exports[i]`; the report below relies on this index pairing.
        const std::vector<fs::path> files =
            acquisition_files(archive_->location(), folder.toStdString(), exports);
        write_acquisition_files(files, exports);
        QStringList written;
        for (size_t i = 0; i < exports.size(); ++i)
            written << tr("%1 mesures de la sonde %2 écrites dans %3.")
                           .arg(exports[i].measures)
                           .arg(cp1252(probe), QString::fromStdString(files[i].string()));
        QApplication::restoreOverrideCursor();
        showInformation(this, written.join(QLatin1Char('\n')));
    } catch (const std::exception& error) {
        QApplication::restoreOverrideCursor();
        showWarning(this, programText(error.what()));
    }
}

void TForm_Archive::AjouterButtonClick() {
    // A missing chooser does nothing; an empty choice is ignored by addFiles.
    if (chooseFiles)
        addFiles(chooseFiles());
}

// The progress window is window-modal and shown at once (minimum duration 0). Cancel is checked
// before each file, so files already added stay added.
void TForm_Archive::addFiles(const QStringList& files) {
    if (!archive_ || files.isEmpty())
        return;
    QProgressDialog progress(tr("Ajout des fichiers à l'archive"), tr("Annuler"), 0,
                             static_cast<int>(files.size()), this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    QStringList report;
    bool trouble = false;
    for (int i = 0; i < files.size() && !progress.wasCanceled(); ++i) {
        const QString& file = files.at(i);
        progress.setLabelText(tr("Ajout de %1").arg(QFileInfo(file).fileName()));
        progress.setValue(i);
        // Lets the label, the bar and the Cancel button repaint and respond between files.
        QApplication::processEvents();
        try {
            const PreparedReading reading = prepare_reading(read_bm2_bytes(file.toStdString()),
                                                            display_name(file.toStdString()));
            ReadingSource source;
            source.origin = ReadingOrigin::File;
            source.sourceFile = QFileInfo(file).absoluteFilePath().toStdString();
            // The archive time is the current time in whole seconds since the epoch, as std::time
            // gives it.
            source.archivedAt = static_cast<std::int64_t>(std::time(nullptr));
            const AddResult r = archive_->add(reading, source);
            // A file already in the archive is reported with its existing reading id and does not
            // count as trouble.
            if (r.alreadyArchived) {
                report << tr("%1 : déjà archivé (lecture %2)")
                              .arg(QFileInfo(file).fileName())
                              .arg(r.readingId);
                continue;
            }
            QString line = tr("%1 : lecture %2, sonde %3, %4 nouvelles mesures, %5 déjà archivées")
                               .arg(QFileInfo(file).fileName())
                               .arg(r.readingId)
                               .arg(cp1252(r.probe))
                               .arg(r.newMeasures)
                               .arg(r.heldMeasures);
            // Conflicts make the final report a warning, as does any refused file below.
            if (r.conflictCount > 0) {
                trouble = true;
                line += r.conflictCount == 1
                            ? tr(", 1 conflit (la ligne archivée est gardée)")
                            : tr(", %1 conflits (les lignes archivées sont gardées)")
                                  .arg(r.conflictCount);
            }
            report << line;
        } catch (const std::exception& error) {
            trouble = true;
            report << tr("%1 refusé : %2")
                          .arg(QFileInfo(file).fileName(), translateProgramText(error.what()));
        }
    }
    // Setting the maximum value finishes the progress window before the report is shown.
    progress.setValue(static_cast<int>(files.size()));
    refreshProbes();
    const QString text = report.join(QStringLiteral("\n"));
    if (trouble)
        showWarning(this, text);
    else
        showInformation(this, text);
}

// The setting is written at each click. On failure an error is shown, and the check box is not set
// back.
void TForm_Archive::CheckBoxEachReadingClick() {
    try {
        write_archive_each_reading(session_.settingsFile(), CheckBoxEachReading->isChecked());
    } catch (const std::exception& error) {
        showError(this, programText(error.what()));
    }
}

// The setting is read from the settings file, not from the check box, so readings are archived
// even while this window is closed.
void TForm_Archive::readingShown(ReadingKind kind) {
    if (!read_archive_each_reading(session_.settingsFile()))
        return;
    QWidget* parent = mainWindow_;
    std::string bytes;
    PreparedReading reading;
    try {
        // The reading is rebuilt as ".bm2" text from the working header and measure files; that
        // text is also what gets kept as pending.
        bytes = bm2_text(read_file_bytes(session_.working.header()),
                         read_file_bytes(session_.working.measure()));
        reading = prepare_reading(bytes, tr("la lecture de la sonde").toStdString());
    } catch (const std::exception& error) {
        // A reading that does not load would never be archived: not kept.
        showWarning(
            parent,
            tr("La lecture n'a pas pu être archivée : %1\n\rElle reste affichée et peut être "
               "enregistrée.")
                .arg(translateProgramText(error.what())));
        return;
    }
    ReadingSource source;
    // Complete and Partial map to their own origins; any other kind is recorded as Incremental.
    source.origin = kind == ReadingKind::Complete  ? ReadingOrigin::Complete
                    : kind == ReadingKind::Partial ? ReadingOrigin::Partial
                                                   : ReadingOrigin::Incremental;
    // ConnectionType 1 is recorded as a GSM link; every other value as a cable link.
    source.link = session_.settings.ConnectionType == 1 ? ReadingLink::Gsm : ReadingLink::Cable;
    source.archivedAt = static_cast<std::int64_t>(std::time(nullptr));
    try {
        // When the window has no archive open, a temporary one is opened from the settings and
        // dropped at the end of this block.
        std::unique_ptr<MeasurementArchive> archive =
            archive_ ? nullptr
                     : std::make_unique<MeasurementArchive>(archive_location_from_settings(
                           session_.settingsFile(), session_.settings.InstallDirectory));
        MeasurementArchive& used = archive_ ? *archive_ : *archive;
        const AddResult r = used.add(reading, source);
        if (r.conflictCount > 0) {
            showWarning(
                parent,
                tr("La lecture a été archivée (lecture %1), mais %2 de ses mesures diffèrent de "
                   "celles que l'archive tenait déjà : les deux lignes sont gardées.")
                    .arg(r.readingId)
                    .arg(r.conflictCount));
        } else if (auto* main = qobject_cast<QMainWindow*>(parent)) {
            main->statusBar()->showMessage(
                r.alreadyArchived ? tr("Lecture déjà archivée (lecture %1)").arg(r.readingId)
                                  : tr("Lecture archivée (lecture %1, %2 nouvelles mesures)")
                                        .arg(r.readingId)
                                        .arg(r.newMeasures),
                15000);
        }
        // The archive answers again: the readings that waited for it go now.
        addPending(used);
        // The tables are refreshed only when the window shows, since otherwise no one sees them.
        if (isVisible())
            refreshProbes();
    } catch (const std::exception& error) {
        // Kept until the archive takes it: the next start, or the next reading archived.
        try {
            // The pending readings are kept under the installation folder, with the same bytes and
            // source that were offered to the archive.
            PendingReadings(session_.settings.InstallDirectory).keep(bytes, source);
        } catch (const std::exception& keepError) {
            // `.arg(QStringLiteral("%1"), ...)` fills %2 with the keep error but puts "%1" back in
            // place of %1, so showArchiveFailure can still insert the archive's error there.
            showArchiveFailure(
                parent,
                tr("La lecture n'a pas pu être archivée : %1.\n\rElle n'a pas pu être gardée en "
                   "attente non plus (%2) : elle reste affichée, enregistrez-la.")
                    .arg(QStringLiteral("%1"), translateProgramText(keepError.what())),
                error.what(), false);
            return;
        }
        // The status bar count is updated so it includes the reading just kept.
        updatePendingStatus();
        showArchiveFailure(parent,
                           tr("La lecture n'a pas pu être archivée : %1.\n\rElle est gardée en "
                              "attente et sera archivée au prochain démarrage ou après la "
                              "prochaine lecture archivée ; elle reste affichée et peut être "
                              "enregistrée."),
                           error.what(), false);
    }
}

// Disabling the main window makes this top-level window behave as modal toward it while it shows.
void TForm_Archive::showEvent(QShowEvent* event) {
    if (mainWindow_)
        mainWindow_->setEnabled(false);
    QDialog::showEvent(event);
}

// Spontaneous hides, which come from the window system, leave the main window disabled and the
// archive open. Only hides from close() or hide() undo both.
void TForm_Archive::hideEvent(QHideEvent* event) {
    if (mainWindow_ && !event->spontaneous())
        mainWindow_->setEnabled(true);
    // The archive is not held open while nobody looks at it (a server's connection, a
    // file another program may want).
    if (!event->spontaneous())
        archive_.reset();
    QDialog::hideEvent(event);
}

// A language change retranslates every text, including the campaigns tab, and reloads the tables
// when an archive is open.
void TForm_Archive::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

} // namespace talvex
