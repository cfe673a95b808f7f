// End to end: talvex2-cli archive on the shipped sample and on readings of the probe
// simulator, its outputs and exit statuses.
#include "archive/archive_fixture.h"
#include "cli/cli_process.h"
#include "data/bm2_file.h"
#include "data/instant.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unistd.h>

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

    // One conflict is said in the singular.
    ReadingSpec one;
    one.count = 1;
    one.radonOffset = 4;
    one.entries = {{44, "une mesure"}};
    write_bytes(cli.dir / "one.bm2", reading_text(one));
    r = cli.run("add " + quoted((cli.dir / "one.bm2").string()));
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.out, HasSubstr(", 0 déjà archivées, 1 conflit (la ligne archivée est gardée)\n"));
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
    EXPECT_THAT(r.err, Not(HasSubstr("\\x09")));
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
        // The server's text on lines of its own, without the tab before its hint.
        RefusalCase{"server_not_reached_hint_on_its_line",
                    "probes --archive 'postgresql://lab@%2Fnonexistent-socket:5999/a'", 1,
                    ": No such file or directory\nIs the server running locally"},
        RefusalCase{"unknown_reading", "get 7 -o /tmp/talvex2-archive-unused.bm2", 1,
                    "ne contient pas de lecture 7"},
        RefusalCase{"nothing_to_export", "export --probe 9 -o /tmp/talvex2-archive-unused.bm2", 1,
                    "aucune mesure de la sonde 9"},
        RefusalCase{"export_without_probe", "export -o x.bm2", 2, "export needs --probe N"},
        RefusalCase{"empty_probe", "readings --probe ''", 2, "--probe needs a probe number"},
        RefusalCase{"unknown_command", "list", 2, "unknown archive command 'list'"},
        RefusalCase{"bad_date", "readings --from 31/02/2026", 2,
                    "'31/02/2026' n'est pas une date correcte"},
        RefusalCase{"json_on_add", "add --json x.bm2", 2,
                    "--json lists probes, readings or conflicts only"}),
    [](const auto& info) { return std::string(info.param.name); });

// The simulated probe on its clock stopped, keeping its memory in `state` from one start to
// the next: the simulator and the port it serves.
std::pair<std::unique_ptr<Child>, std::string> frozen_simulator(const fs::path& state,
                                                                std::vector<std::string> args) {
    args.insert(args.begin(), {"--state", state.string(), "--frozen-clock"});
    auto sim = std::make_unique<Child>(BinaryDir / "probe-sim", args);
    const std::string port = sim->firstLine(10s);
    return {std::move(sim), port};
}

// A probe read completely, then again after 40 more periods from the first file: both
// readings archived, the probe's export is the complete reading of its whole memory.
TEST(ArchiveCommand, ReadingsOfTheSimulatedProbeJoinIntoItsCompleteReading) {
    ScratchDir dir;
    const fs::path home = dir / "home";
    fs::create_directories(home);
    auto simulator = [&](std::vector<std::string> args) {
        return frozen_simulator(dir / "probe.state", std::move(args));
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

// A probe read, initialised (its memory erased, its numbering from 1 again under a new
// start), then read again: both readings archived, the export of the whole span is a file per
// acquisition in a folder, each what its reading holds and loading with nothing to repair;
// as one file it is refused, naming the two acquisitions, and nothing is written.
TEST(ArchiveCommand, AnExportAcrossAnInitialisationIsAFilePerAcquisition) {
    ScratchDir dir;
    const fs::path home = dir / "home";
    fs::create_directories(home);
    auto simulator = [&](std::vector<std::string> args) {
        return frozen_simulator(dir / "probe.state", std::move(args));
    };
    auto command = [&](std::vector<std::string> args) {
        Child cli(BinaryDir / "talvex2-cli", args, {"TALVEX2_HOME=" + home.string()});
        const int status = cli.wait(90s);
        EXPECT_EQ(status, 0) << cli.errors();
    };
    const fs::path before = dir / "before.bm2", after = dir / "after.bm2";
    {
        auto [sim, port] = simulator({"--reset", "--measures", "300", "--period", "15"});
        command({"read", "--port", port, "-o", before.string()});
        command({"init", "--port", port, "--yes"});
    }
    {
        auto [sim, port] = simulator({"--advance", "40"});
        command({"read", "--port", port, "-o", after.string()});
    }
    const std::string archive = "--archive " + quoted("sqlite:" + (dir / "a.sqlite").string());
    const ProbeHeader header = load_bm2_in_memory(after).measurement.header;
    const std::string probe = header.value(1);
    CliOutput r = run_cli(
        "archive", "add " + quoted(before.string()) + " " + quoted(after.string()) + " " + archive,
        home, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr(", 40 nouvelles mesures, 0 déjà archivées\n"));

    r = run_cli("archive",
                "export --probe " + quoted(probe) + " -o " + quoted((dir / "un.bm2").string()) +
                    " " + archive,
                home, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("viennent de 2 acquisitions"));
    EXPECT_THAT(r.err, HasSubstr("\n  acquisition démarrée le "));
    EXPECT_FALSE(fs::exists(dir / "un.bm2"));

    fs::create_directories(dir / "exports");
    r = run_cli("archive",
                "export --probe " + quoted(probe) + " -o " + quoted((dir / "exports").string()) +
                    " " + archive,
                home, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("300 mesures de la sonde " + probe + " écrites dans "));
    EXPECT_THAT(r.err, HasSubstr("40 mesures de la sonde " + probe + " écrites dans "));
    // Named after the probe and the start of the acquisition, as the header of each says.
    char started[32];
    std::snprintf(started, sizeof started, "_20%02d-%02d-%02d_%02d%02d.bm2",
                  std::stoi(header.value(49)), std::stoi(header.value(50)),
                  std::stoi(header.value(51)), std::stoi(header.value(52)),
                  std::stoi(header.value(53)));
    const fs::path second = dir / "exports" / (probe + started);
    ASSERT_TRUE(fs::exists(second));
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir / "exports"))
        files.push_back(entry.path());
    ASSERT_EQ(files.size(), 2u);
    for (const fs::path& file : files) {
        const CliOutput checked = run_cli("check", quoted(file.string()), home, dir.path());
        EXPECT_EQ(checked.status, 0) << file << "\n" << checked.out << checked.err;
        EXPECT_THAT(checked.out, HasSubstr("summary\tfindings=0\tbreak=0\t")) << file;
        EXPECT_EQ(read_bytes(file), read_bytes(file == second ? after : before)) << file;
    }
}

// An archive of the previous schema (probes under each spelling of their number, measures
// whatever their acquisition) is brought up to date by the first command that opens it,
// one that only reads it too.
TEST(ArchiveCommand, AnArchiveOfTheFormerSchemaIsUpgradedByACommandThatReadsIt) {
    ArchiveCli cli;
    fs::copy_file(fs::path(TEST_DATA_DIR) / "archive-v1.sqlite", cli.dir / "a.sqlite");
    CliOutput r = cli.run("probes");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 3) << r.out;
    EXPECT_THAT(r.out, HasSubstr("\n0007\t"));
    EXPECT_THAT(r.out, HasSubstr("\n0142\t3\t2.4\t4\t"));
    r = cli.run("readings --probe 00142");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 5);
}

// An archive the user may only read (on a read-only disk, in a folder or as a file they may
// not write): the commands that only read it work, and an add is refused with the program's
// sentence first and the file's reason on a line of its own, none of the toolkit's words.
enum class ReadOnlyBy { Disk, Folder, File };
struct ReadOnlyCase {
    const char* name;
    ReadOnlyBy by;
};
void PrintTo(const ReadOnlyCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadOnlyArchive : public ::testing::TestWithParam<ReadOnlyCase> {
  protected:
    void SetUp() override {
        fs::create_directories(home);
        fs::create_directories(dir / "sorties");
        fs::permissions(dir / "sorties", fs::perms::all);
        const ReadOnlyBy by = GetParam().by;
        if (by == ReadOnlyBy::Disk) {
            small.emplace(dir / "lecture-seule", 1 << 20);
            if (!small->available())
                GTEST_SKIP() << small->why();
        } else {
            fs::create_directories(dir / "lecture-seule");
            // Root may write whatever the permissions say: the commands then run as nobody.
            if (::geteuid() == 0) {
                if (std::system(("setpriv " + AsNobody + " test -x " +
                                 quoted((BinaryDir / "talvex2-cli").string()))
                                    .c_str()) != 0)
                    GTEST_SKIP() << "nobody cannot run the built talvex2-cli here";
                runAs = "setpriv " + AsNobody + " ";
            }
        }
        archive = "--archive " + quoted("sqlite:" + database().string());
        const CliOutput added = run("add " + quoted(Sample.string()), false);
        ASSERT_EQ(added.status, 0) << added.err;
        fs::permissions(home, fs::perms::all);
        before = read_bytes(database());
        if (by == ReadOnlyBy::Disk) {
            ASSERT_TRUE(small->makeReadOnly());
        } else {
            fs::permissions(database(),
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            fs::permissions(dir / "lecture-seule",
                            by == ReadOnlyBy::Folder
                                ? fs::perms::owner_read | fs::perms::owner_exec |
                                      fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec
                                : fs::perms::all);
        }
    }
    fs::path database() const { return dir / "lecture-seule" / "archive.sqlite"; }
    // Runs "talvex2-cli archive ARGUMENTS" on the archive, as the user who may only read it.
    CliOutput run(const std::string& arguments, bool asReader = true) {
        const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
        const std::string line =
            "TALVEX2_HOME=" + quoted(home.string()) + " " + (asReader ? runAs : std::string()) +
            quoted((BinaryDir / "talvex2-cli").string()) + " archive " + arguments + " " + archive +
            " >" + quoted(out.string()) + " 2>" + quoted(err.string());
        const int raw = std::system(line.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_bytes(out), read_bytes(err)};
    }

    static inline const std::string AsNobody = "--reuid=nobody --regid=nogroup --clear-groups";
    ScratchDir dir;
    fs::path home = dir / "home";
    std::optional<SmallFileSystem> small;
    std::string archive, runAs, before;
};

TEST_P(ReadOnlyArchive, ServesTheCommandsThatOnlyReadIt) {
    CliOutput r = run("probes");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("\n0142\t3\t2.4\t1\t"));
    r = run("readings");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("\n1\t0142\t"));
    const fs::path copy = dir / "sorties" / "copie.bm2";
    r = run("get 1 -o " + quoted(copy.string()));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_bytes(copy), read_bytes(Sample));
    r = run("export --probe 0142 -o " + quoted((dir / "sorties" / "export.bm2").string()));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("672 mesures de la sonde 0142"));
    EXPECT_EQ(read_bytes(database()), before);
}

TEST_P(ReadOnlyArchive, RefusesAnAddInTheProgramsWords) {
    write_bytes(dir / "autre.bm2", reading_text(ReadingSpec{}));
    const CliOutput r = run("add " + quoted((dir / "autre.bm2").string()));
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> lines = [&] {
        std::vector<std::string> l;
        for (size_t start = 0, end; (end = r.err.find('\n', start)) != std::string::npos;
             start = end + 1)
            l.push_back(r.err.substr(start, end - start));
        return l;
    }();
    ASSERT_EQ(lines.size(), 2u) << r.err;
    EXPECT_THAT(lines[0], ::testing::StartsWith("talvex2-cli archive: L'archive sqlite:" +
                                                database().string() + " n'a pas pu "));
    EXPECT_THAT(lines[1], ::testing::MatchesRegex(".*(readonly|read-only|unable to open).*"));
    EXPECT_THAT(r.err, Not(HasSubstr("Unable to")));
    EXPECT_THAT(r.err, Not(HasSubstr("QSql")));
    EXPECT_EQ(read_bytes(database()), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReadOnlyArchive,
                         ::testing::Values(ReadOnlyCase{"read_only_disk", ReadOnlyBy::Disk},
                                           ReadOnlyCase{"read_only_folder", ReadOnlyBy::Folder},
                                           ReadOnlyCase{"read_only_file", ReadOnlyBy::File}),
                         CaseName());

} // namespace
