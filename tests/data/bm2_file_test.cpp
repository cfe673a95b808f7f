/*
 * Tests for reading and writing ".bm2" probe files: header entries in "index;key;value;" form, the
 * measure section and its repairs, the split into header and measure working texts, the
 * replacement of the working-file pair, and loading from disk or from text. `load_measures` builds
 * a `Measurement` from a sample header, with entry 46 as the period and entry 45 as the measure
 * count, and then parses a measure section into it. The parameterized suites compare a disk load
 * against a load of the split texts. They also pin exact refusal messages and file line numbers,
 * and the largest raw value each field accepts.
 */
#include "base/conversion_error.h"
#include "data/bm2_file.h"
#include "data/instant.h"
#include "support/test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

using namespace talvex;
using namespace talvex::testing;

namespace {

// Parses a date and time written as in a measure line, so expected values compare directly with
// `Measurement::instants`; the result is dereferenced unchecked, so callers pass only dates that
// parse.
double at(const char* date, const char* time) {
    return *parse_date_time(date, time);
}

// The header must be in `m` before the measures are parsed, since the parse reads the period
// (entry 46) and the measure count (entry 45) from it. The count 5 only drives progress reporting,
// so the tests may pass any number of lines.
Measurement load_measures(const std::string& measureLines, const std::string& period = "60",
                          MeasureLoadReport* report = nullptr) {
    Measurement m;
    m.header = parse_header_text(sample_header_text({{46, period}, {45, "5"}}), "h");
    const auto r = parse_measure_text("MESURES\r\n" + measureLines, "m", m);
    if (report)
        *report = r;
    return m;
}

} // namespace

// The "HEADER" line itself is not an entry; each later line gives index, key and value, and
// anything after the third semicolon is dropped. An index with no line reads back as an empty key.
TEST(HeaderLoad, ReadsIndexKeyAndValueIgnoringTextAfterThirdSemicolon) {
    const ProbeHeader h = parse_header_text(
        crlf_lines({"HEADER", "00;SOFT;24;", "57;PROBE_TYPE;3;trailing", "02;RN1_C;12.50;"}), "f");
    EXPECT_EQ(h.key(0), "SOFT");
    EXPECT_EQ(h.value(0), "24");
    EXPECT_EQ(h.key(57), "PROBE_TYPE");
    EXPECT_EQ(h.value(57), "3");
    EXPECT_EQ(h.value(2), "12.50");
    EXPECT_DOUBLE_EQ(h.decimal(2), 12.5);
    EXPECT_EQ(h.key(13), "");
}

// Lines ending in LF alone are read, as is a last line with no line end. A line with no semicolon
// gives an empty key and value, and index 64 (past the 58 entries) is dropped without an error.
TEST(HeaderLoad, ShortLinesIndexOutOfRangeAndLfAlone) {
    const ProbeHeader h = parse_header_text("HEADER\n01;#PROBE\n03\n64;X;1;\n05;RN2_C;1.6", "f");
    EXPECT_EQ(h.key(1), "#PROBE");
    EXPECT_EQ(h.value(1), "");
    EXPECT_EQ(h.key(3), "");
    EXPECT_EQ(h.value(5), "1.6");
}

TEST(HeaderLoad, NonNumericIndexNamesFileAndLine) {
    try {
        parse_header_text(crlf_lines({"HEADER", "00;SOFT;24;", "x1;K;V;"}), "probe.bm2");
        FAIL() << "expected a conversion error";
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.file(), "probe.bm2");
        EXPECT_EQ(e.line(), 3);
        EXPECT_THAT(e.what(), ::testing::HasSubstr("'x1'"));
    }
}

// The written header is CRLF throughout: "HEADER" plus entries 00 to 57 gives 59 line ends, and
// reading it back gives an equal header.
TEST(HeaderSave, WritesHeaderAndFiftyEightLinesThatLoadBack) {
    const ProbeHeader original = parse_header_text(sample_header_text(), "f");
    const std::string text = header_text(original);
    EXPECT_EQ(text.substr(0, 20), "HEADER\r\n00;SOFT;24;\r");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 59);
    EXPECT_EQ(parse_header_text(text, "f"), original);
}

TEST(MeasureLoad, NumberingBreakGivesZeroPointsOnePeriodApartAndWarns) {
    MeasureLoadReport report;
    const Measurement m = load_measures(crlf_lines({
                                            "1 5/3/19 14:0 100 200 150 300 10 11 12 1 0 ",
                                            "2 5/3/19 15:0 101 201 150 301 10 11 12 1 0 ",
                                            "3 5/3/19 16:0 102 202 150 302 10 11 12 1 0 ",
                                            "5 5/3/19 18:0 103 203 150 303 10 11 12 1 0 ",
                                            "6 5/3/19 19:0 104 204 150 304 10 11 12 1 0 ",
                                        }),
                                        "60", &report);
    ASSERT_EQ(m.size(), 5u);
    EXPECT_TRUE(report.continuityError);
    EXPECT_EQ(report.firstBreakLine, 5);
    const double third = at("5/3/19", "16:0");
    EXPECT_DOUBLE_EQ(m.instants[2], third);
    EXPECT_NEAR(m.instants[3], third + 1.0 / 24, 1e-9);
    EXPECT_NEAR(m.instants[4], third + 2.0 / 24, 1e-9);
    for (const auto& series : m.raw) {
        EXPECT_EQ(series[3], 0);
        EXPECT_EQ(series[4], 0);
    }
    EXPECT_EQ(m.raw[Raw_Series_Pression][2], 102);
    EXPECT_DOUBLE_EQ(m.EndAll, at("5/3/19", "19:0"));
    EXPECT_DOUBLE_EQ(m.StartAll, at("5/3/19", "14:0"));
}

// Traced: 1 and 2 are kept; the first "4" line is a zero point standing for 3; the second "4"
// matches the next expected number and is kept; 31/2/19 cannot be a date, so point 4 is a zero
// point; 6 is kept although its values are 0.
TEST(MeasureLoad, PlacedZeroPointsAreListedAndReloadingStartsAfresh) {
    // Line 3 breaks the numbering (the probe's own 3 is missing) until line 4 meets it
    // again; line 5's date does not exist.
    const std::string lines = crlf_lines({
        "1 5/3/19 14:0 100 200 150 300 10 11 12 1 0 ",
        "2 5/3/19 15:0 101 201 150 301 10 11 12 1 0 ",
        "4 5/3/19 17:0 0 0 0 0 0 0 0 0 0 ",
        "4 5/3/19 17:0 103 203 150 303 10 11 12 1 0 ",
        "5 31/2/19 18:0 104 204 150 304 10 11 12 1 0 ",
        "6 5/3/19 19:0 105 205 150 305 0 0 0 0 0 ",
    });
    Measurement m = load_measures(lines);
    ASSERT_EQ(m.size(), 6u);
    EXPECT_EQ(m.zeroPoints, (std::vector<size_t>{2, 4}));
    // A measure whose values are all 0 is still a measure.
    EXPECT_EQ(m.raw[Raw_Series_Radon1][5], 0);

    // A second parse into the same `Measurement` starts from an empty zero-point list rather than
    // adding to the earlier one.
    m.header = parse_header_text(sample_header_text({{46, "60"}, {45, "1"}}), "h");
    parse_measure_text("MESURES\r\n" + crlf_lines({"1 5/3/19 14:0 1 2 3 4 5 6 7 8 9 "}), "m", m);
    EXPECT_TRUE(m.zeroPoints.empty());
}

// When the second measure is numbered 2, its humidity replaces the first point's (999 becomes
// 400); the first point's other series keep their own values.
TEST(MeasureLoad, SecondMeasureReplacesFirstHumidityOnly) {
    const Measurement m = load_measures(crlf_lines({
        "1 1/1/26 0:0 100 200 150 999 10 11 12 1 0 ",
        "2 1/1/26 1:0 101 201 151 400 13 14 15 2 1 ",
    }));
    EXPECT_EQ(m.raw[Raw_Series_Humidite][0], 400);
    EXPECT_EQ(m.raw[Raw_Series_Pression][0], 100);
    EXPECT_EQ(m.raw[Raw_Series_Radon1][0], 10);
}

// With the numbering starting at 2301, the second measure is not numbered 2, and the first
// humidity stays 999.
TEST(MeasureLoad, PartialReadingStartingAt2301KeepsFirstHumidity) {
    const Measurement m = load_measures(crlf_lines({
        "2301 1/1/26 0:0 100 200 150 999 10 11 12 1 0 ",
        "2302 1/1/26 1:0 101 201 151 400 13 14 15 2 1 ",
    }));
    EXPECT_EQ(m.raw[Raw_Series_Humidite][0], 999);
}

// One way a measure line can be damaged, with the point and series to inspect and the value the
// load must give there.
struct BadFieldCase {
    const char* name;
    std::string lines;
    size_t point;
    RawSeries series;
    double expected;
    // Minutes added to 1/1/26 0:00 to give the expected instant of `point`.
    double instantOffsetMinutes; // from 1/1/26 0:00, -1 for "not checked"
};

// gtest prints a failing parameter with this, so a failure shows the case name rather than the
// struct's bytes.
void PrintTo(const BadFieldCase& c, std::ostream* out) {
    *out << c.name;
}

class MeasureLoadFields : public ::testing::TestWithParam<BadFieldCase> {};

// Each case holds to one rule: an unreadable or missing field repeats that series' last good
// value, or 0 when no earlier line has one. A line whose instant cannot be read becomes a zero
// point one period later. Every series must also keep exactly one value per instant.
TEST_P(MeasureLoadFields, RepeatsLastGoodValueOrPlacesZeroPoint) {
    const BadFieldCase& c = GetParam();
    const Measurement m = load_measures(c.lines);
    ASSERT_GT(m.size(), c.point);
    EXPECT_EQ(m.raw[c.series][c.point], c.expected);
    if (c.instantOffsetMinutes >= 0) {
        EXPECT_NEAR(m.instants[c.point], at("1/1/26", "0:0") + c.instantOffsetMinutes / 1440, 1e-9);
    }
    for (const auto& s : m.raw)
        EXPECT_EQ(s.size(), m.size());
}

// In "ShortLineMissingFieldsRepeat" the second line stops after two values, so state (the ninth
// value) repeats 9 and the instant is its own 0:30. In the date case the zero point falls at 0:00
// + 60 min.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeasureLoadFields,
    ::testing::Values(
        BadFieldCase{
            "TemperatureXRepeatsPrevious",
            crlf_lines({"7 1/1/26 0:0 1 55 1 1 1 1 1 1 1 ", "8 1/1/26 1:0 1 x 1 1 1 1 1 1 1 "}), 1,
            Raw_Series_Temperature, 55, 60},
        BadFieldCase{"TemperatureXOnFirstLineIsZero",
                     crlf_lines({"7 1/1/26 0:0 1 x 1 1 1 1 1 1 1 "}), 0, Raw_Series_Temperature, 0,
                     0},
        BadFieldCase{"ShortLineMissingFieldsRepeat",
                     crlf_lines({"7 1/1/26 0:0 1 2 3 4 5 6 7 8 9 ", "8 1/1/26 0:30 10 20"}), 1,
                     Raw_Series_Etat, 9, 30},
        BadFieldCase{
            "ImpossibleDateIsZeroPointOnePeriodLater",
            crlf_lines({"7 1/1/26 0:0 1 2 3 4 5 6 7 8 9 ", "8 31/2/19 1:0 1 2 3 4 5 6 7 8 9 "}), 1,
            Raw_Series_Radon1, 0, 60},
        BadFieldCase{"LfOnlyAndNoFinalLineEnd",
                     "7 1/1/26 0:0 1 2 3 4 5 6 7 8 9 \n8 1/1/26 0:15 1 2 3 4 42 6 7 8 9", 1,
                     Raw_Series_Radon1, 42, 15}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeasureLoad, NonIntegerNumberNamesFileAndLine) {
    Measurement m;
    m.header = parse_header_text(sample_header_text({{45, "2"}}), "h");
    try {
        parse_measure_text(crlf_lines({"MESURES", "1 1/1/26 0:0 1 2 3 4 5 6 7 8 9 ", "x2 1/1/26"}),
                           "data.bm2", m, {}, 60);
        FAIL() << "expected a conversion error";
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.file(), "data.bm2");
        EXPECT_EQ(e.line(), 63);
    }
}

// With no measure line, the start and end bounds still come out equal, not left apart.
TEST(MeasureLoad, EmptyMeasureSectionGivesNoPointsAndEqualBounds) {
    const Measurement m = load_measures("");
    EXPECT_EQ(m.size(), 0u);
    EXPECT_EQ(m.StartAll, m.EndAll);
}

// The last line's day 99 cannot be read, so that point is a zero point and `EndAll` falls back to
// its placed instant. `EndSelection` and `ActivityEnd` follow `EndAll`, and the bounds stay
// ordered.
TEST(MeasureLoad, UnreadableLastInstantEndsAtLastPoint) {
    const Measurement m = load_measures(
        crlf_lines({"1 1/1/26 0:0 1 2 3 4 5 6 7 8 9 ", "2 1/1/26 1:0 1 2 3 4 5 6 7 8 9 ",
                    "3 99/1/26 2:0 1 2 3 4 5 6 7 8 9 "}));
    ASSERT_EQ(m.size(), 3u);
    EXPECT_DOUBLE_EQ(m.EndAll, m.instants[2]);
    EXPECT_DOUBLE_EQ(m.EndSelection, m.EndAll);
    EXPECT_DOUBLE_EQ(m.ActivityEnd, m.EndAll);
    EXPECT_GE(m.EndAll, m.StartAll);
}

// Entry 45 is read as a number even when there is no measure line, so an empty count refuses the
// load.
TEST(MeasureLoad, ProgressNeedsANumericMeasureCount) {
    Measurement m;
    m.header = parse_header_text(sample_header_text({{45, ""}}), "h");
    EXPECT_THROW(parse_measure_text("MESURES\r\n", "m", m), ConversionError);
}

// With a count of 4 and four lines, each line adds 25 percent and the callback sees each step
// once, ending at exactly 100.
TEST(MeasureLoad, ProgressReachesHundredOnceEachPercent) {
    Measurement m;
    m.header = parse_header_text(sample_header_text({{45, "4"}}), "h");
    std::vector<int> seen;
    parse_measure_text(
        crlf_lines({"MESURES", "1 1/1/26 0:0 1 2 3 4 5 6 7 8 9 ", "2 1/1/26 1:0 1 2 3 4 5 6 7 8 9 ",
                    "3 1/1/26 2:0 1 2 3 4 5 6 7 8 9 ", "4 1/1/26 3:0 1 2 3 4 5 6 7 8 9 "}),
        "m", m, [&](int p) { seen.push_back(p); });
    EXPECT_THAT(seen, ::testing::ElementsAre(25, 50, 75, 100));
}

// The header is everything before the first "MESURES" line; a later "MESURES" line stays in the
// measure text. Both texts come back with CRLF line ends, including a final one. With no "MESURES"
// line, the measure text is that line alone.
TEST(Bm2Split, HeaderBeforeFirstMesuresAndNoMesuresLine) {
    const SplitText a = split_bm2_text("HEADER\n00;SOFT;24;\nMESURES\n1 x\nMESURES\n");
    EXPECT_EQ(a.header, "HEADER\r\n00;SOFT;24;\r\n");
    EXPECT_EQ(a.measure, "MESURES\r\n1 x\r\nMESURES\r\n");
    const SplitText b = split_bm2_text("HEADER\r\n00;SOFT;24;");
    EXPECT_EQ(b.header, "HEADER\r\n00;SOFT;24;\r\n");
    EXPECT_EQ(b.measure, "MESURES\r\n");
}

// Splits a .bm2 into the two working files, loads them as the application does, then joins them
// back. The result must equal the CRLF input byte for byte and load to the same header and series
// in memory.
TEST(Bm2File, DispatchSaveAndReopenGiveSameHeaderAndSeries) {
    ScratchDir dir;
    const std::string original =
        sample_header_text({{45, "3"}}) +
        crlf_lines({"MESURES", "1 5/3/19 14:0 100 200 150 300 10 11 12 1 64 ",
                    "2 5/3/19 15:0 101 201 151 301 13 14 15 0 0 ",
                    "3 5/3/19 16:0 102 202 152 302 16 17 18 2 65 "});
    write_bytes(dir / "in.bm2", original);
    WorkingFiles work{dir.path()};
    Dispatch_bm2file(dir / "in.bm2", work.header(), work.measure());
    Measurement first;
    first.header = Load_Probe_Param(work.header());
    Load_Probe_Measures(work.measure(), first);

    write_bm2_file(dir / "out.bm2", work.header(), work.measure());
    EXPECT_EQ(read_bytes(dir / "out.bm2"), original);

    const LoadedFile again = load_bm2_in_memory(dir / "out.bm2");
    EXPECT_EQ(again.measurement.header, first.header);
    EXPECT_EQ(again.measurement.instants, first.instants);
    EXPECT_EQ(again.measurement.raw, first.raw);
}

// The in-memory load counts file lines over the whole .bm2, not from the start of the measure
// section.
TEST(Bm2File, InMemoryLoadErrorUsesTheBm2LineNumber) {
    ScratchDir dir;
    write_bytes(dir / "bad.bm2",
                sample_header_text({{45, "2"}}) +
                    crlf_lines({"MESURES", "1 5/3/19 14:0 1 2 3 4 5 6 7 8 9 ", "oops"}));
    try {
        load_bm2_in_memory(dir / "bad.bm2");
        FAIL() << "expected a conversion error";
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.line(), 62); // HEADER + 58 entries + MESURES + first measure, then this
    }
}

// Both sources are missing, so the write fails. The existing target must keep its bytes, and the
// directory must still hold only it, with no staging file left behind.
TEST(Bm2File, FailedWriteLeavesExistingFile) {
    ScratchDir dir;
    write_bytes(dir / "keep.bm2", "precious");
    EXPECT_THROW(write_bm2_file(dir / "keep.bm2", dir / "missing.tmp", dir / "missing2.tmp"),
                 ConversionError);
    EXPECT_EQ(read_bytes(dir / "keep.bm2"), "precious");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// A 4096-byte buffer of non-text bytes, and a measure number 50 million digits long, must each end
// in a `ConversionError` rather than a crash or a partly filled result.
TEST(Bm2File, BinaryGarbageAndHugeLineFailCleanly) {
    std::string garbage(4096, '\0');
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>((i * 131) % 256);
    EXPECT_THROW(load_bm2_text(garbage, "g.bm2"), ConversionError);
    const std::string huge = sample_header_text({{45, "1"}}) + "MESURES\r\n" +
                             std::string(50'000'000, '7') + " 1/1/26 0:0\r\n";
    EXPECT_THROW(load_bm2_text(huge, "h.bm2"), ConversionError);
}

// The working files are one measurement: when the second cannot be written or put in
// place, the first must not have been replaced either, or "Enregistrer Sous" would save
// the new header with the old measures.
struct PairFailure {
    const char* name;
    void (*refuse)(const WorkingFiles&); // makes the folder refuse "measure.tmp"
};
// One of the two routes that replace the working pair: splitting a .bm2 path, or committing
// already-split texts.
struct PairWriter {
    const char* name;
    void (*write)(const fs::path& bm2, const WorkingFiles&);
};
class WorkingFilePair : public ::testing::TestWithParam<std::tuple<PairFailure, PairWriter>> {};

// The folder is listed after the refusal is set up, so the directories the refusal itself creates
// are part of the expected listing. The check then shows that the failed writer left nothing new
// and did not replace the header.
TEST_P(WorkingFilePair, ReplacedBothOrNeither) {
    const auto& [failure, writer] = GetParam();
    ScratchDir dir;
    const WorkingFiles work{dir / "work"};
    fs::create_directories(work.directory);
    write_bytes(work.header(), "HEADER\r\nold header\r\n");
    write_bytes(work.measure(), "MESURES\r\nold measures\r\n");
    write_bytes(dir / "new.bm2", "HEADER\r\nnew header\r\nMESURES\r\nnew measures\r\n");
    failure.refuse(work);
    const auto before = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(work.directory))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }();
    EXPECT_THROW(writer.write(dir / "new.bm2", work), ConversionError);
    EXPECT_EQ(read_bytes(work.header()), "HEADER\r\nold header\r\n");
    std::vector<std::string> after;
    for (const auto& e : fs::directory_iterator(work.directory))
        after.push_back(e.path().filename().string());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << "nothing left beside the working files";
}

INSTANTIATE_TEST_SUITE_P(
    Failures, WorkingFilePair,
    ::testing::Combine(
        ::testing::Values(PairFailure{"second_file_cannot_be_created",
                                      [](const WorkingFiles& w) {
                                          // A non-empty directory at the measure path plus ".part"
                                          // and the process id means a staging file of that name
                                          // cannot be created.
                                          fs::path part = w.measure();
                                          part += ".part" + std::to_string(::getpid());
                                          fs::create_directories(part / "in the way");
                                      }},
                          PairFailure{"second_file_cannot_be_renamed",
                                      [](const WorkingFiles& w) {
                                          // The old measure file is removed and a non-empty
                                          // directory takes its name, so a file cannot be renamed
                                          // onto it. This is why only the header's content is
                                          // checked afterwards.
                                          fs::remove(w.measure());
                                          fs::create_directories(w.measure() / "in the way");
                                      }}),
        ::testing::Values(PairWriter{"dispatch",
                                     [](const fs::path& bm2, const WorkingFiles& w) {
                                         Dispatch_bm2file(bm2, w.header(), w.measure());
                                     }},
                          PairWriter{"commit",
                                     [](const fs::path& bm2, const WorkingFiles& w) {
                                         commit_working_files(split_bm2_text(read_bytes(bm2)), w);
                                     }})),
    [](const auto& info) {
        // Each instance is named by its failure and its writer, so all four combinations show
        // separately.
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// On success both files hold the new texts and the folder holds exactly those two entries.
TEST(WorkingFilePair, BothAreReplacedWhenBothCanBe) {
    ScratchDir dir;
    const WorkingFiles work{dir.path()};
    write_bytes(work.header(), "HEADER\r\nold header\r\n");
    write_bytes(work.measure(), "MESURES\r\nold measures\r\n");
    commit_working_files({"HEADER\r\nnew header\r\n", "MESURES\r\nnew measures\r\n"}, work);
    EXPECT_EQ(read_bytes(work.header()), "HEADER\r\nnew header\r\n");
    EXPECT_EQ(read_bytes(work.measure()), "MESURES\r\nnew measures\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

// Measure numbers are 64-bit in the file: the break detection must read the ones at the
// limits without overflowing (the number after the largest one can never come).
struct NumberingCase {
    const char* name;
    std::vector<std::string> numbers;
    bool breaks;
    size_t points;
};
class NumbersAtTheLimits : public ::testing::TestWithParam<NumberingCase> {};

// The hour goes up by one per line so that every instant is readable and only the numbering can
// break. The point count includes zero points, so it always equals the number of lines.
TEST_P(NumbersAtTheLimits, AreComparedExactly) {
    std::string lines;
    int hour = 0;
    for (const std::string& number : GetParam().numbers)
        lines += number + " 5/3/19 " + std::to_string(hour++) + ":0 1 2 3 4 5 6 7 8 9 \r\n";
    MeasureLoadReport report;
    const Measurement m = load_measures(lines, "60", &report);
    EXPECT_EQ(report.continuityError, GetParam().breaks);
    EXPECT_EQ(m.size(), GetParam().points);
}

// The largest 64-bit number followed by the smallest is a break, not a wrap around. After a break
// at the largest number, 5 and 6 still give three points.
INSTANTIATE_TEST_SUITE_P(
    Limits, NumbersAtTheLimits,
    ::testing::Values(
        NumberingCase{"largest_two", {"9223372036854775806", "9223372036854775807"}, false, 2},
        NumberingCase{"nothing_follows_the_largest",
                      {"9223372036854775807", "-9223372036854775808"},
                      true,
                      2},
        NumberingCase{"breaks_after_the_largest", {"9223372036854775807", "5", "6"}, true, 3},
        NumberingCase{
            "smallest_first", {"-9223372036854775808", "-9223372036854775807"}, false, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Zero points are placed one period apart: a period no probe can hold (1 to 240 minutes)
// would put them centuries away, so the load stops and names entry 46.
struct PeriodCase {
    const char* period;
    bool accepted;
};
class PeriodOfZeroPoints : public ::testing::TestWithParam<PeriodCase> {};

// Numbers 1 then 3 force a break, so a zero point must be placed and the period is read. Periods 1
// and 240 load both points. Any other period is refused, with a message naming entry 46 and
// quoting the value.
TEST_P(PeriodOfZeroPoints, MustBeOneTo240Minutes) {
    const std::string lines =
        crlf_lines({"1 5/3/19 14:0 1 2 3 4 5 6 7 8 9 ", "3 5/3/19 16:0 1 2 3 4 5 6 7 8 9 "});
    if (GetParam().accepted) {
        EXPECT_EQ(load_measures(lines, GetParam().period).size(), 2u);
        return;
    }
    try {
        load_measures(lines, GetParam().period);
        FAIL() << "expected a conversion error for the period " << GetParam().period;
    } catch (const ConversionError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("entrée 46"));
        EXPECT_THAT(e.what(), ::testing::HasSubstr(GetParam().period));
    }
    // Without a break the period is not needed.
    EXPECT_EQ(
        load_measures(crlf_lines({"1 5/3/19 14:0 1 2 3 4 5 6 7 8 9 "}), GetParam().period).size(),
        1u);
}

INSTANTIATE_TEST_SUITE_P(Periods, PeriodOfZeroPoints,
                         ::testing::Values(PeriodCase{"1", true}, PeriodCase{"240", true},
                                           PeriodCase{"0", false}, PeriodCase{"241", false},
                                           PeriodCase{"-15", false},
                                           PeriodCase{"9223372036854775807", false}));

// A file read from disk is parsed where it lies, and a caller who keeps no working-file
// text gets the parsed part of it released as the parse goes. Either way the measurement,
// the findings and the line numbers must be those of the working-file texts it splits into.
namespace {

// An empty `error` means the load succeeded; otherwise it holds the refusal's full text.
struct Loaded {
    Measurement m;
    MeasureLoadReport report;
    std::string error;
};

// The file as the working-file texts read it: split, then each half parsed.
Loaded load_through_texts(const std::string& bytes, const fs::path& file) {
    const std::string name = display_name(file);
    Loaded out;
    try {
        const SplitText texts = split_bm2_text(bytes);
        out.m.header = parse_header_text(texts.header, name);
        // Passing the header's line count makes measure errors report lines of the whole file.
        // Because the split texts end every line with CRLF, counting '\n' counts the lines.
        const long headerLines =
            static_cast<long>(std::count(texts.header.begin(), texts.header.end(), '\n'));
        out.report = parse_measure_text(texts.measure, name, out.m, {}, headerLines);
    } catch (const ConversionError& e) {
        out.error = e.what();
    }
    return out;
}

// The same file loaded from disk, keeping the working-file texts or not as `kept` asks.
Loaded load_from_disk(const fs::path& file, KeptTexts kept) {
    Loaded out;
    try {
        LoadedFile loaded = load_bm2_in_memory(file, {}, kept);
        out.m = std::move(loaded.measurement);
        out.report = loaded.report;
    } catch (const ConversionError& e) {
        out.error = e.what();
    }
    return out;
}

// The findings are compared as the lines a user would read, plus the summary line, so wording and
// order count as well as content.
std::vector<std::string> listed(const Measurement& m) {
    std::vector<std::string> lines;
    for (const LoadFinding& f : m.findings.kept)
        lines.push_back(finding_line(f));
    lines.push_back(findings_summary_line(m.findings, m.size()));
    return lines;
}

void expect_same_load(const Loaded& got, const Loaded& expected) {
    EXPECT_EQ(got.error, expected.error);
    if (!expected.error.empty())
        return; // the measurement is partly filled and thrown away
    // Of the header, only the measure count is compared; the series, zero points, findings, bounds
    // and first break line must all match.
    EXPECT_EQ(got.m.header.value(45), expected.m.header.value(45));
    EXPECT_EQ(got.m.instants, expected.m.instants);
    EXPECT_EQ(got.m.raw, expected.m.raw);
    EXPECT_EQ(got.m.zeroPoints, expected.m.zeroPoints);
    EXPECT_EQ(listed(got.m), listed(expected.m));
    EXPECT_EQ(got.m.StartAll, expected.m.StartAll);
    EXPECT_EQ(got.m.EndAll, expected.m.EndAll);
    EXPECT_EQ(got.report.continuityError, expected.report.continuityError);
    EXPECT_EQ(got.report.firstBreakLine, expected.report.firstBreakLine);
}

std::string lf_only(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// Strips every trailing CR and LF, so the last measure ends without a line end whether the text
// used CRLF or LF.
std::string without_last_line_end(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// A break, an unreadable value and an unreadable instant.
const std::string Measures =
    crlf_lines({"MESURES", "1 5/3/19 14:0 1 2 3 4 5 6 7 8 9 ", "2 5/3/19 15:0 1 2 3 5 5 6 7 8 9 ",
                "5 5/3/19 18:0 1 2 3 5 5 6 7 8 9 ", "4 5/3/19 17:0 1 2 3 5 x 6 7 8 9 ",
                "5 5/3/19 18:0 1 2 3 5 5 6 7 8 9 ", "6 5/3/19 25:0 1 2 3 5 5 6 7 8 9 ",
                "7 5/3/19 20:0 1 2 3 5 5 6 7 8 9"});

// When `refusal` is null, the file must load exactly as its split texts do.
struct FileShape {
    const char* name;
    std::string bytes;
    // What a ".bm2" file has that no pair of working files has: a file without entries or
    // without its "MESURES" line is refused, where its working-file texts would load empty.
    const char* refusal = nullptr;
};

class FileShapes : public ::testing::TestWithParam<FileShape> {};

} // namespace

// Both ways of keeping texts must give the text load's result, or the expected refusal. A default
// load keeps the texts, and they must equal the split's header and measure parts.
TEST_P(FileShapes, ReadFromDiskAsTheirWorkingFileTextsRead) {
    ScratchDir dir;
    write_bytes(dir / "f.bm2", GetParam().bytes);
    const Loaded expected = load_through_texts(GetParam().bytes, dir / "f.bm2");
    for (KeptTexts kept : {KeptTexts::WorkingFiles, KeptTexts::None}) {
        SCOPED_TRACE(kept == KeptTexts::None ? "texts not kept" : "texts kept");
        if (GetParam().refusal) {
            EXPECT_THAT(load_from_disk(dir / "f.bm2", kept).error,
                        ::testing::HasSubstr(GetParam().refusal));
            continue;
        }
        expect_same_load(load_from_disk(dir / "f.bm2", kept), expected);
    }
    if (GetParam().refusal)
        return;
    if (expected.error.empty()) {
        const LoadedFile kept = load_bm2_in_memory(dir / "f.bm2");
        const SplitText texts = split_bm2_text(GetParam().bytes);
        EXPECT_EQ(kept.texts.header, texts.header);
        EXPECT_EQ(kept.texts.measure, texts.measure);
    }
}

// The LF-only and unterminated shapes must load the same as the CRLF file. With a count of 0, a
// file ending right at "MESURES" loads.
INSTANTIATE_TEST_SUITE_P(
    Shapes, FileShapes,
    ::testing::Values(
        FileShape{"crlf", sample_header_text({{45, "7"}}) + Measures},
        FileShape{"lf", lf_only(sample_header_text({{45, "7"}}) + Measures)},
        FileShape{"no line end after the last measure",
                  without_last_line_end(sample_header_text({{45, "7"}}) + Measures)},
        FileShape{"measures last without line end", sample_header_text({{45, "0"}}) + "MESURES"},
        FileShape{"no measure section", sample_header_text({{45, "0"}}),
                  "Ligne \"MESURES\" introuvable"},
        FileShape{"measure section first", Measures,
                  "Fichier illisible : l'en-tête ne contient aucune entrée"},
        FileShape{"a second MESURES line is a measure line",
                  sample_header_text({{45, "2"}}) +
                      crlf_lines({"MESURES", "1 5/3/19 14:0 1 2 3 4 5 6 7 8 9 ", "MESURES"})},
        FileShape{"bad number on the last line",
                  sample_header_text({{45, "2"}}) +
                      crlf_lines({"MESURES", "1 5/3/19 14:0 1 2 3 4 5 6 7 8 9 ", "oops"})}),
    CaseName());

// Large enough for the text to be released several times during the parse, with findings
// spread through it, the last ones near the end and the last line without a line end.
TEST(Bm2File, ALargeFileReadFromDiskLoadsAsItsTextsWhileReleased) {
    // Entry 46 is set to 10 so that zero points fall on the same 10-minute grid as the lines, and
    // entry 45 matches the line count for progress.
    std::string bytes = sample_header_text({{45, "200000"}, {46, "10"}}) + "MESURES\r\n";
    const double start = at("1/1/24", "0:0");
    constexpr long Lines = 200'000;
    char line[128];
    for (long n = 1; n <= Lines; ++n) {
        const CivilDateTime dt =
            civil_from_instant(start + static_cast<double>(n) * 10 / MinutesPerDay);
        const long number = n % 50'021 == 0 ? n + 3 : n; // breaks of one line
        const char* radon = n % 70'001 == 0 ? "x" : "55";
        std::snprintf(line, sizeof line,
                      "%ld %d/%d/%d %d:%d 6465444 8077636 190 %ld %s 27 18 1 0 \r\n", number,
                      dt.day, dt.month, dt.year - 2000, n == Lines - 1 ? 99 : dt.hour, dt.minute,
                      300 + n % 400, radon);
        bytes += line;
    }
    bytes = without_last_line_end(bytes);
    // Over 10 MiB (10 << 20 bytes), so that the text is released several times during the parse.
    ASSERT_GT(bytes.size(), size_t{10} << 20);
    ScratchDir dir;
    write_bytes(dir / "big.bm2", bytes);
    const Loaded expected = load_through_texts(bytes, dir / "big.bm2");
    ASSERT_EQ(expected.m.size(), static_cast<size_t>(Lines));
    ASSERT_EQ(expected.m.findings.kept.size(),
              7u); // three breaks, two values, an instant, the humidity
    expect_same_load(load_from_disk(dir / "big.bm2", KeptTexts::None), expected);
}

// The header part of a ".bm2" file, read before the rest of it: what every reader of the
// file would refuse is refused there, with a message that says what the file is and the
// line it is about (0 for the file as a whole).
namespace {

// Cuts the sample header just after the line end that precedes the entry starting with `prefix`,
// so the header ends cleanly before that entry.
std::string header_until(const std::string& prefix) {
    const std::string header = sample_header_text({{45, "1"}});
    return header.substr(0, header.find("\r\n" + prefix) + 2);
}

const std::string OneMeasure = crlf_lines({"MESURES", "1 5/3/19 14:0 1 2 3 4 5 6 7 8 9 "});

// The message of a refusal without the file and the line that follow it.
std::string message_of(const ConversionError& e) {
    const std::string text = e.what();
    // When the file-and-line suffix is absent, `find` gives npos and the whole message is kept.
    return text.substr(0, text.find("\nFichier : "));
}

// `line` is the expected file line of the refusal, 0 when the refusal is about the whole file.
struct HeaderRefusal {
    const char* name;
    std::string bytes;
    std::string message;
    long line;
};
class HeaderRefusals : public ::testing::TestWithParam<HeaderRefusal> {};

} // namespace

// Reading from disk and reading the same bytes as text must refuse with the same message, file
// line and display name.
TEST_P(HeaderRefusals, SayWhatTheFileIsAndWhere) {
    ScratchDir dir;
    write_bytes(dir / "f.bm2", GetParam().bytes);
    for (const bool fromDisk : {false, true}) {
        SCOPED_TRACE(fromDisk ? "from disk" : "in memory");
        try {
            if (fromDisk)
                load_bm2_in_memory(dir / "f.bm2");
            else
                load_bm2_text(GetParam().bytes, display_name(dir / "f.bm2"));
            FAIL() << "expected a refusal";
        } catch (const ConversionError& e) {
            EXPECT_EQ(message_of(e), GetParam().message);
            EXPECT_EQ(e.line(), GetParam().line);
            EXPECT_EQ(e.file(), display_name(dir / "f.bm2"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, HeaderRefusals,
    ::testing::Values(
        HeaderRefusal{"empty", "", "Fichier illisible : le fichier est vide", 0},
        HeaderRefusal{"header_line_alone", "HEADER\r\n",
                      "Fichier illisible : l'en-tête ne contient aucune entrée", 0},
        HeaderRefusal{"carriage_returns", std::string(300, '\r'),
                      "Fichier illisible : l'en-tête ne contient aucune entrée", 0},
        HeaderRefusal{"nul_bytes", std::string(300, '\0'),
                      "Fichier illisible : il contient un octet nul à la ligne 1 : "
                      "'\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00...'",
                      1},
        HeaderRefusal{"cut_before_entry_13", header_until("13;"),
                      "Fichier illisible : l'en-tête s'arrête à l'entrée 12", 14},
        HeaderRefusal{"cut_inside_entry_40",
                      header_until("41;").substr(0, header_until("41;").size() - 3),
                      "Fichier illisible : l'en-tête s'arrête à l'entrée 40", 42},
        HeaderRefusal{"entries_stop_before_45_then_measures", header_until("13;") + OneMeasure,
                      "Fichier illisible : l'en-tête s'arrête à l'entrée 12", 14},
        HeaderRefusal{"no_mesures_line", sample_header_text({{45, "1"}}),
                      "Ligne \"MESURES\" introuvable : ce n'est pas un fichier de mesures", 0},
        HeaderRefusal{"nul_in_a_value",
                      sample_header_text({{1, std::string("01\0 42", 6)}, {45, "1"}}) + OneMeasure,
                      "Fichier illisible : il contient un octet nul à la ligne 3 : "
                      "'01;#PROBE;01\\x00 42;'",
                      3},
        HeaderRefusal{"firmware_not_a_number",
                      sample_header_text({{0, "2.4"}, {45, "1"}}) + OneMeasure,
                      "'2.4' n'est pas une valeur numérique correcte (entrée 00 de l'en-tête)", 2},
        HeaderRefusal{"count_empty", sample_header_text({{45, ""}}) + OneMeasure,
                      "'' n'est pas une valeur numérique correcte (entrée 45 de l'en-tête)", 47},
        HeaderRefusal{"probe_type_not_a_number",
                      sample_header_text({{45, "1"}, {57, "\x1b[31m"}}) + OneMeasure,
                      "'\x1b[31m' n'est pas une valeur numérique correcte (entrée 57 de l'en-tête)",
                      59},
        HeaderRefusal{"endless_first_line", std::string(70000, 'H') + "\r\n" + OneMeasure,
                      "Fichier illisible : la ligne 1 de l'en-tête a plus de 65536 caractères",
                      1}),
    CaseName());

// The NUL byte stays in the message as \x00: what() is never cut at it.
TEST(HeaderRefusals, MessageGoesOnPastANulByte) {
    try {
        load_bm2_text(sample_header_text({{57, std::string("3\0x", 3)}, {45, "1"}}) + OneMeasure,
                      "f.bm2");
        FAIL() << "expected a refusal";
    } catch (const ConversionError& e) {
        // The value "3", NUL, "x" must appear escaped and be followed by the file and line, which
        // shows the message was not cut at the NUL.
        EXPECT_THAT(e.what(), ::testing::HasSubstr("3\\x00x;'\nFichier : f.bm2, ligne 59"));
    }
}

// A raw count is a whole number as wide as its field of the probe's record: the largest
// one loads, one more (or a fraction, a negative, a number no record holds) is refused
// where it is read, naming the line; a field that is no number at all is still repaired.
namespace {

// `largest` is the largest accepted text for the field and `tooLarge` the smallest refused one;
// `series` is the name the message uses.
struct RawValueCase {
    const char* name;
    int field; // 4 to 12
    const char* largest;
    const char* tooLarge;
    const char* series;
};
class RawValues : public ::testing::TestWithParam<RawValueCase> {};

// Measure `number` (not 2: the first humidity would be replaced) with `value` in `field`.
std::string line_with(int field, const std::string& value, const std::string& number) {
    std::vector<std::string> fields = {number, "5/3/19", "14:0", "1", "2", "3", "4", "5", "6",
                                       "7", "8", "9"};
    // Fields are counted from 1: the number, the date and the time, then values 4 to 12.
    fields[static_cast<size_t>(field - 1)] = value;
    std::string line;
    for (const std::string& f : fields)
        line += f + " ";
    return line;
}

} // namespace

TEST_P(RawValues, AreWholeNumbersTheirFieldCanHold) {
    const RawValueCase& c = GetParam();
    const std::string header = sample_header_text({{45, "2"}});
    const LoadedFile loaded = load_bm2_text(
        header + crlf_lines({"MESURES", line_with(c.field, c.largest, "7"),
                             line_with(c.field, c.largest, "8")}),
        "f");
    // Value field f lands in raw series f - 4. Raw values are doubles, so the largest accepted
    // text is compared through `strtod`.
    EXPECT_EQ(loaded.measurement.raw[static_cast<size_t>(c.field - 4)][0],
              std::strtod(c.largest, nullptr));
    // One past the largest, a fraction, a negative and a value beyond any record are all refused,
    // where a field that is no number at all would be repaired.
    for (const std::string& bad : {std::string(c.tooLarge), std::string("12.5"),
                                  std::string("-3"), std::string("1e308")}) {
        SCOPED_TRACE(bad);
        try {
            load_bm2_text(header + crlf_lines({"MESURES", line_with(c.field, "1", "7"),
                                               line_with(c.field, bad, "8")}),
                          "f");
            FAIL() << "expected a refusal";
        } catch (const ConversionError& e) {
            EXPECT_EQ(message_of(e), "La valeur brute de " + std::string(c.series) + " '" + bad +
                                       "' n'est pas un entier utilisable (de 0 à " + c.largest +
                                       ")");
            EXPECT_EQ(e.line(), 62);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, RawValues,
    ::testing::Values(RawValueCase{"pressure", 4, "16777215", "16777216", "pression"},
                      RawValueCase{"temperature", 5, "4294967295", "4294967296", "température"},
                      RawValueCase{"battery", 6, "255", "256", "tension pile"},
                      RawValueCase{"humidity", 7, "65535", "65536", "humidité"},
                      RawValueCase{"radon1", 8, "16777215", "1e26", "radon 1"},
                      RawValueCase{"radon2", 9, "65535", "65536", "radon 2"},
                      RawValueCase{"radon3", 10, "65535", "65536", "radon 3"},
                      RawValueCase{"rain", 11, "255", "256", "pluviométrie"},
                      RawValueCase{"state", 12, "255", "256", "état"}),
    CaseName());

// What is not a regular file is refused before it is opened: a FIFO would wait for a
// writer, a device never end.
TEST(Bm2File, ADeviceIsRefusedAsNotARegularFile) {
    // Both devices must be refused by kind, with the same message, before any read is attempted.
    for (const char* device : {"/dev/zero", "/dev/null"}) {
        try {
            load_bm2_in_memory(device);
            FAIL() << device;
        } catch (const ConversionError& e) {
            EXPECT_EQ(message_of(e),
                      "Impossible de lire le fichier : ce n'est pas un fichier ordinaire");
        }
    }
}
