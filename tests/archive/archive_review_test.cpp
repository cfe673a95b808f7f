// Reviewing the archive on each engine: the conflicts listed with the readings on both sides,
// and a reading retired, which keeps its rows and bytes and no longer counts in the probes,
// the readings, the acquisitions or the exports.
#include "archive/archive_fixture.h"

#include "archive/archive_error.h"

#include <gmock/gmock.h>

using namespace talvex;
using namespace talvex::testing;
using ::testing::HasSubstr;

namespace {

// Gives each engine a new, empty archive; on an engine this run can't reach, the test is skipped
// with FreshArchive's reason.
class ArchiveRetire : public ::testing::TestWithParam<EngineCase> {
  protected:
    void SetUp() override {
        fresh = std::make_unique<FreshArchive>(GetParam().engine);
        if (!fresh->available)
            GTEST_SKIP() << fresh->skipReason;
    }
    std::unique_ptr<FreshArchive> fresh;
};

INSTANTIATE_TEST_SUITE_P(Engines, ArchiveRetire, ::testing::ValuesIn(Engines),
                         [](const auto& info) { return std::string(info.param.name); });

// The tables whose row counts must not change when a reading is retired.
const char* const Tables[] = {"readings",         "header_entries", "measures",
                              "reading_measures", "conflicts",      "acquisitions"};

// One count per entry of Tables, in that order; SideConnection::count gives -1 for a table it
// can't count, so a missing table still makes two vectors differ.
std::vector<long long> table_counts(SideConnection& side) {
    std::vector<long long> counts;
    for (const char* table : Tables)
        counts.push_back(side.count(table));
    return counts;
}

// Turns "dd/MM/yyyy HH:mm:ss" text into the archive's whole-second instant; the text must parse,
// as the optional is dereferenced directly.
ArchiveInstant at(const char* text) {
    return whole_seconds(*parse_date_time(text));
}

} // namespace

TEST_P(ArchiveRetire, ARetiredReadingLeavesTheListsAndTheExportsAndKeepsItsRows) {
    MeasurementArchive archive(fresh->location);
    ReadingSpec early, mistake, other;
    early.count = 20; // 01/03 00:00 to 19:00
    early.entries = {{44, "Cave"}};
    mistake.count = 30; // the same acquisition up to 02/03 05:00
    mistake.entries = {{44, "Ajoutée par erreur"}};
    other.probe = "0007";
    // mistake repeats early's 20 measures and adds 21 to 30, so before the retirement it holds the
    // latest measure and its header heads the export.
    const std::int64_t earlyId = archive.add(prepared(early), from_file("early.bm2")).readingId;
    const std::int64_t mistakeId = archive.add(prepared(mistake), from_file("m.bm2")).readingId;
    const std::int64_t otherId = archive.add(prepared(other), from_file("o.bm2")).readingId;
    EXPECT_EQ(archive.exportMeasures("0142", std::nullopt, std::nullopt).headerReading, mistakeId);
    SideConnection side(fresh->location);
    const std::vector<long long> before = table_counts(side);

    // The name and time passed in are stored on the reading as given.
    const ReadingRow retired = archive.retireReading(mistakeId, "technicien", 1767312000);
    EXPECT_EQ(retired.id, mistakeId);
    EXPECT_EQ(retired.retiredAt, 1767312000);
    EXPECT_EQ(retired.retiredBy, "technicien");
    EXPECT_EQ(table_counts(side), before); // nothing deleted
    // The retired reading's original bytes still come back in full.
    EXPECT_EQ(archive.readingBytes(mistakeId), reading_text(mistake));

    std::vector<std::int64_t> current;
    for (const ReadingRow& r : archive.readings())
        current.push_back(r.id);
    // By default readings() leaves retired readings out; a filter with retired set lists only
    // them.
    EXPECT_THAT(current, ::testing::UnorderedElementsAre(earlyId, otherId));
    ReadingFilter retiredOnes;
    retiredOnes.retired = true;
    const std::vector<ReadingRow> listed = archive.readings(retiredOnes);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].id, mistakeId);
    EXPECT_EQ(listed[0].retiredBy, "technicien");

    const std::vector<ProbeRow> probes = archive.probes();
    ASSERT_EQ(probes.size(), 2u);
    // Probes are expected in number order, "0007" before "0142".
    EXPECT_EQ(probes[1].probe, "0142");
    EXPECT_EQ(probes[1].readings, 1);
    // With mistake retired, the last instant falls back to early's measure 20, 19 hours after
    // measure 1 at the 60-minute period.
    EXPECT_EQ(probes[1].last, at("01/03/2026 19:00:00"));
    EXPECT_EQ(probes[1].latestReading, earlyId);
    EXPECT_EQ(probes[1].header.value(44), "Cave");

    // The measures only the retired reading held leave the export; the header is the
    // current reading's.
    const ExportResult exported = archive.exportMeasures("0142", std::nullopt, std::nullopt);
    EXPECT_EQ(exported.measures, 20);
    EXPECT_EQ(exported.headerReading, earlyId);
    EXPECT_EQ(exported.readings, std::vector<std::int64_t>{earlyId});
    EXPECT_EQ(exported.bm2, reading_text(early));
    // Measures 25 to 30, held only by mistake, fall 24 hours or more after measure 1; with it
    // retired nothing of the probe remains there, so no acquisition is listed.
    EXPECT_TRUE(archive.acquisitions("0142", at("02/03/2026 00:00:00"), std::nullopt).empty());

    // A probe whose every reading is retired is gone.
    archive.retireReading(otherId, "technicien");
    ASSERT_EQ(archive.probes().size(), 1u);
    // Exporting a probe left with no current reading is refused with ArchiveError.
    EXPECT_THROW(archive.exportMeasures("0007", std::nullopt, std::nullopt), ArchiveError);
}

TEST_P(ArchiveRetire, AnUnknownOrAlreadyRetiredReadingIsRefusedAndNothingChanges) {
    MeasurementArchive archive(fresh->location);
    const std::int64_t id = archive.add(prepared(ReadingSpec{}), from_file()).readingId;
    archive.retireReading(id, "premier", 1767312000);
    struct Case {
        std::int64_t id;
        const char* said;
    };
    // A second retirement of the same reading, and an id one past the only reading, which was
    // never given.
    for (const Case& c :
         {Case{id, "a déjà été retirée le "}, Case{id + 1, "ne contient pas de lecture"}}) {
        try {
            archive.retireReading(c.id, "second");
            // Reached only when retireReading returned instead of throwing.
            ADD_FAILURE() << "retired " << c.id;
        } catch (const ArchiveError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.said));
        }
    }
    ReadingFilter retired;
    retired.retired = true;
    const std::vector<ReadingRow> listed = archive.readings(retired);
    ASSERT_EQ(listed.size(), 1u);
    // The refused attempts by "second" left the first retirement's name and time as they were.
    EXPECT_EQ(listed[0].retiredBy, "premier");
    EXPECT_EQ(listed[0].retiredAt, 1767312000);
}

// wrong's lines carry radon counts 7 higher and are archived first, so all 12 of right's lines
// become conflicts; once wrong is retired the export must take right's lines, kept till then only
// as conflicts, and report none left.
TEST_P(ArchiveRetire, WhereTheRetiredReadingHeldAMeasureFirstTheCurrentReadingsLineIsExported) {
    MeasurementArchive archive(fresh->location);
    ReadingSpec wrong, right;
    wrong.count = 12;
    wrong.radonOffset = 7; // its lines were archived first
    right.count = 12;
    right.entries = {{44, "bonne lecture"}};
    const std::int64_t wrongId = archive.add(prepared(wrong), from_file()).readingId;
    const AddResult r = archive.add(prepared(right), from_file());
    ASSERT_EQ(r.conflictCount, 12);
    archive.retireReading(wrongId, "technicien");

    const ExportResult exported = archive.exportMeasures("0142", std::nullopt, std::nullopt);
    EXPECT_EQ(exported.bm2, reading_text(right));
    EXPECT_EQ(exported.headerReading, r.readingId);
    EXPECT_EQ(exported.conflicts, 0);
    EXPECT_EQ(archive.probes().at(0).latestReading, r.readingId);
}

TEST_P(ArchiveRetire, ConflictsAreListedWithBothLinesAndTheReadingsOnEachSide) {
    MeasurementArchive archive(fresh->location);
    ReadingSpec first, same, other, elsewhere;
    first.count = 6;
    // first holds measures 1 to 6; other's measures 5 and 6 conflict with those lines and 7 and 8
    // are new; elsewhere added again with radon 1 higher gives two more, four in all.
    same.count = 6; // the same lines under another header: holds the archived ones too
    same.entries = {{44, "copie"}};
    other.first = 5;
    other.count = 4; // measures 5 and 6 differ, 7 and 8 are new
    other.radonOffset = 2;
    elsewhere.probe = " 0007 ";
    elsewhere.count = 2;
    const std::int64_t a = archive.add(prepared(first), from_file()).readingId;
    const std::int64_t b = archive.add(prepared(same), from_file()).readingId;
    const std::int64_t c = archive.add(prepared(other), from_file()).readingId;
    archive.add(prepared(elsewhere), from_file());
    elsewhere.radonOffset = 1;
    elsewhere.entries = {{44, "autre"}};
    const std::int64_t d = archive.add(prepared(elsewhere), from_file()).readingId;

    const std::vector<ConflictRow> all = archive.conflicts();
    ASSERT_EQ(all.size(), 4u);
    // Both "0007" conflicts come first, then measures 5 and 6 of "0142".
    EXPECT_EQ(all[0].probe, "0007");
    EXPECT_EQ(all[0].reading, d);
    const ConflictRow& fifth = all[2];
    EXPECT_EQ(fifth.probe, "0142");
    EXPECT_EQ(fifth.number, 5);
    // Measure 5 at a 60-minute period is 4 hours after measure 1; its archived radon count is 10 +
    // 5 % 13 = 15, the bringing reading's 17.
    EXPECT_EQ(fifth.instant, at("01/03/2026 04:00:00"));
    EXPECT_EQ(fifth.archivedLine, measure_line(5, 60, 10 + 5));
    EXPECT_EQ(fifth.readingLine, measure_line(5, 60, 10 + 5 + 2));
    // a and b both hold the archived line, b carrying the same one.
    EXPECT_EQ(fifth.archivedReadings, (std::vector<std::int64_t>{a, b}));
    EXPECT_EQ(fifth.reading, c);
    EXPECT_EQ(all[3].number, 6);

    struct Case {
        ConflictFilter filter;
        size_t count;
    };
    ConflictFilter byProbe, byHolder, byBringer, unrelated;
    // "00142" finds the probe stored as "0142"; a reading filter matches either side, b as a
    // holder and c as the reading that brought the lines, and an unknown id nothing.
    byProbe.probe = "00142";
    byHolder.reading = b;
    byBringer.reading = c;
    unrelated.reading = d + 1;
    for (const Case& k :
         {Case{byProbe, 2}, Case{byHolder, 2}, Case{byBringer, 2}, Case{unrelated, 0}}) {
        const std::vector<ConflictRow> listed = archive.conflicts(k.filter);
        ASSERT_EQ(listed.size(), k.count);
        if (k.count > 0)
            EXPECT_EQ(listed[0].archivedReadings, (std::vector<std::int64_t>{a, b}));
    }

    // A retired reading is on neither side any more.
    archive.retireReading(a, "technicien");
    // With a retired, b alone holds the archived line.
    EXPECT_EQ(archive.conflicts(byProbe).at(0).archivedReadings, std::vector<std::int64_t>{b});
    archive.retireReading(c, "technicien");
    // Retiring c, which brought the differing lines, leaves the probe no conflict.
    EXPECT_EQ(archive.conflicts(byProbe).size(), 0u);
}
