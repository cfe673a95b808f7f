// The conflicts the archive keeps: each measure a current reading brought with another line
// than the one current readings hold, with the readings on both sides.
#include "archive/archive_connection.h"
#include "base/text_file.h"

namespace talvex {

using namespace archive_sql;

std::vector<ConflictRow> MeasurementArchive::conflicts(const ConflictFilter& filter) {
    Impl& d = *impl_;
    QString where;
    QVariantList values;
    if (filter.probe) {
        where += QStringLiteral(" AND r.probe_key = ?");
        values << q(cp1252_to_utf8(probe_key(*filter.probe)));
    }
    if (filter.reading) {
        where += QStringLiteral(" AND (r.id = ? OR EXISTS (SELECT 1 FROM reading_measures x "
                                "WHERE x.reading_id = ? AND x.measure_id = m.id))");
        values << QVariant::fromValue<qlonglong>(*filter.reading)
               << QVariant::fromValue<qlonglong>(*filter.reading);
    }
    // One row per conflict and current reading holding the archived line: each current
    // reading of the acquisition is looked up in its own measures by key.
    const QString h = QString::fromStdString(current_reading_condition("h"));
    return d.inTransaction(false, [&] {
        QSqlQuery query = d.run(
            QStringLiteral(
                "SELECT r.probe, m.number, m.instant, m.line, c.line, c.reading_id, m.id, h.id "
                "FROM readings r JOIN conflicts c ON c.reading_id = r.id JOIN measures m ON m.id "
                "= c.measure_id JOIN readings h ON h.acquisition_id = r.acquisition_id AND %1 "
                "JOIN reading_measures rm ON rm.reading_id = h.id AND rm.measure_id = m.id WHERE "
                "%2%3 ORDER BY LENGTH(r.probe_key), r.probe_key, m.instant, m.number, "
                "c.reading_id, h.id")
                .arg(h, current_r(), where),
            values, "être lue");
        std::vector<ConflictRow> rows;
        qlonglong previousMeasure = 0, previousReading = 0;
        while (query.next()) {
            const qlonglong measure = query.value(6).toLongLong();
            const qlonglong reading = query.value(5).toLongLong();
            if (rows.empty() || measure != previousMeasure || reading != previousReading) {
                ConflictRow c;
                c.probe = utf8_to_cp1252(s(query.value(0).toString().trimmed()));
                c.number = query.value(1).toLongLong();
                c.instant = query.value(2).toLongLong();
                c.archivedLine = string_of(query.value(3));
                c.readingLine = string_of(query.value(4));
                c.reading = reading;
                rows.push_back(std::move(c));
                previousMeasure = measure;
                previousReading = reading;
            }
            rows.back().archivedReadings.push_back(query.value(7).toLongLong());
        }
        return rows;
    });
}

} // namespace talvex
