/*
 * Prints the current measurement as one landscape page. ImprimerClick checks that there is a
 * measurement and at least one chart window, then runs the comment form and the print dialog.
 * printJob forces landscape and picks the device: the printer itself, or a QPdfWriter over an
 * atomically written file when the dialog chose PDF output with a file name. printOn owns the
 * painter's begin and end, cancelling a begun job and throwing on any failure, while printPage
 * gets every position from print_page_layout. printJob catches the failure and puts the
 * orientation and charts back before showing it.
 */
#include "report/qt_print.h"

#include "base/conversion_error.h"
#include "base/qt_messages.h"
#include "base/qt_output_device.h"
#include "base/text_file.h"
#include "data/measurement.h"
#include "display/qt_chart.h"
#include "display/qt_chart_area.h"
#include "report/panel_print.h"
#include "report/print_layout.h"
#include "report/qt_page_drawing.h"

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <stdexcept>

namespace talvex {

namespace {

// Added to the strip index s in printPage, so strip 0 is drawn from graphe(4) and strip 1 from
// graphe(5).
constexpr int StripChartNumber = 4; // Graphe4 and Graphe5

} // namespace

// The QPrinter is made once here at high resolution and reused by every job; the comment form is
// parented to the main window, so Qt deletes it with that window.
PrintCommand::PrintCommand(Session& session, ChartArea& charts, QWidget* mainWindow)
    : QObject(mainWindow), session_(session), charts_(charts), mainWindow_(mainWindow),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    form_ = new TForm_Print(mainWindow);
    // Captures `this`, so a copy of this function must not be called after the command is gone.
    runPrintDialog = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, mainWindow_);
        return dialog.exec() == QDialog::Accepted;
    };
}

// Defined here, where QPrinter is a complete type, as the std::unique_ptr member's deleter needs.
PrintCommand::~PrintCommand() = default;

void PrintCommand::ImprimerClick() {
    // A page needs at least one chart window (the menu entry is off otherwise).
    const auto& shown = session_.display.WindowShown;
    // Only the first CurveWindowCount flags count: the strips' flag, read as shown[3] in
    // printPage, cannot make a page alone.
    if (!session_.current || std::none_of(shown.begin(), shown.begin() + CurveWindowCount,
                                          [](bool s) { return s; }))
        return;
    // Cancelling the comment form or the print dialog ends here, before the cursors are removed or
    // anything is drawn.
    if (form_->exec() != QDialog::Accepted)
        return;
    if (!runPrintDialog(*printer_))
        return;
    printJob();
}

void PrintCommand::printJob() {
    QPrinter& printer = *printer_;
    // Removed before the charts are rendered onto the page, and removed again at the end after the
    // replot.
    charts_.Delete_Cursors();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The dialog's orientation is kept to be restored afterwards, since the page is always laid
    // out landscape.
    const QPageLayout::Orientation chosen = printer.pageLayout().orientation();
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(QStringLiteral("Pelinor HR"));
    QString failure;
    // Only PDF output that has a file name goes through write_file_atomically; any other output,
    // including PDF with no file name, is painted on the printer itself.
    const QString file =
        printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    try {
        if (file.isEmpty()) {
            // On the printer, a failure after begin calls printer.abort(), which cancels the print
            // run it has started.
            printOn(printer,
                    tr("Impression impossible : l'imprimante n'a pas accepté le document"),
                    [&printer] { printer.abort(); });
        } else {
            // Printed to a PDF file: written as every other file of the program, complete or
            // not at all, the old file kept on failure.
            write_file_atomically(file.toStdString(), [&](std::ostream& out) {
                // The writer takes the dialog's page layout and resolution, so the PDF page is
                // laid out as the printed one would be.
                StreamDevice device(out);
                QPdfWriter writer(&device);
                writer.setPageLayout(printer.pageLayout());
                writer.setResolution(printer.resolution());
                writer.setTitle(printer.docName());
                writer.setCreator(printer.creator());
                // The abort function does nothing here, because a throw out of this lambda already
                // makes write_file_atomically give up the file.
                printOn(writer,
                        tr("Impression impossible : le fichier %1 n'a pas pu être écrit").arg(file),
                        [] {});
            });
        }
    } catch (const ConversionError& error) {
        // A ConversionError's text is converted with fromProgramText; any other exception's text
        // is read as UTF-8.
        failure = fromProgramText(std::string(error.what()));
    } catch (const std::exception& error) {
        failure = QString::fromStdString(error.what());
    }
    // Whatever happened: the user's orientation back, the charts as they were on screen.
    printer.setPageOrientation(chosen);
    // Every chart from 1 to CurveWindowCount + 2 is replotted, strips included; the replots are
    // queued and run once control is back in the event loop.
    for (int g = 1; g <= CurveWindowCount + 2; ++g)
        charts_.graphe(g)->replot(QCustomPlot::rpQueuedReplot);
    QApplication::restoreOverrideCursor();
    charts_.Delete_Cursors();
    if (!failure.isEmpty())
        showError(mainWindow_, failure);
    // The main window is enabled again whatever the job's outcome.
    if (mainWindow_)
        mainWindow_->setEnabled(true);
}

void PrintCommand::printOn(QPaintDevice& device, const QString& refused,
                           const std::function<void()>& abort) {
    QPainter painter;
    try {
        // A failed begin throws before the painter is active, so the catch below calls no abort
        // for it.
        if (!painter.begin(&device))
            throw std::runtime_error(refused.toStdString());
        printPage(painter, device);
        if (!painter.end())
            throw std::runtime_error(tr("Impression impossible : le document n'a pas pu être terminé").toStdString());
    } catch (...) {
        // Only an active painter has a job to cancel: abort comes before end, so the failed job is
        // cancelled rather than finished by end.
        if (painter.isActive()) {
            abort();
            painter.end();
        }
        // Rethrown for printJob, which turns it into the message shown to the user.
        throw;
    }
}

void PrintCommand::printPage(QPainter& painter, QPaintDevice& device) {
    const Measurement& m = *session_.current;
    const DisplayCurves& drawn = charts_.displayed();
    const auto& shown = session_.display.WindowShown;

    const QFont font10 = page_font(10);
    painter.setFont(font10);
    PageRequest request;
    request.width = device.width();
    request.height = device.height();
    // The line height r is the 10-point bold font's height on this device, so the layout follows
    // the printer's resolution.
    request.lineHeight = painter.fontMetrics().height();
    for (int w = 0; w < CurveWindowCount; ++w) {
        // Window w of the request is chart w + 1 of the chart area, and its curves are asked for
        // with the same offset.
        request.windows[w] = shown[w];
        for (int c = 0; c < CurvesPerWindow; ++c)
            request.curves[w][c] = charts_.curveShown(w + 1, c);
    }
    request.strips = shown[3];
    const PageLayout page = print_page_layout(request);

    // Header values are converted from Windows-1252 to UTF-8 before Qt reads them.
    auto header = [&m](int index) { return QString::fromStdString(cp1252_to_utf8(m.header.value(index))); };
    const QString heading = tr("Lieu : ") + form_->comment() + QString(12, QLatin1Char(' ')) +
                            tr("Type de sonde : ") + header(57) + tr("               N° Sonde : ") +
                            header(1) + tr("               Période (mn) : ") + header(46) +
                            tr("            Cumul : ") + QString::number(drawn.cumul);
    // The heading's width is measured in the 10-point bold font set above, so it is centred as
    // drawn.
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
            // A curve whose label equals MeasureNames[0] gets no smoothing figure appended.
            if (label != none)
                label += tr("     Lissage = ") + QString::number(drawn.lissage[w][c]);
            // The right legend ends at text.x, so the width of the whole label, smoothing figure
            // included, is taken off.
            const int x = c == 0 ? legend.text.x
                                 : legend.text.x - painter.fontMetrics().horizontalAdvance(label);
            text_at(painter, x, legend.text.y, label);
        }
    }
    // The device's horizontal logical resolution is passed to render_chart as the printer's dots
    // per inch.
    const int dpi = device.logicalDpiX();
    auto print = [&](Chart& chart, const PrintRect& rect) {
        // A chart that cannot be rendered stops the page; the message names the chart by its
        // object name.
        if (!render_chart(painter, chart, to_rect(rect), dpi))
            throw std::runtime_error(
                tr("Impression impossible : la courbe %1 n'a pas pu être dessinée").arg(chart.objectName()).toStdString());
    };
    for (int w = 0; w < CurveWindowCount; ++w) {
        // print_page_layout leaves charts[w] empty for each window that is not printed.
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

    // The footer is in 12-point bold and is empty when there is no main window.
    painter.setFont(page_font(12));
    text_at(painter, page.footer.x, page.footer.y, mainWindow_ ? mainWindow_->windowTitle() : QString());
}

} // namespace talvex
