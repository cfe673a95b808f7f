// The archives the benchmarks fill: an empty one of their own on each engine, PostgreSQL's
// on the server that TALVEX2_TEST_POSTGRESQL names (scripts/with-postgresql).
#pragma once

#include "archive/archive_url.h"

#include <optional>
#include <string>

namespace talvex::bench {

// The server, or nothing when none is named.
std::optional<ArchiveLocation> postgresql_server();

// An empty archive named `name` on the engine (0 SQLite, a file in the temporary folder;
// 1 PostgreSQL, a database of its own), or nothing without a server.
std::optional<ArchiveLocation> empty_archive(int engine, const std::string& name);

} // namespace talvex::bench
