// "Exporter l'intervalle affiché…": the stretch of the measurement that the charts show
// (after zoom or scroll) written as text, raw or calculated values, with the same lines as
// a whole-file conversion. The window tells the interval and the number of measures in it,
// asks for the kind, then for the destination, and shows the progress of the writing.
#pragma once

#include "base/session.h"
#include "data/text_conversion.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace talvex {

class ChartArea;

class TForm_Export : public QDialog {
    Q_OBJECT
public:
    TForm_Export(Session& session, ChartArea& charts, QWidget* parent = nullptr);

    // The whole command: the interval the charts show, a message when no measure lies in
    // it, else this window until the export is done or cancelled.
    void ExporterIntervalleClick();
    // Asks for the destination and writes the chosen kind into it. The window closes once
    // the file is complete; after a failure (told to the user) it stays open, and any
    // earlier file of that name is left as it was.
    void ExportButtonClick();

    // The interval prepared by the last ExporterIntervalleClick.
    const InstantInterval& interval() const { return interval_; }

    // The save dialog (replaceable in tests): the chosen file, empty when cancelled.
    std::function<QString(const QString& proposed)> chooseDestination;

    QLabel* IntervalLabel = nullptr;
    QLabel* CountLabel = nullptr;
    QRadioButton* RadioBrutes = nullptr;
    QRadioButton* RadioCalculees = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* ExportButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    QString proposedDestination() const;

    Session& session_;
    ChartArea& charts_;
    InstantInterval interval_;
    size_t lines_ = 0;
};

} // namespace talvex
