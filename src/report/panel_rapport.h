// "Rapport de mesure…": the dialog that asks what the measurement report covers (the
// period, the occupancy schedule and the reference level, as the exposure window asks them),
// for whom, where and by whom the measurement was made (the site by default the comment of
// the probe's header, the other fields as last written), then where to save it, and writes
// the PDF.
#pragma once

#include "base/session.h"
#include "report/qt_report.h"

#include <QDialog>

#include <functional>
#include <string>
#include <utility>
#include <vector>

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
    QLineEdit* ClientEdit = nullptr;
    QLineEdit* AdresseEdit = nullptr;
    QLineEdit* LieuEdit = nullptr;
    QLineEdit* BatimentEdit = nullptr;
    QLineEdit* EtageEdit = nullptr;
    QLineEdit* PieceEdit = nullptr;
    QLineEdit* OperateurEdit = nullptr;
    QLineEdit* ConditionsEdit = nullptr;
    QPushButton* EnregistrerButton = nullptr;
    QPushButton* AnnulerButton = nullptr;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void retranslate();
    // The fields remembered in the settings file, with their keys.
    std::vector<std::pair<QLineEdit*, const char*>> rememberedFields() const;
    void rememberFields();

    Session& session_;
    ChartArea& charts_;
    std::vector<std::pair<QLabel*, QLineEdit*>> subjectRows_;
};

} // namespace talvex
