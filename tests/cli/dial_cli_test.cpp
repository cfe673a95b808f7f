// End to end over a GSM call: talvex2-cli read --dial against probe-sim --modem on a
// pseudo-terminal, the modem settings from Talvex2.ini or the options, and the modem's faults.
#include "base/ini_file.h"
#include "cli/cli_process.h"
#include "data/bm2_file.h"
#include "support/test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::testing;
using ::testing::HasSubstr;

namespace {

// The modem answers 0612 only, after 0.3 s of dialling.
std::vector<std::string> modem_sim(std::vector<std::string> more = {}) {
    // The simulator in modem mode. It answers only 0612, after a 300 ms dial, and serves 300
    // measures with the period given. The caller's options follow the defaults.
    std::vector<std::string> args = {"--modem", "--modem-number", "0612", "--modem-dial-ms",
                                     "300", "--measures", "300", "--period", "15"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Two calls in a row on one simulator: each reads all 300 measures and logs the same sequence from
// opening the port to closing it, so the first call's hang-up leaves the port and modem ready
// again.
TEST(DialCommand, CallsWithTheSettingsModemReadsHangsUpAndCanCallAgain) {
    Simulated probe(modem_sim());
    fs::create_directories(probe.dir / "home");
    write_bytes(probe.dir / "home" / "Talvex2.ini",
                crlf_lines({"[MODEM]", "IniString=AT&F;ATE0;ATS0=0", "Standard=1", "Indic=0"}));
    for (int call = 0; call < 2; ++call) {
        const fs::path out = probe.dir / ("call" + std::to_string(call) + ".bm2");
        std::string errors;
        ASSERT_EQ(probe.read({"--dial", "612", "-o", out.string()}, &errors), 0) << errors;
        EXPECT_EQ(load_bm2_in_memory(out).measurement.size(), 300u);
        const std::string opening = "Opening Port " + probe.port + "\n";
        EXPECT_THAT(errors, HasSubstr(opening + "Modem detection...\nInitializing Modem...\n"
                                                "Calling #0612\n*** Connection established ***\n"));
        EXPECT_THAT(errors, HasSubstr("300 mesures écrites"));
        EXPECT_THAT(errors, HasSubstr("Hanging Up Modem\nClosing Port " + probe.port +
                                      "\n*** Connection closed ***\n"));
    }
}

TEST(DialCommand, OptionsOverrideTheSettingsAndThePartialReadingKeepsTheCall) {
    Simulated probe(modem_sim());
    fs::create_directories(probe.dir / "home");
    write_bytes(probe.dir / "home" / "Talvex2.ini",
                crlf_lines({"[MODEM]", "IniString=ATZ", "Standard=1", "Indic=9"}));
    const fs::path out = probe.dir / "part.bm2";
    std::string errors;
    // A --from/--to window of yesterday to today reads only part of the 300 measures; more than 90
    // must come back over the same call.
    ASSERT_EQ(probe.read({"--dial", "0612", "--prefix", "", "--init-string", "ATE0", "--from",
                          today(1), "--to", today(0), "-o", out.string()},
                         &errors),
              0)
        << errors;
    EXPECT_THAT(errors, HasSubstr("Calling #0612\n"));
    EXPECT_GT(load_bm2_in_memory(out).measurement.size(), 90u);
    EXPECT_THAT(errors, HasSubstr("*** Connection closed ***"));
}

// A NUL byte in the settings would give the modem's string and prefix their defaults: the
// call is not placed, and the file and the line are named.
TEST(DialCommand, SettingsWithANulByteAreRefusedBeforeTheModemIsReached) {
    Simulated probe(modem_sim());
    fs::create_directories(probe.dir / "home");
    write_bytes(probe.dir / "home" / "Talvex2.ini",
                "[MODEM]\r\nIniString=AT&F;ATE0;ATS0=0\r\nStandard=1" + std::string(1, '\0') +
                    "\r\nIndic=0\r\n");
    std::string errors;
    EXPECT_EQ(probe.read({"--dial", "612", "-o", (probe.dir / "x.bm2").string()}, &errors), 1);
    EXPECT_THAT(errors, HasSubstr("Fichier illisible : il contient un octet nul à la ligne 3"));
    EXPECT_THAT(errors, HasSubstr("Talvex2.ini, ligne 3"));
    EXPECT_THAT(errors, ::testing::Not(HasSubstr("Opening Port")));
    EXPECT_FALSE(fs::exists(probe.dir / "x.bm2"));
}

// One modem fault. `sim` adds simulator options, and `said` is text expected on stderr.
struct DialFault {
    const char* name;
    std::vector<std::string> sim; // more probe-sim options
    const char* said;             // part of stderr
    bool hungUp;                  // the call was established and is hung up at the end
};
class DialFaults : public ::testing::TestWithParam<DialFault> {};

// Every fault exits 1 and prints its message. "Hanging Up Modem" appears only when the call was
// connected, and the existing output file keeps its content.
TEST_P(DialFaults, FailWithTheCallLogsErrorAndLeaveTheOutputAlone) {
    Simulated probe(modem_sim(GetParam().sim));
    const fs::path out = probe.dir / "probe.bm2";
    // Content already in place, so the test can see that a failed call writes nothing over it.
    write_bytes(out, "an older reading");
    std::string errors;
    EXPECT_EQ(probe.read({"--dial", "0612", "--prefix", "", "-o", out.string()}, &errors), 1)
        << errors;
    EXPECT_THAT(errors, HasSubstr(GetParam().said)) << errors;
    EXPECT_EQ(errors.find("Hanging Up Modem") != std::string::npos, GetParam().hungUp) << errors;
    EXPECT_EQ(read_bytes(out), "an older reading");
}

// wrong_number makes the simulator answer 0699 only, so dialling 0612 reads as no dialtone. Only
// carrier_lost connects first, so only it hangs up.
INSTANTIATE_TEST_SUITE_P(
    Simulator, DialFaults,
    ::testing::Values(
        DialFault{"no_modem", {"--modem-fault", "absent"}, "*** Error : Local Modem not found ***\n", false},
        DialFault{"busy", {"--modem-fault", "busy"}, "*** Error : Busy ***\nClosing Port", false},
        DialFault{"no_carrier", {"--modem-fault", "no-carrier"}, "*** Error : No dialtone ***", false},
        DialFault{"error_reply", {"--modem-fault", "error"}, "*** Error : Unknown ***", false},
        DialFault{"wrong_number", {"--modem-number", "0699"}, "*** Error : No dialtone ***", false},
        DialFault{"carrier_lost", {"--modem-fault", "lost-carrier", "--modem-lost-after", "5000"},
                  "La lecture des mesures a été interrompue", true}),
    [](const auto& info) { return std::string(info.param.name); });

// --retries: a busy line or an unanswered call is called again, a failure that would fail
// the same way is not, and a probe that answers wrongly is never tried again.
struct RetryRun {
    const char* name;
    std::vector<std::string> sim;     // more probe-sim options
    std::vector<std::string> options; // more read options
    int status;
    std::vector<const char*> said;    // in order on stderr
    int calls;                        // "Calling #" lines
};
class DialRetries : public ::testing::TestWithParam<RetryRun> {};

// Runs one retry case, then checks the exit status, the stderr messages in order, how many calls
// were placed, and whether the output exists.
TEST_P(DialRetries, CallAgainOnlyWhenWaitingCanHelp) {
    const RetryRun& r = GetParam();
    Simulated probe(modem_sim(r.sim));
    const fs::path out = probe.dir / "probe.bm2";
    // --retry-pause 0 makes each new call follow at once, matching the "dans 0 s" messages.
    std::vector<std::string> options = {"--dial", "0612", "--prefix", "", "--retry-pause", "0",
                                        "-o", out.string()};
    options.insert(options.end(), r.options.begin(), r.options.end());
    std::string errors;
    EXPECT_EQ(probe.read(options, &errors), r.status) << errors;
    // Each text is searched from the previous match, which enforces order. A text listed twice,
    // such as the Busy error, needs two occurrences.
    size_t at = 0;
    for (const char* text : r.said) {
        at = errors.find(text, at);
        ASSERT_NE(at, std::string::npos) << "'" << text << "' in order in:\n" << errors;
    }
    size_t calls = 0;
    // Each "Calling #" line is one attempt; searching from p + 1 counts every occurrence once.
    for (size_t p = errors.find("Calling #"); p != std::string::npos; p = errors.find("Calling #", p + 1))
        ++calls;
    EXPECT_EQ(calls, static_cast<size_t>(r.calls)) << errors;
    // The output file exists exactly when the read succeeded.
    EXPECT_EQ(fs::exists(out), r.status == 0) << errors;
}

// "N sur M" counts attempts, with M equal to 1 plus --retries. busy_then_connects is busy on 2
// calls and connects on the third, and busy_every_time stops after 2. Without --retries there is
// one call. No dialtone and a wrong identity get one call despite --retries 3.
INSTANTIATE_TEST_SUITE_P(
    Simulator, DialRetries,
    ::testing::Values(
        RetryRun{"busy_then_connects",
                 {"--modem-fault", "busy", "--modem-fault-calls", "2"},
                 {"--retries", "2"},
                 0,
                 {"*** Error : Busy ***", "ligne occupée, nouvel appel 2 sur 3 dans 0 s",
                  "*** Error : Busy ***", "ligne occupée, nouvel appel 3 sur 3 dans 0 s",
                  "*** Connection established ***", "300 mesures écrites"},
                 3},
        RetryRun{"busy_every_time",
                 {"--modem-fault", "busy"},
                 {"--retries", "1"},
                 1,
                 {"nouvel appel 2 sur 2", "*** Error : Busy ***"},
                 2},
        RetryRun{"no_retries_by_default", {"--modem-fault", "busy", "--modem-fault-calls", "1"},
                 {}, 1, {"*** Error : Busy ***"}, 1},
        RetryRun{"no_dialtone_is_not_retried", {"--modem-fault", "no-carrier"},
                 {"--retries", "3"}, 1, {"*** Error : No dialtone ***"}, 1},
        RetryRun{"wrong_identity_is_not_retried", {"--fault", "wrong-id"},
                 {"--retries", "3"}, 1, {"Réponse incorrecte"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RetryOptions, AreCheckedBeforeAnythingIsSent) {
    ScratchDir dir;
    // A negative count, a word, a pause of 3601 and a missing value are each refused.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--retries", "-1"}, {"--retries", "many"},
          {"--retry-pause", "3601"}, {"--retries"}}) {
        // The port does not exist, so reaching it would fail with status 1. Status 2 with the
        // option named shows that parsing stopped first.
        std::vector<std::string> args = {"read", "--port", (dir / "no-port").string(), "-o",
                                         (dir / "x.bm2").string()};
        args.insert(args.end(), bad.begin(), bad.end());
        Child cli(BinaryDir / "talvex2-cli", args, {"TALVEX2_HOME=" + (dir / "home").string()});
        EXPECT_EQ(cli.wait(30s), 2) << bad[0];
        EXPECT_THAT(cli.errors(), HasSubstr("talvex2-cli read: " + bad[0])) << cli.errors();
    }
}

// A dial on a port that cannot open exits 1 and reports it as a modem communication error, in the
// modem's "*** Error : " form, with no output file.
TEST(DialCommand, PortThatDoesNotOpenIsTheModemsError) {
    ScratchDir dir;
    Child cli(BinaryDir / "talvex2-cli",
              {"read", "--port", (dir / "no-such-port").string(), "--dial", "0612", "--prefix",
               "", "--init-string", "", "-o", (dir / "x.bm2").string()},
              {"TALVEX2_HOME=" + (dir / "home").string()});
    EXPECT_EQ(cli.wait(30s), 1);
    EXPECT_THAT(cli.errors(), HasSubstr("Erreur de communication avec le modem :"));
    EXPECT_THAT(cli.errors(), HasSubstr("*** Error : "));
    EXPECT_FALSE(fs::exists(dir / "x.bm2"));
}

} // namespace
