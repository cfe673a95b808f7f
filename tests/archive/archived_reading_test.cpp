// A reading prepared for the archive with the application's loader: the lines it read are
// measures, the lines it repaired into zero points are only counted, and a file it cannot
// load, or one without a probe number, is refused.
#include "archive/archive_error.h"
#include "archive/archived_reading.h"
#include "archive/probe_summary.h"
#include "base/conversion_error.h"
#include "data/bm2_file.h"
#include "data/instant.h"
#include "support/test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Builds a loadable file text: a header whose entry 1 is the probe number, 0142 unless given, with
// entries 45 and 46 set, then the MESURES line and the given lines, each ending in CRLF.
std::string with_lines(std::initializer_list<std::string> lines,
                       const std::string& probe = "0142") {
    return sample_header_text({{1, probe}, {45, "5"}, {46, "60"}}) + crlf_lines({"MESURES"}) +
           crlf_lines(lines);
}

// Parses a dd/mm/yyyy hh:mm:ss text and dereferences the result unchecked, so only readable
// instants may be passed.
long long at(const char* text) {
    return whole_seconds(*parse_date_time(text));
}

// The lines fed after the header, the measure numbers expected to be stored, and how many lines
// are expected to become zero points.
struct RepairCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::int64_t> storedNumbers;
    long zeroLines;
};

class PreparedReadingRepairs : public ::testing::TestWithParam<RepairCase> {};

TEST_P(PreparedReadingRepairs, LinesRepairedIntoZeroPointsAreCountedNotStored) {
    const RepairCase& c = GetParam();
    // Built by hand rather than with with_lines so that text holds exactly the bytes given to
    // prepare_reading and can be compared with r.bytes.
    std::string text = sample_header_text({{1, "0142"}, {45, "5"}, {46, "60"}}) + "MESURES\r\n";
    for (const std::string& l : c.lines)
        text += l + "\r\n";
    const PreparedReading r = prepare_reading(text, "r.bm2");
    std::vector<std::int64_t> numbers;
    for (const ArchivedMeasure& m : r.measures)
        numbers.push_back(m.number);
    EXPECT_EQ(numbers, c.storedNumbers);
    EXPECT_EQ(r.zeroLines, c.zeroLines);
    // measureLines counts every line after MESURES, stored or repaired, so it equals the number of
    // lines given in every case.
    EXPECT_EQ(r.measureLines, static_cast<long>(c.lines.size()));
    // The prepared reading keeps the file's bytes unaltered, whatever lines were repaired.
    EXPECT_EQ(r.bytes, text);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PreparedReadingRepairs,
    ::testing::Values(
        RepairCase{"clean",
                   {"1 1/3/26 0:0 1 2 3 4 5 6 7 8 9 ", "2 1/3/26 1:0 1 2 3 4 5 6 7 8 9 "},
                   {1, 2},
                   0},
        RepairCase{"numbering_break_to_the_end",
                   {"1 1/3/26 0:0 1 2 3 4 5 6 7 8 9 ", "2 1/3/26 1:0 1 2 3 4 5 6 7 8 9 ",
                    "4 1/3/26 3:0 1 2 3 4 5 6 7 8 9 ", "5 1/3/26 4:0 1 2 3 4 5 6 7 8 9 "},
                   {1, 2},
                   2},
        RepairCase{"unreadable_instant",
                   {"1 1/3/26 0:0 1 2 3 4 5 6 7 8 9 ", "2 31/2/26 1:0 1 2 3 4 5 6 7 8 9 ",
                    "3 1/3/26 2:0 1 2 3 4 5 6 7 8 9 "},
                   {1, 3},
                   1},
        RepairCase{"numbering_met_again",
                   {"7 1/3/26 0:0 1 2 3 4 5 6 7 8 9 ", "9 1/3/26 2:0 1 2 3 4 5 6 7 8 9 ",
                    "9 1/3/26 2:0 1 2 3 4 5 6 7 8 9 "},
                   {7, 9},
                   1}),
    CaseName{});

TEST(PreparedReading, MeasuresCarryTheLoadersValuesAndTheLineAsItStands) {
    // The first humidity is replaced by the second, as the loader does; "x" takes the last
    // good value.
    const PreparedReading r =
        prepare_reading(with_lines({"1 1/3/26 0:0 100 200 150 300 10 11 12 1 64 ",
                                    "2 1/3/26 1:0 101 x 151 305 13 14 15 0 0 "}),
                        "r.bm2");
    // ASSERT stops the test here so the indexes below never read past two measures.
    ASSERT_EQ(r.measures.size(), 2u);
    EXPECT_EQ(r.probe, "0142");
    EXPECT_EQ(r.measures[0].instant, at("01/03/2026 00:00:00"));
    EXPECT_EQ(r.measures[1].instant, at("01/03/2026 01:00:00"));
    // The nine values after the time are the raw series; the first line's fourth value 300 reads
    // as 305, the second line's, and the second line's x becomes 200, the value of the line
    // before.
    EXPECT_THAT(r.measures[0].raw, ElementsAre(100, 200, 150, 305, 10, 11, 12, 1, 64));
    EXPECT_THAT(r.measures[1].raw, ElementsAre(101, 200, 151, 305, 13, 14, 15, 0, 0));
    // line keeps the text exactly as read, the x and the trailing space included, even though the
    // values were repaired.
    EXPECT_EQ(r.measures[1].line, "2 1/3/26 1:0 101 x 151 305 13 14 15 0 0 ");
    // 64 characters is a SHA-256 digest written in hexadecimal.
    EXPECT_EQ(r.sha256.size(), 64u);
}

TEST(PreparedReading, AFileTheLoaderRefusesIsRefusedNamingIt) {
    // The word un where the measure number belongs makes the loader fail; its ConversionError
    // comes through and names the file.
    EXPECT_THAT(
        [] { prepare_reading(with_lines({"un 1/3/26 0:0 1 2 3 4 5 6 7 8 9 "}), "casse.bm2"); },
        ::testing::ThrowsMessage<ConversionError>(HasSubstr("casse.bm2")));
}

TEST(PreparedReading, AFileWithoutAProbeNumberIsRefused) {
    // An empty entry 1 still loads, but the archive refuses it and the message points to entry 1
    // of the header.
    EXPECT_THAT(
        [] { prepare_reading(with_lines({"1 1/3/26 0:0 1 2 3 4 5 6 7 8 9 "}, ""), "anonyme.bm2"); },
        ::testing::ThrowsMessage<ArchiveError>(HasSubstr("entrée 1")));
}

// ---- What the archive compares: the probe's number, the acquisition ----

struct ProbeKeyCase {
    // probe is the number as written in a header, key the form the archive compares.
    const char* name;
    std::string probe, key;
};

class ProbeKey : public ::testing::TestWithParam<ProbeKeyCase> {};

TEST_P(ProbeKey, IsTheNumberAsANumberSpacesAndLeadingZerosAside) {
    EXPECT_EQ(probe_key(GetParam().probe), GetParam().key);
}

// Leading zeros are dropped only from a key made of digits alone, 000 keeping a single 0;
// surrounding spaces and tabs are trimmed, while letters or an inner space leave the text as
// written.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ProbeKey,
    ::testing::Values(ProbeKeyCase{"as_written", "0142", "142"},
                      ProbeKeyCase{"spaces_around", " 0142 ", "142"},
                      ProbeKeyCase{"more_zeros", "00142", "142"},
                      ProbeKeyCase{"no_zero", "142", "142"},
                      ProbeKeyCase{"tab_after", "142\t", "142"},
                      ProbeKeyCase{"zero_alone", "000", "0"},
                      ProbeKeyCase{"other_number", "1420", "1420"},
                      ProbeKeyCase{"letters_kept_as_written", "A0142", "A0142"},
                      ProbeKeyCase{"zeros_before_letters_kept", "0A1", "0A1"},
                      ProbeKeyCase{"inner_space_kept", "01 42", "01 42"}),
    CaseName{});

// Header entries to overwrite on the sample header, the expected start and period texts, and the
// start as an instant, absent when the start cannot be read.
struct AcquisitionCase {
    const char* name;
    std::vector<std::pair<int, std::string>> entries;
    std::string start, period;
    std::optional<const char*> startInstant;
};

class AcquisitionOfAHeader : public ::testing::TestWithParam<AcquisitionCase> {};

TEST_P(AcquisitionOfAHeader, IsItsStartAndPeriod) {
    const AcquisitionCase& c = GetParam();
    // Starts from the sample header, whose acquisition begins 2026-11-01 00:00 with period 60, and
    // overwrites only the entries of the case.
    ProbeHeader header = parse_header_text(sample_header_text(), "h");
    for (const auto& [e, v] : c.entries)
        header.setValue(e, v);
    const AcquisitionKey key = acquisition_key(header);
    EXPECT_EQ(key.start, c.start);
    EXPECT_EQ(key.period, c.period);
    if (c.startInstant)
        EXPECT_EQ(key.startInstant, at(*c.startInstant));
    else
        EXPECT_EQ(key.startInstant, std::nullopt);
}

// The cases show entries 49 to 53 as year, month, day, hour and minute and entry 46 as the period:
// year 20 reads as 2020 while 1999 stays, leading zeros and spaces are dropped, an unreadable or
// impossible start becomes ? and the five entries joined by / with no instant, and an unreadable
// period is kept as its text.
INSTANTIATE_TEST_SUITE_P(
    Headers, AcquisitionOfAHeader,
    ::testing::Values(
        AcquisitionCase{"sample", {}, "2026-11-01 00:00", "60", "01/11/2026 00:00:00"},
        AcquisitionCase{"year_minus_2000",
                        {{49, "20"}, {50, "3"}, {51, "12"}, {52, "10"}, {53, "30"}, {46, "15"}},
                        "2020-03-12 10:30",
                        "15",
                        "12/03/2020 10:30:00"},
        AcquisitionCase{"year_1999_as_is",
                        {{49, "1999"}, {50, "12"}, {51, "31"}, {52, "23"}, {53, "59"}},
                        "1999-12-31 23:59",
                        "60",
                        "31/12/1999 23:59:00"},
        AcquisitionCase{"zeros_and_spaces", {{50, "011"}, {53, " 0"}, {46, "060"}},
                        "2026-11-01 00:00", "60", "01/11/2026 00:00:00"},
        AcquisitionCase{"unreadable_start", {{50, "x"}}, "?26/x/1/0/0", "60", std::nullopt},
        AcquisitionCase{"impossible_date", {{50, "2"}, {51, "30"}}, "?26/2/30/0/0", "60",
                        std::nullopt},
        AcquisitionCase{"unreadable_period", {{46, "une heure"}}, "2026-11-01 00:00",
                        "une heure", "01/11/2026 00:00:00"}),
    CaseName{});

// ---- The probe's summary ----

struct MaintenanceCase {
    // year, month and interval fill header entries 38, 39 and 40; last and next are the expected
    // mm/yyyy texts and overdue whether today has reached next.
    const char* name;
    std::string month, year, interval;
    CivilDateTime today;
    std::string last, next;
    bool overdue;
};

class ProbeMaintenance : public ::testing::TestWithParam<MaintenanceCase> {};

TEST_P(ProbeMaintenance, IsTheEditorsNextMaintenanceAndPastFromItsMonth) {
    const MaintenanceCase& c = GetParam();
    ProbeRow row;
    row.header =
        parse_header_text(sample_header_text({{38, c.year}, {39, c.month}, {40, c.interval}}), "h");
    // The ini path does not exist, and the maintenance fields are still worked out from the
    // header.
    const ProbeSummary p = summarize_probe(row, "/nonexistent/Talvex2.ini", c.today);
    EXPECT_EQ(p.lastMaintenance, c.last);
    EXPECT_EQ(p.nextMaintenance, c.next);
    EXPECT_EQ(p.maintenanceOverdue, c.overdue);
}

// Only day, month and year are set, as the maintenance cases compare dates alone.
CivilDateTime day(int d, int m, int y) {
    CivilDateTime t;
    t.day = d;
    t.month = m;
    t.year = y;
    return t;
}

// Traces: a maintenance in 06/2019 every year is next due 06/2020, overdue from 1 June 2020 but
// not on 31 May; 03/2019 every 2 years gives 03/2021, past in 2026; the two-digit year 25 reads as
// 2025; no month or year leaves both texts empty and nothing overdue.
INSTANTIATE_TEST_SUITE_P(
    Months, ProbeMaintenance,
    ::testing::Values(MaintenanceCase{"month_before", "6", "19", "1", day(31, 5, 2020), "06/2019",
                                      "06/2020", false},
                      MaintenanceCase{"its_month", "6", "19", "1", day(1, 6, 2020), "06/2019",
                                      "06/2020", true},
                      MaintenanceCase{"years_later", "3", "19", "2", day(15, 1, 2026), "03/2019",
                                      "03/2021", true},
                      MaintenanceCase{"year_before", "12", "25", "1", day(31, 12, 2025), "12/2025",
                                      "12/2026", false},
                      MaintenanceCase{"no_date", "", "", "1", day(1, 1, 2026), "", "", false}),
    CaseName{});

TEST(ProbeSummaryBattery, IsTheConversionsBatteryOfTheLatestMeasureWhenTheTypeMeasuresIt) {
    ScratchDir dir;
    ProbeRow row;
    // Entry 57 set to 3 ties the probe to the ini's type3 key, and the tab in entry 44 is shown as
    // a slash between spaces in the site.
    row.header =
        parse_header_text(sample_header_text({{16, "0"}, {57, "3"}, {44, "Ecole\tCave"}}), "h");
    row.last = at("01/03/2026 00:00:00");
    // Only the third raw series is non-zero, so any battery value comes from it.
    row.latestRaw = std::array<double, RawSeriesCount>{0, 0, 200, 0, 0, 0, 0, 0, 0};
    for (const auto& [mask, battery] :
         {std::pair{"128", std::optional<double>(7.2)}, {"1", std::nullopt}}) {
        // The ini is rewritten on each pass; with type3=128 the summary gives a battery of 7.2,
        // with type3=1 no battery at all, while the site is the same either way.
        write_bytes(dir / "Talvex2.ini", std::string("[SENSORS]\r\ntype3=") + mask + "\r\n");
        const ProbeSummary p = summarize_probe(row, dir / "Talvex2.ini", day(1, 1, 2026));
        EXPECT_EQ(p.battery, battery) << mask;
        EXPECT_EQ(p.site, "Ecole / Cave");
    }
}

} // namespace
