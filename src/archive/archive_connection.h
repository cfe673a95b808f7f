// What the archive's files share: the connection to the database and its statements, the
// engines' words for a failure, and the columns of a measure. Private to src/archive.
#pragma once

#include "archive/archive.h"
#include "archive/archive_error.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace talvex {

namespace archive_sql {

// Rows sent in one statement while a reading's measures are staged: few round trips to a
// server, and well under the engines' limits on bound values.
inline constexpr int StagedRowsPerStatement = 250;
inline constexpr int StagedColumns = 3 + RawSeriesCount;
// The conflicts a result lists one by one; the others are counted.
inline constexpr int ListedConflicts = 20;

inline const char* const RawColumns =
    "pressure, temperature, battery, humidity, radon1, radon2, radon3, rain, state";

inline QString q(const std::string& text) {
    return QString::fromStdString(text);
}
inline std::string s(const QString& text) {
    return text.toStdString();
}

inline QByteArray bytes_of(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string string_of(const QVariant& value) {
    const QByteArray b = value.toByteArray();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}
inline std::optional<ArchiveInstant> optional_instant(const QVariant& value) {
    if (value.isNull())
        return std::nullopt;
    return value.toLongLong();
}

inline std::atomic<int> connectionCounter{0};

// The current readings (current_reading_condition) under the alias "r".
inline QString current_r() {
    return QString::fromStdString(current_reading_condition("r"));
}

// The ids of the measures the current readings `readings` ("r.probe_key = ?": a condition on
// the readings, "r") bring: the measures they hold, and those they hold with another line
// (a conflict). A measure only retired readings held is not among them.
inline QString current_measure_ids(const QString& readings) {
    return QStringLiteral("SELECT rm.measure_id FROM readings r JOIN reading_measures rm ON "
                          "rm.reading_id = r.id WHERE %1 AND %2 UNION SELECT c.measure_id FROM "
                          "readings r JOIN conflicts c ON c.reading_id = r.id WHERE %1 AND %2")
        .arg(readings, current_r());
}

} // namespace archive_sql

struct MeasurementArchive::Impl {
    ArchiveLocation location;
    ArchiveOptions options;
    QString connection;
    QSqlDatabase db;

    Impl(const ArchiveLocation& where, const ArchiveOptions& how) : location(where), options(how) {
        connection = QStringLiteral("talvex2-archive-%1").arg(++archive_sql::connectionCounter);
    }
    ~Impl() {
        if (db.isValid()) {
            db.close();
            db = QSqlDatabase();
        }
        QSqlDatabase::removeDatabase(connection);
    }

    bool sqlite() const { return location.engine == ArchiveEngine::SQLite; }
    std::string url() const { return location.printable(); }

    // The database's or the server's own reason for a failure, on a line of its own after
    // the program's sentence; never the toolkit's words ("Unable to fetch row").
    // The server's lines are the program's lines: the tab libpq puts before its hint, or any
    // other control byte, is a blank there, and blank lines go.
    std::string reasonLine(const QSqlError& error) const {
        return reasonLine(error.databaseText());
    }
    std::string reasonLine(const QString& databaseText) const {
        QStringList lines;
        for (QString line : databaseText.split(QLatin1Char('\n'))) {
            for (QChar& c : line)
                if (c.category() == QChar::Other_Control)
                    c = QLatin1Char(' ');
            line = line.trimmed();
            if (!line.isEmpty())
                lines << line;
        }
        std::string reason = archive_sql::s(lines.join(QLatin1Char('\n')));
        if (reason.empty() && db.isValid() && !db.isOpen())
            reason = "la connexion à l'archive a été perdue";
        return reason.empty() ? std::string() : "\n" + reason;
    }

    // The engine's own words for a failure, and what it means for the user.
    [[noreturn]] void fail(const QSqlError& error, const std::string& doing) const {
        const QString code = error.nativeErrorCode();
        const std::string reason = reasonLine(error);
        if ((sqlite() && (code == QLatin1String("5") || code == QLatin1String("6"))) ||
            (!sqlite() && (code == QLatin1String("55P03") || code == QLatin1String("40P01"))))
            throw ArchiveError("L'archive " + url() +
                               " est occupée par un autre poste depuis plus de " +
                               std::to_string(options.lockTimeout.count() / 1000) +
                               " s : réessayez plus tard" + reason);
        if (sqlite() && code == QLatin1String("26"))
            throw ArchiveError(url() + " n'est pas une archive de mesures" + reason);
        throw ArchiveError("L'archive " + url() + " n'a pas pu " + doing + reason);
    }

    // A connection the server has ended takes no more statements: said as such, without
    // the toolkit's own complaint on the terminal.
    void checkConnection(const std::string& doing) const {
        if (!db.isOpen())
            throw ArchiveError("L'archive " + url() + " n'a pas pu " + doing +
                               reasonLine(QString()));
    }

    QSqlQuery exec(const QString& sql, const std::string& doing) {
        checkConnection(doing);
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(sql))
            fail(query.lastError(), doing);
        return query;
    }

    QSqlQuery prepared(const QString& sql, const std::string& doing) {
        checkConnection(doing);
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            fail(query.lastError(), doing);
        return query;
    }

    QSqlQuery run(const QString& sql, const QVariantList& values, const std::string& doing) {
        QSqlQuery query = prepared(sql, doing);
        for (const QVariant& v : values)
            query.addBindValue(v);
        if (!query.exec())
            fail(query.lastError(), doing);
        return query;
    }

    // A write transaction: SQLite takes its write lock at once, so that two writers wait
    // for each other instead of failing when the first one commits.
    void beginWrite(const std::string& doing) {
        exec(QLatin1String(sqlite() ? "BEGIN IMMEDIATE" : "BEGIN"), doing);
    }
    // One consistent view for the queries of a read.
    void beginRead() {
        exec(QLatin1String(sqlite() ? "BEGIN" : "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"),
             "être lue");
    }
    void commit() { exec(QStringLiteral("COMMIT"), "enregistrer l'ajout"); }
    void rollback() noexcept {
        // A connection that is gone has nothing to roll back (the server did it), and a
        // statement on it would only make the toolkit complain on the terminal.
        if (!db.isOpen())
            return;
        QSqlQuery query(db);
        query.exec(QStringLiteral("ROLLBACK"));
    }

    // Runs `work` in a transaction; any failure rolls it back. `doing`: what a write is
    // for, as a failure to begin it says.
    template <class Work>
    auto inTransaction(bool write, Work&& work, const std::string& doing = "commencer l'ajout") {
        write ? beginWrite(doing) : beginRead();
        try {
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                commit();
            } else {
                auto result = work();
                commit();
                return result;
            }
        } catch (...) {
            rollback();
            throw;
        }
    }

    void open();
    void openSqliteFile();
    void createSqliteFile();
    // Reads the schema's version; `mayCreate`: makes the schema in a database without one.
    void checkSchema(bool mayCreate);
    void createSchema();
    std::optional<int> schemaVersion();
    // Brings a schema of an older version up to date, in one transaction.
    void upgradeSchema();
    void rebuildVersionOne(const std::string& doing);
    void addVersionThreeRecords(const std::string& doing);
    void stage(const std::vector<ArchivedMeasure>& measures);
    // PostgreSQL's bulk path into the staging table: COPY on the connection's own libpq
    // handle. False when the driver gives no such handle.
    bool copyIntoStaging(const std::vector<ArchivedMeasure>& measures, const std::string& doing);
    // The acquisition's id, made when it is new. `key`: the probe's key, as stored.
    std::int64_t acquisitionId(const std::string& key, const AcquisitionKey& acquisition,
                               const std::string& doing);
    // Adds a reading inside the caller's transaction; `keptId`: the id it keeps (an upgrade).
    AddResult addReading(const PreparedReading& reading, const ReadingSource& source,
                         std::optional<std::int64_t> keptId = std::nullopt);
    std::vector<ArchivedAcquisition> acquisitionsIn(const std::string& probe, qlonglong start,
                                                    qlonglong end);
    // The bounds of an export's period (none given: every measure) and the acquisitions with
    // measures in it; ArchiveError when there is none.
    struct ExportedPeriod {
        qlonglong start = 0, end = 0;
        std::vector<ArchivedAcquisition> acquisitions;
    };
    ExportedPeriod exportedPeriod(const std::string& probe, std::optional<ArchiveInstant> from,
                                  std::optional<ArchiveInstant> to);
    ExportResult exportAcquisition(const ArchivedAcquisition& acquisition, const std::string& probe,
                                   qlonglong start, qlonglong end);
    std::string bytesOf(std::int64_t reading);
};

} // namespace talvex
