// The archive on each engine: readings joined into one series of measures, conflicts kept,
// the same file added twice, the calibration a header must share, the schema's version,
// a failed add leaving nothing, a lock held past the wait, and the probes' summaries.
#include "archive/archive_fixture.h"

#include "archive/archive_error.h"
#include "data/instant.h"

#include <gmock/gmock.h>

#include <functional>

using namespace talvex;
using namespace talvex::testing;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

class EngineTest : public ::testing::TestWithParam<EngineCase> {
  protected:
    void SetUp() override {
        fresh = std::make_unique<FreshArchive>(GetParam().engine);
        if (!fresh->available)
            GTEST_SKIP() << fresh->skipReason;
    }
    std::unique_ptr<MeasurementArchive> open(const ArchiveOptions& options = {}) {
        return std::make_unique<MeasurementArchive>(fresh->location, options);
    }
    std::unique_ptr<FreshArchive> fresh;
};

std::string engine_name(const ::testing::TestParamInfo<EngineCase>& info) {
    return info.param.name;
}

#define ON_EACH_ENGINE(suite)                                                                      \
    INSTANTIATE_TEST_SUITE_P(Engines, suite, ::testing::ValuesIn(Engines), engine_name)

// A table test run on each engine: a fresh archive per case.
template <class Case>
class EngineTable : public ::testing::TestWithParam<std::tuple<EngineCase, Case>> {
  protected:
    void SetUp() override {
        fresh = std::make_unique<FreshArchive>(std::get<0>(this->GetParam()).engine);
        if (!fresh->available)
            GTEST_SKIP() << fresh->skipReason;
    }
    const Case& tableCase() const { return std::get<1>(this->GetParam()); }
    std::unique_ptr<FreshArchive> fresh;
};

// ---- The join ----

struct JoinCase {
    const char* name;
    std::vector<std::pair<long, long>> readings; // first number, count
    long newInLast, heldInLast;
    long firstExported, lastExported; // the measure numbers the export holds, all of them
};

} // namespace

using ArchiveJoinTest = EngineTable<JoinCase>;

TEST_P(ArchiveJoinTest, ReadingsJoinIntoOneSeriesInInstantOrderEachMeasureOnce) {
    const JoinCase& c = tableCase();
    MeasurementArchive archive(fresh->location);
    AddResult last;
    int k = 0;
    for (const auto& [first, count] : c.readings) {
        ReadingSpec spec;
        spec.first = first;
        spec.count = count;
        // Each reading's own header: the same measures under another comment are another file.
        spec.entries = {{44, "lecture " + std::to_string(++k)}};
        last = archive.add(prepared(spec), from_file());
        ASSERT_FALSE(last.alreadyArchived);
        EXPECT_EQ(last.conflictCount, 0);
    }
    EXPECT_EQ(last.newMeasures, c.newInLast);
    EXPECT_EQ(last.heldMeasures, c.heldInLast);

    const ExportResult exported = archive.exportMeasures("0142", std::nullopt, std::nullopt);
    std::vector<std::string> expected;
    for (long n = c.firstExported; n <= c.lastExported; ++n)
        expected.push_back(measure_line(n, 60, 10 + n % 13));
    EXPECT_THAT(measure_lines(exported.bm2), ElementsAreArray(expected));
    SideConnection side(fresh->location);
    EXPECT_EQ(side.count("measures"), c.lastExported - c.firstExported + 1);
    // The export loads as a file the application opens, its numbering unbroken.
    const LoadedFile loaded = load_bm2_text(exported.bm2, "export.bm2");
    EXPECT_FALSE(loaded.report.continuityError);
}

INSTANTIATE_TEST_SUITE_P(
    Engines, ArchiveJoinTest,
    ::testing::Combine(
        ::testing::ValuesIn(Engines),
        ::testing::Values(JoinCase{"one_reading", {{1, 20}}, 20, 0, 1, 20},
                          JoinCase{"following_on", {{1, 20}, {21, 10}}, 10, 0, 1, 30},
                          JoinCase{"overlapping", {{1, 20}, {11, 20}}, 10, 10, 1, 30},
                          JoinCase{"complete_then_since", {{1, 20}, {1, 30}}, 10, 20, 1, 30},
                          JoinCase{"inside_another", {{1, 30}, {5, 10}}, 0, 10, 1, 30},
                          JoinCase{"added_out_of_order", {{21, 10}, {1, 20}}, 20, 0, 1, 30},
                          JoinCase{
                              "same_measures_other_header", {{1, 20}, {1, 20}}, 0, 20, 1, 20})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// ---- Conflicts ----

struct ConflictCase {
    const char* name;
    long first, count;
    long long radonOffset; // 0: the same lines
    long conflicts, held, fresh;
};

using ArchiveConflictTest = EngineTable<ConflictCase>;

TEST_P(ArchiveConflictTest, AnotherLineForAHeldMeasureIsKeptAndReportedNeverReplaced) {
    const ConflictCase& c = tableCase();
    MeasurementArchive archive(fresh->location);
    ReadingSpec first;
    first.count = 20;
    archive.add(prepared(first), from_file());

    ReadingSpec second;
    second.first = c.first;
    second.count = c.count;
    second.radonOffset = c.radonOffset;
    second.entries = {{44, "autre lecture"}};
    const AddResult r = archive.add(prepared(second), from_file());
    EXPECT_EQ(r.conflictCount, c.conflicts);
    EXPECT_EQ(r.heldMeasures, c.held);
    EXPECT_EQ(r.newMeasures, c.fresh);
    ASSERT_EQ(r.conflicts.size(), static_cast<size_t>(std::min<long>(c.conflicts, 20)));
    if (c.conflicts > 0) {
        EXPECT_EQ(r.conflicts.front().number, c.first);
        EXPECT_EQ(r.conflicts.front().archivedLine, measure_line(c.first, 60, 10 + c.first % 13));
        EXPECT_EQ(r.conflicts.front().readingLine,
                  measure_line(c.first, 60, 10 + c.first % 13 + c.radonOffset));
    }

    // The first lines stay; the other ones are kept beside them.
    SideConnection side(fresh->location);
    EXPECT_EQ(side.count("conflicts"), c.conflicts);
    const ExportResult exported = archive.exportMeasures("0142", std::nullopt, std::nullopt);
    const auto lines = measure_lines(exported.bm2);
    ASSERT_GE(lines.size(), 20u);
    for (long n = 1; n <= 20; ++n)
        EXPECT_EQ(lines[static_cast<size_t>(n - 1)], measure_line(n, 60, 10 + n % 13));
    EXPECT_EQ(exported.conflicts, c.conflicts);
    EXPECT_EQ(archive.readings().back().conflicts, c.conflicts);
}

INSTANTIATE_TEST_SUITE_P(
    Engines, ArchiveConflictTest,
    ::testing::Combine(::testing::ValuesIn(Engines),
                       ::testing::Values(ConflictCase{"same_lines", 1, 20, 0, 0, 20, 0},
                                         ConflictCase{"every_line_differs", 1, 20, 5, 20, 0, 0},
                                         ConflictCase{"overlap_differs", 11, 20, 5, 10, 0, 10},
                                         ConflictCase{"many_listed_first_twenty", 1, 30, 1, 20, 0,
                                                      10})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// ---- Calibration ----

struct CalibrationCase {
    const char* name;
    int entry;
    std::string value;
    bool refused;
};

using ArchiveCalibrationTest = EngineTable<CalibrationCase>;

TEST_P(ArchiveCalibrationTest, ReadingsWithDifferentCalibrationsAreNotExportedUnderOneHeader) {
    const CalibrationCase& c = tableCase();
    MeasurementArchive archive(fresh->location);
    ReadingSpec before;
    before.count = 20;
    const AddResult a = archive.add(prepared(before), from_file());
    ReadingSpec after;
    after.first = 21;
    after.count = 20;
    after.entries = {{c.entry, c.value}};
    const AddResult b = archive.add(prepared(after), from_file());

    if (c.refused) {
        try {
            archive.exportMeasures("0142", std::nullopt, std::nullopt);
            ADD_FAILURE() << "export accepted";
        } catch (const ArchiveError& error) {
            const std::string what = error.what();
            EXPECT_THAT(what, HasSubstr("lectures " + std::to_string(a.readingId) + ", " +
                                        std::to_string(b.readingId)));
            EXPECT_THAT(what, HasSubstr("entrée " + std::to_string(c.entry) + " ("));
            EXPECT_THAT(what, HasSubstr("« " + c.value + " »"));
        }
        // Each calibration's own period exports on its own.
        const ExportResult own = archive.exportMeasures(
            "0142", std::nullopt, whole_seconds(*parse_date_time("01/03/2026 19:00:00")));
        EXPECT_EQ(own.measures, 20);
    } else {
        const ExportResult exported = archive.exportMeasures("0142", std::nullopt, std::nullopt);
        EXPECT_EQ(exported.measures, 40);
        // Under the header of the reading with the latest measure.
        EXPECT_EQ(exported.headerReading, b.readingId);
        EXPECT_EQ(load_bm2_text(exported.bm2, "export").measurement.header.value(c.entry), c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Engines, ArchiveCalibrationTest,
    ::testing::Combine(::testing::ValuesIn(Engines),
                       ::testing::Values(CalibrationCase{"rn1_coefficient_2", 2, "1.75", true},
                                         CalibrationCase{"pressure_offset_9", 9, "7", true},
                                         CalibrationCase{"battery_coefficient_16", 16, "0.9", true},
                                         CalibrationCase{"humidity_b1_37", 37, "0.5", true},
                                         CalibrationCase{"period_46", 46, "30", true},
                                         CalibrationCase{"probe_type_57", 57, "4", true},
                                         CalibrationCase{"com_type_10", 10, "0", false},
                                         CalibrationCase{"maintenance_38", 38, "24", false},
                                         CalibrationCase{"comment_44", 44, "Autre site", false},
                                         CalibrationCase{"measure_count_45", 45, "999", false})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// ---- Idempotence, transactions, queries ----

class ArchiveOnEachEngine : public EngineTest {};
ON_EACH_ENGINE(ArchiveOnEachEngine);

TEST_P(ArchiveOnEachEngine, TheSameFileAddedAgainChangesNothingAndSaysSo) {
    auto archive = open();
    ReadingSpec spec;
    spec.count = 15;
    const AddResult first = archive->add(prepared(spec, "a.bm2"), from_file("a.bm2"));
    // Under another name, from another program opening the same archive.
    auto other = open();
    for (MeasurementArchive* a : {archive.get(), other.get()}) {
        const AddResult again = a->add(prepared(spec, "copie.bm2"), from_file("copie.bm2"));
        EXPECT_TRUE(again.alreadyArchived);
        EXPECT_EQ(again.readingId, first.readingId);
        EXPECT_EQ(again.newMeasures, 0);
    }
    SideConnection side(fresh->location);
    EXPECT_EQ(side.count("readings"), 1);
    EXPECT_EQ(side.count("measures"), 15);
    EXPECT_EQ(side.count("reading_measures"), 15);
    EXPECT_EQ(side.count("header_entries"), HeaderEntryCount);
    EXPECT_EQ(archive->readings().front().sourceFile, "a.bm2");
}

TEST_P(ArchiveOnEachEngine, AFailedAddLeavesNothingOfTheReading) {
    auto archive = open();
    {
        // The last step of an add refused by the database.
        SideConnection side(fresh->location);
        if (GetParam().engine == ArchiveEngine::SQLite) {
            side.exec("CREATE TRIGGER refuse BEFORE UPDATE ON readings BEGIN SELECT RAISE(ABORT, "
                      "'refusé'); END");
        } else {
            side.exec("CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                      "'refusé'; END $$ "
                      "LANGUAGE plpgsql");
            side.exec("CREATE TRIGGER refuse BEFORE UPDATE ON readings FOR EACH ROW EXECUTE "
                      "FUNCTION refuse()");
        }
    }
    ReadingSpec spec;
    EXPECT_THROW(archive->add(prepared(spec), from_file()), ArchiveError);
    SideConnection side(fresh->location);
    for (const char* table :
         {"readings", "header_entries", "measures", "reading_measures", "conflicts"})
        EXPECT_EQ(side.count(table), 0) << table;
    side.exec("DROP TRIGGER refuse" +
              std::string(GetParam().engine == ArchiveEngine::SQLite ? "" : " ON readings"));
    const AddResult r = archive->add(prepared(spec), from_file());
    EXPECT_EQ(r.newMeasures, 10);
}

TEST_P(ArchiveOnEachEngine, ALockHeldPastTheWaitIsSaidWithTheUrl) {
    { MeasurementArchive created(fresh->location); }
    SideConnection holder(fresh->location);
    const PreparedReading reading = prepared(ReadingSpec{});
    if (GetParam().engine == ArchiveEngine::SQLite) {
        holder.exec("BEGIN IMMEDIATE");
    } else {
        // Another program adding the same file, its transaction still open.
        holder.exec("BEGIN");
        holder.exec("INSERT INTO readings (sha256, probe, bytes, archived_at, measure_lines, "
                    "stored_measures, "
                    "zero_lines) VALUES ('" +
                    reading.sha256 + "', '0142', '', 0, 0, 0, 0)");
    }
    ArchiveOptions quick;
    quick.lockTimeout = std::chrono::milliseconds(300);
    MeasurementArchive archive(fresh->location, quick);
    try {
        archive.add(reading, from_file());
        ADD_FAILURE() << "added under a lock";
    } catch (const ArchiveError& error) {
        EXPECT_THAT(error.what(), HasSubstr("occupée"));
        EXPECT_THAT(error.what(), HasSubstr(fresh->url()));
    }
    holder.exec("ROLLBACK");
    EXPECT_EQ(archive.add(reading, from_file()).newMeasures, 10);
}

TEST_P(ArchiveOnEachEngine, ReadingsAreListedWithTheirOriginsAndFilteredByProbeAndPeriod) {
    auto archive = open();
    ReadingSpec a, b, c;
    a.count = 24; // 01/03 00:00 to 23:00
    b.first = 25;
    b.count = 24; // 02/03
    c.probe = "0007";
    ReadingSource probe;
    probe.origin = ReadingOrigin::Incremental;
    probe.link = ReadingLink::Gsm;
    archive->add(prepared(a), from_file("a.bm2"));
    archive->add(prepared(b), probe);
    archive->add(prepared(c), from_file("c.bm2"));

    std::vector<ReadingRow> all = archive->readings();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].probe, "0007");
    EXPECT_EQ(all[2].origin, ReadingOrigin::Incremental);
    EXPECT_EQ(all[2].link, ReadingLink::Gsm);
    EXPECT_EQ(all[2].sourceFile, "");
    EXPECT_EQ(all[1].storedMeasures, 24);

    ReadingFilter second;
    second.probe = "0142";
    second.from = whole_seconds(*parse_date_time("02/03/2026 05:00:00"));
    const auto filtered = archive->readings(second);
    ASSERT_EQ(filtered.size(), 1u);
    EXPECT_EQ(filtered[0].first, whole_seconds(*parse_date_time("02/03/2026 00:00:00")));
    second.to = whole_seconds(*parse_date_time("01/03/2026 23:59:59"));
    EXPECT_TRUE(archive->readings(second).empty());
}

TEST_P(ArchiveOnEachEngine, AProbeIsSummedUpFromTheReadingWithItsLatestMeasure) {
    auto archive = open();
    ReadingSpec later, earlier;
    later.first = 11;
    later.entries = {{44, "Ecole\tSous-sol"}, {0, "23"}};
    earlier.entries = {{44, "Ancien site"}};
    archive->add(prepared(later), from_file());
    archive->add(prepared(earlier), from_file());
    const std::vector<ProbeRow> probes = archive->probes();
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0].readings, 2);
    EXPECT_EQ(probes[0].first, whole_seconds(*parse_date_time("01/03/2026 00:00:00")));
    EXPECT_EQ(probes[0].last, whole_seconds(*parse_date_time("01/03/2026 19:00:00")));
    EXPECT_EQ(probes[0].header.value(44), "Ecole\tSous-sol");
    EXPECT_EQ(probes[0].header.value(0), "23");
    ASSERT_TRUE(probes[0].latestRaw);
    EXPECT_EQ((*probes[0].latestRaw)[Raw_Series_Humidite], 300 + 20 % 7);
}

TEST_P(ArchiveOnEachEngine, AReadingComesBackByteForByte) {
    auto archive = open();
    std::string bytes = reading_text(ReadingSpec{});
    bytes += "21 bad line\n"; // a line end of another kind, and a line the loader repairs
    const AddResult r = archive->add(prepare_reading(bytes, "x.bm2"), from_file());
    EXPECT_EQ(r.zeroLines, 1);
    EXPECT_EQ(archive->readingBytes(r.readingId), bytes);
    EXPECT_THROW(archive->readingBytes(r.readingId + 1), ArchiveError);
}

// ---- The schema's version, and what is not an archive ----

struct SchemaCase {
    const char* name;
    std::string setUp; // SQL run on the fresh database before the archive opens it
    bool opens;
    const char* said;
};

using ArchiveSchemaTest = EngineTable<SchemaCase>;

TEST_P(ArchiveSchemaTest, TheSchemaIsMadeOnFirstUseAndANewerOneIsRefused) {
    const SchemaCase& c = tableCase();
    if (!c.setUp.empty()) {
        SideConnection side(fresh->location);
        size_t start = 0;
        for (size_t end; (end = c.setUp.find(';', start)) != std::string::npos; start = end + 1)
            side.exec(c.setUp.substr(start, end - start));
    }
    if (c.opens) {
        MeasurementArchive archive(fresh->location);
        EXPECT_EQ(archive.add(prepared(ReadingSpec{}), from_file()).newMeasures, 10);
        return;
    }
    try {
        MeasurementArchive archive(fresh->location);
        ADD_FAILURE() << "opened";
    } catch (const ArchiveError& error) {
        EXPECT_THAT(error.what(), HasSubstr(c.said));
        EXPECT_THAT(error.what(), HasSubstr(fresh->url()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Engines, ArchiveSchemaTest,
    ::testing::Combine(
        ::testing::ValuesIn(Engines),
        ::testing::Values(
            SchemaCase{"empty_database", "", true, ""},
            SchemaCase{"newer_schema",
                       "CREATE TABLE archive_info (name TEXT PRIMARY KEY, value TEXT NOT NULL);"
                       "INSERT INTO archive_info VALUES ('schema_version', '2');",
                       false, "schéma de version 2, plus récent"},
            SchemaCase{"unreadable_version",
                       "CREATE TABLE archive_info (name TEXT PRIMARY KEY, value TEXT NOT NULL);"
                       "INSERT INTO archive_info VALUES ('schema_version', 'deux');",
                       false, "n'est pas une archive"},
            SchemaCase{"other_tables", "CREATE TABLE clients (name TEXT);", false,
                       "n'est pas une archive"})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

TEST(ArchiveSqlite, AFileThatIsNotADatabaseIsNotAnArchive) {
    ScratchDir dir;
    write_bytes(dir / "notes.sqlite", std::string(4096, 'x'));
    ArchiveLocation where;
    where.file = dir / "notes.sqlite";
    try {
        MeasurementArchive archive(where);
        ADD_FAILURE() << "opened";
    } catch (const ArchiveError& error) {
        EXPECT_THAT(error.what(), HasSubstr("n'est pas une archive"));
        EXPECT_THAT(error.what(), HasSubstr("notes.sqlite"));
    }
    EXPECT_EQ(read_bytes(dir / "notes.sqlite"), std::string(4096, 'x'));
}

TEST(ArchiveSqlite, AMissingFolderIsSaidWithTheUrl) {
    ArchiveLocation where;
    where.file = "/nonexistent-folder/archive.sqlite";
    EXPECT_THAT([&] { MeasurementArchive archive(where); },
                ::testing::ThrowsMessage<ArchiveError>(
                    HasSubstr("sqlite:/nonexistent-folder/archive.sqlite")));
}

// A file of no bytes is what a creation cut short leaves, or any program that merely opened
// the name: SQLite would take it for a new database, the program does not.
TEST(ArchiveSqlite, AnEmptyFileIsNotAnArchiveAndIsLeftAlone) {
    ScratchDir dir;
    write_bytes(dir / "archive.sqlite", "");
    ArchiveLocation where;
    where.file = dir / "archive.sqlite";
    EXPECT_THAT([&] { MeasurementArchive archive(where); },
                ::testing::ThrowsMessage<ArchiveError>(
                    HasSubstr("archive.sqlite n'est pas une archive de mesures")));
    EXPECT_EQ(fs::file_size(dir / "archive.sqlite"), 0u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// An archive made on a disk too full to hold it: the failure says so, and nothing is left
// that a later command would take for an archive.
TEST(ArchiveSqlite, ACreationThatFailsLeavesNoFile) {
    ScratchDir dir;
    SmallFileSystem small(dir / "petit", 300 * 1024);
    if (!small.available())
        GTEST_SKIP() << small.why();
    small.fill();
    ArchiveLocation where;
    where.file = small / "archive.sqlite";
    try {
        MeasurementArchive archive(where);
        ADD_FAILURE() << "created on a full disk";
    } catch (const ArchiveError& error) {
        EXPECT_THAT(error.what(), HasSubstr("n'a pas pu être créée"));
        EXPECT_THAT(error.what(), HasSubstr("\ndatabase or disk is full"));
    }
    for (const auto& entry : fs::directory_iterator(small.path()))
        EXPECT_EQ(entry.path().filename(), "remplissage");
}

// A server that drops the connection (stopped, restarted, the program's session ended):
// the program's sentence, then the server's reason on a line of its own, and nothing of
// the toolkit's, neither in the message nor on the terminal.
std::vector<std::string> toolkitNotices;
void keep_notice(QtMsgType, const QMessageLogContext&, const QString& message) {
    toolkitNotices.push_back(message.toStdString());
}

TEST(ArchivePostgresql, AConnectionCutByTheServerIsToldInTheProgramsWords) {
    FreshArchive fresh(ArchiveEngine::PostgreSQL);
    if (!fresh.available)
        GTEST_SKIP() << fresh.skipReason;
    MeasurementArchive archive(fresh.location);
    archive.add(prepared(ReadingSpec{}), from_file());
    {
        SideConnection side(fresh.location);
        side.exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = "
                  "current_database() AND pid <> pg_backend_pid()");
    }
    toolkitNotices.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keep_notice);
    std::vector<std::string> messages;
    ReadingSpec later;
    later.first = 11;
    for (const auto& command : std::vector<std::function<void()>>{
             [&] { archive.probes(); }, [&] { archive.readings(); },
             [&] { archive.add(prepared(later), from_file()); }}) {
        try {
            command();
            ADD_FAILURE() << "worked on a connection the server ended";
        } catch (const ArchiveError& error) {
            messages.push_back(error.what());
        }
    }
    qInstallMessageHandler(previous);
    for (const std::string& message : messages) {
        EXPECT_THAT(message, ::testing::StartsWith("L'archive " + fresh.url() + " n'a pas pu "));
        EXPECT_THAT(message, HasSubstr("\n"));
        EXPECT_THAT(message, Not(HasSubstr("Unable to"))) << message;
        EXPECT_THAT(message, Not(HasSubstr("QPSQL"))) << message;
    }
    EXPECT_THAT(messages.front(), HasSubstr("\nFATAL:  terminating connection"));
    EXPECT_THAT(toolkitNotices, ::testing::IsEmpty());
}

// ---- PostgreSQL: the password conventions ----

class ArchivePassword : public ::testing::Test {
  protected:
    void SetUp() override {
        fresh = std::make_unique<FreshArchive>(ArchiveEngine::PostgreSQL, "archiviste");
        if (!fresh->available)
            GTEST_SKIP() << fresh->skipReason;
        location = fresh->location;
        location.user = "archiviste"; // asked for its password on the socket
        for (const char* name : {"PGPASSWORD", "PGPASSFILE"}) {
            const char* v = std::getenv(name);
            saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
            ::unsetenv(name);
        }
        // No ~/.pgpass of the machine's user can answer for the test role.
        ::setenv("PGPASSFILE", (fresh->dir / "none").c_str(), 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    std::unique_ptr<FreshArchive> fresh;
    ArchiveLocation location;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(ArchivePassword, WithoutAPasswordTheServerRefusesAndTheUrlIsSaid) {
    try {
        MeasurementArchive archive(location);
        ADD_FAILURE() << "opened without a password";
    } catch (const ArchiveError& error) {
        EXPECT_THAT(error.what(), HasSubstr(location.printable()));
        EXPECT_THAT(error.what(), HasSubstr("ne peut pas être ouverte"));
    }
}

TEST_F(ArchivePassword, APasswordFileNamedByPgpassfileIsRead) {
    write_bytes(fresh->dir / "pgpass", "*:*:*:archiviste:archiviste\n");
    fs::permissions(fresh->dir / "pgpass", fs::perms::owner_read | fs::perms::owner_write);
    ::setenv("PGPASSFILE", (fresh->dir / "pgpass").c_str(), 1);
    MeasurementArchive archive(location);
    EXPECT_EQ(archive.add(prepared(ReadingSpec{}), from_file()).newMeasures, 10);
}

TEST_F(ArchivePassword, PgpasswordIsRead) {
    ::setenv("PGPASSWORD", "archiviste", 1);
    MeasurementArchive archive(location);
    EXPECT_TRUE(archive.probes().empty());
}
