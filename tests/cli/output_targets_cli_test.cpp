// End to end: every command of talvex2-cli that writes a file, against outputs that must not
// be written: the archive's own database (also through a link, and its "-wal"), a device, a
// FIFO, a full file system and a read-only one. Each is refused with exit status 1 and a
// message that says why, and what stood there is left as it was.
#include "cli/cli_process.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace talvex;
using namespace talvex::testing;
using ::testing::HasSubstr;

namespace {

// The packaging sample measurement file is the input of every file command and the reading added
// to the archive for the archive commands.
const fs::path Sample = fs::path(TALVEX2_SOURCE_DIR) / "packaging" / "samples" / "sample.bm2";
// Written into the full-disk and read-only targets before the run, so that the test can check the
// refused command left these bytes in place.
const std::string OldContent = "ancien contenu\r\n";

// Where a command runs: its scratch folder, the folder its output goes to, the output, the
// archive it is given and the simulated probe's port.
struct Place {
    fs::path dir, folder, output, archive;
    std::string port;
    // The option starts with a space because it is appended straight after the rest of a command
    // line.
    std::string archiveOption() const {
        return " --archive " + quoted("sqlite:" + archive.string());
    }
};

// When givenAnArchive is set, SetUp adds the sample to an archive and the three archive targets
// are tried as well. fileName is resolved under Place::folder to give the output.
struct WritingCommand {
    const char* name;
    const char* fileName; // what it writes in the folder of its output
    bool givenAnArchive;
    // Environment and arguments of the command line.
    std::function<std::string(const Place&)> line;
};

const WritingCommand FileCommands[] = {
    {"report", "r.pdf", false,
     [](const Place& p) {
         return "report " + quoted(Sample.string()) + " -o " + quoted(p.output.string());
     }},
    {"convert", "sample.txt", false,
     [](const Place& p) {
         // The conversion is given a folder, not a file, so it receives the output's parent;
         // fileName is what it writes there.
         return "convert --raw -o " + quoted(p.output.parent_path().string()) + " " +
                quoted(Sample.string());
     }},
    {"merge", "m.bm2", false,
     [](const Place& p) {
         return "merge -o " + quoted(p.output.string()) + " " + quoted(Sample.string());
     }},
    {"import", "i.bm2", false,
     [](const Place& p) {
         return "import " + quoted((p.dir / "capture.txt").string()) + " -o " +
                quoted(p.output.string());
     }},
    {"archive_get", "g.bm2", true,
     [](const Place& p) {
         return "archive get 1 -o " + quoted(p.output.string()) + p.archiveOption();
     }},
    {"archive_export", "e.bm2", true,
     [](const Place& p) {
         return "archive export --probe 0142 -o " + quoted(p.output.string()) +
                p.archiveOption();
     }},
    // The per-user settings store.
    {"regional_settings", "Orvane/Talvex2.conf", false,
     [](const Place& p) {
         // Starts with "env", so runAndCheck does not prepend the binary. This XDG_CONFIG_HOME
         // comes after the one runAndCheck sets, so it wins, and the settings file lands at the
         // output.
         return "env XDG_CONFIG_HOME=" + quoted(p.output.parent_path().parent_path().string()) +
                " " + quoted((BinaryDir / "talvex2-cli").string()) + " regional";
     }},
};

// These need Place::port, which only the OutputTargetsOfProbeCommands fixture fills in.
const WritingCommand ProbeCommands[] = {
    {"read", "l.bm2", false,
     [](const Place& p) {
         return "read --port " + quoted(p.port) + " -o " + quoted(p.output.string());
     }},
    {"params", "p.par", false,
     [](const Place& p) {
         return "params --port " + quoted(p.port) + " -o " + quoted(p.output.string());
     }},
};

enum class Target { ArchiveFile, ArchiveLink, ArchiveWal, Device, Fifo, FullDisk, ReadOnlyFolder };

struct TargetCase {
    const char* name;
    Target target;
    const char* said;
};

// said is a substring the command's stderr must hold. All three archive targets expect the same
// refusal.
const TargetCase Targets[] = {
    {"archive_file", Target::ArchiveFile, "est un fichier de l'archive sqlite:"},
    {"link_to_the_archive", Target::ArchiveLink, "est un fichier de l'archive sqlite:"},
    {"archive_wal", Target::ArchiveWal, "est un fichier de l'archive sqlite:"},
    {"device", Target::Device, "c'est un périphérique, pas un fichier ordinaire"},
    {"fifo", Target::Fifo, "c'est un tube nommé (FIFO), pas un fichier ordinaire"},
    {"full_disk", Target::FullDisk, "No space left on device"},
    {"read_only_folder", Target::ReadOnlyFolder, "Read-only file system"},
};

// These make gtest print a parameter by its name instead of its raw bytes.
void PrintTo(const WritingCommand& c, std::ostream* out) { *out << c.name; }
void PrintTo(const TargetCase& t, std::ostream* out) { *out << t.name; }

bool targets_the_archive(Target t) {
    return t == Target::ArchiveFile || t == Target::ArchiveLink || t == Target::ArchiveWal;
}

using Case = std::tuple<WritingCommand, TargetCase>;

// Crosses every command with every target, and keeps the archive targets only for commands given
// an archive. For FileCommands that is 2×7 + 5×4 = 34 cases; for ProbeCommands it is 2×4 = 8.
std::vector<Case> cases_of(const auto& commands) {
    std::vector<Case> cases;
    for (const WritingCommand& c : commands)
        for (const TargetCase& t : Targets)
            if (c.givenAnArchive || !targets_the_archive(t.target))
                cases.emplace_back(c, t);
    return cases;
}

std::string case_name(const ::testing::TestParamInfo<Case>& info) {
    // Gives test names such as "merge_fifo".
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

// Compares what stands at the output by file type and device number only.
struct Node {
    mode_t type = 0;
    dev_t device = 0;
    bool operator==(const Node&) const = default;
};
Node node_of(const fs::path& file) {
    struct stat s {};
    // lstat looks at a link itself, not its target. A missing path gives the all-zero Node, so an
    // output still missing after the run compares equal.
    if (::lstat(file.c_str(), &s) != 0)
        return {};
    return {s.st_mode & S_IFMT, s.st_rdev};
}

class OutputTargets : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        const auto& [command, target] = GetParam();
        // The report command may be absent from the build; its cases are skipped rather than
        // failed.
        if (std::string(command.name) == "report" && !cli_has_report())
            GTEST_SKIP() << NoReport;
        place.dir = dir.path();
        place.folder = dir / "sorties";
        place.archive = dir / "archive.sqlite";
        fs::create_directories(home);
        fs::create_directories(place.folder);
        // A capture the import can read, made of the sample's header and measures.
        const std::string bm2 = read_bytes(Sample);
        const size_t measures = bm2.find("MESURES\r\n");
        // The capture puts the sample's header between "> RH" and "> RM" lines, then its measures
        // after the 9 bytes of "MESURES\r\n", then a final ESC line.
        write_bytes(dir / "capture.txt", "> RH\r\n" + bm2.substr(8, measures - 8) + "> RM\r\n" +
                                             bm2.substr(measures + 9) + "\x1b\r\n");
        if (command.givenAnArchive) {
            const CliOutput added =
                run_cli("archive", "add " + quoted(Sample.string()) + place.archiveOption(),
                        home, dir.path());
            ASSERT_EQ(added.status, 0) << added.err;
            // Taken after the add and before the run; runAndCheck compares the archive with these
            // bytes.
            archiveBytes = read_bytes(place.archive);
        }
        if (target.target == Target::FullDisk || target.target == Target::ReadOnlyFolder) {
            // A 300 KiB file system, for the two targets that need a full or read-only disk. The
            // case is skipped when it cannot be made.
            small.emplace(dir / "petit", 300 * 1024);
            if (!small->available())
                GTEST_SKIP() << small->why();
            place.folder = small->path();
        }
        // The output's parent is created here, before the switch, because the settings file sits
        // in a nested folder.
        place.output = place.folder / command.fileName;
        fs::create_directories(place.output.parent_path());
        switch (target.target) {
        case Target::ArchiveFile:
            // The output becomes the archive itself; fileName is not used.
            place.output = place.archive;
            break;
        case Target::ArchiveLink:
            fs::create_symlink(place.archive, place.output);
            break;
        case Target::ArchiveWal:
            // The "-wal" file beside the archive may not exist yet; node_of then records the
            // all-zero Node.
            place.output = place.archive.string() + "-wal";
            break;
        case Target::Device:
            // A device of the test's own where it may make one, else a link to /dev/full:
            // the machine's own device is never at stake.
            if (::mknod(place.output.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
                fs::create_symlink("/dev/full", place.output);
            break;
        case Target::Fifo:
            ASSERT_EQ(::mkfifo(place.output.c_str(), 0600), 0);
            break;
        case Target::FullDisk:
            write_bytes(place.output, OldContent);
            // Filled only after the old content is in place, so the command is the one that finds
            // no space.
            small->fill();
            break;
        case Target::ReadOnlyFolder:
            write_bytes(place.output, OldContent);
            if (!small->makeReadOnly())
                GTEST_SKIP() << "the small file system could not be made read-only";
            break;
        }
        // The snapshot runAndCheck compares against, to catch a device, FIFO or link replaced by a
        // file.
        before = node_of(place.output);
    }

    // Runs the command and checks that it was refused and left everything as it was.
    void runAndCheck() {
        const auto& [command, target] = GetParam();
        const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
        std::string line = command.line(place);
        if (!line.starts_with("env "))
            line = quoted((BinaryDir / "talvex2-cli").string()) + " " + line;
        // timeout bounds a command that hangs. Setting HOME, XDG_CONFIG_HOME and TALVEX2_HOME
        // keeps the user's own settings out of the test.
        const int raw = std::system(("HOME=" + quoted(home.string()) +
                                     " XDG_CONFIG_HOME=" + quoted((dir / "config").string()) +
                                     " TALVEX2_HOME=" + quoted(home.string()) + " timeout 120 " +
                                     line + " >" + quoted(out.string()) + " 2>" +
                                     quoted(err.string()))
                                        .c_str());
        const std::string errors = read_bytes(err);
        // A command killed by a signal gives -1. A timeout exits 124. Neither matches the refusal
        // status 1.
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << errors;
        EXPECT_THAT(errors, HasSubstr(target.said));
        EXPECT_EQ(node_of(place.output), before) << "replaced";
        // Only a regular file that is not an archive file is checked byte for byte; the archive is
        // compared whole further on.
        if (before.type == S_IFREG && !targets_the_archive(target.target)) {
            EXPECT_EQ(read_bytes(place.output), OldContent);
        }
        // Any ".part" file left in the output's folder means a partial output was not cleaned up.
        for (const auto& entry : fs::directory_iterator(place.output.parent_path())) {
            EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos)
                << entry.path();
        }
        if (command.givenAnArchive) {
            // The archive must be byte-identical, and still list the reading of probe 0142.
            EXPECT_EQ(read_bytes(place.archive), archiveBytes);
            const CliOutput listed =
                run_cli("archive", "readings" + place.archiveOption(), home, dir.path());
            EXPECT_EQ(listed.status, 0) << listed.err;
            EXPECT_THAT(listed.out, HasSubstr("\t0142\t"));
        }
    }

    // dir is declared before home, so it is built first; home's initialiser depends on that order.
    ScratchDir dir;
    fs::path home = dir / "home";
    // Empty except for the full-disk and read-only targets.
    std::optional<SmallFileSystem> small;
    Place place;
    Node before;
    std::string archiveBytes;
};

TEST_P(OutputTargets, AreRefusedAndLeftAsTheyWere) {
    runAndCheck();
}

INSTANTIATE_TEST_SUITE_P(Commands, OutputTargets, ::testing::ValuesIn(cases_of(FileCommands)),
                         case_name);

// The same for the commands that read the simulated probe.
class OutputTargetsOfProbeCommands : public OutputTargets {};

TEST_P(OutputTargetsOfProbeCommands, AreRefusedAndLeftAsTheyWere) {
    // Each case starts its own simulator, so a refused command cannot leave a probe busy for the
    // next case.
    Simulated probe({"--measures", "50", "--period", "15"});
    ASSERT_THAT(probe.port, ::testing::StartsWith("/dev/"));
    place.port = probe.port;
    runAndCheck();
}

INSTANTIATE_TEST_SUITE_P(Commands, OutputTargetsOfProbeCommands,
                         ::testing::ValuesIn(cases_of(ProbeCommands)), case_name);

// Results sent to a device that takes nothing more (standard output on /dev/full): the
// command fails and says why, as "check" does, instead of ending in silence.
struct ResultsCase {
    const char* name;
    const char* command;
    bool givenAnArchive;
};
void PrintTo(const ResultsCase& c, std::ostream* out) { *out << c.name; }

class ResultsOnAFullDevice : public ::testing::TestWithParam<ResultsCase> {};

TEST_P(ResultsOnAFullDevice, AreAFailureThatIsTold) {
    ScratchDir dir;
    const fs::path home = dir / "home";
    fs::create_directories(home);
    // The sample for the analyses, the archive that holds it for the archive's listings.
    std::string input = " " + quoted(Sample.string());
    // Archive listings read the archive instead of the sample, so input becomes the --archive
    // option after the sample has been added.
    if (GetParam().givenAnArchive) {
        input = " --archive " + quoted("sqlite:" + (dir / "archive.sqlite").string());
        ASSERT_EQ(run_cli("archive", "add " + quoted(Sample.string()) + input, home, dir.path())
                      .status,
                  0);
    }
    // Standard output goes to /dev/full, so every write of the results fails. stderr stays
    // readable in a file.
    const std::string line = "TALVEX2_HOME=" + quoted(home.string()) + " " +
                             quoted((BinaryDir / "talvex2-cli").string()) + " " +
                             GetParam().command + input + " >/dev/full 2>" +
                             quoted((dir / "stderr.txt").string());
    const int raw = std::system(line.c_str());
    const std::string errors = read_bytes(dir / "stderr.txt");
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << errors;
    // The command must name the failed standard output and the system's error text, not end
    // silently.
    EXPECT_THAT(errors, HasSubstr("n'ont pas pu être écrits sur la sortie standard : No space "
                                  "left on device"));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ResultsOnAFullDevice,
    ::testing::Values(ResultsCase{"activity", "activity", false},
                      ResultsCase{"activity_json", "activity --json", false},
                      ResultsCase{"exposure", "exposure", false},
                      ResultsCase{"exposure_json", "exposure --json", false},
                      ResultsCase{"archive_probes", "archive probes", true},
                      ResultsCase{"archive_readings", "archive readings --json", true}),
    CaseName());

} // namespace
