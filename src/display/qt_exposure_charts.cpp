/*
 * Draws two exposure charts with a shared look: a dashed red reference line, a y axis from 0 to a
 * little above the highest value or the reference, and the legend in a row under the plot.
 * ProfileChart shows one weekday bar and one weekend bar per hour from an hourly profile.
 * ConcentrationChart shows, per channel, either the full curve or daily means with a shaded
 * low-to-high band. Each setter stores the reference level in level_ and calls retranslate, so the
 * legend always shows the level in force.
 */
#include "display/qt_exposure_charts.h"

#include "display/qt_chart.h"

#include <QEvent>

#include <algorithm>
#include <cmath>

namespace talvex {

namespace {

const QColor WeekdayColour(70, 130, 180);
const QColor WeekendColour(230, 140, 40);
// Channels cycle through three colours: channel 4 uses channel 1's colour.
const QColor ChannelColours[3] = {QColor(0, 0, 200), QColor(0, 128, 0), QColor(170, 0, 170)};
// 0.6 beyond the first and last hour leaves room for the two grouped bars of width 0.4 at each
// end; with 24 hours the axis runs from -0.6 to 23.6.
constexpr double FirstHour = -0.6, LastHour = HoursPerDay - 1 + 0.6;

QPen reference_pen() {
    QPen pen(Qt::red, 2);
    pen.setStyle(Qt::DashLine);
    return pen;
}

// The legend in one row under the chart, in the axes' small font, where it hides nothing.
void place_legend(QCustomPlot& plot, const QFont& font) {
    plot.legend->setVisible(true);
    plot.legend->setFont(font);
    plot.legend->setBorderPen(Qt::NoPen);
    plot.legend->setFillOrder(QCPLegend::foColumnsFirst);
    plot.axisRect()->insetLayout()->take(plot.legend);
    plot.plotLayout()->addElement(1, 0, plot.legend);
    plot.plotLayout()->setRowStretchFactor(1, 0.001);
}

QFont small_font(const QFont& base) {
    QFont small = base;
    small.setPointSizeF(std::max(6.5, base.pointSizeF() - 1.5));
    return small;
}

// From 0 to a little above the highest of the values and the reference level, so that the
// line is always in sight.
QCPRange value_range(double highest, double reference) {
    const double top = std::max(highest, reference);
    return {0, top > 0 ? top * 1.1 : 1};
}

} // namespace

ProfileChart::ProfileChart(QWidget* parent) : QCustomPlot(parent) {
    setBackground(Qt::white);
    const QFont small = small_font(font());
    // A text ticker with exactly one label per whole hour, so no fractional ticks appear.
    auto hours = QSharedPointer<QCPAxisTickerText>(new QCPAxisTickerText);
    for (int h = 0; h < HoursPerDay; ++h)
        hours->addTick(h, QString::number(h));
    xAxis->setTicker(hours);
    xAxis->setRange(FirstHour, LastHour);
    xAxis->grid()->setVisible(false);
    yAxis->setTicker(value_ticker());
    for (QCPAxis* axis : {xAxis, yAxis}) {
        axis->setTickLabelFont(small);
        axis->setLabelFont(small);
    }

    // The group sets each hour's two bars side by side, 1 pixel apart.
    auto* group = new QCPBarsGroup(this);
    group->setSpacingType(QCPBarsGroup::stAbsolute);
    group->setSpacing(1);
    weekday_ = new QCPBars(xAxis, yAxis);
    weekend_ = new QCPBars(xAxis, yAxis);
    for (auto [bars, colour] : {std::pair{weekday_, WeekdayColour}, {weekend_, WeekendColour}}) {
        bars->setWidth(0.4);
        bars->setPen(QPen(colour.darker(130)));
        bars->setBrush(colour);
        bars->setBarsGroup(group);
    }
    // The reference line is a two-point graph across the whole hour range, added after the bars so
    // it is drawn above them.
    reference_ = addGraph(xAxis, yAxis);
    reference_->setPen(reference_pen());
    place_legend(*this, small);
    retranslate();
    // Starts empty, with a 0 to 1 value axis.
    clearProfile();
}

void ProfileChart::setProfile(const HourlyProfile& profile, double reference) {
    level_ = reference;
    double highest = 0;
    for (auto [bars, hours] :
         {std::pair{weekday_, &profile.weekday}, {weekend_, &profile.weekend}}) {
        QVector<QCPBarsData> data;
        for (int h = 0; h < HoursPerDay; ++h) {
            // An hour with no mean gets no bar, and does not count towards the axis top.
            if (const auto& mean = (*hours)[static_cast<size_t>(h)].mean) {
                data.append(QCPBarsData(h, *mean));
                highest = std::max(highest, *mean);
            }
        }
        // Hours are appended in increasing order, so the data is passed as already sorted.
        bars->data()->set(data, true);
    }
    reference_->setData(QVector<double>{FirstHour, LastHour}, QVector<double>{reference, reference},
                        true);
    yAxis->setRange(value_range(highest, reference));
    // retranslate here puts the new level into the reference line's legend name.
    retranslate();
    replot(QCustomPlot::rpQueuedReplot);
}

void ProfileChart::clearProfile() {
    weekday_->data()->clear();
    weekend_->data()->clear();
    reference_->data()->clear();
    yAxis->setRange(0, 1);
    replot(QCustomPlot::rpQueuedReplot);
}

void ProfileChart::retranslate() {
    xAxis->setLabel(tr("Heure"));
    yAxis->setLabel(tr("Bq/m³"));
    weekday_->setName(tr("Semaine"));
    weekend_->setName(tr("Week-end"));
    reference_->setName(
        tr("Niveau de référence (%1)").arg(QString::fromStdString(reference_level_text(level_))));
}

void ProfileChart::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QCustomPlot::changeEvent(event);
}

ConcentrationChart::ConcentrationChart(QWidget* parent) : QCustomPlot(parent) {
    setBackground(Qt::white);
    // No antialiasing and fast polylines keep long curves quick to draw.
    setNotAntialiasedElements(QCP::aeAll);
    setPlottingHints(QCP::phFastPolylines | QCP::phCacheLabels);
    const QFont small = small_font(font());
    xAxis->setTicker(instant_ticker());
    xAxis->setTickLabelRotation(-90);
    xAxis->grid()->setVisible(false);
    yAxis->setTicker(value_ticker());
    for (QCPAxis* axis : {xAxis, yAxis}) {
        axis->setTickLabelFont(small);
        axis->setLabelFont(small);
    }
    // A reference graph exists from the start, because retranslate names it.
    addReferenceLine();
    place_legend(*this, small);
    retranslate();
}

void ConcentrationChart::setCurves(const std::vector<ChannelCurve>& curves, double reference,
                                   double first, double last) {
    level_ = reference;
    // clearGraphs also removes the reference line; showPeriod adds a new one.
    clearGraphs();
    double highest = 0;
    for (const ChannelCurve& c : curves) {
        QCPGraph* g = addGraph(xAxis, yAxis);
        g->setPen(channelPen(c.channel));
        g->setName(tr("Radon %1").arg(c.channel));
        QVector<QCPGraphData> data(static_cast<qsizetype>(c.points.size()));
        for (size_t i = 0; i < c.points.size(); ++i) {
            // NaN values stay in the data, where QCustomPlot draws them as gaps, but they do not
            // raise the axis top.
            data[static_cast<qsizetype>(i)] = QCPGraphData(c.points.x[i], c.points.y[i]);
            if (!std::isnan(c.points.y[i]))
                highest = std::max(highest, c.points.y[i]);
        }
        // The points are passed as already sorted, so they must arrive in increasing instant
        // order.
        g->data()->set(data, true);
    }
    showPeriod(highest, reference, first, last);
}

void ConcentrationChart::setDailyRanges(const std::vector<ChannelDays>& channels, double reference,
                                        double first, double last) {
    level_ = reference;
    clearGraphs();
    double highest = 0;
    for (const ChannelDays& c : channels) {
        QVector<double> days, means, lows, highs;
        for (const DailyRange& d : c.days) {
            // Each day's figures at its middle.
            days.append(d.day + 0.5);
            means.append(d.mean);
            lows.append(d.lowest);
            highs.append(d.highest);
            highest = std::max(highest, d.highest);
        }
        QColor shade = ChannelColours[(c.channel - 1) % 3];
        // A mostly transparent shade, so overlapping channel bands stay readable.
        shade.setAlpha(45);
        // Per channel: an invisible low graph, a high graph filled down to it, then the mean line
        // with circles; only the mean enters the legend.
        QCPGraph* low = addGraph(xAxis, yAxis);
        low->setPen(Qt::NoPen);
        low->setData(days, lows, true);
        low->removeFromLegend();
        QCPGraph* high = addGraph(xAxis, yAxis);
        high->setPen(Qt::NoPen);
        high->setBrush(shade);
        high->setChannelFillGraph(low);
        high->setData(days, highs, true);
        // The chart's caption tells what the line and the shade are.
        high->removeFromLegend();
        QCPGraph* mean = addGraph(xAxis, yAxis);
        mean->setPen(channelPen(c.channel));
        mean->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, 3));
        mean->setData(days, means, true);
        mean->setName(tr("Radon %1").arg(c.channel));
    }
    showPeriod(highest, reference, first, last);
}

// The reference level over the period, drawn last, on top of the curves it is compared with.
void ConcentrationChart::showPeriod(double highest, double reference, double first, double last) {
    // Drawn last, on top of the curves it is compared with.
    addReferenceLine();
    reference_->setData(QVector<double>{first, last}, QVector<double>{reference, reference}, true);
    // A period with last not after first is widened to first + 1/24, so the axis never has a zero
    // width.
    xAxis->setRange(first, last > first ? last : first + 1.0 / 24);
    yAxis->setRange(value_range(highest, reference));
    retranslate();
    replot(QCustomPlot::rpQueuedReplot);
}

// Pens are chosen when graphs are created, so a new look affects the curves only after the next
// setCurves or setDailyRanges.
void ConcentrationChart::setLook(Look look) {
    look_ = look;
    xAxis->setTickLabelRotation(look == Look::Screen ? -90 : 0);
}

// On screen a plain pen in the channel's colour; any other look gives a wider pen with a dash
// style per channel, so channels stay apart without colour.
QPen ConcentrationChart::channelPen(int channel) const {
    const QColor colour = ChannelColours[(channel - 1) % 3];
    if (look_ == Look::Screen)
        return QPen(colour);
    // 1.5 screen pixels: 1.1 points on paper.
    static constexpr Qt::PenStyle Dashes[3] = {Qt::SolidLine, Qt::DashDotLine, Qt::DotLine};
    QPen pen(colour, 1.5);
    pen.setStyle(Dashes[(channel - 1) % 3]);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// reference_ is replaced by a new graph; the previous one is gone after clearGraphs, so this must
// follow it.
void ConcentrationChart::addReferenceLine() {
    reference_ = addGraph(xAxis, yAxis);
    reference_->setPen(reference_pen());
}

void ConcentrationChart::retranslate() {
    yAxis->setLabel(tr("Bq/m³"));
    reference_->setName(
        tr("Niveau de référence (%1)").arg(QString::fromStdString(reference_level_text(level_))));
}

void ConcentrationChart::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QCustomPlot::changeEvent(event);
}

} // namespace talvex
