// Two programs adding overlapping readings of one probe at the same moment, on each engine:
// talvex2-cli started twice at once. Each measure ends in the archive once, each reading
// holds all of its measures, and the same file added by both is archived once.
#include "archive/archive_fixture.h"
#include "cli/cli_process.h"

#include <gmock/gmock.h>

using namespace talvex;
using namespace talvex::testing;
using ::testing::HasSubstr;

namespace {

class ArchiveConcurrency : public ::testing::TestWithParam<EngineCase> {
  protected:
    void SetUp() override {
        fresh = std::make_unique<FreshArchive>(GetParam().engine);
        if (!fresh->available)
            GTEST_SKIP() << fresh->skipReason;
        url = fresh->commandUrl();
    }
    // Both programs started before either is waited for.
    std::pair<int, int> addAtOnce(const fs::path& a, const fs::path& b,
                                  std::string* out = nullptr) {
        const std::vector<std::string> env = {"TALVEX2_HOME=" + (fresh->dir / "home").string()};
        Child first(BinaryDir / "talvex2-cli", {"archive", "add", "--archive", url, a.string()},
                    env);
        Child second(BinaryDir / "talvex2-cli", {"archive", "add", "--archive", url, b.string()},
                     env);
        const int s1 = first.wait(60s), s2 = second.wait(60s);
        if (out)
            *out = first.errors() + second.errors();
        return {s1, s2};
    }
    std::unique_ptr<FreshArchive> fresh;
    std::string url;
};

TEST_P(ArchiveConcurrency, OverlappingReadingsAddedAtOnceKeepEachMeasureOnce) {
    fs::create_directories(fresh->dir / "home");
    { MeasurementArchive made(fresh->location); }
    // Rounds of two readings that share half their measures, the later one's header
    // different so that the files differ.
    constexpr long Count = 3000, Rounds = 3;
    for (long round = 0; round < Rounds; ++round) {
        ReadingSpec a, b;
        a.first = 1 + round * 2 * Count;
        a.count = Count;
        b.first = a.first + Count / 2;
        b.count = Count;
        b.entries = {{44, "second"}};
        const fs::path fa = fresh->dir / ("a" + std::to_string(round) + ".bm2");
        const fs::path fb = fresh->dir / ("b" + std::to_string(round) + ".bm2");
        write_bytes(fa, reading_text(a));
        write_bytes(fb, reading_text(b));
        std::string errors;
        EXPECT_EQ(addAtOnce(fa, fb, &errors), std::make_pair(0, 0)) << errors;
    }
    SideConnection side(fresh->location);
    EXPECT_EQ(side.count("measures"), Rounds * (Count + Count / 2));
    EXPECT_EQ(side.count("reading_measures"), Rounds * 2 * Count);
    EXPECT_EQ(side.count("conflicts"), 0);
    MeasurementArchive archive(fresh->location);
    long added = 0, held = 0;
    for (const ReadingRow& r : archive.readings()) {
        EXPECT_EQ(r.newMeasures + r.heldMeasures, Count);
        added += r.newMeasures;
        held += r.heldMeasures;
    }
    EXPECT_EQ(added, Rounds * (Count + Count / 2));
    EXPECT_EQ(held, Rounds * Count / 2);
}

TEST_P(ArchiveConcurrency, TheSameFileAddedAtOnceIsArchivedOnce) {
    fs::create_directories(fresh->dir / "home");
    ReadingSpec spec;
    spec.count = 2000;
    const fs::path file = fresh->dir / "lecture.bm2";
    write_bytes(file, reading_text(spec));
    // Also the first use of the archive: both programs find it new.
    std::string errors;
    EXPECT_EQ(addAtOnce(file, file, &errors), std::make_pair(0, 0)) << errors;
    SideConnection side(fresh->location);
    EXPECT_EQ(side.count("readings"), 1);
    EXPECT_EQ(side.count("measures"), 2000);
}

INSTANTIATE_TEST_SUITE_P(Engines, ArchiveConcurrency, ::testing::ValuesIn(Engines),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
