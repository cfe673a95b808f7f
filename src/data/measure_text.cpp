#include "data/measure_text.h"

#include "base/conversion_error.h"
#include "data/instant.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <optional>

namespace talvex {

std::string_view next_field(std::string_view& rest) {
    const size_t blank = rest.find(' ');
    if (blank == std::string_view::npos) {
        std::string_view field = rest;
        rest = {};
        return field;
    }
    std::string_view field = rest.substr(0, blank);
    rest.remove_prefix(blank + 1);
    return field;
}

std::string quoted(std::string_view text) {
    constexpr size_t shown = 40;
    std::string s(text.substr(0, shown));
    if (text.size() > shown)
        s += "...";
    return "'" + s + "'";
}

namespace {

// Findings are the exception: recorded out of the measure loop, which stays as lean for a
// clean file as it was.

// A numbering break starting at `line`; `previousInstant` is the previous line's instant
// when it read. Returns the finding kept, for its zero points, or null.
[[gnu::cold, gnu::noinline]] LoadFinding* record_break(LoadFindings& findings, long line,
                                                       std::int64_t from, std::int64_t to,
                                                       std::string_view date, std::string_view time,
                                                       const double* previousInstant) {
    LoadFinding f;
    f.kind = FindingKind::NumberingBreak;
    f.line = line;
    f.fromNumber = from;
    f.toNumber = to;
    const __int128 missing = static_cast<__int128>(to) - from - 1;
    f.missing = missing <= 0          ? 0
                : missing > INT64_MAX ? INT64_MAX
                                      : static_cast<std::int64_t>(missing);
    const auto instant = parse_date_time(date, time);
    if (instant && previousInstant)
        f.gapDays = *instant - *previousInstant;
    f.zeroPoints = 1;
    return findings.record(std::move(f)) ? &findings.kept.back() : nullptr;
}

[[gnu::cold, gnu::noinline]] void record_unreadable_instant(LoadFindings& findings, long line,
                                                            std::string_view date,
                                                            std::string_view time,
                                                            double placedAt) {
    LoadFinding f;
    f.kind = FindingKind::UnreadableInstant;
    f.line = line;
    f.text = std::string(date) + ' ' + std::string(time);
    f.instant = placedAt;
    findings.record(std::move(f));
}

[[gnu::cold, gnu::noinline]] void record_backwards(LoadFindings& findings, long line,
                                                   double instant, double previous,
                                                   long previousLine) {
    LoadFinding f;
    f.kind = FindingKind::InstantBackwards;
    f.line = line;
    f.instant = instant;
    f.previousInstant = previous;
    f.previousLine = previousLine;
    findings.record(std::move(f));
}

[[gnu::cold, gnu::noinline]] void record_unreadable_value(LoadFindings& findings, long line,
                                                          int series, std::string_view text,
                                                          double replacement) {
    LoadFinding f;
    f.kind = FindingKind::UnreadableValue;
    f.line = line;
    f.series = series;
    f.text = std::string(text);
    f.replacement = replacement;
    findings.record(std::move(f));
}

// Recorded when the second measure is read, and put in line order: before whatever that
// second line itself brought.
[[gnu::cold, gnu::noinline]] void record_humidity(LoadFindings& findings, long firstLine,
                                                  double read, double replacement) {
    LoadFinding f;
    f.kind = FindingKind::HumidityReplaced;
    f.line = firstLine;
    f.value = read;
    f.replacement = replacement;
    auto& kept = findings.kept;
    if (!findings.record(std::move(f)))
        return;
    auto at = std::prev(kept.end());
    while (at != kept.begin() && std::prev(at)->line > firstLine)
        --at;
    std::rotate(at, std::prev(kept.end()), kept.end());
}

} // namespace

namespace {

// The largest count each raw field of a measure line can hold: the width of its field in
// the probe's 25-byte record, the wider one where the firmware versions differ (pressure
// 16 or 24 bits, temperature 32 or 24).
constexpr double RawFieldLargest[RawSeriesCount] = {
    16777215,   // pression
    4294967295, // température
    255,        // tension pile
    65535,      // humidité
    16777215,   // radon 1
    65535,      // radon 2
    65535,      // radon 3
    255,        // pluviométrie
    255,        // état
};

[[noreturn, gnu::cold, gnu::noinline]] void refuse_raw_value(const std::string& fileName,
                                                            long line, int series,
                                                            std::string_view text) {
    static const char* const names[RawSeriesCount] = {
        "pression", "température", "tension pile", "humidité", "radon 1",
        "radon 2",  "radon 3",     "pluviométrie", "état"};
    char largest[24];
    std::snprintf(largest, sizeof largest, "%.0f", RawFieldLargest[series]);
    throw ConversionError(fileName, line,
                          "La valeur brute de " + std::string(names[series]) + " " + quoted(text) +
                              " n'est pas un entier utilisable (de 0 à " + largest + ")");
}

} // namespace

MeasureLoadReport parse_measures(std::string_view text, const std::string& fileName,
                                 Measurement& into, const ProgressCallback& progress,
                                 long lineOffset, const ReadPast& readPast) {
    MeasureLoadReport report;
    const std::int64_t expectedCount = into.header.integer(entry::MeasureCount);

    // The period is needed only to place zero points; it is converted on first use so that
    // a file without breaks loads whatever entry 46 holds. A period no probe can hold would
    // put the zero points centuries away (or overflow the instants): refused.
    bool periodKnown = false;
    double periodDays = 0;
    auto period = [&]() {
        if (!periodKnown) {
            const std::int64_t minutes = into.header.integer(entry::Period);
            if (minutes < 1 || minutes > 240)
                throw ConversionError(fileName, 0,
                                      "La période de mesure '" + into.header.value(entry::Period) +
                                          "' (entrée 46 de l'en-tête) doit être de 1 à 240 "
                                          "minutes pour placer les mesures manquantes");
            periodDays = static_cast<double>(minutes) / MinutesPerDay;
            periodKnown = true;
        }
        return periodDays;
    };

    into.instants.clear();
    into.findings.clear();
    into.zeroPoints.clear();
    for (auto& series : into.raw)
        series.clear();
    for (auto& series : into.calculated)
        series.clear();
    const size_t estimate = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    // Reserved once, each on large pages when it is large: a million measures would
    // otherwise fault in some twenty thousand small pages.
    auto reserve = [estimate](std::vector<double>& series) {
        series.reserve(estimate);
        prefer_large_pages(series.data(), series.capacity() * sizeof(double));
    };
    reserve(into.instants);
    for (auto& series : into.raw)
        reserve(series);

    std::array<double, RawSeriesCount> lastGood{};
    double T = 0;
    // The expected measure number, wider than the numbers read: the number after the
    // largest one a line can hold is never reached, and never overflows.
    __int128 E = 0;
    long j = 0;
    int shownPercent = -1;
    bool startKnown = false;
    std::string_view lastDate, lastTime;
    // What the findings need: the line of the first measure, the instant read on the line
    // before (none when it did not read or was a zero point), the last instant read and its
    // line, and the numbering break under way (its zero points are counted on it when it
    // was kept).
    long firstMeasureLine = 0;
    double previousLineInstant = 0;
    bool previousLineRead = false;
    double lastReadInstant = 0;
    long lastReadLine = 0;
    LoadFinding* breakUnderWay = nullptr;
    bool inBreak = false;

    LineReader lines(text);
    std::string_view line;
    lines.next(line); // "MESURES", never interpreted
    // Told every few megabytes only: one comparison per line.
    constexpr size_t ReadPastStep = size_t{4} << 20;
    size_t nextReadPast = readPast ? ReadPastStep : std::string_view::npos;
    while (lines.next(line)) {
        ++j;
        if (lines.offset() > nextReadPast) {
            const auto lineStart = static_cast<size_t>(line.data() - text.data());
            readPast(lineStart);
            nextReadPast = lineStart + ReadPastStep;
        }
        if (progress && expectedCount > 0) {
            const int percent =
                static_cast<int>(std::min<std::int64_t>(j * 100 / expectedCount, 100));
            if (percent != shownPercent) {
                shownPercent = percent;
                progress(percent);
            }
        }

        std::string_view rest = line;
        const std::string_view numberText = next_field(rest);
        std::int64_t number = 0;
        if (!parse_integer(numberText, number))
            throw ConversionError(fileName, lines.lineNumber() + lineOffset,
                                  quoted(numberText) + " n'est pas un numéro de mesure correct");
        lastDate = next_field(rest);
        lastTime = next_field(rest);
        const long fileLine = lines.lineNumber() + lineOffset;

        if (j == 1) {
            E = static_cast<__int128>(number) - 1;
            firstMeasureLine = fileLine;
        }

        auto appendZeroPoint = [&]() {
            T += period();
            into.zeroPoints.push_back(into.instants.size());
            into.instants.push_back(T);
            for (auto& series : into.raw)
                series.push_back(0);
        };

        if (number != E + 1) {
            if (!report.continuityError) {
                report.continuityError = true;
                report.firstBreakLine = fileLine;
            }
            if (inBreak) {
                if (breakUnderWay)
                    ++breakUnderWay->zeroPoints;
            } else {
                // The previous line kept the numbering, so E is its number. Nothing is added
                // to the findings while the break lasts: the pointer holds.
                breakUnderWay = record_break(into.findings, fileLine, static_cast<std::int64_t>(E),
                                             number, lastDate, lastTime,
                                             previousLineRead ? &previousLineInstant : nullptr);
                inBreak = true;
            }
            previousLineRead = false;
            ++E;
            appendZeroPoint();
            continue;
        }
        inBreak = false;
        E = number;
        const auto instant = parse_date_time(lastDate, lastTime);
        previousLineRead = instant.has_value();
        previousLineInstant = instant.value_or(0);
        if (!instant) {
            appendZeroPoint();
            record_unreadable_instant(into.findings, fileLine, lastDate, lastTime, T);
            continue;
        }
        T = *instant;
        if (T < lastReadInstant && lastReadLine != 0)
            record_backwards(into.findings, fileLine, T, lastReadInstant, lastReadLine);
        lastReadInstant = T;
        lastReadLine = fileLine;
        if (!startKnown) {
            // Normally the first line; when the first line's instant is unreadable the first
            // readable one bounds the data instead of the year 1899.
            startKnown = true;
            into.StartAll = T;
        }
        into.instants.push_back(T);
        for (int s = 0; s < RawSeriesCount; ++s) {
            double value = 0;
            const std::string_view field = next_field(rest);
            if (parse_decimal(field, value)) {
                // A number the probe's record cannot hold (a fraction, a negative, one past
                // its field's width) would end as INF or as a plausible wrong value.
                if (!(value >= 0 && value <= RawFieldLargest[s]) ||
                    static_cast<double>(static_cast<std::int64_t>(value)) != value)
                    refuse_raw_value(fileName, fileLine, s, field);
                lastGood[static_cast<size_t>(s)] = value;
            } else
                record_unreadable_value(into.findings, fileLine, s, field,
                                        lastGood[static_cast<size_t>(s)]);
            into.raw[static_cast<size_t>(s)].push_back(lastGood[static_cast<size_t>(s)]);
        }
        auto& humidity = into.raw[Raw_Series_Humidite];
        if (E == 2 && humidity.size() >= 2) {
            // Told only when the value changes.
            if (humidity[0] != humidity[1])
                record_humidity(into.findings, firstMeasureLine, humidity[0], humidity[1]);
            humidity[0] = humidity[1];
        }
    }

    if (!startKnown)
        into.StartAll = into.instants.empty() ? 0 : into.instants.front();
    const auto end = j > 0 ? parse_date_time(lastDate, lastTime) : std::nullopt;
    into.EndAll = end ? *end : (into.instants.empty() ? into.StartAll : into.instants.back());
    if (into.EndAll < into.StartAll)
        into.EndAll = into.StartAll;
    into.StartSelection = into.ActivityStart = into.StartAll;
    into.EndSelection = into.ActivityEnd = into.EndAll;
    return report;
}


MeasureLoadReport parse_measure_text(std::string_view text, const std::string& fileName,
                                     Measurement& into, const ProgressCallback& progress,
                                     long lineOffset) {
    return parse_measures(text, fileName, into, progress, lineOffset, {});
}

MeasureLineStart measure_line_start(std::string_view line) {
    MeasureLineStart start;
    std::string_view rest = line;
    std::int64_t number = 0;
    if (parse_integer(next_field(rest), number))
        start.number = number;
    const std::string_view date = next_field(rest);
    const std::string_view time = next_field(rest);
    start.instant = parse_date_time(date, time);
    return start;
}

} // namespace talvex
