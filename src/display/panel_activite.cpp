/*
 * Qt window for computing volumic activity over a period chosen in date and time fields. The
 * fields are read and written as whole seconds. Each change to a start or end field goes through
 * talvex::Date_Debut_AvChange or Date_Fin_AvChange with the current file's bounds, which may write
 * back a corrected bound and always updates the length. ActiviteVolumiqueClick opens the window
 * with the session's stored period. Apply stores the period in the session, collects the shown
 * windows and drawn curves from the ChartArea, calls ApplyActivity, then draws highlights and
 * fills the per-channel mean and Sd fields and a zero-points note. Closing hides the highlights,
 * removes the cursors and enables the main window.
 */
#include "display/panel_activite.h"

#include "analysis/activity.h"
#include "base/conversion_error.h"
#include "base/qt_messages.h"
#include "base/qt_program_texts.h"
#include "data/instant.h"
#include "display/qt_analysis_window.h"
#include "display/qt_chart.h"
#include "display/qt_chart_area.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimeEdit>

namespace talvex {

namespace {

long long field_seconds(const QDateEdit* date, const QTimeEdit* time) {
    const QDate d = date->date();
    const QTime t = time->time();
    const auto instant =
        make_instant({d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()});
    // An impossible date or time makes make_instant return nothing, which is read as instant 0.
    return whole_seconds(instant.value_or(0));
}

void set_fields(QDateEdit* date, QTimeEdit* time, long long seconds) {
    const CivilDateTime t = civil_from_instant(instant_from_seconds(seconds));
    // The blockers keep these writes from emitting dateChanged and timeChanged, which would
    // otherwise rerun the correction slots on their own output.
    const QSignalBlocker blockDate(date);
    const QSignalBlocker blockTime(time);
    date->setDate(QDate(t.year, t.month, t.day));
    time->setTime(QTime(t.hour, t.minute, t.second));
}

QLineEdit* resultField(QWidget* parent, const QString& name, const QRect& geometry) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    field->setAlignment(Qt::AlignCenter);
    field->setGeometry(geometry);
    return field;
}

ActivityBounds current_bounds(const Session& session) {
    if (!session.current)
        return {};
    // Without a current file, the bounds are default-constructed.
    return {whole_seconds(session.current->StartAll), whole_seconds(session.current->EndAll)};
}

} // namespace

TForm_Activite::TForm_Activite(Session& session, ChartArea& charts, QWidget* mainWindow)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      session_(session), charts_(charts), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("Form_Activite"));
    // The fixed size matches the absolute geometries set in buildControls.
    setFixedSize(395, 307);
    buildControls();
    // retranslate must follow buildControls, since it sets the text of the widgets created there.
    retranslate();
}

void TForm_Activite::buildControls() {
    periodBox_ = new QGroupBox(this);
    periodBox_->setGeometry(8, 6, 379, 120);
    debutLabel_ = new QLabel(periodBox_);
    debutLabel_->setGeometry(14, 26, 60, 24);
    finLabel_ = new QLabel(periodBox_);
    finLabel_->setGeometry(14, 56, 60, 24);
    lengthLabel_ = new QLabel(periodBox_);
    lengthLabel_->setGeometry(14, 88, 150, 24);

    // The corrections of the period come when a field is left, Enter is pressed or an arrow
    // is used, not at each key: a date being typed passes through dates outside the data
    // ("1" typed over the month 11 is January), which would be corrected under the user's
    // fingers.
    auto dateField = [this](const char* name, int top) {
        auto* field = new QDateEdit(periodBox_);
        field->setObjectName(QString::fromLatin1(name));
        field->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        field->setGeometry(80, top, 120, 26);
        field->setKeyboardTracking(false);
        return field;
    };
    auto timeField = [this](const char* name, int top) {
        auto* field = new QTimeEdit(periodBox_);
        field->setObjectName(QString::fromLatin1(name));
        field->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        field->setGeometry(208, top, 100, 26);
        field->setKeyboardTracking(false);
        return field;
    };
    Date_Debut_Av = dateField("Date_Debut_Av", 24);
    Heure_debut_Av = timeField("Heure_debut_Av", 24);
    Date_Fin_Av = dateField("Date_Fin_Av", 54);
    Heure_Fin_Av = timeField("Heure_Fin_Av", 54);
    Nombre_Heures = new QLineEdit(periodBox_);
    Nombre_Heures->setObjectName(QStringLiteral("Nombre_Heures"));
    Nombre_Heures->setReadOnly(true);
    Nombre_Heures->setGeometry(168, 86, 140, 26);

    // The result fields as wide as their boxes allow: "Aucune mesure" must show whole.
    meanLabel_ = new QLabel(this);
    meanLabel_->setGeometry(6, 160, 56, 26);
    limitLabel_ = new QLabel(this);
    limitLabel_->setGeometry(6, 196, 56, 26);
    for (int k = 0; k < 3; ++k) {
        auto* box = new QGroupBox(this);
        box->setGeometry(64 + 108 * k, 132, 106, 100);
        channelBoxes_[k] = box;
        Moyenne_Edit[k] =
            resultField(box, QStringLiteral("Moyenne_Edit_%1").arg(k + 1), QRect(2, 28, 102, 26));
        Seuil_Edit[k] =
            resultField(box, QStringLiteral("Seuil_Edit_%1").arg(k + 1), QRect(2, 64, 102, 26));
    }

    ZeroPointsNote = new QLabel(this);
    ZeroPointsNote->setObjectName(QStringLiteral("ZeroPointsNote"));
    ZeroPointsNote->setGeometry(8, 236, 180, 66);
    ZeroPointsNote->setWordWrap(true);
    ZeroPointsNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ZeroPointsNote->setStyleSheet(QStringLiteral("color: #b00000"));
    ZeroPointsNote->hide();

    CloseButton = new QPushButton(this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setGeometry(192, 266, 92, 30);
    ApplyButton = new QPushButton(this);
    ApplyButton->setObjectName(QStringLiteral("ApplyButton"));
    ApplyButton->setGeometry(292, 266, 92, 30);

    // The date and the time of one bound share a slot, so either change corrects the whole bound.
    connect(Date_Debut_Av, &QDateEdit::dateChanged, this, &TForm_Activite::Date_Debut_AvChange);
    connect(Heure_debut_Av, &QTimeEdit::timeChanged, this, &TForm_Activite::Date_Debut_AvChange);
    connect(Date_Fin_Av, &QDateEdit::dateChanged, this, &TForm_Activite::Date_Fin_AvChange);
    connect(Heure_Fin_Av, &QTimeEdit::timeChanged, this, &TForm_Activite::Date_Fin_AvChange);
    connect(ApplyButton, &QPushButton::clicked, this, &TForm_Activite::ApplyButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &TForm_Activite::CloseButtonClick);
}

void TForm_Activite::retranslate() {
    setWindowTitle(tr("Activité Volumique"));
    periodBox_->setTitle(tr(" Calcul de l'activité volumique "));
    debutLabel_->setText(tr("Début :"));
    finLabel_->setText(tr("Fin :"));
    lengthLabel_->setText(tr("Intervalle de temps :"));
    for (int k = 0; k < 3; ++k)
        channelBoxes_[k]->setTitle(tr("   Radon %1   ").arg(k + 1));
    meanLabel_->setText(tr("Moyenne"));
    limitLabel_->setText(tr("Sd"));
    CloseButton->setText(tr("Fermer"));
    ApplyButton->setText(tr("Appliquer"));
}

void TForm_Activite::changeEvent(QEvent* event) {
    // On a language change the texts are reset; the event is still passed to QWidget.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

long long TForm_Activite::readStart() const {
    return field_seconds(Date_Debut_Av, Heure_debut_Av);
}
long long TForm_Activite::readEnd() const {
    return field_seconds(Date_Fin_Av, Heure_Fin_Av);
}
void TForm_Activite::writeStart(long long seconds) {
    set_fields(Date_Debut_Av, Heure_debut_Av, seconds);
}
void TForm_Activite::writeEnd(long long seconds) {
    set_fields(Date_Fin_Av, Heure_Fin_Av, seconds);
}

void TForm_Activite::showLength(long long seconds) {
    Nombre_Heures->setText(QString::fromStdString(activity_length_text(seconds)));
}

void TForm_Activite::ActiviteVolumiqueClick() {
    // Cursors are removed, the fields are filled from the session's period, and its length is
    // shown uncorrected before the window appears over the main window.
    charts_.Delete_Cursors();
    const long long start = whole_seconds(session_.display.Debut_Av);
    const long long end = whole_seconds(session_.display.Fin_Av);
    writeStart(start);
    writeEnd(end);
    Nombre_Heures->clear();
    showLength(end - start);
    showOverMainWindow(this, mainWindow_);
}

void TForm_Activite::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

void TForm_Activite::FormShow() {
    // Every showing starts with empty, disabled result fields.
    clearResults();
}

void TForm_Activite::clearResults() {
    for (int k = 0; k < 3; ++k) {
        for (QLineEdit* field : {Moyenne_Edit[k], Seuil_Edit[k]}) {
            field->clear();
            field->setEnabled(false);
        }
    }
    ZeroPointsNote->clear();
    ZeroPointsNote->hide();
}

void TForm_Activite::Date_Debut_AvChange() {
    const PeriodEdit edit =
        talvex::Date_Debut_AvChange(readStart(), readEnd(), current_bounds(session_));
    if (edit.start)
        writeStart(*edit.start);
    showLength(edit.length);
}

void TForm_Activite::Date_Fin_AvChange() {
    const PeriodEdit edit =
        talvex::Date_Fin_AvChange(readStart(), readEnd(), current_bounds(session_));
    if (edit.end)
        writeEnd(*edit.end);
    showLength(edit.length);
}

void TForm_Activite::ApplyButtonClick() {
    // A date still being typed counts, corrected as when its field is left.
    for (QAbstractSpinBox* field : std::initializer_list<QAbstractSpinBox*>{
             Date_Debut_Av, Heure_debut_Av, Date_Fin_Av, Heure_Fin_Av})
        field->interpretText();
    applyPeriod();
    // Whatever the outcome: a refused period must not leave the previous highlight drawn.
    for (int w = 1; w <= CurveWindowCount; ++w)
        charts_.graphe(w)->replot(QCustomPlot::rpQueuedReplot);
}

void TForm_Activite::applyPeriod() {
    for (int w = 1; w <= CurveWindowCount; ++w)
        for (int c = 0; c < CurvesPerWindow; ++c)
            charts_.graphe(w)->setHighlight(c, Curve{});
    // What is shown always belongs to the period in the fields: a refused period leaves
    // no result of an earlier one beside it.
    clearResults();

    ActivityRequest request;
    request.start = readStart();
    request.end = readEnd();
    request.bounds = current_bounds(session_);
    // The period is stored in the session before any check, so a refused period is still offered
    // the next time the window opens.
    session_.display.Debut_Av = instant_from_seconds(request.start);
    session_.display.Fin_Av = instant_from_seconds(request.end);

    // The chart windows on display and the curves they draw.
    const DisplayCurves& drawn = charts_.displayed();
    std::array<std::array<std::string, CurvesPerWindow>, CurveWindowCount> labels;
    for (int w = 0; w < CurveWindowCount; ++w) {
        request.windows[w] = session_.display.WindowShown[w];
        for (int c = 0; c < CurvesPerWindow; ++c) {
            // Curves that are not shown get an empty label.
            labels[w][c] = charts_.curveShown(w + 1, c) ? charts_.curveLabel(w + 1, c).toStdString()
                                                        : std::string();
            request.curves[w][c] = {labels[w][c], view(drawn.curves[w][c])};
        }
    }

    ActivityResult result;
    try {
        // Without a current file the method returns with results already cleared.
        if (!session_.current)
            return;
        result = ApplyActivity(request, session_.current->header, session_.MeasureNames,
                               session_.HeaderLabels);
    } catch (const ConversionError& error) {
        showError(this, fromProgramText(std::string(error.what())));
        return;
    }
    // A period outside the data returns with no message; the fields stay cleared.
    if (result.check == PeriodCheck::OutsideData)
        return;
    if (result.check == PeriodCheck::ShorterThanOneHour) {
        showError(this, tr("L'intervalle sélectionné est inférieur à 1 heure"));
        return;
    }

    for (int w = 0; w < CurveWindowCount; ++w) {
        Chart* chart = charts_.graphe(w + 1);
        for (int c = 0; c < CurvesPerWindow; ++c) {
            if (!result.highlighted[w][c])
                continue;
            chart->setHighlight(c, result.highlights[w][c]);
            // Only curves the result marks as highlighted get a highlight, which is then made
            // visible.
            chart->highlight(c)->setVisible(true);
        }
    }
    // The "< Sd" and "Aucune mesure" texts are translated here and passed to mean_field_text.
    const ActivityTexts texts{tr("< Sd").toStdString(), tr("Aucune mesure").toStdString()};
    for (int k = 0; k < 3; ++k) {
        const ChannelActivity& channel = result.channels[k];
        // A channel not computed keeps its fields empty and disabled from clearResults.
        if (!channel.computed)
            continue;
        Moyenne_Edit[k]->setEnabled(true);
        Seuil_Edit[k]->setEnabled(true);
        Moyenne_Edit[k]->setText(QString::fromStdString(mean_field_text(channel, texts)));
        Seuil_Edit[k]->setText(QString::fromStdString(limit_field_text(channel)));
    }
    const std::string zeroPoints =
        zero_points_warning(*session_.current, request.start, request.end);
    // The note appears only when zero_points_warning returns text; otherwise it stays hidden.
    if (!zeroPoints.empty()) {
        ZeroPointsNote->setText(translateProgramText(zeroPoints));
        ZeroPointsNote->show();
    }
}

void TForm_Activite::hideHighlights() {
    for (int w = 1; w <= CurveWindowCount; ++w) {
        Chart* chart = charts_.graphe(w);
        for (int c = 0; c < CurvesPerWindow; ++c)
            chart->highlight(c)->setVisible(false);
        // A replot is queued for each window so the hidden highlights disappear.
        chart->replot(QCustomPlot::rpQueuedReplot);
    }
}

void TForm_Activite::closeEvent(QCloseEvent* event) {
    // Highlights are hidden and cursors removed before the main window is enabled and the close
    // proceeds.
    hideHighlights();
    charts_.Delete_Cursors();
    if (mainWindow_)
        mainWindow_->setEnabled(true);
    QWidget::closeEvent(event);
}

} // namespace talvex
