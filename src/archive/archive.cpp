// What the archive lists and gives back: readings, probes, a reading's bytes, a probe's
// measures over a period as one file, and the space on disk.
#include "archive/archive_connection.h"
#include "data/bm2_file.h"

#include <algorithm>
#include <limits>
#include <map>
#include <system_error>

namespace talvex {

using namespace archive_sql;

std::vector<ReadingRow> MeasurementArchive::readings(const ReadingFilter& filter) {
    Impl& d = *impl_;
    QString where = QStringLiteral(" WHERE 1 = 1");
    QVariantList values;
    if (filter.probe) {
        where += QStringLiteral(" AND probe = ?");
        values << q(cp1252_to_utf8(*filter.probe));
    }
    if (filter.from) {
        where += QStringLiteral(" AND last_instant >= ?");
        values << QVariant::fromValue<qlonglong>(*filter.from);
    }
    if (filter.to) {
        where += QStringLiteral(" AND first_instant <= ?");
        values << QVariant::fromValue<qlonglong>(*filter.to);
    }
    QSqlQuery query = d.run(
        QStringLiteral(
            "SELECT id, probe, origin, link, source_file, archived_at, first_instant, "
            "last_instant, "
            "measure_lines, stored_measures, zero_lines, new_measures, held_measures, conflicts "
            "FROM readings") +
            where + QStringLiteral(" ORDER BY probe, first_instant, id"),
        values, "être lue");
    std::vector<ReadingRow> rows;
    while (query.next()) {
        ReadingRow r;
        r.id = query.value(0).toLongLong();
        r.probe = utf8_to_cp1252(s(query.value(1).toString()));
        r.origin = origin_from_keyword(s(query.value(2).toString()));
        r.link = link_from_keyword(s(query.value(3).toString()));
        r.sourceFile = s(query.value(4).toString());
        r.archivedAt = query.value(5).toLongLong();
        r.first = optional_instant(query.value(6));
        r.last = optional_instant(query.value(7));
        r.measureLines = query.value(8).toLongLong();
        r.storedMeasures = query.value(9).toLongLong();
        r.zeroLines = query.value(10).toLongLong();
        r.newMeasures = query.value(11).toLongLong();
        r.heldMeasures = query.value(12).toLongLong();
        r.conflicts = query.value(13).toLongLong();
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<ProbeRow> MeasurementArchive::probes() {
    Impl& d = *impl_;
    return d.inTransaction(false, [&] {
        std::vector<ProbeRow> rows;
        QSqlQuery summary =
            d.exec(QStringLiteral("SELECT probe, COUNT(*), MIN(first_instant), MAX(last_instant) "
                                  "FROM readings GROUP BY probe ORDER BY probe"),
                   "être lue");
        std::map<std::string, size_t> byProbe;
        while (summary.next()) {
            ProbeRow p;
            p.probe = utf8_to_cp1252(s(summary.value(0).toString()));
            p.readings = summary.value(1).toLongLong();
            p.first = optional_instant(summary.value(2));
            p.last = optional_instant(summary.value(3));
            byProbe[s(summary.value(0).toString())] = rows.size();
            rows.push_back(std::move(p));
        }
        // Each probe's reading with the latest measure (the latest archived among equals).
        QSqlQuery latest = d.exec(
            QStringLiteral(
                "SELECT id, probe, last_instant, last_number FROM (SELECT id, probe, last_instant, "
                "last_number, ROW_NUMBER() OVER (PARTITION BY probe ORDER BY CASE WHEN "
                "last_instant "
                "IS NULL THEN 0 ELSE 1 END DESC, last_instant DESC, id DESC) AS place FROM "
                "readings) "
                "ranked WHERE place = 1"),
            "être lue");
        std::map<qlonglong, size_t> byReading;
        std::vector<std::pair<size_t, std::pair<QVariant, QVariant>>> lastMeasures;
        QStringList ids;
        while (latest.next()) {
            const auto found = byProbe.find(s(latest.value(1).toString()));
            if (found == byProbe.end())
                continue;
            const qlonglong id = latest.value(0).toLongLong();
            rows[found->second].latestReading = id;
            byReading[id] = found->second;
            ids << QString::number(id);
            if (!latest.value(2).isNull())
                lastMeasures.push_back({found->second, {latest.value(2), latest.value(3)}});
        }
        if (ids.isEmpty())
            return rows;
        QSqlQuery entries = d.exec(
            QStringLiteral(
                "SELECT reading_id, entry, key, value FROM header_entries WHERE reading_id IN (%1)")
                .arg(ids.join(QStringLiteral(", "))),
            "être lue");
        while (entries.next()) {
            ProbeRow& p = rows[byReading[entries.value(0).toLongLong()]];
            p.header.set(entries.value(1).toInt(), utf8_to_cp1252(s(entries.value(2).toString())),
                         utf8_to_cp1252(s(entries.value(3).toString())));
        }
        // The latest measure of each probe, found by its key.
        QSqlQuery raw = d.prepared(
            QStringLiteral("SELECT %1 FROM measures WHERE probe = ? AND instant = ? AND number = ?")
                .arg(QString::fromLatin1(RawColumns)),
            "être lue");
        for (const auto& [row, key] : lastMeasures) {
            raw.bindValue(0, q(cp1252_to_utf8(rows[row].probe)));
            raw.bindValue(1, key.first);
            raw.bindValue(2, key.second);
            if (!raw.exec())
                d.fail(raw.lastError(), "être lue");
            if (!raw.next())
                continue;
            std::array<double, RawSeriesCount> values{};
            for (int v = 0; v < RawSeriesCount; ++v)
                values[static_cast<size_t>(v)] = raw.value(v).toDouble();
            rows[row].latestRaw = values;
            raw.finish();
        }
        return rows;
    });
}

std::string MeasurementArchive::readingBytes(std::int64_t id) {
    QSqlQuery query = impl_->run(QStringLiteral("SELECT bytes FROM readings WHERE id = ?"),
                                 {QVariant::fromValue<qlonglong>(id)}, "être lue");
    if (!query.next())
        throw ArchiveError("L'archive " + impl_->url() + " ne contient pas de lecture " +
                           std::to_string(id));
    return string_of(query.value(0));
}

ExportResult MeasurementArchive::exportMeasures(const std::string& probe,
                                                std::optional<ArchiveInstant> from,
                                                std::optional<ArchiveInstant> to) {
    Impl& d = *impl_;
    return d.inTransaction(false, [&] {
        ExportResult result;
        const QVariant probeValue = q(cp1252_to_utf8(probe));
        const QVariant start =
            QVariant::fromValue<qlonglong>(from.value_or(std::numeric_limits<qlonglong>::min()));
        const QVariant end =
            QVariant::fromValue<qlonglong>(to.value_or(std::numeric_limits<qlonglong>::max()));
        QSqlQuery measures =
            d.run(QStringLiteral("SELECT id, line FROM measures WHERE probe = ? AND instant >= ? "
                                 "AND instant <= ? ORDER BY instant, number"),
                  {probeValue, start, end}, "être lue");
        std::string lines;
        qlonglong latest = 0;
        while (measures.next()) {
            latest = measures.value(0).toLongLong();
            const QByteArray line = measures.value(1).toByteArray();
            lines.append(line.constData(), static_cast<size_t>(line.size()));
            lines += "\r\n";
            ++result.measures;
        }
        if (result.measures == 0)
            throw ArchiveError("L'archive ne contient aucune mesure de la sonde " + probe +
                               (from || to ? " dans cette période" : ""));

        // The readings that hold a measure of the period: only their ranges can, and each is
        // checked on its own measures.
        QSqlQuery holding = d.run(
            QStringLiteral(
                "SELECT r.id FROM readings r WHERE r.probe = ? AND r.first_instant <= ? AND "
                "r.last_instant >= ? AND EXISTS (SELECT 1 FROM reading_measures rm JOIN measures m "
                "ON m.id = rm.measure_id WHERE rm.reading_id = r.id AND m.instant >= ? AND "
                "m.instant <= ?) ORDER BY r.id"),
            {probeValue, end, start, start, end}, "être lue");
        QStringList ids;
        while (holding.next()) {
            result.readings.push_back(holding.value(0).toLongLong());
            ids << QString::number(result.readings.back());
        }
        QSqlQuery header = d.run(
            QStringLiteral("SELECT MAX(reading_id) FROM reading_measures WHERE measure_id = ? "
                           "AND reading_id IN (%1)")
                .arg(ids.join(QStringLiteral(", "))),
            {latest}, "être lue");
        result.headerReading = header.next() ? header.value(0).toLongLong() : 0;

        // One header can describe the measures only when their readings agree on the
        // calibration.
        QStringList calibration;
        for (int e : CalibrationEntries)
            calibration << QString::number(e);
        QSqlQuery entries =
            d.exec(QStringLiteral("SELECT reading_id, entry, key, value FROM header_entries WHERE "
                                  "reading_id IN (%1) AND entry IN (%2) ORDER BY entry, reading_id")
                       .arg(ids.join(QStringLiteral(", ")), calibration.join(QStringLiteral(", "))),
                   "être lue");
        std::map<int, std::map<std::int64_t, std::string>> values;
        std::map<int, std::string> keys;
        while (entries.next()) {
            const int e = entries.value(1).toInt();
            values[e][entries.value(0).toLongLong()] =
                utf8_to_cp1252(s(entries.value(3).toString()));
            keys[e] = utf8_to_cp1252(s(entries.value(2).toString()));
        }
        std::string differences;
        for (const auto& [e, byReading] : values) {
            const std::string& reference = byReading.begin()->second;
            const bool same = std::all_of(byReading.begin(), byReading.end(),
                                          [&](const auto& v) { return v.second == reference; });
            if (same && byReading.size() == result.readings.size())
                continue;
            differences += "\n  entrée " + std::to_string(e) + " (" + keys[e] + ") :";
            for (std::int64_t r : result.readings) {
                const auto v = byReading.find(r);
                differences += " lecture " + std::to_string(r) + " « " +
                               (v == byReading.end() ? std::string() : v->second) + " »";
            }
        }
        if (!differences.empty()) {
            std::string named;
            for (std::int64_t r : result.readings)
                named += (named.empty() ? "" : ", ") + std::to_string(r);
            throw ArchiveError(
                "Les mesures de la sonde " + probe + " de cette période viennent des lectures " +
                named +
                ", dont les entrées d'étalonnage diffèrent : un seul en-tête ne peut pas les "
                "décrire. Exportez séparément les périodes de chaque étalonnage." +
                differences);
        }

        QSqlQuery conflicts =
            d.run(QStringLiteral("SELECT COUNT(*) FROM conflicts c JOIN measures m ON m.id = "
                                 "c.measure_id WHERE m.probe = ? AND m.instant >= ? AND "
                                 "m.instant <= ?"),
                  {probeValue, start, end}, "être lue");
        result.conflicts = conflicts.next() ? conflicts.value(0).toLongLong() : 0;

        const SplitText split = split_bm2_text(readingBytes(result.headerReading));
        result.bm2 = split.header + "MESURES\r\n" + lines;
        return result;
    });
}

std::int64_t MeasurementArchive::diskSize() {
    Impl& d = *impl_;
    if (d.sqlite()) {
        d.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), "être lue");
        std::error_code ec;
        const auto size = fs::file_size(d.location.file, ec);
        return ec ? 0 : static_cast<std::int64_t>(size);
    }
    QSqlQuery query =
        d.exec(QStringLiteral("SELECT pg_database_size(current_database())"), "être lue");
    return query.next() ? query.value(0).toLongLong() : 0;
}

} // namespace talvex
