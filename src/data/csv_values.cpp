/*
 * Writes a measurement's calculated series as CSV. write_csv_values writes one title line, then
 * one row per instant inside the interval: the instant as ISO text from iso_instant, then one
 * formatted number per requested series, each field passing through append_field. csv_values_text
 * runs the same writer into a string. parse_utc_offset turns the user's offset text into the
 * minutes that CsvOptions hands to iso_instant.
 */
#include "data/csv_values.h"

#include "data/instant.h"
#include "data/number_text.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace talvex {

namespace {

// A field as RFC 4180 writes it: quoted when it holds the separator, a quote or a line end.
void append_field(std::string& out, const std::string& text, char separator) {
    // A field that needs no quoting is copied unchanged.
    if (text.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string::npos) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        // Each quote is doubled inside the enclosing quotes, so a"b is written as "a""b".
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

std::string iso_instant(double instant, const std::optional<int>& offset) {
    // A non-finite instant gives an empty field, not a date.
    if (!std::isfinite(instant))
        return {};
    // The instant is rounded to whole seconds first, so the calendar fields all come from the same
    // rounded value.
    const CivilDateTime t = civil_from_instant(instant_from_seconds(whole_seconds(instant)));
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    std::string iso = text;
    if (offset) {
        // The sign is written apart from the absolute minutes, so -330 becomes "-05:30" and 60
        // becomes "+01:00".
        const int minutes = std::abs(*offset);
        std::snprintf(text, sizeof text, "%c%02d:%02d", *offset < 0 ? '-' : '+', minutes / 60,
                      minutes % 60);
        iso += text;
    }
    return iso;
}

} // namespace

std::optional<int> parse_utc_offset(const std::string& text) {
    int hours = 0, minutes = 0;
    char sign = 0;
    char rest = 0;
    // A count of exactly 3 means the trailing %c found nothing, so no text follows the minutes.
    const bool colon =
        std::sscanf(text.c_str(), "%c%2d:%2d%c", &sign, &hours, &minutes, &rest) == 3;
    const bool compact =
        !colon && text.size() == 5 &&
        std::sscanf(text.c_str(), "%c%2d%2d%c", &sign, &hours, &minutes, &rest) == 3;
    // The length check rejects forms such as "+1:00", and the limits keep hours at 14 or less and
    // minutes at 59 or less.
    if ((!colon && !compact) || (sign != '+' && sign != '-') || text.size() != (colon ? 6u : 5u) ||
        hours > 14 || minutes > 59)
        return std::nullopt;
    const int total = hours * 60 + minutes;
    return sign == '-' ? -total : total;
}

void write_csv_values(std::ostream& out, const Measurement& m,
                      const std::vector<CalculatedSeries>& series, const CsvOptions& options,
                      const ConversionTexts& texts, const InstantInterval& interval) {
    // A decimal comma always goes with ";" as the separator, so no number ever holds the
    // separator.
    const char separator = options.decimalComma ? ';' : ',';
    std::string line = "Instant";
    for (CalculatedSeries s : series) {
        line += separator;
        // The titles are indexed one past the series' own index.
        append_field(line, texts.calculatedTitles[static_cast<size_t>(s) + 1], separator);
    }
    line += "\r\n";
    out << line;
    const size_t count = m.instants.size();
    std::string number;
    for (size_t r = 0; r < count; ++r) {
        // An unbounded interval keeps every row.
        if (interval.bounded() && !interval.contains(m.instants[r]))
            continue;
        line = iso_instant(m.instants[r], options.utcOffsetMinutes);
        for (CalculatedSeries s : series) {
            line += separator;
            const auto& values = m.calculated[static_cast<size_t>(s)];
            // A series shorter than the instants gives empty fields in its later rows.
            number = r < values.size() ? format_number(values[r]) : std::string();
            // Only the decimal point of format_number's text is swapped, so "12.5" becomes "12,5".
            if (options.decimalComma)
                for (char& c : number)
                    if (c == '.')
                        c = ',';
            append_field(line, number, separator);
        }
        line += "\r\n";
        out << line;
    }
}

std::string csv_values_text(const Measurement& m, const std::vector<CalculatedSeries>& series,
                            const CsvOptions& options, const ConversionTexts& texts,
                            const InstantInterval& interval) {
    std::ostringstream out;
    write_csv_values(out, m, series, options, texts, interval);
    return std::move(out).str();
}

} // namespace talvex
