// The archive window's queue of readings not yet archived: added at the start and after a
// reading archived, counted in the main window's status bar while any waits; and an
// archive's failure said as a sentence, the server's own words on demand.
#include "archive/panel_archive.h"

#include "archive/archive_settings.h"
#include "archive/pending_readings.h"
#include "base/qt_messages.h"
#include "base/qt_program_texts.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

namespace talvex {

QString TForm_Archive::pendingText() const {
    const size_t count = PendingReadings(session_.settings.InstallDirectory).count();
    if (count == 0)
        return {};
    return count == 1 ? tr("1 lecture en attente d'archivage")
                      : tr("%1 lectures en attente d'archivage").arg(count);
}

void TForm_Archive::updatePendingStatus() {
    auto* main = qobject_cast<QMainWindow*>(mainWindow_);
    if (!main)
        return;
    if (!pendingStatus_) {
        pendingStatus_ = new QLabel(main);
        pendingStatus_->setObjectName(QStringLiteral("PendingPanel"));
        main->statusBar()->addPermanentWidget(pendingStatus_);
    }
    const QString text = pendingText();
    pendingStatus_->setText(text);
    pendingStatus_->setVisible(!text.isEmpty());
    if (text.isEmpty())
        pendingStatus_->setToolTip({});
}

bool TForm_Archive::addPending(MeasurementArchive& archive) {
    PendingReadings queue(session_.settings.InstallDirectory);
    if (queue.count() == 0) {
        updatePendingStatus();
        return true;
    }
    const RetryResult r = queue.retry(archive);
    updatePendingStatus();
    if (pendingStatus_ && !r.archiveFailure.empty())
        pendingStatus_->setToolTip(fromProgramText(r.archiveFailure));
    else if (pendingStatus_ && !r.refused.empty())
        pendingStatus_->setToolTip(fromProgramText(r.refused.front().second));
    return r.archiveFailure.empty();
}

void TForm_Archive::retryPendingReadings() {
    if (PendingReadings(session_.settings.InstallDirectory).count() == 0) {
        updatePendingStatus();
        return;
    }
    // At the start nobody asked for the archive: out of reach, it is said in the status bar
    // only.
    try {
        MeasurementArchive archive(archive_location_from_settings(
            session_.settingsFile(), session_.settings.InstallDirectory));
        addPending(archive);
    } catch (const std::exception& error) {
        updatePendingStatus();
        if (pendingStatus_)
            pendingStatus_->setToolTip(fromProgramText(std::string(error.what())));
    }
}

void TForm_Archive::showArchiveFailure(QWidget* parent, const QString& sentence,
                                       const std::string& error, bool critical) {
    // "L'archive … ne peut pas être ouverte" then the server's lines.
    const QString text = fromProgramText(error);
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    const QString first = end < 0 ? text : text.left(end);
    const QString details = end < 0 ? QString() : text.mid(end + 1).trimmed();
    if (critical)
        showError(parent, sentence.arg(first), details);
    else
        showWarning(parent, sentence.arg(first), details);
}

} // namespace talvex
