// The incremental reading against a scripted probe: the file read earlier, the probe's
// header, clock and interval, and what the working files hold afterwards.
#include "base/conversion_error.h"
#include "data/bm2_file.h"
#include "data/standard_header.h"
#include "link/incremental_reading.h"
#include "link/scripted_probe.h"
#include "support/test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::testing;

namespace {

// A measure line as the probe prints it, for measure `number` at "hh:mm" on 12/03/20.
std::string line(int number, const std::string& time, const std::string& date = "12/3/20") {
    return std::to_string(number) + " " + date + " " + time + " 1 2 3 4 5 6 7 8 " +
           std::to_string(number) + " ";
}

// The probe's interval reply: a marker byte, the lines (LF CR), the end mark.
std::string interval(std::initializer_list<std::string> lines) {
    std::string s = ">";
    for (const std::string& l : lines)
        s += l + LfCr;
    return s + "E";
}

struct Bench {
    VirtualClock clock;
    ScriptedProbe port{clock};
    ProbeBehaviour probe;
    ProbeLink link{port, clock};
    ScratchDir dir;
    WorkingFiles files{dir / "home"};
    std::vector<Notice> notices;
    ReadingHooks hooks;
    ProbeHeader header;

    // A probe of 15-minute periods holding `measures`, its clock at 12/03/20 10:30.
    explicit Bench(long measures = 100) {
        fs::create_directories(files.directory);
        attach(port, probe);
        header = example_header("24", measures);
        header.setValue(entry::Period, "15");
        probe.rhReply = header_reply(header);
        hooks.notify = [this](const Notice& n) { notices.push_back(n); };
    }
    // OLD: an earlier reading of the same probe, its measure lines as given.
    ReadingBase old(std::initializer_list<std::string> lines) {
        ProbeHeader h = header;
        h.setValue(entry::MeasureCount, "3");
        std::string text = header_text(h) + "MESURES\r\n";
        for (const std::string& l : lines)
            text += l + "\r\n";
        write_bytes(dir / "old.bm2", text);
        return reading_base(dir / "old.bm2");
    }
};

const std::initializer_list<std::string> OldLines = {line(1, "9:0"), line(2, "9:15"),
                                                     line(3, "9:30")};

TEST(IncrementalReading, KeepsTheFileAndAppendsOnlyTheNewMeasures) {
    Bench b;
    const ReadingBase base = b.old(OldLines);
    EXPECT_EQ(base.lastNumber, 3);
    // The interval starts on the file's last day: the probe sends what the file has too.
    b.probe.riData = interval({line(1, "9:0"), line(2, "9:15"), line(3, "9:30"),
                               line(4, "9:45"), line(5, "10:0"), line(6, "10:15")});
    const IncrementalOutcome out = run_incremental_reading(b.link, b.files, base, b.hooks);
    EXPECT_EQ(out.result, IncrementalResult::Joined);
    EXPECT_TRUE(b.notices.empty());
    EXPECT_EQ(out.newMeasures, 3);
    // Header and clock, released; then the interval from the last day to the clock's day.
    EXPECT_EQ(b.port.sent, Esc + "SLIDRHRDRTSL" + Esc + "SLIDRI120320120320SL");
    EXPECT_EQ(read_bytes(b.files.measure()),
              crlf_lines({"MESURES", line(1, "9:0"), line(2, "9:15"), line(3, "9:30"),
                          line(4, "9:45"), line(5, "10:0"), line(6, "10:15")}));
    // Under the probe's current header, and loaded as a reading is.
    Measurement m;
    m.header = Load_Probe_Param(b.files.header());
    EXPECT_EQ(m.header.value(entry::MeasureCount), "100");
    EXPECT_FALSE(Load_Probe_Measures(b.files.measure(), m).continuityError);
    EXPECT_EQ(m.size(), 6u);
}

TEST(IncrementalReading, FileEndingOnAnEarlierDayAsksFromThatDay) {
    Bench b;
    const ReadingBase base = b.old({line(7, "23:30", "11/3/20"), line(8, "23:45", "11/3/20")});
    b.probe.riData = interval({line(8, "23:45", "11/3/20"), line(9, "0:0"), line(10, "0:15")});
    const IncrementalOutcome out = run_incremental_reading(b.link, b.files, base, b.hooks);
    EXPECT_EQ(out.result, IncrementalResult::Joined);
    EXPECT_THAT(b.port.sent, ::testing::HasSubstr("RI110320120320"));
    EXPECT_EQ(read_bytes(b.files.measure()),
              crlf_lines({"MESURES", line(7, "23:30", "11/3/20"), line(8, "23:45", "11/3/20"),
                          line(9, "0:0"), line(10, "0:15")}));
}

TEST(IncrementalReading, NothingNewIsToldAndGivesTheFileUnderTheCurrentHeader) {
    Bench b;
    const ReadingBase base = b.old(OldLines);
    b.probe.riData = interval({line(2, "9:15"), line(3, "9:30")});
    const IncrementalOutcome out = run_incremental_reading(b.link, b.files, base, b.hooks);
    EXPECT_EQ(out.result, IncrementalResult::NothingNew);
    ASSERT_EQ(b.notices.size(), 1u);
    EXPECT_EQ(b.notices[0].kind, NoticeKind::Information);
    EXPECT_EQ(b.notices[0].text, NothingNewMessage);
    EXPECT_EQ(read_bytes(b.files.measure()), base.measureText);
    EXPECT_THAT(read_bytes(b.files.header()), ::testing::HasSubstr("45;#MEAS;100;"));
}

// The probe's memory does not continue the file: nothing is joined, and the caller is
// told why so that it can offer the complete reading.
struct RefusalCase {
    const char* name;
    long probeMeasures;
    std::vector<std::string> oldLines;
    std::string riData; // empty: the interval must not even be asked
    const char* message;
    const char* detail;
    const char* oldProbe = nullptr; // the file's probe number when not the probe's
};
class IncrementalRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(IncrementalRefusal, OffersTheCompleteReadingWithoutJoining) {
    const RefusalCase& c = GetParam();
    Bench b(c.probeMeasures);
    ProbeHeader oldHeader = b.header;
    if (c.oldProbe)
        oldHeader.setValue(entry::ProbeNumber, c.oldProbe);
    std::string text = header_text(oldHeader) + "MESURES\r\n";
    for (const std::string& l : c.oldLines)
        text += l + "\r\n";
    write_bytes(b.dir / "old.bm2", text);
    const ReadingBase base = reading_base(b.dir / "old.bm2");
    b.probe.riData = c.riData;
    const IncrementalOutcome out = run_incremental_reading(b.link, b.files, base, b.hooks);
    EXPECT_EQ(out.result, IncrementalResult::NeedsComplete);
    EXPECT_EQ(out.refusal.text, c.message);
    EXPECT_EQ(out.refusal.detail, c.detail);
    EXPECT_TRUE(b.notices.empty()) << b.notices[0].text;
    EXPECT_EQ(b.port.sent.find("RI") != std::string::npos, !c.riData.empty());
    EXPECT_FALSE(b.port.open);
    if (fs::exists(b.files.measure())) {
        EXPECT_THAT(read_bytes(b.files.measure()),
                    ::testing::Not(::testing::HasSubstr(c.oldLines.front())));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Probe, IncrementalRefusal,
    ::testing::Values(
        // 2 measures at the clock 12/03/20 10:30: the probe's memory starts on 12/03/20.
        RefusalCase{"initialised_since",
                    2,
                    {line(7, "23:30", "11/3/20"), line(8, "23:45", "11/3/20")},
                    "",
                    ProbeRestartedMessage,
                    "(12/03/20 / 11/03/2020 23:45)"},
        // Started again on the file's last day: the numbers begin at 1 once more.
        RefusalCase{"started_again_the_same_day",
                    100,
                    {line(40, "9:0"), line(41, "9:15")},
                    interval({line(1, "9:45"), line(2, "10:0")}),
                    LastMeasureNotOnProbeMessage,
                    "(n° 41, 12/03/2020 09:15)"},
        // ... and with nothing after the file's last instant yet: not "nothing new".
        RefusalCase{"started_again_nothing_after",
                    100,
                    {line(40, "9:0"), line(41, "9:15")},
                    interval({line(1, "8:45"), line(2, "9:0"), line(3, "9:15")}),
                    LastMeasureNotOnProbeMessage,
                    "(n° 41, 12/03/2020 09:15)"},
        // A measure missing between the file and the probe's memory.
        RefusalCase{"gap",
                    100,
                    {line(40, "9:0"), line(41, "9:15")},
                    interval({line(41, "9:15"), line(43, "9:45")}),
                    NumbersDoNotFollowMessage,
                    "n° 42 / n° 43"},
        RefusalCase{"clock_before_the_file",
                    100,
                    {line(1, "9:0", "13/3/20"), line(2, "9:15", "13/3/20")},
                    "",
                    ProbeClockBeforeBaseMessage,
                    "(12/03/2020 10:30 / 13/03/2020 09:15)"},
        // A probe configured with the file's from the same script: same numbers, same
        // instants, another memory.
        RefusalCase{"another_probe",
                    100,
                    {line(40, "9:0"), line(41, "9:15")},
                    "",
                    OtherProbeMessage,
                    "(n° 0143 / n° 0142)",
                    "0143"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IncrementalReading, DownloadCutShortJoinsNothing) {
    Bench b;
    const ReadingBase base = b.old(OldLines);
    // No end mark: the probe goes quiet after two lines.
    b.probe.riData = ">" + line(3, "9:30") + LfCr + line(4, "9:45") + LfCr;
    const IncrementalOutcome out = run_incremental_reading(b.link, b.files, base, b.hooks);
    EXPECT_EQ(out.result, IncrementalResult::Failed);
    EXPECT_TRUE(out.connected);
    ASSERT_FALSE(b.notices.empty());
    EXPECT_EQ(b.notices[0].text, DownloadStoppedMessage);
    EXPECT_THAT(read_bytes(b.files.measure()),
                ::testing::Not(::testing::HasSubstr(line(1, "9:0"))));
}

TEST(IncrementalReading, SilentProbeIsToldAndNothingIsWritten) {
    Bench b;
    const ReadingBase base = b.old(OldLines);
    b.probe.silent = true;
    const IncrementalOutcome out = run_incremental_reading(b.link, b.files, base, b.hooks);
    EXPECT_EQ(out.result, IncrementalResult::Failed);
    EXPECT_FALSE(out.connected);
    EXPECT_EQ(b.notices.at(0).text, NoReplyMessage);
    EXPECT_FALSE(fs::exists(b.files.measure()));
}

struct BaseCase {
    const char* name;
    std::string measures; // after "MESURES"
    const char* said;
};
class UnusableBase : public ::testing::TestWithParam<BaseCase> {};

TEST_P(UnusableBase, IsRefusedNamingTheFile) {
    ScratchDir dir;
    write_bytes(dir / "old.bm2", sample_header_text() + "MESURES\r\n" + GetParam().measures);
    try {
        reading_base(dir / "old.bm2");
        FAIL() << "accepted";
    } catch (const ConversionError& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("old.bm2"));
        EXPECT_THAT(error.what(), ::testing::HasSubstr(GetParam().said));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnusableBase,
    ::testing::Values(BaseCase{"no_measure", "", BaseWithoutMeasuresMessage},
                      BaseCase{"last_date_unreadable",
                               crlf_lines({line(1, "9:0"), "2 31/2/20 9:15 1 2 3 4 5 6 7 8 9 "}),
                               BaseLastMeasureUnreadableMessage},
                      BaseCase{"not_a_measure_file", crlf_lines({"x 12/3/20 9:0"}),
                               "n'est pas un numéro de mesure correct"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
