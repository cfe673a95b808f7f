/*
 * Turns chart values and instants into the texts of the chart windows and dialogs, and reads
 * dialog fields back into numbers. format_fixed rounds to significant digits with round_away, then
 * chooses fixed or exponent form; format_readout and format_axis_value build on it and on
 * printf_fixed. Date fields go out through civil_from_instant and come back through
 * parse_date_time, after blanks are trimmed.
 */
#include "display/chart_text.h"

#include "data/instant.h"
#include "data/number_text.h"
#include "data/probe_header.h"

#include <cmath>
#include <cstdio>

namespace talvex {

namespace {

// Decimal rounding at `decimals` places, halves away from zero, as the probe software's
// formats round.
double round_away(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale;
    return rounded == 0 ? 0.0 : rounded; // never "-0"
}

int integer_digits(double value) {
    const double a = std::fabs(value);
    // Values below 1 count as having no integer digits, so 0.5 with precision 6 keeps all `digits`
    // decimals.
    return a < 1 ? 0 : static_cast<int>(std::floor(std::log10(a))) + 1;
}

std::string printf_fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace

std::string format_fixed(double value, int precision, int digits) {
    if (!std::isfinite(value))
        return std::isnan(value) ? "NAN" : (value > 0 ? "INF" : "-INF");
    int intDigits = integer_digits(value);
    double rounded = value;
    // Example (12345.678, 6, 2): 5 integer digits, decimals min(2, 1) = 1, rounded to 12345.7,
    // printed "12345.70". Rounding can add a digit: 999999.7 rounds to 1000000, reaches 7 digits,
    // and falls through to exponent form.
    if (intDigits <= precision) {
        const int decimals = std::min(digits, precision - intDigits);
        rounded = round_away(value, decimals);
        intDigits = integer_digits(rounded);
    }
    if (intDigits > precision) {
        char buffer[64];
        // Exponent form prints the unrounded value with precision - 1 decimals: 1234567 with
        // precision 6 gives "1.23457E+06".
        std::snprintf(buffer, sizeof buffer, "%.*E", precision - 1, value);
        return buffer;
    }
    return printf_fixed(rounded, digits);
}

std::string format_readout(double value, bool radon) {
    if (radon)
        return format_whole_number(value);
    return format_fixed(value, 6, 2);
}

bool is_radon_label(std::string_view label) { return label.substr(0, 5) == "Radon"; }

std::string format_axis_value(double value) {
    if (!std::isfinite(value))
        return format_fixed(value, 15, 3);
    std::string text = printf_fixed(round_away(value, 3), 3);
    // Three decimals are always printed, so a '.' is present and the stripping stops there: 2.500
    // becomes "2.5" and 3.000 becomes "3".
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text;
}

std::string format_chart_instant(double instant) {
    const CivilDateTime t = civil_from_instant(instant);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%02d %02d:%02d", t.day, t.month,
                  t.year % 100, t.hour, t.minute);
    return buffer;
}

std::string format_date_field(double instant) {
    const CivilDateTime t = civil_from_instant(instant);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%02d", t.day, t.month, t.year % 100);
    return buffer;
}

std::optional<double> parse_date_field(std::string_view text) {
    text = trim(text);
    // An underscore or an inner blank means a field not filled in and yields nothing. The time 0:0
    // places the day at 00:00.
    if (text.find('_') != std::string_view::npos || text.find(' ') != std::string_view::npos)
        return std::nullopt;
    return parse_date_time(text, "0:0");
}

std::optional<double> parse_date_time_field(std::string_view text) {
    text = trim(text);
    const size_t blank = text.find(' ');
    if (blank == std::string_view::npos || text.find('_') != std::string_view::npos)
        return std::nullopt;
    // The text is split at the first blank: "05/03/24 14:30" gives date "05/03/24" and time
    // "14:30".
    return parse_date_time(text.substr(0, blank), trim(text.substr(blank + 1)));
}

std::optional<double> parse_real(std::string_view text) {
    double value = 0;
    if (!parse_decimal(trim(text), value))
        return std::nullopt;
    return value;
}

} // namespace talvex
