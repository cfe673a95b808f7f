// talvex2-cli report: the measurement report of a file written as a PDF, with the
// application's own drawing of it, without a display.
#include "cli/commands.h"
#include "cli/exposure_run.h"
#include "cli/output_files.h"

#include "report/qt_report.h"
#include "report/report_layout.h"

#include <QApplication>

#include <iostream>

namespace talvex::cli {

namespace {

const char* ReportUsage =
    "Usage: talvex2-cli report FILE.bm2 -o REPORT.pdf [--from \"dd/mm/yyyy hh:mm:ss\"]\n"
    "                          [--to \"dd/mm/yyyy hh:mm:ss\"] [--schedule SPEC] [--reference BQ]\n"
    "                          [--site TEXT] [--settings FILE]\n"
    "\n"
    "Writes the measurement report of the file as a PDF of two A4 pages, as Fichier >\n"
    "\"Rapport de mesure...\" does in the application: the probe (number, type, firmware, last\n"
    "and next maintenance), the site (--site, else the comment of the file's header), the\n"
    "period and its number of measures; per radon channel the mean with the detection limit\n"
    "of the period's whole hours (\"< Sd\" below it), the means while the place is occupied\n"
    "and while it is not, their ratio, the highest value and the share of time above the\n"
    "reference level, with a conclusion line; the concentration over the period and each\n"
    "channel's hourly profile as charts with the reference level drawn; and the data quality\n"
    "of the file (what \"talvex2-cli check\" lists, counted by kind). The mean is written with\n"
    "its expanded uncertainty, \"A ± U Bq/m³ (k = 2)\" (see \"talvex2-cli exposure\n"
    "--uncertainty\"). A channel whose calibration coefficient is 0 is left out of the results\n"
    "and said to give none; a maintenance of the probe overdue at the period's end is said in\n"
    "a framed notice; a period shorter than [REPORT] MinimumHours= of Talvex2.ini (default\n"
    "48) gets a conclusion said to be indicative only. The figures are those of\n"
    "\"talvex2-cli exposure\" with the same options, written as it writes them; the period,\n"
    "--schedule and --reference are read as it reads them. The texts are French.\n"
    "\n"
    "REPORT.pdf is replaced only once the new report is complete; it may not be FILE.bm2.\n"
    "Nothing is written on stdout; the file written is named on stderr.\n"
    "\n"
    "Exit status: 0 on success; 1 with a message on stderr when the period holds no measure\n"
    "or lasts less than one whole hour, the probe type has no radon channel or none is\n"
    "calibrated, the period starts after its end, a constant of the detection limit or of the\n"
    "uncertainty is unusable, or a file cannot be read or written; 2 for wrong arguments.\n";

} // namespace

int run_report(const Arguments& arguments) {
    ExposureOptions o;
    if (const auto status = read_exposure_options(arguments, "report", ReportUsage, o))
        return *status;
    check_outputs({o.file}, {{o.output, o.file}});
    const ExposureRun run = analyse_exposure(o);
    if (const auto refused = tell_warnings_and_refusal("report", run))
        return *refused;

    // The charts are drawn by widgets that are never shown: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The toolkit's own notices (no runtime folder for a headless run, and the like) are not
    // the program's words: only its errors reach stderr.
    keep_toolkit_notices_off_the_terminal("report");
    int argc = 1;
    char name[] = "talvex2-cli";
    char* argv[] = {name, nullptr};
    const QApplication application(argc, argv);

    const Measurement& m = run.loaded.measurement;
    MeasurementReport report;
    report.measurement = &m;
    report.request = run.request;
    report.result = run.result;
    report.schedule = o.schedule;
    report.subject.site = o.site ? *o.site : probe_identity(m.header).comment;
    report.settings = read_report_settings(settings_file(o.settings));
    remove_partial_outputs_on_interrupt(std::vector<fs::path>{o.output});
    write_measurement_report(o.output, report);
    std::cerr << "talvex2-cli report: " << o.output << "\n";
    return 0;
}

} // namespace talvex::cli
