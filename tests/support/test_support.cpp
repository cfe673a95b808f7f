/*
 * Gives the tests their folders, fixture files and system helpers. The three build paths are read
 * only here. Scratch folders get a random name under the system temp directory and are removed
 * recursively when destroyed. Fixture text is written and read as exact bytes, and the header and
 * measurement builders start from example_header and add CR LF lines. SmallFileSystem mounts a
 * tmpfs on its folder only when run as root and detaches it on destruction, so it must go before
 * the folder under it is removed.
 */
#include "support/test_support.h"

#include "data/bm2_file.h"
#include "data/standard_header.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sys/mount.h>
#include <unistd.h>
#include <stdexcept>
#include <random>
#include <sstream>

namespace talvex::testing {

const char* source_dir() { return TALVEX2_SOURCE_PATH; }
const char* binary_dir() { return TALVEX2_BINARY_PATH; }
const char* test_data_dir() { return TEST_DATA_PATH; }

ScratchDir::ScratchDir() {
    std::random_device random;
    path_ = fs::temp_directory_path() / ("talvex2-test-" + std::to_string(random()));
    fs::create_directories(path_);
}

ScratchDir::~ScratchDir() {
    // Taking the error code keeps the destructor from throwing when the folder is already partly
    // gone.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void write_bytes(const fs::path& file, const std::string& bytes) {
    // Binary keeps CR LF as written, and trunc replaces an older file instead of extending it.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> crlf_split(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // For "a\r\nb\r\nc" the loop yields "a" and "b"; "c" has no CR LF after it and is dropped.
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

std::string crlf_lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const auto& l : lines)
        text += l + "\r\n";
    return text;
}

fs::path test_data(const std::string& name) { return fs::path(TEST_DATA_DIR) / name; }

std::string sample_header_text(std::initializer_list<std::pair<int, std::string>> values) {
    ProbeHeader header = example_header("24", 0);
    for (const auto& [index, value] : values)
        header.setValue(index, value);
    return header_text(header);
}

void write_sample_without_measure_600(const fs::path& file) {
    std::string text = read_bytes(fs::path(TALVEX2_SOURCE_DIR) / "packaging/samples/sample.bm2");
    // The line must match byte for byte, trailing space and CR LF included, or the throw below
    // stops the test.
    const std::string measure600 = "600 26/11/26 23:0 6311322 7862608 72 515 38 35 32 0 0 \r\n";
    const size_t at = text.find(measure600);
    if (at == std::string::npos)
        throw std::runtime_error("the sample's measure 600 has changed");
    text.erase(at, measure600.size());
    write_bytes(file, text);
}

std::string small_bm2_text() {
    return sample_header_text({{45, "2"}}) +
           crlf_lines({"MESURES", "1 5/3/19 14:0 100 200 150 300 10 11 12 1 64 ",
                       "2 5/3/19 15:0 101 201 151 301 13 14 15 0 0 "});
}

std::string output_of(const std::string& command) {
    std::string text;
    // When popen fails the result is empty, and the command's exit status is never looked at.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

SmallFileSystem::SmallFileSystem(const fs::path& folder, size_t bytes) : folder_(folder) {
    fs::create_directories(folder_);
    // Without root the folder still exists, but nothing is mounted and available() stays false.
    if (::geteuid() != 0) {
        why_ = "only root may mount a small file system for the test";
        return;
    }
    const std::string options = "size=" + std::to_string(bytes);
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        why_ = std::string("the machine refuses to mount a tmpfs: ") + std::strerror(errno);
        return;
    }
    mounted_ = true;
}

SmallFileSystem::~SmallFileSystem() {
    if (mounted_)
        ::umount2(folder_.c_str(), MNT_DETACH);
}

void SmallFileSystem::fill() {
    std::FILE* filler = std::fopen((folder_ / "remplissage").c_str(), "wb");
    if (!filler)
        return;
    const std::string block(4096, 'x');
    // The loop stops at the first short write, which a full tmpfs gives, so the file keeps every
    // byte that fitted.
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size())
        ;
    std::fclose(filler);
}

bool SmallFileSystem::makeReadOnly() {
    // Never mounted gives false at once, without calling mount.
    return mounted_ &&
           ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

} // namespace talvex::testing
