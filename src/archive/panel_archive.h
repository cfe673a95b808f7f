// The archive window (Fichier › "Archive…"): the probes of the measurement archive with
// their maintenance, the readings of the selected probe and the conflicts of the selected
// reading, and the commands on them: open a reading as a measurement, export a probe's
// period (one file per acquisition), retire a reading, add files. Its check box "Archiver
// chaque lecture" adds every probe reading to the archive when it ends; one that cannot be
// archived waits in the installation folder, counted in the main window's status bar, and is
// added at the next start or after the next reading archived.
#pragma once

#include "archive/archive.h"
#include "archive/panel_campaigns.h"
#include "archive/probe_summary.h"
#include "base/session.h"
#include "link/reading.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace talvex {

class TForm_Archive : public QDialog {
    Q_OBJECT
  public:
    TForm_Archive(Session& session, QWidget* mainWindow);
    ~TForm_Archive() override;

    // Fichier › "Archive…": opens the archive the settings name and shows it. False when it
    // cannot be opened (the user has been told why).
    bool ArchiveClick();
    // Lists the probes again (the selection kept when it is still there).
    void refreshProbes();

    void OuvrirButtonClick();
    void ExporterButtonClick();
    void AjouterButtonClick();
    // Retires the selected reading after a question.
    void RetirerButtonClick();
    // Adds the files with a progress window, then says what each one gave.
    void addFiles(const QStringList& files);
    void CheckBoxEachReadingClick();

    // A probe reading is shown: archived when "Archiver chaque lecture" is ticked. A reading
    // that cannot be archived is said so; it stays shown and saveable.
    void readingShown(ReadingKind kind);
    // The start of the application: the readings waiting to be archived are added, when
    // there are any.
    void retryPendingReadings();
    // "2 lectures en attente d'archivage" in the main window's status bar; empty when none.
    QString pendingText() const;

    // The main window's way to open a ".bm2" text as a measurement, under a title.
    std::function<bool(const std::string& bm2, const QString& title)> openReading;
    // The dialogs (replaceable in tests): empty when cancelled.
    std::function<QStringList()> chooseFiles;
    std::function<QString(const QString& proposed)> chooseExportFile;
    // The folder of an export over several acquisitions (one file each), empty when
    // cancelled; `count`: the acquisitions.
    std::function<QString(int count)> chooseExportFolder;
    // The export period, as "dd/MM/yyyy HH:mm:ss" texts, offered with the probe's first and
    // last measures; false when cancelled.
    std::function<bool(QString& from, QString& to)> choosePeriod;

    // The probe and reading shown on a row.
    std::string probeAt(int row) const;
    std::int64_t readingAt(int row) const;

    QLabel* LabelUrl = nullptr;
    QTabWidget* Onglets = nullptr;
    CampaignsTab* Campagnes = nullptr;
    QLabel* LabelProbes = nullptr;
    QTableWidget* TableProbes = nullptr;
    QLabel* LabelReadings = nullptr;
    QTableWidget* TableReadings = nullptr;
    QPushButton* OuvrirButton = nullptr;
    QPushButton* ExporterButton = nullptr;
    QPushButton* AjouterButton = nullptr;
    QPushButton* RetirerButton = nullptr;
    QLabel* LabelConflicts = nullptr;
    QTableWidget* TableConflicts = nullptr;
    QCheckBox* CheckBoxEachReading = nullptr;
    QPushButton* FermerButton = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void retranslate();
    void showReadings();
    void updateButtons();
    void showConflicts();
    // Adds the readings waiting, through `archive`; false when the archive failed.
    bool addPending(MeasurementArchive& archive);
    void updatePendingStatus();
    // An archive's failure: its first line as the message, the rest (a server's own words)
    // as details shown on demand.
    void showArchiveFailure(QWidget* parent, const QString& sentence, const std::string& error,
                            bool critical);
    // The archive of the settings, opened now; nothing (after telling why) when it cannot be.
    std::unique_ptr<MeasurementArchive> openArchive(QWidget* parent);
    bool askPeriod(QString& from, QString& to);
    // The export of a period over several acquisitions: a file each, in a folder.
    void exportAcquisitions(const std::string& probe, const std::vector<ExportResult>& exports);

    Session& session_;
    QWidget* mainWindow_;
    std::unique_ptr<MeasurementArchive> archive_;
    std::vector<ProbeSummary> probes_;
    std::vector<ReadingRow> readings_;
    std::vector<ConflictRow> conflicts_;
    QLabel* pendingStatus_ = nullptr;
};

} // namespace talvex
