/*
 * Reads the options shared by the exposure and report commands, analyses one measurement file over
 * the chosen period, and tells the outcome. read_exposure_options fills ExposureOptions and
 * returns a status only when the command must stop. analyse_exposure then loads and calculates the
 * file and gathers the result and its warnings into an ExposureRun. tell_warnings_and_refusal
 * prints those warnings and returns 1 when the result is not Valid. The command name decides which
 * options are accepted and prefixes every message.
 */
#include "cli/exposure_run.h"

#include "analysis/activity.h"
#include "base/conversion_error.h"
#include "data/instant.h"

#include <algorithm>
#include <iostream>

namespace talvex::cli {

namespace {

// Every argument error ends here: the message with the command's prefix, then the whole usage, and
// exit status 2.
int usage_error(const std::string& command, const std::string& message, const char* usage) {
    std::cerr << "talvex2-cli " << command << ": " << message << "\n" << usage;
    return 2;
}

} // namespace

std::optional<int> read_exposure_options(const Arguments& arguments, const std::string& command,
                                         const char* usage, ExposureOptions& o) {
    // Only "report" accepts -o, --site, --archive and the subject texts; only the other commands
    // accept --json and --uncertainty.
    const bool report = command == "report";
    std::string from, to;
    std::optional<std::string> reference;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--help" || a == "-h") {
            std::cout << usage;
            return 0;
        }
        ReportSubject& s = o.subject;
        // Each option that takes a value is mapped to the string it fills. Past the !report arm
        // every option is report-only, so for other commands it yields nullptr and falls to the
        // unknown-option branch. Only the chosen arm is evaluated, so emplace marks --reference or
        // --site as given even when its value is empty.
        std::string* value = a == "--from"         ? &from
                             : a == "--to"         ? &to
                             : a == "--schedule"   ? &o.schedule
                             : a == "--reference"  ? &reference.emplace()
                             : a == "--settings"   ? &o.settings
                             : !report             ? nullptr
                             : a == "-o"           ? &o.output
                             : a == "--site"       ? &o.site.emplace()
                             : a == "--archive"    ? &o.archive
                             : a == "--client"     ? &s.client
                             : a == "--address"    ? &s.address
                             : a == "--building"   ? &s.building
                             : a == "--floor"      ? &s.floor
                             : a == "--room"       ? &s.room
                             : a == "--operator"   ? &s.operatorName
                             : a == "--conditions" ? &s.conditions
                                                   : nullptr;
        if (value) {
            // An option in last place without its value is a usage error rather than a read past
            // the end.
            if (i + 1 >= arguments.size())
                return usage_error(command, a + " needs a value", usage);
            *value = arguments[++i];
        } else if (!report && a == "--json") {
            o.json = true;
        } else if (!report && a == "--uncertainty") {
            o.uncertainty = true;
        } else if (a.starts_with("-")) {
            return usage_error(command, "unknown option '" + a + "'", usage);
        } else if (o.file.empty()) {
            o.file = a;
        } else {
            return usage_error(command, "one measurement file only", usage);
        }
    }
    if (o.file.empty())
        return usage_error(command, "no measurement file given", usage);
    // Both flags can be set only by commands other than report, so this check concerns those
    // commands alone.
    if (o.json && o.uncertainty)
        return usage_error(command, "--uncertainty adds to the text output only, not to --json",
                           usage);
    if (report && o.output.empty())
        return usage_error(command, "no report file given (-o REPORT.pdf)", usage);
    // Dates are parsed after every argument has been read. An absent option leaves its text empty
    // and its instant unset.
    for (auto [text, instant] : {std::pair{&from, &o.from}, {&to, &o.to}}) {
        if (text->empty())
            continue;
        *instant = parse_date_time(*text);
        if (!*instant)
            return usage_error(command, "'" + *text + "' n'est pas une date et heure correcte",
                               usage);
    }
    // Given empty, it is refused as any other value that is not a level, not taken for
    // the default.
    if (reference && (!parse_decimal(*reference, o.reference) || !(o.reference > 0)))
        return usage_error(command,
                           "--reference '" + *reference +
                               "' : le niveau de référence est un nombre de "
                               "Bq/m³ supérieur à 0",
                           usage);
    // The schedule is parsed even when --schedule is absent, and the parser's ConversionError
    // message becomes a usage error.
    try {
        o.occupancy = parse_schedule(o.schedule);
    } catch (const ConversionError& error) {
        return usage_error(command, error.what(), usage);
    }
    // nullopt tells the caller to carry on with the filled options.
    return std::nullopt;
}

// settings_file and calculate_with_known_sensors throw ConversionError when the settings file is
// missing or lacks the probe type's mask. That error propagates to the caller.
ExposureRun analyse_exposure(const ExposureOptions& o) {
    ExposureRun run;
    const fs::path settings = settings_file(o.settings);
    run.loaded = load_bm2_in_memory(o.file, {}, KeptTexts::None);
    Measurement& m = run.loaded.measurement;
    // The radon activities are what the analysis and the report read, with the temperature
    // and the humidity that give the humidity factor of the uncertainty.
    run.sensorMask = calculate_with_known_sensors(
        m, settings,
        RadonActivitySeries | (1u << Calc_Series_Temperature) | (1u << Calc_Series_Humidite));

    // A bound given alone past the other end of the data leaves no measure in the period,
    // which is what is said, rather than a start after an end the user did not give.
    ExposureRequest& request = run.request;
    // A missing bound takes the data's own span. For example, with data from second 1000 to second
    // 5000 and only --from 7000, the end of 5000 is raised to 7000. The period 7000..7000 then
    // holds no measure, and that refusal is given instead of a start after the end.
    request.start = o.from ? whole_seconds(*o.from) : whole_seconds(m.StartAll);
    request.end = o.to ? whole_seconds(*o.to) : whole_seconds(m.EndAll);
    if (o.from && !o.to)
        request.end = std::max(request.end, request.start);
    // Symmetrically, with only --to 500 the start of 1000 is lowered to 500.
    if (o.to && !o.from)
        request.start = std::min(request.start, request.end);
    request.schedule = o.occupancy;
    request.reference = o.reference;
    run.result = compute_exposure(m, run.sensorMask, request);

    // The continuity warning and the exposure notices are collected even for a refused result, so
    // they are printed before the refusal.
    if (run.loaded.report.continuityError)
        run.warnings.push_back(std::string(ContinuityWarning) + " (ligne " +
                               std::to_string(run.loaded.report.firstBreakLine) + ")");
    for (const std::string& notice : exposure_notices(run.result, m.header))
        run.warnings.push_back(notice);
    // A refused run stops here; the warnings below read the valid result's channels.
    if (run.result.check != ExposureCheck::Valid)
        return run;
    // Given only when the period reaches outside the file's span, such as a --from earlier than
    // the first measure.
    if (request.start < whole_seconds(m.StartAll) || request.end > whole_seconds(m.EndAll))
        run.warnings.push_back("La période demandée dépasse les mesures du fichier, du " +
                               format_date_time(m.StartAll) + " au " + format_date_time(m.EndAll));
    // The count is taken from the first channel only.
    const size_t excluded = run.result.channels.front().excluded;
    if (excluded > 0)
        run.warnings.push_back(std::to_string(excluded) +
                               " point(s) placé(s) à zéro par le chargeur (rupture de numérotation "
                               "ou instant illisible) laissé(s) de côté");
    return run;
}

// Warnings reach stderr in either case, so a valid run still reports them. An exit status is
// returned only for a refused result.
std::optional<int> tell_warnings_and_refusal(const std::string& command, const ExposureRun& run) {
    for (const std::string& warning : run.warnings)
        std::cerr << "talvex2-cli " << command << ": " << warning << "\n";
    if (run.result.check == ExposureCheck::Valid)
        return std::nullopt;
    std::cerr << "talvex2-cli " << command << ": " << exposure_refusal(run.result.check) << "\n";
    return 1;
}

} // namespace talvex::cli
