// End to end: talvex2-cli archive on the shipped sample and on readings of the probe
// simulator, its outputs and exit statuses.
#include "archive/archive_fixture.h"
#include "cli/cli_process.h"
#include "data/bm2_file.h"
#include "data/instant.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::testing;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

const fs::path Sample = fs::path(TALVEX2_SOURCE_DIR) / "packaging" / "samples" / "sample.bm2";

struct ArchiveCli {
    ScratchDir dir;
    fs::path home = dir / "home";
    std::string archive = "--archive " + quoted("sqlite:" + (dir / "a.sqlite").string());
    ArchiveCli() { fs::create_directories(home); }
    CliOutput run(const std::string& arguments) {
        return run_cli("archive", arguments + " " + archive, home, dir.path());
    }
};

TEST(ArchiveCommand, TheSampleIsAddedOnceListedAndWrittenBack) {
    ArchiveCli cli;
    CliOutput r = cli.run("add " + quoted(Sample.string()));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, Sample.string() +
                         " : lecture 1, sonde 0142, 672 nouvelles mesures, 0 déjà archivées\n");

    r = cli.run("add " + quoted(Sample.string()));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              Sample.string() + " : déjà archivé (lecture 1, sonde 0142) : rien n'a changé\n");

    // The sample's probe type 3 measures its battery (the shipped settings).
    r = cli.run("probes");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(
        r.out,
        "Sonde\tType\tVersion\tLectures\tPremière mesure\tDernière mesure\tPile (V)\tDernière "
        "maintenance\tProchaine maintenance\tMaintenance\tSite\n"
        "0142\t3\t2.4\t1\t02/11/2026 00:00:00\t29/11/2026 "
        "23:00:00\t7.1\t06/2025\t06/2026\tmaintenance "
        "dépassée\tCave Nord / Site de Lyon\n");
    r = cli.run("probes --json");
    EXPECT_EQ(r.out,
              "[{\"probe\": \"0142\", \"type\": \"3\", \"firmware\": \"2.4\", \"readings\": 1, "
              "\"first\": "
              "\"02/11/2026 00:00:00\", \"last\": \"29/11/2026 23:00:00\", \"battery\": 7.1, "
              "\"last_maintenance\": \"06/2025\", \"next_maintenance\": \"06/2026\", "
              "\"maintenance_overdue\": true, \"site\": \"Cave Nord / Site de Lyon\"}]\n");

    r = cli.run("readings --json --probe 0142 --from 29/11/2026 --to 29/11/2026");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out,
                HasSubstr("\"id\": 1, \"probe\": \"0142\", \"origin\": \"file\", \"link\": \"\""));
    EXPECT_THAT(
        r.out,
        HasSubstr("\"first\": \"02/11/2026 00:00:00\", \"last\": \"29/11/2026 23:00:00\", "
                  "\"lines\": 672, \"measures\": 672, \"new\": 672, \"held\": 0, \"conflicts\": 0, "
                  "\"repaired_lines\": 0}]\n"));
    EXPECT_EQ(cli.run("readings --from 30/11/2026").out.find("\n0142"), std::string::npos);

    r = cli.run("get 1 -o " + quoted((cli.dir / "copy.bm2").string()));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_bytes(cli.dir / "copy.bm2"), read_bytes(Sample));

    r = cli.run(
        "export --probe 0142 --from \"05/11/2026 06:00:00\" --to \"05/11/2026 08:00:00\" -o " +
        quoted((cli.dir / "part.bm2").string()));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("3 mesures de la sonde 0142"));
    const std::string part = read_bytes(cli.dir / "part.bm2");
    const LoadedFile loaded = load_bm2_text(part, "part.bm2");
    EXPECT_EQ(loaded.measurement.size(), 3u);
    EXPECT_EQ(format_date_time(loaded.measurement.StartAll), "05/11/2026 06:00:00");
    EXPECT_EQ(split_bm2_text(part).header, split_bm2_text(read_bytes(Sample)).header);
}

TEST(ArchiveCommand, ARefusedFileOrAConflictGivesStatusOneAndTheOthersAreAdded) {
    ArchiveCli cli;
    write_bytes(cli.dir / "casse.bm2",
                sample_header_text() + "MESURES\r\nun 1/3/26 0:0 1 2 3 4 5 6 7 8 9 \r\n");
    ReadingSpec first, other;
    first.count = 5;
    other.count = 5;
    other.radonOffset = 3;
    write_bytes(cli.dir / "first.bm2", reading_text(first));
    write_bytes(cli.dir / "other.bm2", reading_text(other));

    CliOutput r = cli.run(quoted("add") + " " + quoted((cli.dir / "casse.bm2").string()) + " " +
                          quoted((cli.dir / "first.bm2").string()));
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("casse.bm2 refusé : 'un' n'est pas un numéro de mesure correct"));
    EXPECT_THAT(r.out, HasSubstr("first.bm2 : lecture 1, sonde 0142, 5 nouvelles mesures"));

    r = cli.run("add " + quoted((cli.dir / "other.bm2").string()));
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(
        r.out,
        HasSubstr("lecture 2, sonde 0142, 0 nouvelles mesures, 0 déjà archivées, 5 conflits"));
    EXPECT_THAT(r.out, HasSubstr("  conflit : mesure 1 du 01/03/2026 00:00:00 archivée « " +
                                 measure_line(1, 60, 11) + " », dans ce fichier « " +
                                 measure_line(1, 60, 14) + " »"));
}

struct RefusalCase {
    const char* name;
    std::string arguments;
    int status;
    std::string said;
};

class ArchiveCommandRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ArchiveCommandRefusal, SaysWhy) {
    ScratchDir dir;
    fs::create_directories(dir / "home");
    write_bytes(dir / "home" / "Talvex2.ini",
                "[ARCHIVE]\r\nUrl=sqlite:" + (dir / "a.sqlite").string() + "\r\n");
    const CliOutput r = run_cli("archive", GetParam().arguments, dir / "home", dir.path());
    EXPECT_EQ(r.status, GetParam().status);
    EXPECT_THAT(r.err, HasSubstr(GetParam().said));
    EXPECT_THAT(r.err, Not(HasSubstr("s3cret")));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ArchiveCommandRefusal,
    ::testing::Values(
        RefusalCase{"password_in_url", "probes --archive postgresql://lab:s3cret@localhost/a", 1,
                    "« postgresql://lab@localhost/a » contient un mot de passe"},
        RefusalCase{
            "server_not_reached",
            "probes --archive 'postgresql://lab@%2Fnonexistent-socket:5999/a'", 1,
            "L'archive postgresql://lab@%2Fnonexistent-socket:5999/a ne peut pas être ouverte"},
        RefusalCase{"unknown_reading", "get 7 -o /tmp/talvex2-archive-unused.bm2", 1,
                    "ne contient pas de lecture 7"},
        RefusalCase{"nothing_to_export", "export --probe 9 -o /tmp/talvex2-archive-unused.bm2", 1,
                    "aucune mesure de la sonde 9"},
        RefusalCase{"export_without_probe", "export -o x.bm2", 2, "export needs --probe N"},
        RefusalCase{"empty_probe", "readings --probe ''", 2, "--probe needs a probe number"},
        RefusalCase{"unknown_command", "list", 2, "unknown archive command 'list'"},
        RefusalCase{"bad_date", "readings --from 31/02/2026", 2,
                    "'31/02/2026' n'est pas une date correcte"},
        RefusalCase{"json_on_add", "add --json x.bm2", 2, "--json lists probes or readings only"}),
    [](const auto& info) { return std::string(info.param.name); });

// A probe read completely, then again after 40 more periods from the first file: both
// readings archived, the probe's export is the complete reading of its whole memory.
TEST(ArchiveCommand, ReadingsOfTheSimulatedProbeJoinIntoItsCompleteReading) {
    ScratchDir dir;
    const fs::path home = dir / "home";
    fs::create_directories(home);
    auto simulator = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--state", (dir / "probe.state").string(), "--frozen-clock"});
        auto sim = std::make_unique<Child>(BinaryDir / "probe-sim", args);
        const std::string port = sim->firstLine(10s);
        return std::make_pair(std::move(sim), port);
    };
    auto read = [&](const std::string& port, std::vector<std::string> args) {
        args.insert(args.begin(), {"read", "--port", port});
        Child cli(BinaryDir / "talvex2-cli", args, {"TALVEX2_HOME=" + home.string()});
        const int status = cli.wait(90s);
        EXPECT_EQ(status, 0) << cli.errors();
    };
    const fs::path first = dir / "first.bm2", since = dir / "since.bm2", all = dir / "all.bm2";
    {
        auto [sim, port] = simulator({"--reset", "--measures", "300", "--period", "15"});
        read(port, {"-o", first.string()});
    }
    {
        auto [sim, port] = simulator({"--advance", "40"});
        read(port, {"--since", first.string(), "-o", since.string()});
        read(port, {"-o", all.string()});
    }
    const std::string archive = "--archive " + quoted("sqlite:" + (dir / "a.sqlite").string());
    const std::string probe = load_bm2_in_memory(all).measurement.header.value(1);
    CliOutput r = run_cli(
        "archive", "add " + quoted(first.string()) + " " + quoted(since.string()) + " " + archive,
        home, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr(" : lecture 1, sonde " + probe +
                                 ", 300 nouvelles mesures, 0 déjà archivées\n"));
    EXPECT_THAT(r.out, HasSubstr(" : lecture 2, sonde " + probe +
                                 ", 40 nouvelles mesures, 300 déjà archivées\n"));

    r = run_cli("archive",
                "export --probe " + quoted(probe) + " -o " + quoted((dir / "export.bm2").string()) +
                    " " + archive,
                home, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("340 mesures de la sonde " + probe));
    EXPECT_THAT(r.err, HasSubstr("sous l'en-tête de la lecture 2 (lectures 1, 2)"));
    EXPECT_EQ(measure_lines(read_bytes(dir / "export.bm2")), measure_lines(read_bytes(all)));
    EXPECT_EQ(read_bytes(dir / "export.bm2"), read_bytes(all));
}

} // namespace
