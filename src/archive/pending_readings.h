// The readings "Archiver chaque lecture" could not archive (the archive's server down, its
// disk full): each kept as its ".bm2" bytes in a folder of the installation folder until an
// add takes it, and then removed. The name of a kept file says when the reading was made and
// how: "20261214-031500_complete_cable_1f2e3d4c5b6a7988.bm2".
#pragma once

#include "archive/archive.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace talvex {

namespace fs = std::filesystem;

// The folder of the readings not yet archived, in the installation folder.
fs::path pending_readings_folder(const fs::path& installDirectory);

struct PendingReading {
    fs::path file;
    ReadingSource source; // its archivedAt: when the reading was kept
    std::uintmax_t size = 0;
};

struct RetryResult {
    struct Added {
        fs::path file;
        AddResult result;
    };
    std::vector<Added> added;
    // The files an add refused (one that no longer loads stays, for the user to look at),
    // with the reason.
    std::vector<std::pair<fs::path, std::string>> refused;
    // The archive failed: the files from the first it could not take on stay, and why.
    std::string archiveFailure;
    long remaining = 0;
};

class PendingReadings {
  public:
    explicit PendingReadings(const fs::path& installDirectory);

    const fs::path& folder() const { return folder_; }

    // Keeps a reading's bytes until an add takes it; the folder is made when needed.
    // Throws ConversionError, naming the file, when it cannot be written.
    fs::path keep(const std::string& bytes, const ReadingSource& source);
    // The readings kept, oldest first.
    std::vector<PendingReading> list() const;
    std::size_t count() const { return list().size(); }
    // Adds each kept reading to the archive, oldest first, removing its file once the add
    // has committed (a reading the archive holds already counts as added). The first failure
    // of the archive itself stops there: the rest stays for the next try.
    RetryResult retry(MeasurementArchive& archive);

  private:
    fs::path folder_;
};

} // namespace talvex
