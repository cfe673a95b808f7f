/*
 * Checks the helpers that turn numbers into text: doubles printed with fifteen significant digits,
 * the rounding that printing implies, whole numbers, counted words, durations and the reader's
 * decimal separator. Most tests run a table of inputs through one free function and compare each
 * result with the expected text or value. The randomized test compares round_to_significant_digits
 * and format_number with a reference built from std::to_chars and std::from_chars. Two NumberWords
 * values, French and English, are shared by the count and duration tests.
 */
#include "data/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <tuple>

using namespace talvex;

TEST(NumberText, GeneralFormatWithFifteenSignificantDigits) {
    // Fixed notation holds down to 0.00001, and smaller magnitudes switch to an uppercase "E"
    // exponent. Minus zero prints "0". Values that round up to sixteen digits, such as
    // 999999999999999.9, become "1E15".
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {4, "4"},
        {-12, "-12"},
        {36 / 10.0, "3.6"},
        {40 / 10.0, "4"},
        {0.1 + 0.2, "0.3"},
        {2.0 / 3, "0.666666666666667"},
        {-2.5, "-2.5"},
        {1234.5, "1234.5"},
        {20.002283120155333, "20.0022831201553"},
        {1100.0295768119383, "1100.02957681194"},
        {0.00001, "0.00001"},
        {0.000123, "0.000123"},
        {0.0000015, "1.5E-6"},
        {-0.0000015, "-1.5E-6"},
        {999999999999999, "999999999999999"},
        {100000000000000.5, "100000000000000"},
        {999999999999999.9, "1E15"},
        {1e15, "1E15"},
        {123456789012345678.0, "1.23456789012346E17"},
        {1e300, "1E300"},
        {5e-324, "4.94065645841247E-324"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    // The streamed value names the failing case in the test output.
    for (const auto& [value, text] : cases)
        EXPECT_EQ(format_number(value), text) << value;
}

TEST(NumberText, RoundTripKeepsFifteenSignificantDigits) {
    // Each expected double is the one nearest to the 15-digit text, so 1.0 / 3 must come back
    // exactly as the literal 0.333333333333333.
    const std::pair<double, double> cases[] = {
        {20.002283120155333, 20.0022831201553},
        {1.0 / 3, 0.333333333333333},
        {0.1 + 0.2, 0.3},
        {7.2, 7.2},
        {120, 120},
        {123456789012345678.0, 1.23456789012346e17},
        {999999999999999.9, 1e15},
    };
    for (const auto& [value, rounded] : cases)
        EXPECT_EQ(round_to_significant_digits(value), rounded) << value;
    // Minus zero rounds to plus zero, which fits format_number printing "0" for it.
    EXPECT_FALSE(std::signbit(round_to_significant_digits(-0.0)));
    EXPECT_TRUE(std::isnan(round_to_significant_digits(std::nan(""))));
}

// The step of about 7.78 gives roughly 258 values between -1000.12 and 1000, with both signs and
// many fraction patterns.
TEST(NumberText, RoundedValuesPrintAndReadBackUnchanged) {
    // Every calculated value is a fixed point of write-then-read.
    for (double v = -1000.123456789; v < 1000; v += 7.77777777777) {
        const double r = round_to_significant_digits(v);
        // Reading the printed text back with std::stod must give the same rounded double, and
        // rounding it again must change nothing.
        EXPECT_EQ(std::stod(format_number(r)), r);
        EXPECT_EQ(round_to_significant_digits(r), r);
    }
}

// The reference: the standard library's correctly rounded 15-digit text, read back.
static double reference_round_trip(double v) {
    // Precision 14 in scientific form gives one digit before the point and fourteen after, so
    // fifteen significant digits. For example, 1/3 becomes "3.33333333333333e-01". Forty-eight
    // characters leave room for the sign and the exponent.
    char text[48];
    auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, 14).ptr;
    double back = 0;
    std::from_chars(text, end, back);
    return back;
}

TEST(NumberText, FastRoundingAgreesWithTheCorrectlyRoundedText) {
    // A fixed seed makes every run draw the same 300000 values, so a failure can be reproduced.
    std::mt19937_64 random(20240611);
    std::uniform_int_distribution<std::uint64_t> bits;
    std::uniform_int_distribution<int> exponents(-40, 60);
    // The top 53 random bits divided by 2^53 give a fraction in [0, 1), and adding 1 gives a
    // mantissa in [1, 2). ldexp then scales it by 2^-40 up to 2^60.
    for (int i = 0; i < 300000; ++i) {
        // Random mantissas over a wide range of magnitudes, and values one ulp from a
        // 15-digit decimal (the hardest cases).
        double v = std::ldexp(static_cast<double>(bits(random) >> 11) / 9007199254740992.0 + 1,
                              exponents(random));
        // Cases cycle by i % 3: a plain random value, a value one ulp below the 15-digit reference
        // (toward zero), and a value one ulp above it.
        if (i % 3 == 1)
            v = std::nextafter(reference_round_trip(v), 0.0);
        else if (i % 3 == 2)
            v = std::nextafter(reference_round_trip(v), 1e300);
        ASSERT_EQ(round_to_significant_digits(v), reference_round_trip(v)) << std::hexfloat << v;
        // The negated input must give the negated reference, so rounding is symmetric in sign.
        ASSERT_EQ(round_to_significant_digits(-v), -reference_round_trip(v)) << std::hexfloat << v;
        // The digits string is only used in the failure message of the next assertion.
        char text[48];
        auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, 14).ptr;
        std::string digits(text, end);
        const std::string formatted = format_number(v);
        ASSERT_EQ(std::stod(formatted), reference_round_trip(v)) << formatted << " " << digits;
    }
}

TEST(NumberText, WholeNumbersRoundHalvesToEvenWithoutMinusZero) {
    const std::pair<double, const char*> cases[] = {
        {122.5, "122"},
        {123.5, "124"},
        {-2.5, "-2"},
        {-0.4, "0"},
        {0.5, "0"},
        {151.49, "151"},
        {1e6 + 0.5, "1000000"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(format_whole_number(value), text) << value;
}

namespace {

// The default-constructed NumberWords is the French setting. In the tables below it gives the
// words jour, heure and minute and takes the singular for 0, -1 and fractions such as 1.5 and 0.5.
const NumberWords French;
// English is built from ".", false and the day, hour and minute word pairs. The tables expect the
// singular only for 1, -1 and 1.0.
const NumberWords English{".", false, {"day", "days"}, {"hour", "hours"}, {"minute", "minutes"}};

} // namespace

TEST(NumberText, CountsTakeTheSingularAsEachLanguageDoes) {
    const CountedWord measure{"mesure", "mesures"}, reading{"reading", "readings"};
    const struct {
        long long count;
        const char *french, *english;
    } cases[] = {
        {0, "0 mesure", "0 readings"},        {1, "1 mesure", "1 reading"},
        {2, "2 mesures", "2 readings"},       {-1, "-1 mesure", "-1 reading"},
        {672, "672 mesures", "672 readings"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(counted_text(c.count, measure, French), c.french);
        EXPECT_EQ(counted_text(c.count, reading, English), c.english);
    }
    // A quantity with decimals: "1,5 heure", "1.5 hours".
    for (const auto& [quantity, french, english] : {std::tuple{1.5, true, false},
                                                    {1.0, true, true},
                                                    {2.0, false, false},
                                                    {0.5, true, false}}) {
        EXPECT_EQ(takes_singular(quantity, French), french) << quantity;
        EXPECT_EQ(takes_singular(quantity, English), english) << quantity;
    }
}

// Durations are cut to whole minutes, never rounded: Day + 5 min + 59 s gives "1 day 5 minutes",
// and 59 s gives "0 minutes". A zero unit is left out, 47 h carries into "1 day 23 hours", and a
// negative sign is written once at the front.
TEST(NumberText, DurationsInWholeDaysHoursAndMinutes) {
    constexpr long long Minute = 60, Hour = 3600, Day = 86400;
    const struct {
        long long seconds;
        const char *french, *english;
    } cases[] = {
        {27 * Day + 23 * Hour, "27 jours 23 heures", "27 days 23 hours"},
        {Day + Hour + Minute, "1 jour 1 heure 1 minute", "1 day 1 hour 1 minute"},
        {Day + 5 * Minute + 59, "1 jour 5 minutes", "1 day 5 minutes"},
        {14 * Day + 12 * Hour, "14 jours 12 heures", "14 days 12 hours"},
        {47 * Hour, "1 jour 23 heures", "1 day 23 hours"},
        {2 * Day, "2 jours", "2 days"},
        {45 * Minute + 30, "45 minutes", "45 minutes"},
        {59, "0 minute", "0 minutes"},
        {-(Hour + 2 * Minute), "-1 heure 2 minutes", "-1 hour 2 minutes"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(duration_text(c.seconds, French), c.french) << c.seconds;
        EXPECT_EQ(duration_text(c.seconds, English), c.english) << c.seconds;
    }
}

TEST(NumberText, DecimalSeparatorOfTheReader) {
    const std::pair<const char*, const char*> cases[] = {
        {"1.38", "1,38"}, {"0.1 %", "0,1 %"}, {"-2.5", "-2,5"}, {"1.5E-6", "1,5E-6"},
        {"300", "300"},   {"—", "—"},         {"", ""},
    };
    // Only the decimal point is swapped. Text without a point, the dash and the empty string come
    // back unchanged, and "." as the separator leaves every text as it was.
    for (const auto& [program, french] : cases) {
        EXPECT_EQ(with_decimal_separator(program, ","), french);
        EXPECT_EQ(with_decimal_separator(program, "."), program);
    }
}
