// End to end: the built probe simulator on a pseudo-terminal, read by the built
// talvex2-cli. Every wait is bounded, so a broken run fails instead of hanging.
#include "cli/cli_process.h"
#include "data/bm2_file.h"
#include "data/instant.h"
#include "link/reading.h"
#include "support/test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace talvex;
using namespace talvex::testing;
using namespace std::chrono_literals;

namespace {

// Drives the built talvex2-cli read command against a Simulated probe set up by simulator options:
// measure count, period, firmware, fault, stop age and search delay. It checks the exit status,
// the stderr text and the .bm2 file written. Full readings are loaded back with load_bm2_in_memory
// to check the count, header fields and time span. Failing reads must exit with status 1 with the
// tool's message and leave earlier files as they were, and bad options must exit with 2. Output
// and port checks run talvex2-cli directly as a Child with a bounded wait.
TEST(ReadCommand, CompleteReadingWritesTheWholeMemory) {
    // Both firmware values are read, and header field 0 must echo the one the simulator was
    // started with.
    for (const char* firmware : {"24", "23"}) {
        Simulated probe({"--measures", "300", "--period", "15", "--firmware", firmware});
        ASSERT_THAT(probe.port, ::testing::StartsWith("/dev/"));
        const fs::path out = probe.dir / "probe.bm2";
        std::string errors;
        ASSERT_EQ(probe.read({"-o", out.string()}, &errors), 0) << errors;
        const LoadedFile loaded = load_bm2_in_memory(out);
        EXPECT_EQ(loaded.measurement.size(), 300u);
        EXPECT_FALSE(loaded.report.continuityError);
        EXPECT_EQ(loaded.measurement.header.value(0), firmware);
        // Header field 45 carries the measure count as text.
        EXPECT_EQ(loaded.measurement.header.value(45), "300");
        // Times are in days: 300 measures 15 minutes apart span 299 intervals, 299 * 15 / 1440 ≈
        // 3.1146 days.
        EXPECT_NEAR(loaded.measurement.EndAll - loaded.measurement.StartAll, 299 * 15 / 1440.0,
                    1e-6);
        EXPECT_THAT(errors, ::testing::HasSubstr("300 mesures écrites"));
    }
}

TEST(ReadCommand, MaintenanceOverdueAtTheLastMeasureIsTold) {
    // The simulated probe was maintained in 06/2025, every year: due in 06/2026. Its last
    // measure is now, past that month.
    const std::string notice = "talvex2-cli read: Maintenance de la sonde dépassée depuis "
                               "06/2026 : le résultat est à confirmer.\n";
    Simulated now({"--measures", "48", "--period", "60"});
    std::string errors;
    ASSERT_EQ(now.read({"-o", (now.dir / "now.bm2").string()}, &errors), 0) << errors;
    EXPECT_THAT(errors, ::testing::HasSubstr(notice));

    // Stopped on 15/05/2026, before the month due: no word.
    const long today = static_cast<long>(std::time(nullptr) / 86400) + days_from_civil(1970, 1, 1);
    // Today is put on the same day count as days_from_civil by adding the epoch's own count, so
    // the difference is the number of days back to 15/05/2026.
    const long stopped = today - days_from_civil(2026, 5, 15);
    Simulated before(
        {"--measures", "48", "--period", "60", "--stopped-days", std::to_string(stopped)});
    errors.clear();
    ASSERT_EQ(before.read({"-o", (before.dir / "before.bm2").string()}, &errors), 0) << errors;
    EXPECT_THAT(errors, ::testing::Not(::testing::HasSubstr("Maintenance de la sonde")));
    // The read still succeeds and writes all 48 measures; only the notice is absent.
    EXPECT_THAT(errors, ::testing::HasSubstr("48 mesures écrites"));
}

TEST(ReadCommand, PartialReadingKeepsToTheInterval) {
    Simulated probe({"--measures", "400", "--period", "15"});
    const fs::path out = probe.dir / "part.bm2";
    std::string errors;
    ASSERT_EQ(probe.read({"--from", today(1), "--to", today(0), "-o", out.string()}, &errors), 0)
        << errors;
    const LoadedFile loaded = load_bm2_in_memory(out);
    const double from = *parse_short_date(today(1));
    // At 15 minutes a day holds 96 measures, so 192 is two days' worth; more than 90 shows the
    // interval was actually filled.
    ASSERT_GT(loaded.measurement.size(), 90u);
    EXPECT_LE(loaded.measurement.size(), 192u);
    EXPECT_GE(loaded.measurement.StartAll, from);
    // The first kept measure lies within one period (15/1440 day) after the start, with 1e-9
    // allowed for rounding.
    EXPECT_LT(loaded.measurement.StartAll, from + 15 / 1440.0 + 1e-9);
    EXPECT_FALSE(loaded.report.continuityError);
}

TEST(ReadCommand, IntervalOutsideTheProbeDataIsRefusedWithoutAFile) {
    Simulated probe({"--measures", "100", "--period", "15"});
    const fs::path out = probe.dir / "part.bm2";
    std::string errors;
    // 100 measures at 15 minutes cover only 25 hours, so an interval starting in 2020 falls
    // outside the probe's data.
    EXPECT_EQ(probe.read({"--from", "01/01/20", "--to", today(0), "-o", out.string()}, &errors),
              1);
    EXPECT_THAT(errors, ::testing::HasSubstr(IntervalIncorrectMessage));
    EXPECT_FALSE(fs::exists(out));
}

struct FaultCase {
    const char* fault;
    const char* message; // part of what the tool says
};
class ReadFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ReadFaults, FailWithTheApplicationsMessageAndLeaveTheOutputAlone) {
    Simulated probe({"--measures", "300", "--fault", GetParam().fault, "--fault-at", "120"});
    const fs::path out = probe.dir / "probe.bm2";
    // The output file and home/measure.tmp are seeded first so the test can prove a failed read
    // leaves both byte for byte.
    write_bytes(out, "an older reading");
    fs::create_directories(probe.dir / "home");
    write_bytes(probe.dir / "home" / "measure.tmp", "MESURES\r\n");
    std::string errors;
    EXPECT_EQ(probe.read({"-o", out.string()}, &errors), 1) << errors;
    EXPECT_THAT(errors, ::testing::HasSubstr(GetParam().message)) << errors;
    EXPECT_EQ(read_bytes(out), "an older reading");
    EXPECT_EQ(read_bytes(probe.dir / "home" / "measure.tmp"), "MESURES\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Simulator, ReadFaults,
    ::testing::Values(FaultCase{"silent", "Pas de réponse.\nVérifiez que la sonde est connectée"},
                      FaultCase{"wrong-id", "Réponse incorrecte. Recommencer la"},
                      FaultCase{"nak-header", "Le header de la sonde est corrompu."},
                      FaultCase{"no-esc", "Le header de la sonde est incomplet"},
                      FaultCase{"short-record", "La lecture des mesures a été interrompue"},
                      FaultCase{"extra-bytes", "La lecture des mesures a été interrompue"},
                      FaultCase{"stall", "La lecture des mesures a été interrompue"},
                      FaultCase{"hang-up", "Erreur de communication avec la sonde"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so the dashes of the fault
        // names are replaced.
        std::string n = info.param.fault;
        for (char& c : n)
            if (c == '-')
                c = '_';
        return n;
    });

TEST(ReadCommand, IntervalSearchIsBoundedByTheOption) {
    // The simulator's --search-ms is set far above the read's --search-timeout, so the interval
    // search must be abandoned with status 1 and no file.
    Simulated probe({"--measures", "400", "--period", "15", "--search-ms", "20000"});
    const fs::path out = probe.dir / "part.bm2";
    std::string errors;
    EXPECT_EQ(probe.read({"--from", today(1), "--to", today(0), "--search-timeout", "1", "-o",
                          out.string()},
                         &errors),
              1)
        << errors;
    EXPECT_THAT(errors, ::testing::HasSubstr("la recherche a été abandonnée"));
    EXPECT_FALSE(fs::exists(out));

    // A value that is not a number is a usage error, status 2, and the message quotes it.
    EXPECT_EQ(probe.read({"--search-timeout", "soon", "-o", out.string()}, &errors), 2);
    EXPECT_THAT(errors, ::testing::HasSubstr("soon"));
    // Given empty, refused as well, not taken for the default.
    EXPECT_EQ(probe.read({"--search-timeout", "", "-o", out.string()}, &errors), 2);
    EXPECT_THAT(errors, ::testing::HasSubstr("--search-timeout ''"));
}

TEST(ReadCommand, IntervalWithoutMeasuresIsToldWithoutAFile) {
    // The probe stopped three days ago: nothing was stored since.
    Simulated probe({"--measures", "200", "--period", "15", "--stopped-days", "3"});
    const fs::path out = probe.dir / "part.bm2";
    std::string errors;
    EXPECT_EQ(probe.read({"--from", today(1), "--to", today(0), "-o", out.string()}, &errors), 1)
        << errors;
    EXPECT_THAT(errors, ::testing::HasSubstr(EmptyIntervalMessage));
    EXPECT_FALSE(fs::exists(out));
}

// A reading into a place that cannot take the file is refused before the probe is
// connected, not thrown away after the download.
struct OutputCase {
    const char* name;
    const char* output; // under the scratch folder
    // Part of the message expected for this output place.
    const char* said;
};
class OutputCheckedFirst : public ::testing::TestWithParam<OutputCase> {};

TEST_P(OutputCheckedFirst, BeforeThePortIsOpened) {
    ScratchDir dir;
    // folder.bm2 is made a directory so the a_folder case names an existing folder instead of a
    // file.
    fs::create_directories(dir / "folder.bm2");
    const fs::path output = dir / GetParam().output;
    Child cli(BinaryDir / "talvex2-cli",
              {"read", "--port", (dir / "no-such-port").string(), "-o", output.string()});
    EXPECT_EQ(cli.wait(30s), 1);
    EXPECT_THAT(cli.errors(), ::testing::HasSubstr(output.string()));
    EXPECT_THAT(cli.errors(), ::testing::HasSubstr(GetParam().said));
    // The port path must not appear, which shows the output was refused before the port was
    // opened.
    EXPECT_THAT(cli.errors(), ::testing::Not(::testing::HasSubstr("no-such-port")));
}

INSTANTIATE_TEST_SUITE_P(Outputs, OutputCheckedFirst,
                         ::testing::Values(OutputCase{"missing_folder", "missing/x.bm2",
                                                      "No such file"},
                                           OutputCase{"a_folder", "folder.bm2", "est un dossier"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A port that cannot be opened is not a silent probe: the user is told why it failed.
struct PortCase {
    // Used both as the test name and as the file under the scratch folder given as the port; only
    // regular-file is created.
    const char* name;
    const char* reason; // part of the system's text
};
class PortThatCannotBeOpened : public ::testing::TestWithParam<PortCase> {};

TEST_P(PortThatCannotBeOpened, IsToldWithTheReason) {
    ScratchDir dir;
    // An ordinary file, so opening it succeeds but it is not a serial port.
    write_bytes(dir / "regular-file", "not a port");
    const fs::path port = dir / GetParam().name;
    Child cli(BinaryDir / "talvex2-cli",
              {"read", "--port", port.string(), "-o", (dir / "x.bm2").string()});
    EXPECT_EQ(cli.wait(30s), 1);
    EXPECT_THAT(cli.errors(), ::testing::HasSubstr(PortOpenFailedMessage));
    EXPECT_THAT(cli.errors(), ::testing::HasSubstr(port.string()));
    EXPECT_THAT(cli.errors(), ::testing::HasSubstr(GetParam().reason));
    // A port that fails to open must not be reported as a probe that does not answer.
    EXPECT_THAT(cli.errors(), ::testing::Not(::testing::HasSubstr("Pas de réponse.")));
    EXPECT_FALSE(fs::exists(dir / "x.bm2"));
}

INSTANTIATE_TEST_SUITE_P(Ports, PortThatCannotBeOpened,
                         ::testing::Values(PortCase{"no-such-port", "No such file"},
                                           PortCase{"regular-file", "pas un port série"}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // Same dash replacement as for ReadFaults, so the names are valid
                             // test names.
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

TEST(ReadCommand, BadDatesAreRefusedBeforeConnecting) {
    ScratchDir dir;
    // 31/02/20 is not a real date; /dev/null as the port shows the refusal with status 2 comes
    // before any probe exchange.
    Child cli(BinaryDir / "talvex2-cli", {"read", "--port", "/dev/null", "--from", "31/02/20",
                                          "--to", "01/03/20", "-o", (dir / "x.bm2").string()});
    EXPECT_EQ(cli.wait(30s), 2);
    EXPECT_THAT(cli.errors(), ::testing::HasSubstr("'31/02/20' n'est pas une date correcte"));
}

} // namespace
