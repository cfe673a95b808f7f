// Exposure during working hours and the hourly profile: over a period of a measurement, for
// each radon channel of the probe type, the mean concentration while people are there (the
// occupancy schedule) and while they are not, the highest value, the share of measures above
// a reference level, and the mean of each hour of the day on weekdays and at the weekend.
// Shared by the exposure window, the measurement report and talvex2-cli.
//
// The values are the calculated concentrations in Bq/m³ as the charts draw them before any
// smoothing. The zero points the loader places (numbering breaks, unreadable instants) are
// not measures: they are left out, and counted.
#pragma once

#include "analysis/curve_processing.h"
#include "base/text_tables.h"
#include "data/measurement.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvex {

// What a technician compares the mean with: 300 Bq/m³, the reference level of the European
// basic safety standards and of French regulation.
constexpr double DefaultReferenceLevel = 300;
// Offices and schools: weekdays from 8 to 18 h.
inline constexpr const char* DefaultOccupancy = "lu-ve 08:00-18:00";

// Weekdays are numbered from Monday (0) to Sunday (6); Saturday and Sunday are the weekend.
constexpr int DaysPerWeek = 7;
int weekday_of(double instant);
inline bool is_weekend(int weekday) {
    return weekday >= 5;
}

// When people are there: per weekday, ranges of the day in minutes from 00:00, the start
// included and the end excluded (1440, written 24:00, closes the day).
struct OccupancySchedule {
    struct Range {
        int start = 0, end = 0;
        bool operator==(const Range&) const = default;
    };
    std::array<std::vector<Range>, DaysPerWeek> days;

    bool occupied(int weekday, long secondOfDay) const;
    bool operator==(const OccupancySchedule&) const = default;
};

// Reads a schedule written as day ranges and hour ranges, groups separated by ";":
// "lu-ve 08:00-18:00", "lu-ve 08:00-12:00,13:30-17:30; sa 09:00-12:00". Days are French
// (lu ma me je ve sa di) or English (mo tu we th fr sa su), alone, as a range from Monday
// towards Sunday, or listed with ","; blanks do not matter. Throws ConversionError naming the
// part that does not read.
OccupancySchedule parse_schedule(std::string_view text);

// A period of a measurement, in whole seconds since 30/12/1899 (both ends included), the
// schedule and the reference level in Bq/m³.
struct ExposureRequest {
    long long start = 0, end = 0;
    OccupancySchedule schedule;
    double reference = DefaultReferenceLevel;
};

// A number of measures and their mean, which exists only when there is a measure.
struct MeasureMean {
    size_t measures = 0;
    std::optional<double> mean;
};

constexpr int HoursPerDay = 24;
struct HourlyProfile {
    std::array<MeasureMean, HoursPerDay> weekday, weekend;
};

struct ChannelExposure {
    int channel = 0; // 1 to 3
    // The measures of the period, and the zero points of the period left out.
    size_t measures = 0, excluded = 0;
    std::optional<double> mean;
    MeasureMean occupied, unoccupied;
    // The occupied mean over the whole mean: none when either is missing or the mean is 0.
    std::optional<double> ratio;
    // The highest value and the instant of its first measure.
    std::optional<double> maxValue;
    double maxInstant = 0;
    // The fraction of the measures strictly above the reference level, 0 to 1.
    std::optional<double> aboveReference;
    HourlyProfile profile;
    // What the uncertainty of the mean is counted from: the sum of the channel's raw counts
    // over the measures, and the mean humidity factor of those measures (1 unless the
    // probe type divides the activities by it).
    double counts = 0;
    double humidityFactor = 1;
};

enum class ExposureCheck {
    Valid,
    StartAfterEnd,
    NoRadonChannel,
    NoMeasure,
    NoCalibratedChannel
};

struct ExposureResult {
    ExposureCheck check = ExposureCheck::Valid;
    // The calibrated channels of the probe type, in order.
    std::vector<ChannelExposure> channels;
    // The channels of the probe type left out for want of a calibration coefficient: they
    // give no result (channel_calibrated in analysis/result_checks.h).
    std::vector<int> uncalibrated;
    // The instants of the first and the last measure of the period.
    double first = 0, last = 0;
};

// The analysis of `measurement` (calculated) for the calibrated radon channels of
// `sensorMask`. Nothing is computed when the period starts after its end, the probe type has
// no radon channel or none of them is calibrated; with no measure in the period the channels
// are given with their excluded points. Under the humidity correction (bit 11 with the
// humidity sensor) the calculated temperature and humidity series must be there too.
ExposureResult compute_exposure(const Measurement& measurement, int sensorMask,
                                const ExposureRequest& request);

// The expanded uncertainty U = 2u of a channel's mean (mean_uncertainty in
// analysis/activity.h), with the constants of its detection limit read from the header as
// detection_constants reads them, T = n P / 60 hours from the period P (entry 46), and the
// calibration uncertainty in percent. Throws ConversionError as detection_constants does,
// and when a constant makes the figure no number.
double expanded_uncertainty(const ChannelExposure& channel, const ProbeHeader& header,
                            double calibrationPercent, const HeaderLabelTable& labels);
// "152 ± 31 Bq/m³ (k = 2)": the mean and U each in whole Bq/m³, halves to even.
std::string mean_with_uncertainty_text(double mean, double expanded);

// What is said beside the figures, in the program's words: each channel left out
// uncalibrated and, for a result, the probe's maintenance overdue at its last measure.
std::vector<std::string> exposure_notices(const ExposureResult& result, const ProbeHeader& header);

// The refusal of a check that is not Valid, in the program's words; empty for Valid.
std::string exposure_refusal(ExposureCheck check);

// The figures as every output writes them: a concentration in whole Bq/m³ (halves to even)
// with its unit, a ratio with two decimals, a fraction as a percentage with one decimal
// ("12.5 %"), a missing value as a dash.
std::string concentration_text(const std::optional<double>& value);
std::string ratio_text(const std::optional<double>& ratio);
std::string percentage_text(const std::optional<double>& fraction);
inline constexpr const char* MissingFigure = "—";
// The reference level as given, in its shortest form, with its unit: "300 Bq/m³".
std::string reference_level_text(double reference);

// A channel's concentrations over the period for a chart: the measures, and a gap (NaN) at
// each zero point left out so that the line does not join across it.
Curve exposure_curve(const Measurement& measurement, int channel, const ExposureRequest& request);

// A stretch of the period where the probe's record has no measure: consecutive zero points
// placed by the loader (a numbering break, an unreadable instant), from the first to the
// last of them (instants), and how many values were left out there.
struct MeasureInterruption {
    double first = 0, last = 0;
    size_t values = 0;
};
std::vector<MeasureInterruption> measure_interruptions(const Measurement& measurement,
                                                       const ExposureRequest& request);

// Over a long period a chart shows each calendar day's mean and its range rather than every
// measure. A day of a curve (gaps, NaN, left out): its first instant, and the mean, the
// lowest and the highest of its values; days without a value are left out.
struct DailyRange {
    double day = 0;
    double mean = 0, lowest = 0, highest = 0;
};
std::vector<DailyRange> daily_ranges(const Curve& curve);
// Past this many days a report's chart draws the daily ranges.
constexpr double DailyChartDays = 14;

} // namespace talvex
