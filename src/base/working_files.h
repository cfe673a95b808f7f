// The working files in the installation folder: the hand-over point between reading or
// opening a measurement and loading it.
#pragma once

#include <filesystem>

namespace talvex {

namespace fs = std::filesystem;

struct WorkingFiles {
    fs::path directory;
    fs::path header() const { return directory / "header.tmp"; }
    fs::path measure() const { return directory / "measure.tmp"; }
    fs::path tempBm2() const { return directory / "temp.bm2"; }
};

} // namespace talvex
