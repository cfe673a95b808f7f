// The one number format of the program's outputs: the shortest decimal form of a value with
// at most 15 significant digits, as the calculated series keep them and the text
// conversions write them.
#pragma once

#include <string>

namespace talvex {

constexpr int SignificantDigits = 15;

// The value rounded to 15 significant digits, as writing it in the general format and
// reading the text back gives. Integers below 10^15 and values that already have at most
// 15 significant digits come back unchanged; NaN and infinities too.
double round_to_significant_digits(double value);

// The general format: at most 15 significant digits, no trailing zeros, "." as the decimal
// point, no thousands separator; fixed notation for magnitudes from 0.00001 up to 10^15,
// otherwise "E" notation without a plus sign or leading exponent zeros ("1.5E-6", "1E15").
// Zero is "0"; NaN and infinities are "NAN", "INF" and "-INF".
std::string format_number(double value);
// The same, appended to `out` (the conversions write millions of numbers).
void append_number(std::string& out, double value);

// A value as the nearest whole number, halves to even, never "-0" (122.5 is "122", -0.4 is
// "0"): the radon concentrations and detection limits as the windows, the report and the
// command-line tool show them. NaN and infinities are "NAN", "INF" and "-INF".
std::string format_whole_number(double value);

// How a report writes its numbers for its reader: the decimal separator, which counts take
// the singular, and the words of a duration. The defaults are the French forms ("1,38",
// "0 heure", "1 mesure", "27 jours 23 heures"); a window fills in its language's.
struct CountedWord {
    std::string one, other;
};
struct NumberWords {
    std::string decimalSeparator = ",";
    // French writes a quantity below 2 in the singular ("0 heure", "1,5 heure"), English
    // 1 alone.
    bool belowTwoSingular = true;
    CountedWord day{"jour", "jours"}, hour{"heure", "heures"}, minute{"minute", "minutes"};
};

bool takes_singular(double quantity, const NumberWords& words);
// "1 mesure", "672 mesures".
std::string counted_text(long long count, const CountedWord& word, const NumberWords& words);
// A number as the program writes it ("1.38", "0.1 %", "2.5E-6") with the separator in place
// of its decimal point.
std::string with_decimal_separator(std::string text, const std::string& separator);
// A length of time in whole days, hours and minutes, each truncated and left out when it
// is 0 ("27 jours 23 heures", "1 jour 5 minutes", "45 minutes"); under a minute,
// "0 minute".
std::string duration_text(long long seconds, const NumberWords& words);

} // namespace talvex
