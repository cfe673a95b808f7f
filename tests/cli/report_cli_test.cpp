// talvex2-cli report on the shipped sample, written offscreen as a PDF: its text read back
// with pdftotext holds the laboratory, the measurement's subject, the probe, the period and
// every figure as "talvex2-cli exposure" prints it with the same options (the decimal point
// written as a comma); its fonts embedded as subsets and its size small; its two A4 pages
// rendered with pdftoppm show the logo and the charts in their colours; the refusals and a
// failed write leave no file.
#include "cli/cli_process.h"
#include "support/test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <regex>
#include <sstream>

using namespace talvex::testing;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// A page rendered by pdftoppm as a binary PPM: its size and its RGB pixels.
struct Picture {
    int width = 0, height = 0;
    std::string rgb;

    Picture() = default;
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

    // The rows from `top` to `bottom` (excluded) alone.
    Picture rows(int top, int bottom) const {
        Picture part;
        part.width = width;
        part.height = bottom - top;
        part.rgb = rgb.substr(static_cast<size_t>(top) * width * 3,
                              static_cast<size_t>(bottom - top) * width * 3);
        return part;
    }
    // The columns from `left` to `right` (excluded) alone.
    Picture columns(int left, int right) const {
        Picture part;
        part.width = right - left;
        part.height = height;
        for (int y = 0; y < height; ++y)
            part.rgb += rgb.substr((static_cast<size_t>(y) * width + left) * 3,
                                   static_cast<size_t>(right - left) * 3);
        return part;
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

// The figures of an exposure summary: every value after " : " on its lines, as the report
// writes it: with a decimal comma, and the mean with its uncertainty ("141 ± ").
std::vector<std::string> summary_figures(const std::string& summary) {
    std::vector<std::string> figures;
    const std::regex figure(
        R"((\d+ Bq/m³|\d+\.\d{2}(?!\d)|\d+\.\d %|\d\d/\d\d/\d{4} \d\d:\d\d:\d\d))");
    for (std::sregex_iterator it(summary.begin(), summary.end(), figure), end; it != end; ++it) {
        std::string written = std::regex_replace(it->str(), std::regex("\\."), ",");
        const std::string before = summary.substr(0, static_cast<size_t>(it->position()));
        if (before.ends_with("  Moyenne : "))
            written = written.substr(0, written.find(' ')) + " ± ";
        figures.push_back(written);
    }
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
          "Période : du 05/11/2026 06:00:00 au 19/11/2026 18:00:00 (14 jours 12 heures), 349 "
          "mesures",
          "Horaire d'occupation : lu-ve 08:00-12:00,13:30-17:30\nNiveau de référence : 200 Bq/m³\n",
          "Limite de détection (Sd)", "Mesures valides : 349 sur 349 ; aucune interruption",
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
    // One conclusion for the place: its highest channel.
    EXPECT_THAT(text, HasSubstr("Radon 2 : moyenne de "));
    EXPECT_THAT(text, Not(::testing::ContainsRegex("Radon 1 : moyenne de [0-9]")));
}

// The text of the report with every run of blanks and line breaks made one blank and the
// ligatures pdftotext reads for "ff", "fi" and "fl" written as letters: a sentence reads
// whole wherever the page wraps it.
std::string flat(const std::string& text) {
    std::string letters = text;
    for (const auto& [ligature, written] :
         {std::pair{"\uFB00", "ff"}, {"\uFB01", "fi"}, {"\uFB02", "fl"}})
        for (size_t at = letters.find(ligature); at != std::string::npos;
             at = letters.find(ligature))
            letters.replace(at, 3, written);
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
                HasSubstr("La mesure a duré 1 jour 23 heures, moins que la durée minimale de 48 "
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
    // Page 1 is text: no chart, no colour but the black of the texts.
    EXPECT_LT(first.dominated_by(0, 100) + first.dominated_by(1, 30) + first.dominated_by(2, 40),
              50);
    // Page 2, its top: the concentration, the reference level in red, radon 1 in blue and
    // radon 2 in green.
    const Picture concentration = second.rows(0, second.height * 3 / 10);
    EXPECT_GT(concentration.dominated_by(0, 100), 200);
    EXPECT_GT(concentration.dominated_by(2, 40), 200);
    EXPECT_GT(concentration.dominated_by(1, 30), 200);
    EXPECT_EQ(concentration.count(70, 130, 180, 10), 0);
    // Below it: the weekday and the weekend bars, and the reference level.
    const Picture profiles = second.rows(second.height * 3 / 10, second.height);
    EXPECT_GT(profiles.count(70, 130, 180), 1000);
    EXPECT_GT(profiles.count(230, 140, 40), 1000);
    EXPECT_GT(profiles.dominated_by(0, 100), 2 * 200);
}

TEST_F(ReportCli, RefusalsAndFailuresWriteNoFile) {
    struct Case {
        std::string arguments;
        int status;
        std::string message;
    };
    const std::string to = " -o " + quoted(pdf.string());
    write_bytes(scratch / "radon3.ini", "[SENSORS]\r\ntype3=4\r\n");
    const std::string sensors = read_bytes(home / "Talvex2.ini");
    write_bytes(scratch / "no-logo.ini", sensors + "\r\n[REPORT]\r\nLogo=missing.png\r\n");
    write_bytes(scratch / "junk-logo.ini", sensors + "\r\n[REPORT]\r\nLogo=logo.png\r\n");
    write_bytes(scratch / "junk-svg.ini", sensors + "\r\n[REPORT]\r\nLogo=logo.svg\r\n");
    write_bytes(scratch / "logo.png", "not a picture");
    write_bytes(scratch / "logo.svg", "<svg");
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
        // A laboratory's logo that is not there, or is no picture.
        {sampleArgument + " --settings " + quoted((scratch / "no-logo.ini").string()) + to, 1,
         "Le logo du laboratoire (section REPORT, clé Logo du fichier de réglages) ne peut pas "
         "être lu : Impossible d'ouvrir le fichier"},
        {sampleArgument + " --settings " + quoted((scratch / "junk-logo.ini").string()) + to, 1,
         "logo.png n'est pas une image PNG"},
        {sampleArgument + " --settings " + quoted((scratch / "junk-svg.ini").string()) + to, 1,
         "logo.svg n'est pas un dessin SVG"},
        {sampleArgument + to + " --client", 2, "--client needs a value"},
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

// A report as a laboratory hands it to its client: who signs it, for whom, where and by
// whom the measurement was made, the numbers as a French reader writes them, fonts embedded
// as subsets and a file small enough to mail.
TEST_F(ReportCli, ALaboratorysReportOfAMeasurement) {
    ASSERT_EQ(std::system(
                  ("convert -size 120x60 xc:'rgb(200,0,0)' " + quoted((home / "logo.png").string()))
                      .c_str()),
              0);
    write_bytes(home / "Talvex2.ini",
                read_bytes(home / "Talvex2.ini") +
                    "\r\n[REPORT]\r\nLaboratoire=Laboratoire Radon Est\r\n"
                    "Adresse=12 rue des Mines, 54000 Nancy\r\nLogo=logo.png\r\n"
                    "Operateur=Paul Durand\r\n");
    const std::string subject =
        " --client 'Mairie de Nancy' --address '1 place Stanislas, 54000 Nancy' --site 'École "
        "Jules Ferry' --building A --floor '1er' --room 'Salle 12' --conditions 'Chauffage en "
        "marche, fenêtres fermées'";
    const CliOutput written =
        run("report",
            sampleArgument + subject + " --operator 'Jeanne Martin' -o " + quoted(pdf.string()));
    ASSERT_EQ(written.status, 0) << written.err;
    const std::string text = flat(pdfText());
    const std::string today = output_of("date +%d/%m/%Y").substr(0, 10);
    for (const std::string& expected : std::vector<std::string>{
             "Laboratoire Radon Est", "12 rue des Mines, 54000 Nancy",
             "Rapport de mesure du radon Mesure Client : Mairie de Nancy Adresse : 1 place "
             "Stanislas, 54000 Nancy Lieu : École Jules Ferry Bâtiment : A — Étage : 1er — "
             "Pièce : Salle 12 Opérateur : Jeanne Martin Conditions observées : Chauffage en "
             "marche, fenêtres fermées",
             "Période : du 02/11/2026 00:00:00 au 29/11/2026 23:00:00 (27 jours 23 heures), 672 "
             "mesures",
             "Appareil de mesure Sonde n° 0142, type 3, version du programme 2.4",
             "Maintenance de la sonde dépassée depuis 06/2026 : le résultat est à confirmer.",
             "avec un moniteur actif, une mesure toutes les 60 minutes.", "étalonnage (10 %)",
             "Moyenne 141 ± 28 Bq/m³ (k = 2) 148 ± 30 Bq/m³ (k = 2)",
             "Rapport occupation / moyenne 1,38 1,38",
             "Temps au-dessus de la référence 0,0 % 0,1 %",
             "Conclusion Radon 2 : moyenne de 148 ± 30 Bq/m³ (k = 2), inférieure au niveau de "
             "référence de 300 Bq/m³. Radon 3 : voie non étalonnée, aucun résultat.",
             "Concentration en radon sur la période : moyenne et plage de chaque jour",
             "Qualité des données Mesures valides : 672 sur 672 ; aucune interruption",
             "Signature Opérateur : Jeanne Martin Date : " + today + " Signature :"})
        EXPECT_THAT(text, HasSubstr(expected)) << expected;
    // One conclusion; no advice while the level is not exceeded.
    EXPECT_THAT(text, Not(::testing::ContainsRegex("Radon 1 : moyenne de [0-9]")));
    EXPECT_THAT(text, Not(HasSubstr("recommandé")));
    // The number the archive in use issued, on both pages.
    EXPECT_THAT(text, ::testing::ContainsRegex("Rapport n° [0-9]{4}-[0-9]{4} .*page 1 / 2.*"
                                               "Rapport n° [0-9]{4}-[0-9]{4} .*page 2 / 2"));

    // The fonts are subsets, and the sample's report is small.
    const std::string fonts = output_of("pdffonts " + quoted(pdf.string()));
    std::istringstream lines(fonts);
    std::string line;
    int embedded = 0;
    while (std::getline(lines, line))
        if (line.find("CID TrueType") != std::string::npos) {
            ++embedded;
            EXPECT_THAT(line, ::testing::ContainsRegex("^[A-Z]{6}\\+\\S+ .* yes +yes +yes "))
                << line;
        }
    EXPECT_GE(embedded, 2) << fonts;
    EXPECT_LT(fs::file_size(pdf), 200u * 1024);
    EXPECT_EQ(output_of("pdfinfo " + quoted(pdf.string()) + " 2>&1 >/dev/null"), "");

    // The logo at the top left of page 1, and nowhere else.
    ASSERT_EQ(std::system(("pdftoppm -r 50 -f 1 -l 1 " + quoted(pdf.string()) + " " +
                           quoted((scratch / "logo").string()))
                              .c_str()),
              0);
    const Picture page(scratch / "logo-1.ppm");
    ASSERT_FALSE(page.rgb.empty());
    const Picture top = page.rows(0, page.height / 8);
    EXPECT_GT(top.columns(0, page.width / 3).count(200, 0, 0, 30), 300);
    EXPECT_EQ(top.columns(page.width / 3, page.width).count(200, 0, 0, 30), 0);
    EXPECT_EQ(page.rows(page.height / 8, page.height).count(200, 0, 0, 30), 0);

    // Without --operator, the laboratory's operator.
    ASSERT_EQ(run("report", sampleArgument + subject + " -o " + quoted(pdf.string())).status, 0);
    EXPECT_THAT(flat(pdfText()), HasSubstr("Opérateur : Paul Durand Conditions observées"));
}

// One conclusion for the place, and the laboratory's advice (or the report's own) only when
// its level is exceeded.
TEST_F(ReportCli, TheConclusionOfThePlaceWithTheAdviceWhenTheLevelIsExceeded) {
    const std::string settings = read_bytes(home / "Talvex2.ini");
    const std::string ownAdvice = "Il est recommandé de rechercher les entrées du radon";
    const struct {
        const char* reference;
        const char* advice; // [REPORT] Recommandation=, none when null
        std::string conclusion, notSaid;
    } cases[] = {
        {"100", "Le laboratoire conseille des travaux.",
         "Radon 2 : moyenne de 148 ± 30 Bq/m³ (k = 2), supérieure au niveau de référence de "
         "100 Bq/m³. Le laboratoire conseille des travaux.",
         ownAdvice},
        {"100", nullptr, "supérieure au niveau de référence de 100 Bq/m³. " + ownAdvice, ""},
        {"148", "Le laboratoire conseille des travaux.",
         "Radon 2 : moyenne de 148 ± 30 Bq/m³ (k = 2), égale au niveau de référence de 148 "
         "Bq/m³.",
         "conseille"},
        {"150.5", nullptr, "inférieure au niveau de référence de 150,5 Bq/m³.", ownAdvice},
    };
    for (const auto& c : cases) {
        write_bytes(home / "Talvex2.ini",
                    settings + (c.advice ? std::string("\r\n[REPORT]\r\nRecommandation=") +
                                               c.advice + "\r\n"
                                         : std::string()));
        ASSERT_EQ(run("report", sampleArgument + " --reference " + c.reference + " -o " +
                                    quoted(pdf.string()))
                      .status,
                  0)
            << c.reference;
        const std::string text = flat(pdfText());
        EXPECT_THAT(text, HasSubstr(c.conclusion)) << c.reference;
        if (!c.notSaid.empty()) {
            EXPECT_THAT(text, Not(HasSubstr(c.notSaid))) << c.reference;
        }
        EXPECT_THAT(text, Not(::testing::ContainsRegex("Radon 1 : moyenne de [0-9]")))
            << c.reference;
    }
}

// The data quality as a client reads it: how many of the period's measures are valid, and
// where the record was interrupted (measure numbers out of step in the file: the loader
// puts zero points there), in the singular and the plural.
TEST_F(ReportCli, TheDataQualityInAClientsWords) {
    const std::string original = read_bytes(sample);
    // Measure 100 numbered 101: one zero point one period after measure 99; measures 200
    // and 201 numbered 202: two zero points in a row.
    const auto renumbered = [&](const std::vector<std::pair<std::string, std::string>>& edits) {
        std::string text = original;
        for (const auto& [from, to] : edits) {
            const size_t at = text.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            text.replace(at, from.size(), to);
        }
        return text;
    };
    const struct {
        std::string file;
        const char* said;
    } cases[] = {
        {original, "Qualité des données Mesures valides : 672 sur 672 ; aucune interruption "},
        {renumbered({{"\r\n100 6/11/26 3:0 ", "\r\n101 6/11/26 3:0 "}}),
         "Qualité des données Mesures valides : 671 sur 672 ; 1 interruption de la mesure (le "
         "06/11/2026 03:00) : 1 valeur exclue "},
        {renumbered({{"\r\n100 6/11/26 3:0 ", "\r\n101 6/11/26 3:0 "},
                     {"\r\n200 10/11/26 7:0 ", "\r\n202 10/11/26 7:0 "},
                     {"\r\n201 10/11/26 8:0 ", "\r\n202 10/11/26 8:0 "}}),
         "Qualité des données Mesures valides : 669 sur 672 ; 2 interruptions de la mesure (le "
         "06/11/2026 03:00, du 10/11/2026 07:00 au 10/11/2026 08:00) : 3 valeurs exclues "},
    };
    const fs::path file = scratch / "mesure.bm2";
    for (const auto& c : cases) {
        write_bytes(file, c.file);
        const CliOutput written =
            run("report", quoted(file.string()) + " -o " + quoted(pdf.string()));
        ASSERT_EQ(written.status, 0) << written.err;
        EXPECT_THAT(flat(pdfText()), HasSubstr(c.said));
    }
}

// Texts of any length from the laboratory and the user: page 1 still holds everything, no
// line over another, all above the footer (the body font made smaller, an overlong text
// cut at a few lines).
TEST_F(ReportCli, LongTextsKeepPageOneInOrder) {
    std::string lab = read_bytes(home / "Talvex2.ini");
    std::string sentences;
    for (int i = 0; i < 30; ++i)
        sentences += "Une phrase du laboratoire, longue comme il arrive. ";
    lab.replace(lab.find("CalibrationUncertainty=10"), 25,
                "CalibrationUncertainty=10\r\nMethode=" + sentences + "\r\nRecommandation=" +
                    sentences + "\r\nAdresse=" + sentences + "\r\nLaboratoire=Laboratoire");
    write_bytes(home / "Talvex2.ini", lab);
    const std::string many = [] {
        std::string words;
        for (int i = 0; i < 20; ++i)
            words += "conditions observées longuement ";
        return words;
    }();
    ASSERT_EQ(run("report", sampleArgument +
                                " --reference 100 --from '06/11/2026 18:00:00' "
                                "--to '08/11/2026 17:00:00' --client " +
                                quoted(many) + " --address " + quoted(many) + " --conditions " +
                                quoted(many) + " -o " + quoted(pdf.string()))
                  .status,
              0);
    // The lines of page 1 as pdftotext places them: none overlaps another.
    const std::string boxes =
        output_of("pdftotext -f 1 -l 1 -bbox-layout " + quoted(pdf.string()) + " -");
    const std::string number = "\"([0-9.]+)\"";
    const std::regex line("<line xMin=" + number + " yMin=" + number + " xMax=" + number +
                          " yMax=" + number + ">");
    struct Box {
        double left, top, right, bottom;
    };
    std::vector<Box> lines;
    for (std::sregex_iterator it(boxes.begin(), boxes.end(), line), end; it != end; ++it)
        lines.push_back(
            {std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
    ASSERT_GT(lines.size(), 30u);
    int overlaps = 0;
    for (size_t a = 0; a < lines.size(); ++a)
        for (size_t b = a + 1; b < lines.size(); ++b) {
            const Box& p = lines[a];
            const Box& q = lines[b];
            const double across = std::min(p.right, q.right) - std::max(p.left, q.left);
            const double down = std::min(p.bottom, q.bottom) - std::max(p.top, q.top);
            if (across > 1 && down > 1)
                ++overlaps;
        }
    EXPECT_EQ(overlaps, 0);
    const std::string text = flat(pdfText());
    EXPECT_THAT(text, HasSubstr("page 1 / 2"));
    EXPECT_THAT(text, HasSubstr("Conclusion Radon 2 : moyenne de"));
    EXPECT_THAT(text, HasSubstr("moins que la durée minimale de 48 heures"));
}
