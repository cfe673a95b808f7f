// Where the measurement archive lives, as "[ARCHIVE] Url=" of "Talvex2.ini" or --archive
// give it: empty for the default SQLite file of the installation folder, "sqlite:PATH", or
// "postgresql://[user@]host[:port]/dbname" for a laboratory's shared server. Passwords are
// never part of it: libpq finds them by its own conventions (PGPASSFILE, ~/.pgpass,
// PGPASSWORD).
#pragma once

#include <filesystem>
#include <string>

namespace talvex {

namespace fs = std::filesystem;

// The SQLite file used when no URL is given, in the installation folder.
inline constexpr const char* DefaultArchiveFileName = "archive.sqlite";

enum class ArchiveEngine { SQLite, PostgreSQL };

struct ArchiveLocation {
    ArchiveEngine engine = ArchiveEngine::SQLite;
    fs::path file; // SQLite
    // PostgreSQL. An empty host leaves libpq its default (PGHOST, then the local socket); a
    // host that starts with "/" is the folder of the server's Unix socket (written %2F in
    // the URL, as libpq writes it). Port 0: libpq's default.
    std::string user, host, database;
    int port = 0;

    // The URL as messages show it: the SQLite form names the file; never a password.
    std::string printable() const;
};

// Reads the URL; an empty one is the default file in `installDirectory`. A relative SQLite
// path is taken from `relativeBase` (the installation folder for the settings, the current
// folder for the command line). Throws
// ArchiveError naming the URL (any password left out) when it is not one of the forms
// above, or when it carries a password.
ArchiveLocation parse_archive_url(const std::string& url, const fs::path& installDirectory,
                                  const fs::path& relativeBase = {});

// The URL as it may be shown: a password ("user:secret@") left out, whatever else it holds.
std::string url_without_password(const std::string& url);

} // namespace talvex
