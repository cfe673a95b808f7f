// Working-hours exposure and the hourly profile with known answers: a hand-computed week
// whose schedule splits the 13 h hour, with a numbering break, two equal highest values and
// no weekend measure; a period cut inside it; the refusals; the schedule texts accepted and
// refused; the figures as every output writes them.
#include "analysis/exposure.h"

#include "analysis/activity.h"
#include "analysis/calculation.h"
#include "base/conversion_error.h"
#include "data/bm2_file.h"
#include "data/instant.h"
#include "support/test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

using namespace talvex;
using namespace talvex::testing;

namespace {

// Dereferences the parse result without checking it, so each text passed in must be a valid date.
double at(const char* text) {
    return *parse_date_time(std::string_view(text));
}
// Gives an instant as whole seconds, the unit ExposureRequest uses for its period bounds.
long long second(const char* text) {
    return whole_seconds(at(text));
}

// Radon 1 in Bq/m³ is the count of the line (coefficient 1, no background, 60-minute
// period); radon 2 counts nothing. Monday 02/11/2026 to Friday 06/11/2026, nothing at the
// weekend. Line 7 carries number 8 where 7 was due: the loader puts a zero point there, one
// period after Tuesday 17:30, and line 8 meets the numbering again.
Measurement week() {
    const std::string text =
        sample_header_text({{2, "1"}, {3, "0"}, {5, "1"}, {6, "0"}, {45, "9"}, {46, "60"}}) +
        crlf_lines({"MESURES",
                    "1 2/11/26 7:30 1 1 1 1 100 0 0 0 0 ",   // Monday, before opening
                    "2 2/11/26 8:0 1 1 1 1 200 0 0 0 0 ",    // opening, included
                    "3 2/11/26 12:0 1 1 1 1 50 0 0 0 0 ",    // noon, the end is excluded
                    "4 2/11/26 13:15 1 1 1 1 120 0 0 0 0 ",  // lunch, in the 13 h hour
                    "5 2/11/26 13:30 1 1 1 1 300 0 0 0 0 ",  // afternoon, same hour
                    "6 3/11/26 17:30 1 1 1 1 40 0 0 0 0 ",   // Tuesday, closing time
                    "8 4/11/26 9:0 1 1 1 1 999 0 0 0 0 ",    // numbering break
                    "8 4/11/26 10:0 1 1 1 1 300 0 0 0 0 ",   // Wednesday, ties Monday's 300
                    "9 6/11/26 17:29 1 1 1 1 10 0 0 0 0 "}); // Friday, last open minute
    // The loader inserts the zero point while reading, so the measurement holds 9 points: the
    // first six lines, the zero point, Wednesday 10:00 and Friday 17:29. Calcul then derives the
    // concentrations for radon 1 and 2.
    LoadedFile loaded = load_bm2_text(text, "week.bm2");
    Calcul(loaded.measurement, sensor::Radon1 | sensor::Radon2);
    return std::move(loaded.measurement);
}

// Builds a request that covers the whole measurement, from its first to its last instant, with the
// schedule text parsed and the given reference level.
ExposureRequest whole(const Measurement& m, const char* schedule, double reference) {
    return {whole_seconds(m.StartAll), whole_seconds(m.EndAll), parse_schedule(schedule),
            reference};
}

// Occupied Monday to Friday from 8:00 to 12:00 and from 13:30 to 17:30; the start of each range is
// included and its end is excluded.
constexpr const char* SplitHours = "lu-ve 08:00-12:00,13:30-17:30";

} // namespace

TEST(Exposure, HandComputedWeek) {
    const Measurement m = week();
    // The zero point sits at index 6, just after Tuesday 17:30.
    ASSERT_EQ(m.zeroPoints, (std::vector<size_t>{6}));
    const ExposureResult r =
        compute_exposure(m, sensor::Radon1 | sensor::Radon2, whole(m, SplitHours, 200));
    ASSERT_EQ(r.check, ExposureCheck::Valid);
    EXPECT_DOUBLE_EQ(r.first, at("02/11/2026 07:30:00"));
    EXPECT_DOUBLE_EQ(r.last, at("06/11/2026 17:29:00"));
    ASSERT_EQ(r.channels.size(), 2u);

    const ChannelExposure& c = r.channels[0];
    EXPECT_EQ(c.channel, 1);
    // Eight measures, because the zero point is counted in excluded and not in measures. Their sum
    // is 100+200+50+120+300+40+300+10 = 1120.
    EXPECT_EQ(c.measures, 8u);
    EXPECT_EQ(c.excluded, 1u);
    EXPECT_EQ(c.mean, 1120.0 / 8);
    // Occupied: 200 (8:00), 300 (13:30), 300 (Wednesday 10:00), 10 (Friday 17:29).
    EXPECT_EQ(c.occupied.measures, 4u);
    // 12:00 and 17:30 fall on range ends, and 13:15 falls inside the lunch break, so none of them
    // is occupied.
    EXPECT_EQ(c.occupied.mean, 810.0 / 4);
    // Not occupied: 100 (7:30), 50 (12:00), 120 (13:15), 40 (17:30).
    EXPECT_EQ(c.unoccupied.measures, 4u);
    EXPECT_EQ(c.unoccupied.mean, 310.0 / 4);
    // The ratio is the occupied mean over the overall mean: 202.5 / 140 ≈ 1.446.
    EXPECT_EQ(c.ratio, (810.0 / 4) / (1120.0 / 8));
    EXPECT_EQ(c.maxValue, 300);
    // Monday 13:30 and Wednesday 10:00 both read 300; the earlier instant is the one reported.
    EXPECT_DOUBLE_EQ(c.maxInstant, at("02/11/2026 13:30:00"));
    // 300 twice above 200; 200 itself is not above.
    EXPECT_EQ(c.aboveReference, 2.0 / 8);

    // The hourly profile groups measures by clock hour. Hour 13 averages 120 and 300 to 210, and
    // hour 17 averages Tuesday's 40 and Friday's 10 to 25. The zero point at 18:30 adds nothing to
    // hour 18.
    const std::map<int, MeasureMean> weekdayHours = {{7, {1, 100.0}},  {8, {1, 200.0}},
                                                     {10, {1, 300.0}}, {12, {1, 50.0}},
                                                     {13, {2, 210.0}}, {17, {2, 25.0}}};
    for (int h = 0; h < HoursPerDay; ++h) {
        const auto expected = weekdayHours.contains(h) ? weekdayHours.at(h) : MeasureMean{};
        EXPECT_EQ(c.profile.weekday[h].measures, expected.measures) << h << " h";
        EXPECT_EQ(c.profile.weekday[h].mean, expected.mean) << h << " h";
        EXPECT_EQ(c.profile.weekend[h].measures, 0u) << h << " h";
        // Hours with no measure have no mean rather than a mean of 0.
        EXPECT_EQ(c.profile.weekend[h].mean, std::nullopt) << h << " h";
    }

    // A channel that counted nothing: a mean of 0, so no ratio.
    const ChannelExposure& quiet = r.channels[1];
    EXPECT_EQ(quiet.channel, 2);
    EXPECT_EQ(quiet.mean, 0);
    EXPECT_EQ(quiet.occupied.mean, 0);
    // No ratio is given because the overall mean, its divisor, is 0.
    EXPECT_EQ(quiet.ratio, std::nullopt);
    EXPECT_EQ(quiet.maxValue, 0);
    // Every value ties at 0, so the first instant of the period is kept.
    EXPECT_DOUBLE_EQ(quiet.maxInstant, at("02/11/2026 07:30:00"));
    EXPECT_EQ(quiet.aboveReference, 0);
}

// Keeps Monday 13:30 to Wednesday 10:00, both bounds included, with the reference raised to 300.
TEST(Exposure, PeriodBoundsAreIncludedAndCutTheWeek) {
    const Measurement m = week();
    ExposureRequest request = whole(m, SplitHours, 300);
    request.start = second("02/11/2026 13:30:00");
    request.end = second("04/11/2026 10:00:00");
    const ExposureResult r = compute_exposure(m, sensor::Radon1, request);
    ASSERT_EQ(r.check, ExposureCheck::Valid);
    ASSERT_EQ(r.channels.size(), 1u);
    const ChannelExposure& c = r.channels[0];
    // Monday 13:30, Tuesday 17:30, Wednesday 10:00; the zero point of Tuesday 18:30.
    EXPECT_EQ(c.measures, 3u);
    EXPECT_EQ(c.excluded, 1u);
    // (300 + 40 + 300) / 3; the zero point stays out of the mean.
    EXPECT_EQ(c.mean, 640.0 / 3);
    EXPECT_EQ(c.occupied.measures, 2u);
    EXPECT_EQ(c.unoccupied.mean, 40);
    // The two 300s equal the reference and are not above it.
    EXPECT_EQ(c.aboveReference, 0);
    EXPECT_DOUBLE_EQ(r.first, at("02/11/2026 13:30:00"));
    EXPECT_DOUBLE_EQ(r.last, at("04/11/2026 10:00:00"));

    // Nobody there at all: every measure unoccupied, no occupied mean and no ratio.
    request.schedule = parse_schedule("sa-di 00:00-24:00");
    // A schedule with only weekend ranges leaves every weekday measure unoccupied.
    const ExposureResult nobody = compute_exposure(m, sensor::Radon1, request);
    const ChannelExposure& empty = nobody.channels[0];
    EXPECT_EQ(empty.occupied.measures, 0u);
    // An empty group has no mean (nullopt). The quiet channel above instead had measures that
    // summed to 0 and got a mean of 0.
    EXPECT_EQ(empty.occupied.mean, std::nullopt);
    EXPECT_EQ(empty.ratio, std::nullopt);
    EXPECT_EQ(empty.unoccupied.measures, 3u);
}

TEST(Exposure, Refusals) {
    const Measurement m = week();
    ExposureRequest request = whole(m, SplitHours, 300);
    EXPECT_EQ(compute_exposure(m, sensor::Temperature | sensor::Pressure, request).check,
              ExposureCheck::NoRadonChannel);

    // Swapping the bounds of the whole-measurement period puts its start after its end.
    std::swap(request.start, request.end);
    EXPECT_EQ(compute_exposure(m, sensor::Radon1, request).check, ExposureCheck::StartAfterEnd);

    // Only the zero point lies in the period: it is counted, and no measure is left.
    request.start = second("03/11/2026 18:00:00");
    request.end = second("03/11/2026 19:00:00");
    const ExposureResult r = compute_exposure(m, sensor::Radon1, request);
    // The period holds only the 18:30 zero point. The channel is still listed, with the zero point
    // counted as excluded, but it has no mean.
    EXPECT_EQ(r.check, ExposureCheck::NoMeasure);
    ASSERT_EQ(r.channels.size(), 1u);
    EXPECT_EQ(r.channels[0].excluded, 1u);
    EXPECT_EQ(r.channels[0].mean, std::nullopt);

    for (ExposureCheck check :
         {ExposureCheck::StartAfterEnd, ExposureCheck::NoRadonChannel, ExposureCheck::NoMeasure})
        EXPECT_FALSE(exposure_refusal(check).empty());
    // Valid is the only check with an empty message.
    EXPECT_EQ(exposure_refusal(ExposureCheck::Valid), "");
}

// The zero point at index 6 stays in the curve as a NaN so that a plot breaks there. It is not
// drawn as 0.
TEST(Exposure, CurveHasAGapAtTheZeroPointLeftOut) {
    const Measurement m = week();
    const Curve curve = exposure_curve(m, 1, whole(m, SplitHours, 300));
    ASSERT_EQ(curve.size(), 9u);
    EXPECT_EQ(curve.y[5], 40);
    EXPECT_TRUE(std::isnan(curve.y[6]));
    EXPECT_EQ(curve.y[7], 300);
}

// Day numbers run from Monday as 0 to Sunday as 6; the dates from 1899 check the numbering far
// from the test week as well.
TEST(Exposure, WeekdaysRunFromMondayAndTheWeekendIsSaturdayAndSunday) {
    EXPECT_EQ(weekday_of(at("02/11/2026")), 0);
    EXPECT_EQ(weekday_of(at("06/11/2026 23:59:59")), 4);
    EXPECT_EQ(weekday_of(at("07/11/2026")), 5);
    EXPECT_EQ(weekday_of(at("08/11/2026 12:00:00")), 6);
    EXPECT_EQ(weekday_of(at("30/12/1899")), 5);
    EXPECT_EQ(weekday_of(at("29/12/1899")), 4);
    EXPECT_TRUE(is_weekend(5));
    EXPECT_FALSE(is_weekend(4));
}

namespace {

using Range = OccupancySchedule::Range;
using Days = std::array<std::vector<Range>, DaysPerWeek>;

// One schedule text with the outcome expected for it: an empty refusedPart means the text must be
// accepted and give exactly days.
struct ScheduleCase {
    std::string name;
    std::string text;
    Days days;               // when accepted
    std::string refusedPart; // when refused: the part the message names
};

// Lets test output show the schedule text instead of the raw bytes of the struct.
void PrintTo(const ScheduleCase& c, std::ostream* out) {
    *out << c.text;
}

// Appends the ranges to each listed day (0 is Monday) of days and returns the result. Passing an
// earlier result as days combines groups of days, as SplitDayAndSaturday does.
Days on(std::initializer_list<int> weekdays, std::vector<Range> ranges, Days days = {}) {
    for (int d : weekdays)
        days[static_cast<size_t>(d)].insert(days[static_cast<size_t>(d)].end(), ranges.begin(),
                                            ranges.end());
    return days;
}

class ScheduleTexts : public ::testing::TestWithParam<ScheduleCase> {};

} // namespace

// An accepted text must give exactly the expected ranges for each day. A refused one must throw
// ConversionError, and the message must contain the quoted part.
TEST_P(ScheduleTexts, AreReadOrRefusedNamingThePart) {
    const ScheduleCase& c = GetParam();
    if (c.refusedPart.empty()) {
        EXPECT_EQ(parse_schedule(c.text).days, c.days);
        return;
    }
    try {
        parse_schedule(c.text);
        FAIL() << "accepted";
    } catch (const ConversionError& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr(c.refusedPart));
    }
}

// Ranges are in minutes from midnight: 08:00 is 480, 13:30 is 810 and 24:00 is 1440. 24:00 is
// accepted only as an end. Where a refusal names a whole group, the expected part has its blanks
// removed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScheduleTexts,
    ::testing::Values(
        ScheduleCase{"Default", DefaultOccupancy, on({0, 1, 2, 3, 4}, {{480, 1080}}), ""},
        ScheduleCase{"SplitDayAndSaturday", "lu-ve 08:00-12:00,13:30-17:30; sa 09:00-12:00",
                     on({5}, {{540, 720}}, on({0, 1, 2, 3, 4}, {{480, 720}, {810, 1050}})), ""},
        ScheduleCase{"EnglishNamesOneDigitHour", "mo-fr 8:00-18:00",
                     on({0, 1, 2, 3, 4}, {{480, 1080}}), ""},
        ScheduleCase{"WholeWeekendUpTo2400", "sa-su 00:00-24:00", on({5, 6}, {{0, 1440}}), ""},
        ScheduleCase{"ListCapitalsAndBlanks", " LU,Me , ve 07:00 - 09:00 ",
                     on({0, 2, 4}, {{420, 540}}), ""},
        ScheduleCase{"TrailingSemicolon", "di 22:00-24:00;", on({6}, {{1320, 1440}}), ""},
        ScheduleCase{"Empty", "  ; ", {}, "vide"},
        ScheduleCase{"NoHours", "lu-ve", {}, "'lu-ve' n'a pas de plage horaire"},
        ScheduleCase{"NoDays", "08:00-18:00", {}, "'08:00-18:00' ne dit pas les jours"},
        ScheduleCase{"UnknownDay", "lu-xx 08:00-18:00", {}, "'lu-xx'"},
        ScheduleCase{"DaysBackwards", "ve-lu 08:00-18:00", {}, "'ve-lu'"},
        ScheduleCase{"ThreeLetterDay", "lun 08:00-18:00", {}, "'lun'"},
        ScheduleCase{"EndBeforeStart", "lu 18:00-08:00", {}, "'18:00-08:00'"},
        ScheduleCase{"PastMidnight", "lu 08:00-24:30", {}, "'08:00-24:30'"},
        ScheduleCase{"StartAt2400", "lu 24:00-24:00", {}, "'24:00-24:00'"},
        ScheduleCase{"Minute60", "lu 08:60-09:00", {}, "'08:60-09:00'"},
        ScheduleCase{"HoursWithH", "lu 8h-18h", {}, "'8h-18h'"},
        ScheduleCase{
            "EmptyRange", "lu 08:00-12:00,,13:00-14:00", {}, "'lu08:00-12:00,,13:00-14:00'"},
        ScheduleCase{
            "MissingSemicolon", "lu 08:00-12:00 sa 09:00-12:00", {}, "'08:00-12:00sa09:00-12:00'"}),
    CaseName{});

// Concentrations are rounded to whole Bq/m³, ratios to two decimals and shares to one-decimal
// percentages. An absent value is written as a dash.
TEST(ExposureFigures, AreWrittenAsEveryOutputWritesThem) {
    EXPECT_EQ(concentration_text(140.0), "140 Bq/m³");
    EXPECT_EQ(concentration_text(202.5), "202 Bq/m³"); // halves to even
    EXPECT_EQ(concentration_text(77.5), "78 Bq/m³");
    EXPECT_EQ(concentration_text(std::nullopt), "—");
    // The hand-computed week's ratio, 1.446…, is written as 1.45.
    EXPECT_EQ(ratio_text((810.0 / 4) / (1120.0 / 8)), "1.45");
    EXPECT_EQ(ratio_text(0.004), "0.00");
    EXPECT_EQ(ratio_text(std::nullopt), "—");
    EXPECT_EQ(percentage_text(0.25), "25.0 %");
    EXPECT_EQ(percentage_text(1.0 / 3), "33.3 %");
    EXPECT_EQ(percentage_text(0.0), "0.0 %");
    EXPECT_EQ(percentage_text(std::nullopt), "—");
}

// A channel whose concentrations can only be 0 is left out of the channels and listed in
// uncalibrated.
TEST(Exposure, AChannelWithoutCoefficientGivesNoResult) {
    // The week's radon 3 has a coefficient of 0 (entry 07): its concentrations are 0
    // whatever its counter counts.
    const Measurement m = week();
    const ExposureResult r =
        compute_exposure(m, sensor::Radon1 | sensor::Radon3, whole(m, SplitHours, 200));
    // The check stays Valid while at least one requested channel is calibrated.
    ASSERT_EQ(r.check, ExposureCheck::Valid);
    ASSERT_EQ(r.channels.size(), 1u);
    EXPECT_EQ(r.channels[0].channel, 1);
    EXPECT_EQ(r.uncalibrated, std::vector<int>{3});

    const ExposureResult none = compute_exposure(m, sensor::Radon3, whole(m, SplitHours, 200));
    // With radon 3 as the only channel asked for, nothing is left, and the refusal says so.
    EXPECT_EQ(none.check, ExposureCheck::NoCalibratedChannel);
    EXPECT_TRUE(none.channels.empty());
    EXPECT_EQ(none.uncalibrated, std::vector<int>{3});
    EXPECT_EQ(exposure_refusal(none.check),
              "Aucune voie radon de la sonde n'est étalonnée : il n'y a aucun résultat");
}

TEST(Exposure, InterruptionsAreTheStretchesOfZeroPointsInThePeriod) {
    // Lines 3 and 4 carry numbers ahead of the count, and so does line 7: two stretches of
    // zero points, one period (an hour) after the point before each.
    const std::string text =
        sample_header_text({{2, "1"}, {3, "0"}, {5, "1"}, {6, "0"}, {45, "8"}, {46, "60"}}) +
        crlf_lines({"MESURES", "1 2/11/26 8:0 1 1 1 1 10 0 0 0 0 ",
                    "2 2/11/26 9:0 1 1 1 1 10 0 0 0 0 ", "4 2/11/26 10:0 1 1 1 1 10 0 0 0 0 ",
                    "5 2/11/26 11:0 1 1 1 1 10 0 0 0 0 ", "5 2/11/26 12:0 1 1 1 1 10 0 0 0 0 ",
                    "6 2/11/26 13:0 1 1 1 1 10 0 0 0 0 ", "8 2/11/26 14:0 1 1 1 1 10 0 0 0 0 ",
                    "8 2/11/26 15:0 1 1 1 1 10 0 0 0 0 "});
    LoadedFile loaded = load_bm2_text(text, "breaks.bm2");
    const Measurement& m = loaded.measurement;
    // Index 1 is followed by two zero points (2, 3); index 6 is a lone zero point.
    ASSERT_EQ(m.zeroPoints, (std::vector<size_t>{2, 3, 6}));

    ExposureRequest request = whole(m, SplitHours, 300);
    std::vector<MeasureInterruption> found = measure_interruptions(m, request);
    // Consecutive zero-point indices make one stretch: the stretch runs from its first to its last
    // instant, and values counts its points.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].first, m.instants[2]);
    EXPECT_EQ(found[0].last, m.instants[3]);
    EXPECT_EQ(found[0].values, 2u);
    EXPECT_EQ(found[1].first, m.instants[6]);
    EXPECT_EQ(found[1].last, m.instants[6]);
    EXPECT_EQ(found[1].values, 1u);

    // A period that starts at the second zero point of the first stretch keeps what of it
    // lies inside; one that ends before the breaks has none.
    request.start = whole_seconds(m.instants[3]);
    // Starting the period at index 3 cuts the first stretch down to its one point inside the
    // period.
    found = measure_interruptions(m, request);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].first, m.instants[3]);
    EXPECT_EQ(found[0].values, 1u);
    request = whole(m, SplitHours, 300);
    // Ending at index 1 leaves every zero point outside the period.
    request.end = whole_seconds(m.instants[1]);
    EXPECT_TRUE(measure_interruptions(m, request).empty());
}

// Points are grouped by the whole part of their instant, one group per day. NaN points are
// skipped: day 46000 averages 10, 20 and 60 to 30. Day 46002 holds only a NaN and gives no range.
TEST(Exposure, DailyRangesOfACurveLeaveItsGapsOut) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Curve curve;
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{46000.25, 10},
                                                                     {46000.5, 20},
                                                                     {46000.6, nan},
                                                                     {46000.75, 60},
                                                                     {46001.0, 5},
                                                                     {46002.5, nan},
                                                                     {46003.99, 7}})
        curve.append(x, y);
    const std::vector<DailyRange> days = daily_ranges(curve);
    ASSERT_EQ(days.size(), 3u);
    const DailyRange expected[] = {{46000, 30, 10, 60}, {46001, 5, 5, 5}, {46003, 7, 7, 7}};
    for (size_t d = 0; d < 3; ++d) {
        EXPECT_EQ(days[d].day, expected[d].day) << d;
        EXPECT_EQ(days[d].mean, expected[d].mean) << d;
        EXPECT_EQ(days[d].lowest, expected[d].lowest) << d;
        EXPECT_EQ(days[d].highest, expected[d].highest) << d;
    }
    // An empty curve gives no days.
    EXPECT_TRUE(daily_ranges(Curve{}).empty());
}
