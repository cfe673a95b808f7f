/*
 * Drives the probe download routines against a ScriptedProbe on a VirtualClock, so pauses,
 * silences and serial failures happen in virtual time and each test finishes at once. Each test
 * fills a Bench, sets the ProbeBehaviour replies, runs one routine and then checks four things:
 * the bytes the link wrote, the file left on disk, the progress calls recorded, and the
 * DownloadResult with its stop reason. Record decoding by traitement is checked on its own from
 * byte tables. The remaining-time estimate and the date helpers are checked as plain functions.
 */
#include "data/bm2_file.h"
#include "base/conversion_error.h"
#include "data/instant.h"
#include "data/standard_header.h"
#include "link/probe_download.h"
#include "link/scripted_probe.h"
#include "support/test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::testing;
using namespace std::chrono_literals;

namespace {

// Members are built in declaration order: the clock comes before the port that takes it, and the
// port before the link that takes both. Reordering them would hand a member an unbuilt object.
// Both headerProgress and progress append to bar, so a test reads one sequence whichever bar the
// routine drives.
struct Bench {
    VirtualClock clock;
    ScriptedProbe port{clock};
    ProbeBehaviour probe;
    ProbeLink link{port, clock};
    ScratchDir dir;
    WorkingFiles files{dir.path()};
    std::vector<Notice> notices;
    // The sink and the view callbacks capture this, so they record into this Bench's own vectors.
    NoticeSink notify = [this](const Notice& n) { notices.push_back(n); };
    std::vector<int> bar;
    std::vector<long> read;
    std::vector<std::string> labels;
    DownloadView view;
    Bench() {
        // Wires the behaviour to the scripted port; every reply field a test sets on probe
        // afterwards is what the port answers.
        attach(port, probe);
        view.headerProgress = [this](int p) { bar.push_back(p); };
        view.progress = [this](int p) { bar.push_back(p); };
        view.measuresRead = [this](long k) { read.push_back(k); };
        view.timeLeft = [this](const std::string& t) { labels.push_back(t); };
    }
};

// Each int is cast to char, keeping its low 8 bits, so byte tables can be written as plain numbers
// such as 0xFF.
std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}


// A record whose number is k and whose other fields are fixed.
std::string record(int k) {
    // These are 25 bytes. The first two are the record number, high byte first: k = 42 gives 0x00,
    // 0x2A. The date bytes 05 03 19 print as "5/3/19". The next two print minute then hour, so
    // 0x07, 0x09 reads "9:7". The remaining fixed bytes give the rest of line(k).
    return bytes({k >> 8, k & 255, 0x05, 0x03, 0x19, 0x07, 0x09, 0x00, 0x00, 0x0B, 0xB8, 0x02,
                  0x71, 0x97, 0x00, 0x00, 0x10, 0x00, 0x02, 0x00, 0x00, 0x01, 0xF4, 0x03, 0x01});
}
// Numbers the records 1 to n and ends each with LfCr, the terminator the measure reader checks
// after every record.
std::string records(int n) {
    std::string s;
    for (int k = 1; k <= n; ++k)
        s += record(k) + LfCr;
    return s;
}
// Shows the line expected for record(k): every field, the last one included, is followed by a
// space.
std::string line(int k) { return std::to_string(k) + " 5/3/19 9:7 625 3000 151 500 16 2 0 3 1 "; }


// The name becomes the gtest parameter name through the lambda below, so it must hold only
// letters, digits and underscores.
struct RecordCase {
    const char* name;
    std::string record;
    int version;
    std::string line;
};
class Traitement : public ::testing::TestWithParam<RecordCase> {};

TEST_P(Traitement, DecodesTheRecord) {
    // The version changes how the middle bytes are grouped. Under 23, 00 01 86 A0 reads 100000 and
    // 01 F4 reads 500. Under 24, 00 01 86 reads 390 and A0 01 F4 reads 10486260. In both cases the
    // second group is printed first.
    EXPECT_EQ(traitement(GetParam().record, GetParam().version), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Records, Traitement,
    ::testing::Values(
        RecordCase{"worked_example", record(42), 23, "42 5/3/19 9:7 625 3000 151 500 16 2 0 3 1 "},
        RecordCase{"version_23_splits_4_and_2",
                   bytes({0, 1, 1, 1, 0x20, 0, 0, 0x00, 0x01, 0x86, 0xA0, 0x01, 0xF4, 0, 0, 0, 0,
                          0, 0, 0, 0, 0, 0, 0, 0}),
                   23, "1 1/1/20 0:0 500 100000 0 0 0 0 0 0 0 "},
        RecordCase{"version_24_splits_3_and_3",
                   bytes({0, 1, 1, 1, 0x20, 0, 0, 0x00, 0x01, 0x86, 0xA0, 0x01, 0xF4, 0, 0, 0, 0,
                          0, 0, 0, 0, 0, 0, 0, 0}),
                   24, "1 1/1/20 0:0 10486260 390 0 0 0 0 0 0 0 "},
        RecordCase{"bcd_without_leading_zeros",
                   bytes({0, 2, 0x31, 0x12, 0x99, 0x05, 0x23, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                          0, 0, 0, 0, 0, 0, 0}),
                   24, "2 31/12/99 23:5 0 0 0 0 0 0 0 0 0 "},
        RecordCase{"largest_values",
                   bytes({0xFF, 0xFF, 1, 1, 0x20, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                          0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
                   24, "65535 1/1/20 0:0 16777215 16777215 255 65535 16777215 65535 65535 255 255 "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadProbeParam, WritesTheHeaderFileAndReportsProgressOnEveryByte) {
    Bench b;
    b.probe.rhReply = header_reply(example_header("24", 120));
    // The header starts filled, so the equality check further down proves the routine reset it.
    ProbeHeader header = example_header("23", 5); // cleared before "RH"
    const DownloadResult r =
        Read_Probe_Param(b.link, header, b.files.header(), b.view, b.notify);
    EXPECT_EQ(r.code, 0);
    // The expected header text is 58 lines, and 58 is also the divisor of the progress percentage.
    EXPECT_EQ(r.lines, 58);
    EXPECT_EQ(header, ProbeHeader());
    EXPECT_EQ(b.port.sent, "RH");
    EXPECT_TRUE(b.notices.empty());
    EXPECT_EQ(read_bytes(b.files.header()), header_text(example_header("24", 120)));
    EXPECT_EQ(Load_Probe_Param(b.files.header()), example_header("24", 120));
    // floor(n x 100 / 58): 1 for the first byte, 100 from the 58th byte on, never above.
    ASSERT_GT(b.bar.size(), 58u);
    // Entry i belongs to byte i + 1. The first byte gives 100 / 58, floored to 1. The 57th gives
    // 5700 / 58 = 98.3, floored to 98. The 58th gives 100.
    EXPECT_EQ(b.bar[0], 1);
    EXPECT_EQ(b.bar[56], 98);
    EXPECT_EQ(b.bar[57], 100);
    EXPECT_EQ(b.bar.back(), 100);
}

TEST(ReadProbeParam, NakAnywhereReadsOnToEscWarnsAndReturnsOne) {
    Bench b;
    // A single 0x15 (NAK) passed to header_reply.
    b.probe.rhReply = header_reply(example_header("24", 120), std::string(1, '\x15'));
    ProbeHeader header;
    const DownloadResult r = Read_Probe_Param(b.link, header, b.files.header(), b.view, b.notify);
    // The lines are still counted to the end, but the code is 1 and one warning is given.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.lines, 58);
    ASSERT_EQ(b.notices.size(), 1u);
    EXPECT_EQ(b.notices[0].kind, NoticeKind::Warning);
    EXPECT_EQ(b.notices[0].text, "Le header de la sonde est corrompu.\n\rPour corriger le "
                                 "problème, refaites un paramétrage.");
    EXPECT_EQ(b.port.pending(), 0u) << "the rest of the header is read up to ESC";
}

TEST(ReadProbeParam, HeaderWithoutClosingEscEndsAfterThreeSecondsOfSilence) {
    Bench b;
    std::string reply = header_reply(example_header("24", 120));
    reply.pop_back(); // no ESC
    // The reply loses its ESC and its last 200 bytes, so it simply stops. The reader has to end on
    // the silence that follows rather than on an end mark.
    b.probe.rhReply = reply.substr(0, reply.size() - 200);
    ProbeHeader header;
    const DownloadResult r = Read_Probe_Param(b.link, header, b.files.header(), b.view, b.notify);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.stop, DownloadStop::Unterminated);
    ASSERT_EQ(b.notices.size(), 1u);
    EXPECT_EQ(b.notices[0].text, HeaderIncompleteMessage);
    // The clock staying under 10 s shows the reader gave up after its three-second silence and did
    // not wait any longer.
    EXPECT_LT(b.clock.time, 10s);
    EXPECT_GT(r.lines, 40);
}

TEST(ReadProbeParam, ProbeStreamingWithoutEndIsCutOff) {
    Bench b;
    // Bytes keep coming with no ESC and no silence, so only the reader's own limit on the reply
    // can end the read.
    b.probe.rhReply = "RH\r\n" + std::string(200000, 'x');
    ProbeHeader header;
    const DownloadResult r = Read_Probe_Param(b.link, header, b.files.header(), b.view, b.notify);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.stop, DownloadStop::Unterminated);
}

TEST(ReadProbeParam, SerialErrorEndsAtOnceWithTheLinesSoFarAndNoMessage) {
    Bench b;
    // At 500 µs a byte, the failure at 200 ms falls about 400 bytes into the reply. That is past
    // the first lines but before the end.
    b.probe.byteTime = 500us;
    b.probe.rhReply = header_reply(example_header("24", 120));
    b.port.failFrom = 200ms;
    ProbeHeader header;
    const DownloadResult r = Read_Probe_Param(b.link, header, b.files.header(), b.view, b.notify);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.stop, DownloadStop::SerialError);
    EXPECT_FALSE(r.serialError.empty());
    // The serial failure is reported only through r.serialError, not as a notice.
    EXPECT_TRUE(b.notices.empty());
    const std::string written = read_bytes(b.files.header());
    // What was written before the failure stays in the header file.
    EXPECT_THAT(written, ::testing::StartsWith("HEADER\r\n00;SOFT;24;\r\n"));
    EXPECT_GT(r.lines, 5);
}

TEST(ReadProbeMeasures, ReadsEveryRecordThenPausesThreeSeconds) {
    Bench b;
    b.probe.rfReply = "RF\r\n" + records(5);
    const DownloadResult r = Read_Probe_Measures(b.link, example_header("23", 5), 5,
                                                 b.files.measure(), b.view, false);
    // A complete download leaves AbortFlag lowered.
    EXPECT_FALSE(b.link.AbortFlag);
    EXPECT_EQ(r.stop, DownloadStop::None);
    EXPECT_EQ(r.lines, 5);
    EXPECT_EQ(b.port.sent, "RF") << "no ESC after a complete download";
    EXPECT_EQ(read_bytes(b.files.measure()),
              crlf_lines({"MESURES", line(1), line(2), line(3), line(4), line(5)}));
    EXPECT_EQ(b.read, (std::vector<long>{1, 2, 3, 4, 5}));
    // Each record moves the bar to k x 100 / 5.
    EXPECT_EQ(b.bar, (std::vector<int>{20, 40, 60, 80, 100}));
    // The pause after the last record is counted on the virtual clock, so it is at least 3000 ms.
    EXPECT_GE(b.clock.time, 3000ms);
    // The last label is empty, so the time-left text is cleared at the end.
    EXPECT_EQ(b.labels.back(), "");
}

struct FaultCase {
    const char* name;
    // The text the probe sends after its "RF\r\n" echo.
    std::string reply; // after "RF"
    // The count of good records expected both in r.lines and in the file.
    long lines;        // written to the file
    DownloadStop stop;
};
class MeasureFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(MeasureFaults, StopWithEscAndKeepTheGoodLines) {
    const FaultCase& c = GetParam();
    Bench b;
    b.probe.rfReply = "RF\r\n" + c.reply;
    const DownloadResult r = Read_Probe_Measures(b.link, example_header("23", 5), 5,
                                                 b.files.measure(), b.view, false);
    // Every fault raises AbortFlag and sends one ESC after "RF".
    EXPECT_TRUE(b.link.AbortFlag);
    EXPECT_EQ(r.stop, c.stop);
    EXPECT_EQ(r.lines, c.lines);
    EXPECT_EQ(b.port.sent, "RF" + Esc);
    std::vector<std::string> expected = {"MESURES"};
    std::string text;
    text += "MESURES\r\n";
    // The file holds the MESURES line followed by the good records only, each ending in CR LF.
    for (int k = 1; k <= c.lines; ++k)
        text += line(k) + "\r\n";
    EXPECT_EQ(read_bytes(b.files.measure()), text);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MeasureFaults,
    ::testing::Values(
        FaultCase{"silence_after_two", records(2), 2, DownloadStop::ShortRecord},
        FaultCase{"short_record", records(2) + record(3).substr(0, 20), 2,
                  DownloadStop::ShortRecord},
        FaultCase{"extra_byte_after_a_record", records(2) + record(3) + "!" + LfCr + records(2),
                  3, DownloadStop::BadTerminator},
        FaultCase{"cr_lf_instead_of_lf_cr", records(1) + record(2) + "\r\n", 2,
                  DownloadStop::BadTerminator},
        FaultCase{"the_bytes_TimeOut", records(1) + "TimeOut", 1, DownloadStop::ShortRecord}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadProbeMeasures, CancelSendsEscAfterTheCurrentRecordAndAwaitsOneByte) {
    Bench b;
    b.probe.rfReply = "RF\r\n" + records(10);
    // Once record 3 is counted, the next pump of the clock raises the flag, as a user's Cancel
    // would.
    b.view.measuresRead = [&](long k) {
        if (k == 3)
            b.clock.onPump = [&] { b.link.AbortFlag = true; };
    };
    const DownloadResult r = Read_Probe_Measures(b.link, example_header("24", 10), 10,
                                                 b.files.measure(), b.view, false);
    EXPECT_TRUE(b.link.AbortFlag);
    EXPECT_EQ(r.stop, DownloadStop::Cancelled);
    // The pump before record 4 raises the flag; record 4 is still read, then ESC.
    EXPECT_EQ(r.lines, 4);
    EXPECT_EQ(b.port.sent, "RF" + Esc);
}

// A Cancel that comes once the last record is on its way (the pump before it) or in the
// pause after it throws nothing away: every record is in the file.
struct LateCancel {
    // The routine's AbortFlag is raised on the clock pump that follows the measuresRead call for
    // this count.
    const char* name;
    long armedAfter; // records counted when the next pump raises the flag
};
class CancelAfterTheLastRecord : public ::testing::TestWithParam<LateCancel> {};

TEST_P(CancelAfterTheLastRecord, KeepsTheCompleteDownload) {
    Bench b;
    b.probe.rfReply = "RF\r\n" + records(5);
    b.view.measuresRead = [&](long k) {
        // With 4, the flag rises while record 5 arrives. With 5, it rises during the three-second
        // pause.
        if (k == GetParam().armedAfter)
            b.clock.onPump = [&] { b.link.AbortFlag = true; };
    };
    const DownloadResult r = Read_Probe_Measures(b.link, example_header("23", 5), 5,
                                                 b.files.measure(), b.view, false);
    // The flag is found lowered after the call, even though the test raised it.
    EXPECT_FALSE(b.link.AbortFlag);
    EXPECT_EQ(r.stop, DownloadStop::None);
    EXPECT_EQ(r.lines, 5);
    EXPECT_EQ(b.port.sent, "RF") << "no ESC to a probe that has sent everything";
    EXPECT_EQ(read_bytes(b.files.measure()),
              crlf_lines({"MESURES", line(1), line(2), line(3), line(4), line(5)}));
}

INSTANTIATE_TEST_SUITE_P(Moments, CancelAfterTheLastRecord,
                         ::testing::Values(LateCancel{"while_the_last_record_comes", 4},
                                           LateCancel{"in_the_pause_after_it", 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadProbeMeasures, SerialErrorKeepsTheLinesSoFarAndRaisesAbort) {
    Bench b;
    b.probe.byteTime = 500us;
    b.probe.rfReply = "RF\r\n" + records(20);
    // Each record with its LfCr is 27 bytes, plus the 4 of the echo. 100 ms at 500 µs a byte is
    // 200 bytes, so (200 - 4) / 27 is about 7 records.
    b.port.failFrom = 100ms; // about 7 records in
    const DownloadResult r = Read_Probe_Measures(b.link, example_header("23", 20), 20,
                                                 b.files.measure(), b.view, false);
    EXPECT_TRUE(b.link.AbortFlag);
    EXPECT_EQ(r.stop, DownloadStop::SerialError);
    EXPECT_GT(r.lines, 3);
    EXPECT_LT(r.lines, 20);
    const std::string text = read_bytes(b.files.measure());
    EXPECT_THAT(text, ::testing::StartsWith("MESURES\r\n" + line(1) + "\r\n"));
    // After a serial error the read ends without the three-second pause, so the clock stays under
    // 1 s.
    EXPECT_LT(b.clock.time, 1s) << "no pause after a serial error";
}

TEST(ReadProbeMeasures, FirmwareVersionThatIsNotANumberStopsBeforeAnythingIsSent) {
    Bench b;
    // The firmware version "2.4" is not an integer, so ConversionError is thrown before "RF" is
    // written.
    EXPECT_THROW(Read_Probe_Measures(b.link, example_header("2.4", 5), 5, b.files.measure(),
                                     b.view, false),
                 ConversionError);
    EXPECT_EQ(b.port.sent, "");
}

TEST(RemainingTime, WorkedExamples) {
    RemainingTime estimate(0s, false);
    // The update arguments are records done, records expected and the time now. Nothing is shown
    // until 10 s have passed.
    EXPECT_FALSE(estimate.update(119, 1000, 10s)) << "nothing in the first 10 seconds";
    // 12 s is 0.2 min for 120 records. Counting 1000 - 120 + 1 = 881 records left gives 0.2 x 881
    // / 120 = 1.47 min, shown as 1 mn.
    EXPECT_EQ(estimate.update(120, 1000, 12s), "Temps restant estimé : 1 mn");
    // Under a minute the estimate is shown in seconds: 0.6 min is 36 s.
    EXPECT_EQ(remaining_time_text(0.6, false), "Temps restant estimé : 36 s");
    EXPECT_EQ(remaining_time_text(0.5, false), "Temps restant estimé : < 30 s");
    EXPECT_EQ(remaining_time_text(2.5, false), "Temps restant estimé : 2 mn") << "ties to even";
    EXPECT_EQ(remaining_time_text(3.5, true), "Estimated time left : 4 mn");
    // 0.5 min or less shows as "< 30 s". 0.5125 min is 30.75 s, which rounds to 31 s.
    EXPECT_EQ(remaining_time_text(0.5125, false), "Temps restant estimé : 31 s");
}

TEST(RemainingTime, RefreshedAtMostEveryTenSecondsFromTheLastEstimate) {
    RemainingTime estimate(0s, true);
    ASSERT_TRUE(estimate.update(100, 1000, 11s));
    // Only 9 s have passed since the estimate at 11 s, so there is no refresh.
    EXPECT_FALSE(estimate.update(150, 1000, 20s));
    // 10.5 s for the 100 records since the last estimate: 0.175 min x 801 / 100.
    EXPECT_EQ(estimate.update(200, 1000, 21500ms), "Estimated time left : 1 mn");
}

// Interval lines end in LF CR, the reverse of the CR LF written to the file.
std::string ri_line(const std::string& text) { return text + "\n\r"; }

TEST(ReadProbeInterval, DialogueAndTextFilter) {
    Bench b;
    // ">" starts the data and "E" ends it. The filter drops the stray CR, the leading "M", the
    // minus sign and the trailing "x", keeping the rest as is.
    b.probe.riData = ">" + ri_line("2301 12/3/20 9:15 625 3000 151 500 16 2 0 3 1 \r") +
                     ri_line("M2302 12/3/20 9:30 -625 3000 151 500 16 2 0 3 1 x") + "E";
    const double s = *parse_date_time("12/03/2020"), e = *parse_date_time("13/03/2020");
    std::vector<bool> searching;
    b.view.searching = [&](bool on) { searching.push_back(on); };
    const DownloadResult r =
        Read_Probe_Interval(b.link, s, e, 192, b.files.measure(), b.view, false);
    EXPECT_FALSE(b.link.AbortFlag);
    // "RI" is followed by the start and end dates as six digits each, in the form six_digit_date
    // gives.
    EXPECT_EQ(b.port.sent, "RI120320130320");
    EXPECT_EQ(read_bytes(b.files.measure()),
              crlf_lines({"MESURES", "2301 12/3/20 9:15 625 3000 151 500 16 2 0 3 1 ",
                          "2302 12/3/20 9:30 625 3000 151 500 16 2 0 3 1 "}));
    EXPECT_EQ(r.lines, 2);
    EXPECT_EQ(b.read, (std::vector<long>{1, 2}));
    // 192 is the expected count for the bar: 1 x 100 / 192 floors to 0 and 2 x 100 / 192 to 1.
    EXPECT_EQ(b.bar, (std::vector<int>{0, 1}));
    EXPECT_EQ(searching, (std::vector<bool>{true, false}));
}

TEST(ReadProbeInterval, DialogueRepliesAreConsumedByExactCounts) {
    Bench b;
    // Replies of exactly 2 + 4, 4 and 2 + 14 + 2 bytes, all digits the text filter would
    // keep; the first data byte is a digit too.
    b.probe.riPrompt = "11" "2222";
    b.probe.riStartReply = "3333";
    b.probe.riEndReply = "44" "55555555555555" "66";
    b.probe.riData = ri_line("7 1/1/20 0:0 1 2 3 4 5 6 7 8 9 ") + "E";
    // Only the "7 ..." line reaches the file. That shows each reply was consumed by its exact
    // count, and none of the filler digits leaked through the text filter.
    Read_Probe_Interval(b.link, 43831, 43831, 96, b.files.measure(), b.view, false);
    EXPECT_EQ(read_bytes(b.files.measure()),
              crlf_lines({"MESURES", "7 1/1/20 0:0 1 2 3 4 5 6 7 8 9 "}));
}

TEST(ReadProbeInterval, FirstByteEMeansAnEmptyInterval) {
    Bench b;
    // The first data byte is the end mark, so no ">" is needed.
    b.probe.riData = "E";
    const DownloadResult r = Read_Probe_Interval(b.link, 43831, 43832, 96, b.files.measure(),
                                                 b.view, false);
    EXPECT_FALSE(b.link.AbortFlag);
    EXPECT_EQ(r.lines, 0);
    // The file still gets its MESURES line.
    EXPECT_EQ(read_bytes(b.files.measure()), crlf_lines({"MESURES"}));
}

TEST(ReadProbeInterval, CancelDuringTheSearchSendsEscAndReadsNothing) {
    Bench b;
    // The probe takes 60 s of virtual time before its first data byte.
    b.probe.search = 60s;
    b.probe.riData = ">" + ri_line("1 1/1/20 0:0 1 2 3 4 5 6 7 8 9 ") + "E";
    b.view.searching = [&](bool on) {
        if (on)
            b.clock.onPump = [&] {
                // The flag rises only once 2 s have passed, so the Cancel lands inside the search.
                if (b.clock.time > 2s)
                    b.link.AbortFlag = true;
            };
    };
    const DownloadResult r =
        Read_Probe_Interval(b.link, 43831, 43832, 96, b.files.measure(), b.view, false);
    EXPECT_TRUE(b.link.AbortFlag);
    EXPECT_EQ(r.stop, DownloadStop::Cancelled);
    // Cancelling sends ESC right after the "RI" command, and nothing is read.
    EXPECT_EQ(b.port.sent, "RI010120020120" + Esc);
    EXPECT_EQ(read_bytes(b.files.measure()), crlf_lines({"MESURES"}));
    EXPECT_LT(b.clock.time, 10s);
}

TEST(ReadProbeInterval, SearchThatNeverEndsIsBounded) {
    Bench b;
    DownloadLimits limits;
    // Sets a 30 s bound on the search. No riData is set here, so the search has nothing to end it
    // but the bound.
    limits.intervalSearch = 30s;
    const DownloadResult r = Read_Probe_Interval(b.link, 43831, 43832, 96, b.files.measure(),
                                                 b.view, false, limits);
    EXPECT_TRUE(b.link.AbortFlag);
    EXPECT_EQ(r.stop, DownloadStop::SearchTimedOut);
    EXPECT_THAT(b.port.sent, ::testing::EndsWith(Esc));
}

TEST(ReadProbeInterval, CancelJustBeforeTheEndMarkKeepsTheCompleteInterval) {
    Bench b;
    b.probe.riData = ri_line("1 1/1/20 0:0 1 2 3 4 5 6 7 8 9 ") + "E";
    // The flag is armed after the only record, so the next pump, while "E" is being awaited,
    // raises it.
    b.view.measuresRead = [&](long) { b.clock.onPump = [&] { b.link.AbortFlag = true; }; };
    const DownloadResult r = Read_Probe_Interval(b.link, 43831, 43832, 96, b.files.measure(),
                                                 b.view, false);
    // The end mark still completes the interval: the flag comes back lowered and no ESC is sent.
    EXPECT_FALSE(b.link.AbortFlag);
    EXPECT_EQ(r.stop, DownloadStop::None);
    EXPECT_EQ(r.lines, 1);
    EXPECT_EQ(b.port.sent, "RI010120020120") << "no ESC after the end mark";
}

// A probe with a full memory may search for a long time: without a limit of its own the
// search lasts until the first byte (or the user's Cancel).
TEST(ReadProbeInterval, SearchWaitsForTheFirstByteAsLongAsItTakes) {
    Bench b;
    b.probe.search = 20min;
    b.probe.riData = ri_line("1 1/1/20 0:0 1 2 3 4 5 6 7 8 9 ") + "E";
    const DownloadResult r = Read_Probe_Interval(b.link, 43831, 43832, 96, b.files.measure(),
                                                 b.view, false);
    EXPECT_FALSE(b.link.AbortFlag);
    EXPECT_EQ(r.stop, DownloadStop::None);
    EXPECT_EQ(r.lines, 1);
    EXPECT_EQ(b.port.sent, "RI010120020120");
    // With the default limits the 20 min search was waited out in full.
    EXPECT_GE(b.clock.time, 20min);
}

TEST(ReadProbeInterval, ThreeSecondsWithoutAByteStopTheDownload) {
    Bench b;
    // The data stops in the middle of a second line, with no "E".
    b.probe.riData = ">" + ri_line("1 1/1/20 0:0 1 2 3 4 5 6 7 8 9 ") + "2 1/1";
    const DownloadResult r =
        Read_Probe_Interval(b.link, 43831, 43832, 96, b.files.measure(), b.view, false);
    EXPECT_TRUE(b.link.AbortFlag);
    EXPECT_EQ(r.stop, DownloadStop::ReplyTimedOut);
    // Only the complete first line is kept.
    EXPECT_EQ(r.lines, 1);
    EXPECT_THAT(b.port.sent, ::testing::EndsWith(Esc));
}

TEST(ReadProbeInterval, EmptyLinesAreNotMeasures) {
    Bench b;
    // The empty line, and "abc", which the filter leaves empty, are not counted as measures.
    b.probe.riData = ">" + ri_line("") + ri_line("abc") + ri_line("1 1/1/20 0:0 1 2 3 4 5 6 7 8 9 ") +
                     "E";
    const DownloadResult r =
        Read_Probe_Interval(b.link, 43831, 43832, 96, b.files.measure(), b.view, false);
    EXPECT_EQ(r.lines, 1);
    EXPECT_EQ(read_bytes(b.files.measure()),
              crlf_lines({"MESURES", "1 1/1/20 0:0 1 2 3 4 5 6 7 8 9 "}));
}

TEST(ReadClock, ReadsDateAndTime) {
    Bench b;
    // Uses the scripted probe's default RD and RT replies.
    EXPECT_EQ(ReadClock(b.link), *parse_date_time("12/03/2020 10:30:00"));
    EXPECT_EQ(b.port.sent, "RDRT");
    b.probe.rdReply = "\r\n31/02/20\r\n";
    // 31 February is not a date, so ReadClock throws ConversionError instead of returning a value.
    EXPECT_THROW(ReadClock(b.link), ConversionError);
}

TEST(Dates, SixDigitDate) {
    // The result is day, month and the last two digits of the year. The time of day is ignored,
    // and 1999 gives "99".
    EXPECT_EQ(six_digit_date(*parse_date_time("12/03/2020 10:30:00")), "120320");
    EXPECT_EQ(six_digit_date(*parse_date_time("05/01/1999")), "050199");
}

} // namespace
