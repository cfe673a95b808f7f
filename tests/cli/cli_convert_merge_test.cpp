// End-to-end runs of the built talvex2-cli: convert and merge give the same bytes as the
// windows, report failures on stderr with a non-zero status, and leave no partial output and
// no touched working file behind.
#include "support/test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

using namespace talvex::testing;
using ::testing::HasSubstr;

namespace {

// Each test runs the built binary through the shell. cli() sets TALVEX2_HOME to the fixture's
// install folder, discards stdout, captures stderr in a scratch file and returns it with the exit
// status. The Cli fixture gives every test an install folder holding Talvex2.ini and three working
// files. Its destructor checks that those three still hold their bytes, so every test also asserts
// the CLI left them alone. files_in counts the output folder's entries to show that no partial or
// temporary file remains. sample_changed, up_to_line and without_line derive inputs and expected
// outputs from the reference data.
struct CliRun {
    int status = -1;
    std::string err;
};

// Wraps the text in single quotes for the shell with no escaping inside, so the text itself must
// not contain a single quote.
std::string quoted(const std::string& s) { return "'" + s + "'"; }

// Runs talvex2-cli with `arguments` (already quoted) and TALVEX2_HOME set to `home`.
CliRun cli(const ScratchDir& scratch, const fs::path& home, const std::string& arguments) {
    const fs::path errFile = scratch / "stderr.txt";
    const std::string command = "TALVEX2_HOME=" + quoted(home.string()) + " " +
                                quoted(std::string(TALVEX2_BINARY_DIR) + "/talvex2-cli") + " " +
                                arguments + " >/dev/null 2>" + quoted(errFile.string());
    // std::system returns a wait status. WEXITSTATUS is read only when the shell exited normally;
    // a run ended by a signal gives -1. stderr is read before its file is removed, so the next
    // call starts from no file.
    const int raw = std::system(command.c_str());
    CliRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.err = read_bytes(errFile);
    fs::remove(errFile);
    return r;
}

// Counts every entry directly inside the folder, files and folders alike, without descending into
// them.
size_t files_in(const fs::path& folder) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}));
}

// The sample with one line changed.
fs::path sample_changed(const ScratchDir& scratch, const std::string& name, const std::string& from,
                        const std::string& to) {
    // Only the first occurrence of from is replaced; the EXPECT_NE reports any text that was not
    // found.
    std::string text = read_bytes(test_data("conversion_sample.bm2"));
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    write_bytes(scratch / name, text);
    return scratch / name;
}

class Cli : public ::testing::Test {
protected:
    // Both folders are made first because write_bytes writes into them. The [SENSORS] type3 entry
    // is the one the calculated conversion needs for the sample, as the no_mask_for_the_type case
    // shows.
    Cli() {
        fs::create_directories(home);
        fs::create_directories(out);
        write_bytes(home / "Talvex2.ini", "[SENSORS]\r\ntype3=2303\r\n");
        // An unsaved probe reading held by the application.
        for (const char* name : {"header.tmp", "measure.tmp", "temp.bm2"})
            write_bytes(home / name, std::string("reading in progress: ") + name);
    }
    // Runs after every test, including failed ones, so a command that touched the working files
    // fails the test that ran it.
    ~Cli() override {
        for (const char* name : {"header.tmp", "measure.tmp", "temp.bm2"})
            EXPECT_EQ(read_bytes(home / name), std::string("reading in progress: ") + name);
    }

    ScratchDir scratch;
    fs::path home = scratch / "install";
    fs::path out = scratch / "out";
    std::string sample = quoted(test_data("conversion_sample.bm2").string());
};

} // namespace

// Exactly two outputs are expected, named after the input's stem with .txt and .xls, each equal to
// its reference bytes.
TEST_F(Cli, ConvertWritesBothKindsWithTheInstalledSensorMasks) {
    const CliRun r = cli(scratch, home, "convert -o " + quoted(out.string()) + " " + sample);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_bytes(out / "conversion_sample.txt"), read_bytes(test_data("conversion_sample.txt")));
    EXPECT_EQ(read_bytes(out / "conversion_sample.xls"), read_bytes(test_data("conversion_sample.xls")));
    EXPECT_EQ(files_in(out), 2u);
}

TEST_F(Cli, ConvertOneKindWithASettingsFile) {
    // The installed file says nothing of type 3; the named one does.
    write_bytes(home / "Talvex2.ini", "");
    const fs::path other = scratch / "other.ini";
    write_bytes(other, "[SENSORS]\r\ntype3=2303\r\n");
    // --calc writes only the .xls, using the masks from the named file rather than the empty
    // installed one.
    CliRun r = cli(scratch, home, "convert --calc --settings " + quoted(other.string()) + " -o " +
                                   quoted(out.string()) + " " + sample);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_bytes(out / "conversion_sample.xls"), read_bytes(test_data("conversion_sample.xls")));
    EXPECT_FALSE(fs::exists(out / "conversion_sample.txt"));

    // A --settings file that does not exist is refused, and named, even for --raw.
    r = cli(scratch, home, "convert --raw --settings " + quoted((scratch / "none.ini").string()) +
                               " -o " + quoted(out.string()) + " " + sample);
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("none.ini"));
}

TEST_F(Cli, ConvertStopsAtTheFirstBadFileWithItsNameAndLine) {
    const fs::path bad = scratch / "bad.bm2";
    std::string text = read_bytes(test_data("conversion_sample.bm2"));
    text.replace(text.find("\r\n2 "), 4, "\r\nx ");
    write_bytes(bad, text);
    const CliRun r = cli(scratch, home, "convert -o " + quoted(out.string()) + " " + sample + " " +
                                         quoted(bad.string()) + " " + sample);
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("bad.bm2"));
    EXPECT_THAT(r.err, HasSubstr("ligne 62"));
    // The file before it stays converted; nothing of the bad one, no temporary file.
    EXPECT_EQ(files_in(out), 2u);
    EXPECT_FALSE(fs::exists(out / "bad.txt"));
}

TEST_F(Cli, ConvertRefusesBadHeaderEntriesWithoutOutput) {
    const fs::path bad = scratch / "maint.bm2";
    std::string text = read_bytes(test_data("conversion_sample.bm2"));
    // 19 is the length of the text found, so the whole entry is swapped and its value 19 becomes
    // dix.
    text.replace(text.find("38;LAST_MAINT_Y;19;"), 19, "38;LAST_MAINT_Y;dix;");
    write_bytes(bad, text);
    const CliRun r = cli(scratch, home, "convert -o " + quoted(out.string()) + " " + quoted(bad.string()));
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("entrée 38"));
    EXPECT_THAT(r.err, HasSubstr("maint.bm2"));
    EXPECT_EQ(files_in(out), 0u);
}

TEST_F(Cli, MergeTakesTheFilesInTheOrderGiven) {
    const auto file = [&](const std::string& name, const std::string& probe,
                          std::initializer_list<std::string> measures) {
        // A minimal file: HEADER, one probe entry and MESURES, followed by the measure lines
        // given, each ending in CRLF.
        std::string text = crlf_lines({"HEADER", "01;#PROBE;" + probe + ";", "MESURES"});
        for (const auto& m : measures)
            text += m + "\r\n";
        write_bytes(scratch / name, text);
        return quoted((scratch / name).string());
    };
    const std::string b = file("b.bm2", "B", {"1 b"}), a = file("a.bm2", "A", {"1 a", "2 a"});
    const fs::path merged = out / "m.bm2";
    // Given b then a, the measures follow that order, while the expected header is that of a.bm2,
    // the last file given.
    const CliRun r = cli(scratch, home, "merge -o " + quoted(merged.string()) + " " + b + " " + a);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_bytes(merged), crlf_lines({"HEADER", "01;#PROBE;A;", "MESURES", "1 b", "1 a", "2 a"}));

    // A file without MESURES is refused, naming both the file and the missing MESURES. out still
    // holds only m.bm2, so n.bm2 was not written.
    write_bytes(scratch / "notes.bm2", "HEADER\r\n");
    const CliRun bad = cli(scratch, home, "merge -o " + quoted((out / "n.bm2").string()) + " " + a +
                                           " " + quoted((scratch / "notes.bm2").string()));
    EXPECT_EQ(bad.status, 1);
    EXPECT_THAT(bad.err, HasSubstr("notes.bm2"));
    EXPECT_THAT(bad.err, HasSubstr("MESURES"));
    EXPECT_EQ(files_in(out), 1u);
}

// Help gives status 0. A missing -o, missing inputs and an unknown option are usage errors with
// status 2.
TEST_F(Cli, HelpAndUsageErrors) {
    EXPECT_EQ(cli(scratch, home, "convert --help").status, 0);
    EXPECT_EQ(cli(scratch, home, "merge --help").status, 0);
    EXPECT_EQ(cli(scratch, home, "convert " + sample).status, 2);
    EXPECT_EQ(cli(scratch, home, "merge -o x.bm2").status, 2);
    const CliRun r = cli(scratch, home, "convert --ods -o " + quoted(out.string()) + " " + sample);
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err, HasSubstr("unknown option '--ods'"));
}

TEST_F(Cli, ConvertTellsANumberingBreakNamingTheFile) {
    const fs::path gap = sample_changed(scratch, "gap.bm2", "\r\n2 ", "\r\n5 ");
    const CliRun r = cli(scratch, home, "convert -o " + quoted(out.string()) + " " + sample + " " +
                                         quoted(gap.string()));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("talvex2-cli convert: " + gap.string() +
                                 ": Erreur de continuité. Recommencer la lecture. (ligne 62)"));
    EXPECT_THAT(r.err, ::testing::Not(HasSubstr("conversion_sample.bm2: Erreur")));
    EXPECT_EQ(files_in(out), 4u);
}

// Values no probe gives stop the conversion with the entry named, not wrong dates or
// temperatures under exit status 0.
struct AbsurdEntry {
    const char* name;
    std::vector<std::pair<std::string, std::string>> changes;
    const char* entry;
};
class ConvertAbsurdEntries : public Cli, public ::testing::WithParamInterface<AbsurdEntry> {};

TEST_P(ConvertAbsurdEntries, StopNamingTheEntry) {
    std::string text = read_bytes(test_data("conversion_sample.bm2"));
    // Each change replaces the first occurrence of its text, in the order listed, and the text
    // must be found.
    for (const auto& [from, to] : GetParam().changes) {
        ASSERT_NE(text.find(from), std::string::npos) << from;
        text.replace(text.find(from), from.size(), to);
    }
    write_bytes(scratch / "absurd.bm2", text);
    const CliRun r = cli(scratch, home, "convert -o " + quoted(out.string()) + " " +
                                         quoted((scratch / "absurd.bm2").string()));
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_THAT(r.err, HasSubstr(GetParam().entry));
    EXPECT_THAT(r.err, HasSubstr("absurd.bm2"));
    EXPECT_EQ(files_in(out), 0u);
}

// Each case names the entry the message must cite: 46 in the first case, and 23 in the second,
// where entries 22 and 23 and the first measure line are all changed.
INSTANTIATE_TEST_SUITE_P(
    Entries, ConvertAbsurdEntries,
    ::testing::Values(
        AbsurdEntry{"period_with_breaks",
                    {{"46;INT_TIME;30;", "46;INT_TIME;9223372036854775807;"}, {"\r\n2 ", "\r\n5 "}},
                    "entrée 46"},
        AbsurdEntry{"digital_coefficients",
                    {{"22;PRESS_B0;", "22;PRESS_B0;-9223372036854775807;x"},
                     {"23;PRESS_B1;", "23;PRESS_B1;9223372036854775807;x"},
                     {"\r\n1 31/12/24 22:0 6465444 8077636 ", "\r\n1 31/12/24 22:0 6465444 4294967295 "}},
                    "entrée 23"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two markers with nothing between them make no file that opens: status 1, naming the capture, and
// no result is left behind.
TEST_F(Cli, ImportChecksThatTheResultOpens) {
    write_bytes(scratch / "words.txt", "> RH\r\n> RM\r\n");
    const fs::path result = out / "words.bm2";
    CliRun r = cli(scratch, home, "import " + quoted((scratch / "words.txt").string()) + " -o " +
                                   quoted(result.string()));
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_THAT(r.err, HasSubstr("words.txt"));
    EXPECT_EQ(files_in(out), 0u);

    // A capture that opens is imported.
    const std::string header = read_bytes(test_data("conversion_sample.bm2"));
    // The capture is built from the sample. substr(8) skips HEADER plus CRLF (8 characters), and
    // the header entries go between > RH and > RM. +9 skips MESURES plus CRLF (9 characters), and
    // the measures end with an escape line.
    std::string capture = "> RH\r\n" + header.substr(8, header.find("MESURES") - 8) + "> RM\r\n" +
                          header.substr(header.find("MESURES") + 9) + "\x1b\r\n";
    write_bytes(scratch / "good.txt", capture);
    r = cli(scratch, home, "import " + quoted((scratch / "good.txt").string()) + " -o " +
                               quoted(result.string()));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(files_in(out), 1u);
}

// Settings that exist but do not tell the probe type's sensors would give calculated
// values of 0 everywhere: the calculated conversion refuses them, the raw one needs none.
struct SettingsCase {
    const char* name;
    const char* installed; // "/": a folder in the file's place
    const char* options;
    int status;
    const char* said;
};
class ConvertSettings : public Cli, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(ConvertSettings, ArePartOfTheCalculation) {
    const std::string installed = GetParam().installed;
    fs::remove(home / "Talvex2.ini");
    // For /, a folder named Talvex2.ini, with a folder inside it, takes the file's place.
    if (installed == "/")
        fs::create_directories(home / "Talvex2.ini" / "in the way");
    else
        write_bytes(home / "Talvex2.ini", installed);
    const CliRun r = cli(scratch, home, std::string("convert ") + GetParam().options + " -o " +
                                         quoted(out.string()) + " " + sample);
    EXPECT_EQ(r.status, GetParam().status) << r.err;
    EXPECT_THAT(r.err, HasSubstr(GetParam().said));
    // A refused run must leave the output folder empty.
    if (GetParam().status != 0) {
        EXPECT_EQ(files_in(out), 0u);
    }
}

// The raw conversion succeeds even with the folder in the way, and its stderr names the .txt it
// wrote.
INSTANTIATE_TEST_SUITE_P(
    Files, ConvertSettings,
    ::testing::Values(
        SettingsCase{"no_mask_for_the_type", "[SENSORS]\r\ntype4=7\r\n", "--calc", 1, "type3"},
        SettingsCase{"no_sensors_section", "[LANGUAGE]\r\nlanguage=anglais\r\n", "--calc", 1,
                     "Talvex2.ini"},
        SettingsCase{"unreadable", "/", "--calc", 1, "Talvex2.ini"},
        SettingsCase{"raw_values_need_none", "/", "--raw", 0, "conversion_sample.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

// An output must not replace an input, nor an output written earlier in the same run.
struct OverwriteCase {
    const char* name;
    // Builds the argument line from the scratch folder, whose path the test only knows at run
    // time.
    std::string (*arguments)(const fs::path& scratch);
    const char* kept; // a file of the scratch folder that must keep its bytes
};
class OutputsThatAreInputs : public Cli, public ::testing::WithParamInterface<OverwriteCase> {};

TEST_P(OutputsThatAreInputs, AreRefusedBeforeAnythingIsWritten) {
    fs::create_directories(scratch / "x");
    fs::create_directories(scratch / "y");
    // out already holds a.txt, so files_in == 1 below means nothing new was written.
    for (const char* name : {"x/a.bm2", "y/a.bm2", "out/a.txt"})
        fs::copy_file(test_data("conversion_sample.bm2"), scratch / name);
    write_bytes(scratch / "c.txt", "> RH\r\n> RM\r\n");
    const std::string before = read_bytes(scratch / GetParam().kept);
    const CliRun r = cli(scratch, home, GetParam().arguments(scratch.path()));
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_THAT(r.err, HasSubstr("fichier de sortie"));
    EXPECT_EQ(read_bytes(scratch / GetParam().kept), before);
    EXPECT_EQ(files_in(out), 1u) << "nothing converted";
}

// In convert_into_its_input, the output of out/a.txt would be out/a.txt itself. In
// two_inputs_of_one_name, x/a.bm2 and y/a.bm2 would both become out/a.txt, and its unchanged bytes
// show the refusal came before the first write. In import_into_its_capture, out/../c.txt reaches
// c.txt only once .. is resolved.
INSTANTIATE_TEST_SUITE_P(
    Commands, OutputsThatAreInputs,
    ::testing::Values(
        OverwriteCase{"convert_into_its_input",
                      [](const fs::path& s) {
                          return "convert --raw -o " + quoted((s / "out").string()) + " " +
                                 quoted((s / "out" / "a.txt").string());
                      },
                      "out/a.txt"},
        OverwriteCase{"two_inputs_of_one_name",
                      [](const fs::path& s) {
                          return "convert --raw -o " + quoted((s / "out").string()) + " " +
                                 quoted((s / "x" / "a.bm2").string()) + " " +
                                 quoted((s / "y" / "a.bm2").string());
                      },
                      "out/a.txt"},
        OverwriteCase{"import_into_its_capture",
                      [](const fs::path& s) {
                          return "import " + quoted((s / "c.txt").string()) + " -o " +
                                 quoted((s / "out" / ".." / "c.txt").string());
                      },
                      "c.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder given where a file is expected is named as such.
TEST_F(Cli, FolderGivenAsInputIsSaidToBeAFolder) {
    fs::create_directories(scratch / "folder.bm2");
    const std::string folder = quoted((scratch / "folder.bm2").string());
    // The same folder is given to each of the three commands. Each must say it is a folder rather
    // than fail with an allocation error, and must write nothing.
    for (const std::string& command :
         {"convert -o " + quoted(out.string()) + " " + folder,
          "merge -o " + quoted((out / "m.bm2").string()) + " " + folder,
          "import " + folder + " -o " + quoted((out / "i.bm2").string())}) {
        const CliRun r = cli(scratch, home, command);
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_THAT(r.err, HasSubstr("est un dossier")) << command << "\n" << r.err;
        EXPECT_THAT(r.err, ::testing::Not(HasSubstr("bad_alloc"))) << command;
    }
    EXPECT_EQ(files_in(out), 0u);
}

namespace {

// `text` up to the end of its line that starts with `line`, and without the lines after.
std::string up_to_line(const std::string& text, const std::string& line) {
    // Searches for the line after a CRLF, so the first line of the text never matches; the cut
    // falls just after that line's own CRLF.
    const size_t at = text.find("\r\n" + line);
    EXPECT_NE(at, std::string::npos) << line;
    return text.substr(0, text.find("\r\n", at + 2) + 2);
}

// `text` without its measure lines that start with `line`.
std::string without_line(std::string text, const std::string& line) {
    // +2 steps past the CRLF before the line, and the erase runs to just after the line's own
    // CRLF, so exactly one line is removed.
    const size_t at = text.find("\r\n" + line) + 2;
    text.erase(at, text.find("\r\n", at) + 2 - at);
    return text;
}

} // namespace

TEST_F(Cli, ConvertKeepsTheMeasuresOfAnInterval) {
    // The sample's measures: 31/12/2024 22:00 and 23:00, 01/01/2025 00:00.
    const std::string txt = read_bytes(test_data("conversion_sample.txt"));
    const std::string xls = read_bytes(test_data("conversion_sample.xls"));
    // Both bounds are inclusive: 22:00 to 00:00 keeps all three measures, and --to 23:00 keeps up
    // to the 23:00 line. A date alone is accepted for --from, and --to 22:59:59 keeps only 22:00.
    const struct {
        const char* options;
        std::string expectedTxt, expectedXls;
    } cases[] = {
        {"--from '31/12/2024 22:00:00' --to '01/01/2025 00:00:00'", txt, xls},
        {"--from '31/12/2024 23:00:00'", without_line(txt, "31/12/2024 22:00:00"),
         without_line(xls, "31/12/2024 22:00:00")},
        {"--to '31/12/2024 23:00:00'", up_to_line(txt, "31/12/2024 23:00:00"),
         up_to_line(xls, "31/12/2024 23:00:00")},
        {"--to '31/12/2024 22:59:59' --from 31/12/2024", up_to_line(txt, "31/12/2024 22:00:00"),
         up_to_line(xls, "31/12/2024 22:00:00")},
    };
    // Each case converts into the same folder, replacing the two outputs of the previous case, so
    // the folder holds exactly two files after each one.
    for (const auto& c : cases) {
        const CliRun r =
            cli(scratch, home, std::string("convert ") + c.options + " -o " + quoted(out.string()) + " " + sample);
        ASSERT_EQ(r.status, 0) << c.options << "\n" << r.err;
        EXPECT_EQ(read_bytes(out / "conversion_sample.txt"), c.expectedTxt) << c.options;
        EXPECT_EQ(read_bytes(out / "conversion_sample.xls"), c.expectedXls) << c.options;
        EXPECT_EQ(files_in(out), 2u);
    }
}

TEST_F(Cli, ConvertRefusesBadIntervalsWithoutOutput) {
    const struct {
        const char* options;
        int status;
        const char* message;
    } cases[] = {
        {"--from '32/12/2024 00:00:00'", 2, "--from: '32/12/2024 00:00:00' n'est pas une date et heure correcte"},
        {"--to 'demain'", 2, "--to: 'demain' n'est pas une date et heure correcte"},
        {"--from '31/12/2024 25:00:00'", 2, "--from: '31/12/2024 25:00:00'"},
        {"--from", 2, "--from needs a value"},
        {"--from '01/01/2025 00:00:00' --to '31/12/2024 22:00:00'", 1,
         "le début de l'intervalle (--from 01/01/2025 00:00:00) est postérieur à sa fin "
         "(--to 31/12/2024 22:00:00)"},
        {"--from '01/01/2025 00:00:01'", 1, "Aucune mesure dans l'intervalle demandé"},
    };
    // Malformed values are usage errors with status 2. A start after the end, and an interval
    // holding no measure, give status 1; 00:00:01 is past the last measure at 00:00, so nothing is
    // left.
    for (const auto& c : cases) {
        const std::string options = c.options;
        // A trailing option without its value must stay last.
        const std::string arguments = options == "--from"
                                          ? "-o " + quoted(out.string()) + " " + sample + " --from"
                                          : options + " -o " + quoted(out.string()) + " " + sample;
        const CliRun r = cli(scratch, home, "convert " + arguments);
        EXPECT_EQ(r.status, c.status) << c.options << "\n" << r.err;
        EXPECT_THAT(r.err, HasSubstr(c.message)) << c.options;
        // Whatever the status, no output is written.
        EXPECT_EQ(files_in(out), 0u) << c.options;
    }
}
