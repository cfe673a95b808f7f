// The archive window's review of a reading: its conflicts, and its retirement.
#include "archive/panel_archive.h"

#include "base/qt_messages.h"
#include "base/qt_program_texts.h"
#include "base/text_file.h"
#include "base/user_name.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

namespace talvex {

namespace {

// Turns archive text kept in the cp1252 code page into a QString by way of UTF-8. Both conflict
// lines and the probe name pass through it.
QString cp1252(const std::string& text) {
    return QString::fromStdString(cp1252_to_utf8(text));
}

} // namespace

// Rebuilds the conflict table for the reading on the current row. When there is no archive, or
// readingAt gives 0, or the query throws, conflicts_ stays empty. The table then shows no rows,
// and the label drops its count.
void TForm_Archive::showConflicts() {
    conflicts_.clear();
    const std::int64_t reading = readingAt(TableReadings->currentRow());
    if (archive_ && reading != 0) {
        try {
            ConflictFilter filter;
            filter.reading = reading;
            conflicts_ = archive_->conflicts(filter);
        } catch (const std::exception& error) {
            showError(this, fromProgramText(std::string(error.what())));
        }
    }
    // The row count comes from conflicts_ even after a failed query, so a previous reading's
    // conflicts never stay on screen.
    TableConflicts->setRowCount(static_cast<int>(conflicts_.size()));
    for (int r = 0; r < static_cast<int>(conflicts_.size()); ++r) {
        const ConflictRow& c = conflicts_[static_cast<size_t>(r)];
        QStringList holders;
        for (std::int64_t id : c.archivedReadings)
            holders << QString::number(id);
        // There are six columns, in this order: number, instant, archived line, the archived
        // readings holding that line joined by ", ", the reading's line, and the reading id.
        const QStringList texts = {
            QString::number(c.number), QString::fromStdString(archive_instant_text(c.instant)),
            cp1252(c.archivedLine),    holders.join(QStringLiteral(", ")),
            cp1252(c.readingLine),     QString::number(c.reading)};
        for (int col = 0; col < texts.size(); ++col) {
            auto* item = new QTableWidgetItem(texts.at(col));
            // Cells can be selected but not edited.
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            TableConflicts->setItem(r, col, item);
        }
    }
    TableConflicts->resizeColumnsToContents();
    TableConflicts->horizontalHeader()->setStretchLastSection(true);
    LabelConflicts->setText(conflicts_.empty()
                                ? tr("Conflits de la lecture choisie")
                                : tr("Conflits de la lecture choisie : %1").arg(conflicts_.size()));
}

void TForm_Archive::RetirerButtonClick() {
    const std::int64_t id = readingAt(TableReadings->currentRow());
    if (!archive_ || id == 0)
        return;
    // The probe named in the question comes from the probe table's current row.
    const QString probe = cp1252(probeAt(TableProbes->currentRow()));
    if (!askOkCancel(this, tr("Retirer la lecture %1 de la sonde %2 ?\n\rElle ne comptera plus "
                              "dans les listes ni dans les exports ; ses octets restent dans "
                              "l'archive.")
                               .arg(id)
                               .arg(probe)))
        return;
    try {
        archive_->retireReading(id, session_user_name());
    } catch (const std::exception& error) {
        showWarning(this, fromProgramText(std::string(error.what())));
    }
    // The probes are refreshed whether or not the retirement threw, so the lists show the archive
    // as it now stands.
    refreshProbes();
}

} // namespace talvex
