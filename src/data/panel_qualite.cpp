/*
 * Shows what the loader reported for a measurement: a source label, a summary of the counts, and a
 * table with one row per finding. FindingsModel builds each cell's text when it is drawn, from
 * measurement_->findings.kept, using the static kindText and detailsText. showFindings stores the
 * measurement, which the window and the model share, together with its source, then resets the
 * model and rebuilds the labels. A language change rebuilds the labels and resets the model, so
 * every cell text is made again. durationText writes a count of seconds as days, hours, minutes
 * and seconds for the details.
 */
#include "data/panel_qualite.h"

#include "base/text_file.h"
#include "data/instant.h"
#include "data/measurement.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace talvex {

// The findings as table rows, their texts made when a row is drawn: a damaged file of a
// million lines can hold millions of findings.
class FindingsModel : public QAbstractTableModel {
  public:
    using QAbstractTableModel::QAbstractTableModel;

    // The reset makes the views drop every row they know, and the shared pointer keeps the
    // measurement alive as long as the model shows it.
    void setMeasurement(std::shared_ptr<const Measurement> measurement) {
        beginResetModel();
        measurement_ = std::move(measurement);
        endResetModel();
    }
    // The language changed: every text is made again.
    void retranslate() {
        beginResetModel();
        endResetModel();
    }

    // A flat table: no children under any row. The count is capped at INT_MAX because Qt counts
    // rows in int, so findings beyond that cannot be reached.
    int rowCount(const QModelIndex& parent = {}) const override {
        if (parent.isValid() || !measurement_)
            return 0;
        return static_cast<int>(std::min<size_t>(measurement_->findings.kept.size(), INT_MAX));
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : 3;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || !measurement_)
            return {};
        // A valid index has a row below rowCount, so it lies within `kept`.
        const LoadFinding& f = measurement_->findings.kept[static_cast<size_t>(index.row())];
        // Line numbers are right-aligned in the first column.
        if (role == Qt::TextAlignmentRole && index.column() == 0)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        // The details may be wider than the column: the whole text on hovering.
        if (role == Qt::ToolTipRole && index.column() == 2)
            return TForm_Qualite::detailsText(f);
        // Roles other than display, alignment and the details tooltip get no data.
        if (role != Qt::DisplayRole)
            return {};
        switch (index.column()) {
        case 0:
            return QVariant::fromValue(static_cast<qlonglong>(f.line));
        case 1:
            return TForm_Qualite::kindText(f.kind);
        default:
            return TForm_Qualite::detailsText(f);
        }
    }

    // Only the horizontal display texts are this window's; all other headers use the base class.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        switch (section) {
        case 0:
            return TForm_Qualite::tr("Ligne");
        case 1:
            return TForm_Qualite::tr("Type");
        default:
            return TForm_Qualite::tr("Détails");
        }
    }

  private:
    std::shared_ptr<const Measurement> measurement_;
};

namespace {

// Up to 15 significant digits: 0.1 shows "0.1", while very small values take the exponent form,
// e.g. 0.00001 shows "1e-05".
QString number(double value) {
    return QString::number(value, 'g', 15);
}

// A field of the file (Windows-1252) as the window shows it.
QString fileText(const std::string& text) {
    return QString::fromStdString(cp1252_to_utf8(text));
}

QString dateTime(double instant) {
    return QString::fromStdString(format_date_time(instant));
}

// Names the raw series by index 0 to 7; any other index, including 8, is shown as "Etat".
QString rawSeriesName(int series) {
    switch (series) {
    case 0:
        return TForm_Qualite::tr("Pression");
    case 1:
        return TForm_Qualite::tr("Température");
    case 2:
        return TForm_Qualite::tr("Tension pile");
    case 3:
        return TForm_Qualite::tr("Humidité");
    case 4:
        return TForm_Qualite::tr("Radon 1");
    case 5:
        return TForm_Qualite::tr("Radon 2");
    case 6:
        return TForm_Qualite::tr("Radon 3");
    case 7:
        return TForm_Qualite::tr("Pluviométrie");
    default:
        return TForm_Qualite::tr("Etat");
    }
}

} // namespace

// The flags give the window its own title bar with minimise, maximise and close buttons, even when
// it has a parent.
TForm_Qualite::TForm_Qualite(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form_Qualite"));
    resize(1000, 440);
    auto* column = new QVBoxLayout(this);
    Source = new QLabel(this);
    Source->setObjectName(QStringLiteral("Source"));
    Source->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Summary = new QLabel(this);
    Summary->setObjectName(QStringLiteral("Summary"));
    Summary->setWordWrap(true);
    column->addWidget(Source);
    column->addWidget(Summary);

    // The model is a child of the window, so the window deletes it.
    model_ = new FindingsModel(this);
    Findings = new QTableView(this);
    Findings->setObjectName(QStringLiteral("Findings"));
    Findings->setModel(model_);
    Findings->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Findings->setSelectionBehavior(QAbstractItemView::SelectRows);
    Findings->setAlternatingRowColors(true);
    Findings->setWordWrap(false);
    Findings->verticalHeader()->hide();
    // Every row has the same fixed height, the font's height plus 8 pixels, so the view does not
    // size rows one by one.
    Findings->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Findings->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    Findings->setColumnWidth(0, 70);
    Findings->setColumnWidth(1, 190);
    // The details as wide as their longest text (of the rows in view and around them), with
    // a scroll bar when the window is narrower: a numbering break's details are longer than
    // what is left of a window of usual width, and a cut text hides the zero points.
    Findings->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    column->addWidget(Findings, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    FermerButton = new QPushButton(this);
    FermerButton->setObjectName(QStringLiteral("FermerButton"));
    connect(FermerButton, &QPushButton::clicked, this, &TForm_Qualite::FermerButtonClick);
    buttons->addWidget(FermerButton);
    column->addLayout(buttons);
    retranslate();
}

void TForm_Qualite::showFindings(std::shared_ptr<const Measurement> measurement,
                                 const QString& source) {
    // Both fields are set before retranslate, which reads them to write the labels.
    measurement_ = std::move(measurement);
    source_ = source;
    model_->setMeasurement(measurement_);
    retranslate();
}

void TForm_Qualite::changeEvent(QEvent* event) {
    // The base class handles the event first; on a language change the labels are rewritten and
    // the model reset, so the table's texts change too.
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        model_->retranslate();
    }
}

void TForm_Qualite::retranslate() {
    setWindowTitle(tr("Qualité des données"));
    FermerButton->setText(tr("Fermer"));
    // An empty source means a probe reading. Only ".txt" and ".TXT" count as a capture; a name
    // ending in ".Txt" is shown as a plain file.
    if (source_.isEmpty())
        Source->setText(tr("Lecture de la sonde"));
    else if (source_.endsWith(QLatin1String(".txt")) || source_.endsWith(QLatin1String(".TXT")))
        // A capture is loaded as the ".bm2" text made of it: the lines are that text's.
        Source->setText(tr("Capture : %1 (lignes du fichier .bm2 qui en est tiré)").arg(source_));
    else
        Source->setText(tr("Fichier : %1").arg(source_));

    // With no measurement the model also holds none, so the table is empty.
    if (!measurement_) {
        Summary->setText(tr("Aucune mesure chargée."));
        return;
    }
    // byKind is indexed by the FindingKind value.
    const FindingCounts counts = measurement_->findings.counts();
    const auto count = [&](FindingKind kind) { return counts.byKind[static_cast<size_t>(kind)]; };
    // With no findings, the summary gives only the number of measures.
    if (counts.total == 0) {
        Summary->setText(tr("Aucune anomalie : les %1 mesures ont été chargées telles que le "
                            "fichier les donne.")
                             .arg(measurement_->size()));
        return;
    }
    // Lists the count of each of the five kinds; when notKept.total is nonzero, a sentence is
    // added giving how many findings are missing from the table.
    Summary->setText(tr("%1 constat(s) sur %2 mesures : %3 rupture(s) de numérotation, %4 "
                        "valeur(s) illisible(s), %5 humidité remplacée, %6 instant(s) "
                        "illisible(s), %7 instant(s) en arrière.")
                         .arg(counts.total)
                         .arg(measurement_->size())
                         .arg(count(FindingKind::NumberingBreak))
                         .arg(count(FindingKind::UnreadableValue))
                         .arg(count(FindingKind::HumidityReplaced))
                         .arg(count(FindingKind::UnreadableInstant))
                         .arg(count(FindingKind::InstantBackwards)) +
                     (measurement_->findings.notKept.total == 0
                          ? QString()
                          : QStringLiteral(" ") + tr("Les %1 derniers ne sont pas listés.")
                                                      .arg(measurement_->findings.notKept.total)));
}

// A value outside the five cases gives an empty text.
QString TForm_Qualite::kindText(FindingKind kind) {
    switch (kind) {
    case FindingKind::NumberingBreak:
        return tr("Rupture de numérotation");
    case FindingKind::UnreadableValue:
        return tr("Valeur illisible");
    case FindingKind::HumidityReplaced:
        return tr("Humidité remplacée");
    case FindingKind::UnreadableInstant:
        return tr("Instant illisible");
    case FindingKind::InstantBackwards:
        return tr("Instant en arrière");
    }
    return {};
}

// The sign is written apart and the magnitude is computed as unsigned: 0ULL minus the cast value
// is defined even for the most negative long long, where negating it directly would overflow.
QString TForm_Qualite::durationText(long long seconds) {
    const QString sign = seconds < 0 ? QStringLiteral("-") : QString();
    const unsigned long long s = seconds < 0 ? 0ULL - static_cast<unsigned long long>(seconds)
                                             : static_cast<unsigned long long>(seconds);
    // For example 90061 s gives 1 day, 1 h, 1 min, 1 s, written "1 j 1 h 01 min 1 s"; 7500 s gives
    // "2 h 05 min".
    const unsigned long long days = s / 86400, hours = s / 3600 % 24, minutes = s / 60 % 60,
                             rest = s % 60;
    QString text;
    // Minutes are padded to two digits after a larger unit. Under a minute, the minutes are left
    // out unless the duration is exactly 0, which gives "0 min".
    if (days > 0)
        text = tr("%1 j %2 h %3 min").arg(days).arg(hours).arg(minutes, 2, 10, QLatin1Char('0'));
    else if (hours > 0)
        text = tr("%1 h %2 min").arg(hours).arg(minutes, 2, 10, QLatin1Char('0'));
    else if (minutes > 0 || rest == 0)
        text = tr("%1 min").arg(minutes);
    // Seconds are added only when nonzero: 45 gives "45 s" alone, and -3600 gives "-1 h 00 min".
    if (rest != 0)
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + tr("%1 s").arg(rest);
    return sign + text;
}

// Instants and gaps are in days, so they are multiplied by 86400 and rounded to whole seconds; a
// gap of 0.5 day becomes 43200 s, "12 h 00 min". A gap without a value is shown as unknown.
QString TForm_Qualite::detailsText(const LoadFinding& f) {
    switch (f.kind) {
    case FindingKind::NumberingBreak:
        return tr("Mesure %1 puis mesure %2 : %3 mesure(s) manquante(s), écart : %4 ; %5 "
                  "ligne(s) remplacée(s) par des points à zéro")
            .arg(f.fromNumber)
            .arg(f.toNumber)
            .arg(f.missing)
            .arg(f.gapDays ? durationText(std::llround(*f.gapDays * 86400.0)) : tr("inconnu"))
            .arg(f.zeroPoints);
    // An empty text means the value was absent. Otherwise the unreadable text is quoted after
    // conversion from Windows-1252.
    case FindingKind::UnreadableValue:
        if (f.text.empty())
            return tr("%1 : valeur absente, remplacée par la précédente (%2)")
                .arg(rawSeriesName(f.series), number(f.replacement));
        return tr("%1 : « %2 » illisible, remplacé par la valeur précédente (%3)")
            .arg(rawSeriesName(f.series), fileText(f.text), number(f.replacement));
    case FindingKind::HumidityReplaced:
        return tr("Humidité de la première mesure (%1) remplacée par celle de la deuxième (%2)")
            .arg(number(f.value), number(f.replacement));
    case FindingKind::UnreadableInstant:
        return tr("Date et heure « %1 » illisibles : point à zéro placé au %2")
            .arg(fileText(f.text), dateTime(f.instant));
    // The earlier line's instant is later, so previousInstant minus instant is the positive time
    // the clock went back; 0.25 day shows as "6 h 00 min".
    case FindingKind::InstantBackwards:
        return tr("%1, antérieur au %2 de la ligne %3 (retour de %4)")
            .arg(dateTime(f.instant), dateTime(f.previousInstant))
            .arg(f.previousLine)
            .arg(durationText(std::llround((f.previousInstant - f.instant) * 86400.0)));
    }
    // A value outside the five cases gives an empty text.
    return {};
}

} // namespace talvex
