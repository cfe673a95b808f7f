// The loader's findings on small ".bm2" files, as "talvex2-cli check" lists them: each case
// is a measure section under the 59-line test header (so "MESURES" is line 60 and the first
// measure line 61) and the exact lines expected.
#include "data/bm2_file.h"
#include "data/instant.h"
#include "data/load_findings.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::testing;

namespace {

LoadedFile load(const std::vector<std::string>& measureLines) {
    std::string text = sample_header_text({{45, "5"}, {46, "60"}}) + "MESURES\r\n";
    for (const std::string& line : measureLines)
        text += line + "\r\n";
    return load_bm2_text(text, "f.bm2");
}

// Only kept findings are listed; those past the limit appear only in the counts.
std::vector<std::string> listed(const LoadedFile& loaded) {
    std::vector<std::string> lines;
    for (const LoadFinding& f : loaded.measurement.findings.kept)
        lines.push_back(finding_line(f));
    return lines;
}

struct FindingsCase {
    const char* name;
    std::vector<std::string> measures;
    std::vector<std::string> expected;
};

// Lets googletest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const FindingsCase& c, std::ostream* out) {
    *out << c.name;
}

class LoadFindingsOfFiles : public ::testing::TestWithParam<FindingsCase> {};

} // namespace

// Columns count from 1: number, date and time are 1 to 3, so column 4 is pression, 5 temperature,
// 9 radon2, 11 pluviometrie and 12 etat. An unreadable or missing value takes the same column from
// the line before, or 0 on the first line. Its text is shown with tabs, backslashes and non-ASCII
// bytes written as \xNN, and a tab is not a field separator: "1\t2" is one field.
TEST_P(LoadFindingsOfFiles, AreListedWithTheirLineKindAndDetails) {
    const LoadedFile loaded = load(GetParam().measures);
    // Findings are compared as exact tab-separated lines in file order. Within one line, a
    // backwards instant comes before value findings, and the first line's humidity finding follows
    // its own value findings.
    EXPECT_EQ(listed(loaded), GetParam().expected);
    // Every line still gives one point: the findings describe the load, they do not change it.
    EXPECT_EQ(loaded.measurement.size(), GetParam().measures.size());
}

// A break's gap is taken between the instants around it: measure 3 at 16:00 to measure 5 at 18:00
// gives 7200 seconds, and an unreadable instant such as 25:0 gives "unknown". A repeated 8 is a
// break with nothing missing that zeroes only itself, because the numbering is met again at 10; 12
// after that is a new break. A backwards instant is compared only with the line just before it, so
// 13:45 after 13:30 is not reported.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadFindingsOfFiles,
    ::testing::Values(
        FindingsCase{"Clean",
                     {"7 5/3/19 14:0 100 200 150 300 10 11 12 1 64 ",
                      "8 5/3/19 15:0 101 201 151 301 13 14 15 0 0 ",
                      "9 5/3/19 16:0 102 202 152 302 16 17 18 0 0 "},
                     {}},
        // From measure 1 the second humidity replaces the first: nothing to tell when equal.
        FindingsCase{"CleanFromOneWithEqualHumidities",
                     {"1 5/3/19 14:0 100 200 150 300 10 11 12 1 64 ",
                      "2 5/3/19 15:0 101 201 151 300 13 14 15 0 0 "},
                     {}},
        FindingsCase{"HumidityReplacedAtTheFirstLine",
                     {"1 5/3/19 14:0 100 200 150 999 10 11 12 1 64 ",
                      "2 5/3/19 15:0 101 201 151 301 13 14 15 0 0 "},
                     {"61\thumidity\tread=999\treplaced_by=301"}},
        // Measure 4 is missing: line 64 and every later line become zero points.
        FindingsCase{"BreakZeroesTheRest",
                     {"1 5/3/19 14:0 100 200 150 300 10 11 12 1 0 ",
                      "2 5/3/19 15:0 101 201 150 300 10 11 12 1 0 ",
                      "3 5/3/19 16:0 102 202 150 300 10 11 12 1 0 ",
                      "5 5/3/19 18:0 103 203 150 300 10 11 12 1 0 ",
                      "6 5/3/19 19:0 104 204 150 300 10 11 12 1 0 "},
                     {"64\tbreak\tfrom=3\tto=5\tmissing=1\tgap_seconds=7200\tzero_points=2"}},
        // A repeated number: one zero point, then the numbering is met again at measure 10.
        FindingsCase{"RepeatedNumberThenNumberingMetAgain",
                     {"7 5/3/19 14:0 100 200 150 300 10 11 12 1 0 ",
                      "8 5/3/19 15:0 101 201 150 300 10 11 12 1 0 ",
                      "8 5/3/19 15:0 101 201 150 300 10 11 12 1 0 ",
                      "10 5/3/19 17:0 103 203 150 300 10 11 12 1 0 ",
                      "12 5/3/19 19:0 104 204 150 300 10 11 12 1 0 "},
                     {"63\tbreak\tfrom=8\tto=8\tmissing=0\tgap_seconds=0\tzero_points=1",
                      "65\tbreak\tfrom=10\tto=12\tmissing=1\tgap_seconds=7200\tzero_points=1"}},
        FindingsCase{"BreakOnAnUnreadableInstantHasNoGap",
                     {"7 5/3/19 14:0 100 200 150 300 10 11 12 1 0 ",
                      "9 5/3/19 25:0 101 201 150 300 10 11 12 1 0 "},
                     {"62\tbreak\tfrom=7\tto=9\tmissing=1\tgap_seconds=unknown\tzero_points=1"}},
        FindingsCase{"UnreadableValueTakesTheLastGoodOne",
                     {"7 1/1/26 0:0 1 55 1 1 1 1 1 1 1 ", "8 1/1/26 1:0 1 x 1 1 1 1 1 1 1 "},
                     {"62\tvalue\tcolumn=5\tseries=temperature\ttext=x\treplaced_by=55"}},
        FindingsCase{"UnreadableValueOnTheFirstLineIsZero",
                     {"7 1/1/26 0:0 1 2 3 4 5 6 7 8 1,5 "},
                     {"61\tvalue\tcolumn=12\tseries=etat\ttext=1,5\treplaced_by=0"}},
        FindingsCase{"ShortLineEveryMissingField",
                     {"7 1/1/26 0:0 1 2 3 4 5 6 7 8 9 ", "8 1/1/26 1:0 10 20 30 40 50 60 70"},
                     {"62\tvalue\tcolumn=11\tseries=pluviometrie\ttext=\treplaced_by=8",
                      "62\tvalue\tcolumn=12\tseries=etat\ttext=\treplaced_by=9"}},
        FindingsCase{"TabsBackslashAndAccentedLettersAreEscaped",
                     {"7 1/1/26 0:0 1\t2 2 3 4 5 6 7 8 \\\xE9 "},
                     {"61\tvalue\tcolumn=4\tseries=pression\ttext=1\\x092\treplaced_by=0",
                      "61\tvalue\tcolumn=12\tseries=etat\ttext=\\x5C\\xE9\treplaced_by=0"}},
        FindingsCase{"UnreadableInstantIsAZeroPointOnePeriodLater",
                     {"7 5/3/19 14:0 1 2 3 4 5 6 7 8 9 ", "8 31/2/19 15:0 1 2 3 4 5 6 7 8 9 ",
                      "9 5/3/19 16:0 1 2 3 4 5 6 7 8 9 "},
                     {"62\tinstant\ttext=31/2/19 15:0\tplaced_at=05/03/2019 15:00:00"}},
        FindingsCase{"InstantGoingBackwardsIsKept",
                     {"7 5/3/19 14:0 1 2 3 4 5 6 7 8 9 ", "8 5/3/19 15:0 1 2 3 4 5 6 7 8 9 ",
                      "9 5/3/19 13:30 1 2 3 4 5 6 7 8 9 ", "10 5/3/19 13:45 1 2 3 4 5 6 7 8 9 "},
                     {"63\tbackwards\tinstant=05/03/2019 13:30:00\tprevious=05/03/2019 "
                      "15:00:00\tprevious_line=62"}},
        // In file order: the first line's own findings, then its humidity, then the second's.
        FindingsCase{"SeveralKindsInLineOrder",
                     {"1 5/3/19 14:0 100 ? 150 999 10 11 12 1 0 ",
                      "2 5/3/19 13:0 101 201 150 300 10 ? 12 1 0 "},
                     {"61\tvalue\tcolumn=5\tseries=temperature\ttext=?\treplaced_by=0",
                      "61\thumidity\tread=999\treplaced_by=300",
                      "62\tbackwards\tinstant=05/03/2019 13:00:00\tprevious=05/03/2019 "
                      "14:00:00\tprevious_line=61",
                      "62\tvalue\tcolumn=9\tseries=radon2\ttext=?\treplaced_by=11"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadFindingsSummary, CountsEachKindAndTheMeasuresAndTheDamageWithoutTheHumidity) {
    const LoadedFile loaded = load({"1 5/3/19 14:0 100 x 150 999 10 11 12 1 0 ",
                                    "2 5/3/19 15:0 101 201 150 300 10 11 12 1 0 ",
                                    "4 5/3/19 17:0 101 201 150 300 10 11 12 1 0 "});
    EXPECT_EQ(findings_summary_line(loaded.measurement.findings, loaded.measurement.size()),
              "summary\tfindings=2\tbreak=1\tvalue=1\thumidity=1\tinstant=0\tbackwards=0\t"
              "measures=3\tnot_listed=0");
    // An empty set with no measures still writes every field, each as zero.
    EXPECT_EQ(findings_summary_line(LoadFindings{}, 0),
              "summary\tfindings=0\tbreak=0\tvalue=0\thumidity=0\tinstant=0\tbackwards=0\t"
              "measures=0\tnot_listed=0");
}

TEST(LoadFindingsSummary, AReloadIntoTheSameMeasurementStartsAfresh) {
    Measurement m;
    m.header = parse_header_text(sample_header_text({{46, "60"}}), "h");
    // The first load leaves one finding, for the unreadable first value.
    parse_measure_text(crlf_lines({"MESURES", "7 1/1/26 0:0 x 2 3 4 5 6 7 8 9 "}), "m", m);
    ASSERT_EQ(m.findings.kept.size(), 1u);
    // Loading a clean section into the same Measurement must clear the earlier finding rather than
    // add to it.
    parse_measure_text(crlf_lines({"MESURES", "7 1/1/26 0:0 1 2 3 4 5 6 7 8 9 "}), "m", m);
    EXPECT_TRUE(m.findings.empty());
}

// The working files of a reading load with the lines of the ".bm2" file they make together.
TEST(LoadFindingsLines, WorkingFilesCountTheHeaderFileLines) {
    ScratchDir dir;
    const WorkingFiles files{dir.path()};
    const std::string bm2 =
        sample_header_text({{46, "60"}}) + crlf_lines({"MESURES", "7 1/1/26 0:0 1 2 3 4 5 6 7 8 9 ",
                                                       "8 1/1/26 1:0 1 2 3 4 x 6 7 8 9 "});
    write_bytes(dir / "probe.bm2", bm2);
    // Splits the file into the working header and measure files, which are then loaded separately
    // from it.
    Dispatch_bm2file(dir / "probe.bm2", files.header(), files.measure());
    Measurement m;
    load_working_files(files, m);
    const LoadedFile opened = load_bm2_in_memory(dir / "probe.bm2");
    ASSERT_EQ(m.findings.kept.size(), 1u);
    // 62 is the bad line's place in the whole ".bm2" file, not in the measure file alone, and the
    // finding must match the one made by opening the file directly.
    EXPECT_EQ(m.findings.kept[0].line, 62);
    EXPECT_EQ(finding_line(m.findings.kept[0]), finding_line(opened.measurement.findings.kept[0]));
}

// A file damaged on every field: the findings past the limit are counted, not kept, and a
// break past it still turns the rest into zero points.
TEST(LoadFindingsSummary, PastTheLimitFindingsAreCountedNotKept) {
    // Nine unreadable values give nine findings a line. MaxKeptFindings / 9 + 2 lines pass the
    // limit before the last line, so that line's break (number 1 after 11, 12, …) is found past
    // it.
    const long lines = static_cast<long>(MaxKeptFindings / 9) + 2;
    std::string text = sample_header_text({{46, "60"}}) + "MESURES\r\n";
    for (long n = 1; n <= lines; ++n)
        text += std::to_string(n + 10) + " 1/1/26 0:0 x x x x x x x x x\r\n";
    text += "1 1/1/26 0:0 1 2 3 4 5 6 7 8 9\r\n";
    const LoadedFile loaded = load_bm2_text(text, "f.bm2");
    const LoadFindings& findings = loaded.measurement.findings;
    EXPECT_EQ(findings.kept.size(), MaxKeptFindings);
    // Everything beyond the limit, the break included, is only counted: the total minus the kept
    // ones.
    EXPECT_EQ(findings.notKept.total, lines * 9 + 1 - static_cast<long>(MaxKeptFindings));
    EXPECT_EQ(findings.notKept.byKind[static_cast<size_t>(FindingKind::NumberingBreak)], 1);
    EXPECT_EQ(findings.counts().total, lines * 9 + 1);
    EXPECT_EQ(loaded.measurement.size(), static_cast<size_t>(lines + 1));
    // The break still turns the last line into a zero point, although its finding was not kept.
    EXPECT_EQ(loaded.measurement.raw[Raw_Series_Radon1].back(), 0);
}
