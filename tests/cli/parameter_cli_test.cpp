// End to end: talvex2-cli clock, params, write and init against the built probe simulator on
// a pseudo-terminal, with its faults. Every run is bounded, so a broken one fails instead
// of hanging.
#include "app/access_codes.h"
#include "base/ini_file.h"
#include "cli/cli_process.h"
#include "config/parameter_exchange.h"
#include "config/parameter_file.h"
#include "data/standard_header.h"
#include "link/reading.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <thread>

using namespace talvex;
using namespace talvex::testing;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

struct CliRun {
    int status = -1;
    std::string out, err;
};

std::string shell_quoted(const std::string& s) { return "'" + s + "'"; }

// A probe simulator, and talvex2-cli run against it with its own home: the per-user store
// of the test (no maintenance access unless a test grants it) and a private installation
// folder whose working files must stay untouched.
struct Probe {
    Simulated sim;
    explicit Probe(std::vector<std::string> args = {}) : sim(with_defaults(std::move(args))) {}
    static std::vector<std::string> with_defaults(std::vector<std::string> args) {
        args.insert(args.end(), {"--measures", "50", "--period", "15"});
        return args;
    }
    const fs::path& dir() const { return sim.dir.path(); }

    CliRun run(const std::string& command, const std::string& arguments,
               const std::string& input = "") {
        const fs::path in = sim.dir / "stdin", out = sim.dir / "stdout", err = sim.dir / "stderr";
        write_bytes(in, input);
        const std::string line =
            "HOME=" + shell_quoted((sim.dir / "home").string()) +
            " XDG_CONFIG_HOME=" + shell_quoted((sim.dir / "config").string()) +
            " TALVEX2_HOME=" + shell_quoted((sim.dir / "install").string()) + " timeout 120 " +
            shell_quoted((BinaryDir / "talvex2-cli").string()) + " " + command + " --port " +
            shell_quoted(sim.port) + " " + arguments + " <" + shell_quoted(in.string()) + " >" +
            shell_quoted(out.string()) + " 2>" + shell_quoted(err.string());
        const int raw = std::system(line.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_bytes(out), read_bytes(err)};
    }
    // The probe's parameters as a parameter file reads them.
    ParameterFields parameters() {
        const CliRun r = run("params", "-o " + shell_quoted((sim.dir / "now.par").string()));
        EXPECT_EQ(r.status, 0) << r.err;
        return load_parameter_file(sim.dir / "now.par");
    }
    fs::path parameterFile(const std::function<void(ParameterFields&)>& change) {
        ParameterFields fields = parameters();
        change(fields);
        const fs::path file = sim.dir / "edited.par";
        save_parameter_file(file, fields);
        return file;
    }
    void grantAutomaticAccess() {
        write_access_auto(sim.dir / "config" / "Orvane" / "Talvex2.conf", true);
    }
};

const std::regex ClockLine(R"(\d\d/\d\d/\d\d \d\d:\d\d\n)");

TEST(ClockCommand, PrintsTheProbesClockAndSetsIt) {
    Probe probe;
    ASSERT_THAT(probe.sim.port, ::testing::StartsWith("/dev/"));
    CliRun r = probe.run("clock", "");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::regex_match(r.out, ClockLine)) << r.out;

    r = probe.run("clock", "--set '05/01/20 08:30'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "05/01/20 08:30\n");
    r = probe.run("clock", "");
    EXPECT_THAT(r.out, ::testing::StartsWith("05/01/20 08:3"));

    r = probe.run("clock", "--set now");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, ::testing::StartsWith(today()));
}

TEST(ClockCommand, AClockThatDoesNotExistIsRefusedBeforeAnythingIsSent) {
    Probe probe;
    probe.run("clock", "--set '05/01/20 08:30'");
    for (const char* wrong : {"'31/02/20 10:00'", "'05/01/20 24:10'", "'05/01/20'"}) {
        const CliRun r = probe.run("clock", std::string("--set ") + wrong);
        EXPECT_EQ(r.status, 2) << wrong;
        EXPECT_THAT(r.err, HasSubstr("n'est pas une")) << wrong;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_THAT(probe.run("clock", "").out, ::testing::StartsWith("05/01/20"));
}

TEST(ClockCommand, ASilentProbeIsNoReply) {
    Probe probe({"--fault", "silent"});
    const CliRun r = probe.run("clock", "");
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("Pas de réponse."));
    EXPECT_EQ(r.out, "");
}

TEST(ParamsCommand, SavesTheProbesParametersAsAParameterFile) {
    Probe probe;
    const CliRun r = probe.run("params", "-o " + shell_quoted((probe.dir() / "sonde.txt").string()));
    ASSERT_EQ(r.status, 0) << r.err;
    // As "Sauver" does, the extension becomes .par.
    ASSERT_TRUE(fs::exists(probe.dir() / "sonde.par"));
    const ParameterFields fields = load_parameter_file(probe.dir() / "sonde.par");
    EXPECT_EQ(fields[field::flash_param_1], "0142");
    EXPECT_EQ(fields[field::eep_param_46], "15");
    EXPECT_EQ(fields[field::eep_param_45], "50");
    EXPECT_EQ(fields[field::pic_param], "2.4");
    // The application's working files are not the tool's.
    EXPECT_FALSE(fs::exists(probe.dir() / "install" / "header.tmp"));
}

TEST(WriteToProbe, WritesVerifiesAndSaysSoWithTheMaintenancePassword) {
    Probe probe;
    const fs::path file = probe.parameterFile([](ParameterFields& f) {
        f[field::eep_param_46] = "30";
        f[field::flash_param_1] = "0777";
    });
    const CliRun r = probe.run("write", "--password-stdin " + shell_quoted(file.string()), "vostel42\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr(WriteDoneMessage));
    const ParameterFields now = probe.parameters();
    EXPECT_EQ(now[field::eep_param_46], "30");
    EXPECT_EQ(now[field::flash_param_1], "0777");
    // A write leaves the measures where they are (the simulator counts them at the new
    // period: 50 of 15 minutes are 25 of 30).
    EXPECT_EQ(now[field::eep_param_45], "25");
    EXPECT_FALSE(fs::exists(probe.dir() / "install" / "header.tmp"));
}

TEST(WriteToProbe, AutomaticAccessNeedsNoPasswordAndAPeriodAbove240Becomes240) {
    Probe probe;
    probe.grantAutomaticAccess();
    const fs::path file = probe.parameterFile([](ParameterFields& f) { f[field::eep_param_46] = "300"; });
    const CliRun r = probe.run("write", shell_quoted(file.string()));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("ramenée à 240 minutes"));
    EXPECT_EQ(probe.parameters()[field::eep_param_46], "240");
}

TEST(WriteToProbe, WhatIsRefusedIsRefusedBeforeConnecting) {
    Probe probe;
    const fs::path file = probe.parameterFile([](ParameterFields& f) { f[field::eep_param_46] = "30"; });
    const fs::path zero = probe.parameterFile([](ParameterFields& f) { f[field::eep_param_46] = "0"; });
    struct Case {
        std::string arguments, input;
        const char* said;
    };
    for (const Case& c :
         {Case{shell_quoted(file.string()), "", "--password-stdin"},
          Case{"--password-stdin " + shell_quoted(file.string()), "motdepasse\n", WrongPasswordMessage},
          Case{"--password-stdin " + shell_quoted(file.string()), "", WrongPasswordMessage},
          Case{"--password-stdin " + shell_quoted(zero.string()), "vostel42\n", PeriodZeroMessage}}) {
        const CliRun r = probe.run("write", c.arguments, c.input);
        EXPECT_EQ(r.status, 1) << c.arguments;
        EXPECT_THAT(r.err, HasSubstr(c.said)) << c.arguments;
        EXPECT_THAT(r.err, Not(HasSubstr("Connexion à la sonde"))) << c.arguments;
    }
    EXPECT_EQ(probe.parameters()[field::eep_param_46], "15");
}

// A number that does not convert (or an empty one) would be written as typed and break
// every later reading of the probe: the write and the initialisation with a file refuse it,
// naming the field, before the probe is reached.
TEST(WriteToProbe, NumbersThatDoNotConvertAreRefusedBeforeConnecting) {
    Probe probe;
    probe.grantAutomaticAccess();
    struct Case {
        int field;
        const char* text;
        const char* said;
    };
    for (const Case& c :
         {Case{field::flash_param_3, ".",
               "'.' n'est pas une valeur numérique correcte (champ « Radon 1, Bruit de fond »)"},
          Case{field::flash_param_9, "-", "(champ « Ajustement Pression »)"},
          Case{field::flash_param_24, "1e", "(champ « Coefficients Pression, b2 »)"},
          Case{field::flash_param_18, "-1.5e-3",
               "n'est pas une valeur entière correcte (champ « Coefficients Pression, a0 »)"},
          Case{field::flash_param_1, "", "Le champ « Sonde n° » ne peut pas être vide"}}) {
        const fs::path file = probe.parameterFile([&](ParameterFields& f) { f[c.field] = c.text; });
        for (const std::string options : {"", "--yes --params "}) {
            const std::string command = options.empty() ? "write" : "init";
            const CliRun r = probe.run(command, options + shell_quoted(file.string()));
            EXPECT_EQ(r.status, 1) << command << " " << c.said;
            EXPECT_THAT(r.err, HasSubstr(c.said)) << command;
            EXPECT_THAT(r.err, Not(HasSubstr("Connexion à la sonde"))) << command;
            EXPECT_THAT(r.err, Not(HasSubstr("Horloge de la sonde"))) << command;
        }
    }
    EXPECT_EQ(probe.parameters()[field::flash_param_3], "20");
}

// The dry run prints what the write sends: the same files written to the simulator, which
// logs every frame it takes, give the same lines, period limits and notices included.
TEST(WriteToProbe, TheDryRunPrintsTheFramesTheProbeReceives) {
    ScratchDir logs;
    const fs::path log = logs / "frames.log";
    Probe probe({"--frame-log", log.string()});
    probe.grantAutomaticAccess();
    struct Case {
        const char* period;
        const char* start;
        const char* comment;
    };
    for (const Case& c : {Case{"59", "14:59", "Cave\nNord"}, Case{"250", "08:30", ""},
                          Case{"10", "00:00", "Sous-sol"}}) {
        const fs::path file = probe.parameterFile([&](ParameterFields& f) {
            f[field::eep_param_46] = c.period;
            f[field::eep_param_52_53] = c.start;
            f[field::flash_param_44] = c.comment;
        });
        const CliOutput dry = run_cli("write", "--dry-run " + shell_quoted(file.string()),
                                      logs / "home", logs.path());
        ASSERT_EQ(dry.status, 0) << c.period << dry.err;
        fs::remove(log);
        const CliRun written = probe.run("write", shell_quoted(file.string()));
        ASSERT_EQ(written.status, 0) << c.period << written.err;
        EXPECT_EQ(read_bytes(log), dry.out) << c.period;
        // A period above 240 is told alike.
        EXPECT_EQ(dry.err.find("ramenée à 240") != std::string::npos,
                  written.err.find("ramenée à 240") != std::string::npos)
            << c.period;
    }
}

// A raw byte of 27 is the byte of ESC: the year 2027, a start on the 27th at minute 27, a
// period of 27 minutes, a minimum voltage of 2.7 V. The probe takes a frame by its key and
// its separators, so such a value is data: the write and the initialisation go through, and
// the probe receives exactly the frames of the dry run.
TEST(InitCommand, RawBytesEqualToEscapeAreDataInTheFrames) {
    ScratchDir logs;
    const fs::path log = logs / "frames.log";
    Probe probe({"--frame-log", log.string()});
    probe.grantAutomaticAccess();
    auto dryRun = [&](const fs::path& file) {
        const CliOutput dry = run_cli("write", "--dry-run " + shell_quoted(file.string()),
                                      logs / "home", logs.path());
        EXPECT_EQ(dry.status, 0) << dry.err;
        return dry.out;
    };

    const fs::path written = probe.parameterFile([](ParameterFields& f) {
        f[field::flash_param_16] = "1.0";
        f[field::eep_param_47] = "2.7";
    });
    const std::string writeFrames = dryRun(written);
    EXPECT_THAT(writeFrames, HasSubstr("VMIN_BAT\t1B\n"));
    fs::remove(log);
    const CliRun write = probe.run("write", shell_quoted(written.string()));
    ASSERT_EQ(write.status, 0) << write.err;
    EXPECT_EQ(read_bytes(log), writeFrames);
    EXPECT_EQ(probe.parameters()[field::eep_param_47], "2.7");

    // The file states the start the clock gives, so that its dry run is what "init" sends.
    const fs::path started = probe.parameterFile([](ParameterFields& f) {
        f[field::eep_param_46] = "27";
        f[field::eep_param_49_51] = "27/01/27";
        f[field::eep_param_52_53] = "10:27";
    });
    const std::string initFrames = dryRun(started);
    EXPECT_THAT(initFrames, HasSubstr("INT_TIME\t1B\n"));
    EXPECT_THAT(initFrames, HasSubstr("START_Y\t1B\n"));
    EXPECT_THAT(initFrames, HasSubstr("START_D\t1B\n"));
    EXPECT_THAT(initFrames, HasSubstr("START_m\t1B\n"));
    fs::remove(log);
    const CliRun init = probe.run(
        "init", "--yes --clock '27/01/27 10:27' --params " + shell_quoted(started.string()));
    ASSERT_EQ(init.status, 0) << init.err;
    EXPECT_THAT(init.err, HasSubstr("Initialisation terminée."));
    EXPECT_EQ(read_bytes(log), initFrames);
    const ParameterFields now = probe.parameters();
    EXPECT_EQ(now[field::eep_param_46], "27");
    EXPECT_EQ(now[field::eep_param_49_51], "27/01/27");
    EXPECT_EQ(now[field::eep_param_52_53], "10:27");
    EXPECT_EQ(now[field::eep_param_45], "0");
}

TEST(InitCommand, WithoutYesAsksAndSendsNothing) {
    Probe probe;
    const std::string clockBefore = probe.run("clock", "").out;
    const CliRun r = probe.run("init", "--clock '05/01/20 08:30'");
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("Toutes les données de la sonde seront effacées !\nVoulez-vous "
                                 "continuer ?"));
    EXPECT_THAT(r.err, Not(HasSubstr("Connexion")));
    // Neither the clock nor the memory changed.
    EXPECT_EQ(probe.run("clock", "").out.substr(0, 9), clockBefore.substr(0, 9));
    EXPECT_EQ(probe.parameters()[field::eep_param_45], "50");
}

TEST(InitCommand, SetsTheClockWritesVerifiesErasesAndStarts) {
    Probe probe;
    const CliRun r = probe.run("init", "--yes --clock '05/01/20 08:30'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("La période de mesure choisie est : 15 minutes"));
    EXPECT_THAT(r.err, HasSubstr("Effacement de la mémoire .."));
    EXPECT_THAT(r.err, HasSubstr("Initialisation terminée.\nVous pouvez déconnecter la sonde."));
    EXPECT_THAT(probe.run("clock", "").out, ::testing::StartsWith("05/01/20 08:3"));
    const ParameterFields now = probe.parameters();
    EXPECT_EQ(now[field::eep_param_45], "0");
    EXPECT_EQ(now[field::eep_param_49_51], "05/01/20");
    EXPECT_EQ(now[field::eep_param_52_53], "08:30");
    EXPECT_EQ(now[field::flash_param_1], "0142");
    EXPECT_FALSE(fs::exists(probe.dir() / "install" / "header.tmp"));
}

TEST(InitCommand, KeepsTheProbesClockByDefault) {
    Probe probe;
    probe.run("clock", "--set '07/02/21 11:15'");
    const CliRun r = probe.run("init", "--yes");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("Horloge de la sonde : 07/02/21 11:1"));
    EXPECT_EQ(probe.parameters()[field::eep_param_49_51], "07/02/21");
}

TEST(InitCommand, TakesAParameterFileButNotItsStartVersionOrCount) {
    Probe probe;
    const fs::path file = probe.parameterFile([](ParameterFields& f) {
        f[field::flash_param_1] = "0888";
        f[field::eep_param_46] = "30";
        f[field::eep_param_49_51] = "01/01/19";
        f[field::eep_param_52_53] = "00:00";
        f[field::eep_param_45] = "12345";
        f[field::pic_param] = "9.9";
    });
    const CliRun noAccess = probe.run("init", "--yes --params " + shell_quoted(file.string()));
    EXPECT_EQ(noAccess.status, 1);
    EXPECT_THAT(noAccess.err, Not(HasSubstr("Connexion")));

    const CliRun r = probe.run("init",
                               "--yes --clock '05/01/20 08:30' --password-stdin --params " +
                                   shell_quoted(file.string()),
                               "vostel42\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const ParameterFields now = probe.parameters();
    EXPECT_EQ(now[field::flash_param_1], "0888");
    EXPECT_EQ(now[field::eep_param_46], "30");
    EXPECT_EQ(now[field::eep_param_49_51], "05/01/20");
    EXPECT_EQ(now[field::eep_param_52_53], "08:30");
    EXPECT_EQ(now[field::eep_param_45], "0");
    EXPECT_EQ(now[field::pic_param], "2.4");
}

// Over a GSM call the probe keeps its parameters: only the period is set ("SP"), then the
// memory is erased and the acquisition started. Writing parameters is for the cable only.
TEST(InitCommand, OverAGsmCallSetsThePeriodErasesAndStartsWithoutParameters) {
    Probe probe({"--modem", "--modem-number", "0612", "--modem-dial-ms", "300"});
    const std::string call = "--dial 0612 --prefix '' --init-string ATE0 ";
    const CliRun r = probe.run("init", call + "--yes");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("*** Connection established ***"));
    EXPECT_THAT(r.err, HasSubstr("Initialisation terminée.\n"));
    EXPECT_THAT(r.err, Not(HasSubstr("Vous pouvez déconnecter")));
    EXPECT_THAT(r.err, Not(HasSubstr("Envoi des paramètres")));
    EXPECT_THAT(r.err, HasSubstr("*** Connection closed ***"));

    const CliRun params =
        probe.run("params", call + "-o " + shell_quoted((probe.dir() / "after.par").string()));
    ASSERT_EQ(params.status, 0) << params.err;
    const ParameterFields after = load_parameter_file(probe.dir() / "after.par");
    EXPECT_EQ(after[field::eep_param_45], "0");
    EXPECT_EQ(after[field::eep_param_46], "15");

    const CliRun write = probe.run("write", call + shell_quoted((probe.dir() / "after.par").string()));
    EXPECT_EQ(write.status, 2);
    EXPECT_THAT(write.err, HasSubstr("over the cable only"));

    // Nor does an initialisation with a parameter file: only the period would go out.
    const CliRun init = probe.run("init",
                                  call + "--yes --password-stdin --params " +
                                      shell_quoted((probe.dir() / "after.par").string()),
                                  "vostel42\n");
    EXPECT_EQ(init.status, 2);
    EXPECT_THAT(init.err, HasSubstr("over the cable only"));
    EXPECT_THAT(init.err, Not(HasSubstr("Connection established")));
    EXPECT_THAT(init.err, Not(HasSubstr("Initialisation terminée")));
}

// A write whose frames went unanswered leaves the probe's parameters erased: params names
// every empty entry instead of stopping at the first one that does not convert.
TEST(ParamsCommand, AProbeLeftErasedHasItsEmptyEntriesNamed) {
    Probe probe({"--fault", "no-echo"});
    probe.grantAutomaticAccess();
    ParameterFields fields = designed_parameter_fields();
    Display_Probe_Parameters(example_header("24", 50), fields);
    const fs::path file = probe.dir() / "p.par";
    save_parameter_file(file, fields);
    ASSERT_EQ(probe.run("write", shell_quoted(file.string())).status, 1);

    const CliRun r = probe.run("params", "-o " + shell_quoted((probe.dir() / "now.par").string()));
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr(std::string(EmptyEntriesMessage) + " 01 #PROBE, 02 RN1_C, "));
    EXPECT_THAT(r.err, HasSubstr(", 44 COMMENT, 46 INT_TIME, "));
    EXPECT_THAT(r.err, HasSubstr(", 57 PROBE_TYPE\n"));
    EXPECT_FALSE(fs::exists(probe.dir() / "now.par"));
}

// The probe dies while it erases its memory: the port's hang-up ends the initialisation at
// once as a communication error, instead of the silence bound that a quiet probe is given.
TEST(InitCommand, AProbeThatDiesWhileErasingIsACommunicationError) {
    Probe probe;
    Child cli(BinaryDir / "talvex2-cli", {"init", "--port", probe.sim.port, "--yes"},
              {"HOME=" + (probe.dir() / "home").string(),
               "XDG_CONFIG_HOME=" + (probe.dir() / "config").string(),
               "TALVEX2_HOME=" + (probe.dir() / "install").string()});
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (cli.errors().find(ErasingMemoryStatus) == std::string::npos &&
           std::chrono::steady_clock::now() < end && cli.wait(1ms) == -1) {
    }
    ASSERT_THAT(cli.errors(), HasSubstr(ErasingMemoryStatus));
    // A few of its erase marks have come: the tool is reading them.
    std::this_thread::sleep_for(600ms);
    probe.sim.sim->signal(SIGKILL);
    EXPECT_EQ(cli.wait(60s), 1);
    EXPECT_THAT(cli.errors(), HasSubstr(SerialFailureMessage));
    EXPECT_THAT(cli.errors(), Not(HasSubstr("L'effacement de la mémoire n'a pas abouti")));
    EXPECT_THAT(cli.errors(), Not(HasSubstr("Initialisation terminée")));
}

std::string to_lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Ctrl-C (SIGINT) or a service stop (SIGTERM) in the middle of a command: the command stops
// at the next safe point, releases the probe, hangs up a call, leaves no work folder and
// says what the probe was left with; the probe then answers the next command.
struct Interruption {
    const char* name;
    std::vector<std::string> simulator;
    std::string command; // after "talvex2-cli", before --port
    int signal;
    std::string signalAfter; // a status line; empty: once the probe is reached
    std::vector<std::string> said;
    std::string next; // the command that must then succeed, before --port
};
class Interrupted : public ::testing::TestWithParam<Interruption> {};

TEST_P(Interrupted, StopsAtASafePointReleasesTheProbeAndSaysItsState) {
    const Interruption& c = GetParam();
    Probe probe(c.simulator);
    probe.grantAutomaticAccess();
    if (c.command.find("P.PAR") != std::string::npos)
        save_parameter_file(probe.dir() / "p.par", probe.parameters());
    fs::create_directories(probe.dir() / "tmp");
    std::vector<std::string> args;
    std::istringstream words(c.command);
    for (std::string w; words >> w;)
        args.push_back(w == "P.PAR" || w == "P2.PAR" ? (probe.dir() / to_lower(w)).string() : w);
    args.insert(args.begin() + 1, {"--port", probe.sim.port});
    Child cli(BinaryDir / "talvex2-cli", args,
              {"HOME=" + (probe.dir() / "home").string(),
               "XDG_CONFIG_HOME=" + (probe.dir() / "config").string(),
               "TALVEX2_HOME=" + (probe.dir() / "install").string(),
               "TMPDIR=" + (probe.dir() / "tmp").string()});
    const auto end = std::chrono::steady_clock::now() + 60s;
    if (c.signalAfter.empty())
        std::this_thread::sleep_for(1500ms); // in the header's wait for its closing ESC
    while (!c.signalAfter.empty() && cli.errors().find(c.signalAfter) == std::string::npos &&
           std::chrono::steady_clock::now() < end && cli.wait(1ms) == -1) {
    }
    ASSERT_THAT(cli.errors(), HasSubstr(c.signalAfter));
    cli.signal(c.signal);
    EXPECT_EQ(cli.wait(60s), 1) << cli.errors();
    for (const std::string& text : c.said)
        EXPECT_THAT(cli.errors(), HasSubstr(text));
    EXPECT_THAT(cli.errors(), HasSubstr("La sonde a été libérée.\n"));
    EXPECT_TRUE(fs::is_empty(probe.dir() / "tmp")) << "a work folder is left behind";
    EXPECT_FALSE(fs::exists(probe.dir() / "p2.par"));
    const std::string after = std::regex_replace(c.next, std::regex("P3.PAR"),
                                                 shell_quoted((probe.dir() / "p3.par").string()));
    const CliRun next = probe.run(after, "");
    EXPECT_EQ(next.status, 0) << next.err;
}

const std::string OverTheModem = "--dial 0612 --prefix '' --init-string ATE0";

INSTANTIATE_TEST_SUITE_P(
    Signals, Interrupted,
    ::testing::Values(
        // The frames after "SH" are sent to their end: the header stays readable.
        Interruption{"write_during_the_frames",
                     {"--pace"},
                     "write P.PAR",
                     SIGINT,
                     SendingParametersStatus,
                     {"talvex2-cli write: écriture annulée\n",
                      "Les paramètres ont été écrits dans la sonde"},
                     "params -o P3.PAR"},
        // The erase runs to its end; the acquisition is not started.
        Interruption{"init_during_the_erase",
                     {},
                     "init --yes",
                     SIGTERM,
                     ErasingMemoryStatus,
                     {"talvex2-cli init: initialisation annulée\n",
                      "La mémoire de la sonde a été effacée mais l'acquisition n'a pas été "
                      "lancée"},
                     "clock"},
        Interruption{"params_during_the_header",
                     {"--fault", "no-esc"},
                     "params -o P2.PAR",
                     SIGINT,
                     "",
                     {"talvex2-cli params: lecture annulée\n", "La sonde n'a pas été modifiée."},
                     "clock"},
        // The call is hung up: the next call finds the modem in command mode.
        Interruption{"init_over_a_call",
                     {"--modem", "--modem-number", "0612", "--modem-dial-ms", "300"},
                     "init " + OverTheModem + " --yes",
                     SIGINT,
                     ErasingMemoryStatus,
                     {"talvex2-cli init: initialisation annulée\n", "*** Connection closed ***",
                      "La mémoire de la sonde a été effacée mais l'acquisition n'a pas été "
                      "lancée"},
                     "clock " + OverTheModem}),
    [](const auto& info) { return std::string(info.param.name); });

// The simulator's faults end a write or an initialisation as failures, with their message.
struct Fault {
    const char* name;
    const char* command;
    const char* fault;
    const char* said;
};
class Faults : public ::testing::TestWithParam<Fault> {};

TEST_P(Faults, AreFailuresWithTheirMessageAndTheProbeNotStarted) {
    Probe probe({"--fault", GetParam().fault});
    // The simulator's own parameters, as a fresh one holds them.
    ParameterFields fields = designed_parameter_fields();
    Display_Probe_Parameters(example_header("24", 50), fields);
    const fs::path file = probe.dir() / "p.par";
    save_parameter_file(file, fields);
    const bool write = std::string(GetParam().command) == "write";
    const CliRun r = write ? probe.run("write", "--password-stdin " + shell_quoted(file.string()),
                                       "vostel42\n")
                           : probe.run("init", "--yes");
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr(GetParam().said));
    for (const char* success : {WriteDoneMessage, "Initialisation terminée", "Lancement acquisition"})
        EXPECT_THAT(r.err, Not(HasSubstr(success)));
}

INSTANTIATE_TEST_SUITE_P(
    Simulator, Faults,
    ::testing::Values(
        Fault{"write_read_back", "write", "read-back", "Erreur d'écriture du header"},
        Fault{"write_no_echo", "write", "no-echo",
              "ne renvoie plus les octets envoyés, l'envoi des paramètres a été interrompu.\nLes "
              "paramètres de la sonde ont été effacés : ils doivent être écrits de nouveau."},
        Fault{"init_read_back", "init", "read-back", "Erreur d'écriture du header"},
        Fault{"init_no_echo", "init", "no-echo",
              "ne renvoie plus les octets envoyés, l'envoi des paramètres a été interrompu.\nLes "
              "paramètres de la sonde ont été effacés : ils doivent être écrits de nouveau."},
        Fault{"init_no_erase_marks", "init", "no-erase-marks",
              "L'effacement de la mémoire n'a pas abouti"},
        Fault{"init_wrong_id", "init", "wrong-id", "Réponse incorrecte. Recommencer la"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
