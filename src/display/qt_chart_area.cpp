/*
 * Builds the chart area's four windows and makes their five charts act as one. The constructor
 * makes windows 1 to 3 (title bar with two legends and a close button, then a curve chart) and
 * window 4 (a close bar over the two strip charts), then routes every chart's mouse signals to
 * shared handlers. Display_Windows places the windows from the session's WindowShown flags;
 * showCurves stores a build in curves_ and sets the full time range. Zoom, scroll and the axis
 * dialog then change the time axes through applyTimeView, and mouse moves read curves_ for the
 * read-outs. The state these calls share is first_, last_ and width_ for zoom and scroll,
 * autoBegin_ and autoEnd_ for undo, and cursorDrawingAllowed_, which a press clears and a release
 * sets.
 */
#include "display/qt_chart_area.h"

#include "base/qt_messages.h"
#include "display/chart_text.h"
#include "display/panel_echelle.h"
#include "display/qt_chart.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace talvex {

namespace {

// Height in pixels of each strip chart, and so of the title label laid inside it.
constexpr int StripHeight = 14;
constexpr int Window4TitleHeight = 22;
// Indices below FirstStrip are curve windows, so charts_[i] belongs to windows_[i]; both strips
// belong to windows_[3].
constexpr int FirstStrip = 3; // charts_[3], charts_[4] are Graphe4 and Graphe5

// Object names such as "Window1" or "Graphe4", from a prefix and a number.
QString name(const char* prefix, int number) {
    return QString::fromLatin1(prefix) + QString::number(number);
}

// The curve is 0-based but named 1-based: curveName("Valeur", 2, 0) gives "ValeurF2C1".
QString curveName(const char* prefix, int window, int curve) {
    return QStringLiteral("%1F%2C%3").arg(QString::fromLatin1(prefix)).arg(window).arg(curve + 1);
}

// The caller connects the button's clicked signal; the button only carries an object name with the
// window number.
QToolButton* closeButton(QWidget* parent, int number) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name("CloseWindow", number));
    button->setIcon(parent->style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    button->setAutoRaise(true);
    button->setFixedSize(18, 18);
    return button;
}

// The background only shows because autoFillBackground is set; the palette's Window colour is what
// gets filled.
QWidget* titleBar(QWidget* parent, const QString& objectName, int height) {
    auto* bar = new QWidget(parent);
    bar->setObjectName(objectName);
    bar->setFixedHeight(height);
    bar->setAutoFillBackground(true);
    QPalette p = bar->palette();
    p.setColor(QPalette::Window, QColor(0xE4, 0xE4, 0xE4));
    bar->setPalette(p);
    return bar;
}

} // namespace

// Windows are built before the connect loop, because makeCurveWindow and makeStripWindow fill
// charts_ and create AbscisseEdit. retranslate runs last, once the close buttons and strip titles
// exist.
ChartArea::ChartArea(Session& session, QWidget* parent) : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("ChartArea"));
    setMinimumSize(400, 300);
    for (int w = 1; w <= 3; ++w)
        windows_[w - 1] = makeCurveWindow(w);
    windows_[3] = makeStripWindow();

    // The scroll bar stays disabled until a zoom; its value is only meaningful with width_
    // narrower than the data.
    ScrollBar = new QScrollBar(Qt::Horizontal, this);
    ScrollBar->setObjectName(QStringLiteral("ScrollBar"));
    ScrollBar->setRange(0, ScrollBarMax);
    ScrollBar->setPageStep(200);
    ScrollBar->setSingleStep(5);
    ScrollBar->setEnabled(false);
    connect(ScrollBar, &QScrollBar::valueChanged, this, &ChartArea::ScrollBarChange);

    // One scale dialog, reused by every axis click.
    echelle_ = new TForm_Echelle(this);

    for (Chart* chart : charts_) {
        connect(chart, &QCustomPlot::mouseMove, this,
                [this, chart](QMouseEvent* event) { GrapheMouseMove(chart, event->pos()); });
        connect(chart, &QCustomPlot::mousePress, this, [this](QMouseEvent*) { GrapheMouseDown(); });
        connect(chart, &QCustomPlot::mouseRelease, this, [this](QMouseEvent*) { GrapheMouseUp(); });
        connect(chart, &Chart::zoomRequested, this, &ChartArea::GrapheZoom);
        connect(chart, &Chart::undoZoomRequested, this, &ChartArea::GrapheUndoZoom);
        // Strip charts have no axes, so only curve charts get axis clicks.
        if (chart->kind() == Chart::CurveChart) {
            connect(chart, &QCustomPlot::axisClick, this,
                    [this, chart](QCPAxis* axis, QCPAxis::SelectablePart, QMouseEvent*) {
                        GrapheClickAxis(chart, axis);
                    });
            // A resized chart maps x pixels to other instants, so the drawn cursor no longer
            // matches the read-outs and is removed.
            connect(chart, &Chart::resized, this, &ChartArea::Delete_Cursors);
        }
    }
    // Nothing shows until Display_Windows is called.
    for (QWidget* w : windows_)
        w->hide();
    AbscisseEdit->hide();
    retranslate();
}

// Title row order: curve 0's legend, a stretch, then in window 1 only the instant read-out and a
// second stretch, so the read-out sits centred, then curve 1's legend and the close button.
QWidget* ChartArea::makeCurveWindow(int number) {
    auto* window = new QFrame(this);
    window->setObjectName(name("Window", number));
    auto* column = new QVBoxLayout(window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QWidget* bar = titleBar(window, name("Title", number), TitleHeight);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 2, 2);
    row->setSpacing(4);
    for (int c = 0; c < CurvesPerWindow; ++c) {
        auto* legend = new QWidget(bar);
        legend->setObjectName(curveName("legende", number, c));
        auto* l = new QHBoxLayout(legend);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(4);
        auto* square = new QLabel(legend);
        square->setObjectName(curveName("color", number, c));
        square->setFixedSize(12, 12);
        square->setAutoFillBackground(true);
        auto* label = new QLabel(legend);
        label->setObjectName(curveName("Mesure", number, c));
        auto* value = new QLineEdit(legend);
        value->setObjectName(curveName("Valeur", number, c));
        value->setReadOnly(true);
        value->setFixedWidth(78);
        value->setFocusPolicy(Qt::NoFocus);
        l->addWidget(square);
        l->addWidget(label);
        l->addWidget(value);
        // Widgets are stored at [number - 1][c], so setLegend and the other 1-based accessors
        // subtract one.
        legends_[number - 1][c] = legend;
        colourSquares_[number - 1][c] = square;
        labels_[number - 1][c] = label;
        values_[number - 1][c] = value;
        // A legend stays hidden until setLegend shows it; curveShown and Affiche_valeur take this
        // visibility as "the curve is drawn".
        legend->hide();
        if (c == 0) {
            row->addWidget(legend);
            row->addStretch(1);
            if (number == 1) {
                AbscisseEdit = new QLineEdit(bar);
                AbscisseEdit->setObjectName(QStringLiteral("AbscisseEdit"));
                AbscisseEdit->setReadOnly(true);
                AbscisseEdit->setFocusPolicy(Qt::NoFocus);
                AbscisseEdit->setFixedWidth(110);
                AbscisseEdit->setAlignment(Qt::AlignCenter);
                row->addWidget(AbscisseEdit);
                row->addStretch(1);
            }
        } else {
            row->addWidget(legend);
        }
    }
    QToolButton* close = closeButton(bar, number);
    closeButtons_[number - 1] = close;
    row->addWidget(close);
    connect(close, &QToolButton::clicked, this, [this, number] { CloseWindowClick(number); });

    auto* chart = new Chart(Chart::CurveChart, window);
    chart->setObjectName(name("Graphe", number));
    // Window 1's curve 0 is drawn without the 2 x 2 point marks; every other curve keeps them.
    if (number == 1)
        chart->setPointMarks(0, false);
    charts_[number - 1] = chart;
    column->addWidget(bar);
    column->addWidget(chart, 1);
    return window;
}

// Window 4 has a fixed height, and its bar holds only the close button; each strip title is drawn
// inside its own chart instead.
QWidget* ChartArea::makeStripWindow() {
    auto* window = new QFrame(this);
    window->setObjectName(QStringLiteral("Window4"));
    window->setFixedHeight(Window4Height);
    auto* column = new QVBoxLayout(window);
    column->setContentsMargins(0, 0, 0, 1);
    column->setSpacing(0);
    QWidget* bar = titleBar(window, QStringLiteral("Title4"), Window4TitleHeight);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 2, 2);
    row->addStretch(1);
    closeButtons_[3] = closeButton(bar, 4);
    row->addWidget(closeButtons_[3]);
    connect(closeButtons_[3], &QToolButton::clicked, this, [this] { CloseWindowClick(4); });
    column->addWidget(bar);
    for (int s = 0; s < StripCount; ++s) {
        auto* chart = new Chart(Chart::StripChart, window);
        chart->setObjectName(name("Graphe", 4 + s));
        chart->setFixedHeight(StripHeight);
        // The strip's title sits in the chart's left margin, so that the strips keep the
        // same time scale as the charts above.
        auto* title = new QLabel(chart);
        title->setObjectName(name("Titre_Graphe", 4 + s));
        // The label fits inside the chart's left margin, 2 pixels in and Chart::SideMargin - 4
        // wide.
        title->setGeometry(2, 0, Chart::SideMargin - 4, StripHeight);
        QFont f = title->font();
        // 1.5 points smaller, but never under 6.5: a 9-point font gives 7.5, an 7-point font gives
        // 6.5.
        f.setPointSizeF(std::max(6.5, f.pointSizeF() - 1.5));
        title->setFont(f);
        stripTitles_[s] = title;
        charts_[FirstStrip + s] = chart;
        column->addWidget(chart);
    }
    return window;
}

// A strip title set by setStripTitle is not empty, so it survives a language change; only the
// default text is replaced. hideWindows sets the default again.
void ChartArea::retranslate() {
    for (QToolButton* b : closeButtons_)
        b->setToolTip(tr("Fermer"));
    for (QLabel* title : stripTitles_)
        if (title->text().isEmpty())
            title->setText(tr("Chocs"));
}

void ChartArea::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// The scroll bar fills the bottom edge and window 4 sits right above it. Display_Windows takes
// ScrollBar->y() as the lower limit for windows 1 to 3, so this must run first.
void ChartArea::placeBottomWidgets() {
    const int barHeight = ScrollBar->sizeHint().height();
    ScrollBar->setGeometry(0, height() - barHeight, width(), barHeight);
    windows_[3]->setGeometry(0, ScrollBar->y() - Window4Height, width(), Window4Height);
}

void ChartArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeBottomWidgets();
    // Only after a Display_Windows that no hideWindows has undone, so a resize never shows windows
    // that were hidden.
    if (windowsActive_)
        Display_Windows();
}

void ChartArea::Display_Windows() {
    placeBottomWidgets();
    windowsActive_ = true;
    const auto& shown = session_.display.WindowShown;
    // The layout returns placements for windows 1 to 3, whether window 4 is shown, and whether the
    // instant read-out exists.
    const ChartAreaLayout layout =
        layout_chart_windows(shown, ScrollBar->y(), Window4Height, width());
    for (int w = 0; w < CurveWindowCount; ++w) {
        const WindowPlacement& p = layout.windows[w];
        if (p.visible)
            windows_[w]->setGeometry(0, p.top, layout.width, std::max(p.height, 0));
        windows_[w]->setVisible(p.visible);
    }
    windows_[3]->setVisible(layout.window4);
    AbscisseEdit->setVisible(layout.readoutShown);
    AbscisseEdit->setEnabled(layout.readoutShown);
    Q_EMIT readoutShownChanged(layout.readoutShown);
    update();
}

// The cursor goes first, while the charts still hold the curves it was drawn over.
// cursorDrawingAllowed_ is reset in case a press was never followed by a release.
void ChartArea::hideWindows() {
    Delete_Cursors();
    cursorDrawingAllowed_ = true;
    windowsActive_ = false;
    for (QWidget* w : windows_)
        w->hide();
    AbscisseEdit->hide();
    AbscisseEdit->clear();
    for (int w = 0; w < CurveWindowCount; ++w) {
        for (int c = 0; c < CurvesPerWindow; ++c) {
            values_[w][c]->clear();
            labels_[w][c]->clear();
            legends_[w][c]->hide();
            // User-scaled value axes go back to automatic, so the next build fits them again.
            charts_[w]->setValueAxisManual(charts_[w]->valueAxis(c), false);
        }
    }
    for (QLabel* title : stripTitles_)
        title->setText(tr("Chocs"));
    for (Chart* chart : charts_) {
        chart->setToolTip(QString());
        chart->clearCurves();
    }
    // With haveData_ false, applyAutomaticTimeRange and displayedTimeRange do nothing until
    // showCurves runs.
    curves_ = DisplayCurves{};
    haveData_ = false;
    first_ = last_ = width_ = 0;
    {
        // Blocked, so resetting the value does not run ScrollBarChange over the cleared bounds.
        const QSignalBlocker block(ScrollBar);
        ScrollBar->setValue(0);
    }
    ScrollBar->setEnabled(false);
}

// window is 1-based. Only the session flag changes; Display_Windows then hides the window and
// rearranges the others.
void ChartArea::CloseWindowClick(int window) {
    Delete_Cursors();
    session_.display.WindowShown[window - 1] = false;
    Display_Windows();
}

// The axis title is set only for a shown curve, so a hidden curve leaves its axis untitled. The
// colour lives in the square's palette, where curveColour reads it back.
void ChartArea::setLegend(int window, int curve, const QString& label, bool visible,
                          const QColor& colour) {
    labels_[window - 1][curve]->setText(label);
    legends_[window - 1][curve]->setVisible(visible);
    QLabel* square = colourSquares_[window - 1][curve];
    QPalette p = square->palette();
    p.setColor(QPalette::Window, colour);
    square->setPalette(p);
    Chart* chart = charts_[window - 1];
    chart->valueAxis(curve)->setLabel(visible ? label : QString());
}

void ChartArea::setStripTitle(int strip, const QString& title) {
    stripTitles_[strip]->setText(title);
}

// These getters read the widgets themselves; there is no separate copy of labels, colours or
// visibility.
QString ChartArea::curveLabel(int window, int curve) const { return labels_[window - 1][curve]->text(); }

QColor ChartArea::curveColour(int window, int curve) const {
    return colourSquares_[window - 1][curve]->palette().color(QPalette::Window);
}

bool ChartArea::curveShown(int window, int curve) const { return !legends_[window - 1][curve]->isHidden(); }

QString ChartArea::stripTitle(int strip) const { return stripTitles_[strip]->text(); }

void ChartArea::setChartHint(int chart, const QString& hint) { charts_[chart - 1]->setToolTip(hint); }

// The old cursor is removed first, because it was placed over the previous build's points.
void ChartArea::showCurves(
    DisplayCurves curves,
    const std::array<std::array<QColor, CurvesPerWindow>, CurveWindowCount>& colours) {
    Delete_Cursors();
    curves_ = std::move(curves);
    first_ = curves_.first;
    last_ = curves_.last;
    width_ = last_ - first_;

    // begin and end span the first and last instants of every non-empty curve and strip. When all
    // are empty they stay +inf and -inf, haveData_ is false and the time axes keep their range.
    double begin = std::numeric_limits<double>::infinity();
    double end = -begin;
    auto extend = [&](const Curve& c) {
        if (c.size() == 0)
            return;
        begin = std::min(begin, c.x.front());
        end = std::max(end, c.x.back());
    };
    for (int w = 0; w < CurveWindowCount; ++w) {
        for (int c = 0; c < CurvesPerWindow; ++c) {
            charts_[w]->setCurve(c, curves_.curves[w][c], colours[w][c]);
            extend(curves_.curves[w][c]);
        }
    }
    for (int s = 0; s < StripCount; ++s) {
        charts_[FirstStrip + s]->setCurve(0, curves_.strips[s], QColor(255, 0, 0));
        extend(curves_.strips[s]);
    }
    haveData_ = begin < end;
    // All points at one instant t give begin == end; the range becomes [t - 1/24, t + 1/24].
    if (!haveData_ && begin == end) {
        // A single point: a range of one period around it.
        haveData_ = true;
        begin -= 1.0 / 24;
        end += 1.0 / 24;
    }
    autoBegin_ = begin;
    autoEnd_ = end;
    // Value axes are fitted before the time range is set and before the single replot at the end.
    for (Chart* chart : charts_)
        chart->rescaleValueAxes();
    applyAutomaticTimeRange(false);
    replotCharts();
}

// index is 0-based into charts_; the two strips share window 4's visibility.
bool ChartArea::chartShown(int index) const {
    return index < FirstStrip ? !windows_[index]->isHidden() : !windows_[3]->isHidden();
}

// With visibleOnly, a hidden chart keeps its old range, which is the behaviour displayedTimeRange
// relies on.
void ChartArea::applyTimeView(double begin, double end, bool visibleOnly) {
    for (int i = 0; i < 5; ++i)
        if (!visibleOnly || chartShown(i))
            charts_[i]->setTimeRange(begin, end);
}

void ChartArea::applyAutomaticTimeRange(bool visibleOnly) {
    if (haveData_)
        applyTimeView(autoBegin_, autoEnd_, visibleOnly);
}

// rpQueuedReplot defers the replot to the event loop, so several calls in one pass cost one
// replot; hidden charts take the other priority.
void ChartArea::replotCharts() {
    for (int i = 0; i < 5; ++i)
        if (chartShown(i))
            charts_[i]->replot(QCustomPlot::rpQueuedReplot);
        else
            charts_[i]->replot(QCustomPlot::rpQueuedRefresh);
}

void ChartArea::Delete_Cursors() {
    for (Chart* chart : charts_)
        chart->eraseCursor();
}

// The first shown chart in charts_ order decides; all shown charts carry the same range after
// applyTimeView.
std::optional<TimeView> ChartArea::displayedTimeRange() const {
    if (!haveData_)
        return std::nullopt;
    for (int i = 0; i < 5; ++i) {
        if (!chartShown(i))
            continue;
        const QCPRange range = charts_[i]->timeRange();
        return TimeView{range.lower, range.upper};
    }
    return std::nullopt;
}

// startAll and endAll come from the session's current measurement when there is one, and fall back
// to the build's first_ and last_ otherwise.
TimeBounds ChartArea::timeBounds() const {
    TimeBounds b{first_, last_, first_, last_};
    if (session_.current) {
        b.startAll = session_.current->StartAll;
        b.endAll = session_.current->EndAll;
    }
    return b;
}

// Moves outside the plotting rectangle (axes, margins) leave cursor and read-outs as they are.
void ChartArea::GrapheMouseMove(Chart* chart, const QPoint& position) {
    if (!chart->plotRect().contains(position))
        return;
    // Delete_Cursors and redraw: a shown chart's line simply moves to the new x.
    for (int i = 0; i < 5; ++i) {
        // While a rectangle is being dragged (press to release) the cursor is erased instead of
        // drawn; hidden charts are always erased.
        if (cursorDrawingAllowed_ && chartShown(i))
            charts_[i]->drawCursor(position.x());
        else
            charts_[i]->eraseCursor();
    }

    // The reference curve gives the instant for the read-out: a window's curve 0 when it has
    // points, otherwise its curve 1; a strip's own points.
    const int index = static_cast<int>(std::find(charts_.begin(), charts_.end(), chart) - charts_.begin());
    const Curve* reference = nullptr;
    if (index < FirstStrip) {
        const auto& pair = curves_.curves[index];
        reference = pair[0].size() > 0 ? &pair[0] : &pair[1];
    } else {
        reference = &curves_.strips[index - FirstStrip];
    }
    const double t = chart->instantAt(position.x());
    // With no index from cursor_index, the read-outs keep their previous texts.
    const auto i = cursor_index(reference->x, t);
    if (!i)
        return;
    const double instant = reference->x[*i];
    AbscisseEdit->setText(QString::fromStdString(format_chart_instant(instant)));
    for (int w = 0; w < CurveWindowCount; ++w)
        for (int c = 0; c < CurvesPerWindow; ++c)
            Affiche_valeur(w, c, instant);
}

// window is 0-based here, unlike the public 1-based calls. A hidden window or legend leaves its
// field as it is.
void ChartArea::Affiche_valeur(int window, int curve, double instant) {
    if (windows_[window]->isHidden() || legends_[window][curve]->isHidden())
        return;
    // Each curve reads its own point at the reference point's instant: curves of the same
    // build share their instants, and a strip (never averaged) or a curve averaged from a
    // filtered series then still reads the instant shown in the read-out.
    const Curve& points = curves_.curves[window][curve];
    const auto k = point_at_or_before(points.x, instant);
    QLineEdit* field = values_[window][curve];
    // No point for this curve at the instant clears the field instead of leaving a stale value.
    if (!k) {
        field->clear();
        return;
    }
    // Whether the value is formatted as radon depends only on the legend label's text.
    const bool radon = is_radon_label(labels_[window][curve]->text().toStdString());
    field->setText(QString::fromStdString(format_readout(points.y[*k], radon)));
}

// The press starts a possible zoom rectangle, so the cursor is removed and held off until
// GrapheMouseUp.
void ChartArea::GrapheMouseDown() {
    Delete_Cursors();
    cursorDrawingAllowed_ = false;
}

void ChartArea::GrapheMouseUp() { cursorDrawingAllowed_ = true; }

// zoom_view may refuse the rectangle (for instance against the time bounds); then nothing changes.
void ChartArea::GrapheZoom(double from, double to) {
    Delete_Cursors();
    const auto zoom = zoom_view(from, to, timeBounds());
    if (!zoom)
        return;
    // width_ becomes the zoomed width, which ScrollBarChange reuses so scrolling keeps the zoom.
    width_ = zoom->view.width();
    ScrollBar->setEnabled(true);
    {
        // The position is set with signals blocked, so ScrollBarChange does not recompute a view
        // over the one just applied.
        const QSignalBlocker block(ScrollBar);
        ScrollBar->setValue(zoom->scrollPosition);
    }
    applyTimeView(zoom->view.begin, zoom->view.end, true);
    replotCharts();
}

// Back to the full build width and the automatic range, on shown charts only, as the zoom was.
void ChartArea::GrapheUndoZoom() {
    Delete_Cursors();
    width_ = last_ - first_;
    ScrollBar->setEnabled(false);
    applyAutomaticTimeRange(true);
    replotCharts();
}

void ChartArea::ScrollBarChange(int position) {
    Delete_Cursors();
    // All charts move, hidden ones included, so a window shown later has the scrolled range.
    const TimeView view = scroll_view(timeBounds(), width_, position);
    applyTimeView(view.begin, view.end, false);
    replotCharts();
}

// The dialog opens with the clicked axis's current bounds: instants for the time axis, fixed-point
// numbers with 2 decimals for a value axis.
void ChartArea::GrapheClickAxis(Chart* chart, QCPAxis* axis) {
    Delete_Cursors();
    const bool timeAxis = axis == chart->xAxis;
    const QCPRange range = axis->range();
    if (timeAxis) {
        echelle_->presetDates(QString::fromStdString(format_chart_instant(range.lower)),
                              QString::fromStdString(format_chart_instant(range.upper)));
    } else {
        echelle_->presetNumbers(QString::fromStdString(format_fixed(range.lower, 10, 2)),
                                QString::fromStdString(format_fixed(range.upper, 10, 2)));
    }
    const bool accepted = echelle_->exec() == QDialog::Accepted;
    // Drawing is allowed again whether the dialog is accepted or not.
    cursorDrawingAllowed_ = true;
    if (!accepted)
        return;

    const QString minimumText = echelle_->minimumText();
    const QString maximumText = echelle_->maximumText();
    const QString refused = tr("La valeur minimum est supérieure à la valeur maximum...");
    if (timeAxis) {
        const auto minimum = parse_date_time_field(minimumText.toStdString());
        const auto maximum = parse_date_time_field(maximumText.toStdString());
        // The first field that does not parse is reported with its own text, and nothing is
        // applied.
        for (const auto& [value, text] : {std::pair{minimum, minimumText}, {maximum, maximumText}}) {
            if (!value) {
                showError(this, tr("'%1' n'est pas une date et heure correcte").arg(text));
                return;
            }
        }
        const TimeBounds bounds = timeBounds();
        // The entry is clamped to the measurement's bounds: a minimum before startAll becomes
        // startAll. A range that is then empty or reversed is refused.
        const double b = std::max(*minimum, bounds.startAll);
        const double e = std::min(*maximum, bounds.endAll);
        if (!QCPRange::validRange(b, e) || !(b < e)) {
            showError(this, refused);
            return;
        }
        applyTimeView(b, e, true);
    } else {
        const auto minimum = parse_real(minimumText.toStdString());
        const auto maximum = parse_real(maximumText.toStdString());
        for (const auto& [value, text] : {std::pair{minimum, minimumText}, {maximum, maximumText}}) {
            if (!value) {
                showError(this,
                          tr("'%1' n'est pas une valeur en virgule flottante correcte").arg(text));
                return;
            }
        }
        // Equal bounds are refused as well as reversed ones.
        if (*minimum >= *maximum || !QCPRange::validRange(*minimum, *maximum)) {
            showError(this, refused);
            return;
        }
        // Marked manual, so rescaleValueAxes on later builds keeps these bounds; only this axis of
        // this chart changes.
        chart->setValueAxisManual(axis, true);
        axis->setRange(*minimum, *maximum);
    }
    replotCharts();
}

} // namespace talvex
