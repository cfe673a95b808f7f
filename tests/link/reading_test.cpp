/*
 * Tests the reading sequences built on ProbeLink: the complete reading, the preparation and run of
 * a partial (interval) reading, and stopping the probe. It also tests the date, count and
 * maintenance arithmetic they rely on. Bench scripts a probe whose header reply comes from
 * example_header and whose measures reply is built from record(). It collects notices and
 * reading-window calls through ReadingHooks and gives each sequence scratch working files. Tests
 * check the order of commands sent, the notices and their kinds, the measure and header files, the
 * port state and the elapsed virtual time.
 */
#include "data/instant.h"
#include "data/standard_header.h"
#include "link/reading.h"
#include "link/scripted_probe.h"
#include "support/test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::testing;
using namespace std::chrono_literals;

namespace {


// Builds a 25-byte measure record. Only the first two bytes depend on k, high byte first, so k
// must stay below 65536. The rest is identical for every k, so the decoded lines differ only in
// their leading number.
std::string record(int k) {
    std::string r(25, '\0');
    r[0] = static_cast<char>(k >> 8);
    r[1] = static_cast<char>(k & 255);
    r[2] = 0x12;
    r[3] = 0x03;
    r[4] = 0x20;
    r[6] = 0x10;
    return r;
}

// The optional returned by parse_date_time is dereferenced without a check. It is only ever given
// literal dates.
double day(const char* text) { return *parse_date_time(text); }

// The constructor turns measures and period into the scripted "RH" reply. The "RF" reply is
// "RF\r\n" followed by one record and LfCr per measure. The hooks record every notice, and for
// each reading window they record its count, its partial flag and the maintenance text.
struct Bench {
    VirtualClock clock;
    ScriptedProbe port{clock};
    ProbeBehaviour probe;
    ProbeLink link{port, clock};
    ScratchDir dir;
    WorkingFiles files{dir.path()};
    std::vector<Notice> notices;
    std::vector<std::pair<long, bool>> windows;
    std::vector<std::string> maintenance;
    ReadingHooks hooks;

    explicit Bench(long measures = 3, const std::string& period = "60") {
        attach(port, probe);
        ProbeHeader h = example_header("24", measures);
        h.setValue(entry::Period, period);
        // These three entries give a last maintenance of June 2019 and a one-year interval. The
        // expected notice is therefore June 2020.
        h.setValue(entry::LastMaintYear, "19");
        h.setValue(entry::LastMaintMonth, "6");
        h.setValue(entry::MaintInterval, "1");
        probe.rhReply = header_reply(h);
        probe.rfReply = "RF\r\n";
        for (int k = 1; k <= measures; ++k)
            probe.rfReply += record(k) + LfCr;
        hooks.notify = [this](const Notice& n) { notices.push_back(n); };
        hooks.showReadingWindow = [this](long n, const std::string& notice, bool partial) {
            windows.push_back({n, partial});
            maintenance.push_back(notice);
        };
    }
    // Keeps only the message texts, so tests can compare them without the kind or detail.
    std::vector<std::string> texts() const {
        std::vector<std::string> t;
        for (const Notice& n : notices)
            t.push_back(n.text);
        return t;
    }
};

// The full sequence sends ESC "SL", "ID", "RH", "RF" and "SL", and opens and closes the port once.
// It shows one non-partial window sized to the three measures. The measure file gets the "MESURES"
// line and one line per record.
TEST(CompleteReading, ConnectsReadsHeaderAndMeasuresPausesAndReleases) {
    Bench b(3);
    const ReadingOutcome out = run_complete_reading(b.link, b.files, b.hooks);
    EXPECT_TRUE(out.connected);
    EXPECT_TRUE(out.succeeded);
    EXPECT_TRUE(b.notices.empty());
    EXPECT_EQ(b.port.sent, Esc + "SLIDRHRFSL");
    EXPECT_EQ(b.port.opens, 1);
    EXPECT_EQ(b.port.closes, 1);
    EXPECT_FALSE(b.port.open);
    EXPECT_EQ(b.windows, (std::vector<std::pair<long, bool>>{{3, false}}));
    EXPECT_EQ(b.maintenance[0], "  Prochaine maintenance avant : juin 2020");
    EXPECT_EQ(read_bytes(b.files.measure()),
              crlf_lines({"MESURES", "1 12/3/20 10:0 0 0 0 0 0 0 0 0 0 ",
                          "2 12/3/20 10:0 0 0 0 0 0 0 0 0 0 ",
                          "3 12/3/20 10:0 0 0 0 0 0 0 0 0 0 "}));
    EXPECT_EQ(out.header.value(entry::MeasureCount), "3");
    // The 3-second pause after "RF" and the 2-second pause before "SL".
    EXPECT_GE(b.clock.time, 5s);
}

// Two measures are the smallest count the reading accepts.
TEST(CompleteReading, TwoMeasuresAreEnough) {
    Bench b(2);
    EXPECT_TRUE(run_complete_reading(b.link, b.files, b.hooks).succeeded);
    EXPECT_EQ(b.windows.at(0).first, 2);
}

struct RefusalCase {
    const char* name;
    long measures;
    const char* message;
};
class TooFewMeasures : public ::testing::TestWithParam<RefusalCase> {};

// With fewer than two measures the reading warns and never sends "RF". It still releases the probe
// with "SL", but only after the 2-second pause.
TEST_P(TooFewMeasures, WarnsThenStillReleasesTheProbeAfterThePause) {
    Bench b(GetParam().measures);
    const ReadingOutcome out = run_complete_reading(b.link, b.files, b.hooks);
    EXPECT_FALSE(out.succeeded);
    EXPECT_EQ(b.texts(), std::vector<std::string>{GetParam().message});
    EXPECT_EQ(b.notices[0].kind, NoticeKind::Warning);
    EXPECT_EQ(b.port.sent, Esc + "SLIDRHSL");
    EXPECT_TRUE(b.windows.empty());
    EXPECT_GE(b.clock.time, 2s);
}

INSTANTIATE_TEST_SUITE_P(Reading, TooFewMeasures,
                         ::testing::Values(RefusalCase{"none", 0, "Il n'y a pas de mesures."},
                                           RefusalCase{"one", 1,
                                                       "Il n'y a pas assez de mesures."}),
                         [](const auto& info) { return std::string(info.param.name); });

// When the probe never identifies itself, no "SL" is sent, because the link never got past "ID".
// The port is still closed and the link message is shown as an error.
TEST(CompleteReading, NoReplyShowsTheLinkMessageClosesThePortAndSendsNoSl) {
    Bench b;
    b.probe.silent = true;
    const ReadingOutcome out = run_complete_reading(b.link, b.files, b.hooks);
    EXPECT_FALSE(out.connected);
    EXPECT_EQ(b.texts(), std::vector<std::string>{NoReplyMessage});
    EXPECT_EQ(b.notices[0].kind, NoticeKind::Error);
    EXPECT_EQ(b.port.sent, Esc + "SLIDIDID");
    EXPECT_FALSE(b.port.open);
}

TEST(CompleteReading, PortThatCannotOpenIsToldWithTheSystemsReason) {
    Bench b;
    b.port.failOpen = true;
    const ReadingOutcome out = run_complete_reading(b.link, b.files, b.hooks);
    EXPECT_FALSE(out.connected);
    EXPECT_EQ(b.texts(), std::vector<std::string>{PortOpenFailedMessage});
    EXPECT_EQ(b.notices.at(0).kind, NoticeKind::Error);
    // The notice's detail carries the reason returned by the port, next to the fixed message.
    EXPECT_EQ(b.notices.at(0).detail, "Périphérique introuvable");
    EXPECT_EQ(b.port.sent, "");
}

TEST(CompleteReading, CorruptHeaderWarnsReadsNoMeasuresAndReleasesAfterThePause) {
    Bench b;
    // A byte inserted at offset 100 of the header reply corrupts it. The sequence stops before
    // "RF" and releases the probe.
    b.probe.rhReply.insert(100, 1, '\x15');
    const ReadingOutcome out = run_complete_reading(b.link, b.files, b.hooks);
    EXPECT_FALSE(out.succeeded);
    EXPECT_EQ(b.texts(), std::vector<std::string>{HeaderCorruptMessage});
    EXPECT_EQ(b.port.sent, Esc + "SLIDRHSL");
}

TEST(CompleteReading, ProbeCuttingTheDownloadShortIsTold) {
    Bench b(5);
    // One full record and ten bytes of the second arrive out of the five announced. The release
    // after such a cut is prefixed with ESC.
    b.probe.rfReply = "RF\r\n" + record(1) + LfCr + record(2).substr(0, 10);
    const ReadingOutcome out = run_complete_reading(b.link, b.files, b.hooks);
    EXPECT_FALSE(out.succeeded);
    EXPECT_EQ(b.texts(), std::vector<std::string>{DownloadStoppedMessage});
    EXPECT_EQ(b.port.sent, Esc + "SLIDRHRF" + Esc + "SL");
}

TEST(CompleteReading, CancelShowsNothingAndStillReleasesTheProbe) {
    Bench b(50);
    // Setting AbortFlag after the tenth record cancels quietly. No notice is shown, the ten lines
    // read so far are counted, and the release again starts with ESC.
    b.hooks.view.measuresRead = [&](long k) {
        if (k == 10)
            b.link.AbortFlag = true;
    };
    const ReadingOutcome out = run_complete_reading(b.link, b.files, b.hooks);
    EXPECT_FALSE(out.succeeded);
    EXPECT_TRUE(b.notices.empty());
    EXPECT_EQ(out.download.lines, 10);
    EXPECT_THAT(b.port.sent, ::testing::EndsWith("RF" + Esc + "SL"));
}

// The reading window still offers Cancel at 100 %: pressed in the pauses after the last
// record, it must not throw the reading away.
class CancelInThePauses : public ::testing::TestWithParam<long> {};

TEST_P(CancelInThePauses, KeepTheReading) {
    Bench b(5);
    const Micros armedAt{GetParam()};
    // Once the fifth and last record has been read, each pump sets AbortFlag when armedAt has
    // elapsed since then. start is captured by value at that moment. A cancel after the last
    // record must leave the reading a success and send a plain "SL".
    b.hooks.view.measuresRead = [&](long k) {
        if (k == 5)
            b.clock.onPump = [&, start = b.clock.time] {
                if (b.clock.time - start >= armedAt)
                    b.link.AbortFlag = true;
            };
    };
    const ReadingOutcome out = run_complete_reading(b.link, b.files, b.hooks);
    EXPECT_TRUE(out.succeeded);
    EXPECT_TRUE(b.notices.empty());
    EXPECT_EQ(out.download.lines, 5);
    EXPECT_EQ(b.port.sent, Esc + "SLIDRHRFSL");
}

// At once, in the 3-second pause after "RF", and in the 2-second pause before "SL".
INSTANTIATE_TEST_SUITE_P(Reading, CancelInThePauses,
                         ::testing::Values(0L, 1500000L, 4000000L));

TEST(CompleteReading, SerialFailureMidDownloadIsToldOnceAndThePortClosed) {
    Bench b(200);
    // The records take far longer than 500 ms at 500 µs per byte, so the port fails in the middle
    // of the download. The failure must give exactly one notice with a detail, and close the port.
    b.probe.byteTime = 500us;
    b.port.failFrom = 500ms;
    const ReadingOutcome out = run_complete_reading(b.link, b.files, b.hooks);
    EXPECT_FALSE(out.succeeded);
    ASSERT_EQ(b.notices.size(), 1u);
    EXPECT_EQ(b.notices[0].text, SerialFailureMessage);
    EXPECT_FALSE(b.notices[0].detail.empty());
    EXPECT_FALSE(b.port.open);
}

TEST(CompleteReading, DisconnectFailureIsToldButTheReadingStands) {
    Bench b(3);
    int sl = 0;
    auto wired = b.port.onWrite;
    // Lets the first "SL" write through and drops every later one, so only the final release goes
    // unanswered. The reading stays a success, and the silence is reported as a no-reply notice.
    b.port.onWrite = [&](const std::string& bytes) {
        if (bytes == "SL" && ++sl > 1)
            return; // silent at the end
        wired(bytes);
    };
    const ReadingOutcome out = run_complete_reading(b.link, b.files, b.hooks);
    EXPECT_TRUE(out.succeeded);
    EXPECT_EQ(b.texts(), std::vector<std::string>{NoReplyMessage});
}

// Preparation sends "RH", "RD" and "RT" with no pause and releases at once. The first date comes
// from stepping back 100 periods of 60 minutes from the probe clock, 12/03/20 10:30. That gives
// 08/03/20 06:30, kept as its day.
TEST(PartialReading, PreparationReadsHeaderAndClockWithoutPause) {
    Bench b(100, "60");
    const PartialPreparation p = prepare_partial_reading(b.link, b.files, b.hooks);
    EXPECT_TRUE(p.ready);
    EXPECT_EQ(b.port.sent, Esc + "SLIDRHRDRTSL");
    EXPECT_EQ(p.probeClock, day("12/03/2020 10:30:00"));
    EXPECT_EQ(short_date(p.firstDate), "08/03/20");
    EXPECT_EQ(short_date(p.probeClock), "12/03/20");
    EXPECT_EQ(p.period, 60);
    EXPECT_LT(b.clock.time, 1s);
    EXPECT_FALSE(b.port.open);
}

TEST(PartialReading, PeriodThatIsNotAnIntegerIsToldAndTheProbeReleased) {
    // Each of these periods, including zero, is refused after "RH". The probe is released straight
    // away.
    for (const char* period : {"1.5", "x", "0"}) {
        Bench b(100, period);
        const PartialPreparation p = prepare_partial_reading(b.link, b.files, b.hooks);
        EXPECT_FALSE(p.ready) << period;
        EXPECT_EQ(b.texts(), std::vector<std::string>{PeriodInvalidMessage}) << period;
        EXPECT_EQ(b.port.sent, Esc + "SLIDRHSL") << period;
    }
}

// Entries 45 and 46 come from the probe: a period it cannot hold (1 to 240 minutes) or a
// count whose periods overflow cannot place the first stored date, and are told.
struct ProbeArithmeticCase {
    // -1 selects the int64 maximum as text, because the count cannot be passed through the long
    // field.
    const char* name;
    long measures; // -1: the largest count entry 45 can hold
    const char* period;
    const char* message;
    const char* entry;
};
class UnusableProbeHeader : public ::testing::TestWithParam<ProbeArithmeticCase> {};

TEST_P(UnusableProbeHeader, IsToldAndTheProbeReleased) {
    const ProbeArithmeticCase& c = GetParam();
    Bench b(100, c.period);
    // The Bench header is replaced so the count entry can hold a value a long argument could not
    // express.
    ProbeHeader h = example_header("24", 100);
    h.setValue(entry::Period, c.period);
    h.setValue(entry::MeasureCount, c.measures >= 0 ? std::to_string(c.measures)
                                                     : std::string("9223372036854775807"));
    b.probe.rhReply = header_reply(h);
    const PartialPreparation p = prepare_partial_reading(b.link, b.files, b.hooks);
    EXPECT_FALSE(p.ready);
    ASSERT_EQ(b.texts(), std::vector<std::string>{c.message});
    EXPECT_THAT(b.notices[0].detail, ::testing::HasSubstr(c.entry));
    EXPECT_THAT(b.port.sent, ::testing::EndsWith("SL"));
    EXPECT_FALSE(b.port.open);
}

// A period of 241 falls outside 1 to 240 minutes. The int64 maximum overflows as either a period
// or a count. In each case the detail names the entry at fault.
INSTANTIATE_TEST_SUITE_P(
    Entries, UnusableProbeHeader,
    ::testing::Values(
        ProbeArithmeticCase{"period_241", 100, "241", PeriodInvalidMessage, "entrée 46"},
        ProbeArithmeticCase{"period_largest", 100, "9223372036854775807", PeriodInvalidMessage,
                            "entrée 46"},
        ProbeArithmeticCase{"count_largest", -1, "60", MeasureCountInvalidMessage, "entrée 45"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadingArithmetic, MaintenanceIntervalThatOverflowsGivesNoNotice) {
    ProbeHeader h = example_header("24", 0);
    h.setValue(entry::LastMaintYear, "19");
    h.setValue(entry::LastMaintMonth, "6");
    // Adding these intervals to 2019 overflows or gives an unrepresentable year. The notice must
    // then be empty rather than wrong.
    for (const char* years : {"9223372036854775807", "-9223372036854775808", "8000"}) {
        h.setValue(entry::MaintInterval, years);
        EXPECT_EQ(maintenance_notice(h, false), "") << years;
    }
}

TEST(PartialReading, IntervalReadingShowsTheMaximumAndLoadsTheLines) {
    Bench b(100, "15");
    const PartialPreparation p = prepare_partial_reading(b.link, b.files, b.hooks);
    ASSERT_TRUE(p.ready);
    b.port.sent.clear();
    // ">" opens the data, each line ends with "\n\r", and "E" closes it.
    b.probe.riData = ">1 12/3/20 10:0 1 2 3 4 5 6 7 8 9 \n\r2 12/3/20 10:15 1 2 3 4 5 6 7 8 9 \n\rE";
    const ReadingOutcome out = run_interval_reading(b.link, b.files, p, day("11/03/2020"),
                                                    day("12/03/2020"), b.hooks);
    EXPECT_TRUE(out.succeeded);
    // From 11/03 to 12/03 at 15 minutes the count is 2 days × 96 = 192. It is shown as the
    // window's maximum, with the partial flag set.
    EXPECT_EQ(b.windows, (std::vector<std::pair<long, bool>>{{192, true}}));
    // "RI" is followed by the start and end dates in ddmmyy form, then "SL".
    EXPECT_EQ(b.port.sent, Esc + "SLIDRI110320120320SL");
    EXPECT_EQ(read_bytes(b.files.measure()),
              crlf_lines({"MESURES", "1 12/3/20 10:0 1 2 3 4 5 6 7 8 9 ",
                          "2 12/3/20 10:15 1 2 3 4 5 6 7 8 9 "}));
    // The header file keeps the probe's own count of 100, not the two lines loaded.
    EXPECT_THAT(read_bytes(b.files.header()), ::testing::HasSubstr("45;#MEAS;100;"));
}

TEST(PartialReading, IntervalWithoutMeasuresIsToldAndIsNotASuccess) {
    Bench b(100, "15");
    const PartialPreparation p = prepare_partial_reading(b.link, b.files, b.hooks);
    ASSERT_TRUE(p.ready);
    // "E" alone means the probe found nothing between the two dates.
    b.probe.riData = "E"; // the probe found nothing between the two dates
    const ReadingOutcome out = run_interval_reading(b.link, b.files, p, day("11/03/2020"),
                                                    day("12/03/2020"), b.hooks);
    EXPECT_TRUE(out.connected);
    EXPECT_FALSE(out.succeeded);
    EXPECT_EQ(out.download.lines, 0);
    EXPECT_EQ(b.texts(), std::vector<std::string>{EmptyIntervalMessage});
    EXPECT_EQ(b.notices.at(0).kind, NoticeKind::Warning);
    EXPECT_THAT(b.port.sent, ::testing::EndsWith("120320SL"));
}

TEST(PartialReading, CancelDuringTheSearchLoadsNothing) {
    Bench b(100, "15");
    const PartialPreparation p = prepare_partial_reading(b.link, b.files, b.hooks);
    b.probe.search = 100s;
    b.probe.riData = ">1 12/3/20 10:0 1 2 3 4 5 6 7 8 9 \n\rE";
    // The searching hook arms an abort on the next pump while the probe takes 100 s to search. The
    // abort is disarmed again when the search ends.
    b.hooks.view.searching = [&](bool on) {
        if (on)
            b.clock.onPump = [&] { b.link.AbortFlag = true; };
        else
            b.clock.onPump = nullptr;
    };
    const ReadingOutcome out = run_interval_reading(b.link, b.files, p, day("11/03/2020"),
                                                    day("12/03/2020"), b.hooks);
    EXPECT_FALSE(out.succeeded);
    EXPECT_TRUE(b.notices.empty());
    EXPECT_THAT(b.port.sent, ::testing::EndsWith("120320" + Esc + "SL"));
}

struct IntervalCase {
    const char* start;
    const char* end;
    bool accepted;
};
class IntervalCheck : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(IntervalCheck, AgainstFirstDateAndProbeClock) {
    // Clock 12/03/20 10:30, 100 measures of 60 minutes: the first date is 08/03/20.
    const double clock = day("12/03/2020 10:30:00");
    // 100 × 60 minutes back from 12/03 10:30 is 08/03 06:30, which becomes 08/03 at midnight. An
    // interval is accepted only when it lies between that day and the clock's day and does not
    // start after it ends.
    const double first = ProbeFirstDate(clock, 100, 60);
    EXPECT_EQ(first, day("08/03/2020"));
    EXPECT_EQ(interval_accepted(*parse_short_date(GetParam().start),
                                *parse_short_date(GetParam().end), first, clock),
              GetParam().accepted)
        << GetParam().start << " " << GetParam().end;
}

INSTANTIATE_TEST_SUITE_P(Reading, IntervalCheck,
                         ::testing::Values(IntervalCase{"08/03/20", "12/03/20", true},
                                           IntervalCase{"07/03/20", "12/03/20", false},
                                           IntervalCase{"08/03/20", "13/03/20", false},
                                           IntervalCase{"10/03/20", "10/03/20", true},
                                           // Start after end is refused too.
                                           IntervalCase{"11/03/20", "10/03/20", false}));

// The count is the inclusive number of days × 1440 divided by the period, rounded half to even.
// One day at 15 minutes gives 96, two days give 192, and a period of 0 gives 0 rather than
// dividing.
TEST(ReadingArithmetic, ExpectedCount) {
    EXPECT_EQ(expected_count(day("12/03/2020"), day("12/03/2020"), 15), 96);
    EXPECT_EQ(expected_count(day("11/03/2020"), day("12/03/2020"), 15), 192);
    // 1440 / 64 = 22.5 goes to 22, 4320 / 64 = 67.5 to 68: halves to the even integer.
    EXPECT_EQ(expected_count(day("12/03/2020"), day("12/03/2020"), 64), 22);
    EXPECT_EQ(expected_count(day("10/03/2020"), day("12/03/2020"), 64), 68);
    EXPECT_EQ(expected_count(day("12/03/2020"), day("12/03/2020"), 0), 0);
}

TEST(ReadingArithmetic, FirstDateStaysOnItsDayAtMidnight) {
    // 11/03/20 00:00 exactly, whatever the binary fractions of 10:31.
    EXPECT_EQ(ProbeFirstDate(day("12/03/2020 10:31:00"), 631, 1), day("12/03/2020"));
    EXPECT_EQ(ProbeFirstDate(day("12/03/2020 10:31:00"), 632, 1), day("11/03/2020"));
}

TEST(ReadingArithmetic, MaintenanceNoticeInBothLanguages) {
    ProbeHeader h = example_header("24", 0);
    h.setValue(entry::LastMaintYear, "19");
    h.setValue(entry::LastMaintMonth, "6");
    h.setValue(entry::MaintInterval, "1");
    // June 2019 plus one year gives June 2020, and the second argument switches the month name to
    // English. February 2018 plus two years gives February 2020.
    EXPECT_EQ(maintenance_notice(h, false), "  Prochaine maintenance avant : juin 2020");
    EXPECT_EQ(maintenance_notice(h, true), "  Prochaine maintenance avant : june 2020");
    h.setValue(entry::LastMaintMonth, "2");
    h.setValue(entry::LastMaintYear, "18");
    h.setValue(entry::MaintInterval, "2");
    EXPECT_EQ(maintenance_notice(h, false), "  Prochaine maintenance avant : février 2020");
    h.setValue(entry::MaintInterval, "x");
    EXPECT_EQ(maintenance_notice(h, false), "") << "an unreadable date gives no notice";
}

TEST(ReadingArithmetic, ShortDates) {
    // short_date keeps only the day. parse_short_date returns an empty optional for impossible
    // dates and non-digit fields.
    EXPECT_EQ(short_date(day("05/01/2020 23:59:00")), "05/01/20");
    EXPECT_EQ(parse_short_date("08/03/20"), day("08/03/2020"));
    EXPECT_FALSE(parse_short_date("31/02/20"));
    EXPECT_FALSE(parse_short_date("__/03/20"));
}

TEST(StopProbe, ConfirmedStop) {
    Bench b;
    // A confirmed stop sends "SS" after the handshake and no "SL" after it. It shows an
    // information notice and closes the port.
    EXPECT_TRUE(stop_probe(b.link, b.hooks));
    EXPECT_EQ(b.port.sent, Esc + "SLIDSS") << "no SL after the stop";
    EXPECT_EQ(b.texts(), std::vector<std::string>{ProbeStoppedMessage});
    EXPECT_EQ(b.notices[0].kind, NoticeKind::Information);
    EXPECT_FALSE(b.port.open);
}

TEST(StopProbe, OtherReplyShowsAnErrorAndNoInformation) {
    Bench b;
    // Any answer other than the expected one gives an error notice and false.
    b.probe.ssReply = "S?";
    EXPECT_FALSE(stop_probe(b.link, b.hooks));
    EXPECT_EQ(b.texts(), std::vector<std::string>{ProbeNotStoppedMessage});
    EXPECT_EQ(b.notices[0].kind, NoticeKind::Error);
}

TEST(StopProbe, SerialFailureEndsWithoutMessageAndClosesThePort) {
    Bench b;
    // A port failing from 1 ms ends the stop with no notice at all. The port is still closed.
    b.port.failFrom = 1ms;
    EXPECT_FALSE(stop_probe(b.link, b.hooks));
    EXPECT_TRUE(b.notices.empty());
    EXPECT_FALSE(b.port.open);
}

} // namespace
