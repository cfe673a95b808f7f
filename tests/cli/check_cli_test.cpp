// talvex2-cli check: the listing byte for byte (a contract for scripts) and the exit status
// of a clean file (0), a file with findings (1), and a file that cannot be loaded or wrong
// arguments (2, a message on stderr and nothing on stdout).
#include "cli/cli_process.h"
#include "support/test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace talvex::testing;
using ::testing::HasSubstr;

namespace {

// Runs the check command as a separate process on measure files built in a scratch folder, and
// compares stdout byte for byte. Each file is a sample header with entry 46 set to 60, followed by
// CRLF measure lines. The install folder passed to run_cli is never created, and the clean-file
// test asserts afterwards that it still does not exist. CheckRefused and CheckListsRefusals reuse
// the fixture, each with a parameter. The first puts a bad file in place of FILE in the arguments;
// the second writes the lines given and expects the listing and the exact stderr.
class CheckCli : public ::testing::Test {
  protected:
    CliOutput check(const std::string& arguments) {
        // An installation folder of its own: the command must not need (or touch) one.
        return run_cli("check", arguments, scratch / "install", scratch.path());
    }

    std::string file(const std::string& name, std::initializer_list<std::string> measures) {
        const fs::path f = scratch / name;
        write_bytes(f, sample_header_text({{46, "60"}}) + crlf_lines(measures));
        return quoted(f.string());
    }

    ScratchDir scratch;
};

} // namespace

// Measures 7 and 8 are consecutive and one hour apart, so nothing is found: only the summary line
// is printed, with status 0 and an empty stderr.
TEST_F(CheckCli, ACleanFileGivesTheSummaryAloneAndZero) {
    const CliOutput r = check(file("clean.bm2", {"MESURES", "7 5/3/19 14:0 1 2 3 4 5 6 7 8 9 ",
                                                 "8 5/3/19 15:0 1 2 3 4 5 6 7 8 9 "}));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "summary\tfindings=0\tbreak=0\tvalue=0\thumidity=0\tinstant=0\tbackwards=0\t"
                     "measures=2\tnot_listed=0\n");
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(fs::exists(scratch / "install"));
}

TEST_F(CheckCli, FindingsAreListedInFileOrderWithOne) {
    const CliOutput r = check(file(
        "damaged.bm2", {"MESURES", "7 5/3/19 14:0 1 2 3 4 5 6 7 8 9 ",
                        "8 5/3/19 13:0 1 2 3 4 5 6 7 8 9 ", "9 5/3/19 1:xx 1 2 3 4 5 6 7 8 9 ",
                        "10 5/3/19 16:0 1 2 3 4 5 ? 7 8 9 ", "12 5/3/19 18:0 1 2 3 4 5 6 7 8 9 "}));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "62\tbackwards\tinstant=05/03/2019 13:00:00\tprevious=05/03/2019 14:00:00\t"
                     "previous_line=61\n"
                     "63\tinstant\ttext=5/3/19 1:xx\tplaced_at=05/03/2019 14:00:00\n"
                     "64\tvalue\tcolumn=9\tseries=radon2\ttext=?\treplaced_by=6\n"
                     "65\tbreak\tfrom=10\tto=12\tmissing=1\tgap_seconds=7200\tzero_points=1\n"
                     "summary\tfindings=4\tbreak=1\tvalue=1\thumidity=0\tinstant=1\tbackwards=1\t"
                     "measures=5\tnot_listed=0\n");
    EXPECT_EQ(r.err, "");
}

// Every reading has its first humidity replaced: the line is listed, but the file is
// healthy; damage beside it still counts.
TEST_F(CheckCli, TheFirstHumidityIsListedButIsNotDamage) {
    // In the shipped sample the first humidity is listed (597 replaced by 607) and counted under
    // humidity=1, yet findings stays 0 and the status is 0.
    CliOutput r =
        check(quoted((fs::path(TALVEX2_SOURCE_DIR) / "packaging/samples/sample.bm2").string()));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "61\thumidity\tread=597\treplaced_by=607\n"
                     "summary\tfindings=0\tbreak=0\tvalue=0\thumidity=1\tinstant=0\tbackwards=0\t"
                     "measures=672\tnot_listed=0\n");

    // Here 40 is replaced by 41, the value in the same column of the next line. findings=1 counts
    // only the break from measure 2 to 4, and that break alone makes the status 1.
    r = check(file("broken.bm2",
                   {"MESURES", "1 5/3/19 14:0 1 2 3 40 5 6 7 8 9 ",
                    "2 5/3/19 15:0 1 2 3 41 5 6 7 8 9 ", "4 5/3/19 17:0 1 2 3 4 5 6 7 8 9 "}));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "61\thumidity\tread=40\treplaced_by=41\n"
                     "63\tbreak\tfrom=2\tto=4\tmissing=1\tgap_seconds=7200\tzero_points=1\n"
                     "summary\tfindings=1\tbreak=1\tvalue=0\thumidity=1\tinstant=0\tbackwards=0\t"
                     "measures=3\tnot_listed=0\n");
}

// name becomes the test's name, and message is a part that stderr must contain.
struct RefusedCase {
    const char* name;
    std::string arguments; // after "check"; FILE stands for a file that cannot be loaded
    const char* message;
};

class CheckRefused : public CheckCli, public ::testing::WithParamInterface<RefusedCase> {};

// Only the first FILE is replaced, by a file whose second measure number 8x cannot be read. In the
// UnknownOption case the usage error wins: status 2, not the status 1 this file gives on its own.
TEST_P(CheckRefused, ExitsTwoWithAMessageAndNoListing) {
    std::string arguments = GetParam().arguments;
    const size_t at = arguments.find("FILE");
    if (at != std::string::npos)
        arguments.replace(at, 4,
                          file("bad.bm2", {"MESURES", "7 5/3/19 14:0 1 2 3 4 5 6 7 8 9 ",
                                           "8x 5/3/19 15:0 1 2 3 4 5 6 7 8 9 "}));
    const CliOutput r = check(arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, HasSubstr(GetParam().message));
}

// / is a folder and /dev/null a device: both exist but neither is a regular file, and each gets
// its own message.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckRefused,
    ::testing::Values(
        RefusedCase{"MissingFile", "/nonexistent/probe.bm2", "/nonexistent/probe.bm2"},
        RefusedCase{"Folder", "/", "c'est un dossier"},
        RefusedCase{"Device", "/dev/null", "ce n'est pas un fichier ordinaire"},
        RefusedCase{"NoFile", "", "no measurement file given"},
        RefusedCase{"TwoFiles", "a.bm2 b.bm2", "one measurement file only"},
        RefusedCase{"UnknownOption", "--settings x.ini FILE", "unknown option '--settings'"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the application refuses to open is damage too: listed at its line after what was
// read before it, counted in findings=, with the loader's message on stderr and exit 1.
struct LoaderRefusal {
    const char* name;
    std::vector<std::string> measures;
    std::string listing;
    std::string message;
};
class CheckListsRefusals : public CheckCli, public ::testing::WithParamInterface<LoaderRefusal> {};

TEST_P(CheckListsRefusals, AfterTheFindingsBeforeThem) {
    std::string measures;
    for (const std::string& line : GetParam().measures)
        measures += line + "\r\n";
    const fs::path f = scratch / "refused.bm2";
    write_bytes(f, sample_header_text({{46, "60"}}) + measures);
    const CliOutput r = check(quoted(f.string()));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, GetParam().listing);
    EXPECT_EQ(r.err, "talvex2-cli check: " + GetParam().message + "\nFichier : " + f.string() +
                         ", ligne 62\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckListsRefusals,
    ::testing::Values(
        LoaderRefusal{"UnreadableMeasureNumber",
                      {"MESURES", "7 5/3/19 14:0 1 2 3 4 5 6 7 8 9 ",
                       "8x 5/3/19 15:0 1 2 3 4 5 6 7 8 9 "},
                      "62\trefused\n"
                      "summary\tfindings=1\tbreak=0\tvalue=0\thumidity=0\tinstant=0\t"
                      "backwards=0\tmeasures=1\tnot_listed=0\n",
                      "'8x' n'est pas un numéro de mesure correct"},
        LoaderRefusal{"CountNoProbeCanStore",
                      {"MESURES", "7 5/3/19 14:0 1 2 3 4 ? 6 7 8 9 ",
                       "8 5/3/19 15:0 1 2 3 4 1e26 6 7 8 9 "},
                      "61\tvalue\tcolumn=8\tseries=radon1\ttext=?\treplaced_by=0\n"
                      "62\trefused\n"
                      "summary\tfindings=2\tbreak=0\tvalue=1\thumidity=0\tinstant=0\t"
                      "backwards=0\tmeasures=1\tnot_listed=0\n",
                      "La valeur brute de radon 1 '1e26' n'est pas un entier utilisable (de 0 à "
                      "16777215)"},
        LoaderRefusal{"FractionOfACount",
                      {"MESURES", "7 5/3/19 14:0 1 2 3 4 5 6 7 8 9 ",
                       "8 5/3/19 15:0 1 2 3 4 5 6.5 7 8 9 "},
                      "62\trefused\n"
                      "summary\tfindings=1\tbreak=0\tvalue=0\thumidity=0\tinstant=0\t"
                      "backwards=0\tmeasures=1\tnot_listed=0\n",
                      "La valeur brute de radon 2 '6.5' n'est pas un entier utilisable (de 0 à "
                      "65535)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Help goes to stdout with status 0. The parts checked fix the line format, the keys of each kind,
// the exit statuses, and the note on what stays out of findings=.
TEST_F(CheckCli, HelpDefinesTheOutputAndTheExitStatus) {
    const CliOutput r = check("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* part : {"LINE<TAB>KIND<TAB>KEY=VALUE", "break      from=N to=N missing=N",
                             "summary<TAB>findings=N", "Exit status: 0",
                             "refused    (no field)",
                             "not counted in findings=\n             and does not change the exit "
                             "status"})
        EXPECT_THAT(r.out, HasSubstr(part));
}
