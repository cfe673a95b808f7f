// The archive's keys in "Talvex2.ini", section [ARCHIVE]: "Url" (where the archive lives;
// empty for the default file) and "EachReading" (every probe reading archived when it
// ends). No password is ever read from here.
#pragma once

#include "archive/archive_url.h"

#include <filesystem>
#include <string>

namespace talvex {

inline constexpr const char* ArchiveSection = "ARCHIVE";

std::string read_archive_url(const std::filesystem::path& settingsFile);
// The archive the settings name: "Url", a relative SQLite file taken from the installation
// folder. Throws ArchiveError for a URL that is not correct.
ArchiveLocation archive_location_from_settings(const std::filesystem::path& settingsFile,
                                               const std::filesystem::path& installDirectory);

bool read_archive_each_reading(const std::filesystem::path& settingsFile);
// Throws ConversionError naming the file when it cannot be written.
void write_archive_each_reading(const std::filesystem::path& settingsFile, bool on);

} // namespace talvex
