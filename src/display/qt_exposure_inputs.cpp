/*
 * The rows in which an exposure analysis is set: two date-time fields for the period, a line for
 * the occupancy schedule and one for the reference level, relabelled whenever the language
 * changes. prepare fills them from the session and the first chart window's range. request reads
 * them back, showing an error box for the first field that does not read. remember keeps the
 * schedule and the level in the session's display state. analyse_current_measurement then runs
 * compute_exposure on the measurement on display.
 */
#include "display/qt_exposure_inputs.h"

#include "analysis/activity.h"
#include "analysis/calculation.h"
#include "base/conversion_error.h"
#include "base/qt_messages.h"
#include "data/instant.h"
#include "data/number_text.h"
#include "display/chart_text.h"
#include "display/qt_chart_area.h"

#include <QDateTimeEdit>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace talvex {

namespace {

QDateTimeEdit* date_time_field(QWidget* parent, const char* name) {
    auto* field = new QDateTimeEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return field;
}

// The field shows the civil date and time that the seconds convert to, and field_seconds reads it
// back through make_instant.
void set_field(QDateTimeEdit* field, long long seconds) {
    const CivilDateTime t = civil_from_instant(instant_from_seconds(seconds));
    field->setDateTime(QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second)));
}

// A date and time that make_instant rejects reads as 0 seconds.
long long field_seconds(const QDateTimeEdit* field) {
    const QDate d = field->date();
    const QTime t = field->time();
    return whole_seconds(
        make_instant({d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()}).value_or(0));
}

} // namespace

ExposureInputs::ExposureInputs(QWidget* parent) : QWidget(parent) {
    rows_ = new QFormLayout(this);
    rows_->setContentsMargins(0, 0, 0, 0);
    Debut = date_time_field(this, "Debut");
    Fin = date_time_field(this, "Fin");
    HoraireEdit = new QLineEdit(this);
    HoraireEdit->setObjectName(QStringLiteral("HoraireEdit"));
    HoraireEdit->setMinimumWidth(300);
    ReferenceEdit = new QLineEdit(this);
    ReferenceEdit->setObjectName(QStringLiteral("ReferenceEdit"));
    ReferenceEdit->setMaximumWidth(100);
    debutLabel_ = new QLabel(this);
    finLabel_ = new QLabel(this);
    horaireLabel_ = new QLabel(this);
    referenceLabel_ = new QLabel(this);
    rows_->addRow(debutLabel_, Debut);
    rows_->addRow(finLabel_, Fin);
    rows_->addRow(horaireLabel_, HoraireEdit);
    rows_->addRow(referenceLabel_, ReferenceEdit);
    // The labels stay empty until this call gives them their text.
    retranslate();
}

void ExposureInputs::retranslate() {
    debutLabel_->setText(tr("Début :"));
    finLabel_->setText(tr("Fin :"));
    horaireLabel_->setText(tr("Horaire d'occupation :"));
    HoraireEdit->setToolTip(
        tr("Jours et heures de présence, par exemple « lu-ve 08:00-12:00,13:30-17:30; "
           "sa 09:00-12:00 » (lu ma me je ve sa di)"));
    referenceLabel_->setText(tr("Niveau de référence (Bq/m³) :"));
}

void ExposureInputs::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void ExposureInputs::prepare(const Session& session, const ChartArea& charts) {
    // With no measurement, the period fields keep what they held, but the schedule and the level
    // are still filled in.
    if (session.current) {
        const long long startAll = whole_seconds(session.current->StartAll);
        const long long endAll = whole_seconds(session.current->EndAll);
        long long start = startAll, end = endAll;
        if (const auto shown = charts.displayedTimeRange()) {
            // Clamped so that the period stays inside the measures and never ends before it
            // starts: a shown range of 100 to 900 over measures from 200 to 800 gives 200 to 800.
            start = std::clamp(whole_seconds(shown->begin), startAll, endAll);
            end = std::clamp(whole_seconds(shown->end), start, endAll);
        }
        set_field(Debut, start);
        set_field(Fin, end);
    }
    const DisplayState& d = session.display;
    // An empty schedule falls back to DefaultOccupancy, and a level of 0 or less falls back to
    // DefaultReferenceLevel.
    HoraireEdit->setText(d.Occupancy.empty() ? fromProgramText(std::string(DefaultOccupancy))
                                             : QString::fromStdString(d.Occupancy));
    ReferenceEdit->setText(QString::fromStdString(with_decimal_separator(
        format_number(d.ReferenceLevel > 0 ? d.ReferenceLevel : DefaultReferenceLevel),
        separator_.toStdString())));
}

std::optional<double> ExposureInputs::reference() const {
    QString typed = ReferenceEdit->text();
    // With the separator ",", an entry of "12,5" becomes "12.5" before parsing, and "12.5" typed
    // with a point still reads.
    if (separator_ != QStringLiteral("."))
        typed.replace(separator_, QStringLiteral("."));
    return parse_real(typed.toStdString());
}

std::optional<ExposureRequest> ExposureInputs::request(QWidget* messageParent) const {
    ExposureRequest request;
    const auto reference = this->reference();
    // A NaN fails the "> 0" test and an infinity fails isfinite. The level is checked before the
    // schedule, so at most one box appears.
    if (!reference || !(*reference > 0) || !std::isfinite(*reference)) {
        showError(messageParent,
                  tr("Le niveau de référence doit être un nombre de Bq/m³ supérieur à 0"));
        return std::nullopt;
    }
    request.reference = *reference;
    try {
        request.schedule = parse_schedule(HoraireEdit->text().toStdString());
    } catch (const ConversionError& error) {
        showError(messageParent, fromProgramText(std::string(error.what())));
        return std::nullopt;
    }
    request.start = field_seconds(Debut);
    request.end = field_seconds(Fin);
    return request;
}

void ExposureInputs::remember(Session& session) const {
    session.display.Occupancy = HoraireEdit->text().toStdString();
    // A level that reads is stored even when it is 0 or less; prepare then offers the default in
    // its place.
    if (const auto reference = this->reference())
        session.display.ReferenceLevel = *reference;
}

ExposureResult analyse_current_measurement(const Session& session, const ExposureRequest& request) {
    // The caller must make sure a measurement is current, since it is dereferenced without a
    // check.
    const Measurement& m = *session.current;
    const int mask = lookup_sensor_mask(session.settingsFile(), m.header).mask;
    return compute_exposure(m, mask, request);
}

} // namespace talvex
