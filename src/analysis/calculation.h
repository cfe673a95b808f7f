// The physical values of a measurement: the eighteen calculated series (radon counts per
// hour and activities, temperature, pressure, humidity, rain, battery voltage, status flags)
// computed from the raw series with the probe header's calibration coefficients and the
// sensor equipment of the probe type.
#pragma once

#include "data/bm2_file.h"
#include "data/measurement.h"

#include <filesystem>
#include <string>

namespace talvex {

class IniFile;

// Bits of the sensor mask kept in "Talvex2.ini", section "SENSORS", key "type<probe type>".
namespace sensor {
constexpr int Radon1 = 1, Radon2 = 2, Radon3 = 4, Temperature = 8, Pressure = 16, Humidity = 32,
              Rain = 64, Battery = 128,
              // Offer the placeholder curve names 12 and 13 (nothing is calculated).
    Placeholder12 = 256, Placeholder13 = 512,
              // Offer "Chocs" in the control lists.
    Shocks = 1024,
              // Divide the radon activities by the humidity factor.
    HumidityCorrection = 2048,
              // Offer the "(Bq/l)" names of the present radon channels.
    BqPerLitre = 4096;
}

// The sensor mask of the header's probe type (entry 57), default 0 when the settings file has
// no key for it. Throws ConversionError when entry 57 or the stored value is not an integer.
int read_sensor_mask(const IniFile& settings, const ProbeHeader& header);
int read_sensor_mask(const std::filesystem::path& settingsFile, const ProbeHeader& header);

// The sensor mask of the header's probe type, and why it could not be known: the settings
// file exists but cannot be read, or it holds no mask for the type. The mask is then 0,
// which leaves every calculated value of the probe's sensors at 0, so the caller tells the
// user (the command-line tool stops). A settings file that does not exist gives the
// default, 0, without a problem. Throws ConversionError as read_sensor_mask does.
struct SensorMaskResult {
    int mask = 0;
    std::string problem;
};
SensorMaskResult lookup_sensor_mask(const std::filesystem::path& settingsFile,
                                    const ProbeHeader& header);

// The factor of the GSM spike filter ("GSM FILTER"/"Factor", default 2.5).
double read_gsm_filter_factor(const IniFile& settings);

// The humidity factor of one acquisition from its temperature T and humidity h as the
// calculation stores them: FT = (A2 + B2 T + C2 T²) h / 100, factor = A3 FT + B3 (entries 33
// to 37), 1 when that is 0. Under bit 11 of the sensor mask the radon activities are
// divided by it.
struct HumidityCoefficients {
    double a2 = 0, b2 = 0, c2 = 0, a3 = 0, b3 = 1;
};
// Throws ConversionError naming the entry when one does not read.
HumidityCoefficients humidity_coefficients(const ProbeHeader& header);
double humidity_factor(const HumidityCoefficients& k, double temperature, double humidity);

// Rebuilds the eighteen calculated series of `measurement` from its raw series and header,
// one point per raw point, every value rounded to 15 significant digits. `progress` receives
// the percentage of acquisitions done (when it changes). Throws ConversionError naming the
// header entry when one that a formula needs is empty or not a number, or when the period
// (entry 46) is not above 0; the calculated series are then incomplete and the measurement
// must not be shown.
// `kept` chooses the series stored, one bit per series (1 << Calc_Series_...): the others
// are left empty, though every value is still computed and checked, so that a file fails
// or passes whatever the caller keeps.
using CalculatedSet = unsigned;
inline constexpr CalculatedSet AllCalculatedSeries = (1u << CalculatedSeriesCount) - 1;
inline constexpr CalculatedSet RadonActivitySeries =
    (1u << Calc_Series_Radon1Bq) | (1u << Calc_Series_Radon2Bq) | (1u << Calc_Series_Radon3Bq);
void Calcul(Measurement& measurement, int sensorMask, const ProgressCallback& progress = {},
            CalculatedSet kept = AllCalculatedSeries);

// Calcul with the sensor mask of the measurement's probe type from `settingsFile`.
void calculate_with_settings(Measurement& measurement, const std::filesystem::path& settingsFile,
                             const ProgressCallback& progress = {});

} // namespace talvex
