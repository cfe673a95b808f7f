#include "display/qt_page_drawing.h"

#include "display/qt_chart.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <vector>

namespace talvex {

namespace {

// How a chart is printed: a chart window's time labels small (7 points), so that they leave
// the curves their room, and a curve with more points than the chart has pixel columns
// drawn one device pixel wide. Scaled up to the page's detail, such a line would go through
// Qt's general stroker, seconds per chart for a long noisy radon curve; the dense curve is
// a band of points anyway. Everything is put back afterwards.
class PrintedLook {
  public:
    PrintedLook(QCustomPlot& chart, int width)
        : chart_(chart), screenFont_(chart.xAxis->tickLabelFont()) {
        const auto* window = qobject_cast<const Chart*>(&chart_);
        smallLabels_ = window && window->kind() == Chart::CurveChart;
        if (smallLabels_) {
            QFont small = screenFont_;
            small.setPointSize(7);
            chart_.xAxis->setTickLabelFont(small);
        }
        for (int g = 0; g < chart_.graphCount(); ++g) {
            QCPGraph* graph = chart_.graph(g);
            screenPens_.push_back(graph->pen());
            if (graph->data()->size() <= width)
                continue;
            QPen thin = graph->pen();
            thin.setCosmetic(true);
            thin.setWidth(1);
            graph->setPen(thin);
        }
    }
    ~PrintedLook() {
        if (smallLabels_)
            chart_.xAxis->setTickLabelFont(screenFont_);
        for (int g = 0; g < chart_.graphCount() && g < static_cast<int>(screenPens_.size()); ++g)
            chart_.graph(g)->setPen(screenPens_[static_cast<size_t>(g)]);
    }
    PrintedLook(const PrintedLook&) = delete;
    PrintedLook& operator=(const PrintedLook&) = delete;

  private:
    QCustomPlot& chart_;
    QFont screenFont_;
    bool smallLabels_ = false;
    std::vector<QPen> screenPens_;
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

bool render_chart(QPainter& painter, QCustomPlot& chart, const QRect& target, int printerDpi) {
    if (target.width() < 1 || target.height() < 1)
        return true;
    const double screenDpi = QPixmap(1, 1).logicalDpiX();
    const double toScreen = screenDpi / printerDpi;
    const int width = std::max(1, qRound(target.width() * toScreen));
    const int height = std::max(1, qRound(target.height() * toScreen));
    const double detail = std::clamp(printerDpi / screenDpi, 1.0, 300.0 / screenDpi);
    const PrintedLook look(chart, width);
    const QPixmap picture = chart.toPixmap(width, height, detail);
    if (picture.isNull())
        return false;
    painter.drawPixmap(target, picture);
    return true;
}

} // namespace talvex
