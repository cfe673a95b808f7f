// The editor's fields filled from a header, and which of them the user may change.
#include "base/conversion_error.h"
#include "config/parameter_fields.h"
#include "data/standard_header.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace talvex;
using ::testing::HasSubstr;

namespace {

// Starts from the example header with version "24" and 672 as its second argument, then overwrites
// only the listed entries, so each test states just the entries it relies on.
ProbeHeader header_with(std::initializer_list<std::pair<int, std::string>> values) {
    ProbeHeader header = example_header("24", 672);
    for (const auto& [index, value] : values)
        header.setValue(index, value);
    return header;
}

// Display_Probe_Parameters writes into the fields it is given, so the designed fields come back
// filled from the header.
ParameterFields displayed(std::initializer_list<std::pair<int, std::string>> values) {
    ParameterFields fields = designed_parameter_fields();
    Display_Probe_Parameters(header_with(values), fields);
    return fields;
}

TEST(DisplayProbeParameters, FillsEveryFieldOfATypicalHeader) {
    // Entry 44 holds a tab, which the comment field shows as a line break.
    const ParameterFields f = displayed({{44, "Cave Nord\tSite de Lyon"}});
    using namespace field;
    // The version entry "24" is shown with a point between its two digits.
    EXPECT_EQ(f[pic_param], "2.4");
    EXPECT_EQ(f[flash_param_1], "0142");
    EXPECT_EQ(f[flash_param_2], "1.5");
    EXPECT_EQ(f[flash_param_4], "48");
    EXPECT_EQ(f.flash_param_10, 1);
    EXPECT_EQ(f.GSM_Mode, 1);
    EXPECT_EQ(f[flash_param_11], "8");
    EXPECT_EQ(f[flash_param_12], "18");
    // The days come back as one flag for each of seven days; here the first five are ticked.
    EXPECT_EQ(f.days, (std::array<bool, 7>{true, true, true, true, true, false, false}));
    EXPECT_EQ(f[flash_param_18], "46372");
    EXPECT_EQ(f[flash_param_30], "0");
    EXPECT_EQ(f[flash_param_32], "-5");
    EXPECT_EQ(f[flash_param_38_39], "06/2025");
    EXPECT_EQ(f[flash_param_40], "1");
    // The next maintenance is the last one plus the interval in years from flash_param_40: 2025 +
    // 1 = 2026, same month.
    EXPECT_EQ(f[virtual_param_1], "06/2026");
    EXPECT_EQ(f[flash_param_41], "300");
    EXPECT_EQ(f[flash_param_44], "Cave Nord\nSite de Lyon");
    // Entry 45 is shown as it stands; it comes from the second argument of example_header.
    EXPECT_EQ(f[eep_param_45], "672");
    EXPECT_EQ(f[eep_param_46], "60");
    EXPECT_EQ(f[eep_param_47], "6.0");
    EXPECT_EQ(f[eep_param_48], "3.3");
    EXPECT_EQ(f[eep_param_49_51], "01/11/26");
    EXPECT_EQ(f[eep_param_52_53], "00:00");
    EXPECT_EQ(f[eep_param_57], "3");
}

// One table row: a label for the failure message, the header entries to set, the index of the text
// field to check and the text it must show.
struct Rule {
    const char* what;
    std::vector<std::pair<int, std::string>> header;
    int textField;
    const char* shown;
};

// Lets gtest name a failing row by its label instead of printing the row's bytes.
void PrintTo(const Rule& r, std::ostream* out) { *out << r.what; }

class DisplayRule : public ::testing::TestWithParam<Rule> {};

// Unlike displayed(), this starts from a header with 0 as the second argument before the row's
// entries are applied.
TEST_P(DisplayRule, ShowsTheEntryAsTheFieldWants) {
    ParameterFields fields = designed_parameter_fields();
    ProbeHeader header = example_header("24", 0);
    for (const auto& [index, value] : GetParam().header)
        header.setValue(index, value);
    Display_Probe_Parameters(header, fields);
    EXPECT_EQ(fields[GetParam().textField], GetParam().shown) << GetParam().what;
}

using namespace field;
// When both GSM hours are 0 the fields show 18 and 14; any nonzero hour leaves both as stored, and
// a lone 0 is kept. The minimum voltage is shown as raw × coefficient / 10, with coefficient 0
// counted as 1: 20 × 2 / 10 = "4.0". The reference is raw / 10: 33 gives "3.3". The next
// maintenance adds the interval to the year: 2019 + 2 = 2021, and interval 0 gives the last date.
// A one-space comment shows empty.
INSTANTIATE_TEST_SUITE_P(
    Table, DisplayRule,
    ::testing::Values(
        Rule{"version", {{0, "24"}}, pic_param, "2.4"},
        Rule{"short version", {{0, "3"}}, pic_param, "3"},
        Rule{"version already shown", {{0, "2.4"}}, pic_param, "2.4"},
        Rule{"both hours 0: first", {{11, "0"}, {12, "0"}}, flash_param_11, "18"},
        Rule{"both hours 0: second", {{11, "0"}, {12, "0"}}, flash_param_12, "14"},
        Rule{"programmed hours", {{11, "08"}, {12, "20"}}, flash_param_11, "08"},
        Rule{"one hour 0", {{11, "0"}, {12, "20"}}, flash_param_11, "0"},
        Rule{"coefficient 0 counts as 1", {{16, "0"}, {47, "20"}}, eep_param_47, "2.0"},
        Rule{"coefficient 2", {{16, "2"}, {47, "20"}}, eep_param_47, "4.0"},
        Rule{"reference", {{48, "33"}}, eep_param_48, "3.3"},
        Rule{"last maintenance", {{38, "19"}, {39, "3"}}, flash_param_38_39, "03/2019"},
        Rule{"next maintenance", {{38, "19"}, {39, "3"}, {40, "2"}}, virtual_param_1, "03/2021"},
        Rule{"interval 0", {{38, "19"}, {39, "3"}, {40, "0"}}, virtual_param_1, "03/2019"},
        Rule{"start date", {{49, "20"}, {50, "1"}, {51, "5"}}, eep_param_49_51, "05/01/20"},
        Rule{"start time", {{52, "8"}, {53, "30"}}, eep_param_52_53, "08:30"},
        Rule{"comment lines", {{44, "Cave\tNord"}}, flash_param_44, "Cave\nNord"},
        Rule{"comment blank", {{44, " "}}, flash_param_44, ""}));

// The GSM mode is 0 only when both hours are "0"; a single nonzero hour gives 1. Each character of
// the days string ticks one day from the first, characters past seven are ignored and an empty
// string ticks none.
TEST(DisplayProbeParameters, GsmModeAndDays) {
    struct Case {
        std::string on, off, days;
        int mode;
        std::array<bool, 7> ticked;
    };
    for (const Case& c : {
             Case{"0", "0", "1010100", 0, {true, false, true, false, true, false, false}},
             Case{"08", "20", "101", 1, {true, false, true, false, false, false, false}},
             Case{"0", "5", "111111111", 1, {true, true, true, true, true, true, true}},
             Case{"0", "0", "", 0, {}},
         }) {
        const ParameterFields f = displayed({{11, c.on}, {12, c.off}, {14, c.days}});
        EXPECT_EQ(f.GSM_Mode, c.mode) << c.on << " " << c.off;
        EXPECT_EQ(f.days, c.ticked) << c.days;
    }
}

// Fields are filled in a fixed order and not rolled back: the exception at the start date leaves
// the fields before it filled and the ones after it with their earlier text.
TEST(DisplayProbeParameters, AnEntryThatDoesNotConvertStopsTheFillingThere) {
    ParameterFields fields = designed_parameter_fields();
    fields[field::eep_param_57] = "old";
    ProbeHeader header = example_header("24", 0);
    header.setValue(49, "0");
    header.setValue(50, "0");
    header.setValue(51, "0");
    try {
        Display_Probe_Parameters(header, fields);
        FAIL() << "a start date of three zeros was shown";
    } catch (const ConversionError& error) {
        // The message quotes the date as read, day/month/year, and names the three entries it came
        // from.
        EXPECT_THAT(error.what(), HasSubstr("0/0/0"));
        EXPECT_THAT(error.what(), HasSubstr("49, 50 et 51"));
    }
    EXPECT_EQ(fields[field::eep_param_48], "3.3");   // filled before the start date
    EXPECT_EQ(fields[field::eep_param_57], "old");   // after it
    // The start time is filled after the date, so it keeps the empty text of the designed fields.
    EXPECT_EQ(fields[field::eep_param_52_53], "");
}

// A single entry is named by its number; a pair such as month 13 in 38 and 39 or minute 60 in 52
// and 53 names both entries. A decimal comma in entry 16 does not convert.
TEST(DisplayProbeParameters, EntriesThatDoNotConvertNameThemselves) {
    struct Case {
        int index;
        const char* value;
        const char* named;
    };
    for (const Case& c : {Case{10, "x", "entrée 10"}, Case{11, "", "entrée 11"},
                          Case{16, "1,0", "entrée 16"}, Case{47, "", "entrée 47"},
                          Case{39, "13", "38 et 39"}, Case{53, "60", "52 et 53"}}) {
        ParameterFields fields = designed_parameter_fields();
        try {
            Display_Probe_Parameters(header_with({{c.index, c.value}}), fields);
            ADD_FAILURE() << "entry " << c.index << " '" << c.value << "' was shown";
        } catch (const ConversionError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.named));
        }
    }
}

// Four inputs of AccessControl and the four access flags expected back.
struct AccessCase {
    bool maintenance, gsmLink, gsmOrCable, programmed;
    FieldAccess expected;
};

class AccessControlTable : public ::testing::TestWithParam<AccessCase> {};

TEST_P(AccessControlTable, EnablesWhatTheLevelAndTheLinkAllow) {
    const AccessCase& c = GetParam();
    // In the table rows, calibration follows the maintenance level alone; operating fields are
    // closed only to a non-maintenance user on the GSM link; the GSM mode needs maintenance and
    // gsmOrCable; the schedule needs gsmOrCable and programmed without the GSM link.
    EXPECT_EQ(AccessControl(c.maintenance, c.gsmLink, c.gsmOrCable, c.programmed), c.expected)
        << "M " << c.maintenance << " G " << c.gsmLink << " C " << c.gsmOrCable << " P "
        << c.programmed;
}

// FieldAccess: calibration, operating (period, alarms, comment...), GSM mode, schedule.
INSTANTIATE_TEST_SUITE_P(
    Table, AccessControlTable,
    ::testing::Values(
        // Normal user over the cable: the period is editable, the calibration is not.
        AccessCase{false, false, false, false, {false, true, false, false}},
        // Over the modem neither.
        AccessCase{false, true, true, true, {false, false, false, false}},
        // A maintenance user changes both, over either link.
        AccessCase{true, false, false, false, {true, true, false, false}},
        AccessCase{true, true, false, false, {true, true, false, false}},
        // The schedule follows the type of connection and the GSM mode over the cable only.
        AccessCase{false, false, true, true, {false, true, false, true}},
        AccessCase{true, false, true, true, {true, true, true, true}},
        AccessCase{true, true, true, true, {true, true, true, false}},
        AccessCase{true, false, true, false, {true, true, true, false}},
        // "Câble uniquement": no schedule whatever the level.
        AccessCase{true, false, false, true, {true, true, false, false}}));

} // namespace
