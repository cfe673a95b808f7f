// Hostile inputs against every command that reads a measurement file: each is refused at
// once, with a message that says what the file is and a failing status, and nothing is
// written. A FIFO or a device never blocks a command; a count no probe can store never
// becomes INF; check lists as a refusal what every analysis refuses.
#include "archive/archive_fixture.h"
#include "cli/cli_process.h"
#include "support/test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using namespace talvex::testing;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

const fs::path Sample = fs::path(TALVEX2_SOURCE_DIR) / "packaging/samples/sample.bm2";

std::string sample_with(const std::string& line, const std::string& replacement) {
    std::string text = read_bytes(Sample);
    const size_t at = text.find(line);
    EXPECT_NE(at, std::string::npos) << line;
    text.replace(at, line.size(), replacement);
    return text;
}

// The sample up to (not including) the line that starts with `prefix`.
std::string sample_before(const std::string& prefix) {
    const std::string text = read_bytes(Sample);
    const size_t at = text.find("\n" + prefix);
    EXPECT_NE(at, std::string::npos) << prefix;
    return text.substr(0, at + 1);
}

// What the loaders say of an input, and whether the merge, which only looks for the
// "MESURES" line, refuses it too.
struct HostileInput {
    const char* name;
    std::function<fs::path(const fs::path& folder)> make;
    std::string message;   // the loaders' message
    long checkLine;        // the line check lists it at; -1: check cannot read it (status 2)
    bool mergeRefuses;     // with `mergeMessage`
    std::string mergeMessage;
};

void PrintTo(const HostileInput& input, std::ostream* out) {
    *out << input.name;
}

fs::path file_of(const fs::path& folder, const std::string& bytes) {
    const fs::path file = folder / "input.bm2";
    write_bytes(file, bytes);
    return file;
}

std::function<fs::path(const fs::path&)> bytes(std::string text) {
    return [text](const fs::path& folder) { return file_of(folder, text); };
}

const std::string NotRegular = "Impossible de lire le fichier : ce n'est pas un fichier ordinaire";
const std::string NoMesures = "Ligne \"MESURES\" introuvable : ce n'est pas un fichier de mesures";
const std::string Radon1 = "La valeur brute de radon 1 '";
const std::string Unusable = "' n'est pas un entier utilisable (de 0 à 16777215)\nFichier : ";

const HostileInput Inputs[] = {
    {"empty", bytes(""), "Fichier illisible : le fichier est vide", 0, true,
     "Fichier illisible : le fichier est vide"},
    {"nul_bytes", bytes(std::string(4096, '\0')),
     "Fichier illisible : il contient un octet nul à la ligne 1 : "
     "'\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00...'",
     1, true, NoMesures},
    {"carriage_returns", bytes(std::string(4096, '\r')),
     "Fichier illisible : l'en-tête ne contient aucune entrée", 0, true, NoMesures},
    {"header_cut_at_entry_12", bytes(sample_before("13;")),
     "Fichier illisible : l'en-tête s'arrête à l'entrée 12", 14, true, NoMesures},
    {"header_cut_inside_entry_54", bytes(sample_before("55;").substr(0, sample_before("55;").size() - 6)),
     "Fichier illisible : l'en-tête s'arrête à l'entrée 54", 56, true, NoMesures},
    {"no_mesures_line", bytes(sample_before("MESURES")), NoMesures, 0, true, NoMesures},
    {"nul_in_a_header_value",
     bytes(sample_with("57;PROBE_TYPE;3;", std::string("57;PROBE_TYPE;3\0x;", 18))),
     "Fichier illisible : il contient un octet nul à la ligne 59 : '57;PROBE_TYPE;3\\x00x;'", 59,
     false, ""},
    {"entry_00_not_a_number", bytes(sample_with("00;SOFT;24;", "00;SOFT;2.4;")),
     "'2.4' n'est pas une valeur numérique correcte (entrée 00 de l'en-tête)", 2, false, ""},
    {"entry_57_not_a_number", bytes(sample_with("57;PROBE_TYPE;3;", "57;PROBE_TYPE;trois;")),
     "'trois' n'est pas une valeur numérique correcte (entrée 57 de l'en-tête)", 59, false, ""},
    {"count_1e308",
     bytes(sample_with("10 2/11/26 9:0 6298208 7906647 74 623 172 ",
                       "10 2/11/26 9:0 6298208 7906647 74 623 1e308 ")),
     Radon1 + "1e308" + Unusable, 70, false, ""},
    {"count_1e26",
     bytes(sample_with("10 2/11/26 9:0 6298208 7906647 74 623 172 ",
                       "10 2/11/26 9:0 6298208 7906647 74 623 1e26 ")),
     Radon1 + "1e26" + Unusable, 70, false, ""},
    {"fifo",
     [](const fs::path& folder) {
         const fs::path fifo = folder / "input.bm2";
         EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
         return fifo;
     },
     NotRegular, -1, true, NotRegular},
    {"device", [](const fs::path&) { return fs::path("/dev/zero"); }, NotRegular, -1, true,
     NotRegular},
};

struct Command {
    const char* name;
    // FILE stands for the input, OUT for an empty output folder.
    std::string arguments;
};

void PrintTo(const Command& command, std::ostream* out) {
    *out << command.name;
}

const Command Commands[] = {
    {"check", "FILE"},
    {"activity", "FILE"},
    {"exposure", "FILE --json"},
    {"report", "FILE -o OUT/report.pdf"},
    {"convert", "-o OUT FILE"},
    {"merge", "-o OUT/merged.bm2 FILE"},
    {"import", "FILE -o OUT/imported.bm2"},
    {"archive_sqlite", "add FILE --archive sqlite:ARCHIVE"},
    {"archive_postgresql", "add FILE --archive URL"},
};

class HostileInputs
    : public ::testing::TestWithParam<std::tuple<HostileInput, Command>> {};

std::string replaced(std::string text, const std::string& word, const std::string& by) {
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + by.size()))
        text.replace(at, word.size(), by);
    return text;
}

} // namespace

TEST_P(HostileInputs, AreRefusedAtOnceWithWhatTheFileIs) {
    const auto& [input, command] = GetParam();
    ScratchDir scratch;
    const fs::path home = scratch / "install";
    const fs::path out = scratch / "out";
    fs::create_directories(home);
    fs::create_directories(out);
    fs::copy_file(fs::path(TALVEX2_SOURCE_DIR) / "packaging/Talvex2.ini", home / "Talvex2.ini");

    std::string name = command.name;
    if (name == "report" && !cli_has_report())
        GTEST_SKIP() << NoReport;
    std::unique_ptr<FreshArchive> archive;
    if (name == "archive_postgresql") {
        archive = std::make_unique<FreshArchive>(talvex::ArchiveEngine::PostgreSQL);
        if (!archive->available)
            GTEST_SKIP() << archive->skipReason;
    }
    const fs::path file = input.make(scratch.path());
    std::string arguments = replaced(command.arguments, "FILE", quoted(file.string()));
    arguments = replaced(arguments, "OUT", out.string());
    arguments = replaced(arguments, "ARCHIVE", (scratch / "a.sqlite").string());
    if (archive)
        arguments = replaced(arguments, "URL", quoted(archive->url()));
    const std::string word = name.starts_with("archive") ? "archive" : name;

    // Bounded: a command that waits on the FIFO is killed and the test fails.
    const fs::path stdoutFile = scratch / "stdout.txt", stderrFile = scratch / "stderr.txt";
    const std::string line = "TALVEX2_HOME=" + quoted(home.string()) + " timeout -k 5 60 " +
                             quoted((BinaryDir / "talvex2-cli").string()) + " " + word + " " +
                             arguments + " >" + quoted(stdoutFile.string()) + " 2>" +
                             quoted(stderrFile.string()) + " </dev/null";
    const int raw = std::system(line.c_str());
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    const std::string stdoutText = read_bytes(stdoutFile), stderrText = read_bytes(stderrFile);
    ASSERT_NE(status, 124) << "the command did not end: " << stderrText;

    std::string message = input.message;
    int expectedStatus = 1;
    if (name == "check" && input.checkLine >= 0) {
        // A file with findings: the refusal listed at its line, then the summary.
        EXPECT_THAT(stdoutText, HasSubstr(std::to_string(input.checkLine) + "\trefused\n"));
        EXPECT_THAT(stdoutText, HasSubstr("summary\tfindings="));
    } else if (name == "check") {
        expectedStatus = 2;
        EXPECT_EQ(stdoutText, "");
    } else if (name == "merge") {
        if (!input.mergeRefuses) {
            // The merge copies lines: it neither decodes nor checks them.
            EXPECT_EQ(status, 0) << stderrText;
            return;
        }
        message = input.mergeMessage;
    } else if (name == "import" && input.checkLine >= 0) {
        // Not a capture of the probe's replies at all.
        message = "Fichier Invalide.";
    } else if (name.starts_with("archive")) {
        EXPECT_THAT(stderrText, HasSubstr(" refusé : "));
        EXPECT_EQ(stdoutText, "") << "nothing is archived";
    } else {
        EXPECT_EQ(stdoutText, "");
    }
    EXPECT_EQ(status, expectedStatus) << stderrText;
    // The message as the terminal gets it: control bytes escaped, never cut at a NUL.
    EXPECT_THAT(stderrText, HasSubstr(message));
    if (message != "Fichier Invalide.") {
        EXPECT_THAT(stderrText, HasSubstr("\nFichier : " + file.string())) << "the file named";
    }
    EXPECT_THAT(stderrText, Not(HasSubstr(std::string(1, '\0'))));
    EXPECT_THAT(stderrText + stdoutText, Not(HasSubstr("INF")));
    EXPECT_THAT(stderrText + stdoutText, Not(HasSubstr("null")));
    EXPECT_TRUE(fs::is_empty(out)) << "nothing is written";
}

INSTANTIATE_TEST_SUITE_P(
    Commands, HostileInputs, ::testing::Combine(::testing::ValuesIn(Inputs), ::testing::ValuesIn(Commands)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// A huge junk file is refused after its first bytes, never read whole into memory: a
// sparse file of 1 GB of NUL bytes after a "HEADER" line.
TEST(HugeInput, IsRefusedWithoutBeingReadWhole) {
    ScratchDir scratch;
    const fs::path file = scratch / "huge.bm2";
    write_bytes(file, "HEADER\r\n");
    fs::resize_file(file, size_t{1} << 30);
    fs::create_directories(scratch / "install");
    for (const std::string command : {"check", "activity", "archive add"}) {
        SCOPED_TRACE(command);
        const std::vector<std::string> args = {
            "-c", memory_cap(400) + " exec " + quoted((BinaryDir / "talvex2-cli").string()) + " " +
                      command + " " + quoted(file.string()) +
                      (command == "archive add"
                           ? " --archive " + quoted("sqlite:" + (scratch / "a.sqlite").string())
                           : "")};
        Child cli("/bin/sh", args, {"TALVEX2_HOME=" + (scratch / "install").string()});
        EXPECT_EQ(cli.wait(60s), 1);
        EXPECT_THAT(cli.errors(), HasSubstr("il contient un octet nul à la ligne 2"));
    }
}

// A radon coefficient the probe holds as text may be any number: one that makes the
// activities (or their sum) larger than any number stops the analysis with a message
// instead of printing INF or null.
struct HugeCoefficient {
    const char* name;
    const char* coefficient;
    std::string activity, exposure; // the messages
};
void PrintTo(const HugeCoefficient& c, std::ostream* out) {
    *out << c.name;
}
class HugeCoefficients
    : public ::testing::TestWithParam<std::tuple<HugeCoefficient, const char*>> {};

TEST_P(HugeCoefficients, StopTheAnalysisInsteadOfPrintingInf) {
    const auto& [c, command] = GetParam();
    ScratchDir scratch;
    fs::create_directories(scratch / "install");
    fs::copy_file(fs::path(TALVEX2_SOURCE_DIR) / "packaging/Talvex2.ini",
                  scratch / "install" / "Talvex2.ini");
    const fs::path file = scratch / "coefficient.bm2";
    write_bytes(file, sample_with("02;RN1_C;1.5;", std::string("02;RN1_C;") + c.coefficient + ";"));
    const std::string word = command;
    if (word == "report" && !cli_has_report())
        GTEST_SKIP() << NoReport;
    const std::string arguments =
        quoted(file.string()) +
        (word == "report" ? " -o " + quoted((scratch / "r.pdf").string()) : " --json");
    const CliOutput r = run_cli(word, arguments, scratch / "install", scratch.path());
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, HasSubstr(word == "activity" ? c.activity : c.exposure));
    EXPECT_FALSE(fs::exists(scratch / "r.pdf"));
}

INSTANTIATE_TEST_SUITE_P(
    Coefficients, HugeCoefficients,
    ::testing::Combine(
        ::testing::Values(
            HugeCoefficient{"each_activity_too_large", "1e308",
                            "Les coefficients de l'en-tête et la mesure du 02/11/2026 00:00:00 "
                            "donnent une valeur de Radon 1 (Bq/m³) que le calcul ne peut pas "
                            "contenir",
                            "Les coefficients de l'en-tête et la mesure du 02/11/2026 00:00:00 "
                            "donnent une valeur de Radon 1 (Bq/m³) que le calcul ne peut pas "
                            "contenir"},
            HugeCoefficient{"their_sum_too_large", "1e305",
                            "La moyenne ou la limite de détection de Radon 1 (Bq/m³) dépasse "
                            "ce que le calcul peut contenir (coefficient et bruit de fond, "
                            "entrées 02 et 03 de l'en-tête)",
                            "La moyenne de Radon 1 dépasse ce que le calcul peut contenir"}),
        ::testing::Values("activity", "exposure", "report")),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
    });
