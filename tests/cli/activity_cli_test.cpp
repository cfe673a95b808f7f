// talvex2-cli activity on the shipped sample: the text and JSON outputs, byte for byte (a
// contract for scripts), and the refused periods and unusable probe constants, each with a
// message and a non-zero status. The sample's means were checked against its calculated
// values as "convert --calc" writes them.
#include "cli/cli_process.h"
#include "support/test_support.h"

#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace talvex::testing;
using ::testing::HasSubstr;

namespace {

// Each test gets a fresh scratch folder with an "install" home holding a copy of the packaged
// Talvex2.ini. The subcommand runs with that home and the scratch folder.
class ActivityCli : public ::testing::Test {
protected:
    // The constructor runs before each test. home already exists as a path here, because it is set
    // up from scratch at its declaration.
    ActivityCli() {
        fs::create_directories(home);
        fs::copy_file(fs::path(TALVEX2_SOURCE_DIR) / "packaging/Talvex2.ini", home / "Talvex2.ini");
    }

    // The argument string is passed as it is, quotes included, so each test quotes paths that hold
    // blanks.
    CliOutput activity(const std::string& arguments) {
        return run_cli("activity", arguments, home, scratch.path());
    }

    // The sample with some header values replaced ("03;RN1_BCKG;20;" and so on).
    std::string sampleWith(const std::string& line, const std::string& replacement) {
        // Only the first match of the line is replaced. A missing line is reported through the
        // expectation and names the line that was not found.
        std::string text = read_bytes(sample);
        const size_t at = text.find(line);
        EXPECT_NE(at, std::string::npos) << line;
        text.replace(at, line.size(), replacement);
        // The counter gives each altered copy its own name, changed1.bm2, changed2.bm2 and so on,
        // so two copies in one test do not overwrite each other.
        const fs::path file = scratch / ("changed" + std::to_string(++changed) + ".bm2");
        write_bytes(file, text);
        return quoted(file.string());
    }

    // Members are set up in the order declared: home, sample and sampleArgument use scratch or
    // sample, so those must stay above them.
    ScratchDir scratch;
    int changed = 0;
    fs::path home = scratch / "install";
    fs::path sample = fs::path(TALVEX2_SOURCE_DIR) / "packaging/samples/sample.bm2";
    std::string sampleArgument = quoted(sample.string());
};

} // namespace

// From 00:00 on the 2nd to 23:00 on the 29th is 27 × 24 + 23 = 671 hours. Hourly measures at both
// ends give 671 + 1 = 672 points per channel. Means and limits are rounded to whole numbers.
TEST_F(ActivityCli, TextOutputOfTheWholeFile) {
    const CliOutput r = activity(sampleArgument);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Période\t02/11/2026 00:00:00\t29/11/2026 23:00:00\t27 j 23 h 0 m\t671\n"
                     "Radon 1\t141 Bq/m³\t2 Bq/m³\t672\n"
                     "Radon 2\t148 Bq/m³\t2 Bq/m³\t672\n"
                     "Radon 3\t0 Bq/m³\t0 Bq/m³\t672\n");
    // Channel 3 has a coefficient of 0: what it shows is no result, and stderr says so.
    EXPECT_EQ(r.err, "talvex2-cli activity: Radon 3 : voie non étalonnée, aucun résultat.\n");
}

// The JSON keeps full doubles where the text rounds, for example 141.22767857142858 against 141.
TEST_F(ActivityCli, JsonOutputKeepsTheValuesUnrounded) {
    CliOutput r = activity(sampleArgument + " --json");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(
        r.out,
        "{\"from\": \"02/11/2026 00:00:00\", \"to\": \"29/11/2026 23:00:00\", \"hours\": 671, "
        "\"channels\": [{\"channel\": 1, \"unit\": \"Bq/m³\", \"mean\": 141.22767857142858, "
        "\"limit\": 2.0090348124429145, \"points\": 672, \"below_limit\": false}, "
        "{\"channel\": 2, \"unit\": \"Bq/m³\", \"mean\": 148.2797619047619, \"limit\": "
        "2.03324557991493, \"points\": 672, \"below_limit\": false}, {\"channel\": 3, "
        "\"unit\": \"Bq/m³\", \"mean\": 0, \"limit\": 0, \"points\": 672, \"below_limit\": "
        "false}], \"warnings\": [\"Radon 3 : voie non étalonnée, aucun résultat.\"]}\n");

    // A period of 2 days 12 h 30 min in Bq/l: 60 whole hours, 61 hourly measures.
    r = activity(sampleArgument +
                 " --from '05/11/2026 06:00:00' --to '07/11/2026 18:30:00' --unit Bq/l --json");
    // 06:00 on the 5th to 18:30 on the 7th is 60.5 h, which counts as 60 whole hours. The hourly
    // measures from 06:00 through 18:00 on the 7th make 61 points.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "{\"from\": \"05/11/2026 06:00:00\", \"to\": \"07/11/2026 18:30:00\", \"hours\": 60, "
              "\"channels\": [{\"channel\": 1, \"unit\": \"Bq/l\", \"mean\": 0.18321311475409843, "
              "\"limit\": 0.002648557292037257, \"points\": 61, \"below_limit\": false}, "
              "{\"channel\": 2, \"unit\": \"Bq/l\", \"mean\": 0.1924918032786885, \"limit\": "
              "0.002682942514265824, \"points\": 61, \"below_limit\": false}, {\"channel\": 3, "
              "\"unit\": \"Bq/l\", \"mean\": 0, \"limit\": 0, \"points\": 61, \"below_limit\": "
              "false}], \"warnings\": [\"Radon 3 : voie non étalonnée, aucun résultat.\"]}\n");
}

TEST_F(ActivityCli, AMeanBelowTheLimitAndAPeriodWithoutMeasures) {
    // A background so high that the limit of channel 1 exceeds its mean.
    CliOutput r = activity(sampleWith("03;RN1_BCKG;20;", "03;RN1_BCKG;900000;"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("\nRadon 1\t< Sd\t425 Bq/m³\t672\n"));
    r = activity(sampleWith("03;RN1_BCKG;20;", "03;RN1_BCKG;900000;") + " --json");
    EXPECT_THAT(r.out, HasSubstr("\"points\": 672, \"below_limit\": true}"));

    // Measures every three hours: 01:00 - 02:30 holds none.
    const fs::path sparse = scratch / "sparse.bm2";
    // Three measures, at 00:00, 03:00 and 06:00, follow a header with two entries replaced.
    write_bytes(sparse, sample_header_text({{45, "3"}, {46, "180"}}) +
                            crlf_lines({"MESURES", "1 5/3/19 0:0 6310686 7834160 74 597 58 55 25 0 0 ",
                                        "2 5/3/19 3:0 6310686 7834160 74 597 58 55 25 0 0 ",
                                        "3 5/3/19 6:0 6310686 7834160 74 597 58 55 25 0 0 "}));
    // The 1.5 h window passes the one-hour minimum but holds no measure. The text shows "Aucune
    // mesure" with 0 points, the JSON gives a null mean, and the limit is still computed.
    const std::string period = " --from '05/03/2019 01:00:00' --to '05/03/2019 02:30:00'";
    r = activity(quoted(sparse.string()) + period);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("\nRadon 1\tAucune mesure\t17 Bq/m³\t0\n"));
    r = activity(quoted(sparse.string()) + period + " --json");
    EXPECT_THAT(r.out, HasSubstr("{\"channel\": 1, \"unit\": \"Bq/m³\", \"mean\": null, \"limit\": "
                                 "16.88344337691482, \"points\": 0, \"below_limit\": false}"));
}

// Each row must fail with its status and message, on stderr only. Status 2 comes from arguments
// that cannot be parsed (31/11 is no date, pCi/l is no allowed unit, no file given). Status 1
// comes from periods or file contents that are refused.
TEST_F(ActivityCli, RefusedPeriodsAndConstantsExitWithAMessage) {
    const fs::path empty = scratch / "empty.bm2";
    write_bytes(empty, sample_header_text({{46, "60"}}) + crlf_lines({"MESURES"}));
    const std::string withoutMeasures = quoted(empty.string());
    struct Case {
        std::string arguments;
        int status;
        std::string message;
    };
    // Examples: 06:00 to 06:59:59 is one second short of an hour; 01/11 23:00 falls before the
    // first measure; 30/11 00:00 falls one hour after the last.
    const Case cases[] = {
        {sampleArgument + " --from '05/11/2026 06:00:00' --to '05/11/2026 06:59:59'", 1,
         "L'intervalle sélectionné est inférieur à 1 heure"},
        {sampleArgument + " --from '06/11/2026 06:00:00' --to '05/11/2026 06:00:00'", 1,
         "Le début de la période est postérieur à sa fin"},
        {sampleArgument + " --from '01/11/2026 23:00:00'", 1,
         "La période doit être comprise dans les mesures du fichier, du 02/11/2026 00:00:00 au "
         "29/11/2026 23:00:00"},
        {sampleArgument + " --to '30/11/2026 00:00:00'", 1, "La période doit être comprise"},
        {sampleWith("04;RN1_BCKG_TIME;48;", "04;RN1_BCKG_TIME;0;"), 1,
         "Temps de Détermination du Bruit de Fond : '0' doit être supérieur à 0 (entrée 04 de "
         "l'en-tête)"},
        {sampleWith("05;RN2_C;1.6;", "05;RN2_C;1,6;"), 1,
         "'1,6' n'est pas une valeur numérique correcte"},
        {sampleArgument + " --from '31/11/2026 00:00:00'", 2,
         "n'est pas une date et heure correcte"},
        {withoutMeasures, 1, "le fichier ne contient aucune mesure"},
        {sampleWith("57;PROBE_TYPE;3;", "57;PROBE_TYPE;0;"), 1,
         "Le type de sonde 0 n'a aucune voie radon : il n'y a pas d'activité à calculer"},
        {sampleArgument + " --unit pCi/l", 2, "Bq/m3 or Bq/l"},
        {"", 2, "no measurement file given"},
        {quoted((scratch / "missing.bm2").string()), 1, "missing.bm2"},
    };
    for (const Case& c : cases) {
        const CliOutput r = activity(c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments;
        EXPECT_THAT(r.err, HasSubstr(c.message)) << c.arguments;
        // An empty stdout shows that no partial result is printed before the refusal.
        EXPECT_EQ(r.out, "") << c.arguments;
    }
}

// Every zero point the loader placed enters the means, and is told on stderr and in the
// JSON: those of a numbering break (measure 600 of the sample taken out: the numbers break at
// line 660, and the 72 lines from there on are zero points), beside the break itself, and
// those of instants that do not read (200 lines dated 40/12/26).
struct ZeroPointFile {
    const char* name;
    std::function<void(const fs::path&)> write;
    std::vector<std::string> warnings; // "FILE" stands for the file's name
    // Lets gtest show a row by its name in failure messages instead of as raw bytes.
    friend void PrintTo(const ZeroPointFile& file, std::ostream* out) { *out << file.name; }
};
// The parameterized fixture reuses ActivityCli's scratch folder, home and activity().
class ActivityZeroPoints : public ActivityCli,
                           public ::testing::WithParamInterface<ZeroPointFile> {};

TEST_P(ActivityZeroPoints, AreToldOnStderrAndInTheJson) {
    // The double quotes in the name check that a warning naming the file is escaped in the JSON.
    const fs::path file = scratch / "mesure \"600\" perdue.bm2";
    GetParam().write(file);
    std::string err, json;
    for (std::string warning : GetParam().warnings) {
        // Only the first "FILE" in a warning is replaced with the real path.
        if (const size_t at = warning.find("FILE"); at != std::string::npos)
            warning.replace(at, 4, file.string());
        err += "talvex2-cli activity: " + warning + "\n";
        // After a backslash is inserted at q, the quote moves to q + 1, so the search resumes at q
        // + 2. Resuming at q + 1 would find the same quote again and never end.
        for (size_t q = warning.find('"'); q != std::string::npos; q = warning.find('"', q + 2))
            warning.insert(q, "\\");
        json += (json.empty() ? "\"" : ", \"") + warning + "\"";
    }

    CliOutput r = activity(quoted(file.string()));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, err);
    // Zero points lead to warnings but not to failure: the exit status stays 0.
    EXPECT_THAT(r.out, HasSubstr("\nRadon 1\t"));

    r = activity(quoted(file.string()) + " --json");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, err);
    EXPECT_THAT(r.out, ::testing::EndsWith("], \"warnings\": [" + json + "]}\n"));
    // The file still covers the full 671 hours, so the zero points stand in for measures without
    // shortening the period.
    EXPECT_THAT(r.out, ::testing::StartsWith("{\"from\": \"02/11/2026 00:00:00\", \"to\": "
                                             "\"29/11/2026 23:00:00\", \"hours\": 671, "
                                             "\"channels\": [{\"channel\": 1,"));
}

// The sample with the date of measures 301 to 500 unreadable.
void write_sample_with_unreadable_dates(const fs::path& file) {
    // For measure numbers 301 through 500, the first line starting with that number gets its date
    // field, up to the next space, replaced with 40/12/26. That makes 500 − 301 + 1 = 200 lines,
    // matching the 200 zero points expected.
    std::string text = read_bytes(fs::path(TALVEX2_SOURCE_DIR) / "packaging/samples/sample.bm2");
    for (int k = 301; k <= 500; ++k) {
        const std::string start = "\n" + std::to_string(k) + " ";
        const size_t at = text.find(start);
        // ASSERT_NE only returns from this void helper, and the test goes on with the file not
        // written.
        ASSERT_NE(at, std::string::npos) << k;
        const size_t date = at + start.size();
        text.replace(date, text.find(' ', date) - date, "40/12/26");
    }
    write_bytes(file, text);
}

// Each row's warnings come in the order stderr shows them: the load error, if any, then the
// channel 3 warning, then the count of zero points.
INSTANTIATE_TEST_SUITE_P(
    Files, ActivityZeroPoints,
    ::testing::Values(
        ZeroPointFile{"numbering_break", write_sample_without_measure_600,
                      {"FILE: Erreur de continuité. Recommencer la lecture. (ligne 660)",
                       "Radon 3 : voie non étalonnée, aucun résultat.",
                       "Attention : 72 point(s) à zéro placé(s) au chargement entrent dans les "
                       "moyennes."}},
        ZeroPointFile{"unreadable_instants", write_sample_with_unreadable_dates,
                      {"Radon 3 : voie non étalonnée, aucun résultat.",
                       "Attention : 200 point(s) à zéro placé(s) au chargement entrent dans les "
                       "moyennes."}}),
    [](const auto& info) { return std::string(info.param.name); });

// A period that holds none of them says nothing of them.
TEST_F(ActivityCli, APeriodBeforeTheZeroPointsHasNoWarning) {
    const fs::path file = scratch / "broken.bm2";
    write_sample_without_measure_600(file);
    // The period ends on 26/11 at 22:00. Only the continuity error and the channel 3 warning are
    // expected, with no count of zero points.
    const CliOutput r = activity(quoted(file.string()) +
                                 " --from '02/11/2026 00:00:00' --to '26/11/2026 22:00:00' --json");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "talvex2-cli activity: " + file.string() +
                         ": Erreur de continuité. Recommencer la lecture. (ligne 660)\n"
                         "talvex2-cli activity: Radon 3 : voie non étalonnée, aucun résultat.\n");
}
