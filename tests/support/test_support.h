// Small helpers shared by the tests: a scratch folder removed at the end of each test,
// and writing/reading fixture files as exact bytes.
#pragma once

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace talvex::testing {

namespace fs = std::filesystem;

// Where the project's sources, this build and the test files are. Only test_support.cpp is
// compiled with these paths: every other test file then compiles the same in any clone, and
// a compiler cache serves it to a clone in another folder.
const char* source_dir();
const char* binary_dir();
const char* test_data_dir();
#define TALVEX2_SOURCE_DIR (::talvex::testing::source_dir())
#define TALVEX2_BINARY_DIR (::talvex::testing::binary_dir())
#define TEST_DATA_DIR (::talvex::testing::test_data_dir())

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

void write_bytes(const fs::path& file, const std::string& bytes);
std::string read_bytes(const fs::path& file);
// Joins lines with CR LF after each one.
std::string crlf_lines(std::initializer_list<std::string> lines);
// The lines of a text, each ended by CR LF (a last line without one is left out).
std::vector<std::string> crlf_split(const std::string& text);
fs::path test_data(const std::string& name);
// What a shell command writes on its standard output (pdftotext, pdfinfo...).
std::string output_of(const std::string& command);

// A complete 58-entry header text ("HEADER" + lines) with realistic values; entries can be
// overridden by index.
std::string sample_header_text(std::initializer_list<std::pair<int, std::string>> values = {});
// A small measurement file: that header (probe type 2) and two hourly measures.
std::string small_bm2_text();
// The shipped sample (packaging/samples/sample.bm2) with its measure 600 taken out, written
// to `file`: the numbers break at line 660, and the 72 lines from there on, measures 601 to
// 672, become zero points from 26/11/2026 23:00 on.
void write_sample_without_measure_600(const fs::path& file);

// A file system of its own, mounted on a new folder for the test's life: a tmpfs of `bytes`
// (a disk that fills up), which may be made read-only after the test has put its files in it.
// Only root may mount one: available() is false elsewhere, or where the machine refuses, and
// why() then says why for a GTEST_SKIP. Declare it after the ScratchDir that holds `folder`:
// it is unmounted before the folder is removed.
class SmallFileSystem {
public:
    SmallFileSystem(const fs::path& folder, size_t bytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    bool available() const { return mounted_; }
    const std::string& why() const { return why_; }
    const fs::path& path() const { return folder_; }
    fs::path operator/(const std::string& name) const { return folder_ / name; }
    // Fills it up: from now on a write of one more byte fails as on a full disk.
    void fill();
    // From now on nothing in it can be written, not even by root. False when refused.
    bool makeReadOnly();

private:
    fs::path folder_;
    bool mounted_ = false;
    std::string why_;
};

// The name of a parameterised case as GoogleTest accepts it: every character that is not a
// letter or a digit becomes '_'. Used as INSTANTIATE_TEST_SUITE_P's name generator.
struct CaseName {
    template <class Info> std::string operator()(const Info& info) const {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    }
};

} // namespace talvex::testing
