#include "analysis/calculation.h"
#include "base/conversion_error.h"
#include "data/instant.h"
#include "data/text_conversion.h"
#include "support/test_support.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::testing;
using ::testing::HasSubstr;

namespace {

// The sample is a firmware 2.4 probe of type 3; 2303 is every sensor with the humidity
// correction of the radon activities.
// The calculation with the probe types of a settings file.
ValueCalculation calculation(const fs::path& settingsFile) {
    // The path is captured by value, so the calculation stays usable after the caller's path
    // object is gone. Each call runs calculate_with_settings on the measurement it is given, in
    // place.
    return [settingsFile](Measurement& m) { calculate_with_settings(m, settingsFile); };
}

// Writes Talvex2.ini with one [SENSORS] line and CRLF ends. Calling it again in the same directory
// overwrites that file, so a scratch directory holds one settings file however often it is called.
fs::path settings_with_mask(const ScratchDir& dir, const std::string& mask = "2303") {
    const fs::path ini = dir / "Talvex2.ini";
    write_bytes(ini, "[SENSORS]\r\ntype3=" + mask + "\r\n");
    return ini;
}

} // namespace

TEST(TextConversion, SampleFileGivesTheExpectedBytesOfBothKinds) {
    // The expected files hold the file layout: 51 labelled header lines (6/2019, 3.6, 4),
    // the measure at midnight with "00:00:00", a TAB after every data field.
    ScratchDir dir;
    const fs::path source = test_data("conversion_sample.bm2");
    // The two true flags ask for both outputs. The raw-only call in the calculation-error test
    // shows that the first flag gives the .txt and the second the .xls, and the result lists the
    // paths in that order.
    const auto written = convert_bm2_file(source, dir.path(), true, true, calculation(settings_with_mask(dir)),
                                          french_conversion_texts());
    ASSERT_EQ(written, (std::vector<fs::path>{dir / "conversion_sample.txt",
                                              dir / "conversion_sample.xls"}));
    EXPECT_EQ(read_bytes(written[0]), read_bytes(test_data("conversion_sample.txt")));
    EXPECT_EQ(read_bytes(written[1]), read_bytes(test_data("conversion_sample.xls")));
}

TEST(TextConversion, LineShapesOfBothKinds) {
    ScratchDir dir;
    const Measurement m =
        load_for_conversion(test_data("conversion_sample.bm2"), calculation(settings_with_mask(dir)));
    for (auto [kind, fields] : {std::pair{RawValues, 10}, std::pair{CalculatedValues, 19}}) {
        const auto lines = crlf_split(values_text(m, kind, french_conversion_texts()));
        // The 58 lines are HEADER, the 51 header entries, the blank line, MESURES, the titles and
        // the sample's 3 measures.
        ASSERT_EQ(lines.size(), 1u + 51 + 1 + 1 + 1 + 3);
        EXPECT_EQ(lines[0], "HEADER");
        EXPECT_EQ(lines[52], "");
        EXPECT_EQ(lines[53], "MESURES");
        EXPECT_EQ(std::count(lines[54].begin(), lines[54].end(), '\t'), fields - 1);
        EXPECT_NE(lines[54].back(), '\t');
        for (size_t i = 55; i < lines.size(); ++i) {
            EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), '\t'), fields);
            EXPECT_EQ(lines[i].back(), '\t');
        }
        EXPECT_EQ(lines[57].substr(0, 20), "01/01/2025 00:00:00\t");
    }
}

TEST(TextConversion, CompositeHeaderValues) {
    // The year is 2000 plus entry 38, so "-1" gives 1999. Entries 47 and 48 are read in tenths, so
    // 123 gives 12.3, -7 gives -0.7 and 40 gives 4 with no trailing zero.
    const std::tuple<std::string, std::string, std::string, std::string> cases[] = {
        // entry 38, entry 47, entry 48 -> maintenance year, minimum, reference
        {"19", "36", "40", "2019|3.6|4"},
        {"0", "0", "-7", "2000|0|-0.7"},
        {"-1", "123", "5", "1999|12.3|0.5"},
    };
    for (const auto& [year, vmin, vref, expected] : cases) {
        ProbeHeader h;
        h.setValue(38, year);
        h.setValue(39, "6");
        h.setValue(47, vmin);
        h.setValue(48, vref);
        const auto lines = crlf_split(header_block(h, french_header_labels()));
        const std::string got = lines[39].substr(lines[39].find("\t6/") + 3) + "|" +
                                lines[47].substr(lines[47].find('\t') + 1) + "|" +
                                lines[48].substr(lines[48].find('\t') + 1);
        EXPECT_EQ(got, expected);
    }
}

// Each case spoils one entry that the composite header values need. The conversion must throw
// before anything is written, so the earlier bad.txt stays as it was and no bad.xls appears.
TEST(TextConversion, NonIntegerEntryStopsWithoutTouchingTheOutput) {
    for (const auto& [entry, value] : {std::pair{38, "19.5"}, std::pair{47, "3.6"},
                                       std::pair{48, ""}}) {
        ScratchDir dir;
        std::string text = read_bytes(test_data("conversion_sample.bm2"));
        char prefix[8];
        std::snprintf(prefix, sizeof prefix, "%02d;", entry);
        // Entry lines look like "NN;name;value;". The search finds the line just after its CRLF,
        // starts past the two digits and their semicolon, takes the value after the name's
        // semicolon and replaces it up to the next semicolon. For entry 38 the prefix is "38;".
        const size_t line = text.find(std::string("\r\n") + prefix) + 2;
        const size_t valueStart = text.find(';', line + 3) + 1;
        text.replace(valueStart, text.find(';', valueStart) - valueStart, value);
        const fs::path source = dir / "bad.bm2";
        write_bytes(source, text);
        write_bytes(dir / "bad.txt", "earlier output");
        try {
            convert_bm2_file(source, dir.path(), true, true, calculation(settings_with_mask(dir)),
                             french_conversion_texts());
            FAIL() << "expected a conversion error for entry " << entry;
        } catch (const ConversionError& e) {
            EXPECT_THAT(e.what(), HasSubstr("entrée " + std::to_string(entry)));
            EXPECT_THAT(e.what(), HasSubstr("bad.bm2"));
        }
        EXPECT_EQ(read_bytes(dir / "bad.txt"), "earlier output");
        EXPECT_FALSE(fs::exists(dir / "bad.xls"));
        // The three entries are bad.bm2, bad.txt and the Talvex2.ini written by
        // settings_with_mask.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 3);
    }
}

TEST(TextConversion, CalculationErrorNamesFileAndEntryAndWritesNothing) {
    ScratchDir dir;
    std::string text = read_bytes(test_data("conversion_sample.bm2"));
    // A decimal comma in entry 02 makes the calculation fail. With both outputs asked for, neither
    // file is written, not even the raw one.
    const size_t at = text.find("02;RN1_C;1.5;");
    // 13 is the length of "02;RN1_C;1.5;", so the replacement keeps the same length.
    text.replace(at, 13, "02;RN1_C;1,5;");
    write_bytes(dir / "c.bm2", text);
    try {
        convert_bm2_file(dir / "c.bm2", dir.path(), true, true, calculation(settings_with_mask(dir)),
                         french_conversion_texts());
        FAIL() << "expected a conversion error";
    } catch (const ConversionError& e) {
        EXPECT_THAT(e.what(), HasSubstr("entrée 02"));
        EXPECT_THAT(e.what(), HasSubstr("c.bm2"));
    }
    EXPECT_FALSE(fs::exists(dir / "c.txt"));
    EXPECT_FALSE(fs::exists(dir / "c.xls"));
    // Raw values need no calculation.
    EXPECT_NO_THROW(convert_bm2_file(dir / "c.bm2", dir.path(), true, false,
                                     calculation(settings_with_mask(dir)), french_conversion_texts()));
    EXPECT_TRUE(fs::exists(dir / "c.txt"));
}

TEST(TextConversion, OutputNamesAndBatchProgress) {
    // Only the last extension is replaced, whatever its case, so "sonde.12.bm2" gives
    // "sonde.12.txt". Raw output takes .txt and calculated output takes .xls.
    EXPECT_EQ(converted_file_name("/data/sonde.12.bm2", "/out", RawValues), "/out/sonde.12.txt");
    EXPECT_EQ(converted_file_name("/data/a.BM2", "/out", CalculatedValues), "/out/a.xls");
    // Halves go to the even neighbour: 1/8 = 12.5 gives 12 and 3/8 = 37.5 gives 38, while 2/3
    // gives 67. An empty batch, 0 of 0, gives 0.
    const std::tuple<size_t, size_t, int> cases[] = {{1, 2, 50}, {2, 2, 100}, {1, 3, 33},
                                                     {2, 3, 67}, {1, 8, 12},  {3, 8, 38},
                                                     {0, 0, 0}};
    for (const auto& [done, total, percent] : cases)
        EXPECT_EQ(batch_percent(done, total), percent) << done << "/" << total;
}

TEST(TextConversion, TranslatedTextsAreWrittenInWindows1252) {
    ScratchDir dir;
    const Measurement m =
        load_for_conversion(test_data("conversion_sample.bm2"), {});
    ConversionTexts texts = french_conversion_texts();
    texts.rawTitles[0] = "Date/Time";
    texts.rawTitles[1] = "Temperature (€)";
    const std::string text = values_text(m, RawValues, texts);
    // The € of the title must come out as the single byte 0x80 and the é of the label as 0xE9. The
    // comment keeps its tab between "Cave" and "nord".
    EXPECT_THAT(text, HasSubstr("\r\nDate/Time\tTemperature (\x80)\tPression"));
    EXPECT_THAT(text, HasSubstr("\r\nNum\xE9ro de sonde\t0142\r\n"));
    EXPECT_THAT(text, HasSubstr("\r\nCommentaires\tCave\tnord\r\n"));
}

TEST(TextConversion, DatesOfEveryLineAsTheInstantFormatWritesThem) {
    ScratchDir dir;
    Measurement m =
        load_for_conversion(test_data("conversion_sample.bm2"), {});
    // Instants a second either side of midnight, a half second that rounds up into the next
    // day, and days far apart.
    const std::vector<double> instants = {45658.0 - 1.0 / 86400, 45658.0, 45658.0 + 1.0 / 86400,
                                          45658.0 - 0.4 / 86400, 45658.0 - 0.6 / 86400,
                                          2.5, 45700.999988};
    m.instants = instants;
    for (auto& series : m.raw)
        series.assign(instants.size(), 1);
    const auto lines = crlf_split(values_text(m, RawValues, french_conversion_texts()));
    for (size_t i = 0; i < instants.size(); ++i)
        EXPECT_EQ(lines[55 + i].substr(0, 20), format_date_time(instants[i]) + "\t") << i;
    EXPECT_EQ(lines[55].substr(0, 19), "31/12/2024 23:59:59");
    EXPECT_EQ(lines[56].substr(0, 19), "01/01/2025 00:00:00");
    EXPECT_EQ(lines[59].substr(0, 19), "31/12/2024 23:59:59");
}

namespace {

// An instant of the sample's days from its text.
double at(const char* text) {
    // A text that fails to parse fails the test, but 0 is returned so the remaining checks still
    // run.
    const auto instant = parse_date_time(text);
    EXPECT_TRUE(instant.has_value()) << text;
    return instant.value_or(0);
}

} // namespace

TEST(TextConversionInterval, KeepsTheLinesInsideBothEndsIncludedAsTheWholeFileWritesThem) {
    // The sample's measures: 31/12/2024 22:00 and 23:00, 01/01/2025 00:00 (rows 0, 1, 2).
    ScratchDir dir;
    const Measurement m =
        load_for_conversion(test_data("conversion_sample.bm2"), calculation(settings_with_mask(dir)));
    constexpr double Second = 1.0 / 86400;
    struct Case {
        const char* name;
        std::optional<double> from, to;
        std::vector<size_t> rows;
    };
    // Both bounds are inclusive, and a bound within half a second of a measure counts as on it.
    // The pair 23:00:00.4 to 22:59:59.6 therefore still keeps row 1 even though it starts after it
    // ends, while a start a whole hour or more after the end keeps nothing.
    const Case cases[] = {
        {"no bound", {}, {}, {0, 1, 2}},
        {"both ends on measures", at("31/12/2024 22:00:00"), at("01/01/2025 00:00:00"), {0, 1, 2}},
        {"a second inside each end", at("31/12/2024 22:00:01"), at("31/12/2024 23:59:59"), {1}},
        {"one instant", at("31/12/2024 23:00:00"), at("31/12/2024 23:00:00"), {1}},
        {"from alone", at("31/12/2024 23:00:00"), {}, {1, 2}},
        {"to alone", {}, at("31/12/2024 23:00:00"), {0, 1}},
        {"bounds within half a second of a measure", at("31/12/2024 23:00:00") + 0.4 * Second,
         at("31/12/2024 23:00:00") - 0.4 * Second, {1}},
        {"after the last measure", at("01/01/2025 00:00:01"), {}, {}},
        {"before the first measure", {}, at("31/12/2024 21:59:59"), {}},
        {"between two measures", at("31/12/2024 22:00:01"), at("31/12/2024 22:59:59"), {}},
        {"start after end", at("01/01/2025 00:00:00"), at("31/12/2024 22:00:00"), {}},
    };
    for (const Case& c : cases) {
        const InstantInterval interval{c.from, c.to};
        EXPECT_EQ(lines_inside(m, interval), c.rows.size()) << c.name;
        for (ConversionKind kind : {RawValues, CalculatedValues}) {
            const auto whole = crlf_split(values_text(m, kind, french_conversion_texts()));
            // The whole output keeps the same shape as in the line-shape test: 55 fixed lines and
            // 3 measures.
            ASSERT_EQ(whole.size(), 58u);
            // The header block and the titles as they stand, then the rows kept.
            std::vector<std::string> expected(whole.begin(), whole.begin() + 55);
            for (size_t row : c.rows)
                expected.push_back(whole[55 + row]);
            EXPECT_EQ(crlf_split(values_text(m, kind, french_conversion_texts(), interval)), expected)
                << c.name << ", kind " << kind;
        }
    }
}

TEST(TextConversionInterval, ProgressRunsToTheEndOfTheMeasures) {
    const Measurement m = load_for_conversion(test_data("conversion_sample.bm2"), {});
    std::vector<int> seen;
    std::ostringstream out;
    // Skipping row 0 must not make the first report start above 0 or the last stop below 100, and
    // the reports must never go down.
    write_values(out, m, RawValues, french_conversion_texts(),
                 InstantInterval{at("31/12/2024 23:00:00"), {}}, [&](int percent) { seen.push_back(percent); });
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 100);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST(TextConversionInterval, FileConversionWritesTheIntervalOrNothingWhenNoMeasureIsInside) {
    ScratchDir dir;
    const fs::path source = test_data("conversion_sample.bm2");
    const fs::path out = dir / "out";
    fs::create_directories(out);
    const ValueCalculation calculate = calculation(settings_with_mask(dir));

    // The interval ends at 23:00, so it keeps rows 0 and 1 and each file must equal its reference
    // minus the midnight line.
    const auto written = convert_bm2_file(source, out, true, true, calculate, french_conversion_texts(),
                                          nullptr, InstantInterval{{}, at("31/12/2024 23:00:00")});
    ASSERT_EQ(written.size(), 2u);
    for (const fs::path& file : written) {
        const std::string expected = read_bytes(test_data(file.filename().string()));
        // The whole file less its last measure line.
        const size_t lastLine = expected.rfind("\r\n", expected.size() - 3) + 2;
        EXPECT_EQ(read_bytes(file), expected.substr(0, lastLine)) << file;
    }

    write_bytes(out / "conversion_sample.txt", "earlier output");
    fs::remove(out / "conversion_sample.xls");
    // A start after the last measure leaves nothing to write. This is refused with an error naming
    // the file, and the earlier text file and the absent .xls stay as they were.
    try {
        convert_bm2_file(source, out, true, true, calculate, french_conversion_texts(), nullptr,
                         InstantInterval{at("02/01/2025 00:00:00"), {}});
        FAIL() << "expected a conversion error";
    } catch (const ConversionError& e) {
        EXPECT_THAT(e.what(), HasSubstr("Aucune mesure dans l'intervalle"));
        EXPECT_THAT(e.what(), HasSubstr("conversion_sample.bm2"));
    }
    EXPECT_EQ(read_bytes(out / "conversion_sample.txt"), "earlier output");
    EXPECT_FALSE(fs::exists(out / "conversion_sample.xls"));
    // Only the earlier conversion_sample.txt is in out, since the settings file lives one level up
    // in dir.
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator{}), 1);
}
