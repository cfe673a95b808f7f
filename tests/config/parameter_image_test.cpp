// The fields collected into the header entries and the bytes sent to the probe, with the
// separator guard and the values a frame cannot carry.
#include "base/conversion_error.h"
#include "config/parameter_image.h"
#include "data/standard_header.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::field;
using ::testing::HasSubstr;

namespace {

// The fields as the editor shows the typical three-channel header: radon-1 coefficient
// 1.5, background 20, alarms 300 and 1000, period 60, heating 5 °C, start 01/11/26 00:00.
ParameterFields typical() {
    ParameterFields fields = designed_parameter_fields();
    Display_Probe_Parameters(example_header("24", 672), fields);
    return fields;
}

// Builds raw bytes, each int cast to char, so values above 127 keep their byte.
std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

TEST(PrepareData, CollectsTheTypicalFieldsBackIntoTheirHeader) {
    // Prepare_Data returns the header entries as text and, in image, the bytes each entry carries.
    const PreparedParameters p = Prepare_Data(typical());
    const ProbeHeader original = example_header("24", 672);
    for (int i = 0; i < HeaderEntryCount; ++i)
        EXPECT_EQ(p.header.key(i), standard_header_keys()[static_cast<size_t>(i)]) << i;
    // Every entry the editor shows as it stands comes back unchanged.
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 23, 29, 30, 31, 32,
                  37, 38, 39, 40, 41, 42, 43, 44, 46, 47, 48, 49, 50, 51, 52, 53, 57})
        EXPECT_EQ(p.header.value(i), original.value(i)) << "entry " << i;
    // The version as the probe returns it, shown again as "2.4".
    EXPECT_EQ(p.header.value(0), "24");
    // The first GSM hour is collected with two digits.
    EXPECT_EQ(p.header.value(11), "08");
    // Entry 45 is collected as "0", whatever was shown (672 here).
    EXPECT_EQ(p.header.value(45), "0");
    // (300 / 1.5 + 20) × 60 / 60 = 220; (1000 / 1.5 + 20) = 686.67 → 687; 5 °C → 12 mV.
    EXPECT_EQ(p.header.value(54), "220");
    EXPECT_EQ(p.header.value(55), "687");
    EXPECT_EQ(p.header.value(56), "12");

    // The version and entry 45 carry no bytes.
    EXPECT_EQ(p.image[0], "");
    EXPECT_EQ(p.image[1], "0142");
    // Text entries go as their characters: the days as seven digits, a blank comment as one space.
    EXPECT_EQ(p.image[14], "1111100");
    EXPECT_EQ(p.image[44], " ");
    EXPECT_EQ(p.image[45], "");
    // Single-byte entries carry the raw number: period 60, voltage 6.0 as 60, reference 3.3 as 33,
    // year 26, probe type 3.
    EXPECT_EQ(p.image[46], bytes({60}));
    EXPECT_EQ(p.image[47], bytes({60}));
    EXPECT_EQ(p.image[48], bytes({33}));
    EXPECT_EQ(p.image[49], bytes({26}));
    // Two-byte entries go high byte first: 687 = 2 × 256 + 175.
    EXPECT_EQ(p.image[54], bytes({0, 220}));
    EXPECT_EQ(p.image[55], bytes({2, 175}));
    EXPECT_EQ(p.image[56], bytes({0, 12}));
    EXPECT_EQ(p.image[57], bytes({3}));
}

// A header collected from the fields (kept as the probe's when it is not read back) shows
// its version again as it was shown: "2.4", never "2..".
TEST(PrepareData, TheVersionComesBackAsTheProbeWritesIt) {
    // Each version is shown, collected, then shown again; both shown texts must match, and "3",
    // with no point inserted, must come back as "3".
    for (const char* soft : {"24", "23", "3"}) {
        ParameterFields fields = designed_parameter_fields();
        Display_Probe_Parameters(example_header(soft, 10), fields);
        const PreparedParameters p = Prepare_Data(fields);
        EXPECT_EQ(p.header.value(entry::Soft), soft);
        ParameterFields again = designed_parameter_fields();
        Display_Probe_Parameters(p.header, again);
        EXPECT_EQ(again[field::pic_param], fields[field::pic_param]) << soft;
    }
}

TEST(PrepareData, FramesAreSentInEntryOrderWithoutTheReadOnlyEntries) {
    const PreparedParameters p = Prepare_Data(typical());
    const std::vector<Frame> frames = frames_to_send(p);
    // 56 frames, in entry order, with the read-only entries left out.
    ASSERT_EQ(frames.size(), 56u);
    EXPECT_EQ(frames.front().key, "#PROBE");
    EXPECT_EQ(frames.back().key, "PROBE_TYPE");
    // A frame is the key, ';', the bytes and a closing ';'.
    EXPECT_EQ(parameter_frame("INT_TIME", bytes({10})), "INT_TIME;\x0A;");
}

// One row: a label, the text fields to change from typical(), the header entry to check, its
// collected text and its bytes.
struct Known {
    const char* what;
    std::vector<std::pair<int, std::string>> fields;
    int entry;
    const char* value;  // header entry after the collection
    std::string image;  // its bytes
};

void PrintTo(const Known& k, std::ostream* out) { *out << k.what; }

// Changes only numbered text fields; the GSM mode and days stay as in typical().
ParameterFields with(const std::vector<std::pair<int, std::string>>& changes) {
    ParameterFields fields = typical();
    for (const auto& [f, text] : changes)
        fields[f] = text;
    return fields;
}

class KnownAnswer : public ::testing::TestWithParam<Known> {};

TEST_P(KnownAnswer, EntryAndBytes) {
    const Known& k = GetParam();
    const PreparedParameters p = Prepare_Data(with(k.fields));
    EXPECT_EQ(p.header.value(k.entry), k.value) << k.what;
    // The image is indexed by entry number like the header.
    EXPECT_EQ(p.image[static_cast<size_t>(k.entry)], k.image) << k.what;
}

// Alarm counts: A1 alone with coefficient 1, background 0 and a period of 60 minutes.
std::vector<std::pair<int, std::string>> alarm(const std::string& threshold,
                                               const std::string& period = "60") {
    // With coefficient 1, background 0 and period 60 the count equals the threshold, so these rows
    // show the byte rules directly.
    return {{flash_param_2, "1"}, {flash_param_3, "0"}, {flash_param_41, threshold},
            {eep_param_46, period}};
}

// Byte 59 is ';': period 59 goes as 60 ('<'), minute 59 as 58 (':'), a count 0x013B becomes 0x013C
// (316) and 0x3B00 becomes 0x3C00 (15360). Halves round to even: 1 × 30 / 60 = 0.5 gives 0, 3 × 30
// / 60 = 1.5 gives 2. The second alarm uses radon 1: (100 / 2 + 1) × 60 / 60 = 51, with radon-2
// background 9 unused. Voltage is volts × 10 / K, K 0 as 1. The reference truncates: 3.29 gives
// 32. Years from 2000 keep two digits. E notation in a0 passes only with version 2.3.
INSTANTIATE_TEST_SUITE_P(
    Table, KnownAnswer,
    ::testing::Values(
        Known{"period 59 goes as 60", {{eep_param_46, "59"}}, 46, "60", "<"},
        Known{"period 58", {{eep_param_46, "58"}}, 46, "58", bytes({58})},
        Known{"period 60", {{eep_param_46, "60"}}, 46, "60", bytes({60})},
        Known{"minute 59 goes as 58", {{eep_param_52_53, "14:59"}}, 53, "58", ":"},
        Known{"hour of 14:59", {{eep_param_52_53, "14:59"}}, 52, "14", bytes({14})},
        Known{"count 315 = 0x013B", alarm("315"), 54, "316", bytes({0x01, 0x3C})},
        Known{"count 15104 = 0x3B00", alarm("15104"), 54, "15360", bytes({0x3C, 0x00})},
        Known{"count halfway goes to even (0.5)", alarm("1", "30"), 54, "0", bytes({0, 0})},
        Known{"count halfway goes to even (1.5)", alarm("3", "30"), 54, "2", bytes({0, 2})},
        Known{"second alarm uses radon 1", {{flash_param_2, "2"}, {flash_param_3, "1"},
                                            {flash_param_42, "100"}, {flash_param_6, "9"}},
              55, "51", bytes({0, 51})},
        Known{"voltage K 1", {{flash_param_16, "1"}, {eep_param_47, "2.0"}}, 47, "20", bytes({20})},
        Known{"voltage K 0 is 1", {{flash_param_16, "0"}, {eep_param_47, "2.0"}}, 47, "20",
              bytes({20})},
        Known{"voltage K 2", {{flash_param_16, "2"}, {eep_param_47, "2.0"}}, 47, "10", bytes({10})},
        Known{"3.3 V over K 1.1 is exactly 30", {{flash_param_16, "1.1"}, {eep_param_47, "3.3"}},
              47, "30", bytes({30})},
        Known{"minimum 5.9 V goes as 6.0", {{flash_param_16, "1"}, {eep_param_47, "5.9"}}, 47, "60",
              "<"},
        Known{"reference 3.3", {{eep_param_48, "3.3"}}, 48, "33", bytes({33})},
        Known{"reference 3.29", {{eep_param_48, "3.29"}}, 48, "32", bytes({32})},
        Known{"reference 0.7", {{eep_param_48, "0.7"}}, 48, "7", bytes({7})},
        Known{"reference 5.9 goes as 6.0", {{eep_param_48, "5.9"}}, 48, "60", "<"},
        Known{"heating 0 °C", {{flash_param_43, "0"}}, 56, "0", bytes({0, 0})},
        Known{"heating 25 °C", {{flash_param_43, "25"}}, 56, "58", bytes({0, 58})},
        Known{"heating 100 °C", {{flash_param_43, "100"}}, 56, "201", bytes({0, 201})},
        Known{"heating byte 0x3B goes as 0x3C", {{flash_param_43, "25.45"}}, 56, "60",
              bytes({0, 0x3C})},
        Known{"last maintenance year", {{flash_param_38_39, "03/2019"}}, 38, "19", "19"},
        Known{"last maintenance month", {{flash_param_38_39, "03/2019"}}, 39, "3", "3"},
        Known{"maintenance before 2000", {{flash_param_38_39, "03/1999"}}, 38, "1999", "1999"},
        Known{"start year", {{eep_param_49_51, "05/01/20"}}, 49, "20", bytes({0x14})},
        Known{"start month", {{eep_param_49_51, "05/01/20"}}, 50, "1", bytes({0x01})},
        Known{"start day", {{eep_param_49_51, "05/01/20"}}, 51, "5", bytes({0x05})},
        Known{"start hour", {{eep_param_52_53, "08:30"}}, 52, "8", bytes({0x08})},
        Known{"start minute", {{eep_param_52_53, "08:30"}}, 53, "30", bytes({0x1E})},
        Known{"empty comment", {{flash_param_44, ""}}, 44, " ", " "},
        Known{"comment lines", {{flash_param_44, "Cave\nNord"}}, 44, "Cave\tNord", "Cave\tNord"},
        Known{"probe number as typed", {{flash_param_1, "007"}}, 1, "007", "007"},
        Known{"probe number of fifteen characters", {{flash_param_1, std::string(15, '7')}}, 1,
              "777777777777777", std::string(15, '7')},
        Known{"tab of a pasted comment", {{flash_param_44, "Cave\tNord"}}, 44, "Cave\tNord",
              "Cave\tNord"},
        Known{"negative pressure adjustment", {{flash_param_9, "-12"}}, 9, "-12", "-12"},
        Known{"E notation in a0 of firmware 2.3", {{pic_param, "2.3"}, {flash_param_18, "-1.5e-3"}},
              18, "-1.5e-3", "-1.5e-3"},
        Known{"E notation in b2 of firmware 2.4", {{flash_param_24, "1e-3"}}, 24, "1e-3", "1e-3"}));

// In mode 1 the hours are padded to two digits, and no ticked day gives seven zeros.
TEST(PrepareData, GsmHoursAndDays) {
    ParameterFields fields = typical();
    fields.GSM_Mode = 1;
    fields[flash_param_11] = "8";
    fields[flash_param_12] = "20";
    fields.days = {};
    PreparedParameters p = Prepare_Data(fields);
    EXPECT_EQ(p.header.value(11), "08");
    EXPECT_EQ(p.header.value(12), "20");
    EXPECT_EQ(p.header.value(14), "0000000");
    fields.days.fill(true);
    fields.GSM_Mode = 0;
    p = Prepare_Data(fields);
    // In mode 0 both hours go as "00" whatever was typed.
    EXPECT_EQ(p.header.value(11), "00");
    EXPECT_EQ(p.header.value(12), "00");
    EXPECT_EQ(p.header.value(14), "1111111");
}

// The collected heating value must rise strictly from 0 to 60 °C in steps of 5; previous starts at
// -1 so the 0 °C value, 0, passes.
TEST(PrepareData, HeatingThresholdRisesWithTheTemperature) {
    long previous = -1;
    for (int t = 0; t <= 60; t += 5) {
        const PreparedParameters p = Prepare_Data(with({{flash_param_43, std::to_string(t)}}));
        const long v = std::stol(p.header.value(56));
        EXPECT_GT(v, previous) << t << " °C";
        previous = v;
    }
}

// One row: a label, the text fields to change from typical(), and the pieces the error message
// must hold.
struct Refusal {
    const char* what;
    std::vector<std::pair<int, std::string>> fields;
    std::vector<const char*> message; // pieces the message must hold
};

void PrintTo(const Refusal& r, std::ostream* out) { *out << r.what; }

class Refused : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refused, WithAMessageNamingTheFieldAndItsValue) {
    const Refusal& r = GetParam();
    try {
        // Prepare_Data must throw ConversionError; reaching FAIL means the row was collected.
        Prepare_Data(with(r.fields));
        FAIL() << r.what << " was collected";
    } catch (const ConversionError& error) {
        for (const char* piece : r.message)
            EXPECT_THAT(error.what(), HasSubstr(piece)) << r.what;
    }
}

// Messages name the field by its French label and quote the value. Out-of-range values name the
// range: 30 V with K 1 gives raw 300, past 0 to 255; a negative count, (300 / 1 − 400) × 60 / 60 =
// −100, quotes the threshold 300. A radon-1 coefficient of 0 is refused. A single-byte value of 59
// (probe type, start year) is refused rather than shifted. Control bytes are named by code and
// 1-based position, ESC at position 5. The probe number takes at most 15 characters.
INSTANTIATE_TEST_SUITE_P(
    Table, Refused,
    ::testing::Values(
        // A ";" in a text would end its frame early.
        Refusal{"separator in the probe number", {{flash_param_1, "12;3"}}, {"Sonde n°", "12;3", "\";\""}},
        Refusal{"separator in the comment", {{flash_param_44, "a;b"}}, {"Commentaires", "a;b"}},
        Refusal{"separator in a coefficient", {{flash_param_18, "1;2"}},
                {"Coefficients Pression, a0", "1;2"}},
        // Raw values outside their bytes.
        Refusal{"negative heating temperature", {{flash_param_43, "-5"}},
                {"Température de mise en route chauffage", "-5", "0 à 65535"}},
        Refusal{"minimum voltage of 30 V", {{flash_param_16, "1"}, {eep_param_47, "30"}},
                {"Tension minimale", "30", "300", "0 à 255"}},
        Refusal{"negative minimum voltage", {{eep_param_47, "-1"}}, {"Tension minimale", "-1"}},
        Refusal{"reference of 26 V", {{eep_param_48, "26"}}, {"Référence", "26"}},
        Refusal{"radon-1 coefficient 0", {{flash_param_2, "0"}}, {"Radon 1, Coef Radon", "0"}},
        Refusal{"alarm count above two bytes", alarm("65536"), {"Seuil d'alarme 1", "65536", "0 à 65535"}},
        Refusal{"negative alarm count", {{flash_param_2, "1"}, {flash_param_3, "-400"}},
                {"Seuil d'alarme 1", "300"}},
        Refusal{"period of 256 minutes", {{eep_param_46, "256"}}, {"Période d'acquisition", "256"}},
        Refusal{"probe type 300", {{eep_param_57, "300"}}, {"Type de Sonde", "300"}},
        Refusal{"start before 2000", {{eep_param_49_51, "01/01/1999"}}, {"Lancement le"}},
        // Raw bytes equal to ";" with no replacement.
        Refusal{"probe type 59", {{eep_param_57, "59"}}, {"Type de Sonde", "59", "séparateur"}},
        Refusal{"start year 2059", {{eep_param_49_51, "01/01/59"}}, {"Lancement le", "01/01/59"}},
        // Texts that do not convert.
        Refusal{"empty period", {{eep_param_46, ""}}, {"Période d'acquisition", "n'est pas"}},
        Refusal{"decimal comma", {{flash_param_16, "1,5"}}, {"Coefficient Batterie", "1,5"}},
        Refusal{"impossible start date", {{eep_param_49_51, "31/02/20"}}, {"Lancement le", "31/02/20"}},
        Refusal{"start time 24:00", {{eep_param_52_53, "24:00"}}, {"Heure de lancement", "24:00"}},
        Refusal{"incomplete maintenance month", {{flash_param_38_39, "/"}}, {"Dernière maintenance"}},
        // Numeric entries go as typed and are read again at every calculation: what does not
        // convert would break every later reading of the probe.
        Refusal{"lone point as a background", {{flash_param_6, "."}},
                {"'.' n'est pas une valeur numérique", "Radon 2, Bruit de fond"}},
        Refusal{"lone minus as the pressure adjustment", {{flash_param_9, "-"}},
                {"'-' n'est pas", "Ajustement Pression"}},
        Refusal{"incomplete exponent", {{flash_param_24, "1e"}},
                {"'1e'", "Coefficients Pression, b2"}},
        Refusal{"E notation in a0 of firmware 2.4", {{flash_param_18, "-1.5e-3"}},
                {"'-1.5e-3' n'est pas une valeur entière", "Coefficients Pression, a0"}},
        Refusal{"empty radon-3 background", {{flash_param_8, ""}},
                {"''", "Radon 3, Bruit de fond"}},
        Refusal{"empty background time", {{flash_param_4, ""}}, {"''", "Temps de détermination"}},
        Refusal{"empty rain coefficient", {{flash_param_17, ""}}, {"''", "pluviométrie"}},
        Refusal{"letters in the hidden temperature coefficient", {{flash_param_30, "abc"}},
                {"'abc'", "Coefficient Température"}},
        Refusal{"empty humidity coefficient", {{flash_param_37, ""}},
                {"''", "Coefficients Humidité, b1"}},
        Refusal{"half a year of interval", {{flash_param_40, "1.5"}},
                {"'1.5' n'est pas une valeur entière", "Intervalle"}},
        Refusal{"empty alarm threshold 2", {{flash_param_42, ""}}, {"''", "Seuil d'alarme 2"}},
        Refusal{"empty probe number", {{flash_param_1, ""}}, {"Sonde n°", "vide"}},
        // A control byte would reach the probe as a command (ESC starts one) or end a line.
        Refusal{"escape and SM in the comment", {{flash_param_44, "Cave\x1BSM"}},
                {"Caractère de contrôle (code 27, position 5)", "Commentaires"}},
        Refusal{"NUL in the probe number", {{flash_param_1, std::string("01\0" "42", 5)}},
                {"code 0", "Sonde n°"}},
        Refusal{"NUL in the comment", {{flash_param_44, std::string("a\0", 2)}},
                {"code 0", "Commentaires"}},
        Refusal{"DEL in the probe number", {{flash_param_1, "01\x7F"}}, {"code 127", "Sonde n°"}},
        Refusal{"tab in the probe number", {{flash_param_1, "01\t2"}}, {"code 9", "Sonde n°"}},
        Refusal{"bell before a coefficient", {{flash_param_5, "\a1.5"}}, {"Radon 2, Coef Radon"}},
        Refusal{"probe number of sixteen characters", {{flash_param_1, std::string(16, '7')}},
                {"Sonde n°", "16 caractères, 15 au plus"}},
        Refusal{"probe number of 2047 characters", {{flash_param_1, std::string(2047, '7')}},
                {"Sonde n°", "2047 caractères"}}));

// Both hours must lie in 0 to 23; accepted hours are padded to two digits and a refusal names
// which hour failed and the range.
TEST(PrepareData, GsmHoursAreHoursOfTheDay) {
    struct Hours {
        const char* on;
        const char* off;
        const char* refused; // a piece of the message, or nullptr when collected
    };
    for (const Hours& h : {Hours{"0", "23", nullptr}, Hours{"24", "8", "mise en marche » : 24"},
                           Hours{"8", "-1", "arrêt » : -1"}, Hours{"8", "99", "arrêt » : 99"}}) {
        ParameterFields fields = typical();
        fields.GSM_Mode = 1;
        fields[flash_param_11] = h.on;
        fields[flash_param_12] = h.off;
        // A null refused piece marks a pair that must be collected.
        if (!h.refused) {
            const PreparedParameters p = Prepare_Data(fields);
            EXPECT_EQ(p.header.value(11), "00");
            EXPECT_EQ(p.header.value(12), "23");
            continue;
        }
        try {
            Prepare_Data(fields);
            ADD_FAILURE() << h.on << "-" << h.off << " was collected";
        } catch (const ConversionError& error) {
            EXPECT_THAT(error.what(), HasSubstr(h.refused));
            EXPECT_THAT(error.what(), HasSubstr("0 à 23"));
        }
    }
}

// In mode 1 an empty hour throws instead of counting as 0.
TEST(PrepareData, ProgrammedHoursThatAreNotNumbersAreRefused) {
    ParameterFields fields = typical();
    fields.GSM_Mode = 1;
    fields[flash_param_11] = "";
    EXPECT_THROW(Prepare_Data(fields), ConversionError);
}

TEST(PrepareData, AWindows1252TextIsShownInTheMessage) {
    try {
        // The ';' makes collection fail, so the message quotes the text.
        Prepare_Data(with({{flash_param_1, "Sud\xE9;1"}}));
        FAIL();
    } catch (const ConversionError& error) {
        // The message shows byte 0xE9 as the character é, not as the raw byte.
        EXPECT_THAT(error.what(), HasSubstr("Sudé;1"));
    }
}

} // namespace
