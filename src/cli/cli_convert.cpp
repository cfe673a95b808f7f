// talvex2-cli convert: the batch conversion window, headless.
#include "analysis/calculation.h"
#include "base/app_settings.h"
#include "base/conversion_error.h"
#include "cli/commands.h"
#include "cli/output_files.h"
#include "data/csv_values.h"
#include "data/instant.h"
#include "data/text_conversion.h"

#include <iostream>

namespace talvex::cli {

namespace {

// Writes the help text to `out` and hands back `status`, so callers return it directly: 0 on
// stdout for --help, 2 on stderr for wrong arguments.
int usage(std::ostream& out, int status) {
    out << "Usage: talvex2-cli convert [--raw] [--calc] [--csv [--decimal-comma]\n"
           "                           [--utc-offset +HH:MM]] [--settings FILE]\n"
           "                           [--from \"dd/mm/yyyy hh:mm:ss\"] [--to \"dd/mm/yyyy "
           "hh:mm:ss\"]\n"
           "                           -o DIR FILE.bm2...\n"
           "Converts measurement files into DIR, as the \"Conversion\" window does: FILE.txt\n"
           "with the raw values (--raw) and FILE.xls with the calculated values (--calc);\n"
           "both when neither option is given. Files are converted in the order given; the\n"
           "first failure stops with the file and line on stderr and exit status 1, leaving\n"
           "the files converted before it. A file whose measure numbers break is converted\n"
           "with zero rows after the break, and named on stderr with the line of the break.\n"
           "The sensor masks come from Talvex2.ini in the application's installation folder,\n"
           "or from --settings FILE; the calculated values need a mask for the probe type of\n"
           "every file. An output that is also an input, or that two inputs of the same name\n"
           "would both write, is refused before anything is written. The application's\n"
           "working files are not touched.\n"
           "With --from and/or --to only the measures from --from to --to, both included, are\n"
           "written (either bound may be given alone; a date without a time is midnight), each\n"
           "line as in the whole file; a file with no measure in that interval is a failure\n"
           "and nothing is written for it.\n"
           "--csv writes FILE.csv (alone, unless --raw or --calc is given too): UTF-8, a\n"
           "header line, one row per measure, its instant first in ISO 8601 as the probe's\n"
           "clock gives it (2026-11-05T06:00:00; --utc-offset +01:00 appends the offset the\n"
           "clock kept, the same for every row), then the calculated values of each channel\n"
           "the probe carries, with \".\" as the decimal point and \",\" between fields\n"
           "(--decimal-comma: \",\" and \";\"); fields quoted as RFC 4180 asks.\n";
    return status;
}

// Every file the conversion will write, in order.
std::vector<PlannedOutput> planned_outputs(const std::vector<fs::path>& sources,
                                           const fs::path& folder, bool raw, bool calculated,
                                           bool csv) {
    // Entries come source by source, and within a source raw, then calculated, then CSV. Each
    // entry carries the source it comes from, so check_outputs can tell which input would write
    // it. Example: a.bm2 and b.bm2 with --raw --csv give four entries: a's text file, a's CSV, b's
    // text file, b's CSV.
    std::vector<PlannedOutput> outputs;
    for (const fs::path& source : sources) {
        // Looping over the two kinds in a fixed list puts the raw file before the calculated one,
        // whatever order the options came in.
        for (ConversionKind kind : {RawValues, CalculatedValues})
            if ((kind == RawValues && raw) || (kind == CalculatedValues && calculated))
                outputs.push_back({converted_file_name(source, folder, kind), source});
        if (csv)
            outputs.push_back({csv_file_name(source, folder), source});
    }
    return outputs;
}

} // namespace

std::string continuity_warning(const fs::path& file, const MeasureLoadReport& report) {
    return file.string() + ": " + ContinuityWarning + " (ligne " +
           std::to_string(report.firstBreakLine) + ")";
}

int run_convert(const Arguments& arguments) {
    bool raw = false, calculated = false, csv = false;
    CsvOptions csvOptions;
    std::string folder, settings, fromText, toText, offsetText;
    std::vector<fs::path> sources;
    // Options may come in any order and mixed with file names; each option that takes a value
    // consumes the next argument by advancing i.
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--help" || a == "-h")
            return usage(std::cout, 0);
        if (a == "--raw") {
            raw = true;
        } else if (a == "--calc") {
            calculated = true;
        } else if (a == "--csv") {
            csv = true;
        } else if (a == "--decimal-comma") {
            csvOptions.decimalComma = true;
        } else if (a == "-o" || a == "--output" || a == "--settings" || a == "--from" ||
                   a == "--to" || a == "--utc-offset") {
            // A value-taking option given as the last argument ends with status 2 instead of
            // reading past the vector. Otherwise the chained conditional below picks which string
            // receives the value, with -o and --output falling through to folder.
            if (i + 1 >= arguments.size()) {
                std::cerr << "talvex2-cli convert: " << a << " needs a value\n";
                return usage(std::cerr, 2);
            }
            (a == "--settings"     ? settings
             : a == "--utc-offset" ? offsetText
             : a == "--from"       ? fromText
             : a == "--to"         ? toText
                                   : folder) = arguments[++i];
        } else if (a.starts_with("-") && a != "-") {
            std::cerr << "talvex2-cli convert: unknown option '" << a << "'\n";
            return usage(std::cerr, 2);
        } else {
            sources.emplace_back(a);
        }
    }
    // An output folder and at least one measurement file are both required; without them the usage
    // goes to stderr with status 2.
    if (folder.empty() || sources.empty())
        return usage(std::cerr, 2);
    // Checked against the flags as typed, before the raw/calculated default is applied, so
    // --decimal-comma without --csv is refused even though text and spreadsheet files would be
    // written.
    if ((csvOptions.decimalComma || !offsetText.empty()) && !csv) {
        std::cerr << "talvex2-cli convert: --decimal-comma and --utc-offset go with --csv\n";
        return usage(std::cerr, 2);
    }
    // The parsed offset is stored straight into csvOptions. An offset that does not parse leaves
    // it empty and is refused with status 2.
    if (!offsetText.empty() && !(csvOptions.utcOffsetMinutes = parse_utc_offset(offsetText))) {
        std::cerr << "talvex2-cli convert: --utc-offset: '" << offsetText
                  << "' n'est pas un décalage correct (+01:00, -05:30)\n";
        return usage(std::cerr, 2);
    }
    InstantInterval interval;
    // Both bounds share one parse and one message by pairing each option's name with its text and
    // the interval field it fills. An empty text leaves that bound open.
    for (auto [option, text, bound] : {std::tuple{"--from", &fromText, &interval.from},
                                       std::tuple{"--to", &toText, &interval.to}}) {
        if (text->empty())
            continue;
        *bound = parse_date_time(*text);
        if (!*bound) {
            std::cerr << "talvex2-cli convert: " << option << ": '" << *text
                      << "' n'est pas une date et heure correcte\n";
            return usage(std::cerr, 2);
        }
    }
    // The bounds are compared only when both are set. Equal bounds pass, since both ends are
    // included. This refusal returns 1 and prints no usage text.
    if (interval.from && interval.to && *interval.from > *interval.to) {
        std::cerr << "talvex2-cli convert: le début de l'intervalle (--from " << fromText
                  << ") est postérieur à sa fin (--to " << toText << ")\n";
        return 1;
    }
    std::error_code ec;
    // The error_code overload turns a filesystem error into a false result instead of an
    // exception, so an unreachable path is reported as not a folder.
    if (!fs::is_directory(folder, ec)) {
        std::cerr << "talvex2-cli convert: " << folder << ": not a folder\n";
        return 1;
    }
    // With no output option at all, both the text and the spreadsheet files are written. This must
    // come before planned_outputs, or nothing would be planned.
    if (!raw && !calculated && !csv)
        raw = calculated = true;
    const fs::path settingsFile = settings_file(settings);
    const std::vector<PlannedOutput> outputs =
        planned_outputs(sources, folder, raw, calculated, csv);
    // Every planned path is checked against the inputs and against the other outputs before the
    // first file is written, so a refusal leaves the folder as it was.
    check_outputs(sources, outputs);
    remove_partial_outputs_on_interrupt(outputs);
    // Binds the chosen settings file, so every calculation done inside convert_bm2_file uses the
    // sensor masks from it.
    const auto calculate = [&](Measurement& m) { calculate_with_known_sensors(m, settingsFile); };
    for (const fs::path& source : sources) {
        // One report per source: both the raw/calculated conversion and the CSV load receive it,
        // and its continuity flag is read after both have run.
        MeasureLoadReport report;
        if (raw || calculated)
            for (const fs::path& written :
                 convert_bm2_file(source, folder, raw, calculated, calculate,
                                  french_conversion_texts(), &report, interval))
                std::cerr << written.string() << "\n";
        if (csv) {
            const fs::path written = csv_file_name(source, folder);
            // The CSV is written from its own load of the source, with the same interval as the
            // other outputs and the source's display name.
            write_csv_file(written, load_for_conversion(source, {}, &report), settingsFile,
                           csvOptions, interval, display_name(source));
            std::cerr << written.string() << "\n";
        }
        // A numbering break only produces a warning: the file's outputs stay, and the loop goes on
        // to the next source.
        if (report.continuityError)
            std::cerr << "talvex2-cli convert: " << continuity_warning(source, report) << "\n";
    }
    return 0;
}

} // namespace talvex::cli
