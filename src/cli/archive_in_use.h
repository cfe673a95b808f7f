// The archive a command works on: --archive URL, else [ARCHIVE] Url= of the settings, else
// archive.sqlite in the installation folder.
#pragma once

#include "archive/archive_url.h"

#include <filesystem>
#include <optional>
#include <string>

namespace talvex::cli {

// `archiveOption`: the URL given with --archive, empty when none was. Throws ArchiveError
// for a URL that is not correct.
ArchiveLocation archive_in_use(const std::string& archiveOption,
                               const std::filesystem::path& settingsFile);

// --from and --to of the archive's commands: "dd/mm/yyyy hh:mm:ss", or a day alone ("dd/mm/yyyy"),
// which at --to (`end`) stands for the end of that day. Nothing for an empty text; `ok`
// false for a text that is not a date.
std::optional<long long> period_bound(const std::string& text, bool end, bool& ok);

} // namespace talvex::cli
