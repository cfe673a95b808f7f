/*
 * Reads the REPORT settings of the report from an INI file, tells which radon channels have a
 * calibration coefficient, and checks the probe's maintenance month and the length of a period.
 * Numeric keys fall back to their default when missing or empty, and text keys are trimmed.
 * overdue_maintenance combines maintenance_month from the header with the civil month of the last
 * measure.
 */
#include "analysis/result_checks.h"

#include "base/conversion_error.h"
#include "base/ini_file.h"
#include "base/text_file.h"
#include "data/instant.h"

#include <cmath>

namespace talvex {

namespace {

constexpr const char* ReportSection = "REPORT";

// An empty or missing key gives the default. A text that does not read, is not finite or is
// negative throws, naming the key and the file.
double report_value(const IniFile& settings, const char* key, double defaultValue) {
    const std::string text = settings.readString(ReportSection, key, "");
    if (text.empty())
        return defaultValue;
    double value = 0;
    if (!parse_decimal(text, value) || !std::isfinite(value) || value < 0)
        throw ConversionError("'" + text + "' n'est pas un nombre supérieur ou égal à 0 (section " +
                              ReportSection + ", clé " + key + " de " +
                              display_name(settings.path()) + ")");
    return value;
}

} // namespace

ReportSettings read_report_settings(const std::filesystem::path& settingsFile) {
    const IniFile settings(settingsFile);
    ReportSettings s;
    s.minimumHours = report_value(settings, "MinimumHours", DefaultMinimumHours);
    s.calibrationUncertainty =
        report_value(settings, "CalibrationUncertainty", DefaultCalibrationUncertainty);
    const auto text = [&](const char* key) {
        return without_blanks_around(settings.readString(ReportSection, key, ""));
    };
    s.laboratory = text("Laboratoire");
    s.address = text("Adresse");
    s.method = text("Methode");
    s.recommendation = text("Recommandation");
    s.operatorName = text("Operateur");
    // The logo path is taken relative to the settings file's folder; an absolute logo path
    // replaces it under std::filesystem's operator/.
    if (const std::string logo = text("Logo"); !logo.empty())
        s.logo = settingsFile.parent_path() / logo;
    return s;
}

// Only a coefficient that reads as exactly 0 marks a channel uncalibrated; an unreadable value
// counts as calibrated.
bool channel_calibrated(const ProbeHeader& header, int channel) {
    double coefficient = 0;
    if (!parse_decimal(header.value(entry::RadonCoefficient[channel - 1]), coefficient))
        return true;
    return coefficient != 0;
}

std::vector<int> uncalibrated_channels(const ProbeHeader& header, int sensorMask) {
    std::vector<int> channels;
    for (int k = 1; k <= 3; ++k)
        if ((sensorMask & (1 << (k - 1))) && !channel_calibrated(header, k))
            channels.push_back(k);
    return channels;
}

std::string uncalibrated_channel_notice(int channel) {
    return "Radon " + std::to_string(channel) + " : voie non étalonnée, aucun résultat.";
}

// The first two characters give the month and the text from the fourth character on gives the
// year. It is overdue from the due month itself onward: due month 3 of year Y is overdue at month
// 3 of year Y. std::stoi throws on text that is not a number.
bool maintenance_overdue(const std::string& nextMaintenance, int year, int month) {
    const int dueMonth = std::stoi(nextMaintenance.substr(0, 2));
    const int dueYear = std::stoi(nextMaintenance.substr(3));
    return year > dueYear || (year == dueYear && month >= dueMonth);
}

std::optional<std::string> overdue_maintenance(const ProbeHeader& header, double end) {
    std::string next;
    try {
        // Any ConversionError from maintenance_month means no notice rather than a failure.
        next = maintenance_month(header, header.value(entry::MaintInterval));
    } catch (const ConversionError&) {
        return std::nullopt;
    }
    const CivilDateTime at = civil_from_instant(end);
    if (!maintenance_overdue(next, at.year, at.month))
        return std::nullopt;
    return next;
}

std::string overdue_maintenance_notice(const std::string& nextMaintenance) {
    return "Maintenance de la sonde dépassée depuis " + nextMaintenance +
           " : le résultat est à confirmer.";
}

bool short_period(double first, double last, double minimumHours) {
    // Compares whole seconds with the minimum: a minimumHours of 48 needs at least 172800 s
    // between the first and the last measure.
    return static_cast<double>(whole_seconds(last) - whole_seconds(first)) < minimumHours * 3600;
}

} // namespace talvex
