/*
 * Stores ProbeHeader's texts and converts its entries, and provides free helpers on those entries:
 * the next maintenance month, the two written forms of the firmware version, and the comment's
 * one-line form. Entries are reached through std::array::at, so an index outside 0 to 57 throws
 * std::out_of_range. The numeric conversions throw ConversionError quoting the entry's value and
 * index.
 */
#include "data/probe_header.h"

#include "base/conversion_error.h"
#include "data/instant.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace talvex {

// Empties every key and value; the 58 slots remain.
void ProbeHeader::clear() {
    for (auto& k : keys_)
        k.clear();
    for (auto& v : values_)
        v.clear();
}

void ProbeHeader::set(int index, std::string key, std::string value) {
    keys_.at(static_cast<size_t>(index)) = std::move(key);
    values_.at(static_cast<size_t>(index)) = std::move(value);
}

void ProbeHeader::setValue(int index, std::string value) {
    values_.at(static_cast<size_t>(index)) = std::move(value);
}

namespace {
// The index is written with two digits, e.g. entry 5 gives "(entrée 05 de l'en-tête)".
std::string describe_entry(int index, const std::string& value) {
    char number[8];
    std::snprintf(number, sizeof number, "%02d", index);
    return "'" + value + "' n'est pas une valeur numérique correcte (entrée " + number +
           " de l'en-tête)";
}
} // namespace

// Fails, with the message, on an empty value as on a non-numeric one.
std::int64_t ProbeHeader::integer(int index) const {
    std::int64_t v = 0;
    if (!parse_integer(value(index), v))
        throw ConversionError(describe_entry(index, value(index)));
    return v;
}

double ProbeHeader::decimal(int index) const {
    double v = 0;
    if (!parse_decimal(value(index), v))
        throw ConversionError(describe_entry(index, value(index)));
    return v;
}

// "01/" is put in front so that the month and year read as a full date; only the month and year of
// the result are used. For example, "3/2020" with "5" gives month 3, year 2025: "03/2025".
std::string next_maint(const std::string& lastMaintenance, const std::string& intervalYears) {
    const auto first = parse_date_time("01/" + lastMaintenance);
    if (!first)
        throw ConversionError("'01/" + lastMaintenance + "' n'est pas une date correcte");
    std::int64_t years = 0;
    if (!parse_integer(intervalYears, years))
        throw ConversionError("'" + intervalYears + "' n'est pas une valeur entière correcte");
    const CivilDateTime dt = civil_from_instant(*first);
    // The interval comes from the probe's header: compared before it is added, so that no
    // value overflows, and the year must stay one the "mm/yyyy" form can write.
    if (years > 9999 - dt.year || years < 1 - dt.year)
        throw ConversionError("'" + intervalYears + "' années après " + lastMaintenance +
                              " ne donnent pas une année correcte");
    // The month is 1 to 12 and the year at most 9999, so "mm/yyyy" and its terminator fit the
    // buffer.
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%04lld", dt.month,
                  static_cast<long long>(dt.year + years));
    return text;
}

// The last maintenance is written as month, then year.
std::string maintenance_month(const ProbeHeader& header, const std::string& intervalYears) {
    return next_maint(
        header.value(entry::LastMaintMonth) + "/" + header.value(entry::LastMaintYear),
        intervalYears);
}

namespace {

// A shown version is three characters with a dot in the middle, e.g. "2.4".
bool shown_version(const std::string& text) { return text.size() == 3 && text[1] == '.'; }

} // namespace

// "24" gives "2.4", and "2.4" stays as it is. A longer entry keeps only its first two characters
// ("245" gives "2.4"), and one character or an empty text is returned unchanged.
std::string firmware_version_text(const std::string& soft) {
    if (shown_version(soft))
        return soft;
    return soft.size() >= 2 ? std::string{soft[0], '.', soft[1]} : soft;
}

// "2.4" gives "24"; any other text is returned unchanged.
std::string firmware_version_entry(const std::string& shown) {
    return shown_version(shown) ? std::string{shown[0], shown[2]} : shown;
}

// A CR followed by LF counts as one break: the CR is skipped and the LF becomes the tab. So
// "a\r\nb" gives "a\tb", while "a\n\nb" gives "a\t\tb".
std::string comment_to_entry(const std::string& memo) {
    std::string entry;
    for (size_t i = 0; i < memo.size(); ++i) {
        if (memo[i] == '\r' && i + 1 < memo.size() && memo[i + 1] == '\n')
            ++i;
        // A lone CR or LF would end the line in a file or a frame as well.
        entry += memo[i] == '\r' || memo[i] == '\n' ? '\t' : memo[i];
    }
    return entry;
}

// Only spaces and tabs are trimmed; a text made only of them gives an empty string.
std::string without_blanks_around(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::string();
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// Every tab becomes "\n", so a tab typed in the memo comes back as a line break after passing
// through comment_to_entry.
std::string comment_from_entry(const std::string& entry) {
    std::string memo = entry;
    for (char& c : memo)
        if (c == '\t')
            c = '\n';
    return memo;
}

} // namespace talvex
