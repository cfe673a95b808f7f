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
    "                          [--client TEXT] [--address TEXT] [--site TEXT]\n"
    "                          [--building TEXT] [--floor TEXT] [--room TEXT]\n"
    "                          [--operator TEXT] [--conditions TEXT] [--settings FILE]\n"
    "\n"
    "Writes the measurement report of the file as a PDF of two A4 pages, as Fichier >\n"
    "\"Rapport de mesure...\" does in the application. Page 1: the laboratory (name, address\n"
    "and logo from [REPORT] of Talvex2.ini); the measurement: the client (--client) and its\n"
    "address (--address), the site (--site, else the comment of the file's header), the\n"
    "building, floor and room (--building, --floor, --room), the operator (--operator, else\n"
    "[REPORT] Operateur=), the conditions observed (--conditions: heating, ventilation,\n"
    "occupancy), the period and its number of measures, the schedule and the reference\n"
    "level; the probe (number, type, firmware, last and next maintenance); the method\n"
    "([REPORT] Methode=, else the report's own sentence); per radon channel the mean with its\n"
    "expanded uncertainty, \"A ± U Bq/m³ (k = 2)\" (see \"talvex2-cli exposure\n"
    "--uncertainty\"), beside the detection limit of the period's whole hours (\"< Sd\" below\n"
    "it), the means while the place is occupied and while it is not, their ratio, the highest\n"
    "value and the share of time above the reference level; one conclusion for the place,\n"
    "from its highest channel, with the laboratory's advice ([REPORT] Recommandation=, else\n"
    "the report's own) when the level is exceeded. Page 2: the concentration over the period\n"
    "(each day's mean and range past 14 days) and each channel's hourly profile as charts\n"
    "with the reference level drawn, the data quality (the valid measures and the\n"
    "interruptions of the record), the operator, the date and a line to sign. A text left\n"
    "out or blank is not printed.\n"
    "\n"
    "A channel whose calibration coefficient is 0 is left out of the results and said to give\n"
    "none; a maintenance of the probe overdue at the period's end is said in a framed notice;\n"
    "a period shorter than [REPORT] MinimumHours= of Talvex2.ini (default 48) gets a\n"
    "conclusion said to be indicative only. The figures are those of \"talvex2-cli exposure\"\n"
    "with the same options, the decimal point written as a comma; the period, --schedule and\n"
    "--reference are read as it reads them. The texts are French.\n"
    "\n"
    "REPORT.pdf is replaced only once the new report is complete; it may not be FILE.bm2.\n"
    "Nothing is written on stdout; the file written is named on stderr.\n"
    "\n"
    "Exit status: 0 on success; 1 with a message on stderr when the period holds no measure\n"
    "or lasts less than one whole hour, the probe type has no radon channel or none is\n"
    "calibrated, the period starts after its end, a constant of the detection limit or of the\n"
    "uncertainty is unusable, the laboratory's logo cannot be read, or a file cannot be read\n"
    "or written; 2 for wrong arguments.\n";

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
    report.subject = o.subject;
    report.subject.site = o.site ? *o.site : probe_identity(m.header).comment;
    for (std::string* given :
         {&report.subject.client, &report.subject.address, &report.subject.site,
          &report.subject.building, &report.subject.floor, &report.subject.room,
          &report.subject.operatorName, &report.subject.conditions})
        *given = without_blanks_around(*given);
    report.settings = read_report_settings(settings_file(o.settings));
    remove_partial_outputs_on_interrupt(std::vector<fs::path>{o.output});
    write_measurement_report(o.output, report);
    std::cerr << "talvex2-cli report: " << o.output << "\n";
    return 0;
}

} // namespace talvex::cli
