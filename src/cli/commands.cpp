/*
 * Holds the table of talvex2-cli's subcommands. Each entry pairs the word typed on the command
 * line with its one-line synopsis and the function that runs it, and the table's order is the
 * order in which the help lists them. The report entry is compiled in only when TALVEX2_CLI_REPORT
 * is defined, so builds without it have no such entry.
 */
#include "cli/commands.h"

namespace talvex::cli {

const std::vector<Command>& commands() {
    // Built once, on the first call, as a function-local static whose initialisation the language
    // makes thread-safe. Every caller gets a reference to this one table, which lasts until the
    // program exits.
    static const std::vector<Command> all = {
        {"regional", "regional                  set the regional formats the application requires",
         run_regional},
        {"import",
         "import CAPTURE.txt -o FILE.bm2  rewrite a terminal capture into a measurement file",
         run_import},
        {"convert",
         "convert [--raw] [--calc] [--from DATE] [--to DATE] -o DIR FILE.bm2...  convert "
         "measurement files to text",
         run_convert},
        {"merge", "merge -o OUT.bm2 FILE.bm2...  merge measurement files into one", run_merge},
        {"read",
         "read --port DEV [--dial NUMBER] [--from dd/mm/yy --to dd/mm/yy | --since OLD.bm2] -o "
         "FILE.bm2  "
         "read a probe",
         run_read},
        {"clock",
         "clock --port DEV [--set now|\"dd/mm/yy hh:nn\"]  print (or set) the probe's clock",
         run_clock},
        {"params", "params --port DEV -o FILE.par  save a probe's parameters as a parameter file",
         run_params},
        {"write",
         "write --port DEV [--password-stdin] FILE.par  write a parameter file to a probe "
         "(--dry-run FILE.par prints the frames)",
         run_write},
        {"init",
         "init --port DEV --yes [--clock keep|now|\"dd/mm/yy hh:nn\"] [--params FILE.par "
         "--password-stdin]  initialise a probe",
         run_init},
        {"activity",
         "activity FILE.bm2 [--from DATE --to DATE] [--unit Bq/m3|Bq/l] [--json]  mean activity "
         "and detection limit",
         run_activity},
        {"exposure",
         "exposure FILE.bm2 [--from DATE] [--to DATE] [--schedule SPEC] [--reference BQ] [--json]  "
         "working-hours exposure and hourly profile",
         run_exposure},
#ifdef TALVEX2_CLI_REPORT
        {"report",
         "report FILE.bm2 -o REPORT.pdf [--from DATE] [--to DATE] [--schedule SPEC] [--reference "
         "BQ] "
         "[--site TEXT]  measurement report as a PDF",
         run_report},
#endif
        {"check", "check FILE.bm2              list what the loader repairs in a measurement file",
         run_check},
        {"archive",
         "archive add|probes|readings|get|export|campaign [--archive URL] ...  the measurement "
         "archive",
         run_archive},
    };
    return all;
}

} // namespace talvex::cli
