// End to end: talvex2-cli read --since against the probe simulator, whose clock stands
// still and is moved on between two readings as time passing would move it.
#include "cli/cli_process.h"
#include "data/bm2_file.h"
#include "link/incremental_reading.h"
#include "support/test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::testing;
using ::testing::HasSubstr;

namespace {

// One probe kept in a state file across restarts of the simulator (a restart is the time
// between two visits); the readings run in a private installation folder.
struct KeptProbe {
    ScratchDir dir;
    std::vector<std::string> line; // the simulator's line options (--modem ...)
    std::vector<std::string> dial; // talvex2-cli's options for a call
    std::unique_ptr<Child> sim;
    std::string port;

    void start(std::vector<std::string> args) {
        sim.reset(); // the previous run saves its state when it stops
        args.insert(args.begin(), {"--state", (dir / "probe.state").string(), "--frozen-clock"});
        args.insert(args.end(), line.begin(), line.end());
        sim = std::make_unique<Child>(BinaryDir / "probe-sim", args);
        port = sim->firstLine(10s);
    }
    int read(std::vector<std::string> args, std::string* errors = nullptr) {
        args.insert(args.begin(), {"read", "--port", port});
        args.insert(args.end(), dial.begin(), dial.end());
        Child cli(BinaryDir / "talvex2-cli", args, {"TALVEX2_HOME=" + (dir / "home").string()});
        const int status = cli.wait(90s);
        if (errors)
            *errors = cli.errors();
        return status;
    }
};

struct LineCase {
    const char* name;
    std::vector<std::string> sim;
    std::vector<std::string> cli;
};
class ReadSince : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReadSince, TwoReadingsGiveTheCompleteReading) {
    KeptProbe probe;
    probe.line = GetParam().sim;
    probe.dial = GetParam().cli;
    probe.start({"--reset", "--measures", "300", "--period", "15"});
    const fs::path old = probe.dir / "old.bm2", fresh = probe.dir / "new.bm2",
                   all = probe.dir / "all.bm2";
    std::string errors;
    ASSERT_EQ(probe.read({"-o", old.string()}, &errors), 0) << errors;

    // Ten hours later (past midnight or not), forty measures more.
    probe.start({"--advance", "40"});
    ASSERT_EQ(probe.read({"--since", old.string(), "-o", fresh.string()}, &errors), 0) << errors;
    EXPECT_THAT(errors, HasSubstr("40 nouvelles mesures"));
    EXPECT_THAT(errors, HasSubstr("340 mesures écrites"));
    ASSERT_EQ(probe.read({"-o", all.string()}, &errors), 0) << errors;

    // The same header and the same measure lines, byte for byte.
    EXPECT_EQ(read_bytes(fresh), read_bytes(all));
    const LoadedFile loaded = load_bm2_in_memory(fresh);
    EXPECT_EQ(loaded.measurement.size(), 340u);
    EXPECT_FALSE(loaded.report.continuityError);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ReadSince,
    ::testing::Values(LineCase{"cable", {}, {}},
                      LineCase{"gsm_call",
                               {"--modem", "--modem-number", "0612", "--modem-dial-ms", "300"},
                               {"--dial", "0612", "--init-string", "ATE0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadSinceCommand, NothingNewWritesTheFileUnderTheCurrentHeaderAndSucceeds) {
    KeptProbe probe;
    probe.start({"--reset", "--measures", "200", "--period", "15"});
    const fs::path old = probe.dir / "old.bm2", fresh = probe.dir / "new.bm2";
    std::string errors;
    ASSERT_EQ(probe.read({"-o", old.string()}, &errors), 0) << errors;
    ASSERT_EQ(probe.read({"--since", old.string(), "-o", fresh.string()}, &errors), 0) << errors;
    EXPECT_THAT(errors, HasSubstr(NothingNewMessage));
    EXPECT_EQ(read_bytes(fresh), read_bytes(old));
}

TEST(ReadSinceCommand, ProbeInitialisedSinceIsRefusedWithoutAFile) {
    KeptProbe probe;
    // Read when it had been stopped for three days...
    probe.start({"--reset", "--measures", "200", "--period", "15", "--stopped-days", "3"});
    const fs::path old = probe.dir / "old.bm2", fresh = probe.dir / "new.bm2";
    std::string errors;
    ASSERT_EQ(probe.read({"-o", old.string()}, &errors), 0) << errors;
    // ...then initialised and started again: its memory begins after the file's last measure.
    probe.start({"--reset", "--measures", "20", "--period", "15"});
    EXPECT_EQ(probe.read({"--since", old.string(), "-o", fresh.string()}, &errors), 3) << errors;
    EXPECT_THAT(errors, HasSubstr(ProbeRestartedMessage));
    EXPECT_THAT(errors, HasSubstr("sans --since"));
    EXPECT_FALSE(fs::exists(fresh));
}

struct RefusedCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* said;
};
class ReadSinceRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(ReadSinceRefused, BeforeThePortIsOpened) {
    ScratchDir dir;
    write_bytes(dir / "empty.bm2", sample_header_text() + "MESURES\r\n");
    std::vector<std::string> args = {"read", "--port", (dir / "no-such-port").string(), "-o",
                                     (dir / "new.bm2").string()};
    for (const std::string& a : GetParam().args)
        args.push_back(a == "EMPTY" ? (dir / "empty.bm2").string() : a);
    Child cli(BinaryDir / "talvex2-cli", args);
    EXPECT_EQ(cli.wait(30s), GetParam().status);
    EXPECT_THAT(cli.errors(), HasSubstr(GetParam().said));
    EXPECT_THAT(cli.errors(), ::testing::Not(HasSubstr("no-such-port")));
    EXPECT_FALSE(fs::exists(dir / "new.bm2"));
}

INSTANTIATE_TEST_SUITE_P(
    Options, ReadSinceRefused,
    ::testing::Values(RefusedCase{"with_an_interval",
                                  {"--since", "EMPTY", "--from", "01/01/20", "--to", "02/01/20"},
                                  2,
                                  "--since ne se combine pas avec --from et --to"},
                      RefusedCase{"file_without_measures", {"--since", "EMPTY"}, 1,
                                  BaseWithoutMeasuresMessage},
                      RefusedCase{"missing_file", {"--since", "/nonexistent/old.bm2"}, 1,
                                  "/nonexistent/old.bm2"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
