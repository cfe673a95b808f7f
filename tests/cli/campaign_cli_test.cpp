// End to end: talvex2-cli archive campaign on each engine, and the report numbers the
// archive issues to "campaign report" and to "report": campaigns recorded, listed and
// edited; a campaign's report written from the readings of its period under a number of the
// archive, written again under the next version; two runs at once never sharing a number;
// the PDF's SHA-256 recorded equal to the file's.
#include "archive/archive_fixture.h"
#include "cli/cli_process.h"

#include <QCryptographicHash>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

using namespace talvex;
using namespace talvex::testing;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Drives talvex2-cli against a FreshArchive made for the engine of each test parameter. run()
// sends an archive subcommand with --archive set to that archive's URL and a home folder inside
// it. issued() reads report_numbers back in id order through a separate connection, so each check
// compares what the CLI printed with what it recorded. PDFs go to the archive's folder, and
// sha256_of recomputes their digests for comparison with the recorded ones. The concurrency test
// starts four processes before it waits on any of them.
const fs::path Sample = fs::path(TALVEX2_SOURCE_DIR) / "packaging" / "samples" / "sample.bm2";

// Hashes the whole file in memory with Qt's SHA-256 and returns lowercase hex, which is the form
// the recorded sha256 column must equal.
std::string sha256_of(const fs::path& file) {
    const std::string bytes = read_bytes(file);
    return QCryptographicHash::hash(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                    QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

// One row of report_numbers, filled in the column order issued() selects. Year, sequence and
// version together make the number printed as YEAR-NNNN, with the version added after the first.
struct Issued {
    int year, sequence, version;
    long long campaign; // 0: none
    std::string sha256, issuedBy;
};

class CampaignCli : public ::testing::TestWithParam<EngineCase> {
  protected:
    // GTEST_SKIP inside SetUp also skips the test body, so no test runs on an engine that
    // FreshArchive reports unavailable. home is created under the archive's own folder, so every
    // run within one test shares it.
    void SetUp() override {
        fresh = std::make_unique<FreshArchive>(GetParam().engine);
        if (!fresh->available)
            GTEST_SKIP() << fresh->skipReason;
        url = fresh->commandUrl();
        home = fresh->dir / "home";
        fs::create_directories(home);
    }
    // Every command gets the same --archive URL appended, so all calls in one test read and write
    // the single fresh archive; the child's working folder is that archive's folder.
    CliOutput run(const std::string& arguments) {
        return run_cli("archive", arguments + " --archive " + talvex::testing::quoted(url), home,
                       fresh->dir.path());
    }
    // Reads through a connection of its own rather than through the CLI, so the checks see what
    // was committed. ORDER BY id keeps the rows in issue order, which the tests rely on when they
    // index by position.
    std::vector<Issued> issued() {
        SideConnection side(fresh->location);
        QSqlQuery rows = side.exec("SELECT year, sequence, version, campaign_id, sha256, issued_by "
                                   "FROM report_numbers ORDER BY id");
        std::vector<Issued> found;
        // A NULL campaign_id reads as 0 through QVariant::toLongLong, so a report made outside any
        // campaign compares equal to 0 whether it is stored as NULL or as 0.
        while (rows.next())
            found.push_back({rows.value(0).toInt(), rows.value(1).toInt(), rows.value(2).toInt(),
                             rows.value(3).toLongLong(), rows.value(4).toString().toStdString(),
                             rows.value(5).toString().toStdString()});
        return found;
    }
    fs::path pdf(const std::string& name) const { return fresh->dir / name; }

    std::unique_ptr<FreshArchive> fresh;
    std::string url;
    fs::path home;
};

// Used as the test-name suffix, so each engine's name must be a valid gtest parameter name:
// non-empty, unique, and made of letters, digits and underscores.
std::string engine_name(const ::testing::TestParamInfo<EngineCase>& info) {
    return info.param.name;
}
INSTANTIATE_TEST_SUITE_P(Engines, CampaignCli, ::testing::ValuesIn(Engines), engine_name);

// The current year in local time, which report numbers are expected to carry; tm_year counts from
// 1900, so 126 gives 2026.
std::string this_year() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::to_string(local.tm_year + 1900);
}

TEST_P(CampaignCli, ACampaignIsRecordedListedEditedAndReportedUnderItsNumber) {
    ASSERT_EQ(run("add " + talvex::testing::quoted(Sample.string())).status, 0);

    // Dates are day/month/year. stdout carries only the new campaign id: 1 for the first campaign
    // in the fresh archive, then 2 for the next.
    CliOutput r = run("campaign add --probe 142 --from 05/11/2026 --to 19/11/2026 --client "
                      "'Mairie de Lyon' --room 'Salle 12' --site 'École Jules Ferry' "
                      "--operator 'C. Martin' --reference 200 --schedule 'lu-ve 08:00-17:00'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1\n");
    r = run("campaign add --probe 7 --from 01/12/2026 --to 02/12/2026 --client Crèche --room "
            "Dortoir");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "2\n");

    // The client filter matches part of the name regardless of case: mairie finds Mairie de Lyon
    // here, and crèche finds Crèche below. The period is widened to whole days, from 00:00:00 on
    // the first day to 23:59:59 on the last, and unset fields list as empty columns between tabs.
    r = run("campaign list --client mairie");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Campagne\tSonde\tDébut\tFin\tClient\tSite\tBâtiment\tÉtage\tPièce\t"
                     "Opérateur\tNiveau de référence (Bq/m³)\tHoraire\n"
                     "1\t142\t05/11/2026 00:00:00\t19/11/2026 23:59:59\tMairie de Lyon\tÉcole "
                     "Jules Ferry\t\t\tSalle 12\tC. Martin\t200\tlu-ve 08:00-17:00\n");
    // Without a level or a schedule of its own, a campaign lists the defaults its report
    // takes.
    EXPECT_THAT(run("campaign list --client crèche").out,
                HasSubstr("\tDortoir\t\t300\tlu-ve 08:00-18:00\n"));

    // The confirmation of an edit goes to stderr, which leaves stdout empty for scripts.
    r = run("campaign edit 1 --floor 'rez-de-chaussée' --conditions 'chauffage en marche'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "Campagne 1 modifiée\n");
    // The probe filter 0142 matches the stored 142, so leading zeros do not count. The JSON shows
    // the floor and conditions set by the edit, while fields the edit does not name keep their
    // values.
    r = run("campaign list --probe 0142 --json");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("[{\"id\": 1, \"probe\": \"142\", \"from\": \"05/11/2026 "
                                 "00:00:00\", \"to\": \"19/11/2026 23:59:59\", \"client\": "
                                 "\"Mairie de Lyon\", \"address\": \"\", \"site\": \"École Jules "
                                 "Ferry\", \"building\": \"\", \"floor\": \"rez-de-chaussée\", "
                                 "\"room\": \"Salle 12\", \"operator\": \"C. Martin\", "
                                 "\"conditions\": \"chauffage en marche\", \"reference\": 200, "
                                 "\"schedule\": \"lu-ve 08:00-17:00\", \"notes\": \"\""));
    EXPECT_THAT(r.out, Not(HasSubstr("Crèche")));
    // Given empty, the level goes back to the default one; the other fields stay.
    ASSERT_EQ(run("campaign edit 2 --reference 150").status, 0);
    ASSERT_EQ(run("campaign edit 2 --reference ''").status, 0);
    // The three empty columns between Crèche and Dortoir are site, building and floor; the empty
    // one after Dortoir is the operator.
    EXPECT_THAT(run("campaign list --probe 7").out, HasSubstr("\tCrèche\t\t\t\tDortoir\t\t300\t"));

    // The campaign checks above still run when the binary lacks the report; only the numbering
    // part is skipped.
    if (!cli_has_report())
        GTEST_SKIP() << "talvex2-cli built without the report";
    // The first report of the year takes sequence 1, printed on stderr after the output path as
    // YEAR-0001.
    r = run("campaign report 1 -o " + talvex::testing::quoted(pdf("rapport.pdf").string()));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(
        r.err, HasSubstr(pdf("rapport.pdf").string() + " (rapport n° " + this_year() + "-0001)\n"));
    const std::string first = sha256_of(pdf("rapport.pdf"));
    // A second report of the same campaign keeps its number and only raises the version, so the
    // second row holds sequence 1 and version 2.
    r = run("campaign report 1 -o " + talvex::testing::quoted(pdf("rapport-2.pdf").string()));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("(rapport n° " + this_year() + "-0001, version 2)\n"));

    const std::vector<Issued> numbers = issued();
    ASSERT_EQ(numbers.size(), 2u);
    for (int v = 0; v < 2; ++v) {
        EXPECT_EQ(std::to_string(numbers[v].year), this_year());
        EXPECT_EQ(numbers[v].sequence, 1);
        EXPECT_EQ(numbers[v].version, v + 1);
        EXPECT_EQ(numbers[v].campaign, 1);
        EXPECT_FALSE(numbers[v].issuedBy.empty());
    }
    // The first row still holds the digest of the first PDF, so issuing version 2 added a row
    // rather than rewriting the first one.
    EXPECT_EQ(numbers[0].sha256, first);
    EXPECT_EQ(numbers[1].sha256, sha256_of(pdf("rapport-2.pdf")));

    // A report from a file takes the next number of the archive it is given.
    r = run_cli("report",
                talvex::testing::quoted(Sample.string()) + " --archive " +
                    talvex::testing::quoted(url) + " -o " +
                    talvex::testing::quoted(pdf("fichier.pdf").string()),
                home, fresh->dir.path());
    // Called through the report command rather than archive, it draws from the same counter. After
    // campaign 1's sequence 1 it therefore gets 2, and its row carries campaign 0.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("(rapport n° " + this_year() + "-0002)\n"));
    ASSERT_EQ(issued().size(), 3u);
    EXPECT_EQ(issued()[2].campaign, 0);
    EXPECT_EQ(issued()[2].sha256, sha256_of(pdf("fichier.pdf")));

    // A campaign without measures in the archive: nothing written, no number taken.
    r = run("campaign report 2 -o " + talvex::testing::quoted(pdf("vide.pdf").string()));
    // The refusal gives status 1, writes no PDF and leaves three rows, so a refused report
    // consumes no sequence.
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("L'archive ne contient aucune mesure de la sonde 7 dans cette "
                                 "période"));
    EXPECT_FALSE(fs::exists(pdf("vide.pdf")));
    EXPECT_EQ(issued().size(), 3u);
}

TEST_P(CampaignCli, ACampaignOverTwoAcquisitionsIsRefusedNamingThemAndTakesNoNumber) {
    if (!cli_has_report())
        GTEST_SKIP() << "talvex2-cli built without the report";
    // The second reading is shifted by five days (5 × 24 × 60 minutes). The error therefore names
    // one acquisition starting on 01/03 and one starting on 06/03, both inside the campaign's
    // March period.
    ReadingSpec first, second;
    first.count = 60;
    first.entries = {{49, "26"}, {50, "3"}, {51, "1"}, {52, "0"}, {53, "0"}};
    second.count = 60;
    second.shiftMinutes = 5 * 24 * 60;
    second.entries = {{49, "26"}, {50, "3"}, {51, "6"}, {52, "0"}, {53, "0"}};
    write_bytes(fresh->dir / "a.bm2", reading_text(first));
    write_bytes(fresh->dir / "b.bm2", reading_text(second));
    ASSERT_EQ(run("add " + talvex::testing::quoted((fresh->dir / "a.bm2").string()) + " " +
                  talvex::testing::quoted((fresh->dir / "b.bm2").string()))
                  .status,
              0);
    // The campaign is recorded with probe 0142, and the refusal below names the probe in that
    // form.
    ASSERT_EQ(run("campaign add --probe 0142 --from 01/03/2026 --to 31/03/2026 --client Mairie "
                  "--room 'Salle 12'")
                  .status,
              0);
    const CliOutput r =
        run("campaign report 1 -o " + talvex::testing::quoted(pdf("rapport.pdf").string()));
    // The refusal lists each acquisition on its own indented line, writes no PDF and records no
    // number.
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("Les mesures de la campagne 1 (sonde 0142) viennent de 2 "
                                 "acquisitions"));
    EXPECT_THAT(r.err, HasSubstr("\n  acquisition démarrée le 01/03/2026 00:00, période 60 min"));
    EXPECT_THAT(r.err, HasSubstr("\n  acquisition démarrée le 06/03/2026 00:00, période 60 min"));
    EXPECT_FALSE(fs::exists(pdf("rapport.pdf")));
    EXPECT_TRUE(issued().empty());

    // The period narrowed to one acquisition, the report is written.
    ASSERT_EQ(run("campaign edit 1 --to 03/03/2026").status, 0);
    // Ending the period at 03/03/2026 23:59:59 leaves out the second acquisition, which starts on
    // 06/03. A single acquisition remains, so the report is written and takes one number.
    const CliOutput written =
        run("campaign report 1 -o " + talvex::testing::quoted(pdf("rapport.pdf").string()));
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(issued().size(), 1u);
}

TEST_P(CampaignCli, TwoReportsWrittenAtOnceGetDistinctNumbersEachWithItsOwnDigest) {
    if (!cli_has_report())
        GTEST_SKIP() << "talvex2-cli built without the report";
    ASSERT_EQ(run("add " + talvex::testing::quoted(Sample.string())).status, 0);
    // The three campaigns share the probe and the period and differ only by client, so their
    // reports compete for numbers at the same moment.
    for (const char* client : {"Mairie", "Crèche", "Collège"})
        ASSERT_EQ(run("campaign add --probe 0142 --from 02/11/2026 --to 29/11/2026 --client " +
                      talvex::testing::quoted(client) + " --room 'Salle 12'")
                      .status,
                  0);
    const std::vector<std::string> env = {"TALVEX2_HOME=" + home.string()};
    std::vector<std::unique_ptr<Child>> runs;
    // All four processes are started before any is waited on, so they overlap; each gets
    // TALVEX2_HOME pointing at the shared home.
    for (int c = 1; c <= 3; ++c)
        runs.push_back(std::make_unique<Child>(
            BinaryDir / "talvex2-cli",
            std::vector<std::string>{"archive", "campaign", "report", std::to_string(c),
                                     "--archive", url, "-o",
                                     pdf("rapport-" + std::to_string(c) + ".pdf").string()},
            env));
    // A fourth one at the same moment: a report from a file, outside any campaign.
    runs.push_back(
        std::make_unique<Child>(BinaryDir / "talvex2-cli",
                                std::vector<std::string>{"report", Sample.string(), "--archive",
                                                         url, "-o", pdf("rapport-0.pdf").string()},
                                env));
    // Each process's result from wait is compared to 0, with up to 120 seconds allowed; its errors
    // are shown if it differs.
    for (auto& child : runs)
        EXPECT_EQ(child->wait(120s), 0) << child->errors();

    const std::vector<Issued> numbers = issued();
    ASSERT_EQ(numbers.size(), 4u);
    std::set<int> sequences;
    for (const Issued& n : numbers) {
        sequences.insert(n.sequence);
        EXPECT_EQ(n.version, 1);
        // The file report has campaign 0, which is why its output is named rapport-0.pdf. Each
        // row's digest is looked up by its campaign id, so each row must hold the digest of its
        // own PDF.
        EXPECT_EQ(n.sha256, sha256_of(pdf("rapport-" + std::to_string(n.campaign) + ".pdf")))
            << n.campaign;
    }
    // Four distinct sequences, 1 to 4, each at version 1: no two runs received the same number and
    // none was skipped.
    EXPECT_EQ(sequences, (std::set<int>{1, 2, 3, 4}));
}

// One refused command line: its arguments, the expected exit status and a part of the stderr
// message. Status 2 is for a malformed command; status 1 is for one that is well-formed but
// refused for its content.
struct UsageCase {
    const char* arguments;
    int status;
    const char* message;
};

TEST_P(CampaignCli, WrongArgumentsAreRefusedBeforeTheArchiveIsTouched) {
    // The archive starts empty, so campaign 4 does not exist. 31/02/2026 has the right form but is
    // refused as a calendar date.
    const UsageCase cases[] = {
        {"campaign", 2, "no campaign command given"},
        {"campaign remove 1", 2, "unknown campaign command 'remove'"},
        {"campaign add --probe 1 --from 01/11/2026 --to 02/11/2026 --client C", 2,
         "add needs --room"},
        {"campaign add --probe 1 --from 01/11/2026 --to 31/02/2026 --client C --room R", 2,
         "'31/02/2026' n'est pas une date correcte"},
        {"campaign add --probe 1 --from 01/11/2026 --to 02/11/2026 --client C --room R "
         "--reference -5",
         2, "le niveau de référence est un nombre de Bq/m³ supérieur à 0"},
        {"campaign add --probe 1 --from 03/11/2026 --to 02/11/2026 --client C --room R", 1,
         "Le début de la période est postérieur à sa fin"},
        {"campaign add --probe 1 --from 01/11/2026 --to 02/11/2026 --client ' ' --room R", 1,
         "La campagne n'a pas de client"},
        {"campaign edit 1", 2, "edit needs at least one field to change"},
        {"campaign edit x --room R", 2, "'x' n'est pas un numéro de campagne"},
        {"campaign edit 4 --room R", 1, "ne contient pas de campagne 4"},
        {"campaign report 1", 2, "report needs -o REPORT.pdf"},
        {"campaign report 1 --room R -o r.pdf", 2, "change them with edit"},
        {"campaign list --room R", 2, "list takes --client and --probe only"},
        {"campaign add --json --probe 1 --from 01/11/2026 --to 02/11/2026 --client C --room R", 2,
         "--json goes with list only"},
    };
    for (const UsageCase& c : cases) {
        const CliOutput r = run(c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments << "\n" << r.err;
        EXPECT_THAT(r.err, HasSubstr(c.message)) << c.arguments;
        // A refusal never prints anything on stdout.
        EXPECT_EQ(r.out, "") << c.arguments;
    }
    // The listing has no row for campaign 1, so none of the refused add commands recorded a
    // campaign.
    EXPECT_EQ(run("campaign list").out.find("\n1\t"), std::string::npos);
}

} // namespace
