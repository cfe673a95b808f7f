/*
 * Checks how Calcul turns a measurement's raw acquisitions into its calculated series, and how the
 * sensor mask is read from the settings file. Each test builds a Measurement by hand with
 * measurement_of, over a ProbeHeader from example_header whose entries are overridden with
 * setValue. It then runs Calcul with a sensor mask, an optional progress callback and an optional
 * set of series to keep, and reads m.calculated. Known answers are compared exactly, per firmware,
 * and an unusable header entry must raise ConversionError naming its "entrée NN". The mask decides
 * which sensor series carry values, while the count rates and the status bits are computed under
 * any mask.
 */
#include "analysis/calculation.h"
#include "base/conversion_error.h"
#include "base/ini_file.h"
#include "data/standard_header.h"
#include "support/test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

using namespace talvex;
using namespace talvex::testing;
using ::testing::HasSubstr;

namespace {

// One raw acquisition, in measure-line order.
struct Raw {
    // The fields follow the order of a measure line's values, and measurement_of copies them into
    // m.raw in that order. Designated initializers such as Raw{.radon1 = 100} must also name the
    // fields in this order.
    double pressure = 0, temperature = 0, battery = 0, humidity = 0;
    double radon1 = 0, radon2 = 0, radon3 = 0, rain = 0, state = 0;
};

// Instants start at a fixed 45000 and step by 1/24 per acquisition. Each acquisition appends one
// value to every raw series, so all raw series keep the same length as the instants.
Measurement measurement_of(const ProbeHeader& header, std::initializer_list<Raw> points) {
    Measurement m;
    m.header = header;
    double instant = 45000;
    for (const Raw& r : points) {
        m.instants.push_back(instant);
        instant += 1.0 / 24;
        const double values[RawSeriesCount] = {r.pressure, r.temperature, r.battery,
                                               r.humidity, r.radon1,      r.radon2,
                                               r.radon3,   r.rain,        r.state};
        for (int s = 0; s < RawSeriesCount; ++s)
            m.raw[static_cast<size_t>(s)].push_back(values[s]);
    }
    return m;
}

ProbeHeader header_with(const std::string& firmware,
                        std::initializer_list<std::pair<int, std::string>> values = {}) {
    ProbeHeader h = example_header(firmware, 1);
    for (const auto& [index, value] : values)
        h.setValue(index, value);
    return h;
}

// Runs Calcul on a single acquisition with no progress callback. at(0) throws if the series came
// out empty.
double calculated(const ProbeHeader& header, int mask, const Raw& raw, CalculatedSeries series) {
    Measurement m = measurement_of(header, {raw});
    Calcul(m, mask, {});
    return m.calculated[series].at(0);
}

// Digital sensor constants C1 to C5 all 0 but C4 = 1.
const std::vector<std::pair<int, std::string>> DigitalTieHeader = {
    {18, "0"}, {19, "0"}, {20, "0"}, {21, "1"}, {22, "0"}};

// The MS5607 readings of the benchmark files (header constants of example_header("24")).
const Raw DigitalSensor{6465444, 8077636, 200, 300, 100, 50, 33, 2, 0};

} // namespace

// Holds one known answer: header entries set on top of example_header(firmware, 1), a mask
// choosing the sensors, one acquisition, and the value expected in one series.
struct FormulaCase {
    const char* name;
    const char* firmware;
    std::vector<std::pair<int, std::string>> header;
    int mask;
    Raw raw;
    CalculatedSeries series;
    double expected;
};

class CalculationFormulas : public ::testing::TestWithParam<FormulaCase> {};

// Equality is exact, so an expected value such as 8.57142857142857, which is 60 / 7 written on 15
// significant digits, holds only if the calculation itself rounds to that many digits.
TEST_P(CalculationFormulas, GiveTheWorkedValue) {
    const FormulaCase& c = GetParam();
    ProbeHeader h = example_header(c.firmware, 1);
    for (const auto& [index, value] : c.header)
        h.setValue(index, value);
    EXPECT_EQ(calculated(h, c.mask, c.raw, c.series), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    KnownAnswers, CalculationFormulas,
    ::testing::Values(
        // Radon: (counts * 60 / P - background) * coefficient, negative to 0.
        FormulaCase{"radon below background",
                    "24",
                    {{2, "1.5"}, {3, "20"}, {46, "60"}},
                    1,
                    Raw{.radon1 = 10},
                    Calc_Series_Radon1Bq,
                    0},
        FormulaCase{"radon above background",
                    "24",
                    {{2, "1.5"}, {3, "20"}, {46, "60"}},
                    1,
                    Raw{.radon1 = 100},
                    Calc_Series_Radon1Bq,
                    120},
        FormulaCase{"tie 2.5 to even",
                    "24",
                    {{5, "0.5"}, {6, "0"}, {46, "60"}},
                    2,
                    Raw{.radon2 = 5},
                    Calc_Series_Radon2Bq,
                    2},
        FormulaCase{"tie 3.5 to even",
                    "24",
                    {{7, "0.5"}, {8, "0"}, {46, "60"}},
                    4,
                    Raw{.radon3 = 7},
                    Calc_Series_Radon3Bq,
                    4},
        FormulaCase{"channel absent",
                    "24",
                    {{2, "1.5"}, {3, "20"}},
                    6,
                    Raw{.radon1 = 100},
                    Calc_Series_Radon1Bq,
                    0},
        FormulaCase{"counts per hour whatever the mask",
                    "24",
                    {{46, "15"}},
                    0,
                    Raw{.radon3 = 7},
                    Calc_Series_Radon3Coups,
                    28},
        FormulaCase{"counts per hour with 15 digits",
                    "24",
                    {{46, "7"}},
                    0,
                    Raw{.radon1 = 1},
                    Calc_Series_Radon1Coups,
                    8.57142857142857},
        // Battery: (byte AND 127) * coefficient / 10, coefficient 0 taken as 1.
        FormulaCase{"battery top bit, coefficient 0",
                    "24",
                    {{16, "0"}},
                    128,
                    Raw{.battery = 200},
                    Calc_Series_TensionPile,
                    7.2},
        FormulaCase{"battery coefficient",
                    "24",
                    {{16, "1.1"}},
                    128,
                    Raw{.battery = 33},
                    Calc_Series_TensionPile,
                    3.63},
        FormulaCase{
            "battery absent", "24", {{16, "1"}}, 0, Raw{.battery = 33}, Calc_Series_TensionPile, 0},
        FormulaCase{"rain", "24", {{17, "0.2"}}, 64, Raw{.rain = 3}, Calc_Series_Pluviometrie, 0.6},
        // Humidity: e31 * raw + e32.
        FormulaCase{"humidity",
                    "24",
                    {{31, "0.1"}, {32, "-5"}},
                    32,
                    Raw{.humidity = 300},
                    Calc_Series_Humidite,
                    25},
        // Firmware 2.4: MS5607 first-order formulas, no pressure adjustment.
        FormulaCase{"digital temperature",
                    "24",
                    {},
                    8,
                    DigitalSensor,
                    Calc_Series_Temperature,
                    20.0022831201553},
        FormulaCase{"digital pressure ignores the adjustment",
                    "24",
                    {{9, "5"}},
                    16,
                    DigitalSensor,
                    Calc_Series_Pression,
                    1100.02957681194},
        // The compensation's C4 * dT / 64 rounds ties to even, negative values included:
        // with only C4 = 1, the pressure is -round(D2 / 64) / 3276800.
        FormulaCase{"digital offset tie down to even", "24", DigitalTieHeader, 16,
                    Raw{.pressure = 1, .temperature = 160}, Calc_Series_Pression, -6.103515625e-07},
        FormulaCase{"digital offset tie up to even", "24", DigitalTieHeader, 16,
                    Raw{.pressure = 1, .temperature = 96}, Calc_Series_Pression, -6.103515625e-07},
        FormulaCase{"digital offset half to zero", "24", DigitalTieHeader, 16,
                    Raw{.pressure = 1, .temperature = 32}, Calc_Series_Pression, 0},
        FormulaCase{"digital offset negative tie", "24", DigitalTieHeader, 16,
                    Raw{.pressure = 1, .temperature = -160}, Calc_Series_Pression, 6.103515625e-07},
        FormulaCase{"digital offset above a half", "24", DigitalTieHeader, 16,
                    Raw{.pressure = 1, .temperature = 100}, Calc_Series_Pression, -6.103515625e-07},
        // Firmware 2.3: platinum bridge and polynomial pressure with the adjustment.
        FormulaCase{"bridge temperature",
                    "23",
                    {},
                    8,
                    Raw{.temperature = 37000},
                    Calc_Series_Temperature,
                    15.6467507007985},
        FormulaCase{"bridge temperature at the reference",
                    "23",
                    {},
                    8,
                    Raw{.temperature = 0},
                    Calc_Series_Temperature,
                    0},
        FormulaCase{"polynomial pressure with adjustment",
                    "23",
                    {{9, "5"}},
                    24,
                    Raw{.pressure = 40000, .temperature = 37000},
                    Calc_Series_Pression,
                    18622.268806328}),
    CaseName());

// The same acquisition gives 94 with the correction bit and the plain 120 without it. In the last
// run entries 36 and 37 are both 0, so K = 2 FT + 0.5 becomes 0 * FT + 0, which is 0 whatever FT
// is.
TEST(Calculation, HumidityFactorCorrectsTheSameAcquisitionsRadon) {
    // h = 25 %, FT = (1 + 0.02 t + 0.001 t^2) * h / 100 with t = 15.6467507007985 °C,
    // K = 2 FT + 0.5 = 1.27887791075445; (100 - 20) * 1.5 / K = 93.83 -> 94.
    const ProbeHeader h = header_with("23", {{31, "0.1"},
                                             {32, "-5"},
                                             {33, "1"},
                                             {34, "0.02"},
                                             {35, "0.001"},
                                             {36, "2"},
                                             {37, "0.5"},
                                             {2, "1.5"},
                                             {3, "20"}});
    const Raw raw{.temperature = 37000, .humidity = 300, .radon1 = 100};
    const int mask = sensor::Radon1 | sensor::Temperature | sensor::Humidity;
    EXPECT_EQ(calculated(h, mask | sensor::HumidityCorrection, raw, Calc_Series_Radon1Bq), 94);
    EXPECT_EQ(calculated(h, mask, raw, Calc_Series_Radon1Bq), 120);
    // A factor of exactly 0 is taken as 1.
    const ProbeHeader zero =
        header_with("24", {{31, "0.1"}, {32, "-5"}, {36, "0"}, {37, "0"}, {2, "1.5"}, {3, "20"}});
    EXPECT_EQ(calculated(zero, sensor::Radon1 | sensor::Humidity | sensor::HumidityCorrection, raw,
                         Calc_Series_Radon1Bq),
              120);
}

// 0x41 sets bits 0 and 6, read as shocks and connected. 0x3E sets bits 1 to 5, read as the pump,
// heating, both alarms and battery, and clears the other two. Mask 0 shows that the status series
// do not depend on the sensor mask.
TEST(Calculation, StatusBitsAlwaysCalculated) {
    Measurement m = measurement_of(example_header("24", 1), {Raw{.state = 0x41}});
    Calcul(m, 0, {});
    const std::pair<CalculatedSeries, double> expected[] = {
        {Calc_Series_Chocs, 1},    {Calc_Series_Pompe, 0},   {Calc_Series_Chauffage, 0},
        {Calc_Series_Alarme1, 0},  {Calc_Series_Alarme2, 0}, {Calc_Series_Batterie, 0},
        {Calc_Series_Connecte, 1},
    };
    for (const auto& [series, value] : expected)
        EXPECT_EQ(m.calculated[series].at(0), value) << series;
    m = measurement_of(example_header("24", 1), {Raw{.state = 0x3E}});
    Calcul(m, 0, {});
    for (CalculatedSeries s : {Calc_Series_Pompe, Calc_Series_Chauffage, Calc_Series_Alarme1,
                               Calc_Series_Alarme2, Calc_Series_Batterie})
        EXPECT_EQ(m.calculated[s].at(0), 1) << s;
    EXPECT_EQ(m.calculated[Calc_Series_Chocs].at(0), 0);
    EXPECT_EQ(m.calculated[Calc_Series_Connecte].at(0), 0);
}

struct MaskCase {
    int mask;
    std::vector<CalculatedSeries> nonZero;
};

class CalculationMasks : public ::testing::TestWithParam<MaskCase> {};

// Two identical acquisitions must give two equal values in every series, so no value depends on
// its neighbour. Entries 7 and 8 give channel 3 a coefficient and a background so that its Bq
// series can come out non-zero.
TEST_P(CalculationMasks, OnlyEquippedSensorsCarryValues) {
    Measurement m =
        measurement_of(header_with("24", {{7, "1.2"}, {8, "5"}}), {DigitalSensor, DigitalSensor});
    Calcul(m, GetParam().mask, {});
    for (int s = 0; s < CalculatedSeriesCount; ++s) {
        const auto& series = m.calculated[static_cast<size_t>(s)];
        ASSERT_EQ(series.size(), 2u);
        // Relies on every status-bit series following Calc_Series_Chocs in the enumeration.
        // DigitalSensor's state of 0 leaves them all at 0.
        if (s >= Calc_Series_Chocs)
            continue; // status bits of a state of 0
        const bool expected =
            std::count(GetParam().nonZero.begin(), GetParam().nonZero.end(), s) > 0;
        EXPECT_EQ(series[0] != 0, expected) << "mask " << GetParam().mask << " series " << s;
        EXPECT_EQ(series[1], series[0]);
    }
}

// A mask is a sum of sensor bits: 1, 2 and 4 are the radon channels, 8 temperature, 16 pressure,
// 32 humidity, 64 rain and 128 battery, so 255 equips all eight.
INSTANTIATE_TEST_SUITE_P(
    Masks, CalculationMasks,
    ::testing::Values(
        // No SENSORS entry: only the counts per hour.
        MaskCase{0, {Calc_Series_Radon1Coups, Calc_Series_Radon2Coups, Calc_Series_Radon3Coups}},
        // Three radon channels, no other sensor.
        MaskCase{7,
                 {Calc_Series_Radon1Coups, Calc_Series_Radon2Coups, Calc_Series_Radon3Coups,
                  Calc_Series_Radon1Bq, Calc_Series_Radon2Bq, Calc_Series_Radon3Bq}},
        // Channel 1 with its Bq/l names: bit 12 changes nothing in the calculation.
        MaskCase{4097,
                 {Calc_Series_Radon1Coups, Calc_Series_Radon2Coups, Calc_Series_Radon3Coups,
                  Calc_Series_Radon1Bq}},
        MaskCase{255,
                 {Calc_Series_Radon1Coups, Calc_Series_Radon2Coups, Calc_Series_Radon3Coups,
                  Calc_Series_Radon1Bq, Calc_Series_Radon2Bq, Calc_Series_Radon3Bq,
                  Calc_Series_Temperature, Calc_Series_Pression, Calc_Series_Humidite,
                  Calc_Series_Pluviometrie, Calc_Series_TensionPile}}));

// Entry 46 is blank, which the bad-entry cases refuse. With no acquisition the header is never
// read, and the series left from before are emptied.
TEST(Calculation, EmptyMeasureGivesEmptySeriesWithoutReadingTheHeader) {
    Measurement m = measurement_of(header_with("24", {{46, ""}}), {});
    m.calculated[Calc_Series_Radon1Coups] = {1, 2, 3};
    Calcul(m, 255, {});
    for (const auto& series : m.calculated)
        EXPECT_TRUE(series.empty());
}

// Mask 7 asks for radon only, so the blank or unreadable pressure, humidity, battery and rain
// entries are never converted, and neither is the firmware "x".
TEST(Calculation, EntriesOfAbsentSensorsAreNotRead) {
    // A radon-only probe may carry no pressure or humidity coefficients at all.
    const ProbeHeader h = header_with("x", {{18, ""}, {22, "?"}, {31, ""}, {16, ""}, {17, ""}});
    Measurement m = measurement_of(h, {Raw{.radon1 = 100}});
    EXPECT_NO_THROW(Calcul(m, 7, {}));
    EXPECT_EQ(m.calculated[Calc_Series_Radon1Bq][0], 120);
}

struct BadEntryCase {
    int mask;
    int entry;
    const char* value;
    const char* mentioned;
};

class CalculationBadEntries : public ::testing::TestWithParam<BadEntryCase> {};

// Only the "entrée NN" text is checked, so the test holds whatever wording the rest of the message
// has.
TEST_P(CalculationBadEntries, StopWithAnErrorNamingTheEntry) {
    const BadEntryCase& c = GetParam();
    Measurement m = measurement_of(header_with("24", {{c.entry, c.value}}), {DigitalSensor});
    try {
        Calcul(m, c.mask, {});
        FAIL() << "expected a conversion error for entry " << c.entry;
    } catch (const ConversionError& e) {
        EXPECT_THAT(e.what(), HasSubstr(c.mentioned));
    }
}

// Under mask 16 entry 20 must be a whole number, so "29059.5" fails. Entry 0, the firmware, is
// read once temperature is asked for. Entry 46 is read even under mask 0 because the count rates
// always are, and it must be a positive number.
INSTANTIATE_TEST_SUITE_P(Entries, CalculationBadEntries,
                         ::testing::Values(BadEntryCase{1, 2, "", "entrée 02"},
                                           BadEntryCase{1, 3, "1,5", "entrée 03"},
                                           BadEntryCase{8, 0, "v24", "entrée 00"},
                                           BadEntryCase{16, 20, "29059.5", "entrée 20"},
                                           BadEntryCase{8, 23, "", "entrée 23"},
                                           BadEntryCase{32, 35, "abc", "entrée 35"},
                                           BadEntryCase{128, 16, "-", "entrée 16"},
                                           BadEntryCase{64, 17, " ", "entrée 17"},
                                           BadEntryCase{0, 46, "soixante", "entrée 46"},
                                           // A period of 0 would make every count rate infinite.
                                           BadEntryCase{0, 46, "0", "entrée 46"},
                                           BadEntryCase{1, 46, "-60", "entrée 46"}));

// Three acquisitions report the percentage after each one, truncated: 100 * 1 / 3 gives 33, 100 *
// 2 / 3 gives 66, and the last reaches 100.
TEST(Calculation, ProgressReachesOneHundredOncePerChange) {
    Measurement m = measurement_of(example_header("24", 3), {Raw{}, Raw{}, Raw{}});
    std::vector<int> seen;
    Calcul(m, 255, [&](int percent) { seen.push_back(percent); });
    EXPECT_EQ(seen, (std::vector<int>{33, 66, 100}));
}

// A second Calcul on the same measurement replaces each series; appending would leave four values
// in each.
TEST(Calculation, RecalculationReplacesEverySeries) {
    Measurement m = measurement_of(example_header("24", 2), {DigitalSensor, DigitalSensor});
    Calcul(m, 255, {});
    Calcul(m, 255, {});
    for (const auto& series : m.calculated)
        EXPECT_EQ(series.size(), 2u);
}

// The key is "type" followed by the header's entry 57, in section SENSORS. Type 9 is absent and
// gives 0, and a non-numeric value throws an error that names both the value and the key. A
// non-numeric type also throws.
TEST(SensorMask, ReadFromTheSectionOfTheProbeType) {
    ScratchDir dir;
    const auto ini = dir / "Talvex2.ini";
    write_bytes(ini, "[SENSORS]\r\ntype3=7\r\ntype4=4097\r\ntype5=beaucoup\r\n");
    EXPECT_EQ(read_sensor_mask(ini, header_with("24", {{57, "3"}})), 7);
    EXPECT_EQ(read_sensor_mask(ini, header_with("24", {{57, "4"}})), 4097);
    EXPECT_EQ(read_sensor_mask(ini, header_with("24", {{57, "9"}})), 0);
    try {
        read_sensor_mask(ini, header_with("24", {{57, "5"}}));
        FAIL() << "expected a conversion error";
    } catch (const ConversionError& e) {
        EXPECT_THAT(e.what(), HasSubstr("'beaucoup'"));
        EXPECT_THAT(e.what(), HasSubstr("type5"));
    }
    EXPECT_THROW(read_sensor_mask(ini, header_with("24", {{57, "trois"}})), ConversionError);
}

// A file that does not exist gives the default factor 2.5 rather than an error.
TEST(SensorMask, GsmFilterFactorDefaultsTo2_5) {
    ScratchDir dir;
    write_bytes(dir / "a.ini", "[GSM FILTER]\r\nFactor=3\r\n");
    EXPECT_EQ(read_gsm_filter_factor(IniFile(dir / "a.ini")), 3.0);
    EXPECT_EQ(read_gsm_filter_factor(IniFile(dir / "missing.ini")), 2.5);
}

// Each status bit alone: exactly its own series is 1, so a swap between two series fails.
struct StatusBitCase {
    int bit;
    std::optional<CalculatedSeries> series; // none for bit 7
};
class StatusBits : public ::testing::TestWithParam<StatusBitCase> {};

// Bit 7 maps to no series, so with bit 7 alone all seven status series must read 0.
TEST_P(StatusBits, EachBitReachesItsOwnSeriesOnly) {
    Measurement m =
        measurement_of(example_header("24", 1), {Raw{.state = double(1 << GetParam().bit)}});
    Calcul(m, 0, {});
    for (CalculatedSeries s :
         {Calc_Series_Chocs, Calc_Series_Batterie, Calc_Series_Pompe, Calc_Series_Chauffage,
          Calc_Series_Alarme1, Calc_Series_Alarme2, Calc_Series_Connecte})
        EXPECT_EQ(m.calculated[s].at(0), GetParam().series == s ? 1 : 0)
            << "bit " << GetParam().bit << ", series " << s;
}

INSTANTIATE_TEST_SUITE_P(
    Bits, StatusBits,
    ::testing::Values(StatusBitCase{0, Calc_Series_Chocs}, StatusBitCase{1, Calc_Series_Pompe},
                      StatusBitCase{2, Calc_Series_Chauffage},
                      StatusBitCase{3, Calc_Series_Alarme1}, StatusBitCase{4, Calc_Series_Alarme2},
                      StatusBitCase{5, Calc_Series_Batterie},
                      StatusBitCase{6, Calc_Series_Connecte}, StatusBitCase{7, std::nullopt}),
    [](const auto& info) { return "bit" + std::to_string(info.param.bit); });

// The older firmware's pressure, 1000 (1 + A(t) + B(t) y + C(t) y^2) + e(9), with one
// coefficient at a time: t = 15.6467507007985 degrees (raw 37000) and y = 78.125 (raw
// 65535), so that a wrong index or power in any term gives another value.
struct PressureTermCase {
    int entry;
    double expected;
};
class OlderPressureTerms : public ::testing::TestWithParam<PressureTermCase> {};

// Entries 18 to 29 hold the twelve coefficients, all 0 except one at 0.0001, and the adjustment is
// 0, so the result is 1000 (1 + 0.0001 * that term's power of t and y). Entry 18 gives 1000.1 and
// entry 19 adds 0.0001 * t. Entry 22 adds 0.0001 * y, giving 1007.8125, and entry 26 adds 0.0001 *
// y² = 0.6103515625, giving 1610.3515625.
TEST_P(OlderPressureTerms, EachCoefficientHasItsOwnPower) {
    ProbeHeader h = example_header("23", 1);
    for (int i = 18; i <= 29; ++i)
        h.setValue(i, i == GetParam().entry ? "0.0001" : "0");
    h.setValue(entry::PressOffset, "0");
    EXPECT_EQ(calculated(h, sensor::Temperature | sensor::Pressure,
                         Raw{.pressure = 65535, .temperature = 37000}, Calc_Series_Pression),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Coefficients, OlderPressureTerms,
    ::testing::Values(
        PressureTermCase{18, 1000.1}, PressureTermCase{19, 1001.56467507008},
        PressureTermCase{20, 1024.48208074929}, PressureTermCase{21, 1383.06501412102},
        PressureTermCase{22, 1007.8125}, PressureTermCase{23, 1122.24023984999},
        PressureTermCase{24, 2912.66255853858}, PressureTermCase{25, 30926.9542282046},
        PressureTermCase{26, 1610.3515625}, PressureTermCase{27, 10550.0187382803},
        PressureTermCase{28, 150426.762385827}, PressureTermCase{29, 2339043.29907848}),
    [](const auto& info) { return "entry" + std::to_string(info.param.entry); });

// Applies the firmware 2.3 formula with all twelve coefficients at once and the adjustment entry 9
// at 5, on the same raw readings as the single-term cases.
TEST(Calculation, OlderPressureWithEveryCoefficientDifferent) {
    // A swap of any two coefficients changes the value.
    const ProbeHeader h = header_with("23", {{18, "0.01"},
                                             {19, "0.002"},
                                             {20, "0.0003"},
                                             {21, "0.00004"},
                                             {22, "0.005"},
                                             {23, "0.0006"},
                                             {24, "0.00007"},
                                             {25, "0.000008"},
                                             {26, "0.0009"},
                                             {27, "0.00001"},
                                             {28, "0.000002"},
                                             {29, "0.0000003"},
                                             {9, "5"}});
    EXPECT_EQ(calculated(h, sensor::Temperature | sensor::Pressure,
                         Raw{.pressure = 65535, .temperature = 37000}, Calc_Series_Pression),
              22580.8833989112);
}

// The digital compensation multiplies header constants by raw counts in 128 bits: values
// no sensor gives (a hand-edited file) must stop the calculation naming the entry of the
// product that cannot be held, not wrap around into a plausible number.
struct OverflowCase {
    const char* name;
    int mask;
    std::vector<std::pair<int, std::string>> header;
    Raw raw;
    const char* entry;
};
class DigitalCompensationLimits : public ::testing::TestWithParam<OverflowCase> {};

// Header texts for the largest signed 64-bit value and its negation. Each case combines them with
// raw counts of 9e18 so that one product of the compensation cannot be held.
const std::string Largest = "9223372036854775807";
const std::string MinusLargest = "-9223372036854775807";

// Reaching FAIL means a value came out; the message prints it to show what was produced instead of
// an error.
TEST_P(DigitalCompensationLimits, StopNamingTheEntry) {
    ProbeHeader h = example_header("24", 1);
    for (const auto& [index, value] : GetParam().header)
        h.setValue(index, value);
    Measurement m = measurement_of(h, {GetParam().raw});
    try {
        Calcul(m, GetParam().mask, {});
        FAIL() << "calculated " << m.calculated[Calc_Series_Temperature].at(0) << " / "
               << m.calculated[Calc_Series_Pression].at(0);
    } catch (const ConversionError& e) {
        EXPECT_THAT(e.what(), HasSubstr(GetParam().entry));
    }
}

// Each case expects the entry of the product that fails: C6 for the temperature, then C4, C3, and
// finally entry 18 times the pressure reading. The earlier constants are set to 0 or to the
// negated largest value so that the named product is the one reached.
INSTANTIATE_TEST_SUITE_P(
    Products, DigitalCompensationLimits,
    ::testing::Values(OverflowCase{"temperature_c6",
                                   sensor::Temperature,
                                   {{22, MinusLargest}, {23, Largest}},
                                   Raw{.temperature = 9e18},
                                   "entrée 23"},
                      OverflowCase{"offset_c4",
                                   sensor::Pressure,
                                   {{22, MinusLargest}, {21, Largest}},
                                   Raw{.pressure = 1, .temperature = 9e18},
                                   "entrée 21"},
                      OverflowCase{"sensitivity_c3",
                                   sensor::Pressure,
                                   {{22, MinusLargest}, {21, "0"}, {20, Largest}},
                                   Raw{.pressure = 1, .temperature = 9e18},
                                   "entrée 20"},
                      OverflowCase{"sensitivity_times_d1",
                                   sensor::Pressure,
                                   {{18, Largest}, {20, "0"}, {21, "0"}, {22, "0"}},
                                   Raw{.pressure = 9e18, .temperature = 0},
                                   "entrée 18"}),
    [](const auto& info) { return std::string(info.param.name); });

// The sensor mask of a probe type, and what keeps it from being known.
struct LookupCase {
    const char* name;
    const char* content; // nullptr: no file; "/": a folder in the file's place
    const char* type;
    int mask;
    std::vector<std::string> problem; // words the problem names; empty: none
};
class SensorMaskLookup : public ::testing::TestWithParam<LookupCase> {};

// A content of "/" creates a folder below the file's path, so the path exists as a folder and
// cannot be read as the file.
TEST_P(SensorMaskLookup, GivesTheMaskOrSaysWhyNot) {
    ScratchDir dir;
    const fs::path ini = dir / "Talvex2.ini";
    const LookupCase& c = GetParam();
    if (c.content && std::string(c.content) == "/")
        fs::create_directories(ini / "in the way");
    else if (c.content)
        write_bytes(ini, c.content);
    const SensorMaskResult r = lookup_sensor_mask(ini, header_with("24", {{57, c.type}}));
    EXPECT_EQ(r.mask, c.mask);
    EXPECT_EQ(r.problem.empty(), c.problem.empty()) << r.problem;
    for (const std::string& word : c.problem)
        EXPECT_THAT(r.problem, HasSubstr(word));
}

// A missing file is not a problem and gives mask 0. A file without the type's key, or without the
// section, gives a problem naming both the file and the key. An unreadable file gives a problem
// naming the file.
INSTANTIATE_TEST_SUITE_P(
    Settings, SensorMaskLookup,
    ::testing::Values(
        LookupCase{"type_listed", "[SENSORS]\r\ntype3=7\r\n", "3", 7, {}},
        LookupCase{"type_missing", "[SENSORS]\r\ntype3=7\r\n", "9", 0, {"Talvex2.ini", "type9"}},
        LookupCase{"no_sensors_section",
                   "[LANGUAGE]\r\nlanguage=anglais\r\n",
                   "3",
                   0,
                   {"Talvex2.ini", "type3"}},
        // No settings at all: the defaults, as at a first start without the shipped file.
        LookupCase{"no_file", nullptr, "3", 0, {}},
        LookupCase{"unreadable_file", "/", "3", 0, {"Talvex2.ini"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A caller that keeps some series only gets exactly those, with the values of a full
// calculation, and a file that fails the full calculation fails it the same way.
struct KeptCase {
    const char* name;
    CalculatedSet kept;
};
class KeptSeries : public ::testing::TestWithParam<KeptCase> {};

// The run without a kept set is the reference. Each series of the partial run must be either bit
// for bit the reference one or empty, as its bit in kept says.
TEST_P(KeptSeries, HoldTheValuesOfAFullCalculationAndNothingElse) {
    const int mask = 255 | sensor::HumidityCorrection;
    const ProbeHeader h = example_header("24", 3);
    const Raw other{6465000, 8077000, 190, 310, 80, 40, 20, 1, 5};
    Measurement full = measurement_of(h, {DigitalSensor, other, DigitalSensor});
    Measurement some = full;
    Calcul(full, mask);
    Calcul(some, mask, {}, GetParam().kept);
    for (int s = 0; s < CalculatedSeriesCount; ++s) {
        SCOPED_TRACE(s);
        const auto& series = some.calculated[static_cast<size_t>(s)];
        if (GetParam().kept & (1u << s))
            EXPECT_EQ(series, full.calculated[static_cast<size_t>(s)]);
        else
            EXPECT_TRUE(series.empty());
    }
}

// The lambda returns the error message, or an empty text when nothing is thrown. The full run must
// fail on the state ("état"). Each kept set, even the empty one, must fail with the very same
// message, so the state is converted whether or not a status series is kept.
TEST_P(KeptSeries, FailWhereAFullCalculationFails) {
    // A status word no integer holds, in the second acquisition.
    const Raw unusable{6465000, 8077000, 190, 310, 80, 40, 20, 1, 1e30};
    auto failure = [&](CalculatedSet kept) {
        Measurement m = measurement_of(example_header("24", 2), {DigitalSensor, unusable});
        try {
            Calcul(m, 255, {}, kept);
        } catch (const ConversionError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    const std::string expected = failure(AllCalculatedSeries);
    ASSERT_THAT(expected, HasSubstr("état"));
    EXPECT_EQ(failure(GetParam().kept), expected);
}

// Sets are bit masks over the series indexes, 1u << series, matching how the test reads them.
INSTANTIATE_TEST_SUITE_P(
    Sets, KeptSeries,
    ::testing::Values(KeptCase{"radon_activities", RadonActivitySeries},
                      KeptCase{"temperature_and_shocks",
                               (1u << Calc_Series_Temperature) | (1u << Calc_Series_Chocs)},
                      KeptCase{"none", 0}, KeptCase{"all", AllCalculatedSeries}),
    [](const auto& info) { return std::string(info.param.name); });
