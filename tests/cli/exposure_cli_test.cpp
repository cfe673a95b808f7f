// talvex2-cli exposure on the shipped sample (four weeks of hourly measures from Monday
// 02/11/2026): the French summary, the JSON object (a contract for scripts, keys and numbers
// exact), a file with a numbering break, and the refusals with their exit status. The
// figures were checked against the calculated values "convert --calc" writes, averaged by
// an independent script.
#include "cli/cli_process.h"
#include "support/test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace talvex::testing;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

class ExposureCli : public ::testing::Test {
  protected:
    ExposureCli() {
        fs::create_directories(home);
        fs::copy_file(fs::path(TALVEX2_SOURCE_DIR) / "packaging/Talvex2.ini", home / "Talvex2.ini");
    }

    CliOutput exposure(const std::string& arguments) {
        return run_cli("exposure", arguments, home, scratch.path());
    }

    // The sample with one text replaced.
    std::string sampleWith(const std::string& text, const std::string& replacement) {
        std::string bytes = read_bytes(sample);
        const size_t at = bytes.find(text);
        EXPECT_NE(at, std::string::npos) << text;
        bytes.replace(at, text.size(), replacement);
        const fs::path file = scratch / "changed.bm2";
        write_bytes(file, bytes);
        return quoted(file.string());
    }

    ScratchDir scratch;
    fs::path home = scratch / "install";
    fs::path sample = fs::path(TALVEX2_SOURCE_DIR) / "packaging/samples/sample.bm2";
    std::string sampleArgument = quoted(sample.string());
};

} // namespace

// What the sample's probe gives no result for, or a result to confirm: its channel 3 has a
// coefficient of 0, and it was measured in November 2026, past its maintenance due in June.
const std::string SampleWarnings[] = {
    "Radon 3 : voie non étalonnée, aucun résultat.",
    "Maintenance de la sonde dépassée depuis 06/2026 : le résultat est à confirmer."};

TEST_F(ExposureCli, FrenchSummaryOfEachChannelWithItsHourlyProfile) {
    const CliOutput r = exposure(sampleArgument);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "talvex2-cli exposure: " + SampleWarnings[0] + "\ntalvex2-cli exposure: " +
                         SampleWarnings[1] + "\n");
    EXPECT_THAT(r.out, StartsWith("Fichier : " + sample.string() +
                                  "\n"
                                  "Période : du 02/11/2026 00:00:00 au 29/11/2026 23:00:00\n"
                                  "Horaire d'occupation : lu-ve 08:00-18:00\n"
                                  "Niveau de référence : 300 Bq/m³\n"
                                  "\n"
                                  "Radon 1\n"
                                  "  Mesures : 672 (points exclus : 0)\n"
                                  "  Moyenne : 141 Bq/m³\n"
                                  "  Moyenne pendant l'occupation : 195 Bq/m³ (200 mesures)\n"
                                  "  Moyenne hors occupation : 118 Bq/m³ (472 mesures)\n"
                                  "  Rapport occupation / moyenne : 1.38\n"
                                  "  Valeur la plus haute : 297 Bq/m³ le 10/11/2026 10:00:00\n"
                                  "  Au-dessus du niveau de référence : 0.0 % des mesures\n"
                                  "  Profil horaire, moyenne (mesures) :\n"
                                  "    Heure   Semaine               Week-end\n"
                                  "    00 h    65 Bq/m³ (20)         68 Bq/m³ (8)\n"
                                  "    01 h    79 Bq/m³ (20)         74 Bq/m³ (8)\n"));
    // 78.55 and 52.125 on the last line of the profile.
    EXPECT_THAT(r.out, HasSubstr("    23 h    55 Bq/m³ (20)         52 Bq/m³ (8)\n\nRadon 2\n"));
    EXPECT_THAT(r.out,
                HasSubstr("\nRadon 2\n  Mesures : 672 (points exclus : 0)\n  Moyenne : 148 Bq/m³\n"
                          "  Moyenne pendant l'occupation : 205 Bq/m³ (200 mesures)\n"
                          "  Moyenne hors occupation : 124 Bq/m³ (472 mesures)\n"
                          "  Rapport occupation / moyenne : 1.38\n"
                          "  Valeur la plus haute : 312 Bq/m³ le 10/11/2026 10:00:00\n"
                          "  Au-dessus du niveau de référence : 0.1 % des mesures\n"));
    // Channel 3 has a coefficient of 0: its concentration is 0 whatever it counts, which is
    // no result.
    EXPECT_THAT(r.out, Not(HasSubstr("Radon 3")));
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 4 + 2 * (1 + 10 + 24));
}

TEST_F(ExposureCli, JsonHasTheKeysInOrderAndTheNumbersUnrounded) {
    const CliOutput r =
        exposure(sampleArgument + " --schedule 'lu-ve 08:00-18:00' --reference 200 --json");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(
        r.out,
        StartsWith("{\"file\": \"" + sample.string() +
                   "\", \"from\": \"02/11/2026 00:00:00\", \"to\": \"29/11/2026 23:00:00\", "
                   "\"schedule\": \"lu-ve 08:00-18:00\", \"reference\": 200, \"channels\": "
                   "[{\"channel\": 1, \"measures\": 672, \"excluded\": 0, \"mean\": "
                   "141.22767857142858, \"occupied\": {\"measures\": 200, \"mean\": 195.285}, "
                   "\"unoccupied\": {\"measures\": 472, \"mean\": 118.32203389830508}, "
                   "\"ratio\": 1.3827671882408723, \"max\": {\"value\": 297, \"instant\": "
                   "\"10/11/2026 10:00:00\"}, \"above_reference\": 0.23214285714285715, "
                   "\"profile\": {\"weekday\": [{\"measures\": 20, \"mean\": 65}, "
                   "{\"measures\": 20, \"mean\": 78.55}, "));
    EXPECT_THAT(
        r.out,
        HasSubstr("{\"measures\": 8, \"mean\": 52.125}]}}, {\"channel\": 2, \"measures\": 672, "
                  "\"excluded\": 0, \"mean\": 148.2797619047619, \"occupied\": "
                  "{\"measures\": 200, \"mean\": 205.01}, \"unoccupied\": {\"measures\": "
                  "472, \"mean\": 124.24152542372882}, \"ratio\": 1.3825892176147083, "
                  "\"max\": {\"value\": 312, \"instant\": \"10/11/2026 10:00:00\"}, "
                  "\"above_reference\": 0.28125, "));
    // No channel 3: the warnings say why.
    EXPECT_THAT(r.out, Not(HasSubstr("{\"channel\": 3")));
    EXPECT_THAT(r.out, ::testing::EndsWith("}}], \"warnings\": [\"" + SampleWarnings[0] +
                                           "\", \"" + SampleWarnings[1] + "\"]}\n"));
    // 24 hours on weekdays and at the weekend for each of the two channels.
    size_t hours = 0;
    for (size_t at = r.out.find("{\"measures\": "); at != std::string::npos;
         at = r.out.find("{\"measures\": ", at + 1))
        ++hours;
    EXPECT_EQ(hours, 2 * (2 + 48));

    // A file name is a JSON string like any text.
    const fs::path odd = scratch / "site \"B\"\\cave.bm2";
    fs::copy_file(sample, odd);
    const CliOutput named = exposure(quoted(odd.string()) + " --json");
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_THAT(named.out, StartsWith("{\"file\": \"" + scratch.path().string() +
                                      "/site \\\"B\\\"\\\\cave.bm2\", "));
}

TEST_F(ExposureCli, ANumberingBreakIsLeftOutCountedAndWarnedOf) {
    // Measure 10 (Monday 09:00, line 70) carries the number 11: the loader puts a zero point
    // there and the next line meets the numbering again.
    const std::string file = sampleWith("\n10 2/11/26 9:0 ", "\n11 2/11/26 9:0 ");
    CliOutput r = exposure(file + " --to '02/11/2026 23:59:59' --json");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("{\"channel\": 1, \"measures\": 23, \"excluded\": 1, "));
    EXPECT_THAT(r.out, HasSubstr("\"occupied\": {\"measures\": 9, "));
    EXPECT_THAT(r.out,
                HasSubstr("], \"warnings\": [\"Erreur de continuité. Recommencer la lecture. "
                          "(ligne 70)\", \"" +
                          SampleWarnings[0] + "\", \"" + SampleWarnings[1] +
                          "\", \"1 point(s) placé(s) à zéro par le chargeur (rupture "
                          "de numérotation ou instant illisible) laissé(s) de côté\"]}\n"));
    EXPECT_THAT(r.err, HasSubstr("Erreur de continuité. Recommencer la lecture. (ligne 70)"));

    r = exposure(file);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("  Mesures : 671 (points exclus : 1)\n"));
}

TEST_F(ExposureCli, RefusalsExitWithAMessageAndNothingOnStandardOutput) {
    write_bytes(scratch / "no-radon.ini", "[SENSORS]\r\ntype3=56\r\n");
    write_bytes(scratch / "radon3.ini", "[SENSORS]\r\ntype3=4\r\n");
    struct Case {
        std::string arguments;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {sampleArgument + " --from '02/11/2026 00:30:00' --to '02/11/2026 00:45:00'", 1,
         "talvex2-cli exposure: Aucune mesure dans la période"},
        {sampleArgument + " --from '30/11/2026 00:00:00'", 1, "Aucune mesure dans la période"},
        {sampleArgument + " --from '06/11/2026 06:00:00' --to '05/11/2026 06:00:00'", 1,
         "Le début de la période est postérieur à sa fin"},
        {sampleArgument + " --settings " + quoted((scratch / "no-radon.ini").string()), 1,
         "Le type de sonde n'a aucune voie radon"},
        // Only the uncalibrated channel 3: no result at all.
        {sampleArgument + " --settings " + quoted((scratch / "radon3.ini").string()), 1,
         "talvex2-cli exposure: Radon 3 : voie non étalonnée, aucun résultat.\n"
         "talvex2-cli exposure: Aucune voie radon de la sonde n'est étalonnée : il n'y a aucun "
         "résultat\n"},
        {sampleArgument + " --json --uncertainty", 2, "--uncertainty adds to the text output"},
        {quoted((scratch / "missing.bm2").string()), 1, "missing.bm2"},
        {sampleArgument + " --schedule 'lu-ve 08:00-18:00; sa 9h-12h'", 2, "'9h-12h'"},
        {sampleArgument + " --schedule 'lu-vx 08:00-18:00'", 2, "'lu-vx'"},
        {sampleArgument + " --reference 0", 2, "--reference '0'"},
        {sampleArgument + " --reference abc", 2, "--reference 'abc'"},
        {sampleArgument + " --reference ''", 2, "--reference ''"},
        {sampleArgument + " --schedule ''", 2, "L'horaire d'occupation est vide"},
        {sampleArgument + " --from '31/11/2026 00:00:00'", 2,
         "n'est pas une date et heure correcte"},
        {sampleArgument + " --site Lyon", 2, "unknown option '--site'"},
        {sampleArgument + " --reference", 2, "--reference needs a value"},
        {"", 2, "no measurement file given"},
    };
    for (const Case& c : cases) {
        const CliOutput r = exposure(c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments;
        EXPECT_THAT(r.err, HasSubstr(c.message)) << c.arguments;
        EXPECT_EQ(r.out, "") << c.arguments;
    }
}

TEST_F(ExposureCli, MaintenanceOverdueAtThePeriodsEndIsToldOnStderr) {
    // Maintained in 06/2026: the next one is due in 06/2027, after the sample's November
    // 2026; with an interval of 0 years it was due in 06/2025, long before.
    const std::string before = sampleWith("38;LAST_MAINT_Y;25;", "38;LAST_MAINT_Y;26;");
    CliOutput r = exposure(before);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, Not(HasSubstr("Maintenance")));
    r = exposure(sampleWith("40;INT_MAINT;1;", "40;INT_MAINT;0;") + " --json");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("talvex2-cli exposure: Maintenance de la sonde dépassée depuis "
                                 "06/2025 : le résultat est à confirmer.\n"));
}

TEST_F(ExposureCli, UncertaintyAddsOneLinePerChannelToTheText) {
    // Radon 1 over the sample: n = 672 hourly measures, T = 672 x 60 / 60 = 672 h, the raw
    // counts add up to N = 76702, B = 20 over Tb = 48 h, C = 1.5, A = 141.2276786.
    // u(r) = sqrt(76702 / 672² + 20 / 48) = sqrt(0.1698507 + 0.4166667) = 0.7658444;
    // C u(r) = 1.1487666; A u_cal = 14.1227679 (10 %);
    // u = sqrt(1.3196648 + 199.4526 ) = 14.169412, U = 28.34: "141 ± 28".
    // Radon 2: N = 74373, B = 18, C = 1.6, A = 148.2797619: u(r) = 0.7346384,
    // C u(r) = 1.1754215, A u_cal = 14.8279762, u = 14.874491, U = 29.75: "148 ± 30".
    CliOutput r = exposure(sampleArgument + " --uncertainty");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("  Moyenne : 141 Bq/m³\n"
                                 "  Incertitude : 141 ± 28 Bq/m³ (k = 2)\n"
                                 "  Moyenne pendant l'occupation : "));
    EXPECT_THAT(r.out, HasSubstr("  Moyenne : 148 Bq/m³\n"
                                 "  Incertitude : 148 ± 30 Bq/m³ (k = 2)\n"));
    const CliOutput plain = exposure(sampleArgument);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'),
              std::count(plain.out.begin(), plain.out.end(), '\n') + 2);

    // Without the calibration term, only counting: U = 2 x 1.1487666 = 2.30 and
    // 2 x 1.1754215 = 2.35.
    write_bytes(scratch / "lab.ini",
                read_bytes(home / "Talvex2.ini") + "\r\n[REPORT]\r\nCalibrationUncertainty=0\r\n");
    r = exposure(sampleArgument + " --uncertainty --settings " +
                 quoted((scratch / "lab.ini").string()));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("  Incertitude : 141 ± 2 Bq/m³ (k = 2)\n"));
    EXPECT_THAT(r.out, HasSubstr("  Incertitude : 148 ± 2 Bq/m³ (k = 2)\n"));

    // A setting that is no percentage is refused, not taken for the default.
    write_bytes(scratch / "wrong.ini",
                read_bytes(home / "Talvex2.ini") + "\r\n[REPORT]\r\nCalibrationUncertainty=dix\r\n");
    r = exposure(sampleArgument + " --uncertainty --settings " +
                 quoted((scratch / "wrong.ini").string()));
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("CalibrationUncertainty"));
    EXPECT_EQ(r.out, "");
}
