// The volumetric activity's arithmetic: whole-second periods and their length text, the two
// change handlers' corrections, the period checks, the curve unit, the mean with both bounds
// included, the detection limit, the field texts, and "Appliquer" over the chart windows.
#include "analysis/activity.h"
#include "base/conversion_error.h"
#include "data/bm2_file.h"
#include "data/instant.h"
#include "data/standard_header.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace talvex;

namespace {

// Parses a day/month/year text into whole seconds. A text that does not parse fails the test and
// yields 0, so the remaining checks still run instead of stopping at the first bad date.
long long at(const char* text) {
    const auto instant = parse_date_time(std::string_view(text));
    EXPECT_TRUE(instant) << text;
    return whole_seconds(instant.value_or(0));
}

// Second counts on the same integer scale as at(), so period ends and lengths compare exactly.
constexpr long long Minute = 60, Hour = 3600, Day = 86400;

// The sample probe's constants: C1 = 1.5, B1 = 20, Tb = 48, C2 = 1.6, B2 = 18.
ProbeHeader header() {
    ProbeHeader h = example_header("24", 10);
    // Entries 2 to 6 carry the constants named above. Entries 7 and 8 are given 0; they are
    // channel 3's coefficient and background, as the error text for entry 08 below names them.
    for (auto [index, value] :
         {std::pair{2, "1.5"}, {3, "20"}, {4, "48"}, {5, "1.6"}, {6, "18"}, {7, "0"}, {8, "0"}})
        h.setValue(index, value);
    return h;
}

// The French tables, so the curve labels and the error and field texts compared below are the
// French ones ("Aucune mesure", "entrée 04").
const MeasureNameTable& names() {
    return french_measure_names();
}
const HeaderLabelTable& labels() {
    return french_header_labels();
}

// Points at `first` and every `step` seconds after it, valued first value + i.
struct Points {
    std::vector<double> x, y;
    // Each x comes from whole seconds through instant_from_seconds, so the code under test
    // receives instants on the same second scale as at(). i * step is computed in long long
    // because step is a long long.
    Points(long long first, long long step, int count, double firstValue = 1) {
        for (int i = 0; i < count; ++i) {
            x.push_back(instant_from_seconds(first + i * step));
            y.push_back(firstValue + i);
        }
    }
    SeriesView view() const { return {x, y}; }
};

} // namespace

// Each length is the difference of two parsed texts in seconds, and activity_hours keeps only the
// whole hours, so 10:00 to 11:59:59 counts 1. Days appear in the text once the length reaches 24
// hours: 02/11 00:00 to 04/11 05:30 is 53.5 hours, which gives 53 whole hours and the text "2 j 5
// h 30 m".
TEST(ActivityPeriod, WholeSecondsMakeCalendarHoursExact) {
    struct Case {
        const char* from;
        const char* to;
        long long hours;
        const char* text;
    };
    const Case cases[] = {
        {"02/11/2026 10:00:00", "02/11/2026 11:00:00", 1, "1 h 0 m"},
        {"02/11/2026 10:00:00", "02/11/2026 10:59:00", 0, "0 h 59 m"},
        {"02/11/2026 10:00:00", "02/11/2026 11:59:59", 1, "1 h 59 m"},
        {"02/11/2026 10:00:00", "02/11/2026 12:30:00", 2, "2 h 30 m"},
        {"02/11/2026 10:00:00", "02/11/2026 10:45:00", 0, "0 h 45 m"},
        {"02/11/2026 00:00:00", "04/11/2026 05:30:00", 53, "2 j 5 h 30 m"},
        {"02/11/2026 00:00:00", "03/11/2026 00:00:00", 24, "1 j 0 h 0 m"},
        {"02/11/2026 00:00:00", "29/11/2026 23:00:00", 671, "27 j 23 h 0 m"},
        // No daylight-saving hour: the night of the change in France lasts as any other.
        {"29/03/2026 01:30:00", "29/03/2026 03:30:00", 2, "2 h 0 m"},
        {"25/10/2026 01:30:00", "25/10/2026 03:30:00", 2, "2 h 0 m"},
    };
    for (const Case& c : cases) {
        const long long length = at(c.to) - at(c.from);
        EXPECT_EQ(activity_hours(length), c.hours) << c.from << " - " << c.to;
        EXPECT_EQ(activity_length_text(length), c.text) << c.from << " - " << c.to;
    }
}

// A case's newStart or newEnd is empty where the handler leaves that field alone. The length is
// the end minus the start after the correction. For example, an end at noon - 1 h, before a start
// at noon + 20 s, moves to the start's minute, noon. The length is then noon - (noon + 20) = -20
// s, so a negative length is reported, not clamped.
TEST(ActivityPeriod, ChangeHandlersCorrectTheFieldsInTheirOrder) {
    const ActivityBounds bounds{at("02/11/2026 00:00:00"), at("29/11/2026 23:00:00")};
    const long long noon = at("10/11/2026 12:00:00");
    struct Case {
        const char* what;
        bool startHandler;
        long long start, end;
        std::optional<long long> newStart, newEnd;
        long long length;
    };
    const Case cases[] = {
        {"start inside", true, noon, noon + 5 * Hour, {}, {}, 5 * Hour},
        {"start before the data",
         true,
         bounds.startAll - Day,
         noon,
         bounds.startAll,
         {},
         noon - bounds.startAll},
        {"start after the end: the end's minute",
         true,
         noon + Hour,
         noon + 30 * Minute + 45,
         noon + 30 * Minute,
         {},
         45},
        // Both corrections apply; the end, tested second, wins.
        {"start before the data and after the end",
         true,
         bounds.startAll - Hour,
         bounds.startAll - 2 * Hour + 10,
         bounds.startAll - 2 * Hour,
         {},
         10},
        {"end inside", false, noon, noon + 5 * Hour, {}, {}, 5 * Hour},
        {"end before the start: the start's minute", false, noon + 20, noon - Hour, {}, noon, -20},
        {"end after the data",
         false,
         noon,
         bounds.endAll + 1,
         {},
         bounds.endAll,
         bounds.endAll - noon},
        // Both corrections apply; the data bound, tested second, wins.
        {"end before a start beyond the data and after the data",
         false,
         bounds.endAll + 2 * Hour,
         bounds.endAll + Hour,
         {},
         bounds.endAll,
         -2 * Hour},
    };
    for (const Case& c : cases) {
        // The start handler runs when the start field is edited and the end handler when the end
        // field is. Each returns the corrected fields and the resulting length.
        const PeriodEdit edit = c.startHandler ? Date_Debut_AvChange(c.start, c.end, bounds)
                                               : Date_Fin_AvChange(c.start, c.end, bounds);
        EXPECT_EQ(edit.start, c.newStart) << c.what;
        EXPECT_EQ(edit.end, c.newEnd) << c.what;
        EXPECT_EQ(edit.length, c.length) << c.what;
    }
}

TEST(ActivityPeriod, AStartBeforeDataWithSecondsMovesToTheFirstMeasureItself) {
    // Truncated to its minute, the bound would lie before the data, and the period would be
    // refused without a word.
    const ActivityBounds bounds{at("02/11/2026 00:00:30"), at("03/11/2026 00:00:30")};
    // The start is set an hour before data whose first measure falls at 00:00:30. The corrected
    // start must then pass the same check that the period is given later.
    const PeriodEdit edit = Date_Debut_AvChange(bounds.startAll - Hour, bounds.endAll, bounds);
    ASSERT_TRUE(edit.start);
    EXPECT_EQ(check_activity_period(*edit.start, bounds.endAll, bounds), PeriodCheck::Valid);
}

// The data check comes first: a period that both starts before the data and lasts ten seconds
// reports OutsideData, not ShorterThanOneHour. An end before its start and an end one second short
// of an hour are both too short. A period reaching exactly both data bounds is valid.
TEST(ActivityPeriod, PeriodChecksRefuseOutsideTheDataFirstThenUnderAnHour) {
    const ActivityBounds bounds{at("02/11/2026 00:00:00"), at("02/11/2026 23:00:00")};
    struct Case {
        long long start, end;
        PeriodCheck check;
    };
    const long long s = bounds.startAll;
    const Case cases[] = {
        {s, s + Hour, PeriodCheck::Valid},
        {s, s + 59 * Minute, PeriodCheck::ShorterThanOneHour},
        {s, s + Hour - 1, PeriodCheck::ShorterThanOneHour},
        {s + Hour, s, PeriodCheck::ShorterThanOneHour},
        {s, bounds.endAll, PeriodCheck::Valid},
        {s - 1, s + 2 * Hour, PeriodCheck::OutsideData},
        {s, bounds.endAll + 1, PeriodCheck::OutsideData},
        {s - 1, s + 10, PeriodCheck::OutsideData},
    };
    for (const Case& c : cases)
        EXPECT_EQ(check_activity_period(c.start, c.end, bounds), c.check)
            << c.start - s << " " << c.end - s;
}

// The unit is cut from the label's tenth character up to, but not including, its last one, with no
// search for brackets. "Radon 2 (Bq/m³)" gives "Bq/m³" because "Radon 2 (" fills the first nine
// characters and ")" is dropped. A ten-character label gives an empty unit, and so does an empty
// label.
TEST(ActivityCurveUnit, IsTheLabelFromItsTenthCharacterToTheLastExcluded) {
    const std::pair<const char*, const char*> cases[] = {
        {"Radon 2 (Bq/m³)", "Bq/m³"},   {"Radon 2 (Bq/l)", "Bq/l"}, {"Radon 1 (Cps/h)", "Cps/h"},
        {"Température (°C)", "re (°C"}, // counted in characters, "é" is one
        {"123456789AB", "A"},           {"1234567890", ""},         {"", ""},
    };
    for (auto [label, unit] : cases)
        EXPECT_EQ(Unite_Courbe(label), unit) << label;
}

// The points sit at 10:00 to 14:00 with values 1 to 5. A period from 10:00:01 to 11:59:59 holds
// only the 11:00 point, mean 2, and one from 14:00 to 19:00 holds only the 14:00 point, mean 5. A
// period between two points holds none; only its count of 0 is checked, not its value.
TEST(ActivityMean, CountsEveryPointOfThePeriodBothBoundsIncluded) {
    const long long ten = at("02/11/2026 10:00:00");
    const Points curve(ten, Hour, 5); // 10:00 .. 14:00, values 1 .. 5
    struct Case {
        long long start, end;
        size_t points;
        double mean;
    };
    const Case cases[] = {
        {ten, ten + 2 * Hour, 3, 2},       {ten + 1, ten + 2 * Hour - 1, 1, 2},
        {ten, ten + 4 * Hour, 5, 3},       {ten + 4 * Hour, ten + 9 * Hour, 1, 5},
        {ten + 10, ten + Hour - 10, 0, 0},
    };
    for (const Case& c : cases) {
        Curve highlight;
        // The highlight curve receives the points the mean used, so its size must equal the count
        // and each of its instants must lie within the inclusive bounds.
        const ActivityMean m = Moyenne_Av(curve.view(), c.start, c.end, &highlight);
        EXPECT_EQ(m.points, c.points);
        if (c.points > 0) {
            EXPECT_DOUBLE_EQ(m.value, c.mean);
        }
        ASSERT_EQ(highlight.size(), c.points);
        for (size_t i = 0; i < highlight.size(); ++i) {
            const long long t = whole_seconds(highlight.x[i]);
            EXPECT_TRUE(c.start <= t && t <= c.end);
        }
    }
}

// With the same constants, the limit falls as the period lengthens from 1 to 2 to 24 hours. The
// two channels differ only through their coefficient and background. The Bq/l value is the Bq/m³
// value divided by 1000, which is how the Apply test of a Bq/l curve computes its expected limit.
TEST(ActivityLimit, KnownAnswers) {
    const DetectionConstants channel1{1.5, 20, 48};
    const DetectionConstants channel2{1.6, 18, 48};
    EXPECT_DOUBLE_EQ(Calcul_Sd(1, channel1, "Bq/m³"), 16.88344337691482);
    EXPECT_DOUBLE_EQ(Calcul_Sd(2, channel1, "Bq/m³"), 11.297958971132712);
    EXPECT_DOUBLE_EQ(Calcul_Sd(24, channel1, "Bq/m³"), 3.4814303955243884);
    EXPECT_DOUBLE_EQ(Calcul_Sd(671, channel2, "Bq/m³"), 2.03324557991493);
    EXPECT_DOUBLE_EQ(Calcul_Sd(1, channel2, "Bq/l"), 0.017285453489327206);
    // Any unit but "Bq/l" is the Bq/m³ value.
    EXPECT_DOUBLE_EQ(Calcul_Sd(1, channel1, "Cps/h"), 16.88344337691482);
}

// Each message names the header label, quotes the raw text, states the rule broken and gives the
// entry on two digits. Entry 4 is read for channels 1, 2 and 3 alike. A decimal comma is not
// numeric, a background must not be negative, and an empty text is not numeric.
TEST(ActivityLimit, UnusableConstantsAreRefusedNamingTheEntry) {
    struct Case {
        int index;
        const char* value;
        int channel;
        const char* message;
    };
    const Case cases[] = {
        {4, "0", 1,
         "Temps de Détermination du Bruit de Fond : '0' doit être supérieur à 0 (entrée 04 de "
         "l'en-tête)"},
        {4, "-2", 3,
         "Temps de Détermination du Bruit de Fond : '-2' doit être supérieur à 0 (entrée 04 de "
         "l'en-tête)"},
        {4, "abc", 2,
         "Temps de Détermination du Bruit de Fond : 'abc' n'est pas une valeur numérique "
         "correcte (entrée 04 de l'en-tête)"},
        {5, "1,6", 2,
         "Coefficient Radon Compteur 2 : '1,6' n'est pas une valeur numérique correcte (entrée "
         "05 de l'en-tête)"},
        {6, "-1", 2,
         "Bruit de Fond Radon Compteur 2 : '-1' ne peut pas être négatif (entrée 06 de "
         "l'en-tête)"},
        {8, "", 3,
         "Bruit de Fond Radon Compteur 3 : '' n'est pas une valeur numérique correcte (entrée "
         "08 de l'en-tête)"},
    };
    for (const Case& c : cases) {
        ProbeHeader h = header();
        h.setValue(c.index, c.value);
        try {
            detection_constants(h, c.channel, labels());
            ADD_FAILURE() << "accepted " << c.value;
        } catch (const ConversionError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
    // Another channel's unusable entry does not matter.
    ProbeHeader h = header();
    h.setValue(6, "x");
    // Channel 1 does not read entry 6, so a bad channel 2 background still leaves channel 1's
    // coefficient readable.
    EXPECT_DOUBLE_EQ(detection_constants(h, 1, labels()).coefficient, 1.5);
}

TEST(ActivityFields, ShowRoundedValuesBelowLimitAndEmptyPeriods) {
    struct Case {
        double mean;
        size_t points;
        double limit;
        const char* unit;
        const char* meanText;
        const char* limitText;
        bool below;
    };
    const Case cases[] = {
        {152.4, 10, 12.3, "Bq/m³", "152 Bq/m³", "12 Bq/m³", false},
        {152.5, 10, 12.5, "Bq/m³", "152 Bq/m³", "12 Bq/m³", false}, // halves to even
        {153.5, 10, 13.5, "Bq/m³", "154 Bq/m³", "14 Bq/m³", false},
        {12, 10, 12, "Bq/m³", "12 Bq/m³", "12 Bq/m³", false}, // M = L is shown
        {11.9, 10, 12, "Bq/m³", "< Sd", "12 Bq/m³", true},
        {0.152, 10, 0.0169, "Bq/l", "0 Bq/l", "0 Bq/l", false},
        {0.4, 10, 0.5, "Bq/l", "< Sd", "0 Bq/l", true},
        {0, 0, 16.9, "Bq/m³", "Aucune mesure", "17 Bq/m³", false},
    };
    for (const Case& c : cases) {
        ChannelActivity result;
        result.computed = true;
        result.unit = c.unit;
        result.mean = {c.points, c.mean};
        result.limit = c.limit;
        EXPECT_EQ(mean_field_text(result, ActivityTexts{}), c.meanText) << c.mean;
        EXPECT_EQ(limit_field_text(result), c.limitText) << c.limit;
        EXPECT_EQ(result.belowLimit(), c.below) << c.mean;
    }
    // The first text given in ActivityTexts replaces the default "< Sd" for a mean under its
    // limit, here 1 against 2.
    ChannelActivity below;
    below.mean = {3, 1};
    below.limit = 2;
    EXPECT_EQ(mean_field_text(below, ActivityTexts{"< LD", "-"}), "< LD");
}

// Entries 2, 4, 6 and entries 21, 22, 23 map in turn to channels 1, 2 and 3. The odd entries 1 to
// 7 and entry 0 give 0, meaning no channel.
TEST(ActivityChannels, ConcentrationLabelsNameTheirChannel) {
    const std::pair<int, int> entries[] = {{2, 1}, {4, 2}, {6, 3}, {21, 1}, {22, 2}, {23, 3},
                                           {1, 0}, {3, 0}, {5, 0}, {7, 0},  {0, 0}};
    for (auto [entry, channel] : entries)
        EXPECT_EQ(concentration_channel(names()[static_cast<size_t>(entry)], names()), channel)
            << entry;
}

namespace {

// Each test starts from data bounds a day either side of 10:00 on 02/11/2026 and a period of 10:00
// to 12:00. It then adds curves with put and changes the request before calling apply.
class Apply : public ::testing::Test {
  protected:
    Apply() {
        request.bounds = {ten - Day, ten + Day};
        request.start = ten;
        request.end = ten + 2 * Hour;
    }

    // Windows are numbered from 1 as on screen but stored from index 0. Adding a curve also marks
    // its window as on display, which a test may undo afterwards to hide that window.
    void put(int window, int curve, int nameEntry, const Points& points) {
        request.windows[window - 1] = true;
        request.curves[window - 1][curve] = {names()[static_cast<size_t>(nameEntry)],
                                             points.view()};
    }

    ActivityResult apply() { return ApplyActivity(request, header(), names(), labels()); }

    // ten is declared before the Points members because their initializers read it, so it must be
    // initialized first. Moving it below them would build the curves from an unset value.
    const long long ten = at("02/11/2026 10:00:00");
    // Every ten minutes from 10:00 to 12:30.
    const Points low{ten, 10 * Minute, 16, 1};         // 1 .. 16
    const Points high{ten, 10 * Minute, 16, 101};      // 101 .. 116
    const Points highLater{ten, 10 * Minute, 16, 201}; // 201 .. 216
    ActivityRequest request;
};

} // namespace

// The period 10:00 to 11:59 holds the minute points 0 to 119, which is 120 points with both ends
// included and a mean of 59.5. Its 1 h 59 m count as 1 whole hour, so the limit equals Calcul_Sd
// for 1 hour with channel 1's constants.
TEST_F(Apply, OneHourFiftyNineUsesOneHourForTheLimitAndEveryPointForTheMean) {
    request.end = ten + Hour + 59 * Minute;
    const Points everyMinute(ten, Minute, 150, 0); // 10:00 .. 12:29, values 0 .. 149
    put(1, 0, 2, everyMinute);
    const ActivityResult r = apply();
    ASSERT_EQ(r.check, PeriodCheck::Valid);
    EXPECT_EQ(r.hours, 1);
    const ChannelActivity& c = r.channels[0];
    EXPECT_EQ(c.mean.points, 120u); // 10:00 .. 11:59, both ends included
    EXPECT_DOUBLE_EQ(c.mean.value, 59.5);
    EXPECT_DOUBLE_EQ(c.limit, 16.88344337691482);
    EXPECT_EQ(c.unit, "Bq/m³");
}

// Points every ten minutes from 10:00 to 12:00 give 13 values: 1 to 13 average 7, and 101 to 113
// average 107. Two whole hours give a limit of about 11.3, above 7 but below 107, so only channel
// 1 is below its limit. Channel 3 has no curve and stays not computed.
TEST_F(Apply, TwoRadonCurvesOfAWindowHighlightTheirOwnPointsAndFillTheirChannels) {
    put(1, 0, 2, low);  // Radon 1 (Bq/m³), left
    put(1, 1, 4, high); // Radon 2 (Bq/m³), right
    const ActivityResult r = apply();
    ASSERT_EQ(r.check, PeriodCheck::Valid);
    EXPECT_EQ(r.hours, 2);
    EXPECT_TRUE(r.highlighted[0][0]);
    EXPECT_TRUE(r.highlighted[0][1]);
    EXPECT_EQ(r.highlights[0][0].y,
              (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(r.highlights[0][1].y.front(), 101);
    EXPECT_EQ(r.highlights[0][1].size(), 13u);
    EXPECT_DOUBLE_EQ(r.channels[0].mean.value, 7);
    EXPECT_DOUBLE_EQ(r.channels[1].mean.value, 107);
    EXPECT_DOUBLE_EQ(r.channels[0].limit, 11.297958971132712);
    EXPECT_TRUE(r.channels[0].belowLimit());
    EXPECT_FALSE(r.channels[1].belowLimit());
    EXPECT_FALSE(r.channels[2].computed);
}

// Turning highlights off must change only the highlight curves. The channel figures and the
// highlighted flags match between the two runs, and every curve of the second result is empty,
// while the first run did fill window 2's right curve.
TEST_F(Apply, WithoutHighlightsTheChannelsAreTheSame) {
    put(1, 0, 2, low);
    put(2, 1, 4, high);
    const ActivityResult with = apply();
    request.withHighlights = false;
    const ActivityResult without = apply();
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(without.channels[k].computed, with.channels[k].computed);
        EXPECT_EQ(without.channels[k].mean.points, with.channels[k].mean.points);
        EXPECT_EQ(without.channels[k].mean.value, with.channels[k].mean.value);
        EXPECT_EQ(without.channels[k].limit, with.channels[k].limit);
    }
    EXPECT_EQ(without.highlighted, with.highlighted);
    EXPECT_EQ(with.highlights[1][1].size(), 13u);
    for (const auto& window : without.highlights)
        for (const Curve& curve : window)
            EXPECT_EQ(curve.size(), 0u);
}

// Channel 2 is averaged twice: first from window 1's Bq/m³ curve, then from window 3's Bq/l curve.
// The later curve sets the mean 207 (values 201 to 213), the unit, and a limit a thousandth of the
// Bq/m³ one. The first curve stays highlighted. The count-rate curve and the hidden window's curve
// are neither averaged nor highlighted.
TEST_F(Apply, ALaterCurveOfTheSameChannelOverwritesAndOthersAreIgnored) {
    put(1, 0, 4, low);  // Radon 2 (Bq/m³) in window 1
    put(1, 1, 3, high); // Radon 2 (Cps/h): never averaged
    put(2, 0, 2, high); // window 2 not on display
    request.windows[1] = false;
    put(3, 1, 22, highLater); // Radon 2 (Bq/l) in window 3, last
    const ActivityResult r = apply();
    EXPECT_FALSE(r.channels[0].computed);
    EXPECT_FALSE(r.channels[2].computed);
    const ChannelActivity& c = r.channels[1];
    EXPECT_TRUE(c.computed);
    EXPECT_EQ(c.unit, "Bq/l");
    EXPECT_DOUBLE_EQ(c.mean.value, 207);
    EXPECT_DOUBLE_EQ(c.limit, Calcul_Sd(2, {1.6, 18, 48}, "Bq/m³") / 1000);
    EXPECT_TRUE(r.highlighted[0][0]);
    EXPECT_FALSE(r.highlighted[0][1]);
    EXPECT_FALSE(r.highlighted[1][0]);
    EXPECT_TRUE(r.highlighted[2][1]);
    EXPECT_TRUE(r.highlights[1][0].x.empty());
}

// Each refused period reports its check and leaves channel 1 uncomputed and unhighlighted, even
// though a curve is on display.
TEST_F(Apply, ARefusedPeriodComputesNothing) {
    put(1, 0, 2, low);
    const std::tuple<long long, long long, PeriodCheck> cases[] = {
        {ten, ten + 59 * Minute, PeriodCheck::ShorterThanOneHour},
        {ten - 2 * Day, ten, PeriodCheck::OutsideData},
        {ten, ten + 2 * Day, PeriodCheck::OutsideData},
    };
    for (auto [start, end, check] : cases) {
        request.start = start;
        request.end = end;
        const ActivityResult r = apply();
        EXPECT_EQ(r.check, check);
        EXPECT_FALSE(r.channels[0].computed);
        EXPECT_FALSE(r.highlighted[0][0]);
        EXPECT_TRUE(r.highlights[0][0].x.empty());
    }
}

// The channel is computed with 0 points. Its limit comes from the period's length alone: 10:00 to
// 11:30 is 1 whole hour, written as 17 Bq/m³ after rounding 16.88. The mean is not counted as
// below that limit.
TEST_F(Apply, APeriodWithoutPointsGivesNoMeanButItsLimit) {
    // Measures every ten minutes only from 12:00: the period 10:00 - 11:30 holds none.
    const Points late(ten + 2 * Hour, 10 * Minute, 4, 50);
    put(1, 0, 2, late);
    request.end = ten + 90 * Minute;
    const ActivityResult r = apply();
    EXPECT_TRUE(r.channels[0].computed);
    EXPECT_EQ(r.channels[0].mean.points, 0u);
    EXPECT_FALSE(r.channels[0].belowLimit());
    EXPECT_EQ(mean_field_text(r.channels[0], ActivityTexts{}), "Aucune mesure");
    EXPECT_EQ(limit_field_text(r.channels[0]), "17 Bq/m³");
}

TEST_F(Apply, AnUnusableConstantStopsBeforeAnyMean) {
    put(1, 0, 2, low);
    put(2, 0, 6, high); // channel 3
    ProbeHeader h = header();
    h.setValue(8, "n/a");
    // Entry 8, channel 3's background, is unusable and window 2 holds a channel 3 curve, so the
    // whole call throws instead of returning channel 1's result.
    EXPECT_THROW(ApplyActivity(request, h, names(), labels()), ConversionError);
    // Without a channel 3 curve, its constants are not read.
    request.windows[1] = false;
    EXPECT_TRUE(ApplyActivity(request, h, names(), labels()).channels[0].computed);
}

// The lines of a numbering break are zero points one period apart (12:00 and 13:00 here,
// after measure 2 at 11:00, until measure 5 meets the numbering again): a period over them
// is told how many it holds.
TEST(ActivityZeroPoints, CountsTheZeroPointsOfANumberingBreakInThePeriod) {
    // The six measure lines are numbered 1, 2, 4, 5, 5, 6, and the loaded measurement lists
    // indexes 2 and 3 as its zero points. Bounds are inclusive, so a period from 12:00 to 12:00
    // counts one zero point. A period starting a second after 13:00, or ending a second before
    // 12:00, counts none.
    const LoadedFile loaded = load_bm2_text(
        talvex::testing::sample_header_text({{45, "6"}, {46, "60"}}) +
            talvex::testing::crlf_lines(
                {"MESURES", "1 5/3/19 10:0 1 2 3 4 5 6 7 8 9 ", "2 5/3/19 11:0 1 2 3 4 5 6 7 8 9 ",
                 "4 5/3/19 12:0 1 2 3 4 5 6 7 8 9 ", "5 5/3/19 13:0 1 2 3 4 5 6 7 8 9 ",
                 "5 5/3/19 14:0 1 2 3 4 5 6 7 8 9 ", "6 5/3/19 15:0 1 2 3 4 5 6 7 8 9 "}),
        "break.bm2");
    const Measurement& m = loaded.measurement;
    ASSERT_EQ(m.zeroPoints, (std::vector<size_t>{2, 3}));
    struct Case {
        const char* from;
        const char* to;
        size_t zeroPoints;
    };
    for (const Case& c : {Case{"05/03/2019 10:00", "05/03/2019 15:00", 2},
                          Case{"05/03/2019 11:30", "05/03/2019 12:30", 1},
                          Case{"05/03/2019 12:00", "05/03/2019 12:00", 1},
                          Case{"05/03/2019 13:00:01", "05/03/2019 15:00", 0},
                          Case{"05/03/2019 10:00", "05/03/2019 11:59:59", 0}})
        EXPECT_EQ(zero_points_in(m, at(c.from), at(c.to)), c.zeroPoints)
            << c.from << " " << c.to;
}
