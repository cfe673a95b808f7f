// The "Qualité des données" window: what the loader repaired or noticed while reading the
// measurement on display (numbering breaks, unreadable values and instants, the first
// humidity replaced, instants going backwards), one row per finding with its line in the
// file, and a summary. Read-only; it shows the findings the measurement was loaded with.
#pragma once

#include "data/load_findings.h"

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QTableView;

namespace talvex {

struct Measurement;
class FindingsModel;

class TForm_Qualite : public QWidget {
    Q_OBJECT
  public:
    explicit TForm_Qualite(QWidget* parent = nullptr);

    // The findings of `measurement`, loaded from `source` (empty for a probe reading).
    void showFindings(std::shared_ptr<const Measurement> measurement, const QString& source);
    void FermerButtonClick() { close(); }

    // The texts of a finding, in the language in force.
    static QString kindText(FindingKind kind);
    static QString detailsText(const LoadFinding& finding);
    // "2 h 05 min", "3 j 0 h 00 min", "45 s"; negative durations with a minus sign.
    static QString durationText(long long seconds);

    QLabel* Source = nullptr;
    QLabel* Summary = nullptr;
    QTableView* Findings = nullptr;
    QPushButton* FermerButton = nullptr;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void retranslate();

    std::shared_ptr<const Measurement> measurement_;
    QString source_;
    FindingsModel* model_ = nullptr;
};

} // namespace talvex
