/*
 * Provides the archive window's campaign list and the dialog that edits one campaign. CampaignsTab
 * loads every campaign through CampaignRecords into campaigns_ and draws them into a sortable
 * table; column 0 carries each campaign's id as Qt::UserRole data, which is how a visible row maps
 * back to campaigns_. Rows are hidden, not removed, by the client combo and the search words. The
 * New and Modify buttons run the replaceable fillCampaign in a loop until the archive takes the
 * campaign or the user cancels, and then call refresh. The Report button prepares the report,
 * checks its exposure result, asks for a file and writes a numbered report. Archive errors are
 * shown in dialogs and not rethrown.
 */
#include "archive/panel_campaigns.h"

#include "archive/probe_summary.h"
#include "archive/qt_campaign_report.h"
#include "base/number_parse.h"
#include "base/qt_file_filters.h"
#include "base/qt_messages.h"
#include "base/qt_program_texts.h"
#include "base/text_file.h"
#include "data/instant.h"
#include "data/number_text.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <ctime>

namespace talvex {

namespace {

// Error texts are translated first and then turned into a QString.
QString programText(const std::string& text) {
    return fromProgramText(translateProgramText(text));
}

// Treats the bytes as UTF-8. Fields stored in cp1252 go through cp1252_to_utf8 before they reach
// this function.
QString utf8(const std::string& text) {
    return QString::fromStdString(text);
}

// A cell that sorts by the value it is given (an instant, a number), not by its text.
class SortedCell : public QTableWidgetItem {
  public:
    // The sort value is kept in Qt::UserRole, apart from the text that is shown.
    SortedCell(const QString& text, const QVariant& order) : QTableWidgetItem(text) {
        setData(Qt::UserRole, order);
        setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }
    // Two cells compare as 64-bit integers only when both carry a sort value; otherwise their
    // texts are compared by locale. Example: ids 9 and 10 sort with 9 first, although "10" comes
    // before "9" as text.
    bool operator<(const QTableWidgetItem& other) const override {
        const QVariant mine = data(Qt::UserRole), theirs = other.data(Qt::UserRole);
        if (mine.isValid() && theirs.isValid())
            return mine.toLongLong() < theirs.toLongLong();
        return QString::localeAwareCompare(text(), other.text()) < 0;
    }
};

// This cell has no sort value, so it always sorts by its text.
QTableWidgetItem* text_cell(const QString& text) {
    return new SortedCell(text, QVariant());
}

// Parses the text as a date and time. For the end of a period, a text with no space (a date with
// no time) moves to the last second of that day by adding 86399 seconds. Example: the day's
// midnight plus 86399 gives 23:59:59.
std::optional<ArchiveInstant> instant_of(const QString& text, bool end) {
    const std::string t = text.trimmed().toStdString();
    const auto instant = parse_date_time(t);
    if (!instant)
        return std::nullopt;
    return whole_seconds(*instant) + (end && t.find(' ') == std::string::npos ? 86399 : 0);
}

// Gives the current time in whole seconds since the epoch. It is passed to write_numbered_report.
std::int64_t now() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

} // namespace

// Builds one line edit per field, in row order, each with an object name for lookup. OK calls
// read() on a throwaway campaign and accepts only if it succeeds, so the dialog stays open on a
// bad date or level.
CampaignDialog::CampaignDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Campagne"));
    auto* form = new QFormLayout(this);
    auto edit = [&](const char* name, const QString& label) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMinimumWidth(360);
        form->addRow(label, e);
        return e;
    };
    EditProbe = edit("EditProbe", tr("Sonde"));
    EditFrom = edit("EditFrom", tr("Du"));
    EditTo = edit("EditTo", tr("au"));
    EditClient = edit("EditClient", tr("Client"));
    EditAddress = edit("EditAddress", tr("Adresse du client"));
    EditSite = edit("EditSite", tr("Site"));
    EditBuilding = edit("EditBuilding", tr("Bâtiment"));
    EditFloor = edit("EditFloor", tr("Étage"));
    EditRoom = edit("EditRoom", tr("Pièce"));
    EditOperator = edit("EditOperator", tr("Opérateur"));
    EditConditions = edit("EditConditions", tr("Conditions observées"));
    EditReference = edit("EditReference", tr("Niveau de référence (Bq/m³)"));
    EditSchedule = edit("EditSchedule", tr("Horaire d'occupation"));
    EditNotes = edit("EditNotes", tr("Notes"));
    // The placeholders only show the defaults as hints. A blank field still reads back as no
    // reference level, or as an empty schedule.
    EditReference->setPlaceholderText(QString::number(DefaultReferenceLevel));
    EditSchedule->setPlaceholderText(QLatin1String(DefaultOccupancy));
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    box->button(QDialogButtonBox::Cancel)->setText(tr("Annuler"));
    form->addRow(box);
    connect(box, &QDialogButtonBox::accepted, this, [this] {
        // This campaign is discarded. The caller reads the fields again after exec() to fill the
        // real one.
        Campaign checked;
        if (read(checked))
            accept();
    });
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CampaignDialog::fill(const Campaign& c) {
    EditProbe->setText(utf8(cp1252_to_utf8(c.probe)));
    // A period counts as set when either bound is non-zero; in that case both edits are filled,
    // even if one bound is 0.
    const bool period = c.from != 0 || c.to != 0;
    EditFrom->setText(period ? utf8(archive_instant_text(c.from)) : QString());
    EditTo->setText(period ? utf8(archive_instant_text(c.to)) : QString());
    const std::pair<QLineEdit*, const std::string*> texts[] = {{EditClient, &c.client},
                                                               {EditAddress, &c.address},
                                                               {EditSite, &c.site},
                                                               {EditBuilding, &c.building},
                                                               {EditFloor, &c.floor},
                                                               {EditRoom, &c.room},
                                                               {EditOperator, &c.operatorName},
                                                               {EditConditions, &c.conditions},
                                                               {EditSchedule, &c.schedule},
                                                               {EditNotes, &c.notes}};
    for (const auto& [edit, text] : texts)
        edit->setText(utf8(*text));
    // The reference level stays blank when the campaign has none.
    EditReference->setText(c.referenceLevel ? utf8(format_number(*c.referenceLevel)) : QString());
}

// Every check runs before anything is written into c, so a false return leaves the campaign
// unchanged. When both dates fail, the From date is the one reported and focused.
bool CampaignDialog::read(Campaign& c) {
    const auto from = instant_of(EditFrom->text(), false);
    const auto to = instant_of(EditTo->text(), true);
    for (const auto& [instant, edit] : {std::pair{from, EditFrom}, {to, EditTo}})
        if (!instant) {
            showError(this, tr("'%1' n'est pas une date correcte").arg(edit->text()));
            edit->setFocus();
            return false;
        }
    std::optional<double> reference;
    if (!EditReference->text().trimmed().isEmpty()) {
        double level = 0;
        // The level must parse as a decimal, be finite and be greater than 0; !(level > 0) also
        // rejects NaN. Example: "0" or "-5" is refused, while a blank field gives no level at all.
        if (!parse_decimal(EditReference->text().trimmed().toStdString(), level) || !(level > 0) ||
            !std::isfinite(level)) {
            showError(this, tr("Le niveau de référence est un nombre de Bq/m³ supérieur à 0"));
            EditReference->setFocus();
            return false;
        }
        reference = level;
    }
    // Only the probe goes back to cp1252. The other texts are stored trimmed, as UTF-8.
    c.probe = utf8_to_cp1252(EditProbe->text().trimmed().toStdString());
    c.from = *from;
    c.to = *to;
    const std::pair<QLineEdit*, std::string*> texts[] = {{EditClient, &c.client},
                                                         {EditAddress, &c.address},
                                                         {EditSite, &c.site},
                                                         {EditBuilding, &c.building},
                                                         {EditFloor, &c.floor},
                                                         {EditRoom, &c.room},
                                                         {EditOperator, &c.operatorName},
                                                         {EditConditions, &c.conditions},
                                                         {EditSchedule, &c.schedule},
                                                         {EditNotes, &c.notes}};
    for (const auto& [edit, text] : texts)
        *text = edit->text().trimmed().toStdString();
    c.referenceLevel = reference;
    return true;
}

// Lays out the filter row, a 12-column read-only table and three buttons, then installs the
// default dialogs. Tests can replace fillCampaign and chooseReportFile after construction.
CampaignsTab::CampaignsTab(Session& session, QWidget* parent) : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("OngletCampagnes"));
    auto* layout = new QVBoxLayout(this);
    auto* filters = new QHBoxLayout;
    ComboClient = new QComboBox(this);
    ComboClient->setObjectName(QStringLiteral("ComboClient"));
    ComboClient->setMinimumContentsLength(24);
    EditFilter = new QLineEdit(this);
    EditFilter->setObjectName(QStringLiteral("EditFilter"));
    EditFilter->setClearButtonEnabled(true);
    filters->addWidget(ComboClient);
    filters->addWidget(EditFilter, 1);
    layout->addLayout(filters);
    TableCampaigns = new QTableWidget(0, 12, this);
    TableCampaigns->setObjectName(QStringLiteral("TableCampaigns"));
    TableCampaigns->setSelectionBehavior(QAbstractItemView::SelectRows);
    TableCampaigns->setSelectionMode(QAbstractItemView::SingleSelection);
    TableCampaigns->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TableCampaigns->verticalHeader()->hide();
    TableCampaigns->horizontalHeader()->setStretchLastSection(true);
    TableCampaigns->setSortingEnabled(true);
    layout->addWidget(TableCampaigns, 1);
    auto* buttons = new QHBoxLayout;
    NouvelleButton = new QPushButton(this);
    ModifierButton = new QPushButton(this);
    RapportButton = new QPushButton(this);
    buttons->addWidget(NouvelleButton);
    buttons->addWidget(ModifierButton);
    buttons->addWidget(RapportButton);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // Any change of client or search text filters the rows again. A change of selection only
    // re-enables the buttons.
    connect(ComboClient, &QComboBox::currentIndexChanged, this, &CampaignsTab::applyFilter);
    connect(EditFilter, &QLineEdit::textChanged, this, &CampaignsTab::applyFilter);
    connect(TableCampaigns, &QTableWidget::itemSelectionChanged, this,
            &CampaignsTab::updateButtons);
    connect(NouvelleButton, &QPushButton::clicked, this, &CampaignsTab::NouvelleButtonClick);
    connect(ModifierButton, &QPushButton::clicked, this, &CampaignsTab::ModifierButtonClick);
    connect(RapportButton, &QPushButton::clicked, this, &CampaignsTab::RapportButtonClick);

    // After OK, read() is called again to fill the caller's campaign. OK only closes the dialog
    // once read() has succeeded, so this second call fills the same values.
    fillCampaign = [this](Campaign& campaign, bool isNew) {
        CampaignDialog dialog(this);
        dialog.setWindowTitle(isNew ? tr("Nouvelle campagne") : tr("Campagne %1").arg(campaign.id));
        dialog.fill(campaign);
        return dialog.exec() == QDialog::Accepted && dialog.read(campaign);
    };
    // Proposes the file inside the folder remembered under "savebm2dir".
    chooseReportFile = [this](const QString& proposed) {
        return askSaveFileName(this, tr("Rapport de mesure"),
                               dialogFolder(session_, "savebm2dir") + QLatin1Char('/') + proposed,
                               tr("Document PDF (*.pdf)"), QStringLiteral("pdf"));
    };
    retranslate();
    // No archive is set yet, so this leaves only the buttons that need no archive enabled; New,
    // Modify and Report all start disabled.
    updateButtons();
}

void CampaignsTab::retranslate() {
    EditFilter->setPlaceholderText(tr("Rechercher"));
    // Item 0 is the entry for all clients. It exists only once refresh has filled the combo.
    if (ComboClient->count() > 0)
        ComboClient->setItemText(0, tr("Tous les clients"));
    TableCampaigns->setHorizontalHeaderLabels(
        {tr("Campagne"), tr("Sonde"), tr("Du"), tr("Au"), tr("Client"), tr("Site"), tr("Bâtiment"),
         tr("Étage"), tr("Pièce"), tr("Opérateur"), tr("Niveau de référence"), tr("Notes")});
    NouvelleButton->setText(tr("Nouvelle campagne…"));
    ModifierButton->setText(tr("Modifier…"));
    RapportButton->setText(tr("Rapport…"));
}

// The tab does not own the archive pointer. A null pointer empties the list and disables New.
void CampaignsTab::setArchive(MeasurementArchive* archive) {
    archive_ = archive;
    refresh();
}

void CampaignsTab::refresh() {
    // The selected campaign's id is saved before the list is replaced, so it can be selected again
    // afterwards. If listing throws, the table is left empty.
    const std::int64_t kept = campaignAt(TableCampaigns->currentRow());
    campaigns_.clear();
    if (archive_) {
        try {
            campaigns_ = CampaignRecords(*archive_).list();
        } catch (const std::exception& error) {
            showError(this, programText(error.what()));
        }
    }
    // The clients, each once, in the combo box; the one chosen kept.
    const QString client = ComboClient->currentIndex() > 0 ? ComboClient->currentText() : QString();
    {
        // Signals are blocked so that clearing and refilling the combo does not call applyFilter
        // on a half-built list. If the previous client is no longer present, findText gives -1 and
        // max selects entry 0.
        const QSignalBlocker quiet(ComboClient);
        ComboClient->clear();
        ComboClient->addItem(tr("Tous les clients"));
        QStringList clients;
        for (const Campaign& c : campaigns_)
            if (!clients.contains(utf8(c.client)))
                clients << utf8(c.client);
        clients.sort(Qt::CaseInsensitive);
        ComboClient->addItems(clients);
        ComboClient->setCurrentIndex(std::max(0, ComboClient->findText(client)));
    }
    const QSignalBlocker quiet(TableCampaigns);
    // Sorting is off while the rows are filled. With sorting on, each setItem could move its row,
    // and later cells would land on the wrong rows.
    TableCampaigns->setSortingEnabled(false);
    TableCampaigns->setRowCount(static_cast<int>(campaigns_.size()));
    for (int r = 0; r < static_cast<int>(campaigns_.size()); ++r) {
        const Campaign& c = campaigns_[static_cast<size_t>(r)];
        TableCampaigns->setItem(
            r, 0, new SortedCell(QString::number(c.id), QVariant::fromValue<qlonglong>(c.id)));
        TableCampaigns->setItem(r, 1, text_cell(utf8(cp1252_to_utf8(c.probe))));
        TableCampaigns->setItem(r, 2,
                                new SortedCell(utf8(archive_instant_text(c.from)),
                                               QVariant::fromValue<qlonglong>(c.from)));
        TableCampaigns->setItem(
            r, 3,
            new SortedCell(utf8(archive_instant_text(c.to)), QVariant::fromValue<qlonglong>(c.to)));
        const std::string* texts[] = {&c.client, &c.site, &c.building,
                                      &c.floor,  &c.room, &c.operatorName};
        for (int t = 0; t < 6; ++t)
            TableCampaigns->setItem(r, 4 + t, text_cell(utf8(*texts[t])));
        // The level sorts by its rounded value, so 299.6 and 300.4 both order as 300. Rows with no
        // level have no sort value and compare as text.
        TableCampaigns->setItem(
            r, 10,
            c.referenceLevel
                ? new SortedCell(utf8(format_number(*c.referenceLevel)),
                                 QVariant::fromValue<qlonglong>(std::llround(*c.referenceLevel)))
                : text_cell(QString()));
        TableCampaigns->setItem(r, 11, text_cell(utf8(c.notes)));
    }
    TableCampaigns->setSortingEnabled(true);
    TableCampaigns->resizeColumnsToContents();
    TableCampaigns->horizontalHeader()->setStretchLastSection(true);
    // The filter is applied again before the saved id is searched for, row by row, in the new sort
    // order.
    applyFilter();
    for (int r = 0; r < TableCampaigns->rowCount(); ++r)
        if (kept != 0 && campaignAt(r) == kept)
            TableCampaigns->selectRow(r);
    updateButtons();
}

std::int64_t CampaignsTab::campaignAt(int row) const {
    // A negative row or a missing cell gives 0. Reading the id from the cell works in any sort
    // order.
    const QTableWidgetItem* item = row >= 0 ? TableCampaigns->item(row, 0) : nullptr;
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

const Campaign* CampaignsTab::selected() const {
    const std::int64_t id = campaignAt(TableCampaigns->currentRow());
    // A row hidden by the filter counts as no selection, which disables Modify and Report. The
    // returned pointer points into campaigns_ and is invalid after the next refresh.
    if (id == 0 || TableCampaigns->isRowHidden(TableCampaigns->currentRow()))
        return nullptr;
    for (const Campaign& c : campaigns_)
        if (c.id == id)
            return &c;
    return nullptr;
}

void CampaignsTab::applyFilter() {
    const QString client = ComboClient->currentIndex() > 0 ? ComboClient->currentText() : QString();
    const QString words = EditFilter->text().trimmed();
    for (int r = 0; r < TableCampaigns->rowCount(); ++r) {
        // The client must match the text of column 4 exactly. The search words are then looked
        // for, ignoring case, in every column's text as shown, ids and dates included. Fields the
        // table does not show, such as the address, conditions and schedule, are never searched.
        bool shown = client.isEmpty() || TableCampaigns->item(r, 4)->text() == client;
        if (shown && !words.isEmpty()) {
            shown = false;
            for (int c = 0; c < TableCampaigns->columnCount() && !shown; ++c)
                shown = TableCampaigns->item(r, c)->text().contains(words, Qt::CaseInsensitive);
        }
        TableCampaigns->setRowHidden(r, !shown);
    }
    updateButtons();
}

void CampaignsTab::updateButtons() {
    NouvelleButton->setEnabled(archive_ != nullptr);
    // Both buttons need a visible, selected campaign.
    ModifierButton->setEnabled(selected() != nullptr);
    RapportButton->setEnabled(selected() != nullptr);
}

void CampaignsTab::NouvelleButtonClick() {
    if (!archive_)
        return;
    Campaign campaign;
    // The new campaign starts with the probe and period of the reading selected in the other tab,
    // but only when a provider is set and it returns a reading.
    if (selectedReading)
        if (const auto reading = selectedReading()) {
            campaign.probe = reading->probe;
            campaign.from = reading->from;
            campaign.to = reading->to;
        }
    // Asked again until the archive takes it or the user gives up.
    while (fillCampaign(campaign, true)) {
        try {
            const std::int64_t id = CampaignRecords(*archive_).add(campaign);
            refresh();
            // The new campaign is selected only if the current filter lets it show.
            for (int r = 0; r < TableCampaigns->rowCount(); ++r)
                if (campaignAt(r) == id && !TableCampaigns->isRowHidden(r))
                    TableCampaigns->selectRow(r);
            return;
        } catch (const std::exception& error) {
            showError(this, programText(error.what()));
        }
    }
}

void CampaignsTab::ModifierButtonClick() {
    const Campaign* chosen = selected();
    if (!archive_ || !chosen)
        return;
    // The edits go into a copy, so campaigns_ stays as listed until the refresh. every_field sends
    // all fields of the campaign to the archive.
    Campaign campaign = *chosen;
    while (fillCampaign(campaign, false)) {
        try {
            CampaignRecords(*archive_).edit(campaign.id, every_field(campaign));
            refresh();
            return;
        } catch (const std::exception& error) {
            showError(this, programText(error.what()));
        }
    }
}

void CampaignsTab::RapportButtonClick() {
    const Campaign* chosen = selected();
    if (!archive_ || !chosen)
        return;
    // The id is kept on its own for the file name and for the write.
    const std::int64_t id = chosen->id;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CampaignReport prepared;
    try {
        prepared = prepare_campaign_report(*archive_, id, session_.settingsFile());
    } catch (const std::exception& error) {
        // The wait cursor is restored on every path before a dialog appears.
        QApplication::restoreOverrideCursor();
        showError(this, programText(error.what()));
        return;
    }
    QApplication::restoreOverrideCursor();
    // A report whose exposure check is not Valid is refused, with its reason, before any file is
    // asked for.
    if (prepared.report.result.check != ExposureCheck::Valid) {
        showError(this, programText(exposure_refusal(prepared.report.result.check)));
        return;
    }
    prepared.report.labels = session_.HeaderLabels;
    const QString chosenFile = chooseReportFile(tr("campagne-%1-rapport.pdf").arg(id));
    if (chosenFile.isEmpty())
        return;
    // The chosen name is completed with pdf as its default suffix.
    const QString destination = withDefaultSuffix(chosenFile, QStringLiteral("pdf"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // This check runs before write_numbered_report, so if it throws, no report is written or
        // numbered.
        refuse_output_in_archive(archive_->location(), destination.toStdString());
        const IssuedReport issued =
            write_numbered_report(*archive_, id, destination.toStdString(), prepared.report, now());
        QApplication::restoreOverrideCursor();
        const QString number =
            utf8(report_number_text({issued.year, issued.sequence, issued.version}));
        // The version appears only when it is above 1.
        showInformation(this, issued.version > 1
                                  ? tr("Rapport n° %1, version %2, enregistré : %3")
                                        .arg(number)
                                        .arg(issued.version)
                                        .arg(destination)
                                  : tr("Rapport n° %1 enregistré : %2").arg(number, destination));
    } catch (const std::exception& error) {
        QApplication::restoreOverrideCursor();
        showError(this, programText(error.what()));
    }
}

} // namespace talvex
