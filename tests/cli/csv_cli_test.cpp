// End to end: CSV from talvex2-cli convert --csv and archive export --format csv, read back
// as a spreadsheet or a script reads it, with Python's csv module.
#include "archive/archive_fixture.h"
#include "cli/cli_process.h"
#include "data/text_conversion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::testing;
using ::testing::HasSubstr;

namespace {

// The sample reading from the packaging, reached through the source tree's absolute path so the
// test does not depend on the working folder.
const fs::path Sample = fs::path(TALVEX2_SOURCE_DIR) / "packaging" / "samples" / "sample.bm2";

// Reads the CSV with csv.reader (the separator given) and prints, one per line: the header,
// the row count, every row's field count when they differ from the header's, the first
// row, the distinct steps between instants in seconds, and the distinct offsets.
const char* const Reader = R"PY(
import csv, sys, datetime
rows = list(csv.reader(open(sys.argv[1], newline='', encoding='utf-8'), delimiter=sys.argv[2]))
head, body = rows[0], rows[1:]
print('|'.join(head))
print(len(body))
print(sorted({len(r) for r in body if len(r) != len(head)}))
print('|'.join(body[0]))
instants = [datetime.datetime.fromisoformat(r[0]) for r in body]
print(sorted({int((b - a).total_seconds()) for a, b in zip(instants, instants[1:])}))
print(sorted({str(i.utcoffset()) for i in instants}))
values = [float(v.replace(',', '.')) for r in body for v in r[1:]]
print(len(values))
)PY";

// Writes the script beside the CSV, runs it with the separator as its second argument, and splits
// the output at each newline. A complete run gives seven lines: header, row count, mismatched
// field counts, first row, steps, offsets and value count.
std::vector<std::string> read_csv(const ScratchDir& dir, const fs::path& csv, char separator) {
    write_bytes(dir / "reader.py", Reader);
    const fs::path out = dir / "parsed.txt";
    const std::string command = "python3 " + quoted((dir / "reader.py").string()) + " " +
                                quoted(csv.string()) + " '" + separator + "' >" +
                                quoted(out.string()) + " 2>&1";
    // A Python error, such as an instant fromisoformat refuses or a field float cannot read, fails
    // this expectation without stopping the test. Because stderr shares the file, the traceback is
    // shown here, and the callers' seven-line checks then fail on the short output.
    EXPECT_EQ(std::system(command.c_str()), 0) << read_bytes(out);
    std::vector<std::string> lines;
    const std::string text = read_bytes(out);
    // The text after the last newline is dropped, but every print in the script ends its line, so
    // no line is lost.
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// One CSV conversion case. `name` becomes the test's suffix, `options` follow --csv, `separator`
// is what the reader splits on, `firstRow` is the first data row joined with '|', and `offsets` is
// the script's printed list of distinct UTC offsets.
struct CsvCase {
    const char* name;
    std::string options;
    char separator;
    std::string firstRow;
    std::string offsets;
};

class ConvertCsv : public ::testing::TestWithParam<CsvCase> {};

} // namespace

// The sample's probe type 3 carrying the three radon channels, temperature and battery
// (mask 143): those columns, with the values of the calculated-values conversion.
TEST_P(ConvertCsv, IsReadBackByPythonsCsvModuleAsASpreadsheetWould) {
    const CsvCase& c = GetParam();
    ScratchDir dir;
    fs::create_directories(dir / "home");
    // The installation folder's ini gives probe type 3 the mask named above, with CRLF line ends,
    // so the header lists exactly those channels.
    write_bytes(dir / "home" / "Talvex2.ini", "[SENSORS]\r\ntype3=143\r\n");
    const CliOutput r = run_cli("convert",
                                "--csv " + c.options + " -o " + quoted(dir.path().string()) + " " +
                                    quoted(Sample.string()),
                                dir / "home", dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    // --csv alone writes no tab-separated .xls; the --calc --csv test below checks that the .xls
    // appears only with --calc.
    EXPECT_FALSE(fs::exists(dir / "sample.xls"));
    const std::vector<std::string> parsed = read_csv(dir, dir / "sample.csv", c.separator);
    ASSERT_EQ(parsed.size(), 7u) << read_bytes(dir / "sample.csv").substr(0, 400);
    EXPECT_EQ(parsed[0], "Instant|Radon1 (Cps/h)|Radon1 (Bq/m3)|Radon2 (Cps/h)|Radon2 (Bq/m3)|"
                         "Radon3 (Cps/h)|Radon3 (Bq/m3)|Temperature (°C)|Tension Pile (V)|"
                         "Batterie|Pompe|Chauffage|Alarme 1|Alarme 2|Connexion");
    // 672 rows at the 3600 s step checked below are 28 days of hourly instants.
    EXPECT_EQ(parsed[1], "672");
    // An empty list means every row has as many fields as the header.
    EXPECT_EQ(parsed[2], "[]");
    EXPECT_EQ(parsed[3], c.firstRow);
    EXPECT_EQ(parsed[4], "[3600]");
    EXPECT_EQ(parsed[5], c.offsets);
    // 672 rows times 14 value columns, the 15 header fields less the instant, gives 9408 numbers,
    // each read by float once a decimal comma becomes a point.
    EXPECT_EQ(parsed[6], std::to_string(672 * 14));
}

// "point" adds no option: fields split on ',' and instants carry no offset, so utcoffset is None.
// "comma" writes decimal commas, so fields are split on ';', and each instant ends in +01:00.
INSTANTIATE_TEST_SUITE_P(
    Options, ConvertCsv,
    ::testing::Values(
        CsvCase{"point", "", ',',
                "2026-11-02T00:00:00|58|57|55|59|25|0|11.8275042533875|7.4|0|0|0|0|0|0",
                "['None']"},
        CsvCase{"comma", "--decimal-comma --utc-offset +01:00", ';',
                "2026-11-02T00:00:00+01:00|58|57|55|59|25|0|11,8275042533875|7,4|0|0|0|0|0|0",
                "['1:00:00']"}),
    [](const auto& info) { return std::string(info.param.name); });

// Over the change to summer time (29/03/2026 in Europe) the probe's clock keeps its hours:
// every row has the one offset given, and the instants stay an hour apart.
TEST(ConvertCsvOffset, OneOffsetAcrossADaylightSavingChange) {
    ScratchDir dir;
    fs::create_directories(dir / "home");
    ReadingSpec spec;
    // One row an hour for 31 days.
    spec.count = 24 * 31; // 01/03/2026 to 31/03/2026
    write_bytes(dir / "mars.bm2", reading_text(spec));
    const CliOutput r = run_cli("convert",
                                "--csv --utc-offset +01:00 -o " + quoted(dir.path().string()) +
                                    " " + quoted((dir / "mars.bm2").string()),
                                dir / "home", dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> parsed = read_csv(dir, dir / "mars.csv", ',');
    ASSERT_EQ(parsed.size(), 7u);
    EXPECT_EQ(parsed[1], std::to_string(24 * 31));
    EXPECT_EQ(parsed[4], "[3600]");
    EXPECT_EQ(parsed[5], "['1:00:00']");
    // The row at the hour the local clock skips still reads 02:00 with +01:00, so the offset is
    // the one given, not the zone's. The CRLF before it shows that rows end in CRLF.
    EXPECT_THAT(read_bytes(dir / "mars.csv"), HasSubstr("\r\n2026-03-29T02:00:00+01:00,"));
}

// Adding --csv to --calc leaves the .xls byte for byte the same as --calc alone, and adds the CSV
// beside it.
TEST(ConvertCsvOffset, TheTabSeparatedConversionStaysAsItWas) {
    ScratchDir dir;
    fs::create_directories(dir / "home");
    fs::create_directories(dir / "plain");
    fs::create_directories(dir / "both");
    ASSERT_EQ(
        run_cli("convert",
                "--calc -o " + quoted((dir / "plain").string()) + " " + quoted(Sample.string()),
                dir / "home", dir.path())
            .status,
        0);
    ASSERT_EQ(run_cli("convert",
                      "--calc --csv -o " + quoted((dir / "both").string()) + " " +
                          quoted(Sample.string()),
                      dir / "home", dir.path())
                  .status,
              0);
    EXPECT_EQ(read_bytes(dir / "both" / "sample.xls"), read_bytes(dir / "plain" / "sample.xls"));
    EXPECT_TRUE(fs::exists(dir / "both" / "sample.csv"));
}

TEST(ArchiveCsv, AnExportAsCsvIsOneFilePerAcquisitionEachReadBack) {
    ScratchDir dir;
    fs::create_directories(dir / "home");
    fs::create_directories(dir / "out");
    ReadingSpec before, after;
    before.count = 24;
    after.count = 10;
    // Moves the second reading two days later than the first, so the archive holds two
    // acquisitions.
    after.shiftMinutes = 2 * 1440;
    after.entries = {{49, "26"}, {50, "3"}, {51, "3"}, {52, "0"}, {53, "0"}};
    write_bytes(dir / "a.bm2", reading_text(before));
    write_bytes(dir / "b.bm2", reading_text(after));
    // One SQLite archive file, shared by the add and every export below.
    const std::string archive = " --archive " + quoted("sqlite:" + (dir / "a.sqlite").string());
    ASSERT_EQ(run_cli("archive",
                      "add " + quoted((dir / "a.bm2").string()) + " " +
                          quoted((dir / "b.bm2").string()) + archive,
                      dir / "home", dir.path())
                  .status,
              0);
    // With --decimal-comma each acquisition becomes its own file split on ';', named from the
    // probe number and a timestamp of that acquisition.
    CliOutput r = run_cli("archive",
                          "export --probe 142 --format csv --decimal-comma -o " +
                              quoted((dir / "out").string()) + archive,
                          dir / "home", dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> first =
        read_csv(dir, dir / "out" / "0142_2026-11-01_0000.csv", ';');
    const std::vector<std::string> second =
        read_csv(dir, dir / "out" / "0142_2026-03-03_0000.csv", ';');
    ASSERT_EQ(first.size(), 7u);
    ASSERT_EQ(second.size(), 7u);
    EXPECT_EQ(first[1], "24");
    EXPECT_EQ(second[1], "10");
    EXPECT_THAT(second[3], ::testing::StartsWith("2026-03-03T00:00:00|"));

    // With --to and an output path given, one file is written. Only the first acquisition's 24
    // rows fall in range, and without --decimal-comma the file splits on ','.
    r = run_cli("archive",
                "export --probe 142 --format csv --to 01/03/2026 -o " +
                    quoted((dir / "one.csv").string()) + archive,
                dir / "home", dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_csv(dir, dir / "one.csv", ',')[1], "24");
    // An unknown format is a usage error, status 2, not a failed export.
    EXPECT_EQ(run_cli("archive", "export --probe 142 --format xml -o x" + archive, dir / "home",
                      dir.path())
                  .status,
              2);
}
