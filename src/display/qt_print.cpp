#include "display/qt_print.h"

#include "base/qt_messages.h"
#include "base/text_file.h"
#include "data/measurement.h"
#include "display/panel_print.h"
#include "display/print_layout.h"
#include "display/qt_chart.h"
#include "display/qt_chart_area.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <stdexcept>

namespace talvex {

namespace {

constexpr int StripChartNumber = 4; // Graphe4 and Graphe5

QRect to_rect(const PrintRect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// Writes a text with its top-left corner at (x, y), as the page's positions are given.
void text_at(QPainter& painter, int x, int y, const QString& text) {
    painter.drawText(QPoint(x, y + painter.fontMetrics().ascent()), text);
}

QFont page_font(int pointSize) {
    QFont font;
    font.setPointSize(pointSize);
    font.setBold(true);
    return font;
}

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
    PrintedLook(Chart& chart, const QSize& size)
        : chart_(chart), screenFont_(chart.xAxis->tickLabelFont()),
          titleFonts_{chart.yAxis->labelFont(), chart.yAxis2->labelFont()} {
        const int width = size.width();
        if (chart_.kind() == Chart::CurveChart) {
            QFont small = screenFont_;
            small.setPointSize(7);
            chart_.xAxis->setTickLabelFont(small);
            fitValueAxisTitles(size);
        }
        for (int c = 0; c < curveCount(); ++c) {
            screenPens_[c] = chart_.curve(c)->pen();
            if (chart_.curve(c)->data()->size() <= width)
                continue;
            QPen thin = screenPens_[c];
            thin.setCosmetic(true);
            thin.setWidth(1);
            chart_.curve(c)->setPen(thin);
        }
    }
    ~PrintedLook() {
        chart_.xAxis->setTickLabelFont(screenFont_);
        chart_.yAxis->setLabelFont(titleFonts_[0]);
        chart_.yAxis2->setLabelFont(titleFonts_[1]);
        for (int c = 0; c < curveCount(); ++c)
            chart_.curve(c)->setPen(screenPens_[c]);
    }
    PrintedLook(const PrintedLook&) = delete;
    PrintedLook& operator=(const PrintedLook&) = delete;

private:
    int curveCount() const { return chart_.kind() == Chart::CurveChart ? 2 : 1; }

    // Smaller title fonts, half a point at a time down to 4 points, until each title lies
    // within the chart's height around the plotting rectangle's middle.
    void fitValueAxisTitles(const QSize& size) {
        constexpr int Clearance = 2; // pixels kept free at the chart's edges
        const QRect plot = chart_.plotRectAt(size);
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

    Chart& chart_;
    QFont screenFont_;
    QFont titleFonts_[2];
    QPen screenPens_[2];
};

// A chart drawn into its page rectangle; false when it could not be drawn.
bool render_chart(QPainter& painter, Chart& chart, const QRect& target, int printerDpi) {
    if (target.width() < 1 || target.height() < 1)
        return true;
    const QPixmap picture = printed_chart(chart, target.size(), printerDpi);
    if (picture.isNull())
        return false;
    painter.drawPixmap(target, picture);
    return true;
}

} // namespace

QPixmap printed_chart(Chart& chart, const QSize& target, int printerDpi) {
    const double screenDpi = QPixmap(1, 1).logicalDpiX();
    const double toScreen = screenDpi / printerDpi;
    const int width = std::max(1, qRound(target.width() * toScreen));
    const int height = std::max(1, qRound(target.height() * toScreen));
    const double detail = std::clamp(printerDpi / screenDpi, 1.0, 300.0 / screenDpi);
    const PrintedLook look(chart, QSize(width, height));
    return chart.toPixmap(width, height, detail);
}

PrintCommand::PrintCommand(Session& session, ChartArea& charts, QWidget* mainWindow)
    : QObject(mainWindow), session_(session), charts_(charts), mainWindow_(mainWindow),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    form_ = new TForm_Print(mainWindow);
    runPrintDialog = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, mainWindow_);
        return dialog.exec() == QDialog::Accepted;
    };
}

PrintCommand::~PrintCommand() = default;

void PrintCommand::ImprimerClick() {
    // A page needs at least one chart window (the menu entry is off otherwise).
    const auto& shown = session_.display.WindowShown;
    if (!session_.current || std::none_of(shown.begin(), shown.begin() + CurveWindowCount,
                                          [](bool s) { return s; }))
        return;
    if (form_->exec() != QDialog::Accepted)
        return;
    if (!runPrintDialog(*printer_))
        return;
    printJob();
}

void PrintCommand::printJob() {
    QPrinter& printer = *printer_;
    charts_.Delete_Cursors();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QPageLayout::Orientation chosen = printer.pageLayout().orientation();
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(QStringLiteral("Pelinor HR"));
    QString failure;
    {
        QPainter painter;
        try {
            if (!painter.begin(&printer)) {
                const QString file = printer.outputFileName();
                throw std::runtime_error(
                    (file.isEmpty() ? tr("Impression impossible : l'imprimante n'a pas accepté le document")
                                    : tr("Impression impossible : le fichier %1 n'a pas pu être écrit").arg(file))
                        .toStdString());
            }
            printPage(painter);
            if (!painter.end())
                throw std::runtime_error(tr("Impression impossible : le document n'a pas pu être terminé").toStdString());
        } catch (const std::exception& error) {
            if (painter.isActive()) {
                printer.abort();
                painter.end();
            }
            failure = QString::fromStdString(error.what());
        }
    }
    // Whatever happened: the user's orientation back, the charts as they were on screen.
    printer.setPageOrientation(chosen);
    for (int g = 1; g <= CurveWindowCount + 2; ++g)
        charts_.graphe(g)->replot(QCustomPlot::rpQueuedReplot);
    QApplication::restoreOverrideCursor();
    charts_.Delete_Cursors();
    if (!failure.isEmpty())
        showError(mainWindow_, failure);
    if (mainWindow_)
        mainWindow_->setEnabled(true);
}

void PrintCommand::printPage(QPainter& painter) {
    QPrinter& printer = *printer_;
    const Measurement& m = *session_.current;
    const DisplayCurves& drawn = charts_.displayed();
    const auto& shown = session_.display.WindowShown;

    const QFont font10 = page_font(10);
    painter.setFont(font10);
    PageRequest request;
    request.width = printer.width();
    request.height = printer.height();
    request.lineHeight = painter.fontMetrics().height();
    for (int w = 0; w < CurveWindowCount; ++w) {
        request.windows[w] = shown[w];
        for (int c = 0; c < CurvesPerWindow; ++c)
            request.curves[w][c] = charts_.curveShown(w + 1, c);
    }
    request.strips = shown[3];
    const PageLayout page = print_page_layout(request);

    auto header = [&m](int index) { return QString::fromStdString(cp1252_to_utf8(m.header.value(index))); };
    const QString heading = tr("Lieu : ") + form_->comment() + QString(12, QLatin1Char(' ')) +
                            tr("Type de sonde : ") + header(57) + tr("               N° Sonde : ") +
                            header(1) + tr("               Période (mn) : ") + header(46) +
                            tr("            Cumul : ") + QString::number(drawn.cumul);
    text_at(painter, centred_left(request.width, painter.fontMetrics().horizontalAdvance(heading)),
            page.headingTop, heading);

    const QString none = QString::fromStdString(session_.MeasureNames[0]);
    for (int w = 0; w < CurveWindowCount; ++w) {
        for (int c = 0; c < CurvesPerWindow; ++c) {
            const PrintLegend& legend = page.legends[w][c];
            if (!legend.shown)
                continue;
            painter.fillRect(to_rect(legend.swatch), charts_.curveColour(w + 1, c));
            QString label = charts_.curveLabel(w + 1, c);
            if (label != none)
                label += tr("     Lissage = ") + QString::number(drawn.lissage[w][c]);
            const int x = c == 0 ? legend.text.x
                                 : legend.text.x - painter.fontMetrics().horizontalAdvance(label);
            text_at(painter, x, legend.text.y, label);
        }
    }
    const int dpi = printer.resolution();
    auto print = [&](Chart& chart, const PrintRect& rect) {
        if (!render_chart(painter, chart, to_rect(rect), dpi))
            throw std::runtime_error(
                tr("Impression impossible : la courbe %1 n'a pas pu être dessinée").arg(chart.objectName()).toStdString());
    };
    for (int w = 0; w < CurveWindowCount; ++w) {
        if (!page.charts[w])
            continue;
        print(*charts_.graphe(w + 1), *page.charts[w]);
    }
    if (page.strips)
        for (int s = 0; s < StripCount; ++s)
            print(*charts_.graphe(StripChartNumber + s), page.stripCharts[s]);
    // The strip titles stand in the strips' left margin: written after the strips, so that
    // their white background does not cover them.
    if (page.strips)
        for (int s = 0; s < StripCount; ++s)
            text_at(painter, page.stripTitles[s].x, page.stripTitles[s].y, charts_.stripTitle(s));

    painter.setFont(page_font(12));
    text_at(painter, page.footer.x, page.footer.y, mainWindow_ ? mainWindow_->windowTitle() : QString());
}

} // namespace talvex
