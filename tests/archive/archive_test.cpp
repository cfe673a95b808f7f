// The archive on each engine: readings joined into one series of measures, conflicts kept,
// the same file added twice, the calibration a header must share, the schema's version,
// a failed add leaving nothing, a lock held past the wait, and the probes' summaries.
#include "archive/archive_fixture.h"

#include "archive/archive_error.h"
#include "data/instant.h"

#include <gmock/gmock.h>

#include <QSqlRecord>

#include <algorithm>
#include <functional>

using namespace talvex;
using namespace talvex::testing;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Gives each engine a new, empty archive per test, skipping the test where FreshArchive reports
// the engine unavailable.
class EngineTest : public ::testing::TestWithParam<EngineCase> {
  protected:
    void SetUp() override {
        fresh = std::make_unique<FreshArchive>(GetParam().engine);
        if (!fresh->available)
            GTEST_SKIP() << fresh->skipReason;
    }
    // A new MeasurementArchive on the fixture's location at each call; several can be open on one
    // archive at once, as two programs would have it.
    std::unique_ptr<MeasurementArchive> open(const ArchiveOptions& options = {}) {
        return std::make_unique<MeasurementArchive>(fresh->location, options);
    }
    std::unique_ptr<FreshArchive> fresh;
};

// Names each instantiation after its engine, so test names end in "SQLite" or "PostgreSQL".
std::string engine_name(const ::testing::TestParamInfo<EngineCase>& info) {
    return info.param.name;
}

// Runs a suite of plain engine tests once for each entry of Engines.
#define ON_EACH_ENGINE(suite)                                                                      \
    INSTANTIATE_TEST_SUITE_P(Engines, suite, ::testing::ValuesIn(Engines), engine_name)

// A table test run on each engine: a fresh archive per case.
template <class Case>
class EngineTable : public ::testing::TestWithParam<std::tuple<EngineCase, Case>> {
  protected:
    // The engine comes from the first element of the tuple parameter; the case itself is read
    // through tableCase().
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
    // The counts of new and held measures the last add must report.
    long newInLast, heldInLast;
    long firstExported, lastExported; // the measure numbers the export holds, all of them
};

} // namespace

using ArchiveJoinTest = EngineTable<JoinCase>;

// Readings of one probe are added in the case's order; the export must then hold each measure from
// firstExported to lastExported once, in number order, whatever the overlaps.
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
        // Distinct headers make distinct files, so no add is taken for a file already archived.
        ASSERT_FALSE(last.alreadyArchived);
        EXPECT_EQ(last.conflictCount, 0);
    }
    EXPECT_EQ(last.newMeasures, c.newInLast);
    EXPECT_EQ(last.heldMeasures, c.heldInLast);

    const ExportResult exported = archive.exportMeasures("0142", std::nullopt, std::nullopt);
    std::vector<std::string> expected;
    // The expected lines use the default radon count, 10 + n % 13, since no spec here sets
    // radonOffset.
    for (long n = c.firstExported; n <= c.lastExported; ++n)
        expected.push_back(measure_line(n, 60, 10 + n % 13));
    EXPECT_THAT(measure_lines(exported.bm2), ElementsAreArray(expected));
    SideConnection side(fresh->location);
    // One row per measure number: in "overlapping" 20 + 20 lines store 30 rows.
    EXPECT_EQ(side.count("measures"), c.lastExported - c.firstExported + 1);
    // The export loads as a file the application opens, its numbering unbroken.
    const LoadedFile loaded = load_bm2_text(exported.bm2, "export.bm2");
    EXPECT_FALSE(loaded.report.continuityError);
}

// In "overlapping" the second reading brings 11 to 30, of which 11 to 20 are held and 21 to 30
// new; in "added_out_of_order" the later measures come first, and the earlier 20 still count as
// new and export before them.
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
        // Test names join engine and case, such as "SQLite_overlapping".
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// ---- Conflicts ----

struct ConflictCase {
    const char* name;
    long first, count;
    long long radonOffset; // 0: the same lines
    // The conflicts, held and new measures the second add must report.
    long conflicts, held, fresh;
};

using ArchiveConflictTest = EngineTable<ConflictCase>;

// A first reading of measures 1 to 20 with default radon counts; the second covers the case's
// range with its counts raised by radonOffset.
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
    // The add's own list is expected to hold min(conflicts, 20) entries, while the conflicts table
    // counts every one.
    ASSERT_EQ(r.conflicts.size(), static_cast<size_t>(std::min<long>(c.conflicts, 20)));
    if (c.conflicts > 0) {
        // The first conflict listed is the first measure both ranges hold, with the archived line
        // and the second reading's line beside it.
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
    // Measures 1 to 20 still export with the first reading's lines, even where the second brought
    // another line.
    for (long n = 1; n <= 20; ++n)
        EXPECT_EQ(lines[static_cast<size_t>(n - 1)], measure_line(n, 60, 10 + n % 13));
    EXPECT_EQ(exported.conflicts, c.conflicts);
    // The second reading's row, expected last, records the same count.
    EXPECT_EQ(archive.readings().back().conflicts, c.conflicts);
}

// "overlap_differs" brings 11 to 30 with radon 5 higher: 11 to 20 conflict, 21 to 30 are new, none
// held; "many_listed_first_twenty" brings 1 to 30 with radon 1 higher, giving 20 conflicts and 10
// new.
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
    // Whether a header differing at this entry must stop the two readings exporting as one file.
    bool refused;
};

using ArchiveCalibrationTest = EngineTable<CalibrationCase>;

// Two readings follow on, measures 1 to 20 then 21 to 40, the second's header differing only at
// the case's entry.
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
            // The refusal names both reading ids in add order, the entry and the second value
            // between « and ».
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
        // A header differing at an entry allowed to differ still lets all 40 measures export as
        // one file.
        EXPECT_EQ(exported.measures, 40);
        // Under the header of the reading with the latest measure.
        EXPECT_EQ(exported.headerReading, b.readingId);
        EXPECT_EQ(load_bm2_text(exported.bm2, "export").measurement.header.value(c.entry), c.value);
    }
}

// Entries 2, 9, 16, 37 and 57 must block a joint export, 10, 38, 44 and 45 must not; reading_text
// writes entry 45 from the measure count, so "999" overrides it.
INSTANTIATE_TEST_SUITE_P(
    Engines, ArchiveCalibrationTest,
    ::testing::Combine(::testing::ValuesIn(Engines),
                       ::testing::Values(CalibrationCase{"rn1_coefficient_2", 2, "1.75", true},
                                         CalibrationCase{"pressure_offset_9", 9, "7", true},
                                         CalibrationCase{"battery_coefficient_16", 16, "0.9", true},
                                         CalibrationCase{"humidity_b1_37", 37, "0.5", true},
                                         CalibrationCase{"probe_type_57", 57, "4", true},
                                         CalibrationCase{"com_type_10", 10, "0", false},
                                         CalibrationCase{"maintenance_38", 38, "24", false},
                                         CalibrationCase{"comment_44", 44, "Autre site", false},
                                         CalibrationCase{"measure_count_45", 45, "999", false})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// ---- Acquisitions ----

// The start a probe is given at its initialisation, as its header writes it.
static std::vector<std::pair<int, std::string>> started(int day, int hour, int minute,
                                                        std::string comment = "") {
    // Entries 51 to 53 take the day, hour and minute given; 49 and 50 stay fixed, so cases differ
    // only in those three.
    std::vector<std::pair<int, std::string>> entries = {{49, "26"},
                                                        {50, "3"},
                                                        {51, std::to_string(day)},
                                                        {52, std::to_string(hour)},
                                                        {53, std::to_string(minute)}};
    // The optional text at entry 44 lets two readings with the same start differ in bytes.
    if (!comment.empty())
        entries.push_back({44, comment});
    return entries;
}

struct AcquisitionCase {
    const char* name;
    ReadingSpec second; // after a first acquisition of 20 measures started 01/03/2026 00:00
    // The text the refusal must give for the second acquisition.
    const char* secondStarted;
    // The file name exportAcquisitions must give the second acquisition.
    const char* secondFile;
};

using ArchiveAcquisitionTest = EngineTable<AcquisitionCase>;

// Each acquisition is numbered from 1: the measures of two are never joined into one file,
// which would break its numbering (and the calculations over it) where they meet.
TEST_P(ArchiveAcquisitionTest, AnExportOverTwoAcquisitionsIsOneFileEachAndOneFileIsRefused) {
    const AcquisitionCase& c = tableCase();
    MeasurementArchive archive(fresh->location);
    ReadingSpec first;
    first.count = 20;
    first.entries = started(1, 0, 0);
    const AddResult a = archive.add(prepared(first), from_file());
    const AddResult b = archive.add(prepared(c.second), from_file());
    // The second acquisition's measures are all new even where their numbers, and in
    // "period_changed" their instants, match the first's: measures of two acquisitions are never
    // held or in conflict.
    EXPECT_EQ(b.newMeasures, c.second.count);
    EXPECT_EQ(b.conflictCount, 0);

    try {
        // Both acquisitions lie in the unbounded period, so the single-file export must throw,
        // listing each acquisition on its own line.
        archive.exportMeasures("0142", std::nullopt, std::nullopt);
        ADD_FAILURE() << "two acquisitions exported as one file";
    } catch (const ArchiveError& error) {
        const std::string what = error.what();
        EXPECT_THAT(what, HasSubstr("de la sonde 0142 de cette période viennent de 2 acquisitions"));
        EXPECT_THAT(what, HasSubstr("\n  acquisition démarrée le 01/03/2026 00:00, période 60 min"));
        EXPECT_THAT(what, HasSubstr(std::string("\n  acquisition ") + c.secondStarted));
    }

    // One file per acquisition, in the order each case expects, each equal byte for byte to the
    // reading that made it.
    const std::vector<ExportResult> exports =
        archive.exportAcquisitions("0142", std::nullopt, std::nullopt);
    ASSERT_EQ(exports.size(), 2u);
    EXPECT_EQ(exports[0].headerReading, a.readingId);
    EXPECT_EQ(exports[1].headerReading, b.readingId);
    EXPECT_EQ(exports[0].bm2, reading_text(first));
    EXPECT_EQ(exports[1].bm2, reading_text(c.second));
    for (const ExportResult& e : exports) {
        const LoadedFile loaded = load_bm2_text(e.bm2, "export.bm2");
        EXPECT_FALSE(loaded.report.continuityError);
        // Nothing repaired (the first humidity is replaced in every reading: no damage).
        for (const LoadFinding& f : loaded.measurement.findings.kept)
            EXPECT_FALSE(is_damage(f.kind)) << static_cast<int>(f.kind);
    }
    // The name holds the probe and the start with hour and minute; only "period_changed" adds a
    // period suffix.
    EXPECT_THAT(acquisition_file_names(exports),
                ElementsAreArray(std::vector<std::string>{"0142_2026-03-01_0000.bm2",
                                                          c.secondFile}));
    // A period of one acquisition is one file.
    const ArchiveInstant last = whole_seconds(*parse_date_time("01/03/2026 19:00:00"));
    const ExportResult own = archive.exportMeasures("0142", last, last);
    EXPECT_EQ(own.acquisition.id, exports[0].acquisition.id);
    EXPECT_EQ(own.measures, 1);
}

// ReadingSpec fills in field order: probe, first, count, period, entries, radonOffset,
// shiftMinutes; a shift of 2 * 1440 minutes puts every instant two days later.
INSTANTIATE_TEST_SUITE_P(
    Engines, ArchiveAcquisitionTest,
    ::testing::Combine(
        ::testing::ValuesIn(Engines),
        ::testing::Values(
            // Initialised again two days later: numbered from 1 after measure 20.
            AcquisitionCase{"initialised_again",
                            ReadingSpec{"0142", 1, 10, 60, started(3, 0, 0), 0, 2 * 1440},
                            "démarrée le 03/03/2026 00:00, période 60 min",
                            "0142_2026-03-03_0000.bm2"},
            // Two acquisitions at once in the archive: the same numbers, half an hour apart.
            AcquisitionCase{"overlapping",
                            ReadingSpec{"0142", 1, 20, 60, started(1, 0, 30), 0, 30},
                            "démarrée le 01/03/2026 00:30, période 60 min",
                            "0142_2026-03-01_0030.bm2"},
            // The same start with another period: measure 1 at the same instant in both.
            AcquisitionCase{"period_changed",
                            ReadingSpec{"0142", 1, 20, 30, started(1, 0, 0, "autre période")},
                            "démarrée le 01/03/2026 00:00, période 30 min",
                            "0142_2026-03-01_0000_30min.bm2"})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

class ArchiveAcquisitions : public EngineTest {};
ON_EACH_ENGINE(ArchiveAcquisitions);

// A probe whose numbering starts again while its header keeps the start it had (restarted
// without a new start written): its file would break where the numbering restarts.
TEST_P(ArchiveAcquisitions, ANumberingThatStartsAgainUnderOneStartIsNotExported) {
    // Both readings keep the sample header's start, so the archive sees one acquisition whose
    // measure 1 appears at two instants two days apart.
    auto archive = open();
    ReadingSpec before, after;
    before.count = 20;
    after.count = 5;
    after.shiftMinutes = 2 * 1440;
    // Entry 44 is changed so the second file isn't a repeat of the first.
    after.entries = {{44, "relancée"}};
    archive->add(prepared(before), from_file());
    archive->add(prepared(after), from_file());
    try {
        archive->exportAcquisitions("0142", std::nullopt, std::nullopt);
        ADD_FAILURE() << "a numbering that starts again exported as one series";
    } catch (const ArchiveError& error) {
        // The refusal gives both instants of measure 1.
        EXPECT_THAT(error.what(), HasSubstr("reprennent leur numérotation : la mesure 1 est "
                                            "datée du 01/03/2026 00:00:00 et du 03/03/2026 "
                                            "00:00:00"));
    }
    // Each run of the numbering exports on its own.
    EXPECT_EQ(archive
                  ->exportMeasures("0142", whole_seconds(*parse_date_time("02/03/2026 00:00:00")),
                                   std::nullopt)
                  .bm2,
              reading_text(after));
}

// ---- A probe's number ----

TEST_P(ArchiveAcquisitions, AProbesNumberSpelledDifferentlyIsOneProbe) {
    // Four spellings of the probe's number; plain's 20 measures are the lines the others are
    // compared with.
    auto archive = open();
    ReadingSpec plain, spaced, zeros, other;
    plain.count = 20;
    spaced.probe = " 0142 ";
    spaced.first = 11;
    spaced.count = 20;
    zeros.probe = "00142";
    zeros.count = 5;
    zeros.radonOffset = 3;
    other.probe = "0007";
    archive->add(prepared(plain), from_file());
    const AddResult s = archive->add(prepared(spaced), from_file());
    const AddResult z = archive->add(prepared(zeros), from_file());
    archive->add(prepared(other), from_file());
    // spaced brings 11 to 30, of which 11 to 20 are held and 21 to 30 new; zeros brings 1 to 5
    // with radon 3 higher, all conflicts, so it adds nothing.
    EXPECT_EQ(s.heldMeasures, 10);
    EXPECT_EQ(s.newMeasures, 10);
    EXPECT_EQ(z.conflictCount, 5);
    EXPECT_EQ(z.newMeasures, 0);

    const std::vector<ProbeRow> probes = archive->probes();
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes[0].probe, "0007");
    // Under the number its latest reading writes, spaces aside.
    EXPECT_EQ(probes[1].probe, "0142");
    EXPECT_EQ(probes[1].readings, 3);
    // spaced holds measure 30, the latest, so it is the probe's latest reading.
    EXPECT_EQ(probes[1].latestReading, s.readingId);
    SideConnection side(fresh->location);
    // 30 measures of the probe plus the 10 of "0007", its default count.
    EXPECT_EQ(side.count("measures"), 30 + 10);
    EXPECT_EQ(side.count("conflicts"), 5);
    // Each spelling, "142" among them, finds the same three readings and the same export, named
    // "0142".
    for (const char* asked : {"142", "0142", " 0142 ", "00142"}) {
        ReadingFilter filter;
        filter.probe = asked;
        EXPECT_EQ(archive->readings(filter).size(), 3u) << asked;
        const ExportResult exported = archive->exportMeasures(asked, std::nullopt, std::nullopt);
        EXPECT_EQ(measure_lines(exported.bm2).size(), 30u) << asked;
        EXPECT_EQ(exported.conflicts, 5) << asked;
        EXPECT_EQ(exported.probe, "0142") << asked;
    }
}

// ---- An archive of version 1 ----

// The tables as version 1 of the schema made them.
static std::vector<std::string> version1_statements(bool sqlite) {
    // Column types per engine: INTEGER PRIMARY KEY on SQLite and BIGSERIAL on PostgreSQL each give
    // an id on insert; BLOB and BYTEA hold the bytes.
    const std::string id = sqlite ? "INTEGER PRIMARY KEY" : "BIGSERIAL PRIMARY KEY";
    const std::string blob = sqlite ? "BLOB" : "BYTEA";
    const std::string real = sqlite ? "REAL" : "DOUBLE PRECISION";
    std::string raw;
    // Nine raw-value columns, each ending ", " so the line column can follow.
    for (const char* column : {"pressure", "temperature", "battery", "humidity", "radon1",
                               "radon2", "radon3", "rain", "state"})
        raw += std::string(column) + " " + real + " NOT NULL, ";
    // Tables come before those that reference them, and the version row recording '1' is written
    // last.
    return {
        "CREATE TABLE archive_info (name TEXT PRIMARY KEY, value TEXT NOT NULL)",
        "CREATE TABLE readings (id " + id + ", sha256 TEXT NOT NULL UNIQUE, probe TEXT NOT NULL, "
        "bytes " + blob + " NOT NULL, archived_at BIGINT NOT NULL, source_file TEXT, origin TEXT, "
        "link TEXT, measure_lines BIGINT NOT NULL, stored_measures BIGINT NOT NULL, "
        "zero_lines BIGINT NOT NULL, new_measures BIGINT NOT NULL DEFAULT 0, "
        "held_measures BIGINT NOT NULL DEFAULT 0, conflicts BIGINT NOT NULL DEFAULT 0, "
        "first_instant BIGINT, last_instant BIGINT, last_number BIGINT)",
        "CREATE INDEX readings_probe ON readings (probe, last_instant, first_instant, "
        "last_number)",
        "CREATE TABLE header_entries (reading_id BIGINT NOT NULL REFERENCES readings (id), "
        "entry INTEGER NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, "
        "PRIMARY KEY (reading_id, entry))",
        "CREATE TABLE measures (id " + id + ", probe TEXT NOT NULL, number BIGINT NOT NULL, "
        "instant BIGINT NOT NULL, " + raw + "line " + blob +
            " NOT NULL, UNIQUE (probe, instant, number))",
        "CREATE TABLE reading_measures (reading_id BIGINT NOT NULL REFERENCES readings (id), "
        "measure_id BIGINT NOT NULL REFERENCES measures (id), "
        "PRIMARY KEY (reading_id, measure_id))" + std::string(sqlite ? " WITHOUT ROWID" : ""),
        "CREATE TABLE conflicts (reading_id BIGINT NOT NULL REFERENCES readings (id), "
        "measure_id BIGINT NOT NULL REFERENCES measures (id), line " + blob + " NOT NULL, "
        "PRIMARY KEY (reading_id, measure_id))",
        "INSERT INTO archive_info (name, value) VALUES ('schema_version', '1')",
    };
}

// tests/data/files/archive-v1.sqlite was made by version 1 ("talvex2-cli archive add") from
// five readings cut from the shipped sample: measures 1 to 20 of probe "0142", 11 to 30
// under " 0142 ", 1 to 5 under "00142" with other radon counts, 1 to 10 of probe "0007",
// and 5 measures numbered from 1 of "0142" after an initialisation (started 20/11/2026
// 06:00). Version 1 keeps four probes and 60 measures.
static const fs::path Version1Archive = fs::path(TEST_DATA_DIR) / "archive-v1.sqlite";

// An archive of an older version on the engine: its tables made by `statements` as that
// version made them, with the rows of `fixture` (an SQLite file of that version).
static void make_old_archive(const fs::path& fixture, const std::vector<std::string>& statements,
                             const std::vector<const char*>& tables, const ArchiveLocation& where,
                             const ScratchDir& scratch) {
    // The fixture is copied first, so the test data file is read only through its copy.
    fs::copy_file(fixture, scratch / "source.sqlite");
    // Only file is set, as FreshArchive does for SQLite, so the side connection opens the copy
    // with the SQLite driver.
    ArchiveLocation from;
    from.file = scratch / "source.sqlite";
    SideConnection source(from);
    SideConnection target(where);
    // The tables and every copied row go in one transaction, committed at the end.
    target.exec("BEGIN");
    for (const std::string& statement : statements)
        target.exec(statement);
    // Tables are copied in the order given, parents first, so each referenced row exists before
    // the rows that reference it.
    for (const char* table : tables) {
        QSqlQuery rows = source.exec(std::string("SELECT * FROM ") + table);
        const int columns = rows.record().count();
        QStringList marks;
        for (int c = 0; c < columns; ++c)
            marks << QStringLiteral("?");
        QSqlQuery insert(target.database());
        // One placeholder per column fills by position, which holds as long as the statements make
        // each table's columns in the fixture's order.
        insert.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)")
                           .arg(QLatin1String(table), marks.join(QStringLiteral(", "))));
        while (rows.next()) {
            for (int c = 0; c < columns; ++c)
                insert.bindValue(c, rows.value(c));
            // A refused row fails the test and the copy goes on with the next.
            if (!insert.exec())
                ADD_FAILURE() << table << ": " << insert.lastError().text().toStdString();
        }
    }
    target.exec("COMMIT");
}

// That archive on the engine, as version 1 made it.
static void make_version1(const ArchiveLocation& where, const ScratchDir& scratch) {
    // archive_info is not copied: its version row comes from the statements.
    make_old_archive(Version1Archive,
                     version1_statements(where.engine == ArchiveEngine::SQLite),
                     {"readings", "header_entries", "measures", "reading_measures", "conflicts"},
                     where, scratch);
}

// Measures first to last, counted from 1, both included: (1, 30) takes the sample's first 30
// measure lines.
static std::vector<std::string> sample_measure_lines(long first, long last) {
    const std::vector<std::string> all = measure_lines(
        read_bytes(fs::path(TALVEX2_SOURCE_DIR) / "packaging" / "samples" / "sample.bm2"));
    return std::vector<std::string>(all.begin() + first - 1, all.begin() + last);
}

// The version 1 fixture is rebuilt on the engine, then opening the archive must upgrade it in
// place.
TEST_P(ArchiveAcquisitions, AnArchiveOfVersion1IsUpgradedInPlaceItsSplitProbesMerged) {
    make_version1(fresh->location, fresh->dir);
    std::vector<ReadingRow> before;
    {
        ScratchDir copy;
        fs::copy_file(Version1Archive, copy / "v1.sqlite");
        ArchiveLocation v1;
        v1.file = copy / "v1.sqlite";
        SideConnection fixture(v1);
        QSqlQuery rows = fixture.exec("SELECT id, source_file, archived_at, origin, probe FROM "
                                      "readings ORDER BY id");
        while (rows.next()) {
            ReadingRow r;
            r.id = rows.value(0).toLongLong();
            r.sourceFile = rows.value(1).toString().toStdString();
            r.archivedAt = rows.value(2).toLongLong();
            r.origin = origin_from_keyword(rows.value(3).toString().toStdString());
            r.probe = rows.value(4).toString().toStdString();
            before.push_back(r);
        }
        ASSERT_EQ(before.size(), 5u);
        EXPECT_EQ(fixture.count("measures"), 60);
    }

    // Opening the archive upgrades it.
    auto archive = open();
    SideConnection side(fresh->location);
    {
        QSqlQuery version = side.exec("SELECT value FROM archive_info");
        ASSERT_TRUE(version.next());
        EXPECT_EQ(version.value(0).toString(), "3");
    }
    // Tables named "old_" must all be gone once the upgrade completes.
    for (const QString& table : side.database().tables())
        EXPECT_FALSE(table.startsWith(QStringLiteral("old_"))) << table.toStdString();

    // Each reading kept under its id, with where it came from.
    std::vector<ReadingRow> after = archive->readings();
    // Sorted by id to pair with the fixture's rows, read in id order.
    std::sort(after.begin(), after.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].id, before[i].id);
        EXPECT_EQ(after[i].probe, before[i].probe);
        EXPECT_EQ(after[i].sourceFile, before[i].sourceFile);
        EXPECT_EQ(after[i].archivedAt, before[i].archivedAt);
        EXPECT_EQ(after[i].origin, ReadingOrigin::File);
    }
    // The spellings of one probe are one probe, their measures kept once by the rules of
    // an add: the other lines of "00142" are its conflicts.
    EXPECT_EQ(after[1].newMeasures, 10);
    EXPECT_EQ(after[1].heldMeasures, 10);
    EXPECT_EQ(after[2].conflicts, 5);
    const std::vector<ProbeRow> probes = archive->probes();
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes[0].probe, "0007");
    EXPECT_EQ(probes[1].probe, "0142");
    // The readings of the three spellings plus the restarted one.
    EXPECT_EQ(probes[1].readings, 4);
    // 30 measures of the first acquisition, 5 of the restarted one and 10 of "0007"; version 1
    // kept 60, each spelling apart.
    EXPECT_EQ(side.count("measures"), 30 + 5 + 10);
    EXPECT_EQ(side.count("conflicts"), 5);

    // The measures of each acquisition are a file of their own.
    const std::vector<ExportResult> exports =
        archive->exportAcquisitions("142", std::nullopt, std::nullopt);
    // Two acquisitions: measures 1 to 30 of the three spellings, and the restarted run.
    ASSERT_EQ(exports.size(), 2u);
    EXPECT_EQ(measure_lines(exports[0].bm2), sample_measure_lines(1, 30));
    EXPECT_EQ(measure_lines(exports[1].bm2).size(), 5u);
    EXPECT_EQ(acquisition_text(exports[1].acquisition),
              "démarrée le 20/11/2026 06:00, période 60 min");
    for (const ExportResult& e : exports)
        EXPECT_FALSE(load_bm2_text(e.bm2, "export.bm2").report.continuityError);

    // Readings come after the kept ones, and the archive opens again as it is.
    ReadingSpec later;
    later.probe = "142";
    // Ids go on after the five kept readings.
    EXPECT_EQ(archive->add(prepared(later), from_file()).readingId, 6);
    // Closing and reopening must find version 3 and change nothing.
    archive.reset();
    EXPECT_EQ(open()->readings().size(), 6u);
}

TEST_P(ArchiveAcquisitions, AnUpgradeThatFailsLeavesTheArchiveOfVersion1AsItWas) {
    // One zero byte replaces reading 3's stored file so the upgrade can't load it; the literal is
    // spelled as each engine writes a binary byte.
    make_version1(fresh->location, fresh->dir);
    {
        SideConnection side(fresh->location);
        side.exec("UPDATE readings SET bytes = " +
                  std::string(GetParam().engine == ArchiveEngine::SQLite ? "X'00'" : "'\\x00'") +
                  " WHERE id = 3");
    }
    try {
        open();
        ADD_FAILURE() << "upgraded with a reading that does not load";
    } catch (const ArchiveError& error) {
        EXPECT_THAT(error.what(), HasSubstr("n'a pas pu être mise à jour : la lecture 3 ne se "
                                            "charge plus"));
        EXPECT_THAT(error.what(), HasSubstr(fresh->url()));
    }
    SideConnection side(fresh->location);
    QSqlQuery version = side.exec("SELECT value FROM archive_info");
    ASSERT_TRUE(version.next());
    // The version, the counts and the absent acquisitions table show the whole upgrade was undone.
    EXPECT_EQ(version.value(0).toString(), "1");
    EXPECT_EQ(side.count("readings"), 5);
    EXPECT_EQ(side.count("measures"), 60);
    EXPECT_FALSE(side.database().tables().contains(QStringLiteral("acquisitions")));
}

// ---- An archive of version 2 ----

// The tables as version 2 of the schema made them.
static std::vector<std::string> version2_statements(bool sqlite) {
    // Version 2 adds the acquisitions table; readings carry probe_key and acquisition_id, and
    // measures are unique within an acquisition rather than a probe.
    const std::string id = sqlite ? "INTEGER PRIMARY KEY" : "BIGSERIAL PRIMARY KEY";
    const std::string blob = sqlite ? "BLOB" : "BYTEA";
    const std::string real = sqlite ? "REAL" : "DOUBLE PRECISION";
    std::string raw;
    for (const char* column : {"pressure", "temperature", "battery", "humidity", "radon1",
                               "radon2", "radon3", "rain", "state"})
        raw += std::string(column) + " " + real + " NOT NULL, ";
    return {
        "CREATE TABLE archive_info (name TEXT PRIMARY KEY, value TEXT NOT NULL)",
        "CREATE TABLE acquisitions (id " + id + ", probe_key TEXT NOT NULL, "
        "start_key TEXT NOT NULL, period TEXT NOT NULL, start_instant BIGINT, "
        "UNIQUE (probe_key, start_key, period))",
        "CREATE TABLE readings (id " + id + ", sha256 TEXT NOT NULL UNIQUE, probe TEXT NOT NULL, "
        "probe_key TEXT NOT NULL, acquisition_id BIGINT NOT NULL REFERENCES acquisitions "
        "(id), bytes " + blob + " NOT NULL, archived_at BIGINT NOT NULL, source_file TEXT, "
        "origin TEXT, link TEXT, measure_lines BIGINT NOT NULL, stored_measures BIGINT NOT NULL, "
        "zero_lines BIGINT NOT NULL, new_measures BIGINT NOT NULL DEFAULT 0, "
        "held_measures BIGINT NOT NULL DEFAULT 0, conflicts BIGINT NOT NULL DEFAULT 0, "
        "first_instant BIGINT, last_instant BIGINT, last_number BIGINT)",
        "CREATE INDEX readings_probe ON readings (probe_key, last_instant, first_instant, "
        "last_number, acquisition_id, probe)",
        "CREATE TABLE header_entries (reading_id BIGINT NOT NULL REFERENCES readings (id), "
        "entry INTEGER NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, "
        "PRIMARY KEY (reading_id, entry))",
        "CREATE TABLE measures (id " + id + ", acquisition_id BIGINT NOT NULL REFERENCES "
        "acquisitions (id), number BIGINT NOT NULL, instant BIGINT NOT NULL, " + raw + "line " +
            blob + " NOT NULL, UNIQUE (acquisition_id, instant, number))",
        "CREATE TABLE reading_measures (reading_id BIGINT NOT NULL REFERENCES readings (id), "
        "measure_id BIGINT NOT NULL REFERENCES measures (id), "
        "PRIMARY KEY (reading_id, measure_id))" + std::string(sqlite ? " WITHOUT ROWID" : ""),
        "CREATE TABLE conflicts (reading_id BIGINT NOT NULL REFERENCES readings (id), "
        "measure_id BIGINT NOT NULL REFERENCES measures (id), line " + blob + " NOT NULL, "
        "PRIMARY KEY (reading_id, measure_id))",
        "INSERT INTO archive_info (name, value) VALUES ('schema_version', '2')",
    };
}

// tests/data/files/archive-v2.sqlite is archive-v1.sqlite upgraded by version 2: two probes,
// 45 measures in three acquisitions, five conflicts.
static const fs::path Version2Archive = fs::path(TEST_DATA_DIR) / "archive-v2.sqlite";

// The version 2 fixture is rebuilt on the engine, then opening the archive must upgrade it in
// place.
TEST_P(ArchiveAcquisitions, AnArchiveOfVersion2IsUpgradedInPlaceItsRowsKept) {
    const bool sqlite = GetParam().engine == ArchiveEngine::SQLite;
    make_old_archive(Version2Archive, version2_statements(sqlite),
                     {"acquisitions", "readings", "header_entries", "measures",
                      "reading_measures", "conflicts"},
                     fresh->location, fresh->dir);
    // Rows copied with their ids leave PostgreSQL's serial sequences where they began; setting
    // each to its table's MAX(id) makes the next insert take the following id instead of one
    // already used.
    if (!sqlite) {
        SideConnection side(fresh->location);
        for (const char* table : {"acquisitions", "readings", "measures"})
            side.exec(std::string("SELECT setval(pg_get_serial_sequence('") + table +
                      "', 'id'), (SELECT MAX(id) FROM " + table + "))");
    }

    auto archive = open();
    SideConnection side(fresh->location);
    {
        QSqlQuery version = side.exec("SELECT value FROM archive_info");
        ASSERT_TRUE(version.next());
        EXPECT_EQ(version.value(0).toString(), "3");
    }
    EXPECT_EQ(side.count("readings"), 5);
    EXPECT_EQ(side.count("measures"), 45);
    EXPECT_EQ(side.count("conflicts"), 5);
    // What version 3 adds: campaigns and report_numbers empty, and every reading current, with no
    // retirement time or name.
    EXPECT_EQ(side.count("campaigns"), 0);
    EXPECT_EQ(side.count("report_numbers"), 0);
    EXPECT_EQ(side.count("readings WHERE retired_at IS NULL AND retired_by IS NULL"), 5);
    const std::vector<ProbeRow> probes = archive->probes();
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes[1].readings, 4);
    const std::vector<ExportResult> exports =
        archive->exportAcquisitions("142", std::nullopt, std::nullopt);
    ASSERT_EQ(exports.size(), 2u);
    // The first acquisition again exports the sample's first 30 measure lines.
    EXPECT_EQ(measure_lines(exports[0].bm2), sample_measure_lines(1, 30));

    // New readings take the next ids; the archive opens again as it is.
    ReadingSpec later;
    later.probe = "142";
    EXPECT_EQ(archive->add(prepared(later), from_file()).readingId, 6);
    archive.reset();
    EXPECT_EQ(open()->readings().size(), 6u);
}

// ---- Idempotence, transactions, queries ----

class ArchiveOnEachEngine : public EngineTest {};
ON_EACH_ENGINE(ArchiveOnEachEngine);

// The same bytes under another name, added through the first archive and through a second one
// opened on it, must be found as the reading already held.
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
        // Each repeat reports the first reading's id and no new measures.
        EXPECT_EQ(again.readingId, first.readingId);
        EXPECT_EQ(again.newMeasures, 0);
    }
    SideConnection side(fresh->location);
    EXPECT_EQ(side.count("readings"), 1);
    EXPECT_EQ(side.count("measures"), 15);
    EXPECT_EQ(side.count("reading_measures"), 15);
    // The header entries are stored once, HeaderEntryCount of them.
    EXPECT_EQ(side.count("header_entries"), HeaderEntryCount);
    // The name under which the file was first added is kept.
    EXPECT_EQ(archive->readings().front().sourceFile, "a.bm2");
}

// The measures go to the archive through each engine's own bulk path: every raw value reads
// back as the same double, and every byte of a line as it was, the format's own separators
// and escapes among them.
TEST_P(ArchiveOnEachEngine, AMeasuresValuesAndLineBytesAreKeptExactly) {
    ReadingSpec spec;
    spec.count = 4;
    PreparedReading reading = prepared(spec);
    // Values a lossy round trip would change: a sum that isn't exactly 0.3, a tiny and a huge
    // magnitude, and one with many significant digits.
    const std::array<double, 4> values = {0.1 + 0.2, -2.5e-7, 1e300, 6465444.123456789};
    // Lines holding a tab, a backslash, a newline, a literal backslash escape, a carriage return,
    // bytes that aren't valid UTF-8, and a leading NUL.
    const std::array<std::string, 4> lines = {std::string("a\tb\\c\nd"),
                                              std::string("\\x41\r"), std::string("\xe9\xff\x80"),
                                              std::string(1, '\0') + "N"};
    // spec.count is 4, one value per measure; raw[0] is negated so the pressure column, read back
    // as raw[0], differs from battery.
    for (size_t i = 0; i < reading.measures.size(); ++i) {
        reading.measures[i].raw.fill(values[i]);
        reading.measures[i].raw[0] = -values[i];
        reading.measures[i].line = lines[i];
    }
    open()->add(reading, from_file());

    SideConnection side(fresh->location);
    // Rows in number order come back in the order the lines were set.
    QSqlQuery rows = side.exec("SELECT pressure, battery, line FROM measures ORDER BY number");
    for (size_t i = 0; i < values.size(); ++i) {
        ASSERT_TRUE(rows.next()) << i;
        EXPECT_EQ(rows.value(0).toDouble(), -values[i]) << i;
        EXPECT_EQ(rows.value(1).toDouble(), values[i]) << i;
        const QByteArray line = rows.value(2).toByteArray();
        EXPECT_EQ(std::string(line.constData(), static_cast<size_t>(line.size())), lines[i]) << i;
    }
    EXPECT_FALSE(rows.next());
}

TEST_P(ArchiveOnEachEngine, AFailedAddLeavesNothingOfTheReading) {
    auto archive = open();
    {
        // The last step of an add refused by the database.
        SideConnection side(fresh->location);
        // The trigger refuses every UPDATE on readings: on SQLite through RAISE(ABORT), on
        // PostgreSQL through a plpgsql function.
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
    // Every table empty: the rows inserted before the refused update were rolled back with it.
    for (const char* table :
         {"readings", "header_entries", "measures", "reading_measures", "conflicts"})
        EXPECT_EQ(side.count(table), 0) << table;
    // PostgreSQL names the table in DROP TRIGGER, SQLite does not.
    side.exec("DROP TRIGGER refuse" +
              std::string(GetParam().engine == ArchiveEngine::SQLite ? "" : " ON readings"));
    // With the trigger gone the same reading adds in full, its 10 measures new.
    const AddResult r = archive->add(prepared(spec), from_file());
    EXPECT_EQ(r.newMeasures, 10);
}

TEST_P(ArchiveOnEachEngine, ALockHeldPastTheWaitIsSaidWithTheUrl) {
    { MeasurementArchive created(fresh->location); }
    SideConnection holder(fresh->location);
    const PreparedReading reading = prepared(ReadingSpec{});
    if (GetParam().engine == ArchiveEngine::SQLite) {
        // BEGIN IMMEDIATE takes SQLite's write lock at once and holds it until the rollback.
        holder.exec("BEGIN IMMEDIATE");
    } else {
        // Another program adding the same file, its transaction still open.
        holder.exec("BEGIN");
        // The holder's uncommitted rows carry this reading's sha256, so the archive's add meets
        // them and must wait for the holder's transaction.
        holder.exec("INSERT INTO acquisitions (id, probe_key, start_key, period) VALUES (1000, "
                    "'142', 'autre', '60')");
        holder.exec("INSERT INTO readings (sha256, probe, probe_key, acquisition_id, bytes, "
                    "archived_at, measure_lines, stored_measures, zero_lines) VALUES ('" +
                    reading.sha256 + "', '0142', '142', 1000, '', 0, 0, 0, 0)");
    }
    ArchiveOptions quick;
    // The archive gives up after 300 ms of waiting.
    quick.lockTimeout = std::chrono::milliseconds(300);
    MeasurementArchive archive(fresh->location, quick);
    try {
        archive.add(reading, from_file());
        ADD_FAILURE() << "added under a lock";
    } catch (const ArchiveError& error) {
        // The message says the archive is busy and names its URL.
        EXPECT_THAT(error.what(), HasSubstr("occupée"));
        EXPECT_THAT(error.what(), HasSubstr(fresh->url()));
    }
    // With the holder's transaction rolled back, the same add goes through.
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
    // b comes from the probe itself over GSM, with no source file.
    ReadingSource probe;
    probe.origin = ReadingOrigin::Incremental;
    probe.link = ReadingLink::Gsm;
    archive->add(prepared(a), from_file("a.bm2"));
    archive->add(prepared(b), probe);
    archive->add(prepared(c), from_file("c.bm2"));

    // Expected order: "0007" first, then the "0142" readings by time, so all[2] is b.
    std::vector<ReadingRow> all = archive->readings();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].probe, "0007");
    EXPECT_EQ(all[2].origin, ReadingOrigin::Incremental);
    EXPECT_EQ(all[2].link, ReadingLink::Gsm);
    EXPECT_EQ(all[2].sourceFile, "");
    EXPECT_EQ(all[1].storedMeasures, 24);

    ReadingFilter second;
    second.probe = "0142";
    // From 29 hours after measure 1, past a's last measure at hour 23, only b has measures.
    second.from = whole_seconds(*parse_date_time("02/03/2026 05:00:00"));
    const auto filtered = archive->readings(second);
    ASSERT_EQ(filtered.size(), 1u);
    // b's first instant, 24 hours after measure 1.
    EXPECT_EQ(filtered[0].first, whole_seconds(*parse_date_time("02/03/2026 00:00:00")));
    // Ending before b starts and starting after a ends, the period holds neither.
    second.to = whole_seconds(*parse_date_time("01/03/2026 23:59:59"));
    EXPECT_TRUE(archive->readings(second).empty());
}

TEST_P(ArchiveOnEachEngine, AProbeIsSummedUpFromTheReadingWithItsLatestMeasure) {
    auto archive = open();
    ReadingSpec later, earlier;
    later.first = 11;
    // A tab inside a value, and entry 0, must come back in the probe's header as written.
    later.entries = {{44, "Ecole\tSous-sol"}, {0, "23"}};
    earlier.entries = {{44, "Ancien site"}};
    // later is added first, so the summary must pick by measure time, not add order.
    archive->add(prepared(later), from_file());
    archive->add(prepared(earlier), from_file());
    const std::vector<ProbeRow> probes = archive->probes();
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0].readings, 2);
    EXPECT_EQ(probes[0].first, whole_seconds(*parse_date_time("01/03/2026 00:00:00")));
    // The last measure is later's measure 20, 19 hours after measure 1.
    EXPECT_EQ(probes[0].last, whole_seconds(*parse_date_time("01/03/2026 19:00:00")));
    EXPECT_EQ(probes[0].header.value(44), "Ecole\tSous-sol");
    EXPECT_EQ(probes[0].header.value(0), "23");
    ASSERT_TRUE(probes[0].latestRaw);
    // measure_line writes 300 + number % 7 in the field read as Raw_Series_Humidite; for measure
    // 20 that is 300 + 6 = 306.
    EXPECT_EQ((*probes[0].latestRaw)[Raw_Series_Humidite], 300 + 20 % 7);
}

TEST_P(ArchiveOnEachEngine, AReadingComesBackByteForByte) {
    auto archive = open();
    std::string bytes = reading_text(ReadingSpec{});
    bytes += "21 bad line\n"; // a line end of another kind, and a line the loader repairs
    const AddResult r = archive->add(prepare_reading(bytes, "x.bm2"), from_file());
    // The appended line counts as one zero line.
    EXPECT_EQ(r.zeroLines, 1);
    // The stored bytes come back unchanged, LF line end included.
    EXPECT_EQ(archive->readingBytes(r.readingId), bytes);
    // An id no reading has is refused.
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

// setUp runs first; cases that open must take an add of 10 new measures, the others must be
// refused by the constructor.
TEST_P(ArchiveSchemaTest, TheSchemaIsMadeOnFirstUseAndANewerOneIsRefused) {
    const SchemaCase& c = tableCase();
    if (!c.setUp.empty()) {
        SideConnection side(fresh->location);
        size_t start = 0;
        // Split at each ';': text after the last one is dropped, so every statement ends in one.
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
        // The refusal gives the reason and the archive's URL.
        EXPECT_THAT(error.what(), HasSubstr(c.said));
        EXPECT_THAT(error.what(), HasSubstr(fresh->url()));
    }
}

// A version above the program's, a version that isn't a number, and tables of some other use are
// each refused; only the empty database opens.
INSTANTIATE_TEST_SUITE_P(
    Engines, ArchiveSchemaTest,
    ::testing::Combine(
        ::testing::ValuesIn(Engines),
        ::testing::Values(
            SchemaCase{"empty_database", "", true, ""},
            SchemaCase{"newer_schema",
                       "CREATE TABLE archive_info (name TEXT PRIMARY KEY, value TEXT NOT NULL);"
                       "INSERT INTO archive_info VALUES ('schema_version', '4');",
                       false, "schéma de version 4, plus récent"},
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
    // 4096 bytes that aren't an SQLite file.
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
    // The file is left exactly as it was.
    EXPECT_EQ(read_bytes(dir / "notes.sqlite"), std::string(4096, 'x'));
}

TEST(ArchiveSqlite, AMissingFolderIsSaidWithTheUrl) {
    ArchiveLocation where;
    where.file = "/nonexistent-folder/archive.sqlite";
    // The message names the file in its "sqlite:" URL form.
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
    // Still zero bytes and alone in its folder: nothing was created beside it.
    EXPECT_EQ(fs::file_size(dir / "archive.sqlite"), 0u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// An archive made on a disk too full to hold it: the failure says so, and nothing is left
// that a later command would take for an archive.
TEST(ArchiveSqlite, ACreationThatFailsLeavesNoFile) {
    ScratchDir dir;
    // A 300 KiB file system, filled before the archive is made; skipped where it can't be set up.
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
        // The program's sentence, then SQLite's own reason on the next line.
        EXPECT_THAT(error.what(), HasSubstr("\ndatabase or disk is full"));
    }
    // Only the file fill() leaves may remain.
    for (const auto& entry : fs::directory_iterator(small.path()))
        EXPECT_EQ(entry.path().filename(), "remplissage");
}

// A server that drops the connection (stopped, restarted, the program's session ended):
// the program's sentence, then the server's reason on a line of its own, and nothing of
// the toolkit's, neither in the message nor on the terminal.
std::vector<std::string> toolkitNotices;
// Collects what Qt would print, so the test can assert that nothing was.
void keep_notice(QtMsgType, const QMessageLogContext&, const QString& message) {
    toolkitNotices.push_back(message.toStdString());
}

// A reading is added first, so the archive's connection is open when the server ends it.
TEST(ArchivePostgresql, AConnectionCutByTheServerIsToldInTheProgramsWords) {
    FreshArchive fresh(ArchiveEngine::PostgreSQL);
    if (!fresh.available)
        GTEST_SKIP() << fresh.skipReason;
    MeasurementArchive archive(fresh.location);
    archive.add(prepared(ReadingSpec{}), from_file());
    {
        SideConnection side(fresh.location);
        // Ends every other session on the database, the archive's own among them.
        side.exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = "
                  "current_database() AND pid <> pg_backend_pid()");
    }
    toolkitNotices.clear();
    // Installed only around the three commands, then restored.
    const QtMessageHandler previous = qInstallMessageHandler(keep_notice);
    std::vector<std::string> messages;
    ReadingSpec later;
    later.first = 11;
    // A summary, a listing and an add must each fail on the ended connection.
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
        // Each message begins with the program's sentence naming the archive, with the server's
        // reason on a later line and no Qt driver text.
        EXPECT_THAT(message, ::testing::StartsWith("L'archive " + fresh.url() + " n'a pas pu "));
        EXPECT_THAT(message, HasSubstr("\n"));
        EXPECT_THAT(message, Not(HasSubstr("Unable to"))) << message;
        EXPECT_THAT(message, Not(HasSubstr("QPSQL"))) << message;
    }
    // The first command's message carries the server's own notice of the termination.
    EXPECT_THAT(messages.front(), HasSubstr("\nFATAL:  terminating connection"));
    EXPECT_THAT(toolkitNotices, ::testing::IsEmpty());
}

// ---- PostgreSQL: the password conventions ----

class ArchivePassword : public ::testing::Test {
  protected:
    void SetUp() override {
        // The database is made owned by the "archiviste" role, so that role can open it and build
        // its schema.
        fresh = std::make_unique<FreshArchive>(ArchiveEngine::PostgreSQL, "archiviste");
        if (!fresh->available)
            GTEST_SKIP() << fresh->skipReason;
        location = fresh->location;
        location.user = "archiviste"; // asked for its password on the socket
        // The variables libpq reads for a password are saved and cleared, and TearDown puts them
        // back.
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

// With no password source the server refuses, and the refusal names the URL.
TEST_F(ArchivePassword, WithoutAPasswordTheServerRefusesAndTheUrlIsSaid) {
    try {
        MeasurementArchive archive(location);
        ADD_FAILURE() << "opened without a password";
    } catch (const ArchiveError& error) {
        EXPECT_THAT(error.what(), HasSubstr(location.printable()));
        // The reason in the program's words, the server's after it.
        EXPECT_THAT(error.what(), HasSubstr("ne peut pas être ouverte : le serveur refuse cet "
                                            "utilisateur ou son mot de passe\n"));
    }
}

TEST_F(ArchivePassword, APasswordFileNamedByPgpassfileIsRead) {
    // A libpq password file matching any host, port and database for the role; libpq ignores such
    // a file when group or others can read it, hence owner-only permissions.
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
