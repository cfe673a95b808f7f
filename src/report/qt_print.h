// "Imprimer": one landscape page that reproduces the chart windows on display, with a
// heading (the place comment and the probe's identification), a legend line above each
// chart, the status strips when they are shown, and the main window's title as a footer.
// The page's arithmetic is print_page_layout's; here it is painted on a QPrinter, each chart
// rendered by QCustomPlot into its rectangle.
#pragma once

#include "base/session.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QPainter;
class QPaintDevice;
class QPrinter;
class QWidget;

namespace talvex {

class Chart;
class ChartArea;
class TForm_Print;

class PrintCommand : public QObject {
    Q_OBJECT
public:
    PrintCommand(Session& session, ChartArea& charts, QWidget* mainWindow);
    ~PrintCommand() override;

    // The whole job: the comment window, the print dialog, the page. The printer keeps its
    // orientation, and the charts their look, whatever happens.
    void ImprimerClick();
    // The page on the printer as it is set up, once the comment and the dialog are done.
    void printJob();

    // The system print dialog (replaceable in tests): true when the user confirmed it.
    std::function<bool(QPrinter& printer)> runPrintDialog;

    QPrinter& printer() const { return *printer_; }
    TForm_Print* form() const { return form_; }

private:
    // The page painted on `device` (the printer, or a PDF file's writer): `refused` is the
    // failure when the device does not take the page; `abort` cancels a job the device has
    // begun when the painting fails.
    void printOn(QPaintDevice& device, const QString& refused, const std::function<void()>& abort);
    void printPage(QPainter& painter, QPaintDevice& device);

    Session& session_;
    ChartArea& charts_;
    QWidget* mainWindow_;
    TForm_Print* form_ = nullptr;
    // One printer for the run, so that the printer and its settings chosen in the print
    // dialog are offered again at the next job.
    std::unique_ptr<QPrinter> printer_;
};

} // namespace talvex
