// Campaigns recorded, listed, filtered and edited, and report numbers issued, on each engine:
// the sequence of the year, a campaign's number kept under the next version, the digest and
// the issuer recorded with the number, and nothing recorded for a report that was not written.
#include "archive/archive_error.h"
#include "archive/archive_fixture.h"
#include "archive/campaigns.h"

#include <gmock/gmock.h>

using namespace talvex;
using namespace talvex::testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Each test runs once per engine on an archive made fresh for it; SetUp skips the test when the
// fixture reports the engine unavailable, before any archive is opened.
class Campaigns : public ::testing::TestWithParam<EngineCase> {
  protected:
    void SetUp() override {
        fresh = std::make_unique<FreshArchive>(GetParam().engine);
        if (!fresh->available)
            GTEST_SKIP() << fresh->skipReason;
        archive = std::make_unique<MeasurementArchive>(fresh->location);
    }
    // Members are destroyed in reverse order, so archive is closed before fresh is torn down.
    std::unique_ptr<FreshArchive> fresh;
    std::unique_ptr<MeasurementArchive> archive;
};

// Names each instantiation after its engine so the runs can be told apart in the output.
std::string engine_name(const ::testing::TestParamInfo<EngineCase>& info) {
    return info.param.name;
}
INSTANTIATE_TEST_SUITE_P(Engines, Campaigns, ::testing::ValuesIn(Engines), engine_name);

// An instant in November 2026 at the given hour, cut to whole seconds; make_instant's result is
// dereferenced unchecked.
ArchiveInstant at(int day, int hour = 0) {
    return whole_seconds(*make_instant({2026, 11, day, hour, 0, 0}));
}

// A campaign complete enough to be recorded: probe, client, a room and a period from midnight of
// fromDay to 23:00 of toDay; the refusal test spoils one field at a time from it.
Campaign campaign(const std::string& probe, const std::string& client, int fromDay = 2,
                  int toDay = 29) {
    Campaign c;
    c.probe = probe;
    c.client = client;
    c.room = "Salle 12";
    c.from = at(fromDay);
    c.to = at(toDay, 23);
    return c;
}

// Seconds since 1970 at noon UTC of a day of `year`: the year is the same in any time zone.
std::int64_t noon_of(int year) {
    // For 2026: 56 × 365 days plus 14 leap days (57 / 4) reaches 1 January, and 180 more days
    // lands at the end of June, far from either end of the year.
    return (static_cast<std::int64_t>(year - 1970) * 365 + (year - 1969) / 4 + 180) * 86400 +
           12 * 3600;
}

// Collects the ids in list order so the order can be checked with ElementsAre.
std::vector<std::int64_t> ids(const std::vector<Campaign>& campaigns) {
    std::vector<std::int64_t> found;
    for (const Campaign& c : campaigns)
        found.push_back(c.id);
    return found;
}

TEST_P(Campaigns, AreRecordedWholeListedByProbeAndClientAndEditedFieldByField) {
    CampaignRecords records(*archive);
    Campaign school = campaign(" 0142 ", "Mairie de Lyon");
    school.address = "1 place de la Comédie";
    school.site = "École Jules Ferry";
    school.floor = "rez-de-chaussée";
    school.operatorName = "C. Martin";
    school.conditions = "chauffage en marche, fenêtres fermées";
    school.referenceLevel = 300;
    school.schedule = "lu-ve 08:00-17:00";
    school.notes = "sonde posée sur l'armoire";
    const std::int64_t first = records.add(school);
    const std::int64_t second = records.add(campaign("7", "MAIRIE de Lyon", 3, 10));
    const std::int64_t third = records.add(campaign("00142", "Crèche Les Lilas", 1, 1));

    const Campaign got = records.get(first);
    // The probe is stored trimmed, " 0142 " coming back as 0142 with its leading zero kept.
    EXPECT_EQ(got.probe, "0142");
    EXPECT_EQ(got.from, school.from);
    EXPECT_EQ(got.to, school.to);
    EXPECT_EQ(got.site, "École Jules Ferry");
    EXPECT_EQ(got.conditions, school.conditions);
    EXPECT_EQ(got.referenceLevel, 300);
    EXPECT_EQ(got.schedule, "lu-ve 08:00-17:00");
    EXPECT_EQ(got.notes, school.notes);
    EXPECT_GT(got.createdAt, 0);
    // createdAt and createdBy are filled in by add, the latter with the running user's login name.
    EXPECT_EQ(got.createdBy, login_name());
    // A campaign made without a reference level reads back with none.
    EXPECT_FALSE(records.get(second).referenceLevel);

    // Probes in the order of their numbers, each one's campaigns by start; a probe is one
    // whatever its spelling, a client found by part of its name, case ignored.
    EXPECT_THAT(ids(records.list()), ElementsAre(second, third, first));
    // Trace: probe 7 sorts before 142, and of the two 142 campaigns the one from 1 November comes
    // before the one from 2 November; the filter 142 matches both " 0142 " and "00142".
    EXPECT_THAT(ids(records.list({.client = std::nullopt, .probe = "142"})),
                ElementsAre(third, first));
    // mairie matches Mairie de Lyon and MAIRIE de Lyon, and adding the probe narrows the list to
    // the one campaign both filters match.
    EXPECT_THAT(ids(records.list({.client = "mairie", .probe = std::nullopt})),
                ElementsAre(second, first));
    EXPECT_THAT(ids(records.list({.client = "mairie", .probe = "0142"})), ElementsAre(first));

    CampaignChanges changes;
    changes.room = "Salle 14";
    changes.to = at(30, 12);
    // clearReference removes the level; fields left unset in changes keep their values, as the
    // checks on from, site and operatorName show.
    changes.clearReference = true;
    // edit returns the campaign as changed, and it is read again to show the change reached the
    // archive.
    const Campaign edited = records.edit(first, changes);
    EXPECT_EQ(edited.room, "Salle 14");
    const Campaign reread = records.get(first);
    EXPECT_EQ(reread.room, "Salle 14");
    EXPECT_EQ(reread.to, at(30, 12));
    EXPECT_EQ(reread.from, school.from);
    EXPECT_FALSE(reread.referenceLevel);
    EXPECT_EQ(reread.site, school.site);
    EXPECT_EQ(reread.operatorName, school.operatorName);

    try {
        // An unknown id throws rather than giving back an empty campaign.
        records.get(99);
        FAIL() << "an unknown campaign was found";
    } catch (const ArchiveError& error) {
        EXPECT_THAT(error.what(), HasSubstr("ne contient pas de campagne 99"));
    }
}

// How one field is spoiled and a phrase the refusal's message must contain.
struct Refusal {
    const char* name;
    std::function<void(Campaign&)> spoil;
    const char* message;
};

TEST_P(Campaigns, AnIncompleteCampaignIsRefusedAndAnEditThatWouldMakeOneChangesNothing) {
    // The schedule case expects the message to quote the part it cannot read, 8h.
    const Refusal refusals[] = {
        {"no probe", [](Campaign& c) { c.probe = "  "; }, "La campagne n'a pas de sonde"},
        {"no client", [](Campaign& c) { c.client = " "; }, "La campagne n'a pas de client"},
        {"no room", [](Campaign& c) { c.room.clear(); }, "La campagne n'a pas de pièce"},
        {"period reversed", [](Campaign& c) { c.from = c.to + 1; },
         "Le début de la période est postérieur à sa fin"},
        {"reference 0", [](Campaign& c) { c.referenceLevel = 0; },
         "Le niveau de référence est un nombre de Bq/m³ supérieur à 0"},
        {"schedule", [](Campaign& c) { c.schedule = "lu-ve 8h-18h"; }, "8h"},
    };
    CampaignRecords records(*archive);
    // One valid campaign is recorded first so the final checks can show the refused ones left the
    // list at one.
    const std::int64_t kept = records.add(campaign("0142", "Mairie"));
    for (const Refusal& r : refusals) {
        Campaign spoiled = campaign("0142", "Mairie");
        r.spoil(spoiled);
        try {
            records.add(spoiled);
            ADD_FAILURE() << r.name << ": recorded";
        } catch (const ArchiveError& error) {
            EXPECT_THAT(error.what(), HasSubstr(r.message)) << r.name;
        }
    }
    CampaignChanges changes;
    changes.room = "";
    changes.site = "ailleurs";
    // Emptying the room is refused, and the site changed in the same edit stays empty too: the
    // edit is applied whole or not at all.
    EXPECT_THROW(records.edit(kept, changes), ArchiveError);
    EXPECT_EQ(records.list().size(), 1u);
    EXPECT_EQ(records.get(kept).room, "Salle 12");
    EXPECT_EQ(records.get(kept).site, "");
}

TEST_P(Campaigns, NumbersFollowEachOtherInTheirYearAndACampaignKeepsItsNumberUnderANewVersion) {
    CampaignRecords records(*archive);
    const std::int64_t school = records.add(campaign("0142", "Mairie"));
    const std::int64_t nursery = records.add(campaign("0143", "Crèche"));
    // A report's campaign, or none, and the year its number is issued in.
    struct Issue {
        std::optional<std::int64_t> campaign;
        int year;
    };
    const Issue issues[] = {{std::nullopt, 2026}, {school, 2026},       {school, 2026},
                            {nursery, 2026},      {std::nullopt, 2027}, {school, 2027}};
    std::vector<std::string> numbers;
    int count = 0;
    // Trace: reports without a campaign and a campaign's first report take the year's next
    // sequence, 1, 2 and 3 in 2026; school's second report keeps 2 as v2, and in 2027 a report
    // without a campaign starts again at 1.
    for (const Issue& i : issues) {
        // The issue time is noon in the given year, so the number's year does not depend on the
        // machine's time zone.
        ReportNumberIssue issue(*archive, i.campaign, "technicien", noon_of(i.year));
        // Each record gets its own digest, so digest6 identifies school's 2027 report below.
        issue.record("digest" + std::to_string(++count));
        const IssuedReport& n = issue.issued();
        numbers.push_back(std::to_string(n.year) + "-" + std::to_string(n.sequence) + " v" +
                          std::to_string(n.version));
    }
    // Written again in the next year, the campaign's report keeps the number of its first one.
    EXPECT_THAT(numbers, ElementsAre("2026-1 v1", "2026-2 v1", "2026-2 v2", "2026-3 v1",
                                     "2027-1 v1", "2026-2 v3"));
    // School's three issues come back in order, the last being the 2027 one with its digest,
    // issuer and issue time; issued() with no campaign lists all six.
    const std::vector<IssuedReport> recorded = records.issued(school);
    ASSERT_EQ(recorded.size(), 3u);
    EXPECT_EQ(recorded[2].sha256, "digest6");
    EXPECT_EQ(recorded[2].issuedBy, "technicien");
    EXPECT_EQ(recorded[2].issuedAt, noon_of(2027));
    EXPECT_EQ(recorded[2].campaign, school);
    EXPECT_EQ(records.issued().size(), 6u);

    try {
        // The campaign is checked in the constructor, when the number is taken, before anything
        // could be recorded.
        ReportNumberIssue unknown(*archive, 99, "technicien", noon_of(2026));
        FAIL() << "a number was issued for an unknown campaign";
    } catch (const ArchiveError& error) {
        EXPECT_THAT(error.what(), HasSubstr("ne contient pas de campagne 99"));
    }
}

TEST_P(Campaigns, ANumberNotRecordedOrWithdrawnIsTakenByTheNextReport) {
    CampaignRecords records(*archive);
    const std::int64_t school = records.add(campaign("0142", "Mairie"));
    {
        // The report failed before it was complete: nothing recorded.
        ReportNumberIssue failed(*archive, school, "technicien", noon_of(2026));
        // failed holds number 1 but is destroyed at the closing brace without record, so nothing
        // stays in the archive.
        EXPECT_EQ(failed.issued().sequence, 1);
    }
    EXPECT_TRUE(records.issued().empty());
    {
        // Recorded, then the file could not take its name.
        ReportNumberIssue unplaced(*archive, school, "technicien", noon_of(2026));
        unplaced.record("digest");
        // withdraw undoes the record, so the number is given back as if never issued.
        unplaced.withdraw();
        EXPECT_FALSE(unplaced.recorded());
    }
    EXPECT_TRUE(records.issued().empty());
    ReportNumberIssue issue(*archive, school, "technicien", noon_of(2026));
    issue.record("digest");
    // Neither earlier attempt left a trace, so this report takes 1 v1.
    EXPECT_EQ(issue.issued().sequence, 1);
    EXPECT_EQ(issue.issued().version, 1);
    // The archive is free again for the next command.
    EXPECT_EQ(records.add(campaign("0143", "Crèche")), school + 1);
}

TEST_P(Campaigns, AnotherProgramIssuingANumberWaitsAndGetsTheNextOne) {
    ArchiveOptions brief;
    // A 100 ms wait keeps the refused attempt below quick; it is the other connection that waits
    // for the lock.
    brief.lockTimeout = std::chrono::milliseconds(100);
    // A second MeasurementArchive on the same location plays the part of another program.
    MeasurementArchive other(fresh->location, brief);
    // first holds the number from construction until it is recorded, which is what keeps other
    // waiting.
    ReportNumberIssue first(*archive, std::nullopt, "un", noon_of(2026));
    // While the first number is held, the other program cannot take one.
    try {
        ReportNumberIssue second(other, std::nullopt, "deux", noon_of(2026));
        FAIL() << "a second number was issued while the first was held: "
               << second.issued().sequence;
    } catch (const ArchiveError& error) {
        EXPECT_THAT(error.what(), HasSubstr("est occupée par un autre poste"));
    }
    first.record("digest");
    // Once first is recorded the hold is released, and the other connection gets the following
    // sequence, 2.
    ReportNumberIssue second(other, std::nullopt, "deux", noon_of(2026));
    EXPECT_EQ(second.issued().sequence, 2);
}

} // namespace
