/*
 * Checks date and time handling: day serials counted from 30/12/1899 and day-first probe dates
 * with two- or four-digit years. It also covers formatting rounded to the second, conversion to
 * and from whole seconds, and next_maint's year arithmetic with its bounds.
 */
#include "data/instant.h"
#include "base/conversion_error.h"
#include "data/probe_header.h"

#include <gtest/gtest.h>

using namespace talvex;

TEST(Instant, KnownDaySerials) {
    EXPECT_EQ(days_from_civil(1899, 12, 30), 0);
    EXPECT_EQ(days_from_civil(1900, 1, 1), 2);
    EXPECT_EQ(days_from_civil(2019, 3, 5), 43529);
    // 5/3/19 is read day first as 5 March 2019; 14:05 is 845 minutes, added as 845/1440 of a day.
    EXPECT_DOUBLE_EQ(*parse_date_time("5/3/19", "14:5"), 43529 + (14 * 60 + 5) / 1440.0);
}

TEST(Instant, ParsesProbeAndWindowForms) {
    struct Case {
        const char* date;
        const char* time;
        bool ok;
    } cases[] = {
        {"5/3/19", "14:5", true},    {"05/03/2019", "14:05:30", true}, {"31/2/19", "1:0", false},
        {"29/2/24", "0:0", true},    {"29/2/23", "0:0", false},        {"1/13/19", "0:0", false},
        {"1/1/19", "24:0", false},   {"", "", false},                  {"1/1/190", "0:0", false},
        {"1/1/19", "1:60", false},   {"1-1-19", "0:0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_date_time(c.date, c.time).has_value(), c.ok) << c.date << " " << c.time;
}

TEST(Instant, FormatsRoundToTheSecond) {
    const double t = *parse_date_time("5/3/19", "14:5");
    EXPECT_EQ(format_date_time(t), "05/03/2019 14:05:00");
    // Adding 59 minutes by floating division still formats as 15:04:00 rather than 15:03:59,
    // because the formatter rounds to the second.
    EXPECT_EQ(format_date_time(t + 1.0 / 1440 * 59), "05/03/2019 15:04:00");
    EXPECT_EQ(format_date(t), "05/03/2019");
    EXPECT_DOUBLE_EQ(*parse_date_time("05/03/2019 14:05:00"), t);
}

TEST(Instant, SecondsAndInstantsConvertBothWays) {
    for (const char* text : {"30/12/1899 00:00:00", "02/11/2026 23:59:59", "29/02/2028 12:34:56"}) {
        const long long s = whole_seconds(parse_date_time(std::string_view(text)).value());
        EXPECT_EQ(format_date_time(instant_from_seconds(s)), text);
        EXPECT_EQ(whole_seconds(instant_from_seconds(s)), s);
    }
}

TEST(NextMaint, AddsTheIntervalToTheYear) {
    // A two-digit year is read as 20yy and the month is written on two digits, so 6/25 plus one
    // year gives 06/2026.
    EXPECT_EQ(next_maint("6/25", "1"), "06/2026");
    EXPECT_EQ(next_maint("12/2024", "2"), "12/2026");
    EXPECT_THROW(next_maint("13/25", "1"), ConversionError);
    EXPECT_THROW(next_maint("6/25", ""), ConversionError);
}

TEST(NextMaint, IntervalsBeyondAFourDigitYearAreRefused) {
    // 2025 + 7974 = 9999 and 2025 - 2024 = 1 are the last years accepted. One more either way, or
    // an interval at the 64-bit limits, must throw rather than wrap.
    EXPECT_EQ(next_maint("6/25", "7974"), "06/9999");
    EXPECT_EQ(next_maint("6/25", "-2024"), "06/0001");
    for (const char* years : {"7975", "-2025", "9223372036854775807", "-9223372036854775808"})
        EXPECT_THROW(next_maint("6/25", years), ConversionError) << years;
}
