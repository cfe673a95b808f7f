// The files the user opened or saved last, most recent first, as the File menu lists them
// for opening again. The list lives in the RECENT section of "Talvex2.ini" ("File1" is the
// most recent) and is read from it at each use, like every other setting.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace talvex {

namespace fs = std::filesystem;

inline constexpr std::size_t MaxRecentFiles = 8;
inline constexpr const char* RecentSection = "RECENT";

using RecentFiles = std::vector<std::string>;

// The name a file is listed under: absolute (from the current folder) and without "." or
// ".." steps, so that one file opened by two spellings of its name is listed once.
std::string recent_file_name(const std::string& file);

// The list with `file` at its head: its earlier entry goes, and the oldest entry beyond
// MaxRecentFiles drops off. A name that a line of the settings file could not hold back as
// it is (a line break or a control character in it, blanks at its end) is not listed.
RecentFiles with_recent_file(RecentFiles list, const std::string& file);
// The list without `file`.
RecentFiles without_recent_file(RecentFiles list, const std::string& file);

// The RECENT section of a settings file: "File1" to "File8" in that order, empty values and
// repeated names passed over. A missing file or section gives an empty list.
RecentFiles read_recent_files(const fs::path& settingsFile);
// Replaces the RECENT section, keeping the rest of the file. Throws ConversionError naming
// the file when it cannot be written.
void write_recent_files(const fs::path& settingsFile, const RecentFiles& list);

// Read, change and write back in one step; both throw as write_recent_files does, and
// leave the file untouched when the list does not change.
RecentFiles remember_recent_file(const fs::path& settingsFile, const std::string& file);
RecentFiles forget_recent_file(const fs::path& settingsFile, const std::string& file);

// A menu entry's caption: "&1 /path/file.bm2", the number (1 to 9) being the key that
// chooses it; an "&" of the name is doubled so that it shows as itself.
std::string recent_menu_text(std::size_t position, const std::string& file);

} // namespace talvex
