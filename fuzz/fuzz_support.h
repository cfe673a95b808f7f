// What the fuzz targets share: the input as text, and a scratch folder for the parsers that
// read or write files (in memory when /dev/shm exists), made once per process and removed
// at exit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace talvex::fuzzing {

namespace fs = std::filesystem;

inline std::string_view text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline const fs::path& scratch_folder() {
    struct Folder {
        fs::path path;
        Folder() {
            std::error_code ec;
            const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm")
                                                                   : fs::temp_directory_path();
            path = base / ("talvex2-fuzz-" + std::to_string(::getpid()));
            fs::create_directories(path);
        }
        ~Folder() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    };
    static const Folder folder;
    return folder.path;
}

} // namespace talvex::fuzzing
