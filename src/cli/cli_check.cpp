// talvex2-cli check: what the loader repairs, notices or refuses in a measurement file,
// listed with the file's line numbers for scripts. The file is loaded exactly as the
// application opens it; nothing is written but standard output.
#include "cli/commands.h"

#include "base/text_file.h"
#include "data/bm2_file.h"
#include "data/load_findings.h"

#include <iostream>
#include <sstream>

namespace talvex::cli {

namespace {

// Printed on stdout for --help and appended to every argument error on stderr.
const char* CheckUsage =
    "Usage: talvex2-cli check FILE.bm2\n"
    "\n"
    "Loads a measurement file as the application opens it and lists what the loader\n"
    "repaired or noticed on the way: one line per finding, in the order of the file, then\n"
    "one summary line. The file is not changed.\n"
    "\n"
    "Output, on standard output: lines ending in LF, fields separated by one TAB,\n"
    "  LINE<TAB>KIND<TAB>KEY=VALUE<TAB>KEY=VALUE...\n"
    "LINE is the finding's line in the file (the first line is 1). Each KIND has these\n"
    "fields, in this order:\n"
    "  break      from=N to=N missing=N gap_seconds=S|unknown zero_points=N\n"
    "             The measure number is not the one after the previous line's (from). missing:\n"
    "             the measures missing between the two numbers (0 when the numbering repeats\n"
    "             or goes back). gap_seconds: the time between the two lines' instants\n"
    "             (unknown when either does not read). zero_points: the lines replaced by\n"
    "             zero points from this one on, until the numbering is met again.\n"
    "  value      column=C series=NAME text=T replaced_by=V\n"
    "             Field C of the line (4 to 12) does not read as a number (or is missing):\n"
    "             the last good value of its column, 0 before any, is used instead. NAME is\n"
    "             pression, temperature, tension_pile, humidite, radon1, radon2, radon3,\n"
    "             pluviometrie or etat.\n"
    "  humidity   read=V replaced_by=V\n"
    "             The first measure's humidity is replaced by the second measure's\n"
    "             (listed, at the first measure's line, when the two differ). This is how\n"
    "             every reading is loaded, not damage: it is not counted in findings=\n"
    "             and does not change the exit status.\n"
    "  instant    text=T placed_at=DD/MM/YYYY HH:MM:SS\n"
    "             The date or the time does not read (T is both, one blank between): the\n"
    "             line becomes a zero point, placed one period after the previous point.\n"
    "  backwards  instant=DD/MM/YYYY HH:MM:SS previous=DD/MM/YYYY HH:MM:SS previous_line=N\n"
    "             The instant is earlier than the last one read before it, on line N (the\n"
    "             measure is kept as it is).\n"
    "  refused    (no field)\n"
    "             The application would refuse to open the file because of this line: its\n"
    "             header is cut, holds a NUL byte, has no \"MESURES\" line or an entry 00, 45\n"
    "             or 57 that is not a whole number, a measure number does not read, a raw\n"
    "             value is not a whole number its field can hold... The loader's message is\n"
    "             written on standard error. Nothing after this line is read: it is the last\n"
    "             line before the summary. LINE is 0 when the refusal is about the whole\n"
    "             file (an empty file, a header without entries or without \"MESURES\").\n"
    "T is the text of the file with every tab, control character, byte above 126 and\n"
    "backslash written as \\xHH (two upper-case hexadecimal digits); V is a decimal number\n"
    "such as 12.5, -3 or 1e+30. The last line is\n"
    "  summary<TAB>findings=N<TAB>break=N<TAB>value=N<TAB>humidity=N<TAB>instant=N<TAB>"
    "backwards=N<TAB>measures=N<TAB>not_listed=N\n"
    "where the kinds count every finding, findings counts the damage (every kind but\n"
    "humidity, and the refusal, which has no count of its own), measures is the number of\n"
    "measure lines read, and not_listed the findings past the first 1000000, counted but\n"
    "not listed.\n"
    "\n"
    "Exit status: 0 when the file has no damage (a humidity line alone is not damage), 1\n"
    "when it has damage or is refused, 2 when the file cannot be read (a missing file, a\n"
    "folder, a FIFO or a device: only regular files are read; or the arguments are wrong, or\n"
    "the output cannot be written): then a message on standard error and nothing on\n"
    "standard output.\n";

// Every error here exits with 2, the status for a file or arguments that cannot be checked, as
// opposed to 1 for damage.
int cannot_check(const std::string& message) {
    std::cerr << "talvex2-cli check: " << terminal_text(message) << "\n";
    return 2;
}

} // namespace

// Takes exactly one argument that does not start with "-". Every other dash argument except the
// help options is refused, so a file whose name starts with "-" cannot be given.
int run_check(const Arguments& arguments) {
    std::string file;
    for (const std::string& a : arguments) {
        if (a == "--help" || a == "-h") {
            std::cout << CheckUsage;
            return 0;
        }
        if (a.starts_with("-"))
            return cannot_check("unknown option '" + a + "'\n" + CheckUsage);
        if (!file.empty())
            return cannot_check("one measurement file only\n" + std::string(CheckUsage));
        file = a;
    }
    if (file.empty())
        return cannot_check("no measurement file given\n" + std::string(CheckUsage));

    CheckedFile checked;
    // An exception here means the file could not be read at all and leads to status 2. A refusal
    // of its content is returned in checked.refusal instead.
    try {
        checked = check_bm2_file(file);
    } catch (const std::exception& error) {
        return cannot_check(error.what());
    }
    const Measurement& m = checked.measurement;
    // Written whole at the end, so that a failed write is told and nothing half-listed is
    // taken for a complete list.
    std::ostringstream listing;
    // The findings the measurement kept are listed in file order, one line each.
    for (const LoadFinding& finding : m.findings.kept)
        listing << finding_line(finding) << '\n';
    // The refusal line follows the findings and is the last one before the summary, since nothing
    // after the refused line is read.
    if (checked.refusal)
        listing << refusal_line(checked.refusal->line()) << '\n';
    // The refusal is passed as a count of 1 or 0, so the summary's findings total includes it.
    listing << findings_summary_line(m.findings, m.size(), checked.refusal ? 1 : 0) << '\n';
    // The loader's message for the refusal goes to stderr; stdout carries only the listing.
    if (checked.refusal)
        std::cerr << "talvex2-cli check: " << terminal_text(checked.refusal->what()) << "\n";
    std::cout << listing.str();
    // A failed write or flush turns into status 2 with a message, instead of a listing that may be
    // incomplete.
    if (!std::cout.flush())
        return cannot_check("la liste n'a pas pu être écrite sur la sortie standard");
    // Status 0 requires a damage() count of zero and no refusal; anything else gives 1.
    return m.findings.counts().damage() == 0 && !checked.refusal ? 0 : 1;
}

} // namespace talvex::cli
