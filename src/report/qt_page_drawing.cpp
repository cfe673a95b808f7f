#include "report/qt_page_drawing.h"

#include "display/qt_chart.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <functional>
#include <vector>

namespace talvex {

namespace {

// How a chart is printed: a chart window's time labels small (7 points), so that they leave
// the curves their room; the titles of its value axes no longer than the chart's height (a
// title is centred on the plotting rectangle, and with three chart windows on a page a
// title such as "Radon 1 (Bq/m³)" would run over the chart's top edge and be cut); and a
// curve with more points than the chart has pixel columns drawn one device pixel wide.
// Scaled up to the page's detail, such a line would go through Qt's general stroker,
// seconds per chart for a long noisy radon curve; the dense curve is a band of points
// anyway. Everything is put back afterwards.
class PrintedLook {
  public:
    PrintedLook(QCustomPlot& chart, const QSize& size, bool thinDenseCurves = true)
        : chart_(chart),
          screenFont_(chart.xAxis->tickLabelFont()), titleFonts_{chart.yAxis->labelFont(),
                                                                 chart.yAxis2->labelFont()} {
        auto* window = qobject_cast<Chart*>(&chart_);
        smallLabels_ = window && window->kind() == Chart::CurveChart;
        if (smallLabels_) {
            QFont small = screenFont_;
            small.setPointSize(7);
            chart_.xAxis->setTickLabelFont(small);
            fitValueAxisTitles(*window, size);
        }
        for (int g = 0; g < chart_.graphCount(); ++g) {
            QCPGraph* graph = chart_.graph(g);
            screenPens_.push_back(graph->pen());
            if (!thinDenseCurves || graph->data()->size() <= size.width())
                continue;
            QPen thin = graph->pen();
            thin.setCosmetic(true);
            thin.setWidth(1);
            graph->setPen(thin);
        }
    }
    ~PrintedLook() {
        if (smallLabels_) {
            chart_.xAxis->setTickLabelFont(screenFont_);
            chart_.yAxis->setLabelFont(titleFonts_[0]);
            chart_.yAxis2->setLabelFont(titleFonts_[1]);
        }
        for (int g = 0; g < chart_.graphCount() && g < static_cast<int>(screenPens_.size()); ++g)
            chart_.graph(g)->setPen(screenPens_[static_cast<size_t>(g)]);
    }
    PrintedLook(const PrintedLook&) = delete;
    PrintedLook& operator=(const PrintedLook&) = delete;

  private:
    // Smaller title fonts, half a point at a time down to 4 points, until each title lies
    // within the chart's height around the plotting rectangle's middle.
    void fitValueAxisTitles(Chart& window, const QSize& size) {
        constexpr int Clearance = 2; // pixels kept free at the chart's edges
        const QRect plot = window.plotRectAt(size);
        const int room =
            2 * (std::min(plot.center().y(), size.height() - 1 - plot.center().y()) - Clearance);
        for (QCPAxis* axis : {chart_.yAxis, chart_.yAxis2}) {
            QFont font = axis->labelFont();
            while (QFontMetrics(font).horizontalAdvance(axis->label()) > room &&
                   font.pointSizeF() > 4)
                font.setPointSizeF(std::max(4.0, font.pointSizeF() - 0.5));
            axis->setLabelFont(font);
        }
    }

    QCustomPlot& chart_;
    QFont screenFont_;
    QFont titleFonts_[2];
    bool smallLabels_ = false;
    std::vector<QPen> screenPens_;
};

// The chart's texts in pixels of the screen's resolution while it is drawn on another
// device: the chart lays itself out in screen pixels, and a font given in points would be
// drawn at the device's resolution, three times too large on a page at 300 dots per inch.
class ScreenPixelFonts {
  public:
    ScreenPixelFonts(QCustomPlot& chart, double screenDpi) : screenDpi_(screenDpi) {
        for (QCPAxisRect* rect : chart.axisRects())
            for (QCPAxis* axis : rect->axes()) {
                hold(axis, &QCPAxis::tickLabelFont, &QCPAxis::setTickLabelFont);
                hold(axis, &QCPAxis::labelFont, &QCPAxis::setLabelFont);
            }
        hold(chart.legend, &QCPLegend::font, &QCPLegend::setFont);
        for (int i = 0; i < chart.legend->itemCount(); ++i)
            hold(chart.legend->item(i), &QCPAbstractLegendItem::font,
                 &QCPAbstractLegendItem::setFont);
    }
    ~ScreenPixelFonts() {
        for (auto it = restore_.rbegin(); it != restore_.rend(); ++it)
            (*it)();
    }
    ScreenPixelFonts(const ScreenPixelFonts&) = delete;
    ScreenPixelFonts& operator=(const ScreenPixelFonts&) = delete;

  private:
    template <class Owner>
    void hold(Owner* owner, QFont (Owner::*get)() const, void (Owner::*set)(const QFont&)) {
        const QFont original = (owner->*get)();
        if (original.pointSizeF() <= 0)
            return;
        QFont pixels = original;
        pixels.setPixelSize(std::max(1, qRound(original.pointSizeF() * screenDpi_ / 72)));
        (owner->*set)(pixels);
        restore_.push_back([owner, set, original] { (owner->*set)(original); });
    }

    double screenDpi_;
    std::vector<std::function<void()>> restore_;
};

} // namespace

QRect to_rect(const PrintRect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void text_at(QPainter& painter, int x, int y, const QString& text) {
    painter.drawText(QPoint(x, y + painter.fontMetrics().ascent()), text);
}

QFont page_font(int pointSize, bool bold) {
    QFont font;
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

QPixmap printed_chart(QCustomPlot& chart, const QSize& target, int printerDpi) {
    const double screenDpi = QPixmap(1, 1).logicalDpiX();
    const double toScreen = screenDpi / printerDpi;
    const int width = std::max(1, qRound(target.width() * toScreen));
    const int height = std::max(1, qRound(target.height() * toScreen));
    const double detail = std::clamp(printerDpi / screenDpi, 1.0, 300.0 / screenDpi);
    const PrintedLook look(chart, QSize(width, height));
    return chart.toPixmap(width, height, detail);
}

bool render_chart(QPainter& painter, QCustomPlot& chart, const QRect& target, int printerDpi) {
    if (target.width() < 1 || target.height() < 1)
        return true;
    const QPixmap picture = printed_chart(chart, target.size(), printerDpi);
    if (picture.isNull())
        return false;
    painter.drawPixmap(target, picture);
    return true;
}

void draw_chart(QCPPainter& painter, QCustomPlot& chart, const QRect& target, int printerDpi) {
    if (target.width() < 1 || target.height() < 1)
        return;
    const double screenDpi = QPixmap(1, 1).logicalDpiX();
    const double toScreen = screenDpi / printerDpi;
    const int width = std::max(1, qRound(target.width() * toScreen));
    const int height = std::max(1, qRound(target.height() * toScreen));
    const PrintedLook look(chart, QSize(width, height), false);
    const ScreenPixelFonts fonts(chart, screenDpi);
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(static_cast<double>(target.width()) / width,
                  static_cast<double>(target.height()) / height);
    painter.setClipRect(QRect(0, 0, width, height));
    const QCPPainter::PainterModes modes = painter.modes();
    painter.setModes(QCPPainter::pmVectorized | QCPPainter::pmNoCaching);
    chart.toPainter(&painter, width, height);
    painter.setModes(modes);
    painter.restore();
}

} // namespace talvex
