// talvex2-cli archive: the commands that review the archive's record (a reading retired, the
// conflicts kept) and the readings the application could not archive yet.
#pragma once

#include "archive/archive.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace talvex::cli {

// archive remove ID: retires the reading in the name of the session's user.
int run_archive_remove(MeasurementArchive& archive, std::int64_t id);
// archive conflicts [--probe N] [--json]
int run_archive_conflicts(MeasurementArchive& archive, const std::optional<std::string>& probe,
                          bool json);
// archive pending: the readings kept in the installation folder, oldest first.
int run_archive_pending(const std::filesystem::path& installDirectory);
// archive retry: adds them; 1 when some stay.
int run_archive_retry(MeasurementArchive& archive, const std::filesystem::path& installDirectory);

} // namespace talvex::cli
