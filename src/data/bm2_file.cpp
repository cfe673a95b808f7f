#include "data/bm2_file.h"

#include "base/conversion_error.h"
#include "data/instant.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iterator>

namespace talvex {

namespace {

// Lines of a text: the measure lines' offset in the ".bm2" file after a header text.
long line_count(std::string_view text) {
    return static_cast<long>(std::count(text.begin(), text.end(), '\n'));
}

void append_line(std::string& out, std::string_view line) {
    out.append(line);
    out.append("\r\n");
}

// The field that ends at the next blank; the rest of the line follows it.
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

} // namespace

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

std::string continuity_notice(const std::string& fileName, const MeasureLoadReport& report) {
    return ConversionError::describe(fileName, report.firstBreakLine, ContinuityWarning);
}

namespace {

// Where the measure text starts in a ".bm2" text, without copying it: the header lines
// before the first line "MESURES", and that line with every later one.
struct Bm2Parts {
    std::string_view header;
    std::string_view measure; // empty when there is no "MESURES" line
    long headerLines = 0;
};

Bm2Parts locate_parts(std::string_view bm2) {
    LineReader lines(bm2);
    std::string_view line;
    size_t start = 0;
    while (lines.next(line)) {
        if (line == "MESURES")
            return {bm2.substr(0, start), bm2.substr(start), lines.lineNumber() - 1};
        start = lines.offset();
    }
    return {bm2, {}, lines.lineNumber()};
}

void append_lines(std::string& out, std::string_view text) {
    LineReader lines(text);
    std::string_view line;
    while (lines.next(line))
        append_line(out, line);
}

} // namespace

SplitText split_bm2_text(std::string_view bm2) {
    const Bm2Parts parts = locate_parts(bm2);
    SplitText split;
    append_lines(split.header, parts.header);
    if (parts.measure.empty()) {
        append_line(split.measure, "MESURES");
    } else {
        split.measure.reserve(parts.measure.size() + 16);
        append_lines(split.measure, parts.measure);
    }
    return split;
}

namespace {
// The two working files are one measurement: replaced together or not at all, so that
// "Enregistrer Sous" never joins a new header to the old measures.
void write_working_pair(const SplitText& texts, const fs::path& headerFile,
                        const fs::path& measureFile) {
    write_files_together({{headerFile, [&](std::ostream& out) { out << texts.header; }},
                          {measureFile, [&](std::ostream& out) { out << texts.measure; }}});
}
} // namespace

void Dispatch_bm2file(const fs::path& bm2, const fs::path& headerFile,
                      const fs::path& measureFile) {
    write_working_pair(split_bm2_text(read_file_bytes(bm2)), headerFile, measureFile);
}

ProbeHeader parse_header_text(std::string_view text, const std::string& fileName) {
    ProbeHeader header;
    LineReader lines(text);
    std::string_view line;
    lines.next(line); // "HEADER", never interpreted
    while (lines.next(line)) {
        int index = 0;
        const auto digits = line.substr(0, 2);
        const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size())
            throw ConversionError(fileName, lines.lineNumber(),
                                  quoted(digits) + " n'est pas un index d'en-tête correct");
        if (index < 0 || index >= HeaderEntryCount)
            continue;
        std::string_view rest = line.size() > 3 ? line.substr(3) : std::string_view{};
        const size_t keyEnd = std::min(rest.find(';'), rest.size());
        const std::string_view key = rest.substr(0, keyEnd);
        rest = keyEnd < rest.size() ? rest.substr(keyEnd + 1) : std::string_view{};
        const std::string_view value = rest.substr(0, std::min(rest.find(';'), rest.size()));
        header.set(index, std::string(key), std::string(value));
    }
    return header;
}

ProbeHeader Load_Probe_Param(const fs::path& headerFile) {
    return parse_header_text(read_file_bytes(headerFile), display_name(headerFile));
}

namespace {

// Called with the offset in the measure text of the line being read: everything before it
// is never looked at again.
using ReadPast = std::function<void(size_t offset)>;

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
            if (parse_decimal(field, value))
                lastGood[static_cast<size_t>(s)] = value;
            else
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

} // namespace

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

MeasureLoadReport Load_Probe_Measures(const fs::path& measureFile, Measurement& into,
                                      const ProgressCallback& progress, long lineOffset) {
    return parse_measure_text(read_file_bytes(measureFile), display_name(measureFile), into,
                              progress, lineOffset);
}

MeasureLoadReport load_working_files(const WorkingFiles& files, Measurement& into,
                                     const ProgressCallback& progress) {
    const std::string header = read_file_bytes(files.header());
    into.header = parse_header_text(header, display_name(files.header()));
    return Load_Probe_Measures(files.measure(), into, progress, line_count(header));
}

std::string header_text(const ProbeHeader& header) {
    std::string text = "HEADER\r\n";
    char index[4];
    for (int i = 0; i < HeaderEntryCount; ++i) {
        std::snprintf(index, sizeof index, "%02d", i);
        text += index;
        text += ';';
        text += header.key(i);
        text += ';';
        text += header.value(i);
        text += ";\r\n";
    }
    return text;
}

void Save_Probe_Param(const ProbeHeader& header, const fs::path& headerFile) {
    const std::string text = header_text(header);
    write_file_atomically(headerFile, [&](std::ostream& out) { out << text; });
}

std::string bm2_text(std::string_view headerText, std::string_view measureText) {
    std::string text;
    text.reserve(headerText.size() + measureText.size() +
                 (headerText.size() + measureText.size()) / 32);
    std::string_view line;
    for (const std::string_view part : {headerText, measureText}) {
        LineReader lines(part);
        while (lines.next(line))
            append_line(text, line);
    }
    return text;
}

void write_bm2_file(const fs::path& destination, const fs::path& headerFile,
                    const fs::path& measureFile) {
    const std::string text = bm2_text(read_file_bytes(headerFile), read_file_bytes(measureFile));
    write_file_atomically(destination, [&](std::ostream& out) { out << text; });
}

namespace {

LoadedFile load_parts(std::string_view bm2, const std::string& fileName,
                      const ProgressCallback& progress, const ReadPast& readPast) {
    LoadedFile loaded;
    // Parsed where it lies, without a copy.
    const Bm2Parts parts = locate_parts(bm2);
    loaded.measurement.header = parse_header_text(parts.header, fileName);
    // The "MESURES" line of the measure text is line (header lines + 1) of the file.
    const size_t measureStart = static_cast<size_t>(parts.measure.data() - bm2.data());
    loaded.report = parse_measures(
        parts.measure.empty() ? "MESURES\r\n" : parts.measure, fileName, loaded.measurement,
        progress, parts.headerLines,
        readPast ? [&](size_t offset) { readPast(measureStart + offset); } : ReadPast());
    return loaded;
}

} // namespace

LoadedFile load_bm2_text(std::string_view bm2, const std::string& fileName,
                         const ProgressCallback& progress, KeptTexts kept) {
    LoadedFile loaded = load_parts(bm2, fileName, progress, {});
    if (kept == KeptTexts::WorkingFiles)
        loaded.texts = split_bm2_text(bm2);
    return loaded;
}

LoadedFile load_bm2_in_memory(const fs::path& bm2, const ProgressCallback& progress,
                              KeptTexts kept) {
    FileBytes bytes = read_file_buffer(bm2);
    if (kept == KeptTexts::WorkingFiles)
        return load_bm2_text(bytes.view(), display_name(bm2), progress, kept);
    // Nothing keeps the text: what the parse has passed is given back as it goes, so the
    // text and the series it becomes are never both held whole.
    return load_parts(bytes.view(), display_name(bm2), progress,
                      [&](size_t offset) { bytes.release_before(offset); });
}

void commit_working_files(const SplitText& texts, const WorkingFiles& files) {
    write_working_pair(texts, files.header(), files.measure());
}

} // namespace talvex
