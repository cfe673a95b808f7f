/*
 * Computes the mean activity of the radon concentration curves over a chosen period, with its
 * detection limit and uncertainty, and the French texts that show them. ApplyActivity first checks
 * the period against the data bounds and its length, then reads the detection constants of every
 * concentration channel a shown curve needs, and only then takes each curve's mean with Moyenne_Av
 * and its limit with Calcul_Sd. The period-edit helpers return only the bounds they had to
 * correct. Unusable header values and overflowing results are thrown as ConversionError, naming
 * the header entry.
 */
#include "analysis/activity.h"

#include "base/conversion_error.h"
#include "data/instant.h"
#include "data/measurement.h"
#include "data/number_text.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace talvex {

namespace {

constexpr long long SecondsPerDay = 86400;
constexpr long long SecondsPerHour = 3600;

// Rounds down toward negative infinity, not toward zero: -61 gives minutes -1, remainder -1 lowers
// it to -2, so -120; 125 gives 120.
long long floor_to_minute(long long seconds) {
    long long minutes = seconds / 60;
    if (seconds % 60 < 0)
        --minutes;
    return minutes * 60;
}

// A header label without the tab that ends it in the table.
std::string entry_label(const HeaderLabelTable& labels, int index) {
    std::string label = labels[static_cast<size_t>(index)];
    while (!label.empty() && label.back() == '\t')
        label.pop_back();
    return label;
}

// Two digits, zero-padded: 7 becomes "07", matching how header entries are numbered in the
// messages.
std::string entry_number(int index) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", index);
    return text;
}

double header_decimal(const ProbeHeader& header, int index, const HeaderLabelTable& labels) {
    try {
        return header.decimal(index);
    } catch (const ConversionError& error) {
        throw ConversionError(entry_label(labels, index) + " : " + error.what());
    }
}

// Builds "label : 'value' rule (entrée NN de l'en-tête)" and always throws.
[[noreturn]] void refuse_entry(const ProbeHeader& header, int index, const HeaderLabelTable& labels,
                               const std::string& rule) {
    throw ConversionError(entry_label(labels, index) + " : '" + header.value(index) + "' " + rule +
                          " (entrée " + entry_number(index) + " de l'en-tête)");
}

} // namespace

// The sign is written first, then the magnitude; seconds are dropped and days appear only when
// non-zero: 93,780 s gives "1 j 2 h 3 m".
std::string activity_length_text(long long seconds) {
    std::string text;
    if (seconds < 0) {
        text = "-";
        seconds = -seconds;
    }
    const long long days = seconds / SecondsPerDay;
    const long long hours = seconds % SecondsPerDay / SecondsPerHour;
    const long long minutes = seconds % SecondsPerHour / 60;
    if (days != 0)
        text += std::to_string(days) + " j ";
    return text + std::to_string(hours) + " h " + std::to_string(minutes) + " m";
}

// Truncates toward zero, so 3,599 s counts as 0 hours.
long long activity_hours(long long seconds) {
    return seconds / SecondsPerHour;
}

// Only corrected bounds are set. When start lies both before the data and after end, the second
// test wins: start 100, end 50 gives start floor_to_minute(50) = 0 and length 50.
PeriodEdit Date_Debut_AvChange(long long start, long long end, const ActivityBounds& bounds) {
    PeriodEdit edit;
    // The first measure itself, not its minute: a bound with seconds truncated would lie
    // before the data, and "Appliquer" would then refuse the period without a word.
    if (start < bounds.startAll)
        edit.start = bounds.startAll;
    if (start > end)
        edit.start = floor_to_minute(end);
    edit.length = end - edit.start.value_or(start);
    return edit;
}

// Mirrors the start edit, but the clamp to the data end runs last, so it wins over the correction
// to start.
PeriodEdit Date_Fin_AvChange(long long start, long long end, const ActivityBounds& bounds) {
    PeriodEdit edit;
    if (end < start)
        edit.end = floor_to_minute(start);
    if (end > bounds.endAll)
        edit.end = bounds.endAll;
    edit.length = edit.end.value_or(end) - start;
    return edit;
}

// The period must lie inside the data and last at least one whole hour: 3,599 s is
// ShorterThanOneHour.
PeriodCheck check_activity_period(long long start, long long end, const ActivityBounds& bounds) {
    if (start < bounds.startAll || end > bounds.endAll)
        return PeriodCheck::OutsideData;
    if (activity_hours(end - start) < 1)
        return PeriodCheck::ShorterThanOneHour;
    return PeriodCheck::Valid;
}

// Returns the characters from the tenth through the one before the last, counted in UTF-8
// characters; with fewer than 11 the result is empty. A label "Radon 1 (Bq/m3)" gives "Bq/m3".
std::string Unite_Courbe(std::string_view label) {
    // Byte offsets of the characters: every byte that does not continue a UTF-8 sequence.
    std::vector<size_t> starts;
    for (size_t i = 0; i < label.size(); ++i)
        if ((static_cast<unsigned char>(label[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    if (starts.size() < 11)
        return {};
    return std::string(label.substr(starts[9], starts.back() - starts[9]));
}

// Keeps the points whose whole-second time lies in [start, end], bounds included; value keeps its
// default when no point falls inside.
ActivityMean Moyenne_Av(SeriesView curve, long long start, long long end, Curve* highlight) {
    ActivityMean mean;
    double sum = 0;
    for (size_t i = 0; i < curve.size(); ++i) {
        const long long t = whole_seconds(curve.x[i]);
        if (t < start || t > end)
            continue;
        sum += curve.y[i];
        ++mean.points;
        if (highlight)
            highlight->append(curve.x[i], curve.y[i]);
    }
    if (mean.points > 0)
        mean.value = sum / static_cast<double>(mean.points);
    return mean;
}

// Counts loaded zero points whose instant lies in the same inclusive range the means use.
size_t zero_points_in(const Measurement& m, long long start, long long end) {
    size_t count = 0;
    for (const size_t i : m.zeroPoints) {
        const long long t = whole_seconds(m.instants[i]);
        count += t >= start && t <= end ? 1 : 0;
    }
    return count;
}

std::string zero_points_warning(const Measurement& m, long long start, long long end) {
    const size_t count = zero_points_in(m, start, end);
    if (count == 0)
        return {};
    return "Attention : " + std::to_string(count) +
           " point(s) à zéro placé(s) au chargement entrent dans les moyennes.";
}

// The channel is 1 to 3; its coefficient and background are per channel, while the background time
// is the Rn1 entry for all three. The test !(x > 0) also refuses NaN; the coefficient is not
// range-checked.
DetectionConstants detection_constants(const ProbeHeader& header, int channel,
                                       const HeaderLabelTable& labels) {
    const int k = channel - 1;
    DetectionConstants c;
    c.coefficient = header_decimal(header, entry::RadonCoefficient[k], labels);
    c.background = header_decimal(header, entry::RadonBackground[k], labels);
    c.backgroundTime = header_decimal(header, entry::Rn1BackgroundTime, labels);
    if (!(c.backgroundTime > 0))
        refuse_entry(header, entry::Rn1BackgroundTime, labels, "doit être supérieur à 0");
    if (c.background < 0)
        refuse_entry(header, entry::RadonBackground[k], labels, "ne peut pas être négatif");
    return c;
}

// The hours must be above zero; ApplyActivity only calls this for a period of at least one hour.
// The limit is divided by 1000 for Bq/l.
double Calcul_Sd(long long hours, const DetectionConstants& k, std::string_view unit) {
    const double t = static_cast<double>(hours);
    const double limit =
        2 * k.coefficient *
        (1 / t + std::sqrt(1 / (t * t) + (1 / t + 1 / k.backgroundTime) * k.background));
    return unit == "Bq/l" ? limit / 1000 : limit;
}

// Adds the counting uncertainty, corrected by the humidity factor, and the calibration share of
// the mean in quadrature.
double mean_uncertainty(const CountingTerms& n, const DetectionConstants& k, double mean,
                        double relativeCalibration) {
    const double rateUncertainty =
        std::sqrt(n.counts / (n.hours * n.hours) + k.background / k.backgroundTime);
    const double counting = k.coefficient * rateUncertainty / n.humidityFactor;
    const double calibration = mean * relativeCalibration;
    return std::sqrt(counting * counting + calibration * calibration);
}

// No point takes precedence over below-limit, which takes precedence over the rounded mean.
std::string mean_field_text(const ChannelActivity& result, const ActivityTexts& texts) {
    if (result.mean.points == 0)
        return texts.noPoint;
    if (result.belowLimit())
        return texts.belowLimit;
    return format_whole_number(result.mean.value) + " " + result.unit;
}

std::string limit_field_text(const ChannelActivity& result) {
    return format_whole_number(result.limit) + " " + result.unit;
}

// Channel k matches name 2k (2, 4, 6) or 20+k (21, 22, 23); 0 means not a concentration curve.
int concentration_channel(std::string_view label, const MeasureNameTable& names) {
    for (int k = 1; k <= 3; ++k)
        if (label == names[static_cast<size_t>(2 * k)] ||
            label == names[static_cast<size_t>(20 + k)])
            return k;
    return 0;
}

// hours and check are always filled; for an invalid period no channel is computed.
ActivityResult ApplyActivity(const ActivityRequest& request, const ProbeHeader& header,
                             const MeasureNameTable& names, const HeaderLabelTable& labels) {
    ActivityResult result;
    result.hours = activity_hours(request.end - request.start);
    result.check = check_activity_period(request.start, request.end, request.bounds);
    if (result.check != PeriodCheck::Valid)
        return result;

    // Every constant a curve will need is read before any mean is taken: an unusable one
    // stops the whole computation, with nothing half shown.
    std::array<std::optional<DetectionConstants>, 3> constants;
    for (int w = 0; w < CurveWindowCount; ++w) {
        if (!request.windows[w])
            continue;
        for (const ActivityCurve& curve : request.curves[w]) {
            const int k = concentration_channel(curve.label, names);
            if (k != 0 && !constants[k - 1])
                constants[k - 1] = detection_constants(header, k, labels);
        }
    }

    // Runs over the same windows and curves as the first pass, so constants[k - 1] is set for
    // every k reached here. Two curves of one channel both get highlighted, but the later one's
    // mean and unit overwrite the earlier.
    for (int w = 0; w < CurveWindowCount; ++w) {
        if (!request.windows[w])
            continue;
        for (int c = 0; c < CurvesPerWindow; ++c) {
            const ActivityCurve& curve = request.curves[w][c];
            const int k = concentration_channel(curve.label, names);
            if (k == 0)
                continue;
            ChannelActivity& channel = result.channels[k - 1];
            channel.computed = true;
            channel.unit = Unite_Courbe(curve.label);
            result.highlighted[w][c] = true;
            channel.mean = Moyenne_Av(curve.points, request.start, request.end,
                                      request.withHighlights ? &result.highlights[w][c] : nullptr);
            // The limit uses whole hours of the period, not its exact length.
            channel.limit = Calcul_Sd(result.hours, *constants[k - 1], channel.unit);
            // Values each within a number can still add up past one.
            if (!std::isfinite(channel.mean.value) || !std::isfinite(channel.limit))
                throw ConversionError(
                    "La moyenne ou la limite de détection de " + curve.label +
                    " dépasse ce que le calcul peut contenir (coefficient et bruit de fond, "
                    "entrées " +
                    entry_number(entry::RadonCoefficient[k - 1]) + " et " +
                    entry_number(entry::RadonBackground[k - 1]) + " de l'en-tête)");
        }
    }
    return result;
}

} // namespace talvex
