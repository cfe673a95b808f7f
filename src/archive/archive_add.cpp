// Adding a reading: its measures staged on the connection, then kept once per acquisition
// of its probe, instant and number, with the conflicts and counts of the add.
#include "archive/archive_connection.h"
#include "data/bm2_file.h"

#include <QSqlDriver>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>

namespace talvex {

using namespace archive_sql;

namespace {

// The measure as a row of COPY's text format: its columns separated by tabs, each raw value
// written so that it reads back the same double, the line as bytea's hex (its backslash
// doubled, as that format escapes it).
void append_copy_row(std::string& rows, const ArchivedMeasure& m) {
    static const char hex[] = "0123456789abcdef";
    char value[40];
    std::snprintf(value, sizeof value, "%lld\t%lld", static_cast<long long>(m.number),
                  static_cast<long long>(m.instant));
    rows += value;
    for (double raw : m.raw) {
        std::snprintf(value, sizeof value, "\t%.17g", raw);
        rows += value;
    }
    rows += "\t\\\\x";
    for (const char c : m.line) {
        const auto byte = static_cast<unsigned char>(c);
        rows += hex[byte >> 4];
        rows += hex[byte & 15];
    }
    rows += '\n';
}

// libpq's connection under the Qt driver, or none.
PGconn* libpq_connection(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "PGconn*") != 0)
        return nullptr;
    return *static_cast<PGconn* const*>(handle.constData());
}

} // namespace

bool MeasurementArchive::Impl::copyIntoStaging(const std::vector<ArchivedMeasure>& measures,
                                               const std::string& doing) {
    PGconn* connection = libpq_connection(db);
    if (!connection)
        return false;
    auto failed = [&](PGresult* result) {
        const QString reason =
            QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(connection));
        if (result)
            PQclear(result);
        // What the server still has to say of the COPY is read and dropped.
        while (PGresult* rest = PQgetResult(connection))
            PQclear(rest);
        throw ArchiveError("L'archive " + url() + " n'a pas pu " + doing + reasonLine(reason));
    };
    PGresult* started =
        PQexec(connection, QStringLiteral("COPY staging (number, instant, %1, line) FROM STDIN")
                               .arg(QString::fromLatin1(RawColumns))
                               .toUtf8()
                               .constData());
    if (PQresultStatus(started) != PGRES_COPY_IN)
        failed(started);
    PQclear(started);
    // A few hundred kilobytes a message.
    constexpr size_t Chunk = 256 * 1024;
    std::string rows;
    rows.reserve(Chunk + 1024);
    auto send = [&] {
        if (PQputCopyData(connection, rows.data(), static_cast<int>(rows.size())) != 1) {
            PQputCopyEnd(connection, "envoi interrompu");
            failed(nullptr);
        }
        rows.clear();
    };
    for (const ArchivedMeasure& m : measures) {
        append_copy_row(rows, m);
        if (rows.size() >= Chunk)
            send();
    }
    if (!rows.empty())
        send();
    if (PQputCopyEnd(connection, nullptr) != 1)
        failed(nullptr);
    PGresult* ended = PQgetResult(connection);
    if (PQresultStatus(ended) != PGRES_COMMAND_OK)
        failed(ended);
    PQclear(ended);
    while (PGresult* rest = PQgetResult(connection))
        PQclear(rest);
    return true;
}

// The reading's measures into a table of this connection: PostgreSQL's bulk path there,
// else a few hundred rows a statement.
void MeasurementArchive::Impl::stage(const std::vector<ArchivedMeasure>& measures) {
    exec(QStringLiteral(
             "CREATE TEMP TABLE IF NOT EXISTS staging (number BIGINT NOT NULL, "
             "instant BIGINT NOT NULL, %1, line %2 NOT NULL, PRIMARY KEY (instant, number))")
             .arg(QString::fromLatin1(RawColumns)
                          .replace(QStringLiteral(","),
                                   QLatin1String(sqlite() ? " REAL," : " DOUBLE PRECISION,")) +
                      QLatin1String(sqlite() ? " REAL" : " DOUBLE PRECISION"),
                  QLatin1String(sqlite() ? "BLOB" : "BYTEA")),
         "préparer l'ajout");
    exec(QStringLiteral("DELETE FROM staging"), "préparer l'ajout");
    if (!sqlite() && copyIntoStaging(measures, "préparer l'ajout")) {
        // A temporary table is never analysed by the server itself: without its size the
        // planner may scan every measure of the archive to join it.
        exec(QStringLiteral("ANALYZE staging"), "préparer l'ajout");
        return;
    }
    auto statement = [&](int rows) {
        QString row = QStringLiteral("(?");
        for (int c = 1; c < StagedColumns; ++c)
            row += QStringLiteral(", ?");
        row += QLatin1Char(')');
        QStringList all;
        for (int r = 0; r < rows; ++r)
            all << row;
        return prepared(QStringLiteral("INSERT INTO staging (number, instant, %1, line) VALUES %2")
                            .arg(QString::fromLatin1(RawColumns), all.join(QStringLiteral(", "))),
                        "préparer l'ajout");
    };
    QSqlQuery full = statement(StagedRowsPerStatement);
    const size_t total = measures.size();
    for (size_t start = 0; start < total; start += StagedRowsPerStatement) {
        const int rows = static_cast<int>(std::min<size_t>(StagedRowsPerStatement, total - start));
        QSqlQuery partial = rows == StagedRowsPerStatement ? QSqlQuery() : statement(rows);
        QSqlQuery& query = rows == StagedRowsPerStatement ? full : partial;
        int at = 0;
        for (size_t i = start; i < start + static_cast<size_t>(rows); ++i) {
            const ArchivedMeasure& m = measures[i];
            query.bindValue(at++, QVariant::fromValue<qlonglong>(m.number));
            query.bindValue(at++, QVariant::fromValue<qlonglong>(m.instant));
            for (double value : m.raw)
                query.bindValue(at++, value);
            query.bindValue(at++, bytes_of(m.line));
        }
        if (!query.exec())
            fail(query.lastError(), "préparer l'ajout");
    }
}

AddResult MeasurementArchive::add(const PreparedReading& reading, const ReadingSource& source) {
    Impl& d = *impl_;
    return d.inTransaction(true, [&] { return d.addReading(reading, source); });
}

std::int64_t MeasurementArchive::Impl::acquisitionId(const std::string& key,
                                                     const AcquisitionKey& acquisition,
                                                     const std::string& doing) {
    const QVariantList values = {q(key), q(cp1252_to_utf8(acquisition.start)),
                                 q(cp1252_to_utf8(acquisition.period))};
    // Another program adding a reading of the same acquisition waits here for this one.
    run(QStringLiteral("INSERT INTO acquisitions (probe_key, start_key, period, start_instant) "
                       "VALUES (?, ?, ?, ?) ON CONFLICT (probe_key, start_key, period) DO NOTHING"),
        values + QVariantList{acquisition.startInstant
                                  ? QVariant::fromValue<qlonglong>(*acquisition.startInstant)
                                  : QVariant(QMetaType(QMetaType::LongLong))},
        doing);
    QSqlQuery found = run(QStringLiteral("SELECT id FROM acquisitions WHERE probe_key = ? AND "
                                         "start_key = ? AND period = ?"),
                          values, doing);
    if (!found.next())
        throw ArchiveError("L'archive " + url() + " n'a pas pu " + doing);
    return found.value(0).toLongLong();
}

AddResult MeasurementArchive::Impl::addReading(const PreparedReading& reading,
                                               const ReadingSource& source,
                                               std::optional<std::int64_t> keptId) {
    AddResult result;
    result.probe = reading.probe;
    result.zeroLines = reading.zeroLines;
    const std::string doing = "ajouter " + reading.fileName;
    std::optional<ArchiveInstant> first, last;
    std::optional<std::int64_t> lastNumber;
    for (const ArchivedMeasure& m : reading.measures) {
        if (!first || m.instant < *first)
            first = m.instant;
        if (!last || m.instant > *last || (m.instant == *last && m.number > *lastNumber)) {
            last = m.instant;
            lastNumber = m.number;
        }
    }
    auto nullable = [](const auto& value) {
        return value ? QVariant::fromValue<qlonglong>(*value)
                     : QVariant(QMetaType(QMetaType::LongLong));
    };
    auto text = [](const std::string& t) {
        return t.empty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(q(t));
    };
    const std::string key = cp1252_to_utf8(probe_key(reading.probe));
    const QVariant acquisition =
        QVariant::fromValue<qlonglong>(acquisitionId(key, acquisition_key(reading.header), doing));
    // The uniqueness of the bytes decides, also against another program adding the same
    // file at this moment: the second one waits, then finds it. An upgrade of the schema
    // keeps each reading's id.
    QSqlQuery inserted = run(
        QStringLiteral("INSERT INTO readings (%1 sha256, probe, probe_key, acquisition_id, bytes, "
                       "archived_at, source_file, origin, link, measure_lines, stored_measures, "
                       "zero_lines, first_instant, last_instant, last_number) VALUES (%2 ?, ?, ?, "
                       "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                       "ON CONFLICT (sha256) DO NOTHING RETURNING id")
            .arg(QLatin1String(keptId ? "id," : ""), QLatin1String(keptId ? "?," : "")),
        (keptId ? QVariantList{QVariant::fromValue<qlonglong>(*keptId)} : QVariantList{}) +
            QVariantList{
                q(reading.sha256), q(cp1252_to_utf8(reading.probe)), q(key), acquisition,
                bytes_of(reading.bytes), QVariant::fromValue<qlonglong>(source.archivedAt),
                text(source.sourceFile), text(origin_keyword(source.origin)),
                text(link_keyword(source.link)),
                QVariant::fromValue<qlonglong>(reading.measureLines),
                QVariant::fromValue<qlonglong>(static_cast<long long>(reading.measures.size())),
                QVariant::fromValue<qlonglong>(reading.zeroLines), nullable(first), nullable(last),
                nullable(lastNumber)},
        doing);
    if (!inserted.next()) {
        QSqlQuery existing = run(QStringLiteral("SELECT id FROM readings WHERE sha256 = ?"),
                                 {q(reading.sha256)}, doing);
        result.alreadyArchived = true;
        result.readingId = existing.next() ? existing.value(0).toLongLong() : 0;
        return result;
    }
    result.readingId = inserted.value(0).toLongLong();
    inserted.finish();
    const QVariant id = QVariant::fromValue<qlonglong>(result.readingId);

    QString entries;
    QVariantList entryValues;
    for (int e = 0; e < HeaderEntryCount; ++e) {
        entries += e == 0 ? QStringLiteral("(?, ?, ?, ?)") : QStringLiteral(", (?, ?, ?, ?)");
        entryValues << id << e << q(cp1252_to_utf8(reading.header.key(e)))
                    << q(cp1252_to_utf8(reading.header.value(e)));
    }
    run(QStringLiteral("INSERT INTO header_entries (reading_id, entry, key, value) VALUES ") +
            entries,
        entryValues, doing);

    stage(reading.measures);
    // In key order, so that two programs adding overlapping readings take the keys'
    // locks in the same order and never wait for each other in a circle.
    const QString columns = QString::fromLatin1(RawColumns);
    QSqlQuery fresh = run(
        QStringLiteral("INSERT INTO measures (acquisition_id, number, instant, %1, line) "
                       "SELECT ?, number, instant, %1, line FROM staging WHERE true ORDER BY "
                       "instant, number ON CONFLICT (acquisition_id, instant, number) DO NOTHING")
            .arg(columns),
        {acquisition}, doing);
    result.newMeasures = fresh.numRowsAffected();
    // The statements below join the staged measures with the acquisition's. The server's
    // statistics of the measures are gathered now and then, never for the acquisition an
    // add has just begun: it would expect no measure there and probe the staged ones once
    // per measure of the acquisition. A hash join costs what the reading and the
    // acquisition hold, whatever the rest of the archive.
    if (!sqlite())
        exec(QStringLiteral("SET LOCAL enable_nestloop = off"), doing);
    const QString match = QStringLiteral(
        "FROM staging s JOIN measures m ON m.acquisition_id = ? AND m.instant = s.instant "
        "AND m.number = s.number");
    QSqlQuery held = run(QStringLiteral("INSERT INTO reading_measures (reading_id, measure_id) "
                                        "SELECT ?, m.id ") +
                             match + QStringLiteral(" WHERE m.line = s.line"),
                         {id, acquisition}, doing);
    result.heldMeasures = held.numRowsAffected() - result.newMeasures;
    QSqlQuery conflicting =
        run(QStringLiteral("INSERT INTO conflicts (reading_id, measure_id, line) "
                           "SELECT ?, m.id, s.line ") +
                match + QStringLiteral(" WHERE m.line <> s.line"),
            {id, acquisition}, doing);
    result.conflictCount = conflicting.numRowsAffected();
    if (result.conflictCount > 0) {
        QSqlQuery listed =
            run(QStringLiteral("SELECT s.number, s.instant, m.line, s.line ") + match +
                    QStringLiteral(" WHERE m.line <> s.line ORDER BY s.instant, "
                                   "s.number LIMIT %1")
                        .arg(ListedConflicts),
                {acquisition}, doing);
        while (listed.next())
            result.conflicts.push_back({listed.value(0).toLongLong(), listed.value(1).toLongLong(),
                                        string_of(listed.value(2)), string_of(listed.value(3))});
    }
    if (!sqlite())
        exec(QStringLiteral("SET LOCAL enable_nestloop = on"), doing);
    run(QStringLiteral("UPDATE readings SET new_measures = ?, held_measures = ?, conflicts = ? "
                       "WHERE id = ?"),
        {QVariant::fromValue<qlonglong>(result.newMeasures),
         QVariant::fromValue<qlonglong>(result.heldMeasures),
         QVariant::fromValue<qlonglong>(result.conflictCount), id},
        doing);
    exec(QStringLiteral("DELETE FROM staging"), doing);
    return result;
}

} // namespace talvex
