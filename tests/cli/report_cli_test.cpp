// talvex2-cli report on the shipped sample, written offscreen as a PDF: its text read back
// with pdftotext holds the probe, the site, the period and every figure exactly as
// "talvex2-cli exposure" prints it with the same options; its two A4 pages rendered with
// pdftoppm show the charts in their colours; the refusals and a failed write leave no file.
#include "cli/cli_process.h"
#include "support/test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <regex>

using namespace talvex::testing;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// A page rendered by pdftoppm as a binary PPM: its size and its RGB pixels.
struct Picture {
    int width = 0, height = 0;
    std::string rgb;

    explicit Picture(const fs::path& file) {
        const std::string bytes = read_bytes(file);
        int maximum = 0, consumed = 0;
        if (std::sscanf(bytes.c_str(), "P6 %d %d %d%n", &width, &height, &maximum, &consumed) == 3)
            rgb = bytes.substr(static_cast<size_t>(consumed) + 1);
    }
    // Pixels within `tolerance` of a colour on every component.
    long count(int r, int g, int b, int tolerance = 40) const {
        return count_if([&](int pr, int pg, int pb) {
            return std::abs(pr - r) <= tolerance && std::abs(pg - g) <= tolerance &&
                   std::abs(pb - b) <= tolerance;
        });
    }
    // Pixels where one component stands out of the two others by `margin`: the thin lines of
    // the curves are blended with the white page around them.
    long dominated_by(int component, int margin) const {
        return count_if([&](int pr, int pg, int pb) {
            const int c[3] = {pr, pg, pb};
            return c[component] >= c[(component + 1) % 3] + margin &&
                   c[component] >= c[(component + 2) % 3] + margin;
        });
    }

    template <class Test> long count_if(Test test) const {
        long n = 0;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3)
            if (test(static_cast<unsigned char>(rgb[i]), static_cast<unsigned char>(rgb[i + 1]),
                     static_cast<unsigned char>(rgb[i + 2])))
                ++n;
        return n;
    }
};

// The figures of an exposure summary: every value after " : " on its lines, as printed.
std::vector<std::string> summary_figures(const std::string& summary) {
    std::vector<std::string> figures;
    const std::regex figure(
        R"((\d+ Bq/m³|\d+\.\d{2}(?!\d)|\d+\.\d %|\d\d/\d\d/\d{4} \d\d:\d\d:\d\d))");
    for (std::sregex_iterator it(summary.begin(), summary.end(), figure), end; it != end; ++it)
        figures.push_back(it->str());
    return figures;
}

class ReportCli : public ::testing::Test {
  protected:
    ReportCli() {
        fs::create_directories(home);
        fs::copy_file(fs::path(TALVEX2_SOURCE_DIR) / "packaging/Talvex2.ini", home / "Talvex2.ini");
    }

    void SetUp() override {
        if (!cli_has_report())
            GTEST_SKIP() << NoReport;
    }

    CliOutput run(const std::string& command, const std::string& arguments) {
        return run_cli(command, arguments, home, scratch.path());
    }

    std::string pdfText() const {
        return output_of("pdftotext -layout " + quoted(pdf.string()) + " -");
    }

    ScratchDir scratch;
    fs::path home = scratch / "install";
    fs::path sample = fs::path(TALVEX2_SOURCE_DIR) / "packaging/samples/sample.bm2";
    std::string sampleArgument = quoted(sample.string());
    fs::path pdf = scratch / "rapport.pdf";
};

std::string this_year() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::to_string(local.tm_year + 1900);
}

} // namespace

TEST_F(ReportCli, HoldsTheProbeThePeriodAndEveryFigureAsExposurePrintsIt) {
    const std::string options = " --from '05/11/2026 06:00:00' --to '19/11/2026 18:00:00' "
                                "--schedule 'lu-ve 08:00-12:00,13:30-17:30' --reference 200";
    const CliOutput written =
        run("report",
            sampleArgument + options + " --site 'École Jules Ferry' -o " + quoted(pdf.string()));
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(written.err, "talvex2-cli report: Radon 3 : voie non étalonnée, aucun résultat.\n"
                           "talvex2-cli report: Maintenance de la sonde dépassée depuis 06/2026 : "
                           "le résultat est à confirmer.\n"
                           "talvex2-cli report: " +
                               pdf.string() + " (rapport n° " + this_year() + "-0001)\n");
    // Without --archive nor [ARCHIVE] Url=, the number is the default archive's, in the
    // installation folder; the next report takes the next one.
    EXPECT_TRUE(fs::exists(home / "archive.sqlite"));
    const CliOutput again =
        run("report", sampleArgument + " -o " + quoted((scratch / "encore.pdf").string()));
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_THAT(again.err, HasSubstr(" (rapport n° " + this_year() + "-0002)\n"));

    const std::string text = pdfText();
    for (const char* expected :
         {"Rapport de mesure du radon", "Sonde n° 0142, type 3, version du programme 2.4",
          "Dernière maintenance : 06/2025 — prochaine maintenance : 06/2026",
          "Lieu : École Jules Ferry",
          "Période : du 05/11/2026 06:00:00 au 19/11/2026 18:00:00 (14 j 12 h 0 m), 349 mesures",
          "Horaire d'occupation : lu-ve 08:00-12:00,13:30-17:30\nNiveau de référence : 200 Bq/m³\n",
          "Limite de détection (Sd)", "Humidité remplacée : 1", "672 mesures chargées",
          "page 1 / 2", "page 2 / 2"})
        EXPECT_THAT(text, HasSubstr(expected));

    const CliOutput summary = run("exposure", sampleArgument + options);
    ASSERT_EQ(summary.status, 0) << summary.err;
    // Past the heading, the profile lines aside: the channels' figures.
    const std::string channels = summary.out.substr(summary.out.find("\nRadon 1\n"));
    std::string figuresOnly;
    for (size_t at = 0; at < channels.size();) {
        const size_t end = channels.find('\n', at);
        const std::string line = channels.substr(at, end - at);
        if (!line.starts_with("    "))
            figuresOnly += line + "\n";
        at = end == std::string::npos ? channels.size() : end + 1;
    }
    const std::vector<std::string> figures = summary_figures(figuresOnly);
    // Seven per channel; channel 3 is not calibrated and gives none.
    ASSERT_EQ(figures.size(), 2u * 7);
    for (const std::string& figure : figures)
        EXPECT_THAT(text, HasSubstr(figure)) << figure;
    // The table's rows, channel by channel, as the summary gives them.
    EXPECT_THAT(text, ::testing::ContainsRegex(
                          "Moyenne pendant l'occupation +\\S+ Bq/m³ +\\S+ Bq/m³\n"));
    EXPECT_THAT(text, HasSubstr("Radon 1 : moyenne de "));
}

// The text of the report with every run of blanks and line breaks made one blank and the
// ligature pdftotext reads for "fi" written as two letters: a sentence reads whole wherever
// the page wraps it.
std::string flat(const std::string& text) {
    std::string letters = text;
    for (size_t at = letters.find("\uFB01"); at != std::string::npos; at = letters.find("\uFB01"))
        letters.replace(at, 3, "fi");
    return std::regex_replace(letters, std::regex("\\s+"), " ");
}

TEST_F(ReportCli, SaysWhereAFigureIsNoResultAndGivesTheUncertainty) {
    ASSERT_EQ(run("report", sampleArgument + " -o " + quoted(pdf.string())).status, 0);
    std::string text = flat(pdfText());
    // Channel 3 has a coefficient of 0: no column, no conclusion, one sentence. The probe
    // was due for maintenance in June 2026 and measured in November.
    EXPECT_THAT(text, HasSubstr("Radon 3 : voie non étalonnée, aucun résultat."));
    EXPECT_EQ(text.find("Radon 3"), text.rfind("Radon 3"));
    EXPECT_THAT(text, HasSubstr("Maintenance de la sonde dépassée depuis 06/2026 : le résultat "
                                "est à confirmer."));
    // The means with U = 2u, as "talvex2-cli exposure --uncertainty" computes them.
    EXPECT_THAT(text, HasSubstr("Moyenne 141 ± 28 Bq/m³ (k = 2) 148 ± 30 Bq/m³ (k = 2)"));
    // 28 days: a firm conclusion.
    EXPECT_THAT(text, Not(HasSubstr("indicatif")));

    // A weekend of 47 hours, and one of 48.
    const std::string weekend = " --from '06/11/2026 18:00:00' --to '08/11/2026 17:00:00'";
    ASSERT_EQ(run("report", sampleArgument + weekend + " -o " + quoted(pdf.string())).status, 0);
    EXPECT_THAT(flat(pdfText()),
                HasSubstr("La mesure a duré 1 j 23 h 0 m, moins que la durée minimale de 48 "
                          "heures : le résultat n'est qu'indicatif, la concentration du radon "
                          "variant d'un jour à l'autre."));
    ASSERT_EQ(run("report", sampleArgument + " --from '06/11/2026 18:00:00' --to "
                                             "'08/11/2026 18:00:00' -o " +
                                quoted(pdf.string()))
                  .status,
              0);
    EXPECT_THAT(pdfText(), Not(HasSubstr("indicatif")));
    // The laboratory's own minimum.
    write_bytes(home / "Talvex2.ini",
                read_bytes(home / "Talvex2.ini") + "\r\n[REPORT]\r\nMinimumHours=24\r\n");
    ASSERT_EQ(run("report", sampleArgument + weekend + " -o " + quoted(pdf.string())).status, 0);
    EXPECT_THAT(pdfText(), Not(HasSubstr("indicatif")));
}

TEST_F(ReportCli, TwoA4PagesWithTheirCharts) {
    ASSERT_EQ(run("report", sampleArgument + " -o " + quoted(pdf.string())).status, 0);
    const std::string info = output_of("pdfinfo " + quoted(pdf.string()));
    EXPECT_THAT(info, HasSubstr("Pages:           2\n"));
    EXPECT_THAT(info, HasSubstr("Page size:       595 x 842 pts (A4)"));
    EXPECT_THAT(info, HasSubstr("Title:           Rapport de mesure du radon"));

    ASSERT_EQ(std::system(("pdftoppm -r 100 " + quoted(pdf.string()) + " " +
                           quoted((scratch / "page").string()))
                              .c_str()),
              0);
    const Picture first(scratch / "page-1.ppm");
    const Picture second(scratch / "page-2.ppm");
    ASSERT_FALSE(first.rgb.empty());
    ASSERT_FALSE(second.rgb.empty());
    EXPECT_FALSE(fs::exists(scratch / "page-3.ppm"));
    // Page 1: the reference level in red, radon 1 in blue and radon 2 in green.
    EXPECT_GT(first.dominated_by(0, 100), 200);
    EXPECT_GT(first.dominated_by(2, 40), 200);
    EXPECT_GT(first.dominated_by(1, 30), 200);
    // Page 2: the weekday and the weekend bars, and the reference level.
    EXPECT_GT(second.count(70, 130, 180), 1000);
    EXPECT_GT(second.count(230, 140, 40), 1000);
    EXPECT_GT(second.dominated_by(0, 100), 3 * 200);
}

TEST_F(ReportCli, RefusalsAndFailuresWriteNoFile) {
    struct Case {
        std::string arguments;
        int status;
        std::string message;
    };
    const std::string to = " -o " + quoted(pdf.string());
    write_bytes(scratch / "radon3.ini", "[SENSORS]\r\ntype3=4\r\n");
    const Case cases[] = {
        {sampleArgument + " --from '05/11/2026 06:00:00' --to '05/11/2026 06:30:00'" + to, 1,
         "L'intervalle sélectionné est inférieur à 1 heure"},
        {sampleArgument + " --from '02/11/2026 00:30:00' --to '02/11/2026 00:45:00'" + to, 1,
         "Aucune mesure dans la période"},
        {sampleArgument + " -o " + sampleArgument, 1, "sample.bm2"},
        {sampleArgument + " -o " + quoted((scratch / "missing" / "r.pdf").string()), 1,
         "missing/r.pdf"},
        {sampleArgument + " --schedule 'lu 8-18'" + to, 2, "'8-18'"},
        {sampleArgument + " --reference ''" + to, 2, "--reference ''"},
        {sampleArgument + " --json" + to, 2, "unknown option '--json'"},
        {sampleArgument + " --uncertainty" + to, 2, "unknown option '--uncertainty'"},
        // Channel 3 alone, which is not calibrated.
        {sampleArgument + " --settings " + quoted((scratch / "radon3.ini").string()) + to, 1,
         "Aucune voie radon de la sonde n'est étalonnée"},
        {sampleArgument, 2, "no report file given"},
    };
    const std::string original = read_bytes(sample);
    for (const Case& c : cases) {
        const CliOutput r = run("report", c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments;
        EXPECT_THAT(r.err, HasSubstr(c.message)) << c.arguments;
        EXPECT_EQ(r.out, "") << c.arguments;
        EXPECT_FALSE(fs::exists(pdf)) << c.arguments;
    }
    EXPECT_EQ(read_bytes(sample), original);
    for (const auto& entry : fs::directory_iterator(scratch.path()))
        EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
}
