// talvex2-cli exposure: the working-hours exposure and the hourly profile of a measurement
// file, as a French summary for people or one JSON object for scripts.
#include "cli/commands.h"
#include "cli/exposure_run.h"
#include "cli/json_text.h"

#include "analysis/result_checks.h"
#include "data/instant.h"

#include <iostream>
#include <sstream>

namespace talvex::cli {

namespace {

// The usage text, handed to the shared exposure option reader together with the command name.
const char* ExposureUsage =
    "Usage: talvex2-cli exposure FILE.bm2 [--from \"dd/mm/yyyy hh:mm:ss\"] [--to \"dd/mm/yyyy "
    "hh:mm:ss\"]\n"
    "                            [--schedule SPEC] [--reference BQ] [--json | --uncertainty]\n"
    "                            [--settings FILE]\n"
    "\n"
    "For each radon channel of the file's probe type, over the period (every measure from\n"
    "--from to --to, both included; the whole file by default): the mean concentration, the\n"
    "means while the place is occupied and while it is not, their ratio, the highest value,\n"
    "the share of measures above the reference level, and the hourly profile (the mean of\n"
    "each hour of the day, on weekdays and at the weekend). The values are the calculated\n"
    "concentrations in Bq/m3, as the charts draw them without smoothing; the zero points the\n"
    "loader places after a numbering break or for an unreadable instant are left out and\n"
    "counted as excluded. A channel whose calibration coefficient is 0 gives no result: it\n"
    "is left out, and a warning says so.\n"
    "\n"
    "--schedule: when the place is occupied, as day ranges and hour ranges, groups separated\n"
    "by \";\": \"lu-ve 08:00-12:00,13:30-17:30; sa 09:00-12:00\". Days are lu ma me je ve sa di\n"
    "(or mo tu we th fr sa su); a range of hours includes its start and excludes its end;\n"
    "24:00 closes a day. Default \"lu-ve 08:00-18:00\". --reference: the reference level in\n"
    "Bq/m3 (default 300); a measure is above it when strictly greater. The probe types'\n"
    "sensors come from Talvex2.ini in the application's installation folder, or from\n"
    "--settings FILE.\n"
    "\n"
    "Output: a French summary per channel (means and highest value in whole Bq/m3, halves\n"
    "to even; the ratio with two decimals; the share as a percentage with one decimal) and\n"
    "the 24 lines of its hourly profile. --uncertainty adds to each channel the line\n"
    "\"Incertitude : A ± U Bq/m³ (k = 2)\": the mean with its expanded uncertainty U = 2u from\n"
    "the counting statistics (the raw counts, the background and its determination time, the\n"
    "coefficient, the mean humidity factor under the humidity correction) and the calibration\n"
    "uncertainty ([REPORT] CalibrationUncertainty= of Talvex2.ini, in percent, default 10).\n"
    "With --json one object, numbers unrounded in their\n"
    "shortest form, null where a mean or a ratio does not exist:\n"
    "  {\"file\": NAME, \"from\": \"dd/mm/yyyy hh:mm:ss\", \"to\": \"...\", \"schedule\": SPEC,\n"
    "   \"reference\": R, \"channels\": [{\"channel\": K, \"measures\": N, \"excluded\": E,\n"
    "   \"mean\": M, \"occupied\": {\"measures\": N, \"mean\": M}, \"unoccupied\": {...},\n"
    "   \"ratio\": R, \"max\": {\"value\": V, \"instant\": \"dd/mm/yyyy hh:mm:ss\"},\n"
    "   \"above_reference\": F, \"profile\": {\"weekday\": [{\"measures\": N, \"mean\": M}, "
    "...24],\n"
    "   \"weekend\": [...24]}}, ...], \"warnings\": [TEXT, ...]}\n"
    "from and to are the first and last instants of the measures used, above_reference a\n"
    "fraction from 0 to 1, warnings the loader's continuity warning and the other notices\n"
    "(also written on stderr): a channel not calibrated, a maintenance of the probe overdue\n"
    "at the period's end.\n"
    "\n"
    "Exit status: 0 on success; 1 with a message on stderr and nothing on stdout when the\n"
    "period holds no measure, the probe type has no radon channel or none is calibrated, the\n"
    "period starts after its end, or the file cannot be loaded (or, with --uncertainty, a\n"
    "constant it needs is unusable); 2 for wrong arguments.\n";

// Blanks after a text up to `width` characters (UTF-8 characters, not bytes).
std::string padded(const std::string& text, size_t width) {
    // Counts characters by counting every byte that is not a UTF-8 continuation byte (10xxxxxx).
    // So "Période" counts 7 characters, although it takes 8 bytes.
    size_t characters = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++characters;
    // A text already as wide as `width` or wider gets no blanks, instead of an underflowing count.
    // Example: "Semaine" at width 22 gets 15 blanks.
    return text + std::string(characters < width ? width - characters : 0, ' ');
}

// One hourly cell: the mean as concentration_text formats it, then the number of measures in
// brackets.
std::string hour_text(const MeasureMean& hour) {
    return concentration_text(hour.mean) + " (" + std::to_string(hour.measures) + ")";
}

// The expanded uncertainty of each channel's mean, in the order of the channels.
std::vector<double> uncertainties(const ExposureOptions& o, const ExposureRun& run) {
    std::vector<double> expanded;
    // Without --uncertainty the list stays empty and the settings file is not read. The empty list
    // is how summary knows to leave the uncertainty line out.
    if (!o.uncertainty)
        return expanded;
    // The calibration uncertainty is read once and used for every channel.
    const ReportSettings settings = read_report_settings(settings_file(o.settings));
    // One value per channel, pushed in the order of run.result.channels, so that index i matches
    // channel i in summary.
    for (const ChannelExposure& c : run.result.channels)
        expanded.push_back(expanded_uncertainty(c, run.loaded.measurement.header,
                                                settings.calibrationUncertainty,
                                                french_header_labels()));
    return expanded;
}

std::string summary(const ExposureOptions& o, const ExposureRun& run,
                    const std::vector<double>& expanded) {
    const ExposureResult& r = run.result;
    std::ostringstream out;
    // The header lines name the file as given on the command line, and the period as the first and
    // last instants of the measures used.
    out << "Fichier : " << o.file << "\n"
        << "Période : du " << format_date_time(r.first) << " au " << format_date_time(r.last)
        << "\n"
        << "Horaire d'occupation : " << o.schedule << "\n"
        << "Niveau de référence : " << reference_level_text(o.reference) << "\n";
    // Indexed rather than range-based, so each channel can be paired with its entry in expanded.
    for (size_t i = 0; i < r.channels.size(); ++i) {
        const ChannelExposure& c = r.channels[i];
        out << "\nRadon " << c.channel << "\n"
            << "  Mesures : " << c.measures << " (points exclus : " << c.excluded << ")\n"
            << "  Moyenne : " << concentration_text(c.mean) << "\n";
        // The size guard makes an empty list print nothing. A channel without a mean is given 0 as
        // the centre value of the uncertainty line.
        if (i < expanded.size())
            out << "  Incertitude : " << mean_with_uncertainty_text(c.mean.value_or(0), expanded[i])
                << "\n";
        out << "  Moyenne pendant l'occupation : " << concentration_text(c.occupied.mean) << " ("
            << c.occupied.measures << " mesures)\n"
            << "  Moyenne hors occupation : " << concentration_text(c.unoccupied.mean) << " ("
            << c.unoccupied.measures << " mesures)\n"
            << "  Rapport occupation / moyenne : " << ratio_text(c.ratio) << "\n"
            << "  Valeur la plus haute : " << concentration_text(c.maxValue) << " le "
            << format_date_time(c.maxInstant) << "\n"
            << "  Au-dessus du niveau de référence : " << percentage_text(c.aboveReference)
            << " des mesures\n"
            << "  Profil horaire, moyenne (mesures) :\n"
            << "    Heure   " << padded("Semaine", 22) << "Week-end\n";
        // Twenty-four rows, with the weekday and weekend cells side by side. The hour label and
        // the weekday cell are padded to fixed widths so the weekend column lines up.
        for (int h = 0; h < HoursPerDay; ++h) {
            char hour[8];
            // Gives labels such as "07 h". A two-digit hour needs five bytes with the terminator,
            // within the eight reserved.
            std::snprintf(hour, sizeof hour, "%02d h", h);
            out << "    " << padded(hour, 8) << padded(hour_text(c.profile.weekday[h]), 22)
                << hour_text(c.profile.weekend[h]) << "\n";
        }
    }
    return out.str();
}

// Shared by the occupied and unoccupied objects and by every profile hour; the mean goes through
// json_number like every other number of the object.
std::string measure_mean_json(const MeasureMean& m) {
    return "{\"measures\": " + std::to_string(m.measures) + ", \"mean\": " + json_number(m.mean) +
           "}";
}

std::string profile_json(const std::array<MeasureMean, HoursPerDay>& hours) {
    std::string text = "[";
    // The separator comes before every hour except the first, giving an array of HoursPerDay
    // objects with no trailing comma.
    for (int h = 0; h < HoursPerDay; ++h)
        text += (h ? ", " : "") + measure_mean_json(hours[h]);
    return text + "]";
}

std::string json(const ExposureOptions& o, const ExposureRun& run) {
    const ExposureResult& r = run.result;
    // The object is built by concatenation in the key order the usage shows. Text values go
    // through json_string, numbers through json_number.
    std::string text = "{\"file\": " + json_string(o.file) +
                       ", \"from\": " + json_string(format_date_time(r.first)) +
                       ", \"to\": " + json_string(format_date_time(r.last)) +
                       ", \"schedule\": " + json_string(o.schedule) +
                       ", \"reference\": " + json_number(o.reference) + ", \"channels\": [";
    // Starts empty and becomes ", " after the first channel, so commas fall only between elements.
    // The same variable is reset and reused for the warnings.
    const char* separator = "";
    for (const ChannelExposure& c : r.channels) {
        text += separator;
        separator = ", ";
        text += "{\"channel\": " + std::to_string(c.channel) +
                ", \"measures\": " + std::to_string(c.measures) +
                ", \"excluded\": " + std::to_string(c.excluded) +
                ", \"mean\": " + json_number(c.mean) +
                ", \"occupied\": " + measure_mean_json(c.occupied) +
                ", \"unoccupied\": " + measure_mean_json(c.unoccupied) +
                ", \"ratio\": " + json_number(c.ratio) +
                ", \"max\": {\"value\": " + json_number(c.maxValue) +
                ", \"instant\": " + json_string(format_date_time(c.maxInstant)) +
                "}, \"above_reference\": " + json_number(c.aboveReference) +
                ", \"profile\": {\"weekday\": " + profile_json(c.profile.weekday) +
                ", \"weekend\": " + profile_json(c.profile.weekend) + "}}";
    }
    // The warnings are the run's own, so the continuity warning and the other notices land here
    // too. An empty list still gives "warnings": [].
    text += "], \"warnings\": [";
    separator = "";
    for (const std::string& warning : run.warnings) {
        text += separator + json_string(warning);
        separator = ", ";
    }
    // The closing brace is followed by a newline, so the object ends as a full line on stdout.
    return text + "]}\n";
}

} // namespace

int run_exposure(const Arguments& arguments) {
    ExposureOptions o;
    // A value in the optional means the options reader has already decided the exit status, for
    // help or wrong arguments, and the command stops with it.
    if (const auto status = read_exposure_options(arguments, "exposure", ExposureUsage, o))
        return *status;
    // The analysis runs before anything is printed, so a refused run leaves stdout empty.
    const ExposureRun run = analyse_exposure(o);
    // Warnings are written here. A refusal, such as a period with no measure, returns its status
    // before any output.
    if (const auto refused = tell_warnings_and_refusal("exposure", run))
        return *refused;
    // The uncertainties are computed only on the summary path, so --json never reads the report
    // settings.
    std::cout << (o.json ? json(o, run) : summary(o, run, uncertainties(o, run)));
    return flush_results("exposure");
}

} // namespace talvex::cli
