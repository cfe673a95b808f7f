#include "archive/archive.h"

#include "archive/archive_error.h"
#include "base/text_file.h"
#include "data/bm2_file.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <map>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace talvex {

namespace {

// Rows sent in one statement while a reading's measures are staged: few round trips to a
// server, and well under the engines' limits on bound values.
constexpr int StagedRowsPerStatement = 250;
constexpr int StagedColumns = 3 + RawSeriesCount;
// The conflicts a result lists one by one; the others are counted.
constexpr int ListedConflicts = 20;

const char* const RawColumns =
    "pressure, temperature, battery, humidity, radon1, radon2, radon3, rain, state";

QString q(const std::string& text) {
    return QString::fromStdString(text);
}
std::string s(const QString& text) {
    return text.toStdString();
}

QByteArray bytes_of(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}
std::string string_of(const QVariant& value) {
    const QByteArray b = value.toByteArray();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}
std::optional<ArchiveInstant> optional_instant(const QVariant& value) {
    if (value.isNull())
        return std::nullopt;
    return value.toLongLong();
}

std::atomic<int> connectionCounter{0};

} // namespace

struct MeasurementArchive::Impl {
    ArchiveLocation location;
    ArchiveOptions options;
    QString connection;
    QSqlDatabase db;

    Impl(const ArchiveLocation& where, const ArchiveOptions& how) : location(where), options(how) {
        connection = QStringLiteral("talvex2-archive-%1").arg(++connectionCounter);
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
    std::string reasonLine(const QSqlError& error) const {
        std::string reason = s(error.databaseText().trimmed());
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
            throw ArchiveError("L'archive " + url() + " n'a pas pu " + doing + reasonLine({}));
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
    void stage(const std::vector<ArchivedMeasure>& measures);
};

namespace {

// The schema, with the engines' own words for a key, a blob and a double.
QStringList schema_statements(bool sqlite) {
    const QString id = QLatin1String(sqlite ? "INTEGER PRIMARY KEY" : "BIGSERIAL PRIMARY KEY");
    const QString blob = QLatin1String(sqlite ? "BLOB" : "BYTEA");
    const QString real = QLatin1String(sqlite ? "REAL" : "DOUBLE PRECISION");
    QString raw;
    for (const QString& column : QString::fromLatin1(RawColumns).split(QStringLiteral(", ")))
        raw += column + QLatin1Char(' ') + real + QStringLiteral(" NOT NULL, ");
    return {
        QStringLiteral("CREATE TABLE archive_info (name TEXT PRIMARY KEY, value TEXT NOT NULL)"),
        QStringLiteral(
            "CREATE TABLE readings (id %1, sha256 TEXT NOT NULL UNIQUE, probe TEXT NOT NULL, "
            "bytes %2 NOT NULL, archived_at BIGINT NOT NULL, source_file TEXT, origin TEXT, "
            "link TEXT, measure_lines BIGINT NOT NULL, stored_measures BIGINT NOT NULL, "
            "zero_lines BIGINT NOT NULL, new_measures BIGINT NOT NULL DEFAULT 0, "
            "held_measures BIGINT NOT NULL DEFAULT 0, conflicts BIGINT NOT NULL DEFAULT 0, "
            "first_instant BIGINT, last_instant BIGINT, last_number BIGINT)")
            .arg(id, blob),
        // The listings read the readings through this index alone, never their rows (whose
        // bytes come first).
        QStringLiteral("CREATE INDEX readings_probe ON readings (probe, last_instant, "
                       "first_instant, last_number)"),
        QStringLiteral(
            "CREATE TABLE header_entries (reading_id BIGINT NOT NULL REFERENCES readings (id), "
            "entry INTEGER NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, "
            "PRIMARY KEY (reading_id, entry))"),
        // The key orders a probe's measures by instant: the same index keeps them unique
        // and finds a period.
        QStringLiteral(
            "CREATE TABLE measures (id %1, probe TEXT NOT NULL, number BIGINT NOT NULL, "
            "instant BIGINT NOT NULL, %2line %3 NOT NULL, UNIQUE (probe, instant, number))")
            .arg(id, raw, blob),
        QStringLiteral(
            "CREATE TABLE reading_measures (reading_id BIGINT NOT NULL REFERENCES readings (id), "
            "measure_id BIGINT NOT NULL REFERENCES measures (id), "
            "PRIMARY KEY (reading_id, measure_id))%1")
            .arg(QLatin1String(sqlite ? " WITHOUT ROWID" : "")),
        QStringLiteral(
            "CREATE TABLE conflicts (reading_id BIGINT NOT NULL REFERENCES readings (id), "
            "measure_id BIGINT NOT NULL REFERENCES measures (id), line %1 NOT NULL, "
            "PRIMARY KEY (reading_id, measure_id))")
            .arg(blob),
        QStringLiteral("INSERT INTO archive_info (name, value) VALUES ('schema_version', '%1')")
            .arg(MeasurementArchive::SchemaVersion),
    };
}

} // namespace

void MeasurementArchive::Impl::open() {
    const char* driver = sqlite() ? "QSQLITE" : "QPSQL";
    db = QSqlDatabase::addDatabase(QLatin1String(driver), connection);
    if (!db.isValid())
        throw ArchiveError(std::string("L'archive ") + url() +
                           " ne peut pas être ouverte : le pilote " + driver +
                           " de Qt SQL n'est pas installé (paquet " +
                           (sqlite() ? "libqt6sql6-sqlite" : "libqt6sql6-psql") + ")");
    if (sqlite()) {
        openSqliteFile();
    } else {
        if (!location.host.empty())
            db.setHostName(q(location.host));
        if (location.port != 0)
            db.setPort(location.port);
        db.setDatabaseName(q(location.database));
        if (!location.user.empty())
            db.setUserName(q(location.user));
        // No password here: libpq reads PGPASSWORD, PGPASSFILE or ~/.pgpass itself.
        db.setConnectOptions(
            QStringLiteral("connect_timeout=%1").arg(options.connectTimeoutSeconds));
        if (!db.open())
            throw ArchiveError("L'archive " + url() + " ne peut pas être ouverte" +
                               reasonLine(db.lastError()));
    }
    if (sqlite()) {
        exec(QStringLiteral("PRAGMA foreign_keys = ON"), "être ouverte");
    } else {
        exec(QStringLiteral("SET lock_timeout = %1").arg(options.lockTimeout.count()),
             "être ouverte");
        exec(QStringLiteral("SET client_min_messages = warning"), "être ouverte");
    }
    checkSchema(!(sqlite() && options.readOnly));
}

namespace {

// The file and the journals SQLite keeps beside it.
std::vector<fs::path> sqlite_files(const fs::path& file) {
    std::vector<fs::path> files{file};
    for (const char* journal : {"-wal", "-shm", "-journal"})
        files.push_back(fs::path(file.string() + journal));
    return files;
}

void remove_sqlite_files(const fs::path& file) {
    for (const fs::path& f : sqlite_files(file)) {
        std::error_code ignored;
        fs::remove(f, ignored);
    }
}

// Gives `made` the name `file` unless a file has taken that name meanwhile (another program
// creating the same archive): false then, and `made` is left where it is. Throws the
// system's reason otherwise.
bool place_without_replacing(const fs::path& made, const fs::path& file) {
    if (::renameat2(AT_FDCWD, made.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    // A file system that cannot rename without replacing: a second name, then the first
    // one dropped, which fails the same way when the name is taken.
    if (errno == EINVAL || errno == ENOSYS) {
        if (::link(made.c_str(), file.c_str()) == 0) {
            ::unlink(made.c_str());
            return true;
        }
        if (errno == EEXIST)
            return false;
    }
    throw std::system_error(errno, std::generic_category());
}

} // namespace

void MeasurementArchive::Impl::openSqliteFile() {
    const fs::path folder = location.file.parent_path();
    std::error_code ec;
    if (!folder.empty() && !fs::is_directory(folder, ec))
        throw ArchiveError("L'archive " + url() + " ne peut pas être ouverte : le dossier " +
                           display_name(folder) + " n'existe pas");
    const QString busyTimeout =
        QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(options.lockTimeout.count());
    db.setConnectOptions(busyTimeout);
    struct stat file {};
    if (::stat(location.file.c_str(), &file) != 0) {
        if (errno != ENOENT)
            throw ArchiveError("L'archive " + url() + " ne peut pas être ouverte" + "\n" +
                               std::strerror(errno));
        createSqliteFile();
    } else if (S_ISREG(file.st_mode) && file.st_size == 0) {
        // SQLite would take it for a new, empty database.
        throw ArchiveError(url() + " n'est pas une archive de mesures : le fichier est vide");
    }
    QString name = q(location.file.string());
    QStringList connectOptions{busyTimeout};
    if (options.readOnly) {
        connectOptions << QStringLiteral("QSQLITE_OPEN_READONLY");
        // In a folder this program may not write, SQLite cannot make the shared-memory file
        // its readers need. With no "-wal" beside the file, nobody is writing to it and
        // every measure is in the file itself: it is read as a file that cannot change.
        std::error_code missing;
        const bool journalBeside = fs::exists(location.file.string() + "-wal", missing);
        if (::access((folder.empty() ? fs::path(".") : folder).c_str(), W_OK) != 0 &&
            !journalBeside) {
            connectOptions << QStringLiteral("QSQLITE_OPEN_URI");
            name = QStringLiteral("file:") +
                   QString::fromLatin1(QUrl::toPercentEncoding(name, "/")) +
                   QStringLiteral("?immutable=1");
        }
    }
    db.setDatabaseName(name);
    db.setConnectOptions(connectOptions.join(QLatin1Char(';')));
    if (!db.open())
        throw ArchiveError("L'archive " + url() + " ne peut pas être ouverte" +
                           reasonLine(db.lastError()));
}

// A new archive is made whole under a name of its own beside its place, then given its
// name: no program ever opens a half-made archive, and a creation that fails (a full disk)
// leaves nothing behind.
void MeasurementArchive::Impl::createSqliteFile() {
    const fs::path made = partial_file(location.file);
    remove_sqlite_files(made); // left by a program with the same number that was stopped
    try {
        db.setDatabaseName(q(made.string()));
        if (!db.open())
            throw ArchiveError("L'archive " + url() + " n'a pas pu être créée" +
                               reasonLine(db.lastError()));
        checkSchema(true);
        db.close();
        // The closing puts what the write-ahead log holds into the file, then removes it:
        // a log left beside it holds part of the archive.
        std::error_code ec;
        if (fs::exists(made.string() + "-wal", ec))
            throw ArchiveError("L'archive " + url() +
                               " n'a pas pu être créée : son journal n'a pas pu être vidé");
        if (!place_without_replacing(made, location.file))
            remove_sqlite_files(made);
    } catch (const std::system_error& error) {
        db.close();
        remove_sqlite_files(made);
        throw ArchiveError("L'archive " + url() + " n'a pas pu être créée" + "\n" +
                           error.code().message());
    } catch (...) {
        db.close();
        remove_sqlite_files(made);
        throw;
    }
}

std::optional<int> MeasurementArchive::Impl::schemaVersion() {
    if (!db.tables(QSql::Tables).contains(QStringLiteral("archive_info")))
        return std::nullopt;
    QSqlQuery query = exec(
        QStringLiteral("SELECT value FROM archive_info WHERE name = 'schema_version'"), "être lue");
    bool number = false;
    const int version = query.next() ? query.value(0).toString().toInt(&number) : 0;
    if (!number || version < 1)
        throw ArchiveError(
            url() + " n'est pas une archive de mesures : sa version de schéma est illisible");
    return version;
}

void MeasurementArchive::Impl::checkSchema(bool mayCreate) {
    // A file that is not an SQLite database fails at its first read.
    exec(QLatin1String(sqlite() ? "SELECT count(*) FROM sqlite_master" : "SELECT 1"), "être lue");
    std::optional<int> version = schemaVersion();
    if (!version && !mayCreate)
        throw ArchiveError(url() + " n'est pas une archive de mesures : la base ne contient pas "
                                   "ses tables");
    if (!version) {
        createSchema();
        version = schemaVersion();
    }
    if (*version > MeasurementArchive::SchemaVersion)
        throw ArchiveError("L'archive " + url() + " a un schéma de version " +
                           std::to_string(*version) +
                           ", plus récent que celui que connaît ce programme (version " +
                           std::to_string(MeasurementArchive::SchemaVersion) +
                           ") : mettez Talvex 2 à jour pour l'utiliser");
}

void MeasurementArchive::Impl::createSchema() {
    inTransaction(true, [&] {
        // Two programs may open a new archive at once: the second one finds it made.
        if (!sqlite())
            exec(QStringLiteral("SELECT pg_advisory_xact_lock(7412031)"), "être créée");
        const QStringList tables = db.tables(QSql::Tables);
        if (tables.contains(QStringLiteral("archive_info")))
            return;
        if (!tables.isEmpty())
            throw ArchiveError(url() +
                               " n'est pas une archive de mesures : la base contient déjà "
                               "d'autres tables (" +
                               s(tables.join(QStringLiteral(", ")).left(200)) + ")");
        for (const QString& statement : schema_statements(sqlite()))
            exec(statement, "être créée");
    }, "être créée");
    if (sqlite()) {
        // Readers go on while a reading is added; kept by the file once set.
        QSqlQuery wal(db);
        wal.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    }
}

// The reading's measures into a table of this connection, a few hundred rows a statement.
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

MeasurementArchive::MeasurementArchive(const ArchiveLocation& location,
                                       const ArchiveOptions& options)
    : impl_(std::make_unique<Impl>(location, options)) {
    impl_->open();
}

MeasurementArchive::~MeasurementArchive() = default;

const ArchiveLocation& MeasurementArchive::location() const {
    return impl_->location;
}

AddResult MeasurementArchive::add(const PreparedReading& reading, const ReadingSource& source) {
    Impl& d = *impl_;
    AddResult result;
    result.probe = reading.probe;
    result.zeroLines = reading.zeroLines;
    return d.inTransaction(true, [&]() -> AddResult {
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
        // The uniqueness of the bytes decides, also against another program adding the same
        // file at this moment: the second one waits, then finds it.
        QSqlQuery inserted =
            d.run(QStringLiteral(
                      "INSERT INTO readings (sha256, probe, bytes, archived_at, source_file, "
                      "origin, link, "
                      "measure_lines, stored_measures, zero_lines, first_instant, last_instant, "
                      "last_number) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                      "ON CONFLICT (sha256) DO NOTHING RETURNING id"),
                  {q(reading.sha256), q(cp1252_to_utf8(reading.probe)), bytes_of(reading.bytes),
                   QVariant::fromValue<qlonglong>(source.archivedAt), text(source.sourceFile),
                   text(origin_keyword(source.origin)), text(link_keyword(source.link)),
                   QVariant::fromValue<qlonglong>(reading.measureLines),
                   QVariant::fromValue<qlonglong>(static_cast<long long>(reading.measures.size())),
                   QVariant::fromValue<qlonglong>(reading.zeroLines), nullable(first),
                   nullable(last), nullable(lastNumber)},
                  doing);
        if (!inserted.next()) {
            QSqlQuery existing = d.run(QStringLiteral("SELECT id FROM readings WHERE sha256 = ?"),
                                       {q(reading.sha256)}, doing);
            result.alreadyArchived = true;
            result.readingId = existing.next() ? existing.value(0).toLongLong() : 0;
            return result;
        }
        result.readingId = inserted.value(0).toLongLong();
        inserted.finish();
        const QVariant id = QVariant::fromValue<qlonglong>(result.readingId);
        const QVariant probe = q(cp1252_to_utf8(reading.probe));

        QString entries;
        QVariantList entryValues;
        for (int e = 0; e < HeaderEntryCount; ++e) {
            entries += e == 0 ? QStringLiteral("(?, ?, ?, ?)") : QStringLiteral(", (?, ?, ?, ?)");
            entryValues << id << e << q(cp1252_to_utf8(reading.header.key(e)))
                        << q(cp1252_to_utf8(reading.header.value(e)));
        }
        d.run(QStringLiteral("INSERT INTO header_entries (reading_id, entry, key, value) VALUES ") +
                  entries,
              entryValues, doing);

        d.stage(reading.measures);
        // In key order, so that two programs adding overlapping readings take the keys'
        // locks in the same order and never wait for each other in a circle.
        const QString columns = QString::fromLatin1(RawColumns);
        QSqlQuery fresh =
            d.run(QStringLiteral(
                      "INSERT INTO measures (probe, number, instant, %1, line) "
                      "SELECT ?, number, instant, %1, line FROM staging WHERE true "
                      "ORDER BY instant, number ON CONFLICT (probe, instant, number) DO NOTHING")
                      .arg(columns),
                  {probe}, doing);
        result.newMeasures = fresh.numRowsAffected();
        const QString match = QStringLiteral(
            "FROM staging s JOIN measures m ON m.probe = ? AND m.instant = s.instant "
            "AND m.number = s.number");
        QSqlQuery held =
            d.run(QStringLiteral("INSERT INTO reading_measures (reading_id, measure_id) "
                                 "SELECT ?, m.id ") +
                      match + QStringLiteral(" WHERE m.line = s.line"),
                  {id, probe}, doing);
        result.heldMeasures = held.numRowsAffected() - result.newMeasures;
        QSqlQuery conflicting =
            d.run(QStringLiteral("INSERT INTO conflicts (reading_id, measure_id, line) "
                                 "SELECT ?, m.id, s.line ") +
                      match + QStringLiteral(" WHERE m.line <> s.line"),
                  {id, probe}, doing);
        result.conflictCount = conflicting.numRowsAffected();
        if (result.conflictCount > 0) {
            QSqlQuery listed =
                d.run(QStringLiteral("SELECT s.number, s.instant, m.line, s.line ") + match +
                          QStringLiteral(" WHERE m.line <> s.line ORDER BY s.instant, "
                                         "s.number LIMIT %1")
                              .arg(ListedConflicts),
                      {probe}, doing);
            while (listed.next())
                result.conflicts.push_back(
                    {listed.value(0).toLongLong(), listed.value(1).toLongLong(),
                     string_of(listed.value(2)), string_of(listed.value(3))});
        }
        d.run(
            QStringLiteral("UPDATE readings SET new_measures = ?, held_measures = ?, conflicts = ? "
                           "WHERE id = ?"),
            {QVariant::fromValue<qlonglong>(result.newMeasures),
             QVariant::fromValue<qlonglong>(result.heldMeasures),
             QVariant::fromValue<qlonglong>(result.conflictCount), id},
            doing);
        d.exec(QStringLiteral("DELETE FROM staging"), doing);
        return result;
    });
}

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

std::vector<fs::path> archive_files(const ArchiveLocation& location) {
    if (location.engine != ArchiveEngine::SQLite)
        return {};
    return sqlite_files(location.file);
}

void refuse_output_in_archive(const ArchiveLocation& location, const fs::path& output) {
    for (const fs::path& file : archive_files(location))
        if (same_file(output, file))
            throw ArchiveError("Le fichier de sortie " + display_name(output) +
                               " est un fichier de l'archive " + location.printable() +
                               " : il n'est pas remplacé");
}

} // namespace talvex
