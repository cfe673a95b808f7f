// What an exposure analysis is asked for, as the exposure window and the report dialog both
// offer it: the period (by default the range the first chart window shows), the occupancy
// schedule and the reference level, read back into a request with the user told what does
// not read.
#pragma once

#include "analysis/exposure.h"
#include "base/session.h"

#include <QWidget>

#include <optional>

class QDateTimeEdit;
class QFormLayout;
class QLabel;
class QLineEdit;

namespace talvex {

class ChartArea;

class ExposureInputs : public QWidget {
    Q_OBJECT
  public:
    explicit ExposureInputs(QWidget* parent = nullptr);

    // The period the first chart window shows, kept within the measures (the whole
    // measurement when no chart is shown), and the schedule and the level last used.
    void prepare(const Session& session, const ChartArea& charts);
    // The request the fields hold; nothing when the schedule or the level does not read, after
    // an error box over `messageParent` that names what is wrong.
    std::optional<ExposureRequest> request(QWidget* messageParent) const;
    // Offers the schedule and the level again at the next opening of either window.
    void remember(Session& session) const;
    // The rows of the fields, where a window adds its own so that all line up.
    QFormLayout* rows() const { return rows_; }
    // The decimal separator the level is shown with (a point unless said), and read with
    // as well as a point.
    void setDecimalSeparator(const QString& separator) { separator_ = separator; }

    QDateTimeEdit* Debut = nullptr;
    QDateTimeEdit* Fin = nullptr;
    QLineEdit* HoraireEdit = nullptr;
    QLineEdit* ReferenceEdit = nullptr;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void retranslate();
    std::optional<double> reference() const;

    QString separator_ = QStringLiteral(".");
    QFormLayout* rows_ = nullptr;
    QLabel* debutLabel_ = nullptr;
    QLabel* finLabel_ = nullptr;
    QLabel* horaireLabel_ = nullptr;
    QLabel* referenceLabel_ = nullptr;
};

// The analysis of the measurement on display, with the sensor mask of its probe type.
// Throws ConversionError as compute_exposure and the mask's lookup do.
ExposureResult analyse_current_measurement(const Session& session, const ExposureRequest& request);

} // namespace talvex
