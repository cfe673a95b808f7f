// When a figure of the analysis is not a result as it stands, decided once for the report,
// the exposure window and talvex2-cli: a radon channel whose counter has no calibration
// coefficient gives no result at all; a probe measured past its next maintenance gives a
// result to confirm; a period shorter than the laboratory's minimum gives an indicative
// result only. The minimum, and the calibration uncertainty of the mean, are the
// laboratory's own: section [REPORT] of Talvex2.ini.
#pragma once

#include "data/probe_header.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace talvex {

// [REPORT] MinimumHours= and CalibrationUncertainty= (a percentage), with their defaults,
// and the laboratory that signs the report: Laboratoire=, Adresse=, Logo= (a PNG or SVG
// file), Methode=, Recommandation= and Operateur= (UTF-8 texts, empty when not given: the
// report then writes its own method and recommendation).
constexpr double DefaultMinimumHours = 48;
constexpr double DefaultCalibrationUncertainty = 10;
struct ReportSettings {
    double minimumHours = DefaultMinimumHours;
    double calibrationUncertainty = DefaultCalibrationUncertainty; // percent
    std::string laboratory, address, method, recommendation, operatorName;
    // The logo as written, a relative one taken from the settings file's folder.
    std::filesystem::path logo;
};
// A missing file, section or key gives the default; a value that is not a number of 0 or
// more throws ConversionError naming the key and the file, since a figure computed with it
// would be wrong without a word. The texts are taken without the blanks around them.
ReportSettings read_report_settings(const std::filesystem::path& settingsFile);

// A channel (1 to 3) is calibrated unless its coefficient (entry 2, 5 or 7) reads as 0: its
// concentrations are then 0 whatever the counter counted. A coefficient that does not read
// is left to the calculation, which names it.
bool channel_calibrated(const ProbeHeader& header, int channel);
// The radon channels of a sensor mask (bits 0 to 2) that are not calibrated, in order.
std::vector<int> uncalibrated_channels(const ProbeHeader& header, int sensorMask);
// "Radon 3 : voie non étalonnée, aucun résultat."
std::string uncalibrated_channel_notice(int channel);

// Whether a period ending in `year`/`month` ends in or after the next maintenance month
// "mm/yyyy": the maintenance is due before that month begins.
bool maintenance_overdue(const std::string& nextMaintenance, int year, int month);
// The next maintenance month (entries 38 to 40) when a period ending at `end` (an instant)
// ends past it; nothing when it does not, or when the header's dates do not read.
std::optional<std::string> overdue_maintenance(const ProbeHeader& header, double end);
// "Maintenance de la sonde dépassée depuis 06/2026 : le résultat est à confirmer."
std::string overdue_maintenance_notice(const std::string& nextMaintenance);

// Whether the period from the first to the last measure used (instants) lasts less than
// the minimum number of hours.
bool short_period(double first, double last, double minimumHours);

} // namespace talvex
