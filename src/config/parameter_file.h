// Parameter files (".par") and the editor's fields kept in "Talvex2.ini": the section
// PARAMETERS with one key per field, named after the field, in a fixed order. Other
// sections and keys of an existing file stay as they are.
#pragma once

#include "base/ini_file.h"
#include "config/parameter_fields.h"

#include <filesystem>

namespace talvex {

inline constexpr const char* ParameterSection = "PARAMETERS";
inline constexpr const char* ParameterExtension = ".par";
// A value longer than this is cut when read, as the platform's profile reader does.
constexpr size_t LongestParameterValue = 2047;

// Writes every key of the section in order (the GSM hours as 0 unless the mode is
// "Programmé", the days as seven "0"/"1", the comment on one line with tabs).
void write_parameter_fields(IniFile& file, const ParameterFields& fields);
// Reads every key with its default when it is missing; a key present with an empty value
// is read as empty. Both GSM hours 0 read as "Toujours actif" with the hours 14 and 18.
ParameterFields read_parameter_fields(const IniFile& file);

// The name a save writes: the chosen name with its extension replaced by ".par".
std::filesystem::path parameter_file_name(const std::filesystem::path& chosen);
// "Sauver": updates (or creates) the file in place. Throws ConversionError.
void save_parameter_file(const std::filesystem::path& file, const ParameterFields& fields);
// "Charger": throws ConversionError naming the file (and the line of a NUL byte) when it
// cannot be read; what is not a regular file is refused before it is opened.
ParameterFields load_parameter_file(const std::filesystem::path& file);

} // namespace talvex
