// The volumetric activity: over a period chosen inside the loaded measurements, the mean
// radon concentration of the concentration curves on display and the probe's detection
// limit ("Sd") for a period of that length. Shared by the activity window and talvex2-cli.
//
// Periods are handled in whole seconds of plain calendar time (whole_seconds in
// data/instant.h): 10:00 to 11:00 is exactly 3600 s.
#pragma once

#include "analysis/curve_processing.h"
#include "base/display_state.h"
#include "base/text_tables.h"
#include "data/probe_header.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace talvex {

struct Measurement;

// The length text of a period: "2 j 5 h 30 m", "5 h 30 m", "0 h 45 m" (whole days, hours
// and minutes, each truncated; the day part only when there is a whole day).
std::string activity_length_text(long long seconds);
// The length in whole hours, truncated.
long long activity_hours(long long seconds);

// The first and last measure of the loaded data, in whole seconds.
struct ActivityBounds {
    long long startAll = 0, endAll = 0;
};

// What a change handler writes back into the period fields: a new start or end (whole
// seconds) when the typed one had to be corrected, and the period's new length.
struct PeriodEdit {
    std::optional<long long> start, end;
    long long length = 0;
};
// Start fields changed: a start before the data moves to the first measure, a start after
// the end moves to the end's minute (the data bound is tested first, the end second).
PeriodEdit Date_Debut_AvChange(long long start, long long end, const ActivityBounds& bounds);
// End fields changed: an end before the start moves to the start's minute, an end after the
// data moves to the last measure (the start is tested first, the data bound second).
PeriodEdit Date_Fin_AvChange(long long start, long long end, const ActivityBounds& bounds);

enum class PeriodCheck { Valid, OutsideData, ShorterThanOneHour };
// Whether "Appliquer" computes on a period: it must lie inside the data and last at least
// one whole hour.
PeriodCheck check_activity_period(long long start, long long end, const ActivityBounds& bounds);

// The unit of a curve label: its characters from the 10th up to the last one excluded
// ("Radon 2 (Bq/m³)" -> "Bq/m³"), empty for a label of fewer than 11 characters. Counted in
// characters of the UTF-8 text, not in bytes.
std::string Unite_Courbe(std::string_view label);

// The mean of a curve over a period: every point whose instant, to the whole second, lies
// in [start, end] (both included) counts, whatever its value; no weighting by time.
struct ActivityMean {
    size_t points = 0;
    double value = 0; // meaningful only when points > 0
};
// Also appends the counted points to `highlight` when given.
ActivityMean Moyenne_Av(SeriesView curve, long long start, long long end,
                        Curve* highlight = nullptr);

// How many of the zero points the loader placed (for the lines of a numbering break or an
// unreadable instant) lie in [start, end] (whole seconds): a mean over the period takes them
// for measures of 0.
size_t zero_points_in(const Measurement& m, long long start, long long end);
// What the user is told of them when a mean over [start, end] counts them: "" when the
// period holds none. The activity window, talvex2-cli activity and its JSON say the same.
std::string zero_points_warning(const Measurement& m, long long start, long long end);

// The probe constants of a channel's detection limit, read from the header: the counter
// coefficient C_k, the background B_k (counts per hour) and the background determination
// time Tb (hours, entry 4).
struct DetectionConstants {
    double coefficient = 0, background = 0, backgroundTime = 0;
};
// Throws ConversionError naming the entry (label and number) when a value is not a number,
// when Tb is not above 0 (the limit would divide by it) or when B_k is negative (its square
// root would not be a number). `labels` are the header labels of the language in force.
DetectionConstants detection_constants(const ProbeHeader& header, int channel,
                                       const HeaderLabelTable& labels);

// The detection limit for a period of `hours` whole hours:
// 2 C (1/T + sqrt(1/T^2 + (1/T + 1/Tb) B)), divided by 1000 when the unit is "Bq/l".
double Calcul_Sd(long long hours, const DetectionConstants& constants, std::string_view unit);

// What the uncertainty of a mean is counted from: the channel's raw counts N over the
// measures used, their counting time T in hours (n measures of P minutes: n P / 60) and the
// mean humidity factor F of those measures (1 without the humidity correction).
struct CountingTerms {
    double counts = 0, hours = 0, humidityFactor = 1;
};
// The standard uncertainty u of a mean activity A (in the unit of C) with the constants of
// the detection limit and the relative calibration uncertainty u_cal (0.1 for 10 %):
// net rate r = N/T - B, u(r) = sqrt(N/T² + B/Tb), u = sqrt((C u(r) / F)² + (A u_cal)²).
double mean_uncertainty(const CountingTerms& counting, const DetectionConstants& constants,
                        double mean, double relativeCalibration);

// The fixed texts of the result fields (the window gives them in the language in force).
struct ActivityTexts {
    std::string belowLimit = "< Sd";
    std::string noPoint = "Aucune mesure";
};

// One channel's result, as its two fields show it.
struct ChannelActivity {
    bool computed = false;
    std::string unit;
    ActivityMean mean;
    double limit = 0;
    // The mean is shown as a number only when it reaches the limit.
    bool belowLimit() const { return mean.points > 0 && mean.value < limit; }
};
// "152 Bq/m³" (rounded, halves to even), "< Sd" below the limit, the no-point text when no
// point lies in the period.
std::string mean_field_text(const ChannelActivity& result, const ActivityTexts& texts);
std::string limit_field_text(const ChannelActivity& result);

// The channel (1 to 3) whose concentration a curve label names: the "(Bq/m³)" or "(Bq/l)"
// label of that channel in the measure names in force; 0 for any other label.
int concentration_channel(std::string_view label, const MeasureNameTable& names);

// "Appliquer": the curves of the chart windows on display, examined window by window, left
// curve then right, channel by channel.
struct ActivityCurve {
    std::string label;
    SeriesView points;
};
struct ActivityRequest {
    std::array<bool, CurveWindowCount> windows{};
    // Empty curves by their members' own defaults: an added `{}` here crashes clang 14,
    // the compiler of the fuzz build.
    std::array<std::array<ActivityCurve, CurvesPerWindow>, CurveWindowCount> curves;
    long long start = 0, end = 0;
    ActivityBounds bounds;
    // The points of each mean, copied for the chart to highlight; a caller without a
    // chart leaves them out.
    bool withHighlights = true;
};
struct ActivityResult {
    PeriodCheck check = PeriodCheck::Valid;
    long long hours = 0;
    // Channels 1 to 3; a later curve of the same channel overwrites an earlier one.
    std::array<ChannelActivity, 3> channels{};
    // The points that entered each curve's mean, to be highlighted on its own axis;
    // `highlighted` tells the curves that were averaged.
    std::array<std::array<Curve, CurvesPerWindow>, CurveWindowCount> highlights{};
    std::array<std::array<bool, CurvesPerWindow>, CurveWindowCount> highlighted{};
};
// Nothing is computed when the period is refused (`check`), and nothing either when a
// constant of a channel to compute is unusable: detection_constants' ConversionError is
// thrown before any mean is taken.
ActivityResult ApplyActivity(const ActivityRequest& request, const ProbeHeader& header,
                             const MeasureNameTable& names, const HeaderLabelTable& labels);

} // namespace talvex
