// The archive's schema: opening or creating the database (an SQLite file made whole
// before it is named), the schema's version, and the archive's own files.
#include "archive/archive_connection.h"
#include "base/text_file.h"

#include <QSqlDriver>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace talvex {

using namespace archive_sql;

namespace {

// A reading retired by mistake keeps its row and its bytes: when and by whom it was retired.
// Null for a current reading.
constexpr const char* RetirementColumns = ", retired_at BIGINT, retired_by TEXT";

// The listings read the readings through this index alone, never their rows (whose bytes come
// first).
QString readings_index_statement() {
    return QStringLiteral("CREATE INDEX readings_probe ON readings (probe_key, last_instant, "
                          "first_instant, last_number, acquisition_id, probe, retired_at)");
}

// What a laboratory records beside the measures: its campaigns (one probe in one room for one
// period, for one client) and the report numbers it issued, per year, each version of a
// campaign's report under the same number.
QStringList record_statements(bool sqlite) {
    const QString id = QLatin1String(sqlite ? "INTEGER PRIMARY KEY" : "BIGSERIAL PRIMARY KEY");
    const QString real = QLatin1String(sqlite ? "REAL" : "DOUBLE PRECISION");
    return {
        QStringLiteral(
            "CREATE TABLE campaigns (id %1, probe TEXT NOT NULL, probe_key TEXT NOT NULL, "
            "from_instant BIGINT NOT NULL, to_instant BIGINT NOT NULL, client TEXT NOT NULL, "
            "address TEXT NOT NULL DEFAULT '', site TEXT NOT NULL DEFAULT '', "
            "building TEXT NOT NULL DEFAULT '', floor TEXT NOT NULL DEFAULT '', "
            "room TEXT NOT NULL, operator_name TEXT NOT NULL DEFAULT '', "
            "conditions TEXT NOT NULL DEFAULT '', reference_level %2, "
            "schedule TEXT NOT NULL DEFAULT '', notes TEXT NOT NULL DEFAULT '', "
            "created_at BIGINT NOT NULL, created_by TEXT NOT NULL DEFAULT '')")
            .arg(id, real),
        QStringLiteral("CREATE INDEX campaigns_probe ON campaigns (probe_key, from_instant)"),
        // campaign_id is null for a report written from a file outside a campaign.
        QStringLiteral(
            "CREATE TABLE report_numbers (id %1, year INTEGER NOT NULL, sequence INTEGER NOT "
            "NULL, version INTEGER NOT NULL, campaign_id BIGINT REFERENCES campaigns (id), "
            "issued_at BIGINT NOT NULL, issued_by TEXT NOT NULL DEFAULT '', sha256 TEXT, "
            "UNIQUE (year, sequence, version))")
            .arg(id),
    };
}

// The tables, with the engines' own words for a key, a blob and a double.
QStringList table_statements(bool sqlite) {
    const QString id = QLatin1String(sqlite ? "INTEGER PRIMARY KEY" : "BIGSERIAL PRIMARY KEY");
    const QString blob = QLatin1String(sqlite ? "BLOB" : "BYTEA");
    const QString real = QLatin1String(sqlite ? "REAL" : "DOUBLE PRECISION");
    QString raw;
    for (const QString& column : QString::fromLatin1(RawColumns).split(QStringLiteral(", ")))
        raw += column + QLatin1Char(' ') + real + QStringLiteral(" NOT NULL, ");
    return QStringList{
               // A probe's acquisitions: each start and period of its header, under its number as a
               // number (probe_key).
               QStringLiteral(
                   "CREATE TABLE acquisitions (id %1, probe_key TEXT NOT NULL, "
                   "start_key TEXT NOT NULL, period TEXT NOT NULL, start_instant BIGINT, "
                   "UNIQUE (probe_key, start_key, period))")
                   .arg(id),
               // probe: the number as the reading's header writes it; probe_key: as it is compared.
               QStringLiteral(
                   "CREATE TABLE readings (id %1, sha256 TEXT NOT NULL UNIQUE, probe TEXT NOT "
                   "NULL, "
                   "probe_key TEXT NOT NULL, acquisition_id BIGINT NOT NULL REFERENCES "
                   "acquisitions "
                   "(id), bytes %2 NOT NULL, archived_at BIGINT NOT NULL, source_file TEXT, origin "
                   "TEXT, "
                   "link TEXT, measure_lines BIGINT NOT NULL, stored_measures BIGINT NOT NULL, "
                   "zero_lines BIGINT NOT NULL, new_measures BIGINT NOT NULL DEFAULT 0, "
                   "held_measures BIGINT NOT NULL DEFAULT 0, conflicts BIGINT NOT NULL DEFAULT 0, "
                   "first_instant BIGINT, last_instant BIGINT, last_number BIGINT%3)")
                   .arg(id, blob, QLatin1String(RetirementColumns)),
               readings_index_statement(),
               QStringLiteral("CREATE TABLE header_entries (reading_id BIGINT NOT NULL REFERENCES "
                              "readings (id), "
                              "entry INTEGER NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, "
                              "PRIMARY KEY (reading_id, entry))"),
               // The key orders an acquisition's measures by instant: the same index keeps them
               // unique and finds a period.
               QStringLiteral(
                   "CREATE TABLE measures (id %1, acquisition_id BIGINT NOT NULL REFERENCES "
                   "acquisitions (id), number BIGINT NOT NULL, instant BIGINT NOT NULL, "
                   "%2line %3 NOT NULL, UNIQUE (acquisition_id, instant, number))")
                   .arg(id, raw, blob),
               QStringLiteral("CREATE TABLE reading_measures (reading_id BIGINT NOT NULL "
                              "REFERENCES readings (id), "
                              "measure_id BIGINT NOT NULL REFERENCES measures (id), "
                              "PRIMARY KEY (reading_id, measure_id))%1")
                   .arg(QLatin1String(sqlite ? " WITHOUT ROWID" : "")),
               QStringLiteral(
                   "CREATE TABLE conflicts (reading_id BIGINT NOT NULL REFERENCES readings (id), "
                   "measure_id BIGINT NOT NULL REFERENCES measures (id), line %1 NOT NULL, "
                   "PRIMARY KEY (reading_id, measure_id))")
                   .arg(blob),
           } +
           record_statements(sqlite);
}

// The tables of a version 1 archive, from the one every other one refers to last.
const char* const VersionOneTables[] = {"conflicts", "reading_measures", "measures",
                                        "header_entries", "readings"};

QStringList schema_statements(bool sqlite) {
    return QStringList{QStringLiteral(
               "CREATE TABLE archive_info (name TEXT PRIMARY KEY, value TEXT NOT NULL)")} +
           table_statements(sqlite) +
           QStringList{QStringLiteral(
                           "INSERT INTO archive_info (name, value) VALUES ('schema_version', '%1')")
                           .arg(MeasurementArchive::SchemaVersion)};
}

// What a connection refused means for the user, from the words of libpq and the server:
// a sentence's end, or nothing when they say something else.
std::string connection_reason(const QString& text) {
    auto says = [&](const char* words) { return text.contains(QLatin1String(words)); };
    if (says("password authentication failed") || says("no password supplied") ||
        says("authentication failed"))
        return " : le serveur refuse cet utilisateur ou son mot de passe";
    if (says("database \"") && says("does not exist"))
        return " : cette base n'existe pas sur le serveur";
    if (says("role \"") && says("does not exist"))
        return " : cet utilisateur n'existe pas sur le serveur";
    if (says("could not translate host name"))
        return " : le nom du serveur est inconnu";
    if (says("Connection refused") || says("No such file or directory") ||
        says("timeout expired") || says("No route to host") || says("could not connect"))
        return " : le serveur ne répond pas (arrêté, ou injoignable d'ici)";
    return {};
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
                               connection_reason(db.lastError().databaseText()) +
                               reasonLine(db.lastError()));
    }
    if (!sqlite()) {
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
    // Off by default in SQLite, on every connection it is asked for.
    exec(QStringLiteral("PRAGMA foreign_keys = ON"), "être ouverte");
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
    if (*version == MeasurementArchive::SchemaVersion)
        return;
    if (!(sqlite() && options.readOnly)) {
        upgradeSchema();
        return;
    }
    // Opened to be read: the file is opened once to be written for the upgrade, then again
    // as it was asked. An archive that cannot be written says so.
    db.close();
    options.readOnly = false;
    try {
        openSqliteFile();
        upgradeSchema();
    } catch (...) {
        db.close();
        options.readOnly = true;
        throw;
    }
    db.close();
    options.readOnly = true;
    openSqliteFile();
}

// Each older version is brought to this one in one transaction: any failure leaves the archive
// as it was.
void MeasurementArchive::Impl::upgradeSchema() {
    const std::string doing = "être mise à jour";
    inTransaction(
        true,
        [&] {
            // Two programs may open the old archive at once: the second one finds it up to date.
            if (!sqlite())
                exec(QStringLiteral("SELECT pg_advisory_xact_lock(7412031)"), doing);
            QSqlQuery current =
                exec(QStringLiteral("SELECT value FROM archive_info WHERE name = 'schema_version'"),
                     doing);
            const int version = current.next() ? current.value(0).toString().toInt() : 0;
            current.finish();
            if (version == 1)
                rebuildVersionOne(doing);
            else if (version == 2)
                addVersionThreeRecords(doing);
            else
                return;
            exec(
                QStringLiteral("UPDATE archive_info SET value = '%1' WHERE name = 'schema_version'")
                    .arg(MeasurementArchive::SchemaVersion),
                doing);
        },
        doing);
}

// Version 2 had neither the retirement of a reading nor the campaigns and report numbers.
void MeasurementArchive::Impl::addVersionThreeRecords(const std::string& doing) {
    for (const char* column : {"retired_at BIGINT", "retired_by TEXT"})
        exec(QStringLiteral("ALTER TABLE readings ADD COLUMN %1").arg(QLatin1String(column)),
             doing);
    exec(QStringLiteral("DROP INDEX readings_probe"), doing);
    exec(readings_index_statement(), doing);
    for (const QString& statement : record_statements(sqlite()))
        exec(statement, doing);
}

// Version 1 kept a probe under its number as each header writes it, and its measures as one
// series whatever the acquisition. Its readings are added again, each under its own id and
// in the order they came, by the rules of every add: the measures of a probe it had split
// under several spellings come together, a measure held twice is kept once, and another
// line for it is kept as a conflict. The old tables go once every reading is in the new
// ones.
void MeasurementArchive::Impl::rebuildVersionOne(const std::string& doing) {
    exec(QStringLiteral("DROP INDEX readings_probe"), doing);
    for (const char* table : VersionOneTables)
        exec(QStringLiteral("ALTER TABLE %1 RENAME TO old_%1").arg(QLatin1String(table)), doing);
    for (const QString& statement : table_statements(sqlite()))
        exec(statement, doing);

    std::vector<qlonglong> ids;
    QSqlQuery listed = exec(QStringLiteral("SELECT id FROM old_readings ORDER BY id"), doing);
    while (listed.next())
        ids.push_back(listed.value(0).toLongLong());
    listed.finish();
    for (const qlonglong id : ids) {
        // One reading's bytes at a time: a server sends a whole result at once.
        QSqlQuery old = run(QStringLiteral("SELECT bytes, archived_at, source_file, origin, "
                                           "link FROM old_readings WHERE id = ?"),
                            {QVariant::fromValue<qlonglong>(id)}, doing);
        if (!old.next())
            continue;
        const std::string name = "la lecture " + std::to_string(id);
        ReadingSource source;
        source.archivedAt = old.value(1).toLongLong();
        source.sourceFile = s(old.value(2).toString());
        source.origin = origin_from_keyword(s(old.value(3).toString()));
        source.link = link_from_keyword(s(old.value(4).toString()));
        PreparedReading reading;
        try {
            reading = prepare_reading(string_of(old.value(0)), name);
        } catch (const std::exception& error) {
            throw ArchiveError("L'archive " + url() + " n'a pas pu " + doing + " : " + name +
                               " ne se charge plus\n" + error.what());
        }
        old.finish();
        addReading(reading, source, id);
    }
    for (const char* table : VersionOneTables)
        exec(QStringLiteral("DROP TABLE old_%1").arg(QLatin1String(table)), doing);
    if (!sqlite())
        exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('readings', 'id'), "
                            "COALESCE(MAX(id), 0) + 1, false) FROM readings"),
             doing);
}

void MeasurementArchive::Impl::createSchema() {
    inTransaction(
        true,
        [&] {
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
        },
        "être créée");
    if (sqlite()) {
        // Readers go on while a reading is added; kept by the file once set.
        QSqlQuery wal(db);
        wal.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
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
