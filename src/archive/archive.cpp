// What the archive lists and gives back: readings, probes, a reading's bytes, a probe's
// measures over a period as one file per acquisition, and the space on disk.
#include "archive/archive_connection.h"
#include "archive/probe_summary.h"
#include "base/number_parse.h"
#include "base/text_file.h"
#include "data/bm2_file.h"
#include "data/instant.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <system_error>

namespace talvex {

using namespace archive_sql;

// Builds the WHERE clause step by step while appending to `values` in the same order, since each
// added "?" is bound by position; `retired` swaps the current condition for its negation, so one
// call lists either current or retired readings, never both.
std::vector<ReadingRow> MeasurementArchive::readings(const ReadingFilter& filter) {
    Impl& d = *impl_;
    const QString current = q(current_reading_condition());
    QString where = QStringLiteral(" WHERE ") +
                    (filter.retired ? QStringLiteral("NOT (%1)").arg(current) : current);
    QVariantList values;
    // The filter is compared on probe_key, not on the spelling, so "0142" and "00142" select the
    // same readings.
    if (filter.probe) {
        where += QStringLiteral(" AND probe_key = ?");
        values << q(cp1252_to_utf8(probe_key(*filter.probe)));
    }
    // With `from` and `to`, a reading is kept when its span overlaps the period: it ends at or
    // after `from` and begins at or before `to`; a reading with no stored measure has NULL
    // instants and fails both tests.
    if (filter.from) {
        where += QStringLiteral(" AND last_instant >= ?");
        values << QVariant::fromValue<qlonglong>(*filter.from);
    }
    if (filter.to) {
        where += QStringLiteral(" AND first_instant <= ?");
        values << QVariant::fromValue<qlonglong>(*filter.to);
    }
    // The column order of this SELECT is the one the loop below reads by index (0 = id … 15 =
    // retired_by); a column added or moved must be matched there.
    QSqlQuery query = d.run(
        QStringLiteral(
            "SELECT id, probe, origin, link, source_file, archived_at, first_instant, "
            "last_instant, "
            "measure_lines, stored_measures, zero_lines, new_measures, held_measures, conflicts, "
            "retired_at, retired_by FROM readings") +
            where + QStringLiteral(" ORDER BY LENGTH(probe_key), probe_key, first_instant, id"),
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
        r.retiredAt = optional_instant(query.value(14));
        r.retiredBy = s(query.value(15).toString());
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<ProbeRow> MeasurementArchive::probes() {
    Impl& d = *impl_;
    // The four queries below run inside the same inTransaction call, so the summaries, the latest
    // readings, their headers and their raw values are read together.
    return d.inTransaction(false, [&] {
        std::vector<ProbeRow> rows;
        // Probes in the order of their numbers: a shorter key is a smaller number.
        QSqlQuery summary = d.exec(
            QStringLiteral("SELECT probe_key, COUNT(*), MIN(first_instant), MAX(last_instant) "
                           "FROM readings WHERE %1 GROUP BY probe_key ORDER BY "
                           "LENGTH(probe_key), probe_key")
                .arg(q(current_reading_condition())),
            "être lue");
        // Maps the key as the database stores it (UTF-8) to the index of its row in `rows`, so the
        // later queries, which return keys and reading ids, can find the ProbeRow to complete.
        std::map<std::string, size_t> byProbe;
        while (summary.next()) {
            ProbeRow p;
            p.probe = utf8_to_cp1252(s(summary.value(0).toString()));
            p.readings = summary.value(1).toLongLong();
            p.first = optional_instant(summary.value(2));
            p.last = optional_instant(summary.value(3));
            // The key, not `p.probe`, is stored here: `p.probe` may be replaced below by the
            // spelling of the latest reading.
            byProbe[s(summary.value(0).toString())] = rows.size();
            rows.push_back(std::move(p));
        }
        // Each probe's reading with the latest measure (the latest archived among equals).
        QSqlQuery latest = d.exec(
            QStringLiteral(
                "SELECT id, probe_key, last_instant, last_number, acquisition_id, probe FROM "
                "(SELECT id, probe_key, last_instant, last_number, acquisition_id, probe, "
                "ROW_NUMBER() OVER (PARTITION BY probe_key ORDER BY CASE WHEN last_instant IS "
                "NULL THEN 0 ELSE 1 END DESC, last_instant DESC, id DESC) AS place FROM "
                "readings WHERE %1) ranked WHERE place = 1")
                .arg(q(current_reading_condition())),
            "être lue");
        // Reading id to row index, for the header entries; the struct below keeps what the
        // raw-value lookup needs once the `latest` query has been read through.
        std::map<qlonglong, size_t> byReading;
        struct LastMeasure {
            size_t row;
            QVariant instant, number, acquisition;
        };
        std::vector<LastMeasure> lastMeasures;
        QStringList ids;
        while (latest.next()) {
            const auto found = byProbe.find(s(latest.value(1).toString()));
            // A probe with no summary row has no ProbeRow to complete.
            if (found == byProbe.end())
                continue;
            const qlonglong id = latest.value(0).toLongLong();
            ProbeRow& p = rows[found->second];
            p.latestReading = id;
            // The number as the latest reading writes it, spaces aside.
            const std::string spelled = utf8_to_cp1252(s(latest.value(5).toString().trimmed()));
            // A blank or missing spelling keeps the name taken from the key.
            if (!spelled.empty())
                p.probe = spelled;
            byReading[id] = found->second;
            ids << QString::number(id);
            // A latest reading with no stored measure (NULL last_instant) still gives its header,
            // but has no raw values to look up.
            if (!latest.value(2).isNull())
                lastMeasures.push_back(
                    {found->second, latest.value(2), latest.value(3), latest.value(4)});
        }
        // Without any reading id the IN list below would be empty, which SQL does not accept; the
        // rows are complete as they are.
        if (ids.isEmpty())
            return rows;
        QSqlQuery entries = d.exec(
            QStringLiteral(
                "SELECT reading_id, entry, key, value FROM header_entries WHERE reading_id IN (%1)")
                .arg(ids.join(QStringLiteral(", "))),
            "être lue");
        while (entries.next()) {
            // Each entry goes into the header of the row its reading stands for; only latest
            // readings were asked for, so every id returned is in `byReading`.
            ProbeRow& p = rows[byReading[entries.value(0).toLongLong()]];
            p.header.set(entries.value(1).toInt(), utf8_to_cp1252(s(entries.value(2).toString())),
                         utf8_to_cp1252(s(entries.value(3).toString())));
        }
        // The latest measure of each probe, found by its key.
        QSqlQuery raw =
            d.prepared(QStringLiteral("SELECT %1 FROM measures WHERE acquisition_id = ? "
                                      "AND instant = ? AND number = ?")
                           .arg(QString::fromLatin1(RawColumns)),
                       "être lue");
        // One prepared statement, bound again per probe: acquisition, instant and number find the
        // latest measure, and the columns come back in RawColumns order, the order of `values`.
        for (const LastMeasure& last : lastMeasures) {
            raw.bindValue(0, last.acquisition);
            raw.bindValue(1, last.instant);
            raw.bindValue(2, last.number);
            if (!raw.exec())
                d.fail(raw.lastError(), "être lue");
            // No measure row under that key leaves `latestRaw` empty for that probe.
            if (!raw.next())
                continue;
            std::array<double, RawSeriesCount> values{};
            for (int v = 0; v < RawSeriesCount; ++v)
                values[static_cast<size_t>(v)] = raw.value(v).toDouble();
            rows[last.row].latestRaw = values;
            raw.finish();
        }
        return rows;
    });
}

std::string MeasurementArchive::Impl::bytesOf(std::int64_t id) {
    QSqlQuery query = run(QStringLiteral("SELECT bytes FROM readings WHERE id = ?"),
                          {QVariant::fromValue<qlonglong>(id)}, "être lue");
    // An unknown id is an error rather than empty bytes, so an empty archived file and a missing
    // reading can be told apart.
    if (!query.next())
        throw ArchiveError("L'archive " + url() + " ne contient pas de lecture " +
                           std::to_string(id));
    return string_of(query.value(0));
}

std::string MeasurementArchive::readingBytes(std::int64_t id) {
    return impl_->bytesOf(id);
}

// Names an acquisition by its start and its period for the messages of errors and listings.
std::string acquisition_text(const ArchivedAcquisition& a) {
    std::string text;
    if (a.key.startInstant) {
        text = "démarrée le " + format_date_time(instant_from_seconds(*a.key.startInstant));
        // "dd/mm/yyyy hh:mm:ss": the probe starts on a whole minute.
        text.resize(text.size() - 3);
    } else {
        // Without a readable start instant, the raw start text is quoted from its second byte on.
        text = "au départ illisible (entrées 49 à 53 « " + a.key.start.substr(1) + " »)";
    }
    std::int64_t minutes = 0;
    // A period that parses as an integer reads "période 15 min"; any other text is quoted as
    // stored, so an odd header shows as it is.
    text += parse_integer(a.key.period, minutes) ? ", période " + a.key.period + " min"
                                                 : ", période « " + a.key.period + " »";
    return text;
}

namespace {

// What a file name may not hold, or should not: a folder separator, control bytes, blanks.
std::string file_name_part(const std::string& text) {
    std::string part;
    for (char c : text)
        part +=
            (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x21 || c == 0x7F) ? '_' : c;
    return part;
}

} // namespace

std::vector<std::string> acquisition_file_names(const std::vector<ExportResult>& exports) {
    std::vector<std::string> names;
    // A linear search over the names given so far: the lists are one entry per acquisition, and
    // each name must differ from all earlier ones.
    auto taken = [&](const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    for (const ExportResult& e : exports) {
        const AcquisitionKey& key = e.acquisition.key;
        // Used when the acquisition's start could not be read, so such files still get a name.
        std::string start = "depart-inconnu";
        if (key.startInstant) {
            const CivilDateTime t = civil_from_instant(instant_from_seconds(*key.startInstant));
            char text[32];
            // Year, month, day, then hour and minute with no separator, e.g. "2026-11-02_0000";
            // seconds are left out.
            std::snprintf(text, sizeof text, "%04d-%02d-%02d_%02d%02d", t.year, t.month, t.day,
                          t.hour, t.minute);
            start = text;
        }
        // The probe as the export's header writes it, made safe for a file name, then the start.
        const std::string base = file_name_part(cp1252_to_utf8(e.probe)) + "_" + start;
        std::string name = base + ".bm2";
        // On a clash the period is tried first, then a count that replaces the period rather than
        // adding to it: three exports of probe 0142 started at the same minute with period 15 give
        // "0142_2026-11-02_0000.bm2", "0142_2026-11-02_0000_15min.bm2", then
        // "0142_2026-11-02_0000_2.bm2".
        if (taken(name))
            name = base + "_" + file_name_part(cp1252_to_utf8(key.period)) + "min.bm2";
        for (int count = 2; taken(name); ++count)
            name = base + "_" + std::to_string(count) + ".bm2";
        names.push_back(name);
    }
    return names;
}

std::vector<fs::path> acquisition_files(const ArchiveLocation& location, const fs::path& folder,
                                        const std::vector<ExportResult>& exports) {
    std::vector<fs::path> files;
    // Each path is checked against the archive's own files as it is built, so an export into the
    // archive's folder is refused before any file is written.
    for (const std::string& name : acquisition_file_names(exports)) {
        files.push_back(folder / name);
        refuse_output_in_archive(location, files.back());
    }
    return files;
}

void write_acquisition_files(const std::vector<fs::path>& files,
                             const std::vector<ExportResult>& exports) {
    std::vector<FileToWrite> writes;
    for (size_t i = 0; i < exports.size(); ++i)
        writes.push_back({files[i], [&, i](std::ostream& out) { out << exports[i].bm2; }});
    write_files_together(writes);
}

std::vector<ArchivedAcquisition>
MeasurementArchive::Impl::acquisitionsIn(const std::string& probe, qlonglong start, qlonglong end) {
    // The probe is matched by its key, so every spelling of the same number is found.
    const QVariant key = q(cp1252_to_utf8(probe_key(probe)));
    // An acquisition is listed only if it has a measure of a current reading within [start, end],
    // and its first and last are the instants of those measures alone, not of the whole
    // acquisition.
    QSqlQuery query = run(
        QStringLiteral(
            "SELECT a.id, a.start_key, a.period, a.start_instant, MIN(m.instant), MAX(m.instant) "
            "FROM acquisitions a JOIN measures m ON m.acquisition_id = a.id WHERE a.probe_key = ? "
            "AND m.instant >= ? AND m.instant <= ? AND m.id IN (%1) GROUP BY a.id, a.start_key, "
            "a.period, a.start_instant ORDER BY MIN(m.instant), a.id")
            .arg(current_measure_ids(QStringLiteral("r.probe_key = ?"))),
        {key, start, end, key, key}, "être lue");
    std::vector<ArchivedAcquisition> found;
    while (query.next()) {
        ArchivedAcquisition a;
        a.id = query.value(0).toLongLong();
        a.key.start = utf8_to_cp1252(s(query.value(1).toString()));
        a.key.period = utf8_to_cp1252(s(query.value(2).toString()));
        a.key.startInstant = optional_instant(query.value(3));
        a.first = optional_instant(query.value(4));
        a.last = optional_instant(query.value(5));
        found.push_back(std::move(a));
    }
    return found;
}

MeasurementArchive::Impl::ExportedPeriod
MeasurementArchive::Impl::exportedPeriod(const std::string& probe,
                                         std::optional<ArchiveInstant> from,
                                         std::optional<ArchiveInstant> to) {
    ExportedPeriod period;
    // An open end becomes the smallest or largest qlonglong, so one query serves bounded and
    // unbounded periods alike.
    period.start = from.value_or(std::numeric_limits<qlonglong>::min());
    period.end = to.value_or(std::numeric_limits<qlonglong>::max());
    period.acquisitions = acquisitionsIn(probe, period.start, period.end);
    // Nothing to export is an error here; "dans cette période" is added only when a bound was
    // given.
    if (period.acquisitions.empty())
        throw ArchiveError("L'archive ne contient aucune mesure de la sonde " + probe +
                           (from || to ? " dans cette période" : ""));
    return period;
}

std::vector<ArchivedAcquisition>
MeasurementArchive::acquisitions(const std::string& probe, std::optional<ArchiveInstant> from,
                                 std::optional<ArchiveInstant> to) {
    Impl& d = *impl_;
    return d.inTransaction(false, [&] {
        // Same open-end handling as exportedPeriod, but no measure gives an empty list instead of
        // an error.
        return d.acquisitionsIn(probe, from.value_or(std::numeric_limits<qlonglong>::min()),
                                to.value_or(std::numeric_limits<qlonglong>::max()));
    });
}

ExportResult MeasurementArchive::Impl::exportAcquisition(const ArchivedAcquisition& acquisition,
                                                         const std::string& probe, qlonglong from,
                                                         qlonglong to) {
    ExportResult result;
    result.acquisition = acquisition;
    const QVariant acquisitionId = QVariant::fromValue<qlonglong>(acquisition.id);
    const QVariant start = QVariant::fromValue<qlonglong>(from);
    const QVariant end = QVariant::fromValue<qlonglong>(to);
    // In the order of the probe's memory: a clock set back during the acquisition leaves its
    // measures in the order the probe wrote them. The measures the current readings hold,
    // and where only retired ones held a measure, the line a current reading brought for it
    // instead (the earliest such reading's): its `standin` reading, null otherwise.
    const QString held =
        QStringLiteral(
            "SELECT rm.measure_id FROM readings r JOIN reading_measures rm ON rm.reading_id = r.id "
            "WHERE r.acquisition_id = ? AND %1")
            .arg(current_r());
    // Values are bound by position in this order: acquisition, start, end and the acquisition for
    // `held` in the first part; the conflicts' acquisition, start, end and `held`'s acquisition in
    // the second. ORDER BY 2, 3 sorts on number, then instant.
    QSqlQuery measures = run(
        QStringLiteral(
            "SELECT m.id, m.number, m.instant, m.line, NULL AS standin FROM measures m WHERE "
            "m.acquisition_id = ? AND m.instant >= ? AND m.instant <= ? AND m.id IN (%1) "
            "UNION ALL SELECT m.id, m.number, m.instant, c.line, c.reading_id FROM (SELECT "
            "c.measure_id, MIN(c.reading_id) AS reading_id FROM readings r JOIN conflicts c ON "
            "c.reading_id = r.id WHERE r.acquisition_id = ? AND %2 GROUP BY c.measure_id) earliest "
            "JOIN conflicts c ON c.reading_id = earliest.reading_id AND c.measure_id = "
            "earliest.measure_id JOIN measures m ON m.id = c.measure_id WHERE m.instant >= ? AND "
            "m.instant <= ? AND m.id NOT IN (%1) ORDER BY 2, 3")
            .arg(held, current_r()),
        {acquisitionId, start, end, acquisitionId, acquisitionId, start, end, acquisitionId},
        "être lue");
    std::string lines;
    // After the loop, `latest` and `latestStandin` describe the last line written, the measure
    // with the highest number; they choose the reading whose header heads the file.
    qlonglong latest = 0;
    std::optional<qlonglong> latestStandin;
    // The distinct readings whose conflict lines stood in, and how many lines did; both are used
    // below for the readings listed and the conflict count.
    std::vector<std::int64_t> standins;
    long standinCount = 0;
    std::optional<qlonglong> previousNumber;
    ArchiveInstant previousInstant = 0;
    while (measures.next()) {
        latest = measures.value(0).toLongLong();
        latestStandin = measures.value(4).isNull()
                            ? std::nullopt
                            : std::optional<qlonglong>(measures.value(4).toLongLong());
        if (latestStandin) {
            ++standinCount;
            if (std::find(standins.begin(), standins.end(), *latestStandin) == standins.end())
                standins.push_back(*latestStandin);
        }
        const qlonglong number = measures.value(1).toLongLong();
        const ArchiveInstant instant = measures.value(2).toLongLong();
        // The same number at two instants: the probe started its numbering again without a
        // new start in its header. Joined, the two series would break each other.
        if (previousNumber && number == *previousNumber)
            throw ArchiveError(
                "Les mesures de la sonde " + probe + " de l'acquisition " +
                acquisition_text(acquisition) + " reprennent leur numérotation : la mesure " +
                std::to_string(number) + " est datée du " + archive_instant_text(previousInstant) +
                " et du " + archive_instant_text(instant) +
                ". La sonde a été relancée sans que son en-tête le dise : exportez séparément "
                "la période de chaque lancement.");
        previousNumber = number;
        previousInstant = instant;
        const QByteArray line = measures.value(3).toByteArray();
        lines.append(line.constData(), static_cast<size_t>(line.size()));
        // Each line ends in CRLF, whatever ending it was stored with.
        lines += "\r\n";
        ++result.measures;
    }

    // The current readings that hold a measure of the period: only their ranges can, and
    // each is checked on its own measures; then those whose lines stand in.
    QSqlQuery holding = run(
        QStringLiteral(
            "SELECT r.id FROM readings r WHERE r.probe_key = ? AND r.acquisition_id = ? AND %1 "
            "AND r.first_instant <= ? AND r.last_instant >= ? AND EXISTS (SELECT 1 FROM "
            "reading_measures rm JOIN measures m ON m.id = rm.measure_id WHERE rm.reading_id = "
            "r.id AND m.instant >= ? AND m.instant <= ?) ORDER BY r.id")
            .arg(current_r()),
        {q(cp1252_to_utf8(probe_key(probe))), acquisitionId, end, start, start, end}, "être lue");
    QStringList ids;
    while (holding.next()) {
        result.readings.push_back(holding.value(0).toLongLong());
        ids << QString::number(result.readings.back());
    }
    QStringList holderIds = ids;
    for (std::int64_t r : standins)
        if (std::find(result.readings.begin(), result.readings.end(), r) == result.readings.end())
            result.readings.push_back(r);
    std::sort(result.readings.begin(), result.readings.end());
    ids.clear();
    for (std::int64_t r : result.readings)
        ids << QString::number(r);
    if (latestStandin) {
        result.headerReading = *latestStandin;
    } else {
        QSqlQuery header =
            run(QStringLiteral("SELECT MAX(reading_id) FROM reading_measures WHERE measure_id = ? "
                               "AND reading_id IN (%1)")
                    .arg(holderIds.join(QStringLiteral(", "))),
                {latest}, "être lue");
        // No row, or a NULL maximum, leaves 0.
        result.headerReading = header.next() ? header.value(0).toLongLong() : 0;
    }

    // One header can describe the measures only when their readings agree on the
    // calibration.
    QStringList calibration;
    for (int e : CalibrationEntries)
        calibration << QString::number(e);
    QSqlQuery entries =
        exec(QStringLiteral("SELECT reading_id, entry, key, value FROM header_entries WHERE "
                            "reading_id IN (%1) AND entry IN (%2) ORDER BY entry, reading_id")
                 .arg(ids.join(QStringLiteral(", ")), calibration.join(QStringLiteral(", "))),
             "être lue");
    // Entry number, then reading id, gives the value; `keys` keeps one key name per entry for the
    // message.
    std::map<int, std::map<std::int64_t, std::string>> values;
    std::map<int, std::string> keys;
    while (entries.next()) {
        const int e = entries.value(1).toInt();
        values[e][entries.value(0).toLongLong()] = utf8_to_cp1252(s(entries.value(3).toString()));
        keys[e] = utf8_to_cp1252(s(entries.value(2).toString()));
    }
    std::string differences;
    // An entry passes when every reading has it with the same value; missing from some readings
    // also counts as a difference, and an entry none of the readings has is never compared.
    for (const auto& [e, byReading] : values) {
        const std::string& reference = byReading.begin()->second;
        const bool same = std::all_of(byReading.begin(), byReading.end(),
                                      [&](const auto& v) { return v.second == reference; });
        if (same && byReading.size() == result.readings.size())
            continue;
        differences += "\n  entrée " + std::to_string(e) + " (" + keys[e] + ") :";
        for (std::int64_t r : result.readings) {
            const auto v = byReading.find(r);
            // A reading lacking the entry shows as « ». For readings 7 and 9 with entry 16 as
            // "1.02" and "1.03", this adds "entrée 16 (…) : lecture 7 « 1.02 » lecture 9 « 1.03
            // »".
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

    // The lines of current readings that differ from the exported ones.
    QSqlQuery conflicts =
        run(QStringLiteral("SELECT COUNT(*) FROM readings r JOIN conflicts c ON c.reading_id = "
                           "r.id JOIN measures m ON m.id = c.measure_id WHERE %1 AND "
                           "r.acquisition_id = ? AND m.instant >= ? AND m.instant <= ?")
                .arg(current_r()),
            {acquisitionId, start, end}, "être lue");
    result.conflicts = (conflicts.next() ? conflicts.value(0).toLongLong() : 0) - standinCount;

    // The number as the file's header writes it, spaces aside.
    QSqlQuery number =
        run(QStringLiteral("SELECT value FROM header_entries WHERE reading_id = "
                           "? AND entry = ?"),
            {QVariant::fromValue<qlonglong>(result.headerReading), entry::ProbeNumber}, "être lue");
    // The probe number from the heading reading's header, trimmed; a blank or missing one falls
    // back to the probe as asked.
    result.probe =
        number.next() ? utf8_to_cp1252(s(number.value(0).toString().trimmed())) : std::string();
    if (result.probe.empty())
        result.probe = probe;
    // The heading reading's own header text, followed by the marker line and the joined measures,
    // so the file's header is the archived one byte for byte.
    const SplitText split = split_bm2_text(bytesOf(result.headerReading));
    result.bm2 = split.header + "MESURES\r\n" + lines;
    return result;
}

std::vector<ExportResult> MeasurementArchive::exportAcquisitions(const std::string& probe,
                                                                 std::optional<ArchiveInstant> from,
                                                                 std::optional<ArchiveInstant> to) {
    Impl& d = *impl_;
    return d.inTransaction(false, [&] {
        const Impl::ExportedPeriod period = d.exportedPeriod(probe, from, to);
        std::vector<ExportResult> exports;
        // An error from any acquisition leaves the whole call with an exception, so no partial
        // list is given back.
        for (const ArchivedAcquisition& a : period.acquisitions)
            exports.push_back(d.exportAcquisition(a, probe, period.start, period.end));
        return exports;
    });
}

ExportResult MeasurementArchive::exportMeasures(const std::string& probe,
                                                std::optional<ArchiveInstant> from,
                                                std::optional<ArchiveInstant> to) {
    Impl& d = *impl_;
    return d.inTransaction(false, [&] {
        const Impl::ExportedPeriod period = d.exportedPeriod(probe, from, to);
        const std::vector<ArchivedAcquisition>& found = period.acquisitions;
        // Each acquisition numbers its measures from 1, so two in one file would repeat numbers;
        // the message lists each with the span of its measures in the period.
        if (found.size() > 1) {
            std::string named;
            for (const ArchivedAcquisition& a : found)
                named += "\n  acquisition " + acquisition_text(a) + " : mesures du " +
                         archive_instant_text(*a.first) + " au " + archive_instant_text(*a.last);
            throw ArchiveError("Les mesures de la sonde " + probe +
                               " de cette période viennent de " + std::to_string(found.size()) +
                               " acquisitions, chacune numérotée depuis 1 : un seul fichier ne "
                               "peut pas les tenir sans rompre sa numérotation. Exportez-les dans "
                               "un dossier, un fichier par acquisition, ou exportez la période "
                               "d'une seule." +
                               named);
        }
        // exportedPeriod has already refused an empty list, so `found` has exactly one acquisition
        // here.
        return d.exportAcquisition(found.front(), probe, period.start, period.end);
    });
}

std::int64_t MeasurementArchive::diskSize() {
    Impl& d = *impl_;
    if (d.sqlite()) {
        // TRUNCATE moves the write-ahead log into the main file and empties it, so the main file's
        // size alone counts the data.
        d.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), "être lue");
        std::error_code ec;
        const auto size = fs::file_size(d.location.file, ec);
        // A size that cannot be read gives 0 rather than an error.
        return ec ? 0 : static_cast<std::int64_t>(size);
    }
    QSqlQuery query =
        d.exec(QStringLiteral("SELECT pg_database_size(current_database())"), "être lue");
    // On PostgreSQL the server measures the database itself; no row gives 0.
    return query.next() ? query.value(0).toLongLong() : 0;
}

} // namespace talvex
