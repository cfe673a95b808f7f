/*
 * Supplies the benchmarks with archive locations. The PostgreSQL server comes from the
 * TALVEX2_TEST_POSTGRESQL variable. empty_archive resets a SQLite file in the temporary folder, or
 * drops and recreates a database of its own on that server. admin runs each server-side statement
 * over a short-lived connection of its own.
 */
#include "bench_archives.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <cstdlib>
#include <filesystem>

namespace talvex::bench {

namespace {

// A statement on the server's own database, outside any archive.
void admin(const std::string& sql) {
    // Dereferenced without a check: empty_archive calls this only after postgresql_server has
    // returned a server.
    const ArchiveLocation where = *postgresql_server();
    {
        // The handle lives in its own block so that it is destroyed before removeDatabase below;
        // Qt warns of a connection still in use otherwise.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench-admin"));
        db.setHostName(QString::fromStdString(where.host));
        db.setPort(where.port);
        db.setDatabaseName(QString::fromStdString(where.database));
        db.setUserName(QString::fromStdString(where.user));
        db.open();
        QSqlQuery(db).exec(QString::fromStdString(sql));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-admin"));
}

} // namespace

std::optional<ArchiveLocation> postgresql_server() {
    const char* url = std::getenv("TALVEX2_TEST_POSTGRESQL");
    // An empty variable counts as unset, so no server is used.
    if (!url || !*url)
        return std::nullopt;
    return parse_archive_url(url, {});
}

std::optional<ArchiveLocation> empty_archive(int engine, const std::string& name) {
    if (engine == 0) {
        ArchiveLocation where;
        where.file = std::filesystem::temp_directory_path() / ("talvex2-bench-" + name + ".sqlite");
        // The write-ahead log and shared-memory files go too, so the new archive starts with no
        // leftover journal.
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(where.file.string() + suffix);
        return where;
    }
    if (!postgresql_server())
        return std::nullopt;
    // Dropping first gives every run an empty database; FORCE ends any session still attached to
    // it.
    admin("DROP DATABASE IF EXISTS talvex2_bench_" + name + " WITH (FORCE)");
    admin("CREATE DATABASE talvex2_bench_" + name);
    // Same server and user; only the database name changes.
    ArchiveLocation where = *postgresql_server();
    where.database = "talvex2_bench_" + name;
    return where;
}

} // namespace talvex::bench
