// The uncertainty of a channel's mean with known answers computed by hand: the counting
// term from the raw counts over n periods, with and without background, divided by the
// mean humidity factor under the correction, with the calibration term and without it.
#include "analysis/activity.h"
#include "analysis/calculation.h"
#include "analysis/exposure.h"
#include "data/bm2_file.h"
#include "data/instant.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace talvex;
using namespace talvex::testing;

namespace {

// Four measures of radon 1 with the given counts (and raw humidities), the coefficient
// C = 2, the background B (counts per hour) over Tb = 48 h and the period P in minutes.
// Humidity coefficients: h = raw humidity (entries 31, 32), factor = h / 100 (33 to 37).
Measurement four_measures(const std::string& background, const std::string& period,
                          const int (&counts)[4], const int (&humidity)[4], int mask) {
    const std::string header = sample_header_text(
        {{2, "2"}, {3, background}, {4, "48"}, {31, "1"}, {32, "0"}, {33, "1"}, {34, "0"},
         {35, "0"}, {36, "1"}, {37, "0"}, {45, "4"}, {46, period}});
    std::string lines = "MESURES\r\n";
    for (int i = 0; i < 4; ++i) {
        const int minutes = i * std::stoi(period);
        lines += std::to_string(i + 1) + " 2/11/26 " + std::to_string(minutes / 60) + ":" +
                 std::to_string(minutes % 60) + " 0 0 0 " +
                 std::to_string(humidity[i]) + " " + std::to_string(counts[i]) +
                 " 0 0 0 0 \r\n";
    }
    LoadedFile loaded = load_bm2_text(header + lines, "four.bm2");
    Calcul(loaded.measurement, mask);
    return std::move(loaded.measurement);
}

struct Case {
    const char* name;
    const char* background;
    const char* period;
    int counts[4];
    int humidity[4];
    int mask;
    double calibration; // percent
    double mean;        // A
    double expanded;    // U = 2u
};

// C = 2, Tb = 48 h, four measures in every case.
const Case Cases[] = {
    // N = 400, T = 4 h, activities 200 220 180 200: A = 200.
    // u(r) = sqrt(400 / 16) = 5; C u(r) = 10; A u_cal = 20;
    // u = sqrt(100 + 400) = 22.3607, U = 44.7214.
    {"NoBackground", "0", "60", {100, 110, 90, 100}, {0, 0, 0, 0}, sensor::Radon1, 10, 200,
     44.721359549995796},
    // B = 20: activities 160 180 140 160, A = 160.
    // u(r) = sqrt(400 / 16 + 20 / 48) = sqrt(25.4166667) = 5.0414945; C u(r) = 10.082989;
    // A u_cal = 16; u = sqrt(101.666667 + 256) = sqrt(357.666667) = 18.912077, U = 37.824154.
    {"Background", "20", "60", {100, 110, 90, 100}, {0, 0, 0, 0}, sensor::Radon1, 10, 160,
     37.824154},
    // u_cal = 0 leaves the counting term alone: U = 2 C u(r) = 2 x 10.082989 = 20.165978.
    {"NoCalibrationTerm", "20", "60", {100, 110, 90, 100}, {0, 0, 0, 0}, sensor::Radon1, 0,
     160, 20.165978},
    // P = 30 min: T = 4 x 30 / 60 = 2 h (not the 1.5 h from the first to the last measure).
    // Rates 100 110 90 100 per hour, activities 200 220 180 200, A = 200; N = 200;
    // u(r) = sqrt(200 / 4) = 7.0710678; U = 2 x 2 x 7.0710678 = 28.284271.
    {"HalfHourPeriod", "0", "30", {50, 55, 45, 50}, {0, 0, 0, 0}, sensor::Radon1, 0, 200,
     28.284271247461902},
    // Humidity factors h / 100: 2 2 4 4 (the loader gives the first measure the second's
    // humidity), their mean F = 3. Activities 100 x 2 / 2 = 100, 90 x 2 / 2 = 90,
    // 120 x 2 / 4 = 60, 90 x 2 / 4 = 45: A = 73.75. N = 400, u(r) = 5;
    // counting term C u(r) / F = 10 / 3 = 3.333333; A u_cal = 7.375;
    // u = sqrt(11.111111 + 54.390625) = sqrt(65.501736) = 8.0933143, U = 16.186629.
    {"HumidityFactor", "0", "60", {100, 90, 120, 90}, {200, 200, 400, 400},
     sensor::Radon1 | sensor::Humidity | sensor::HumidityCorrection, 10, 73.75, 16.186629},
    // The same measures without the correction: the factors are not used. Activities
    // 200 180 240 180, A = 200; u = sqrt(100 + 400), U = 44.721360.
    {"HumidityWithoutCorrection", "0", "60", {100, 90, 120, 90}, {200, 200, 400, 400},
     sensor::Radon1 | sensor::Humidity, 10, 200, 44.721359549995796},
};

class MeanUncertainty : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(MeanUncertainty, HasItsHandComputedValue) {
    const Case& c = GetParam();
    const Measurement m = four_measures(c.background, c.period, c.counts, c.humidity, c.mask);
    const ExposureRequest request{whole_seconds(m.StartAll), whole_seconds(m.EndAll),
                                  parse_schedule(DefaultOccupancy), DefaultReferenceLevel};
    const ExposureResult r = compute_exposure(m, c.mask, request);
    ASSERT_EQ(r.check, ExposureCheck::Valid);
    ASSERT_EQ(r.channels.size(), 1u);
    EXPECT_DOUBLE_EQ(*r.channels[0].mean, c.mean);
    EXPECT_NEAR(expanded_uncertainty(r.channels[0], m.header, c.calibration,
                                     french_header_labels()),
                c.expanded, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(KnownAnswers, MeanUncertainty, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeanUncertainty, FormulaOnItsOwn) {
    // N = 400 counts in T = 4 h, B = 20 over Tb = 48 h, C = 2, F = 1, A = 160, u_cal = 0.1:
    // the second case above.
    const DetectionConstants k{2, 20, 48};
    EXPECT_NEAR(mean_uncertainty({400, 4, 1}, k, 160, 0.1), 18.912077, 1e-6);
    // Nothing counted and no background: only the calibration term, 0.1 x 50 = 5.
    EXPECT_DOUBLE_EQ(mean_uncertainty({0, 4, 1}, DetectionConstants{2, 0, 48}, 50, 0.1), 5);
}

TEST(MeanUncertainty, WrittenAsTheMeanIs) {
    // Both rounded to whole Bq/m³, halves to even.
    EXPECT_EQ(mean_with_uncertainty_text(152.5, 30.5), "152 ± 30 Bq/m³ (k = 2)");
    EXPECT_EQ(mean_with_uncertainty_text(73.75, 16.186629), "74 ± 16 Bq/m³ (k = 2)");
}
