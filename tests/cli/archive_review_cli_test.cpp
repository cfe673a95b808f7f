// End to end: talvex2-cli archive remove, readings --retired, conflicts, pending and retry on
// a scratch archive, their outputs and exit statuses.
#include "archive/archive_fixture.h"
#include "archive/pending_readings.h"
#include "cli/cli_process.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::testing;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

namespace {

struct ReviewCli {
    ScratchDir dir;
    fs::path home = dir / "home";
    std::string archive = "--archive " + quoted("sqlite:" + (dir / "a.sqlite").string());
    ReviewCli() { fs::create_directories(home); }
    CliOutput run(const std::string& arguments) {
        return run_cli("archive", arguments + " " + archive, home, dir.path());
    }
    std::string file(const std::string& name, const ReadingSpec& spec) {
        write_bytes(dir / name, reading_text(spec));
        return quoted((dir / name).string());
    }
};

} // namespace

TEST(ArchiveReviewCommand, ARemovedReadingIsListedAsRetiredAndLeavesTheExport) {
    ReviewCli cli;
    ReadingSpec kept, mistake;
    kept.count = 5;
    mistake.count = 8;
    mistake.entries = {{44, "erreur"}};
    ASSERT_EQ(
        cli.run("add " + cli.file("kept.bm2", kept) + " " + cli.file("m.bm2", mistake)).status, 0);

    CliOutput r = cli.run("remove 2");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("Lecture 2 (sonde 0142) retirée le "));
    EXPECT_EQ(r.out, "");

    r = cli.run("readings --retired");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = r.out.find('\n', start)) != std::string::npos;
         start = end + 1)
        lines.push_back(r.out.substr(start, end - start));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], HasSubstr("\tFichier\tRetirée le\tRetirée par"));
    EXPECT_THAT(lines[1], MatchesRegex("2\t0142\tfichier\t.*/m.bm2\t[0-9/]+ [0-9:]+\t.+"));
    r = cli.run("readings --retired --json");
    EXPECT_THAT(r.out, MatchesRegex("\\[\\{\"id\": 2, .*, \"retired_at\": \"[0-9/]+ [0-9:]+\", "
                                    "\"retired_by\": \".+\"\\}\\]\n"));
    EXPECT_THAT(cli.run("readings --json").out, MatchesRegex("\\[\\{\"id\": 1, [^{]*\\}\\]\n"));
    EXPECT_THAT(cli.run("probes --json").out, HasSubstr("\"readings\": 1,"));

    r = cli.run("export --probe 0142 -o " + quoted((cli.dir / "e.bm2").string()));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_bytes(cli.dir / "e.bm2"), reading_text(kept));

    struct Case {
        const char* id;
        int status;
        const char* said;
    };
    for (const Case& c : {Case{"2", 1, "La lecture 2 a déjà été retirée le "},
                          Case{"3", 1, "ne contient pas de lecture 3"},
                          Case{"deux", 2, "'deux' n'est pas un numéro de lecture"}}) {
        r = cli.run(std::string("remove ") + c.id);
        EXPECT_EQ(r.status, c.status) << c.id;
        EXPECT_THAT(r.err, HasSubstr(c.said));
    }
}

TEST(ArchiveReviewCommand, ConflictsAreListedWithBothLinesAndTheirReadings) {
    ReviewCli cli;
    ReadingSpec first, other;
    first.count = 3;
    other.first = 3;
    other.count = 2;
    other.radonOffset = 4;
    cli.run("add " + cli.file("a.bm2", first));
    EXPECT_EQ(cli.run("add " + cli.file("b.bm2", other)).status, 1);

    CliOutput r = cli.run("conflicts");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Sonde\tMesure\tInstant\tLigne archivée\tLectures\tAutre ligne\tLecture\n"
                     "0142\t3\t01/03/2026 02:00:00\t" +
                         measure_line(3, 60, 13) + "\t1\t" + measure_line(3, 60, 17) + "\t2\n");
    r = cli.run("conflicts --json --probe 00142");
    EXPECT_EQ(r.out, "[{\"probe\": \"0142\", \"number\": 3, \"instant\": \"01/03/2026 02:00:00\", "
                     "\"archived_line\": \"" +
                         measure_line(3, 60, 13) + "\", \"archived_readings\": [1], \"line\": \"" +
                         measure_line(3, 60, 17) + "\", \"reading\": 2}]\n");
    EXPECT_EQ(cli.run("conflicts --json --probe 7").out, "[]\n");
}

// The readings the application kept while the archive was out of reach: listed, and added
// by retry, which says 1 while the archive cannot take them.
TEST(ArchiveReviewCommand, PendingReadingsAreListedAndRetryAddsThem) {
    ReviewCli cli;
    PendingReadings queue(cli.home);
    ReadingSource source;
    source.origin = ReadingOrigin::Complete;
    source.link = ReadingLink::Cable;
    source.archivedAt = 1798693200; // 31/12/2026 05:00 UTC
    queue.keep(reading_text(ReadingSpec{}), source);

    CliOutput r = cli.run("pending");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, MatchesRegex("Gardée le\tOrigine\tOctets\tFichier\n"
                                    "31/12/2026 [0-9:]+\tlecture complète \\(câble\\)\t[0-9]+\t" +
                                    queue.folder().string() +
                                    "/20261231-050000_complete_cable_"
                                    "[0-9a-f]{16}\\.bm2\n"));

    // Out of reach: an SQLite archive in a folder that does not exist.
    r = run_cli("archive",
                "retry --archive " + quoted("sqlite:" + (cli.dir / "absent" / "a.sqlite").string()),
                cli.home, cli.dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(queue.count(), 1u);

    r = cli.run("retry");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr(": archivée (lecture 1, sonde 0142, 10 nouvelles mesures)\n"));
    EXPECT_EQ(queue.count(), 0u);
    EXPECT_THAT(cli.run("readings --json").out,
                HasSubstr("\"origin\": \"complete\", \"link\": \"cable\""));
    EXPECT_EQ(cli.run("pending").out, "Gardée le\tOrigine\tOctets\tFichier\n");
}
