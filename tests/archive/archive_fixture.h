// What the archive's tests share: a fresh archive on each engine (an SQLite file in a
// scratch folder; a database of its own on the PostgreSQL server that scripts/test starts,
// named by TALVEX2_TEST_POSTGRESQL, the tests on that engine skipped without it), a side
// connection to look inside it, and small ".bm2" readings made to order.
#pragma once

#include "archive/archive.h"
#include "data/bm2_file.h"
#include "data/instant.h"
#include "support/test_support.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>

namespace talvex::testing {

// The server's URL for the tests on PostgreSQL, or nothing.
inline std::optional<std::string> test_postgresql_url() {
    const char* url = std::getenv("TALVEX2_TEST_POSTGRESQL");
    if (!url || !*url)
        return std::nullopt;
    return std::string(url);
}

struct EngineCase {
    const char* name;
    ArchiveEngine engine;
};
inline const EngineCase Engines[] = {{"SQLite", ArchiveEngine::SQLite},
                                     {"PostgreSQL", ArchiveEngine::PostgreSQL}};

// One raw SQL connection, for what the archive's own API does not show or must not do.
class SideConnection {
  public:
    explicit SideConnection(const ArchiveLocation& where) {
        static int counter = 0;
        name_ = QStringLiteral("test-side-%1").arg(++counter);
        QSqlDatabase db = QSqlDatabase::addDatabase(where.engine == ArchiveEngine::SQLite
                                                        ? QStringLiteral("QSQLITE")
                                                        : QStringLiteral("QPSQL"),
                                                    name_);
        if (where.engine == ArchiveEngine::SQLite) {
            db.setDatabaseName(QString::fromStdString(where.file.string()));
        } else {
            db.setHostName(QString::fromStdString(where.host));
            if (where.port)
                db.setPort(where.port);
            db.setDatabaseName(QString::fromStdString(where.database));
            db.setUserName(QString::fromStdString(where.user));
        }
        if (!db.open())
            ADD_FAILURE() << db.lastError().text().toStdString();
    }
    ~SideConnection() {
        { QSqlDatabase::database(name_, false).close(); }
        QSqlDatabase::removeDatabase(name_);
    }
    // Runs a statement; fails the test when it fails.
    QSqlQuery exec(const std::string& sql) {
        QSqlQuery query(QSqlDatabase::database(name_, false));
        if (!query.exec(QString::fromStdString(sql)))
            ADD_FAILURE() << sql << ": " << query.lastError().text().toStdString();
        return query;
    }
    QSqlDatabase database() const { return QSqlDatabase::database(name_, false); }
    long long count(const std::string& table) {
        QSqlQuery query = exec("SELECT COUNT(*) FROM " + table);
        return query.next() ? query.value(0).toLongLong() : -1;
    }

  private:
    QString name_;
};

// A new, empty archive location on one engine, removed at the end.
class FreshArchive {
  public:
    // False (and `skipReason` set) when the engine is not available to this run.
    explicit FreshArchive(ArchiveEngine engine, const std::string& owner = {}) {
        if (engine == ArchiveEngine::SQLite) {
            location.file = dir / "archive.sqlite";
            available = true;
            return;
        }
        const auto server = test_postgresql_url();
        if (!server) {
            skipReason = "no PostgreSQL server for this run (TALVEX2_TEST_POSTGRESQL)";
            return;
        }
        admin_ = parse_archive_url(*server, {});
        static int counter = 0;
        database_ = "talvex2_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
        SideConnection admin(admin_);
        admin.exec("DROP DATABASE IF EXISTS " + database_);
        admin.exec("CREATE DATABASE " + database_ + (owner.empty() ? "" : " OWNER " + owner));
        location = admin_;
        location.database = database_;
        available = true;
    }
    ~FreshArchive() {
        if (!database_.empty()) {
            SideConnection admin(admin_);
            admin.exec("DROP DATABASE IF EXISTS " + database_ + " WITH (FORCE)");
        }
    }
    FreshArchive(const FreshArchive&) = delete;
    FreshArchive& operator=(const FreshArchive&) = delete;

    std::string url() const { return location.printable(); }
    // The archive as --archive names it to talvex2-cli.
    std::string commandUrl() const {
        return location.engine == ArchiveEngine::SQLite ? "sqlite:" + location.file.string()
                                                        : url();
    }

    ScratchDir dir;
    ArchiveLocation location;
    bool available = false;
    std::string skipReason;

  private:
    ArchiveLocation admin_;
    std::string database_;
};

// A reading of `count` measures numbered from `first`, one each `period` minutes from
// 01/03/2026 00:00 for measure 1, under the sample header with the probe number and the
// entries given. `value` gives the radon-1 count of a measure number.
struct ReadingSpec {
    std::string probe = "0142";
    long first = 1, count = 10;
    int period = 60;
    std::vector<std::pair<int, std::string>> entries;
    long long radonOffset = 0; // added to each radon-1 count: another line for the same measure
    long shiftMinutes = 0;     // every instant later by this much: another acquisition's
};

inline std::string measure_line(long number, int period, long long radon, long shiftMinutes = 0) {
    // 01/03/2026 00:00 plus (number - 1) periods, written as the probe writes it.
    const double instant = *make_instant({2026, 3, 1, 0, 0, 0}) +
                           static_cast<double>((number - 1) * period + shiftMinutes) / 1440;
    const CivilDateTime t = civil_from_instant(instant);
    char line[128];
    std::snprintf(line, sizeof line, "%ld %d/%d/%d %d:%d 8000 7000000 200 %ld %lld 0 0 0 0 ",
                  number, t.day, t.month, t.year - 2000, t.hour, t.minute, 300 + number % 7, radon);
    return line;
}

inline std::string reading_text(const ReadingSpec& spec) {
    ProbeHeader header = parse_header_text(
        sample_header_text(
            {{1, spec.probe}, {45, std::to_string(spec.count)}, {46, std::to_string(spec.period)}}),
        "header");
    for (const auto& [e, v] : spec.entries)
        header.setValue(e, v);
    std::string text = header_text(header);
    text += "MESURES\r\n";
    for (long n = spec.first; n < spec.first + spec.count; ++n)
        text += measure_line(n, spec.period, 10 + n % 13 + spec.radonOffset, spec.shiftMinutes) +
                "\r\n";
    return text;
}

inline PreparedReading prepared(const ReadingSpec& spec, const std::string& name = "lecture.bm2") {
    return prepare_reading(reading_text(spec), name);
}

// The measure lines of a ".bm2" text.
inline std::vector<std::string> measure_lines(const std::string& bm2) {
    std::vector<std::string> lines = crlf_split(bm2);
    const auto at = std::find(lines.begin(), lines.end(), "MESURES");
    return at == lines.end() ? std::vector<std::string>{}
                             : std::vector<std::string>(at + 1, lines.end());
}

inline ReadingSource from_file(const std::string& name = "lecture.bm2") {
    ReadingSource source;
    source.origin = ReadingOrigin::File;
    source.sourceFile = name;
    source.archivedAt = 1767225600;
    return source;
}

} // namespace talvex::testing
