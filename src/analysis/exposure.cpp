/*
 * Parses occupancy schedules, makes one pass over a calculated measurement to build per-channel
 * exposure figures, and formats those figures for output. parse_schedule splits the text into
 * groups on ';'. In each group, the days are read from the text before the first digit and the
 * hour ranges from the rest, and each range is added to every named weekday. compute_exposure
 * first checks the series sizes and the calibrated channels. It then walks the instants, skipping
 * those outside the period and the zero points, and adds into local sums indexed like
 * result.channels; after the loop it turns those sums into means. exposure_curve and
 * measure_interruptions apply the same whole-second period test, and daily_ranges reduces a curve
 * to one summary per day.
 */
#include "analysis/exposure.h"

#include "analysis/activity.h"
#include "analysis/calculation.h"
#include "analysis/result_checks.h"
#include "base/conversion_error.h"
#include "data/instant.h"
#include "data/number_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace talvex {

namespace {

constexpr int MinutesInDay = 24 * 60;

// The two-letter day names, Monday first: French, then English.
constexpr const char* FrenchDays[DaysPerWeek] = {"lu", "ma", "me", "je", "ve", "sa", "di"};
// "sa" sits at the same index in both lists, so it reads as Saturday in either language.
constexpr const char* EnglishDays[DaysPerWeek] = {"mo", "tu", "we", "th", "fr", "sa", "su"};

// Marked noreturn so callers can dereference their optionals right after an if that calls it, as
// read_range and read_days do.
[[noreturn]] void refuse(const std::string& part, const std::string& why) {
    throw ConversionError("Horaire d'occupation incorrect : '" + part + "' " + why);
}

// Removes every space and tab, not only the outer ones, so "lu - ve 08 : 00" becomes "lu-ve08:00".
// That is why parse_schedule finds the hours at the first digit rather than at a blank.
std::string without_blanks(std::string_view text) {
    std::string kept;
    for (char c : text)
        if (c != ' ' && c != '\t')
            kept += c;
    return kept;
}

// Keeps empty parts: "a,,b" gives "a", "", "b", and "" gives one empty part. The parts are views
// into `text`, so the caller's string must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

// Compares case-insensitively and accepts exactly two characters, returning 0 (Monday) to 6.
std::optional<int> day_number(std::string_view name) {
    if (name.size() != 2)
        return std::nullopt;
    const std::string lower{static_cast<char>(std::tolower(static_cast<unsigned char>(name[0]))),
                            static_cast<char>(std::tolower(static_cast<unsigned char>(name[1])))};
    for (int d = 0; d < DaysPerWeek; ++d)
        if (lower == FrenchDays[d] || lower == EnglishDays[d])
            return d;
    return std::nullopt;
}

// "lu-ve", "sa", "lu,me,ve": the weekdays named.
std::array<bool, DaysPerWeek> read_days(std::string_view text) {
    std::array<bool, DaysPerWeek> days{};
    for (std::string_view item : split(text, ',')) {
        const size_t dash = item.find('-');
        const auto first = day_number(item.substr(0, dash));
        const auto last =
            dash == std::string_view::npos ? first : day_number(item.substr(dash + 1));
        // A range must run forward within one week: "ve-lu" is refused, and so are "lu-" (empty
        // second name) and "lu-ma-me" (the second part "ma-me" is not two letters).
        if (!first || !last || *last < *first)
            refuse(std::string(item), "n'est pas un jour ni une suite de jours du lundi vers le "
                                      "dimanche (lu ma me je ve sa di, ou mo tu we th fr sa su)");
        // A day named twice, as in "lu-me,ma", is just set again.
        for (int d = *first; d <= *last; ++d)
            days[static_cast<size_t>(d)] = true;
    }
    return days;
}

// "8:00", "08:00", "24:00": minutes from 00:00.
std::optional<int> read_time(std::string_view text) {
    const size_t colon = text.find(':');
    // The colon must be at position 1 or 2, followed by exactly two minute digits, so "8:00" and
    // "08:00" pass while "800", "8:0" and "108:00" do not.
    if (colon == std::string_view::npos || colon == 0 || colon > 2 || text.size() != colon + 3)
        return std::nullopt;
    int hours = 0, minutes = 0;
    for (auto [digits, value] :
         {std::pair{text.substr(0, colon), &hours}, {text.substr(colon + 1), &minutes}}) {
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), *value);
        if (error != std::errc() || end != digits.data() + digits.size())
            return std::nullopt;
    }
    // 24:00 is the only hour-24 time accepted and gives 1440, the end of the day.
    if (minutes > 59 || hours > 24 || (hours == 24 && minutes != 0))
        return std::nullopt;
    return hours * 60 + minutes;
}

// The start must be strictly before the end, so a range cannot cross midnight: "22:00-06:00" is
// refused, and "08:00-18:00" gives {480, 1080}.
OccupancySchedule::Range read_range(std::string_view text) {
    const size_t dash = text.find('-');
    const auto start = read_time(text.substr(0, dash));
    const auto end =
        dash == std::string_view::npos ? std::nullopt : read_time(text.substr(dash + 1));
    if (!start || !end || *start >= *end)
        refuse(std::string(text),
               "n'est pas une plage horaire hh:mm-hh:mm de 00:00 à 24:00, le début "
               "avant la fin");
    return {*start, *end};
}

// MeasureMean holds only a count and a mean, so the running sum lives beside it in Sums until
// mean_of divides it.
void add_measure(MeasureMean& into, double& sum, double value) {
    ++into.measures;
    sum += value;
}

std::optional<double> mean_of(size_t measures, double sum) {
    if (measures == 0)
        return std::nullopt;
    return sum / static_cast<double>(measures);
}

// The 512-byte buffer leaves room for any double in fixed notation. For example, -0.001 with two
// decimals is written "-0.00" by to_chars, and the sign is then dropped.
std::string fixed_text(double value, int decimals) {
    char text[512];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    std::string written(text, result.ptr);
    // "-0.00" says nothing more than "0.00".
    if (written.front() == '-' && written.find_first_not_of("-0.") == std::string::npos)
        written.erase(0, 1);
    return written;
}

// The concentrations in Bq/m³ of radon channel 1, 2 or 3, as the conversion writes them.
const std::vector<double>& radon_activities(const Measurement& m, int channel) {
    // The Bq/m³ series of the three channels are two apart: channel 2 is Calc_Series_Radon1Bq + 2.
    return m.calculated[static_cast<size_t>(Calc_Series_Radon1Bq + 2 * (channel - 1))];
}

} // namespace

int weekday_of(double instant) {
    // 30/12/1899, day 0, was a Saturday.
    const long day = split_instant(instant).day;
    // Day 0 gives 5 (Saturday). Adding 7 after the first % keeps days before day 0 in range: day
    // -1 gives 4 (Friday), and day -6 gives 6.
    return static_cast<int>(((day + 5) % DaysPerWeek + DaysPerWeek) % DaysPerWeek);
}

// Compares seconds with minutes × 60, with the end excluded: under 08:00-18:00, 17:59:59 is
// occupied and 18:00:00 is not. `weekday` must be 0 to 6.
bool OccupancySchedule::occupied(int weekday, long secondOfDay) const {
    for (const Range& r : days[static_cast<size_t>(weekday)])
        if (secondOfDay >= r.start * 60L && secondOfDay < r.end * 60L)
            return true;
    return false;
}

// Blank groups are skipped, so a trailing ';' is accepted, but a text with no group at all throws.
// Overlapping ranges are kept as they are, since occupied only asks whether any range holds.
OccupancySchedule parse_schedule(std::string_view text) {
    OccupancySchedule schedule;
    bool anyGroup = false;
    for (std::string_view written : split(text, ';')) {
        const std::string group = without_blanks(written);
        if (group.empty())
            continue;
        anyGroup = true;
        // The days come before the first digit, the hours from it on.
        const size_t hoursAt = group.find_first_of("0123456789");
        if (hoursAt == std::string::npos)
            refuse(group, "n'a pas de plage horaire");
        if (hoursAt == 0)
            refuse(group, "ne dit pas les jours");
        const auto days = read_days(std::string_view(group).substr(0, hoursAt));
        // A trailing ',' leaves an empty item, which is refused rather than ignored.
        for (std::string_view item : split(std::string_view(group).substr(hoursAt), ',')) {
            if (item.empty())
                refuse(group, "a une plage horaire vide");
            const OccupancySchedule::Range range = read_range(item);
            for (int d = 0; d < DaysPerWeek; ++d)
                if (days[static_cast<size_t>(d)])
                    schedule.days[static_cast<size_t>(d)].push_back(range);
        }
    }
    if (!anyGroup)
        throw ConversionError("L'horaire d'occupation est vide");
    return schedule;
}

// The calculated series 1, 3 and 5 must have one value per instant. This is checked before the
// period, so an uncalculated measurement throws even when the period is reversed.
ExposureResult compute_exposure(const Measurement& m, int sensorMask,
                                const ExposureRequest& request) {
    ExposureResult result;
    for (size_t k = 1; k <= 3; ++k)
        if (m.calculated[2 * k - 1].size() != m.size())
            throw ConversionError("Les valeurs de la mesure ne sont pas calculées");
    if (request.start > request.end) {
        result.check = ExposureCheck::StartAfterEnd;
        return result;
    }
    result.uncalibrated = uncalibrated_channels(m.header, sensorMask);
    for (int k = 1; k <= 3; ++k) {
        if ((sensorMask & (1 << (k - 1))) && channel_calibrated(m.header, k)) {
            result.channels.emplace_back();
            result.channels.back().channel = k;
        }
    }
    // Channels in the mask that all lack a coefficient give NoCalibratedChannel; a mask with no
    // radon bit (bits 0 to 2) gives NoRadonChannel.
    if (result.channels.empty()) {
        result.check = result.uncalibrated.empty() ? ExposureCheck::NoRadonChannel
                                                   : ExposureCheck::NoCalibratedChannel;
        return result;
    }
    // Raw counts are required only for the channels that were kept.
    for (const ChannelExposure& c : result.channels)
        if (m.raw[static_cast<size_t>(Raw_Series_Radon1 + c.channel - 1)].size() != m.size())
            throw ConversionError("Les comptages bruts de la mesure ne sont pas chargés");
    // The factor each activity was divided by, for the uncertainty's counting term.
    const bool humidityCorrected =
        (sensorMask & sensor::HumidityCorrection) && (sensorMask & sensor::Humidity);
    HumidityCoefficients humidity;
    if (humidityCorrected) {
        if (m.calculated[Calc_Series_Temperature].size() != m.size() ||
            m.calculated[Calc_Series_Humidite].size() != m.size())
            throw ConversionError("Les valeurs de la mesure ne sont pas calculées");
        humidity = humidity_coefficients(m.header);
    }
    double factorSum = 0;

    // One Sums per kept channel, at the same index c as result.channels, values and counts.
    struct Sums {
        double all = 0, occupied = 0, unoccupied = 0, counts = 0;
        size_t above = 0;
        std::array<double, HoursPerDay> weekday{}, weekend{};
    };
    std::vector<Sums> sums(result.channels.size());
    std::vector<const std::vector<double>*> values, counts;
    for (const ChannelExposure& c : result.channels) {
        values.push_back(&radon_activities(m, c.channel));
        counts.push_back(&m.raw[static_cast<size_t>(Raw_Series_Radon1 + c.channel - 1)]);
    }

    size_t measures = 0;
    bool anyMeasure = false;
    // A single iterator walks m.zeroPoints alongside i, so the indices must be ascending and
    // without repeats. It advances before the period test, so zero points outside the period are
    // passed over too.
    auto nextZero = m.zeroPoints.begin();
    for (size_t i = 0; i < m.size(); ++i) {
        const bool zeroPoint = nextZero != m.zeroPoints.end() && *nextZero == i;
        if (zeroPoint)
            ++nextZero;
        const double instant = m.instants[i];
        const DaySeconds t = split_instant(instant);
        // The instant is turned into whole seconds since day 0 so it can be compared with
        // request.start and request.end, both ends included.
        const long long seconds = static_cast<long long>(t.day) * 86400 + t.seconds;
        if (seconds < request.start || seconds > request.end)
            continue;
        if (zeroPoint)
            continue;
        ++measures;
        // first and last take the minimum and maximum instant, so they stay right even if the
        // instants are not in order.
        if (!anyMeasure || instant < result.first)
            result.first = instant;
        if (!anyMeasure || instant > result.last)
            result.last = instant;
        anyMeasure = true;

        const int weekday = weekday_of(instant);
        // The hour slot is the second of the day divided by 3600: 13:45 goes into slot 13.
        const size_t hour = static_cast<size_t>(t.seconds / 3600);
        const bool occupied = request.schedule.occupied(weekday, t.seconds);
        if (humidityCorrected)
            factorSum += humidity_factor(humidity, m.calculated[Calc_Series_Temperature][i],
                                         m.calculated[Calc_Series_Humidite][i]);
        for (size_t c = 0; c < result.channels.size(); ++c) {
            ChannelExposure& channel = result.channels[c];
            Sums& s = sums[c];
            const double v = (*values[c])[i];
            s.all += v;
            s.counts += (*counts[c])[i];
            // The strict > keeps the earliest instant when the highest value occurs more than
            // once.
            if (!channel.maxValue || v > *channel.maxValue) {
                channel.maxValue = v;
                channel.maxInstant = instant;
            }
            if (v > request.reference)
                ++s.above;
            if (occupied)
                add_measure(channel.occupied, s.occupied, v);
            else
                add_measure(channel.unoccupied, s.unoccupied, v);
            if (is_weekend(weekday))
                add_measure(channel.profile.weekend[hour], s.weekend[hour], v);
            else
                add_measure(channel.profile.weekday[hour], s.weekday[hour], v);
        }
    }

    // The excluded count covers the whole period and is the same for every channel.
    const size_t excluded = zero_points_in(m, request.start, request.end);
    for (size_t c = 0; c < result.channels.size(); ++c) {
        ChannelExposure& channel = result.channels[c];
        const Sums& s = sums[c];
        channel.measures = measures;
        channel.excluded = excluded;
        // Values each within a number can still add up past one.
        if (!std::isfinite(s.all))
            throw ConversionError("La moyenne de Radon " + std::to_string(channel.channel) +
                                  " dépasse ce que le calcul peut contenir");
        channel.mean = mean_of(measures, s.all);
        channel.counts = s.counts;
        if (humidityCorrected && measures > 0)
            channel.humidityFactor = factorSum / static_cast<double>(measures);
        channel.occupied.mean = mean_of(channel.occupied.measures, s.occupied);
        channel.unoccupied.mean = mean_of(channel.unoccupied.measures, s.unoccupied);
        // For example, an occupied mean of 450 and a whole mean of 300 give a ratio of 1.5. There
        // is no ratio when either mean is missing or the whole mean is 0.
        if (channel.occupied.mean && channel.mean && *channel.mean != 0)
            channel.ratio = *channel.occupied.mean / *channel.mean;
        if (measures > 0)
            channel.aboveReference = static_cast<double>(s.above) / static_cast<double>(measures);
        for (int h = 0; h < HoursPerDay; ++h) {
            MeasureMean& weekday = channel.profile.weekday[static_cast<size_t>(h)];
            MeasureMean& weekend = channel.profile.weekend[static_cast<size_t>(h)];
            weekday.mean = mean_of(weekday.measures, s.weekday[static_cast<size_t>(h)]);
            weekend.mean = mean_of(weekend.measures, s.weekend[static_cast<size_t>(h)]);
        }
    }
    // With no measure, the channels are still returned, with their excluded counts and empty
    // means.
    if (measures == 0)
        result.check = ExposureCheck::NoMeasure;
    return result;
}

// Uncalibrated notices are always given. The maintenance notice is given only for a Valid result,
// because result.last is 0 otherwise.
std::vector<std::string> exposure_notices(const ExposureResult& result,
                                          const ProbeHeader& header) {
    std::vector<std::string> notices;
    for (const int k : result.uncalibrated)
        notices.push_back(uncalibrated_channel_notice(k));
    if (result.check == ExposureCheck::Valid)
        if (const auto month = overdue_maintenance(header, result.last))
            notices.push_back(overdue_maintenance_notice(*month));
    return notices;
}

std::string exposure_refusal(ExposureCheck check) {
    switch (check) {
    case ExposureCheck::Valid:
        return {};
    case ExposureCheck::StartAfterEnd:
        return "Le début de la période est postérieur à sa fin";
    case ExposureCheck::NoRadonChannel:
        return "Le type de sonde n'a aucune voie radon";
    case ExposureCheck::NoMeasure:
        return "Aucune mesure dans la période";
    case ExposureCheck::NoCalibratedChannel:
        return "Aucune voie radon de la sonde n'est étalonnée : il n'y a aucun résultat";
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}

// The measuring time in hours is measures × period / 60: 168 measures with a period of 60 give T =
// 168. The !(hours > 0) test also catches NaN, and a channel without a mean counts as 0.
double expanded_uncertainty(const ChannelExposure& c, const ProbeHeader& header,
                            double calibrationPercent, const HeaderLabelTable& labels) {
    const DetectionConstants constants = detection_constants(header, c.channel, labels);
    const double period = header.decimal(entry::Period);
    const CountingTerms counting{c.counts, static_cast<double>(c.measures) * period / 60,
                                 c.humidityFactor};
    const double u =
        mean_uncertainty(counting, constants, c.mean.value_or(0), calibrationPercent / 100);
    if (!std::isfinite(u) || !(counting.hours > 0))
        throw ConversionError("L'incertitude de la moyenne de Radon " +
                              std::to_string(c.channel) +
                              " dépasse ce que le calcul peut contenir (coefficient, bruit de "
                              "fond, période et facteur d'humidité de l'en-tête)");
    return 2 * u;
}

std::string mean_with_uncertainty_text(double mean, double expanded) {
    return format_whole_number(mean) + " ± " + format_whole_number(expanded) + " Bq/m³ (k = 2)";
}

std::string concentration_text(const std::optional<double>& value) {
    if (!value)
        return MissingFigure;
    return format_whole_number(*value) + " Bq/m³";
}

std::string ratio_text(const std::optional<double>& ratio) {
    // A ratio of 1.5 is written "1.50", and a fraction of 0.125 is written "12.5 %".
    return ratio ? fixed_text(*ratio, 2) : MissingFigure;
}

std::string percentage_text(const std::optional<double>& fraction) {
    return fraction ? fixed_text(*fraction * 100, 1) + " %" : MissingFigure;
}

std::string reference_level_text(double reference) {
    return format_number(reference) + " Bq/m³";
}

// Zero points inside the period stay in the curve as NaN so the chart breaks the line there. As in
// compute_exposure, m.zeroPoints must be ascending.
Curve exposure_curve(const Measurement& m, int channel, const ExposureRequest& request) {
    Curve curve;
    const std::vector<double>& values = radon_activities(m, channel);
    auto nextZero = m.zeroPoints.begin();
    for (size_t i = 0; i < m.size(); ++i) {
        const bool zeroPoint = nextZero != m.zeroPoints.end() && *nextZero == i;
        if (zeroPoint)
            ++nextZero;
        const long long seconds = whole_seconds(m.instants[i]);
        if (seconds < request.start || seconds > request.end)
            continue;
        curve.append(m.instants[i],
                     zeroPoint ? std::numeric_limits<double>::quiet_NaN() : values[i]);
    }
    return curve;
}

// Zero points whose indices follow each other merge into one stretch: indices 10, 11 and 12 give
// one stretch with 3 values, while 10 and 12 give two. Points outside the period are skipped
// without updating `previous`.
std::vector<MeasureInterruption> measure_interruptions(const Measurement& m,
                                                       const ExposureRequest& request) {
    std::vector<MeasureInterruption> stretches;
    size_t previous = 0;
    for (const size_t i : m.zeroPoints) {
        const long long seconds = whole_seconds(m.instants[i]);
        if (seconds < request.start || seconds > request.end)
            continue;
        if (!stretches.empty() && previous + 1 == i) {
            stretches.back().last = m.instants[i];
            ++stretches.back().values;
        } else {
            stretches.push_back({m.instants[i], m.instants[i], 1});
        }
        previous = i;
    }
    return stretches;
}

// Days are whole day numbers (floor of the instant), and NaN values are skipped, so a day with
// only gaps gives no entry. Each day's mean is written when the next day starts and once more
// after the loop. Values 100 and 200 at 45000.2 and 45000.7 give {45000, 150, 100, 200}. A day
// that comes back after another day starts a second entry.
std::vector<DailyRange> daily_ranges(const Curve& curve) {
    std::vector<DailyRange> days;
    size_t count = 0;
    double sum = 0;
    for (size_t i = 0; i < curve.size(); ++i) {
        const double value = curve.y[i];
        if (std::isnan(value))
            continue;
        const double day = std::floor(curve.x[i]);
        if (days.empty() || days.back().day != day) {
            if (!days.empty())
                days.back().mean = sum / static_cast<double>(count);
            days.push_back({day, 0, value, value});
            count = 0;
            sum = 0;
        }
        DailyRange& d = days.back();
        d.lowest = std::min(d.lowest, value);
        d.highest = std::max(d.highest, value);
        sum += value;
        ++count;
    }
    if (!days.empty())
        days.back().mean = sum / static_cast<double>(count);
    return days;
}

} // namespace talvex
