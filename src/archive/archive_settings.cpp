/*
 * Reads and writes the archive's keys in the settings file through IniFile. Each call opens the
 * file anew, and the writing call saves it before returning, so the next read sees the new value.
 */
#include "archive/archive_settings.h"

#include "base/ini_file.h"

namespace talvex {

std::string read_archive_url(const std::filesystem::path& settingsFile) {
    return IniFile(settingsFile).readString(ArchiveSection, "Url", "");
}

ArchiveLocation archive_location_from_settings(const std::filesystem::path& settingsFile,
                                               const std::filesystem::path& installDirectory) {
    // The installation folder is passed twice, as the place of the default file and as the base of
    // a relative file, so "sqlite:data/a.sqlite" lands under the installation folder.
    return parse_archive_url(read_archive_url(settingsFile), installDirectory, installDirectory);
}

bool read_archive_each_reading(const std::filesystem::path& settingsFile) {
    // A missing key reads as false: no reading is archived unless the settings say so.
    return IniFile(settingsFile).readBool(ArchiveSection, "EachReading", false);
}

void write_archive_each_reading(const std::filesystem::path& settingsFile, bool on) {
    IniFile settings(settingsFile);
    settings.writeBool(ArchiveSection, "EachReading", on);
    settings.save();
}

} // namespace talvex
