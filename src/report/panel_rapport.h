// "Rapport de mesure…": the dialog that asks what the measurement report covers (the
// period, the occupancy schedule and the reference level, as the exposure window asks them,
// and the site, by default the comment of the probe's header), then where to save it, and
// writes the PDF.
#pragma once

#include "base/session.h"
#include "report/qt_report.h"

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace talvex {

class ChartArea;
class ExposureInputs;

class TForm_Rapport : public QDialog {
    Q_OBJECT
  public:
    TForm_Rapport(Session& session, ChartArea& charts, QWidget* parent = nullptr);

    // The whole command: the fields prepared, then this dialog until the report is written
    // or the user gives up.
    void RapportClick();
    // Checks the fields, asks for the destination and writes the report there. The dialog
    // closes once the file is complete; after a refusal or a failure (told to the user) it
    // stays open, and an earlier file of that name is left as it was.
    void EnregistrerButtonClick();

    // The save dialog (replaceable in tests): the chosen file, empty when cancelled.
    std::function<QString(const QString& proposed)> chooseDestination;
    // Writes the report; the main window writes it under the number the archive in use
    // issues, and returns that number ("2026-0042"), empty for a report without one.
    std::function<std::string(const fs::path& destination, const MeasurementReport& report)>
        writeReport;

    ExposureInputs* Inputs = nullptr;
    QLineEdit* LieuEdit = nullptr;
    QPushButton* EnregistrerButton = nullptr;
    QPushButton* AnnulerButton = nullptr;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void retranslate();

    Session& session_;
    ChartArea& charts_;
    QLabel* lieuLabel_ = nullptr;
};

} // namespace talvex
