// The one output routine that every file the program writes goes through (the profile
// files save through it too): what stands at the destination and is not a regular file is
// never replaced, a full or read-only file system leaves the old file as it was and says the
// system's reason, and no temporary file stays behind.
#include "base/conversion_error.h"
#include "base/ini_file.h"
#include "base/text_file.h"
#include "support/test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace talvex;
using namespace talvex::testing;
using ::testing::HasSubstr;

namespace {

// More than the small file system holds.
const std::string Large(1 << 20, 'x');
const std::string OldContent = "ancien contenu\r\n";

struct Writer {
    const char* name;
    std::function<void(const fs::path& destination)> write;
};

const Writer Writers[] = {
    {"write_file_atomically",
     [](const fs::path& d) { write_file_atomically(d, [](std::ostream& out) { out << Large; }); }},
    {"write_files_together",
     [](const fs::path& d) {
         write_files_together({{d, [](std::ostream& out) { out << Large; }},
                               {d.parent_path() / "autre.txt", [](std::ostream& out) { out << "a"; }}});
     }},
    {"profile_file",
     [](const fs::path& d) {
         IniFile file(d);
         file.writeString("SECTION", "Valeur", Large);
         file.save();
     }},
};

enum class Target { Fifo, Socket, Device, FullDisk, ReadOnlyFolder };

struct TargetCase {
    const char* name;
    Target target;
    const char* said;
};

const TargetCase Targets[] = {
    {"fifo", Target::Fifo, "c'est un tube nommé (FIFO), pas un fichier ordinaire"},
    {"socket", Target::Socket, "c'est une socket, pas un fichier ordinaire"},
    {"device", Target::Device, "c'est un périphérique, pas un fichier ordinaire"},
    {"full_disk", Target::FullDisk, "No space left on device"},
    {"read_only_folder", Target::ReadOnlyFolder, "Impossible de créer le fichier : "},
};

void PrintTo(const Writer& w, std::ostream* out) { *out << w.name; }
void PrintTo(const TargetCase& t, std::ostream* out) { *out << t.name; }

// What a node is: its type and, for a device, which one.
std::pair<mode_t, dev_t> node_of(const fs::path& file) {
    struct stat s {};
    if (::lstat(file.c_str(), &s) != 0)
        return {0, 0};
    return {s.st_mode & S_IFMT, s.st_rdev};
}

bool holds_partial_file(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".part") != std::string::npos)
            return true;
    return false;
}

class OutputRoutine : public ::testing::TestWithParam<std::tuple<Writer, TargetCase>> {
  protected:
    // Puts the target in place; GTEST_SKIP when the machine cannot make it.
    void SetUp() override {
        folder = dir.path();
        switch (std::get<1>(GetParam()).target) {
        case Target::Fifo:
            ASSERT_EQ(::mkfifo((folder / "sortie").c_str(), 0600), 0);
            break;
        case Target::Socket: {
            const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const std::string path = (folder / "sortie").string();
            ASSERT_LT(path.size(), sizeof address.sun_path);
            std::copy(path.begin(), path.end(), address.sun_path);
            ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            ::close(s);
            break;
        }
        case Target::Device:
            // A device of the test's own where it may make one, else a link to /dev/full: the
            // machine's own device is never at stake.
            if (::mknod((folder / "sortie").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
                fs::create_symlink("/dev/full", folder / "sortie");
            break;
        case Target::FullDisk:
        case Target::ReadOnlyFolder:
            small.emplace(dir / "petit", 300 * 1024);
            if (!small->available())
                GTEST_SKIP() << small->why();
            folder = small->path();
            write_bytes(folder / "sortie", OldContent);
            if (std::get<1>(GetParam()).target == Target::ReadOnlyFolder && !small->makeReadOnly())
                GTEST_SKIP() << "the small file system could not be made read-only";
            break;
        }
        before = node_of(folder / "sortie");
    }

    ScratchDir dir;
    std::optional<SmallFileSystem> small;
    fs::path folder;
    std::pair<mode_t, dev_t> before;
};

TEST_P(OutputRoutine, LeavesWhatStandsThereAndSaysWhy) {
    const auto& [writer, target] = GetParam();
    const fs::path destination = folder / "sortie";
    try {
        writer.write(destination);
        ADD_FAILURE() << "written";
    } catch (const ConversionError& error) {
        EXPECT_THAT(error.what(), HasSubstr(target.said));
        EXPECT_THAT(error.what(), HasSubstr(destination.string()));
    }
    EXPECT_EQ(node_of(destination), before);
    if (before.first == S_IFREG) {
        EXPECT_EQ(read_bytes(destination), OldContent);
    }
    EXPECT_FALSE(holds_partial_file(folder));
}

INSTANTIATE_TEST_SUITE_P(Targets, OutputRoutine,
                         ::testing::Combine(::testing::ValuesIn(Writers),
                                            ::testing::ValuesIn(Targets)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST(OutputRoutineOnALink, ALinkToADeviceIsRefusedAndLeftInPlace) {
    ScratchDir dir;
    fs::create_symlink("/dev/null", dir / "lien");
    EXPECT_THROW(write_file_atomically(dir / "lien", [](std::ostream& out) { out << "x"; }),
                 ConversionError);
    EXPECT_TRUE(fs::is_symlink(dir / "lien"));
    EXPECT_THROW(check_can_write(dir / "lien"), ConversionError);
    EXPECT_FALSE(holds_partial_file(dir.path()));
}

} // namespace

namespace {

// What is recorded about a file before it takes its name (a report's number with its
// digest) sees the whole file, written and closed; a refusal there leaves the old file.
TEST(OutputRoutineBeforePlacing, SeesTheCompleteFileAndARefusalLeavesTheOldOne) {
    ScratchDir dir;
    const fs::path destination = dir / "rapport.pdf";
    write_bytes(destination, OldContent);
    std::string seen;
    write_file_atomically(
        destination, [](std::ostream& out) { out << Large; },
        [&](const fs::path& written) {
            EXPECT_NE(written, destination);
            EXPECT_EQ(read_bytes(destination), OldContent);
            seen = read_bytes(written);
        });
    EXPECT_EQ(seen, Large);
    EXPECT_EQ(read_bytes(destination), Large);

    EXPECT_THROW(write_file_atomically(
                     destination, [](std::ostream& out) { out << "nouveau"; },
                     [](const fs::path&) { throw ConversionError("pas de numéro"); }),
                 ConversionError);
    EXPECT_EQ(read_bytes(destination), Large);
    EXPECT_FALSE(holds_partial_file(dir.path()));
}

} // namespace
