// Retiring a reading added by mistake: it keeps every row and its bytes, and stops counting
// wherever the archive reads its current readings.
#include "archive/archive_connection.h"
#include "archive/probe_summary.h"

#include <ctime>

namespace talvex {

using namespace archive_sql;

// Gives the SQL test for a current reading, to be added to a WHERE clause. With alias "r" it gives
// "r.retired_at IS NULL"; with an empty alias it gives the bare column.
std::string current_reading_condition(const std::string& alias) {
    return (alias.empty() ? std::string() : alias + ".") + "retired_at IS NULL";
}

// The check and the update run in one write transaction. The row is then read back through the
// listing, and an unknown id or a reading already retired throws.
ReadingRow MeasurementArchive::retireReading(std::int64_t id, const std::string& by,
                                             std::optional<std::int64_t> at) {
    Impl& d = *impl_;
    const std::string doing = "retirer la lecture " + std::to_string(id);
    // Without `at`, the present time is used, in seconds since the epoch.
    const qlonglong when = at ? *at : static_cast<qlonglong>(std::time(nullptr));
    d.inTransaction(
        true,
        [&] {
            QSqlQuery found =
                d.run(QStringLiteral("SELECT retired_at, retired_by FROM readings WHERE id = ?"),
                      {QVariant::fromValue<qlonglong>(id)}, doing);
            if (!found.next())
                throw ArchiveError("L'archive " + d.url() + " ne contient pas de lecture " +
                                   std::to_string(id));
            if (!found.value(0).isNull())
                throw ArchiveError("La lecture " + std::to_string(id) + " a déjà été retirée le " +
                                   archived_at_text(found.value(0).toLongLong()) +
                                   (found.value(1).toString().isEmpty()
                                        ? std::string()
                                        : " par " + s(found.value(1).toString())));
            // Ends the SELECT's result before the UPDATE runs on the same connection.
            found.finish();
            // The repeated "retired_at IS NULL" makes the update touch only a row that is still
            // current.
            d.run(QStringLiteral("UPDATE readings SET retired_at = ?, retired_by = ? WHERE id = ? "
                                 "AND retired_at IS NULL"),
                  {QVariant::fromValue<qlonglong>(when), q(by), QVariant::fromValue<qlonglong>(id)},
                  doing);
        },
        doing);
    // The listing must include retired readings, or the row just retired would not be found and
    // the call would throw.
    ReadingFilter retired;
    retired.retired = true;
    for (ReadingRow& row : readings(retired))
        if (row.id == id)
            return row;
    throw ArchiveError("L'archive " + d.url() + " n'a pas pu " + doing);
}

} // namespace talvex
