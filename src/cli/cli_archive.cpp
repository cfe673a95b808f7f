// talvex2-cli archive: the measurement archive from scripts. Files are added with the
// application's loader; probes, readings and a probe's measures over a period come back
// out of it, in the same forms as the archive window shows them.
#include "cli/archive_in_use.h"
#include "cli/cli_archive_review.h"
#include "cli/commands.h"
#include "cli/json_text.h"
#include "cli/output_files.h"

#include "archive/archive.h"
#include "archive/archive_error.h"
#include "archive/archive_settings.h"
#include "archive/probe_summary.h"
#include "base/number_parse.h"
#include "base/text_file.h"
#include "data/bm2_file.h"
#include "data/csv_values.h"
#include "data/instant.h"
#include "data/number_text.h"
#include "data/text_conversion.h"

#include <ctime>
#include <iostream>
#include <optional>

namespace talvex::cli {

namespace {

// Printed on --help to stdout and after each usage error to stderr; the campaign commands are
// dispatched before this text is reached.
const char* ArchiveUsage =
    "Usage: talvex2-cli archive add FILE.bm2...\n"
    "       talvex2-cli archive probes [--json]\n"
    "       talvex2-cli archive readings [--probe N] [--from DATE] [--to DATE] [--retired]\n"
    "                                    [--json]\n"
    "       talvex2-cli archive get ID -o FILE.bm2\n"
    "       talvex2-cli archive export --probe N [--from DATE] [--to DATE] -o FILE.bm2|DIR\n"
    "                                  [--format csv [--decimal-comma] [--utc-offset +HH:MM]]\n"
    "       talvex2-cli archive remove ID\n"
    "       talvex2-cli archive conflicts [--probe N] [--json]\n"
    "       talvex2-cli archive pending\n"
    "       talvex2-cli archive retry\n"
    "       talvex2-cli archive campaign add|list|edit|report ... (see archive campaign --help)\n"
    "  each with [--archive URL] [--settings FILE]\n"
    "\n"
    "The measurement archive keeps every reading added to it (its .bm2 bytes, its header\n"
    "and its measures); a measure held by several readings is kept once.\n"
    "\n"
    "add       loads each file as the application opens it and adds it in one transaction;\n"
    "          prints per file the reading's id, the probe, its new measures, those already\n"
    "          archived and any conflict (the same probe, number and instant with another\n"
    "          line: both lines are kept). A file added again changes nothing. Exit 1 when a\n"
    "          file was refused or a conflict found.\n"
    "probes    one line per probe: number, type, firmware, readings, first and last measure,\n"
    "          the battery of its last measure, last and next maintenance,\n"
    "          \"maintenance dépassée\" when it is past, and the header's comment as the site.\n"
    "readings  the readings with their ids, origins, periods and counts; --probe, --from and\n"
    "          --to keep those with a measure of that probe in that period; --retired lists\n"
    "          the retired readings instead, with when and by whom each was retired.\n"
    "get       writes a reading's bytes exactly as they were archived.\n"
    "export    writes the probe's measures of the period (both ends included), joined across\n"
    "          readings in the order of their numbers, under the header of the reading that\n"
    "          holds the latest one; refused when those readings' calibration entries (2 to 9,\n"
    "          16 to 37, 46, 57) differ. Each acquisition (a start, entries 49 to 53, and a\n"
    "          period, entry 46: an initialisation starts a new one, numbered from 1) is a\n"
    "          file of its own: with -o DIR (an existing folder), one file per acquisition\n"
    "          named after the probe and its start (0142_2026-11-02_0000.bm2); with\n"
    "          -o FILE.bm2, refused when the period holds more than one. --format csv writes\n"
    "          each as CSV instead (FILE.csv, or .csv files in DIR), as convert --csv does.\n"
    "remove    retires a reading added by mistake: its bytes and rows stay, but it no\n"
    "          longer counts in the probes, the readings or the exports (a measure no\n"
    "          current reading holds leaves them). Exit 1 for an unknown or retired id.\n"
    "conflicts the measures current readings hold with one line and another reading brought\n"
    "          with another: probe, number, instant, the line kept and its readings, the\n"
    "          other line and its reading.\n"
    "pending   the readings the application could not archive (\"Archiver chaque lecture\"\n"
    "          with the archive out of reach), kept in the installation folder.\n"
    "retry     adds them to the archive; exit 1 when some stay.\n"
    "A probe's number is compared as a number: 0142, \" 0142 \" and 00142 are one probe.\n"
    "\n"
    "DATE is \"dd/mm/yyyy hh:mm:ss\" or \"dd/mm/yyyy\" (for --to, the end of that day).\n"
    "The archive is --archive URL, else [ARCHIVE] Url= of Talvex2.ini (the application's, or\n"
    "--settings FILE), else archive.sqlite in the installation folder. URL: sqlite:FILE or\n"
    "postgresql://[user@]host[:port]/dbname (a Unix socket folder as host: "
    "%2Fvar%2Frun%2Fpostgresql).\n"
    "A PostgreSQL password is never given here: libpq reads it from ~/.pgpass, the file named\n"
    "by PGPASSFILE, or PGPASSWORD.\n";

// files gathers every word after the command: add's measurement files, or the single reading id of
// get and remove; the other commands refuse any.
struct Options {
    std::string command, archive, settings, probe, from, to, output, format, utcOffset;
    bool json = false, retired = false, decimalComma = false;
    std::vector<std::string> files;
};

// Bad command line: the message, then the whole usage, and exit status 2.
int usage_error(const std::string& message) {
    std::cerr << "talvex2-cli archive: " << message << "\n" << ArchiveUsage;
    return 2;
}

// A request the archive cannot serve: the message alone, and exit status 1.
int refused(const std::string& message) {
    std::cerr << "talvex2-cli archive: " << message << "\n";
    return 1;
}

// An empty tab field for a probe with no first or last measure.
std::string instant_or_empty(const std::optional<double>& instant) {
    return instant ? format_date_time(*instant) : std::string();
}

// JSON null for an absent instant, otherwise the archive's text form, quoted.
std::string json_instant(const std::optional<ArchiveInstant>& instant) {
    return instant ? json_string(archive_instant_text(*instant)) : "null";
}

// Both lines are converted from CP1252 to UTF-8 for the terminal; the number and the instant
// identify the measure on which the two lines disagree.
std::string conflict_line(const ArchiveConflict& c) {
    return "  conflit : mesure " + std::to_string(c.number) + " du " +
           archive_instant_text(c.instant) + " archivée « " + cp1252_to_utf8(c.archivedLine) +
           " », dans ce fichier « " + cp1252_to_utf8(c.readingLine) + " »";
}

// Adds each file on its own. A file that does not prepare is reported and skipped, and a conflict
// also marks the run failed, so exit 1 does not mean that nothing was added.
int run_add(MeasurementArchive& archive, const Options& o) {
    bool failed = false;
    for (const std::string& file : o.files) {
        // A file that does not load is refused, and the others go on; the archive failing
        // stops the command.
        PreparedReading reading;
        // Only reading and preparing are caught here; an exception from archive.add leaves the
        // loop and ends the command.
        try {
            reading = prepare_reading(read_bm2_bytes(file), display_name(file));
        } catch (const std::exception& error) {
            failed = true;
            // The message may quote the file's bytes.
            std::cerr << "talvex2-cli archive: "
                      << terminal_text(file + " refusé : " + error.what()) << "\n";
            continue;
        }
        ReadingSource source;
        source.origin = ReadingOrigin::File;
        std::error_code ec;
        // The source is recorded as an absolute, normalised path, so /data/./in/../a.bm2 is
        // recorded as /data/a.bm2; when fs::absolute fails, the name as given is kept.
        const fs::path absolute = fs::absolute(file, ec);
        source.sourceFile = display_name(ec ? fs::path(file) : absolute.lexically_normal());
        // Seconds since the epoch, taken once per file.
        source.archivedAt = static_cast<std::int64_t>(std::time(nullptr));
        // The result carries either alreadyArchived or the counts of new and held measures,
        // conflicts and repaired lines; the branches below print one or the other.
        const AddResult r = archive.add(reading, source);
        const std::string probe = cp1252_to_utf8(r.probe);
        // A file already archived is not a failure: it is reported and skipped, leaving the exit
        // status as it was.
        if (r.alreadyArchived) {
            std::cout << file << " : déjà archivé (lecture " << r.readingId << ", sonde " << probe
                      << ") : rien n'a changé\n";
            continue;
        }
        std::cout << file << " : lecture " << r.readingId << ", sonde " << probe << ", "
                  << r.newMeasures << " nouvelles mesures, " << r.heldMeasures << " déjà archivées";
        if (r.zeroLines > 0)
            std::cout << ", " << r.zeroLines << " lignes réparées au chargement non archivées";
        // The archived line is kept, yet the conflict still counts as a failure for the exit
        // status.
        if (r.conflictCount > 0) {
            failed = true;
            std::cout << ", " << r.conflictCount
                      << (r.conflictCount == 1 ? " conflit (la ligne archivée est gardée)"
                                               : " conflits (les lignes archivées sont gardées)");
        }
        std::cout << "\n";
        for (const ArchiveConflict& c : r.conflicts)
            std::cout << conflict_line(c) << "\n";
        // The result may list fewer conflicts than it counts: with 12 counted and 10 listed, the
        // line says "et 2 autres conflits".
        const long unlisted = r.conflictCount - static_cast<long>(r.conflicts.size());
        if (unlisted > 0)
            std::cout << "  et " << unlisted
                      << (unlisted == 1 ? " autre conflit\n" : " autres conflits\n");
    }
    return failed ? 1 : 0;
}

// today is read once and handed to every summary, so all probes are judged against the same day in
// the maintenance columns.
int run_probes(MeasurementArchive& archive, const Options& o, const fs::path& settingsFile) {
    const CivilDateTime today = local_today();
    std::vector<ProbeSummary> probes;
    // Each archived probe row is summarised against the settings file and today's date.
    for (const ProbeRow& row : archive.probes())
        probes.push_back(summarize_probe(row, settingsFile, today));
    // Both forms carry the same fields: an absent instant or battery is null in JSON and an empty
    // field in text.
    if (o.json) {
        std::cout << "[";
        const char* separator = "";
        for (const ProbeSummary& p : probes) {
            std::cout << separator << "{\"probe\": " << json_string(cp1252_to_utf8(p.probe))
                      << ", \"type\": " << json_string(cp1252_to_utf8(p.type))
                      << ", \"firmware\": " << json_string(cp1252_to_utf8(p.firmware))
                      << ", \"readings\": " << p.readings << ", \"first\": "
                      << (p.first ? json_string(format_date_time(*p.first)) : "null")
                      << ", \"last\": "
                      << (p.last ? json_string(format_date_time(*p.last)) : "null")
                      << ", \"battery\": " << (p.battery ? json_number(*p.battery) : "null")
                      << ", \"last_maintenance\": " << json_string(p.lastMaintenance)
                      << ", \"next_maintenance\": " << json_string(p.nextMaintenance)
                      << ", \"maintenance_overdue\": " << (p.maintenanceOverdue ? "true" : "false")
                      << ", \"site\": " << json_string(cp1252_to_utf8(p.site)) << "}";
            separator = ", ";
        }
        std::cout << "]\n";
    } else {
        std::cout << "Sonde\tType\tVersion\tLectures\tPremière mesure\tDernière mesure\tPile (V)\t"
                     "Dernière maintenance\tProchaine maintenance\tMaintenance\tSite\n";
        for (const ProbeSummary& p : probes)
            std::cout << cp1252_to_utf8(p.probe) << "\t" << cp1252_to_utf8(p.type) << "\t"
                      << cp1252_to_utf8(p.firmware) << "\t" << p.readings << "\t"
                      << instant_or_empty(p.first) << "\t" << instant_or_empty(p.last) << "\t"
                      << (p.battery ? format_number(*p.battery) : "") << "\t" << p.lastMaintenance
                      << "\t" << p.nextMaintenance << "\t"
                      << (p.maintenanceOverdue ? MaintenanceOverdueText : "") << "\t"
                      << cp1252_to_utf8(p.site) << "\n";
    }
    return flush_results("archive");
}

// The filter was built by run_archive from --probe, --from, --to and --retired, and the archive
// does the selecting.
int run_readings(MeasurementArchive& archive, const Options& o, const ReadingFilter& filter) {
    const std::vector<ReadingRow> rows = archive.readings(filter);
    if (o.json) {
        std::cout << "[";
        const char* separator = "";
        for (const ReadingRow& r : rows) {
            std::cout << separator << "{\"id\": " << r.id
                      << ", \"probe\": " << json_string(cp1252_to_utf8(r.probe))
                      << ", \"origin\": " << json_string(origin_keyword(r.origin))
                      << ", \"link\": " << json_string(link_keyword(r.link))
                      << ", \"archived_at\": " << json_string(archived_at_text(r.archivedAt))
                      << ", \"file\": " << json_string(r.sourceFile)
                      << ", \"first\": " << json_instant(r.first)
                      << ", \"last\": " << json_instant(r.last) << ", \"lines\": " << r.measureLines
                      << ", \"measures\": " << r.storedMeasures << ", \"new\": " << r.newMeasures
                      << ", \"held\": " << r.heldMeasures << ", \"conflicts\": " << r.conflicts
                      << ", \"repaired_lines\": " << r.zeroLines;
            // retiredAt is dereferenced without a check, so this branch counts on every row listed
            // with --retired having one.
            if (o.retired)
                std::cout << ", \"retired_at\": " << json_string(archived_at_text(*r.retiredAt))
                          << ", \"retired_by\": " << json_string(r.retiredBy);
            std::cout << "}";
            separator = ", ";
        }
        std::cout << "]\n";
    } else {
        std::cout
            << "Lecture\tSonde\tOrigine\tArchivée le\tPremière mesure\tDernière mesure\tLignes\t"
               "Mesures\tNouvelles\tDéjà archivées\tConflits\tLignes réparées\tFichier"
            << (o.retired ? "\tRetirée le\tRetirée par\n" : "\n");
        for (const ReadingRow& r : rows) {
            std::cout << r.id << "\t" << cp1252_to_utf8(r.probe) << "\t"
                      << origin_text(r.origin, r.link) << "\t" << archived_at_text(r.archivedAt)
                      << "\t" << (r.first ? archive_instant_text(*r.first) : "") << "\t"
                      << (r.last ? archive_instant_text(*r.last) : "") << "\t" << r.measureLines
                      << "\t" << r.storedMeasures << "\t" << r.newMeasures << "\t" << r.heldMeasures
                      << "\t" << r.conflicts << "\t" << r.zeroLines << "\t" << r.sourceFile;
            if (o.retired)
                std::cout << "\t" << archived_at_text(*r.retiredAt) << "\t" << r.retiredBy;
            std::cout << "\n";
        }
    }
    return flush_results("archive");
}

// An export as CSV: its file loaded as the application opens it, then calculated.
void write_export_csv(const fs::path& target, const ExportResult& exported,
                      const fs::path& settingsFile, const CsvOptions& options) {
    // The target's file name is given both to the loader and to the CSV writer.
    const std::string name = target.filename().string();
    write_csv_file(target, load_bm2_text(exported.bm2, name, {}, KeptTexts::None).measurement,
                   settingsFile, options, {}, name);
}

// The output is registered for removal on interrupt before writing starts, and the bytes are
// written through write_file_atomically.
void write_output(const std::string& output, const std::string& bytes) {
    remove_partial_outputs_on_interrupt({fs::path(output)});
    write_file_atomically(output, [&](std::ostream& out) { out << bytes; });
}

} // namespace

// Parses in two passes: the first only looks for a campaign command, and the second fills Options.
// The combination is then validated before any archive is opened, and the command is dispatched.
int run_archive(const Arguments& arguments) {
    // "archive campaign ...": the campaigns' own commands and options.
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--archive" || a == "--settings" || a == "--probe" || a == "--from" ||
            a == "--to" || a == "-o" || a == "--output") {
            ++i;
        } else if (!a.starts_with("-")) {
            if (a == "campaign")
                return run_archive_campaign(arguments, i);
            // Any other command ends the scan and is parsed below.
            break;
        }
    }
    Options o;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // --help is answered as soon as it is reached, before the rest of the line is checked.
        if (a == "--help" || a == "-h") {
            std::cout << ArchiveUsage;
            return 0;
        }
        if (a == "--json") {
            o.json = true;
        } else if (a == "--retired") {
            o.retired = true;
        } else if (a == "--decimal-comma") {
            o.decimalComma = true;
        } else if (a == "--archive" || a == "--settings" || a == "--probe" || a == "--from" ||
                   a == "--to" || a == "-o" || a == "--output" || a == "--format" ||
                   a == "--utc-offset") {
            // The following word is taken as the value, whatever it is.
            if (i + 1 >= arguments.size())
                return usage_error(a + " needs a value");
            // In the chained conditional below, -o and --output both fall through to output.
            const std::string& value = arguments[++i];
            // An empty probe number would list every probe instead of none.
            if (a == "--probe" && value.empty())
                return usage_error("--probe needs a probe number");
            (a == "--archive"      ? o.archive
             : a == "--settings"   ? o.settings
             : a == "--probe"      ? o.probe
             : a == "--from"       ? o.from
             : a == "--to"         ? o.to
             : a == "--format"     ? o.format
             : a == "--utc-offset" ? o.utcOffset
                                   : o.output) = value;
        } else if (a.starts_with("-") && a.size() > 1) {
            return usage_error("unknown option '" + a + "'");
        } else if (o.command.empty()) {
            o.command = a;
        } else {
            o.files.push_back(a);
        }
    }
    const std::string& c = o.command;
    if (c.empty())
        return usage_error("no archive command given");
    // These nine are the only commands known here; campaign was handled by the first pass.
    if (c != "add" && c != "probes" && c != "readings" && c != "get" && c != "export" &&
        c != "remove" && c != "conflicts" && c != "pending" && c != "retry")
        return usage_error("unknown archive command '" + c + "'");
    if (c == "add" && o.files.empty())
        return usage_error("no measurement file given");
    if (c == "remove" && o.files.size() != 1)
        return usage_error("remove needs one reading id");
    // get and remove take a reading id as a positional word and add takes its files; no other
    // command takes any.
    if (c != "add" && c != "get" && c != "remove" && !o.files.empty())
        return usage_error("unexpected argument '" + o.files.front() + "'");
    if (o.retired && c != "readings")
        return usage_error("--retired goes with readings");
    const bool csv = o.format == "csv";
    // --format accepts only the value csv, and only with export.
    if (!o.format.empty() && (!csv || c != "export"))
        return usage_error("--format csv goes with export");
    CsvOptions csvOptions;
    csvOptions.decimalComma = o.decimalComma;
    // These two CSV options are refused unless --format csv is given.
    if ((o.decimalComma || !o.utcOffset.empty()) && !csv)
        return usage_error("--decimal-comma and --utc-offset go with --format csv");
    // The parsed offset is stored directly in csvOptions; a text that does not parse, such as 1h,
    // leaves it empty and is a usage error.
    if (!o.utcOffset.empty() && !(csvOptions.utcOffsetMinutes = parse_utc_offset(o.utcOffset)))
        return usage_error("--utc-offset: '" + o.utcOffset +
                           "' n'est pas un décalage correct (+01:00, -05:30)");
    // get needs exactly one id, and both get and export need -o.
    if ((c == "get" && o.files.size() != 1) || ((c == "get" || c == "export") && o.output.empty()))
        return usage_error(c + " needs " + (c == "get" ? "one reading id and " : "") +
                           (c == "get" ? "-o FILE.bm2" : "-o FILE.bm2 or -o DIR"));
    if (c == "export" && o.probe.empty())
        return usage_error("export needs --probe N");
    if (o.json && c != "probes" && c != "readings" && c != "conflicts")
        return usage_error("--json lists probes, readings or conflicts only");
    if (!o.probe.empty() && c != "readings" && c != "export" && c != "conflicts")
        return usage_error("--probe goes with readings, export and conflicts");
    if ((!o.from.empty() || !o.to.empty()) && c != "readings" && c != "export")
        return usage_error("--from and --to go with readings and export");
    // With end false, a day alone stands for its start; for --to, end is true and a day alone
    // stands for the end of that day.
    bool fromOk = true, toOk = true;
    ReadingFilter filter;
    filter.from = period_bound(o.from, false, fromOk);
    filter.to = period_bound(o.to, true, toOk);
    // When both bounds fail, the message quotes --from, since fromOk is tested first.
    if (!fromOk || !toOk)
        return usage_error("'" + (fromOk ? o.to : o.from) + "' n'est pas une date correcte");
    // A reversed period parses, so it is refused with status 1 rather than treated as a usage
    // error.
    if (filter.from && filter.to && *filter.from > *filter.to)
        return refused("Le début de la période est postérieur à sa fin");
    // The probe number is converted to CP1252, the encoding this file converts the archive's texts
    // from when printing them.
    if (!o.probe.empty())
        filter.probe = utf8_to_cp1252(o.probe);
    filter.retired = o.retired;
    std::int64_t id = 0;
    // Reading ids start at 1: 0, negative numbers and non-numbers are usage errors.
    if ((c == "get" || c == "remove") && (!parse_integer(o.files.front(), id) || id < 1))
        return usage_error("'" + o.files.front() + "' n'est pas un numéro de lecture");
    // settings_file("") names the default settings file whatever --settings says, so
    // installDirectory stays the installation folder where the pending readings are kept.
    const fs::path settingsFile = settings_file(o.settings);
    const fs::path installDirectory = settings_file("").parent_path();
    // pending needs no archive, so it is answered before the URL is resolved or the archive
    // opened.
    if (c == "pending")
        return run_archive_pending(installDirectory);
    const ArchiveLocation location = archive_in_use(o.archive, settingsFile);
    std::error_code folderError;
    // One file per acquisition in an existing folder; each is checked once it is named.
    const bool toFolder = c == "export" && fs::is_directory(o.output, folderError);
    // The output is checked before the archive opens: it may not be the archive itself and must be
    // writable.
    if (!o.output.empty() && !toFolder) {
        refuse_output_in_archive(location, o.output);
        check_can_write(o.output);
    }
    // The driver's own notices are not the program's words: its failures come back as the
    // archive's errors.
    keep_toolkit_notices_off_the_terminal("archive");
    ArchiveOptions options;
    // Only add, remove and retry write to the archive; every other command opens it read-only.
    options.readOnly = c != "add" && c != "remove" && c != "retry";
    MeasurementArchive archive(location, options);

    // The commands that write or list hand over to their own functions; get and export are done
    // inline below.
    if (c == "add")
        return run_add(archive, o);
    if (c == "remove")
        return run_archive_remove(archive, id);
    if (c == "conflicts")
        return run_archive_conflicts(archive, filter.probe, o.json);
    if (c == "retry")
        return run_archive_retry(archive, installDirectory);
    if (c == "probes")
        return run_probes(archive, o, settingsFile);
    if (c == "readings")
        return run_readings(archive, o, filter);
    // The reading's bytes are written unchanged; the confirmation goes to stderr, so stdout stays
    // empty.
    if (c == "get") {
        write_output(o.output, archive.readingBytes(id));
        std::cerr << "Lecture " << id << " écrite dans " << o.output << "\n";
        return 0;
    }
    std::vector<ExportResult> exports;
    std::vector<fs::path> targets;
    // One export per acquisition in the folder; targets[i] is the file for exports[i].
    if (toFolder) {
        exports = archive.exportAcquisitions(*filter.probe, filter.from, filter.to);
        targets = acquisition_files(location, o.output, exports);
        if (csv)
            for (fs::path& target : targets) {
                // The name keeps its stem and takes .csv, so a.bm2 becomes a.csv, and each renamed
                // target is checked against the archive again.
                target.replace_extension(".csv");
                refuse_output_in_archive(location, target);
            }
        // Every target is registered for removal on interrupt before the first one is written.
        remove_partial_outputs_on_interrupt(targets);
        if (csv)
            for (size_t i = 0; i < exports.size(); ++i)
                write_export_csv(targets[i], exports[i], settingsFile, csvOptions);
        else
            write_acquisition_files(targets, exports);
    } else {
        // A single -o FILE gets one export of the whole period.
        exports.push_back(archive.exportMeasures(*filter.probe, filter.from, filter.to));
        targets.push_back(o.output);
        if (csv) {
            remove_partial_outputs_on_interrupt(targets);
            write_export_csv(o.output, exports.front(), settingsFile, csvOptions);
        } else {
            write_output(o.output, exports.front().bm2);
        }
    }
    // Writes one summary per file on stderr, then sums the conflicts of all exports into one
    // warning.
    long conflicts = 0;
    for (size_t i = 0; i < exports.size(); ++i) {
        const ExportResult& exported = exports[i];
        std::string readings;
        // Reading ids are joined with commas: 3, 5 and 8 give "3, 5, 8".
        for (std::int64_t r : exported.readings)
            readings += (readings.empty() ? "" : ", ") + std::to_string(r);
        std::cerr << exported.measures << " mesures de la sonde " << o.probe << " écrites dans "
                  << targets[i].string() << " sous l'en-tête de la lecture "
                  << exported.headerReading << " (lectures " << readings << ")\n";
        conflicts += exported.conflicts;
    }
    if (conflicts > 0)
        std::cerr
            << "talvex2-cli archive: " << conflicts
            << " mesures de la période ont une autre ligne dans une autre lecture : les lignes "
               "archivées en premier sont exportées\n";
    // An export that wrote its files exits 0 even when it found conflicts.
    return 0;
}

} // namespace talvex::cli
