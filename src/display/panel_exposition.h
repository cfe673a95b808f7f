// The window "Exposition et profil horaire": over a period of the measurement on display,
// with an occupancy schedule and a reference level, each radon channel's figures in a small
// table (measures, means while occupied and not, ratio, highest value, share above the
// reference level), and below it the hourly profile of a channel as bars, weekdays and
// weekend side by side, with the reference level as a line. Under the period, in red, what
// makes a figure no result: a channel left out uncalibrated, the probe's maintenance overdue
// at the period's end.
#pragma once

#include "analysis/exposure.h"
#include "base/session.h"

#include <QWidget>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace talvex {

class ChartArea;
class ExposureInputs;
class ProfileChart;

class TForm_Exposition : public QWidget {
    Q_OBJECT
  public:
    // `mainWindow` is disabled while this window is shown.
    TForm_Exposition(Session& session, ChartArea& charts, QWidget* mainWindow);

    // Opening from the menu: no cursor, the period the charts show, the last schedule and
    // level, the figures computed at once.
    void ExpositionClick();
    void ApplyButtonClick();
    void CloseButtonClick() { close(); }

    // The rows of the table, in order.
    enum Row {
        RowMeasures,
        RowExcluded,
        RowMean,
        RowOccupiedMean,
        RowOccupiedMeasures,
        RowUnoccupiedMean,
        RowUnoccupiedMeasures,
        RowRatio,
        RowMaximum,
        RowMaximumInstant,
        RowAboveReference,
        RowCount
    };

    ExposureInputs* Inputs = nullptr;
    QPushButton* ApplyButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QLabel* PeriodLabel = nullptr;
    QLabel* NoticeLabel = nullptr;
    QTableWidget* ResultTable = nullptr;
    QComboBox* VoieList = nullptr;
    ProfileChart* Profile = nullptr;

    // The last figures shown.
    const ExposureResult& result() const { return result_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void retranslate();
    void clearResults();
    void showResults();
    void showProfile();

    Session& session_;
    ChartArea& charts_;
    QWidget* mainWindow_;
    QLabel* voieLabel_ = nullptr;
    ExposureResult result_;
    // The notices of the last request, as core code words them.
    std::vector<std::string> notices_;
    double reference_ = DefaultReferenceLevel;
};

} // namespace talvex
