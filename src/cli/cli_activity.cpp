// talvex2-cli activity: the volumetric activity of a measurement file, headless. Each radon
// channel of the probe type is averaged over the period from its calculated concentration
// series as stored (no GSM filter, block means or smoothing), with the window's arithmetic.
#include "cli/commands.h"
#include "cli/json_text.h"

#include "analysis/activity.h"
#include "analysis/calculation.h"
#include "analysis/result_checks.h"
#include "base/conversion_error.h"
#include "base/text_file.h"
#include "data/bm2_file.h"
#include "data/instant.h"

#include <iostream>
#include <optional>

namespace talvex::cli {

namespace {

// Printed whole on --help (to stdout, exit 0) and after each usage error (to stderr, exit 2); the
// output it describes is the one run_activity writes at its end.
const char* ActivityUsage =
    "Usage: talvex2-cli activity FILE.bm2 [--from \"dd/mm/yyyy hh:mm:ss\"] [--to \"dd/mm/yyyy "
    "hh:mm:ss\"]\n"
    "                            [--unit Bq/m3|Bq/l] [--json] [--settings FILE]\n"
    "\n"
    "For each radon channel of the file's probe type, the mean of its calculated\n"
    "concentration over the period (every measure from --from to --to, both included) and\n"
    "the detection limit for the period's whole hours, as the \"Activité Volumique\" window\n"
    "computes them. The period defaults to the whole file; it must lie inside the file and\n"
    "last at least one hour. The probe types' sensors come from Talvex2.ini in the\n"
    "application's installation folder, or from --settings FILE.\n"
    "\n"
    "Output: a line \"Période<TAB>start<TAB>end<TAB>length<TAB>hours\", then one line\n"
    "\"Radon K<TAB>mean<TAB>limit<TAB>points\" per channel, the fields as the window shows\n"
    "them; with --json one object with the unrounded values and \"warnings\", the list of\n"
    "the warnings also written on stderr. A file whose measure numbers break is averaged\n"
    "with zero points in place of the lines after the break: it is named on stderr with\n"
    "the line of the break. A line whose instant does not read is such a zero point too;\n"
    "the zero points of the period are counted in a warning. A channel whose calibration\n"
    "coefficient is 0 is not calibrated: a warning says it gives no result. The exit status\n"
    "stays 0.\n";

// Bad command line: the message, passed through terminal_text, then the whole usage, and exit
// status 2.
int usage_error(const std::string& message) {
    std::cerr << "talvex2-cli activity: " << terminal_text(message) << "\n" << ActivityUsage;
    return 2;
}

// A request that parses but cannot be served: the message alone, and exit status 1.
int refused(const std::string& message) {
    std::cerr << "talvex2-cli activity: " << terminal_text(message) << "\n";
    return 1;
}

// unit starts at Bq/m3, so the per-litre division only happens when --unit Bq/l is given.
struct Options {
    std::string file, from, to, unit = "Bq/m3", settings;
    bool json = false;
};

} // namespace

// Parses the options, loads and calculates the file, checks the period, fills one ActivityRequest
// with a curve per radon channel, lets ApplyActivity average them, then prints tab-separated lines
// or one JSON object.
int run_activity(const Arguments& arguments) {
    Options o;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // --help is answered as soon as it is reached; the arguments after it are not read.
        if (a == "--help" || a == "-h") {
            std::cout << ActivityUsage;
            return 0;
        }
        if (a == "--json") {
            o.json = true;
        } else if (a == "--from" || a == "--to" || a == "--unit" || a == "--settings") {
            // The next word is taken as the value whatever it looks like, so "--to --json" sets
            // the end to "--json", which then fails as a date.
            if (i + 1 >= arguments.size())
                return usage_error(a + " needs a value");
            // The chained conditional picks which member receives the value.
            const std::string& value = arguments[++i];
            (a == "--from"   ? o.from
             : a == "--to"   ? o.to
             : a == "--unit" ? o.unit
                             : o.settings) = value;
        } else if (a.starts_with("-")) {
            return usage_error("unknown option '" + a + "'");
        } else if (o.file.empty()) {
            o.file = a;
        } else {
            // A second positional argument is refused rather than averaged too.
            return usage_error("one measurement file only");
        }
    }
    if (o.file.empty())
        return usage_error("no measurement file given");
    // The comparison is exact: any other spelling, such as bq/m3, is a usage error.
    if (o.unit != "Bq/m3" && o.unit != "Bq/l")
        return usage_error("unit '" + o.unit + "': Bq/m3 or Bq/l");
    std::optional<double> from, to;
    // Each pair points at an option's text and the optional it fills, so one loop parses both
    // bounds; an empty text leaves its bound unset, and the file's own start or end stands in for
    // it below.
    for (auto [text, instant] : {std::pair{&o.from, &from}, {&o.to, &to}}) {
        if (text->empty())
            continue;
        *instant = parse_date_time(*text);
        if (!*instant)
            return usage_error("'" + *text + "' n'est pas une date et heure correcte");
    }

    // An empty --settings value lets settings_file fall back on Talvex2.ini in the installation
    // folder.
    const fs::path settings = settings_file(o.settings);
    LoadedFile loaded = load_bm2_in_memory(o.file, {}, KeptTexts::None);
    Measurement& m = loaded.measurement;
    // A file with no measure is refused before any calculation.
    if (m.size() == 0)
        return refused(o.file + " : le fichier ne contient aucune mesure");
    // The radon activities are all the means are taken of.
    const int mask = calculate_with_known_sensors(m, settings, RadonActivitySeries);
    // Nothing reads the raw values again.
    for (auto& series : m.raw)
        std::vector<double>().swap(series);
    // Bits 0 to 2 of mask stand for radon channels 1 to 3, as the loop below reads them; with none
    // set there is nothing to average.
    if ((mask & 7) == 0)
        return refused("Le type de sonde " + m.header.value(entry::ProbeType) +
                       " n'a aucune voie radon : il n'y a pas d'activité à calculer");
    // Each warning is told on stderr at once, and listed in the JSON.
    std::vector<std::string> warnings;
    // Captures the list by reference so the JSON output later lists the warnings in the order they
    // were told.
    auto warn = [&warnings](const std::string& warning) {
        std::cerr << "talvex2-cli activity: " << warning << "\n";
        warnings.push_back(warning);
    };
    // The file still loaded, its lines after the break counting as zero points, so this is a
    // warning and not a refusal.
    if (loaded.report.continuityError)
        warn(continuity_warning(o.file, loaded.report));
    for (const int k : uncalibrated_channels(m.header, mask))
        warn(uncalibrated_channel_notice(k));

    // Every bound goes through whole_seconds so the checks and the means work on one unit; the
    // file's first and last instants are used when --from or --to is absent.
    const ActivityBounds bounds{whole_seconds(m.StartAll), whole_seconds(m.EndAll)};
    ActivityRequest request;
    request.withHighlights = false; // no chart to highlight on
    request.bounds = bounds;
    request.start = from ? whole_seconds(*from) : bounds.startAll;
    request.end = to ? whole_seconds(*to) : bounds.endAll;
    // Tested before check_activity_period, so a reversed period gets its own message.
    if (request.start > request.end)
        return refused("Le début de la période est postérieur à sa fin");
    // Only a Valid period goes on; the two other cases end the command with status 1.
    switch (check_activity_period(request.start, request.end, bounds)) {
    case PeriodCheck::OutsideData:
        return refused("La période doit être comprise dans les mesures du fichier, du " +
                       format_date_time(m.StartAll) + " au " + format_date_time(m.EndAll));
    case PeriodCheck::ShorterThanOneHour:
        return refused("L'intervalle sélectionné est inférieur à 1 heure");
    case PeriodCheck::Valid:
        break;
    }
    // Breaks and unreadable instants alike: the period's zero points enter the means.
    if (const std::string zeroPoints = zero_points_warning(m, request.start, request.end);
        !zeroPoints.empty())
        warn(zeroPoints);

    // Channel k is examined as the window examines a concentration curve of chart window k.
    const MeasureNameTable& names = french_measure_names();
    const bool perLitre = o.unit == "Bq/l";
    // Declared outside the loop so each divided curve stays alive until ApplyActivity has read it.
    std::array<Curve, 3> perLitreCurves;
    std::vector<int> channels;
    for (int k = 1; k <= 3; ++k) {
        // A channel without its bit in mask gets no curve, no window flag and no output line.
        if (!(mask & (1 << (k - 1))))
            continue;
        channels.push_back(k);
        // Channel k's concentration is at index 2k−1 of the calculated series: 1, 3 and 5 for
        // channels 1 to 3.
        const auto& values = m.calculated[static_cast<size_t>(2 * k - 1)];
        ActivityCurve& curve = request.curves[static_cast<size_t>(k - 1)][0];
        request.windows[static_cast<size_t>(k - 1)] = true;
        // The label comes from the measure name table: index 2k in Bq/m3 (2, 4, 6) and 20+k in
        // Bq/l (21, 22, 23).
        curve.label = names[static_cast<size_t>(perLitre ? 20 + k : 2 * k)];
        curve.points = {m.instants, values};
        if (perLitre) {
            Curve& divided = perLitreCurves[static_cast<size_t>(k - 1)];
            // A litre is a thousandth of a cubic metre, so 1500 Bq/m3 becomes 1.5 Bq/l; these
            // divided points replace the stored ones for this curve.
            for (size_t i = 0; i < values.size(); ++i)
                divided.append(m.instants[i], values[i] / 1000);
            curve.points = view(divided);
        }
    }
    // One call computes each flagged channel's mean and limit, with the same name table and header
    // labels as the window.
    const ActivityResult result = ApplyActivity(request, m.header, names, french_header_labels());

    // Printed from the whole-second bounds actually used, not from the text given.
    const std::string start = format_date_time(instant_from_seconds(request.start));
    const std::string end = format_date_time(instant_from_seconds(request.end));
    if (o.json) {
        std::cout << "{\"from\": \"" << start << "\", \"to\": \"" << end
                  << "\", \"hours\": " << result.hours << ", \"channels\": [";
        const char* separator = "";
        // A mean over zero points is written as null; the limit is always written as a number.
        for (int k : channels) {
            const ChannelActivity& c = result.channels[static_cast<size_t>(k - 1)];
            std::cout << separator << "{\"channel\": " << k << ", \"unit\": \"" << c.unit
                      << "\", \"mean\": " << (c.mean.points ? json_number(c.mean.value) : "null")
                      << ", \"limit\": " << json_number(c.limit)
                      << ", \"points\": " << c.mean.points
                      << ", \"below_limit\": " << (c.belowLimit() ? "true" : "false") << "}";
            separator = ", ";
        }
        std::cout << "], \"warnings\": [";
        separator = "";
        for (const std::string& warning : warnings) {
            std::cout << separator << json_string(warning);
            separator = ", ";
        }
        std::cout << "]}\n";
    } else {
        // Tab-separated, with the fields formatted by the window's own helpers; the period's
        // length is derived from its seconds.
        std::cout << "Période\t" << start << "\t" << end << "\t"
                  << activity_length_text(request.end - request.start) << "\t" << result.hours
                  << "\n";
        for (int k : channels) {
            const ChannelActivity& c = result.channels[static_cast<size_t>(k - 1)];
            std::cout << "Radon " << k << "\t" << mean_field_text(c, ActivityTexts{}) << "\t"
                      << limit_field_text(c) << "\t" << c.mean.points << "\n";
        }
    }
    // The exit status is left to flush_results once everything is written.
    return flush_results("activity");
}

} // namespace talvex::cli
