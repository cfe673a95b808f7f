// talvex2-cli report: the measurement report of a file written as a PDF, with the
// application's own drawing of it, without a display.
#include "cli/archive_in_use.h"
#include "cli/commands.h"
#include "cli/exposure_run.h"
#include "cli/output_files.h"

#include "archive/qt_campaign_report.h"
#include "report/qt_report.h"
#include "report/report_layout.h"

#include <QApplication>

#include <ctime>
#include <iostream>
#include <memory>

namespace talvex::cli {

namespace {

// Passed to read_exposure_options, which prints it alone for --help or -h (exit 0), and after the
// message of each usage error (exit 2).
const char* ReportUsage =
    "Usage: talvex2-cli report FILE.bm2 -o REPORT.pdf [--from \"dd/mm/yyyy hh:mm:ss\"]\n"
    "                          [--to \"dd/mm/yyyy hh:mm:ss\"] [--schedule SPEC] [--reference BQ]\n"
    "                          [--client TEXT] [--address TEXT] [--site TEXT]\n"
    "                          [--building TEXT] [--floor TEXT] [--room TEXT]\n"
    "                          [--operator TEXT] [--conditions TEXT] [--archive URL]\n"
    "                          [--settings FILE]\n"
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
    "The report is issued under the next number of the archive in use (--archive URL, else\n"
    "[ARCHIVE] Url= of Talvex2.ini, else archive.sqlite in the installation folder), \"Rapport\n"
    "n° 2026-0042\": the year and its sequence, kept there so that two technicians never get\n"
    "the same one; the number, who issued it and the SHA-256 of the PDF are recorded once the\n"
    "PDF is complete, before it takes its name.\n"
    "\n"
    "REPORT.pdf is replaced only once the new report is complete; it may not be FILE.bm2.\n"
    "Nothing is written on stdout; the file written is named on stderr with its number.\n"
    "\n"
    "Exit status: 0 on success; 1 with a message on stderr when the period holds no measure\n"
    "or lasts less than one whole hour, the probe type has no radon channel or none is\n"
    "calibrated, the period starts after its end, a constant of the detection limit or of the\n"
    "uncertainty is unusable, the laboratory's logo cannot be read, or a file cannot be read\n"
    "or written; 2 for wrong arguments.\n";

// The charts are drawn by widgets that are never shown: no display is needed.
std::unique_ptr<QApplication> start_toolkit(const char* command) {
    // A platform already set and not empty is kept; otherwise the offscreen one is chosen. This
    // must happen before the QApplication below is built, because the platform is read when it is
    // constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The toolkit's own notices (no runtime folder for a headless run, and the like) are not
    // the program's words: only its errors reach stderr.
    keep_toolkit_notices_off_the_terminal(command);
    // QApplication keeps references to argc and argv for as long as it lives, so they are static
    // and outlive both this function and the application it returns. Only the fixed program name
    // is passed, so none of the tool's own options reach the toolkit's argument parsing.
    static int argc = 1;
    static char name[] = "talvex2-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

// "talvex2-cli report: REPORT.pdf (rapport n° 2026-0042, version 2)"
void tell_written(const char* command, const std::string& output, const IssuedReport& issued) {
    // The version suffix is added only above version 1: for version 2 the number is followed by ",
    // version 2", and version 1 prints the number alone.
    std::cerr << "talvex2-cli " << command << ": " << output << " (rapport n° "
              << report_number_text({issued.year, issued.sequence, issued.version})
              << (issued.version > 1 ? ", version " + std::to_string(issued.version) : "") << ")\n";
}

// The current time in seconds from std::time. It is passed to write_numbered_report as the moment
// the report is issued.
std::int64_t now() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

} // namespace

// The campaign's preparation warnings are printed first. A campaign whose exposure check is not
// Valid is refused with exit 1 before the toolkit starts or any file is touched.
int write_campaign_report(MeasurementArchive& archive, std::int64_t campaign,
                          const fs::path& settingsFile, const std::string& output) {
    CampaignReport prepared = prepare_campaign_report(archive, campaign, settingsFile);
    for (const std::string& warning : prepared.warnings)
        std::cerr << "talvex2-cli archive: " << warning << "\n";
    if (prepared.report.result.check != ExposureCheck::Valid) {
        std::cerr << "talvex2-cli archive: " << exposure_refusal(prepared.report.result.check)
                  << "\n";
        return 1;
    }
    // The application object must stay alive while the report's charts are drawn, so it is held in
    // a local until the return.
    const auto application = start_toolkit("archive");
    // Registered before writing begins, so an interruption removes a half-written output.
    remove_partial_outputs_on_interrupt(std::vector<fs::path>{output});
    tell_written("archive", output,
                 write_numbered_report(archive, campaign, output, prepared.report, now()));
    return 0;
}

// Options are parsed first, and a status is returned for help or a usage error. The outputs are
// checked against the input, and the exposure is analysed and may be refused, all before any
// archive is opened or the toolkit is started.
int run_report(const Arguments& arguments) {
    ExposureOptions o;
    if (const auto status = read_exposure_options(arguments, "report", ReportUsage, o))
        return *status;
    // Checks the report's output against the measurement file before any analysis, since the
    // report may not be written over FILE.bm2.
    check_outputs({o.file}, {{o.output, o.file}});
    const ExposureRun run = analyse_exposure(o);
    if (const auto refused = tell_warnings_and_refusal("report", run))
        return *refused;

    // The number comes from the archive in use, opened before anything is drawn.
    const fs::path settings = settings_file(o.settings);
    // The archive is resolved with the same settings file as the analysis, and the output is
    // checked against that location before anything is drawn.
    const ArchiveLocation location = archive_in_use(o.archive, settings);
    refuse_output_in_archive(location, o.output);
    const auto application = start_toolkit("report");
    // Opened only after the toolkit has started; write_numbered_report takes the report's number
    // from it.
    MeasurementArchive archive(location);

    const Measurement& m = run.loaded.measurement;
    MeasurementReport report;
    // The report holds a pointer to the measurement owned by run. run lives in this scope, so it
    // outlives the write below.
    report.measurement = &m;
    report.request = run.request;
    report.result = run.result;
    report.schedule = o.schedule;
    report.subject = o.subject;
    // A --site that is given, even empty, replaces the header's comment. The comment is used only
    // when the option is absent.
    report.subject.site = o.site ? *o.site : probe_identity(m.header).comment;
    // Every subject text, including the site chosen above, is trimmed, so a text of only blanks
    // becomes empty and is not printed.
    for (std::string* given :
         {&report.subject.client, &report.subject.address, &report.subject.site,
          &report.subject.building, &report.subject.floor, &report.subject.room,
          &report.subject.operatorName, &report.subject.conditions})
        *given = without_blanks_around(*given);
    report.settings = read_report_settings(settings);
    remove_partial_outputs_on_interrupt(std::vector<fs::path>{o.output});
    // std::nullopt means no campaign. The number still comes from the archive, as it does for
    // write_campaign_report.
    tell_written("report", o.output,
                 write_numbered_report(archive, std::nullopt, o.output, report, now()));
    return 0;
}

} // namespace talvex::cli
