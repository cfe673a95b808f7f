// talvex2-cli archive campaign: the measurement campaigns of the archive (one probe in one
// room for one period, for one client) recorded, listed and edited, and a campaign's report
// written under the number the archive issues.
#include "cli/archive_in_use.h"
#include "cli/commands.h"
#include "cli/json_text.h"

#include "analysis/exposure.h"
#include "archive/archive_error.h"
#include "archive/archive_settings.h"
#include "archive/campaigns.h"
#include "archive/probe_summary.h"
#include "base/number_parse.h"
#include "base/text_file.h"
#include "data/instant.h"
#include "data/number_text.h"

#include <cmath>
#include <iostream>
#include <map>

namespace talvex::cli {

namespace {

// Printed on stdout for --help and on stderr after every argument error.
const char* CampaignUsage =
    "Usage: talvex2-cli archive campaign add --probe N --from DATE --to DATE --client TEXT\n"
    "                                        --room TEXT [FIELDS]\n"
    "       talvex2-cli archive campaign list [--client TEXT] [--probe N] [--json]\n"
    "       talvex2-cli archive campaign edit ID [--probe N] [--from DATE] [--to DATE] [FIELDS]\n"
    "       talvex2-cli archive campaign report ID -o REPORT.pdf\n"
    "  each with [--archive URL] [--settings FILE]\n"
    "FIELDS: [--client TEXT] [--room TEXT] [--address TEXT] [--site TEXT] [--building TEXT]\n"
    "        [--floor TEXT] [--operator TEXT] [--conditions TEXT] [--reference BQ]\n"
    "        [--schedule SPEC] [--notes TEXT]\n"
    "\n"
    "A campaign is one probe placed in one room for one period, for one client.\n"
    "\n"
    "add     records a campaign and prints its id. The client and the room are required;\n"
    "        --reference (Bq/m3, default 300) and --schedule (default \"lu-ve 08:00-18:00\")\n"
    "        are read as \"talvex2-cli exposure\" reads them, and refused the same way.\n"
    "list    one line per campaign (id, probe, period, client, place, operator, the reference\n"
    "        level and the schedule its report takes); --client keeps the campaigns whose\n"
    "        client holds the text (case ignored), --probe those of one probe.\n"
    "edit    changes the fields given, keeps the others; --reference '' goes back to the\n"
    "        default level.\n"
    "report  writes the campaign's report as a PDF, as \"talvex2-cli report\" does: the\n"
    "        probe's measures of the period joined across its readings as \"archive export\"\n"
    "        joins them, the client, the place, the operator and the conditions of the\n"
    "        campaign, its reference level and schedule. The report is issued under a\n"
    "        number of the archive, \"2026-0042\" (the year and its sequence); written again\n"
    "        for the same campaign, it keeps its number under the next version. The number,\n"
    "        who issued it and the SHA-256 of the PDF are recorded once the PDF is complete,\n"
    "        before it takes its name. Refused when the period holds measures of several\n"
    "        acquisitions (the probe started again): edit the period to cover one.\n"
    "\n"
    "DATE is \"dd/mm/yyyy hh:mm:ss\" or \"dd/mm/yyyy\" (for --to, the end of that day).\n"
    "The archive is --archive URL, else [ARCHIVE] Url= of Talvex2.ini, else archive.sqlite in\n"
    "the installation folder (see talvex2-cli archive --help).\n"
    "Exit status: 0 on success; 1 with a message on stderr when the archive refuses or\n"
    "fails, or the report cannot be written; 2 for wrong arguments.\n";

// Writes the message and the whole usage text, and returns 2, the exit status for wrong arguments.
int usage_error(const std::string& message) {
    std::cerr << "talvex2-cli archive campaign: " << message << "\n" << CampaignUsage;
    return 2;
}

// The options that take a text: the change each one asks, and the campaign's field.
struct TextOption {
    // Pointers to members: the optional in CampaignChanges that parsing fills, and the Campaign
    // field that add copies it into. One table serves both steps.
    std::optional<std::string> CampaignChanges::*change;
    std::string Campaign::*field;
};
// Exact option spellings. --client and --schedule are in this table, so list reads its --client
// filter from changes.client.
const std::map<std::string, TextOption> TextOptions = {
    {"--client", {&CampaignChanges::client, &Campaign::client}},
    {"--room", {&CampaignChanges::room, &Campaign::room}},
    {"--address", {&CampaignChanges::address, &Campaign::address}},
    {"--site", {&CampaignChanges::site, &Campaign::site}},
    {"--building", {&CampaignChanges::building, &Campaign::building}},
    {"--floor", {&CampaignChanges::floor, &Campaign::floor}},
    {"--operator", {&CampaignChanges::operatorName, &Campaign::operatorName}},
    {"--conditions", {&CampaignChanges::conditions, &Campaign::conditions}},
    {"--schedule", {&CampaignChanges::schedule, &Campaign::schedule}},
    {"--notes", {&CampaignChanges::notes, &Campaign::notes}},
};

// Raw options as typed. probe, from, to and reference are checked only after every argument has
// been read. words holds the positional arguments after the command. anyChange marks any value
// option other than --archive, --settings and -o/--output.
struct CampaignOptions {
    std::string command, archive, settings, output, probe, from, to;
    std::optional<std::string> reference;
    bool json = false;
    std::vector<std::string> words;
    CampaignChanges changes;
    bool anyChange = false;
};

// The level and the schedule the campaign's report takes.
double reference_level(const Campaign& c) {
    // A campaign with no level of its own takes DefaultReferenceLevel.
    return c.referenceLevel.value_or(DefaultReferenceLevel);
}
std::string schedule(const Campaign& c) {
    // An empty schedule is shown and reported as DefaultOccupancy.
    return c.schedule.empty() ? std::string(DefaultOccupancy) : c.schedule;
}

std::string campaign_period(const Campaign& c) {
    return archive_instant_text(c.from) + "\t" + archive_instant_text(c.to);
}

// The probe filter is converted to CP1252, the encoding in which probes are compared here, and the
// client filter is passed as given.
int run_list(MeasurementArchive& archive, const CampaignOptions& o) {
    CampaignFilter filter;
    if (o.changes.client)
        filter.client = *o.changes.client;
    if (!o.probe.empty())
        filter.probe = utf8_to_cp1252(o.probe);
    const std::vector<Campaign> campaigns = CampaignRecords(archive).list(filter);
    // Reference and schedule are written with their defaults resolved, so a script sees the values
    // the report would use.
    if (o.json) {
        std::cout << "[";
        const char* separator = "";
        for (const Campaign& c : campaigns) {
            std::cout << separator << "{\"id\": " << c.id
                      << ", \"probe\": " << json_string(cp1252_to_utf8(c.probe))
                      << ", \"from\": " << json_string(archive_instant_text(c.from))
                      << ", \"to\": " << json_string(archive_instant_text(c.to))
                      << ", \"client\": " << json_string(c.client)
                      << ", \"address\": " << json_string(c.address)
                      << ", \"site\": " << json_string(c.site)
                      << ", \"building\": " << json_string(c.building)
                      << ", \"floor\": " << json_string(c.floor)
                      << ", \"room\": " << json_string(c.room)
                      << ", \"operator\": " << json_string(c.operatorName)
                      << ", \"conditions\": " << json_string(c.conditions)
                      << ", \"reference\": " << json_number(reference_level(c))
                      << ", \"schedule\": " << json_string(schedule(c))
                      << ", \"notes\": " << json_string(c.notes)
                      << ", \"created_at\": " << json_string(archived_at_text(c.createdAt))
                      << ", \"created_by\": " << json_string(c.createdBy) << "}";
            separator = ", ";
        }
        std::cout << "]\n";
    } else {
        // The tab form leaves out address, conditions, notes and the creation fields; the JSON
        // form carries them.
        std::cout << "Campagne\tSonde\tDébut\tFin\tClient\tSite\tBâtiment\tÉtage\tPièce\t"
                     "Opérateur\tNiveau de référence (Bq/m³)\tHoraire\n";
        for (const Campaign& c : campaigns)
            std::cout << c.id << "\t" << cp1252_to_utf8(c.probe) << "\t" << campaign_period(c)
                      << "\t" << terminal_text(c.client) << "\t" << terminal_text(c.site) << "\t"
                      << terminal_text(c.building) << "\t" << terminal_text(c.floor) << "\t"
                      << terminal_text(c.room) << "\t" << terminal_text(c.operatorName) << "\t"
                      << format_number(reference_level(c)) << "\t" << terminal_text(schedule(c))
                      << "\n";
    }
    return flush_results("archive");
}

} // namespace

// word is the index of the subcommand word in arguments. It is skipped, and every other argument
// is parsed in one pass.
int run_archive_campaign(const Arguments& arguments, size_t word) {
    CampaignOptions o;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i == word)
            continue;
        const std::string& a = arguments[i];
        if (a == "--help" || a == "-h") {
            std::cout << CampaignUsage;
            return 0;
        }
        const auto text = TextOptions.find(a);
        // Picks the string that receives the next argument. --reference and the text options
        // engage their optional at once, so an option given with an empty value still counts as
        // given: "--reference ''" stays engaged but empty. When an option is repeated, its last
        // value is kept.
        std::string* value = a == "--archive"               ? &o.archive
                             : a == "--settings"            ? &o.settings
                             : a == "-o" || a == "--output" ? &o.output
                             : a == "--probe"               ? &o.probe
                             : a == "--from"                ? &o.from
                             : a == "--to"                  ? &o.to
                             : a == "--reference"           ? &o.reference.emplace()
                             : text != TextOptions.end()
                                 ? &(o.changes.*(text->second.change)).emplace()
                                 : nullptr;
        if (value) {
            if (i + 1 >= arguments.size())
                return usage_error(a + " needs a value");
            *value = arguments[++i];
            // Every value option except the location and output ones sets anyChange, including
            // --probe and --client. For that reason report refuses them all.
            if (a != "--archive" && a != "--settings" && a != "-o" && a != "--output")
                o.anyChange = true;
            // Only --probe refuses an empty value; the text fields may be set to "".
            if (a == "--probe" && value->empty())
                return usage_error("--probe needs a probe number");
        } else if (a == "--json") {
            o.json = true;
        } else if (a.starts_with("-") && a.size() > 1) {
            return usage_error("unknown option '" + a + "'");
        } else if (o.command.empty()) {
            o.command = a;
        } else {
            o.words.push_back(a);
        }
    }
    const std::string& c = o.command;
    if (c.empty())
        return usage_error("no campaign command given");
    if (c != "add" && c != "list" && c != "edit" && c != "report")
        return usage_error("unknown campaign command '" + c + "'");
    // edit and report need exactly one id; add and list take no word.
    const bool byId = c == "edit" || c == "report";
    if (byId && o.words.size() != 1)
        return usage_error(c + " needs one campaign id");
    if (!byId && !o.words.empty())
        return usage_error("unexpected argument '" + o.words.front() + "'");
    std::int64_t id = 0;
    // The id must parse as an integer of at least 1: "0" and "abc" are both refused.
    if (byId && (!parse_integer(o.words.front(), id) || id < 1))
        return usage_error("'" + o.words.front() + "' n'est pas un numéro de campagne");
    if (o.json && c != "list")
        return usage_error("--json goes with list only");
    // Only --client and --probe filter a list; any other campaign field is refused.
    if (c == "list" &&
        (!o.from.empty() || !o.to.empty() || o.reference || o.changes.room || o.changes.address ||
         o.changes.site || o.changes.building || o.changes.floor || o.changes.operatorName ||
         o.changes.conditions || o.changes.schedule || o.changes.notes))
        return usage_error("list takes --client and --probe only");
    if (c == "report" && o.anyChange)
        return usage_error("report takes the campaign's own fields: change them with edit");
    if (c == "report" && o.output.empty())
        return usage_error("report needs -o REPORT.pdf");
    if (c != "report" && !o.output.empty())
        return usage_error("-o goes with report only");
    // The required options are checked in this order, and the first missing one is named.
    if (c == "add")
        for (const auto& [given, name] : {std::pair{!o.probe.empty(), "--probe"},
                                          {!o.from.empty(), "--from"},
                                          {!o.to.empty(), "--to"},
                                          {o.changes.client.has_value(), "--client"},
                                          {o.changes.room.has_value(), "--room"}})
            if (!given)
                return usage_error(std::string("add needs ") + name);
    if (c == "edit" && !o.anyChange)
        return usage_error("edit needs at least one field to change");
    // When both dates fail, the message names the --from text, because fromOk is tested first.
    bool fromOk = true, toOk = true;
    if (!o.from.empty())
        o.changes.from = period_bound(o.from, false, fromOk);
    if (!o.to.empty())
        o.changes.to = period_bound(o.to, true, toOk);
    if (!fromOk || !toOk)
        return usage_error("'" + (fromOk ? o.to : o.from) + "' n'est pas une date correcte");
    // Given empty to edit, the campaign goes back to the default level.
    if (o.reference && o.reference->empty() && c == "edit") {
        o.changes.clearReference = true;
    } else if (o.reference) {
        double level = 0;
        // The NaN case fails !(level > 0), and infinity fails isfinite, so only finite positive
        // levels pass: "0" and "-5" are refused.
        if (!parse_decimal(*o.reference, level) || !(level > 0) || !std::isfinite(level))
            return usage_error("--reference '" + *o.reference +
                               "' : le niveau de référence est un nombre de Bq/m³ supérieur à 0");
        o.changes.referenceLevel = level;
    }
    if (!o.probe.empty())
        o.changes.probe = utf8_to_cp1252(o.probe);

    // Output checks run before the archive is opened, so a bad report path stops the command
    // without touching the archive.
    const fs::path settingsFile = settings_file(o.settings);
    const ArchiveLocation location = archive_in_use(o.archive, settingsFile);
    if (!o.output.empty()) {
        refuse_output_in_archive(location, o.output);
        check_can_write(o.output);
    }
    keep_toolkit_notices_off_the_terminal("archive");
    ArchiveOptions options;
    // Only list opens the archive read-only.
    options.readOnly = c == "list";
    MeasurementArchive archive(location, options);
    CampaignRecords campaigns(archive);

    if (c == "list")
        return run_list(archive, o);
    if (c == "add") {
        Campaign made;
        // These optionals are engaged: add required --probe, --from and --to above, and
        // period_bound returned values for them.
        made.probe = *o.changes.probe;
        made.from = *o.changes.from;
        made.to = *o.changes.to;
        made.referenceLevel = o.changes.referenceLevel;
        // Only the text options given are copied; the others keep Campaign's defaults.
        for (const auto& [option, text] : TextOptions)
            if (const auto& given = o.changes.*(text.change))
                made.*(text.field) = *given;
        // The new id goes to stdout alone, so a script can capture it.
        std::cout << campaigns.add(made) << "\n";
        return flush_results("archive");
    }
    if (c == "edit") {
        // Only the confirmation goes to stderr; nothing goes to stdout, so no flush is needed and
        // the status is 0.
        campaigns.edit(id, o.changes);
        std::cerr << "Campagne " << id << " modifiée\n";
        return 0;
    }
#ifdef TALVEX2_CLI_REPORT
    return write_campaign_report(archive, id, settingsFile, o.output);
#else
    std::cerr << "talvex2-cli archive campaign: ce programme a été construit sans les fenêtres "
                 "qui dessinent le rapport\n";
    return 1;
#endif
}

// The installation folder is the folder of the default settings file. --archive wins over the
// settings, and its URL is resolved against the current folder. The error_code keeps a
// current_path failure from throwing.
ArchiveLocation archive_in_use(const std::string& archiveOption, const fs::path& settingsFile) {
    const fs::path installDirectory = settings_file("").parent_path();
    std::error_code ec;
    return archiveOption.empty()
               ? archive_location_from_settings(settingsFile, installDirectory)
               : parse_archive_url(archiveOption, installDirectory, fs::current_path(ec));
}

// An empty text gives nullopt with ok true, and text that does not read gives nullopt with ok
// false. A date-only end bound is moved to the last second of its day: "31/03/2025" for --to
// becomes midnight plus 86399 s, 23:59:59.
std::optional<long long> period_bound(const std::string& text, bool end, bool& ok) {
    ok = true;
    if (text.empty())
        return std::nullopt;
    const auto instant = parse_date_time(text);
    if (!instant) {
        ok = false;
        return std::nullopt;
    }
    // Any blank means a time was given, and that time is kept exactly.
    const bool dayOnly = text.find(' ') == std::string::npos;
    return whole_seconds(*instant) + (end && dayOnly ? 86399 : 0);
}

} // namespace talvex::cli
