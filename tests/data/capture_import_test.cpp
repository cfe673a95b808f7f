/*
 * Checks how terminal captures from a probe are imported. classify_capture_text decides whether a
 * capture holds a complete reading, an interval or nothing usable. capture_to_bm2_text then turns
 * it into "HEADER", the probe's header lines, "MESURES" and measure lines renumbered from 1. The
 * helpers build a session the way the terminal records it, so each test changes one part (lines
 * before the header, the command, the measure lines) and reads the result back line by line.
 * import_capture is expected to write the destination only when the converted text also loads as a
 * measurement, and otherwise to leave any older file and the directory untouched.
 */
#include "data/bm2_file.h"
#include "base/conversion_error.h"
#include "data/capture_import.h"
#include "data/instant.h"
#include "support/test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using namespace talvex;
using namespace talvex::testing;

namespace {

// Splits on '\n' and drops one trailing '\r', so CRLF and LF text give the same lines. A final
// line end adds no empty line, so "a\r\nb\r\n" gives {"a", "b"}.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The 58 header lines a probe sends, as the test header has them.
std::vector<std::string> probe_header_lines() {
    // The shared header begins with the "HEADER" marker, which a probe does not send; the
    // converter is expected to add it back as the first output line.
    std::vector<std::string> lines = lines_of(sample_header_text({{45, "3"}}));
    lines.erase(lines.begin()); // "HEADER"
    return lines;
}

std::string measure_line(int number, const std::string& time) {
    // Number, date, time and nine values, each followed by one blank, so the trailing blank is the
    // twelfth; the rule that text after that blank is not copied rests on this count.
    return std::to_string(number) + " 2/11/26 " + time + " 6310686 7834160 74 597 58 55 25 0 0 ";
}

// A terminal session: prompt and "RH", the header, then the measure command and its lines.
std::string capture(const std::vector<std::string>& beforeHeader, const std::string& command,
                    const std::vector<std::string>& measures,
                    const std::vector<std::string>& header = probe_header_lines()) {
    std::string text = "> RH\r\n";
    for (const auto& l : beforeHeader)
        text += l + "\r\n";
    for (const auto& l : header)
        text += l + "\r\n";
    // A line holding only the escape character closes the header part; the prompt and the measure
    // command follow it as typed, so "RH" is always found before "RM" or "RI".
    text += "\x1b\r\n> " + command + "\r\n";
    for (const auto& l : measures)
        text += l + "\r\n";
    return text;
}

} // namespace

// Each case is a minimal text. Together they fix the rules: "RH" must be followed by "RM" or "RI",
// and the search is case-exact and matches inside any line. A "NOTHING" line voids an interval
// only when it comes after the "RI" command, and a header with no measure command is refused.
TEST(ClassifyCapture, TellsCompleteIntervalAndInvalidCaptures) {
    struct Case {
        const char* name;
        std::string text;
        int expected;
    };
    const Case cases[] = {
        {"no header command", "> RM\r\n1 2 3\r\n", CaptureInvalid},
        {"header and all measures", "> RH\r\n00;SOFT;24;\r\n> RM\r\n", CaptureComplete},
        {"header and an interval", "> RH\r\n> RI\r\nDate ?\r\n1 2/11/26\r\n", CaptureInterval},
        {"interval the probe found empty", "> RH\r\n> RI\r\n020126\r\nNOTHING\r\n",
         CaptureInvalid},
        {"NOTHING before the interval command", "NOTHING\r\n> RH\r\n> RI\r\n", CaptureInterval},
        {"header only", "> RH\r\n00;SOFT;24;\r\n", CaptureInvalid},
        {"search is case-exact", "> rh\r\n> rm\r\n", CaptureInvalid},
        {"text found inside a line", "xxRHxx\nyyRMyy\n", CaptureComplete},
        {"empty file", "", CaptureInvalid},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classify_capture_text(c.text), c.expected) << c.name;
}

TEST(CaptureImport, CompleteCaptureGivesHeaderFiftyEightLinesAndRenumberedMeasures) {
    const std::string text = capture(
        {}, "RM", {measure_line(1, "0:0"), measure_line(2, "1:0"), measure_line(3, "2:0"), "\x1b"});
    ASSERT_EQ(classify_capture_text(text), CaptureComplete);
    const std::vector<std::string> out = lines_of(capture_to_bm2_text(text, CaptureComplete));
    // One "HEADER" line, the 58 probe lines, "MESURES" and the three measures; the escape line
    // that ends the reading is not copied.
    ASSERT_EQ(out.size(), 1u + 58u + 1u + 3u);
    EXPECT_EQ(out[0], "HEADER");
    EXPECT_EQ(out[1], "00;SOFT;24;");
    // out[58] is the last probe line, so the header is copied in full and in order.
    EXPECT_EQ(out[58], probe_header_lines()[57]);
    EXPECT_EQ(out[59], "MESURES");
    EXPECT_EQ(out[60], measure_line(1, "0:0"));
    EXPECT_EQ(out[62], measure_line(3, "2:0"));

    // Loading the result checks that the renumbered measures form one continuous series with no
    // break.
    const LoadedFile loaded = load_bm2_text(capture_to_bm2_text(text, CaptureComplete), "temp.bm2");
    EXPECT_EQ(loaded.measurement.size(), 3u);
    EXPECT_FALSE(loaded.report.continuityError);
}

TEST(CaptureImport, IntervalCaptureIsRenumberedFromOneKeepingEachLinesValues) {
    std::vector<std::string> measures;
    // The hour cycles through (n - 1201) % 24, so measure 1250 reads 1:0. The pressure 6300000 + n
    // lets each value be traced back to its source line.
    for (int n = 1201; n <= 1250; ++n)
        measures.push_back(std::to_string(n) + " 3/11/26 " + std::to_string((n - 1201) % 24) +
                           ":0 " + std::to_string(6300000 + n) + " 7834160 74 597 58 55 25 0 0 ");
    // This closing "E" line is expected to give no measure, so 50 lines remain.
    measures.push_back("E");
    const std::string text = capture({}, "RI", measures);
    ASSERT_EQ(classify_capture_text(text), CaptureInterval);
    const std::string bm2 = capture_to_bm2_text(text, CaptureInterval);
    const std::vector<std::string> out = lines_of(bm2);
    ASSERT_EQ(out.size(), 1u + 58u + 1u + 50u);
    // Only the leading number changes: 1201 becomes 1 and 1250 becomes 50, and the rest of each
    // line is kept as read.
    EXPECT_EQ(out[60], "1 3/11/26 0:0 6301201 7834160 74 597 58 55 25 0 0 ");
    EXPECT_EQ(out[109], "50 3/11/26 1:0 6301250 7834160 74 597 58 55 25 0 0 ");

    const LoadedFile loaded = load_bm2_text(bm2, "temp.bm2");
    EXPECT_FALSE(loaded.report.continuityError);
    EXPECT_EQ(loaded.measurement.size(), 50u);
    // The 50th point (index 49) keeps the pressure read from the last line, 6300000 + 1250.
    EXPECT_DOUBLE_EQ(loaded.measurement.raw[Raw_Series_Pression][49], 6301250);
}

TEST(CaptureImport, MeasureLineRules) {
    struct Case {
        const char* name;
        int captureClass;
        std::vector<std::string> measures;
        std::vector<std::string> expected;
    };
    const std::string twenty = "12345678901234567890";
    // Probe numbers 7, 5 and 9 all come out as 1, which shows the renumbering. In the escape case
    // the escape character falls after the twelfth blank, so the copied line equals
    // measure_line(2) exactly and nothing after it is copied.
    const Case cases[] = {
        {"a line of 20 characters is skipped and not counted", CaptureComplete,
         {twenty, measure_line(7, "0:0"), "\x1b"}, {measure_line(1, "0:0")}},
        {"an empty line ends a complete reading", CaptureComplete,
         {measure_line(1, "0:0"), "", measure_line(2, "1:0")}, {measure_line(1, "0:0")}},
        {"an empty line does not end an interval", CaptureInterval,
         {measure_line(1, "0:0"), "", measure_line(2, "1:0")},
         {measure_line(1, "0:0"), measure_line(2, "1:0")}},
        {"the line holding the escape character is the last one", CaptureComplete,
         {measure_line(1, "0:0"), measure_line(2, "1:0") + "\x1b", measure_line(3, "2:0")},
         {measure_line(1, "0:0"), measure_line(2, "1:0")}},
        {"what follows the twelfth blank is not copied", CaptureComplete,
         {measure_line(5, "0:0") + "[12:00:03] echo"}, {measure_line(1, "0:0")}},
        {"the end of the capture ends the copy", CaptureInterval,
         {measure_line(9, "0:0")}, {measure_line(1, "0:0")}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> out = lines_of(
            capture_to_bm2_text(capture({}, c.captureClass == CaptureComplete ? "RM" : "RI",
                                        c.measures),
                                c.captureClass));
        // Skips "HEADER", the 58 probe lines and "MESURES", leaving only the copied measure lines.
        const std::vector<std::string> measures(out.begin() + 60, out.end());
        EXPECT_EQ(measures, c.expected) << c.name;
    }
}

TEST(CaptureImport, HeaderLinesAreCutAfterTheirThirdSemicolon) {
    std::vector<std::string> header = probe_header_lines();
    // The echoed timestamp after the third ';' is expected to be cut, leaving "01;#PROBE;0142;".
    header[1] = "01;#PROBE;0142;  [10:42:17]";
    header[2] = "02;RN1_C"; // fewer than three ";": kept whole
    const std::vector<std::string> out =
        lines_of(capture_to_bm2_text(capture({}, "RM", {"\x1b"}, header), CaptureComplete));
    EXPECT_EQ(out[2], "01;#PROBE;0142;");
    EXPECT_EQ(out[3], "02;RN1_C");
}

TEST(CaptureImport, ALineBetweenRhAndTheHeaderTakesTheLastProbeLinesPlace) {
    const std::vector<std::string> header = probe_header_lines();
    const std::vector<std::string> out = lines_of(
        capture_to_bm2_text(capture({"", "> RH"}, "RM", {"\x1b"}), CaptureComplete));
    EXPECT_EQ(out[1], "> RH");
    EXPECT_EQ(out[2], header[0]);
    EXPECT_EQ(out[58], header[56]);
    EXPECT_EQ(out[59], "MESURES");
}

TEST(CaptureImport, ShortHeaderKeepsTheLinesFound) {
    // Only two header lines and no measure command: the converter still writes both markers, with
    // nothing between them and nothing after.
    const std::string text = "> RH\r\n00;SOFT;24;\r\n01;#PROBE;0142;\r\n";
    EXPECT_EQ(capture_to_bm2_text(text, CaptureComplete),
              "HEADER\r\n00;SOFT;24;\r\n01;#PROBE;0142;\r\nMESURES\r\n");
}

TEST(CaptureImport, ProbeLineEndsLfCrAreReadAsOneLineEnd) {
    std::string text = capture({}, "RM", {measure_line(1, "0:0"), measure_line(2, "1:0"), "\x1b"});
    std::string lfcr;
    // Removes every '\r', then writes each '\n' as "\n\r", turning CRLF ends into LF CR. Getting
    // 62 lines back means each pair is read as one line end.
    for (char c : text)
        if (c != '\r')
            lfcr += c == '\n' ? std::string("\n\r") : std::string(1, c);
    const std::vector<std::string> out = lines_of(capture_to_bm2_text(lfcr, CaptureComplete));
    ASSERT_EQ(out.size(), 62u);
    EXPECT_EQ(out[1], "00;SOFT;24;");
    EXPECT_EQ(out[61], measure_line(2, "1:0"));
}

TEST(CaptureImport, ImportWritesTheFileOnlyForAValidCapture) {
    ScratchDir dir;
    // Invalid because "NOTHING" follows the interval command.
    write_bytes(dir / "bad.txt", "> RH\r\n> RI\r\nNOTHING\r\n");
    EXPECT_EQ(import_capture(dir / "bad.txt", dir / "out.bm2"), CaptureInvalid);
    EXPECT_FALSE(fs::exists(dir / "out.bm2"));

    const std::string text = capture({}, "RM", {measure_line(4, "0:0"), "\x1b"});
    // The upper-case extension is expected to be imported like any other source.
    write_bytes(dir / "good.TXT", text);
    EXPECT_EQ(import_capture(dir / "good.TXT", dir / "out.bm2"), CaptureComplete);
    // The written file is expected to be byte for byte the converter's output.
    EXPECT_EQ(read_bytes(dir / "out.bm2"), capture_to_bm2_text(text, CaptureComplete));
}

// A capture is recognised by two words; only the measure loader tells whether its result
// is a measurement file. One that would not open is refused, with nothing written.
struct UnusableCapture {
    const char* name;
    std::string text;
};
class ImportOfUnusableCaptures : public ::testing::TestWithParam<UnusableCapture> {};

TEST_P(ImportOfUnusableCaptures, FailsWithoutWritingTheFile) {
    ScratchDir dir;
    write_bytes(dir / "c.txt", GetParam().text);
    // A destination that already exists must survive a failed import unchanged.
    write_bytes(dir / "out.bm2", "an older file");
    EXPECT_THROW(import_capture(dir / "c.txt", dir / "out.bm2"), ConversionError);
    EXPECT_EQ(read_bytes(dir / "out.bm2"), "an older file");
    // Exactly two entries, the source and the old destination, so no temporary file is left
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 2);
}

// Fills 64 KiB with the high byte of each state of a fixed-seed linear congruential step, so every
// run sees the same bytes.
std::string random_bytes_with_both_commands() {
    std::string text(64 * 1024, '\0');
    std::uint32_t x = 12345;
    for (char& c : text) {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>(x >> 24);
    }
    // Each replace swaps six bytes for the five of "\nRH\r\n" or "\nRM\r\n". Classification
    // therefore accepts the text, and only the load of the converted text can refuse it.
    text.replace(1000, 6, "\nRH\r\n");
    text.replace(40000, 6, "\nRM\r\n");
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Captures, ImportOfUnusableCaptures,
    ::testing::Values(UnusableCapture{"commands_only", "> RH\r\n> RM\r\n"},
                      UnusableCapture{"random_bytes", random_bytes_with_both_commands()}),
    [](const auto& info) { return std::string(info.param.name); });
