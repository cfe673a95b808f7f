// The editor's exchanges with a probe on a scripted probe and a virtual clock: the bytes of
// the write and of the initialisation with every read they make, the verification, the
// modem's branch, the memory erase and each way they can fail.
#include "base/conversion_error.h"
#include "config/parameter_exchange.h"
#include "data/bm2_file.h"
#include "link/parameter_probe.h"
#include "link/reading.h"
#include "support/test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::testing;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::StartsWith;

namespace {

// Drives the editor's parameter write, header read and probe initialisation against the scripted
// probe of ParameterBench, and checks the bytes sent, the read transcript, the notices, statuses,
// progress values and header file left behind. Bench shows the probe's stored header in freshly
// designed fields and prepares them, so each expectation is built from the same prepared data the
// code under test sends. Its hooks record every status and progress update in `shown`, in call
// order, and the helpers below cut that record apart. Tests that need timing or faults wrap
// `port.onWrite` around the existing handler (`wired`), so the scripted probe still answers while
// they record times or inject failures.
struct Bench : ParameterBench {
    // Overwritten in the constructor by the probe's stored header before it is prepared.
    ParameterFields fields = designed_parameter_fields();
    PreparedParameters prepared;
    // "status:<text>" and "progress:<n>" as the editor would show them, in order.
    std::vector<std::string> shown;

    // The order matters: the hooks are set first, and `prepared` is computed only after
    // Display_Probe_Parameters has filled `fields`, so it reflects the probe's header rather than
    // the designed values alone.
    Bench() {
        hooks.status = [this](const std::string& t) { shown.push_back("status:" + t); };
        hooks.progress = [this](int p) { shown.push_back("progress:" + std::to_string(p)); };
        Display_Probe_Parameters(probe.stored, fields);
        prepared = Prepare_Data(fields);
    }

    // What the editor showed after the status `text`, up to the next status.
    std::vector<int> progressAfter(const std::string& text) const {
        // Collects progress values from the first status equal to `text` up to the next status.
        // For example, with shown = {"status:A", "progress:5", "status:B", "progress:7"},
        // progressAfter("A") gives {5}. A status that never appears gives an empty vector, and a
        // status shown twice yields only its first run.
        std::vector<int> values;
        bool in = false;
        for (const std::string& s : shown) {
            // rfind with position 0 is a prefix test: it matches only at the start of the string.
            if (s.rfind("status:", 0) == 0) {
                if (in)
                    break;
                in = s == "status:" + text;
            } else if (in) {
                // 9 is the length of "progress:", so only the number reaches stoi.
                values.push_back(std::stoi(s.substr(9)));
            }
        }
        return values;
    }
    // Drops the 7 characters of "status:". A cleared status shows up as an empty string, which
    // several tests expect as the last entry.
    std::vector<std::string> statuses() const {
        std::vector<std::string> t;
        for (const std::string& s : shown)
            if (s.rfind("status:", 0) == 0)
                t.push_back(s.substr(7));
        return t;
    }
    // The bytes of every frame, in sending order.
    std::string image() const {
        // Encodes every prepared frame with parameter_frame and joins them, giving the exact bytes
        // expected between "SH" and "RH".
        std::string bytes;
        for (const Frame& f : frames_to_send(prepared))
            bytes += parameter_frame(f.key, f.bytes);
        return bytes;
    }
    // The transcript of the sending: "SH", then each frame byte and its echo, the frame
    // replies read as `frameReply` says, the closing reply as `closing` says.
    std::vector<std::string> sending(const char* frameReply,
                                     std::initializer_list<std::string> closing) const {
        // In the transcript, "> " marks a write and "<w n: " marks an n-byte read. The expected
        // sequence is "SH" and its 9-byte reply, then for each frame byte its write and a 1-byte
        // echo read, then the frame reply as `frameReply` followed by "\r\n", and finally the
        // `closing` entries.
        std::vector<std::string> t = {"> SH", "<w 9: SH OK\r\n\r\n"};
        for (const Frame& f : frames_to_send(prepared)) {
            for (char c : parameter_frame(f.key, f.bytes)) {
                t.push_back("> " + std::string(1, c));
                t.push_back("<w 1: " + std::string(1, c));
            }
            t.push_back(std::string(frameReply) + "\r\n");
        }
        t.insert(t.end(), closing);
        return t;
    }
};

// The prepared data yields exactly 56 frames, from "#PROBE" to "PROBE_TYPE". The progress and
// pause tests below count on these numbers.
TEST(ParameterImageOnTheLine, FiftySixFramesFromProbeNumberToProbeType) {
    Bench b;
    const std::vector<Frame> frames = frames_to_send(b.prepared);
    ASSERT_EQ(frames.size(), 56u);
    EXPECT_EQ(frames.front().key, "#PROBE");
    EXPECT_EQ(frames.back().key, "PROBE_TYPE");
}

TEST(ParameterWrite, EraseFramesEchoesPauseVerificationRelease) {
    Bench b;
    const ParameterWriting out = write_probe_parameters(b.link, b.prepared, b.headerFile, b.hooks);
    EXPECT_TRUE(out.connected);
    EXPECT_TRUE(out.verified);
    // One connection carries the whole write: the escape, "SL" and "ID", then "SH", the frame
    // image, "RH" to read the header back, and "SL" last.
    EXPECT_EQ(b.port.sent, Esc + "SLID" + "SH" + b.image() + "RH" + "SL");
    // Every reply of the write is awaited: the 9 bytes after "SH", each echo, each 2-byte
    // frame reply, and the 6 bytes after the last frame.
    EXPECT_EQ(b.port.between("SH", "RH"), b.sending("<w 2: ", {"<w 6: OK\r\n\r\n"}));
    EXPECT_EQ(b.probe.frames.size(), 56u);
    EXPECT_EQ(b.notices.size(), 1u);
    EXPECT_EQ(b.texts(), std::vector<std::string>{WriteDoneMessage});
    EXPECT_EQ(b.notices[0].kind, NoticeKind::Information);
    EXPECT_EQ(b.statuses(), (std::vector<std::string>{ConnectingStatus, ErasingParametersStatus,
                                                       SendingParametersStatus, VerifyingStatus, ""}));
    // Expected progress while sending: 58 steps of i*100/58 truncated. For instance, i=1 gives 1,
    // i=29 gives 50, i=57 gives 98 and i=58 gives 100.
    std::vector<int> sending;
    for (int i = 1; i <= 58; ++i)
        sending.push_back(i * 100 / 58);
    std::vector<int> shownWhileSending = b.progressAfter(SendingParametersStatus);
    // Extra values after the 58th are dropped. If fewer were shown, the padding zeros make the
    // comparison fail.
    shownWhileSending.resize(58);
    EXPECT_EQ(shownWhileSending, sending);
    EXPECT_EQ(sending.back(), 100);
    // The header the probe returned is the one kept.
    EXPECT_EQ(out.header.value(entry::MeasureCount), "2000");
    EXPECT_EQ(read_bytes(b.headerFile), header_text(out.header));
    EXPECT_EQ(b.port.opens, 1);
    EXPECT_EQ(b.port.closes, 1);
    EXPECT_FALSE(b.port.open);
}

TEST(ParameterWrite, PausesOneSecondBeforeReadingTheHeaderBack) {
    Bench b;
    Micros lastFrameReply{-1}, readBack{-1};
    // The previous handler is kept and called, so the scripted probe still receives every byte.
    auto wired = b.port.onWrite;
    b.port.onWrite = [&](const std::string& bytes) {
        // The check runs before `wired` forwards the byte, so a ";" written while the probe holds
        // 55 frames is the end of the 56th frame.
        if (bytes == ";" && b.probe.frames.size() == 55)
            lastFrameReply = b.clock.time;
        if (bytes == "RH")
            readBack = b.clock.time;
        wired(bytes);
    };
    write_probe_parameters(b.link, b.prepared, b.headerFile, b.hooks);
    // The gap from the last frame to "RH" must be at least one second, with less than 100 ms
    // beyond it.
    EXPECT_GE(readBack - lastFrameReply, 1000ms);
    EXPECT_LT(readBack - lastFrameReply, 1100ms);
}

// One verification case: the test name, the header entry the probe returns altered (-1 for none),
// and the outcome expected.
struct Verification {
    const char* name;
    int differingEntry;
    bool verified;
};
class WriteVerification : public ::testing::TestWithParam<Verification> {};

TEST_P(WriteVerification, OnlyTheComparedEntriesDecide) {
    // The probe changes the value of `differingEntry` in the header it sends back.
    Bench b;
    b.probe.differingEntry = GetParam().differingEntry;
    const ParameterWriting out = write_probe_parameters(b.link, b.prepared, b.headerFile, b.hooks);
    EXPECT_EQ(out.verified, GetParam().verified);
    EXPECT_EQ(b.texts(), std::vector<std::string>{GetParam().verified ? WriteDoneMessage
                                                                      : WriteFailedMessage});
    EXPECT_EQ(b.notices.at(0).kind,
              GetParam().verified ? NoticeKind::Information : NoticeKind::Warning);
    // The write ends normally either way: released, and the probe's header kept.
    EXPECT_THAT(b.port.sent, ::testing::EndsWith("RHSL"));
    EXPECT_EQ(read_bytes(b.headerFile), header_text(out.header));
}

// Altering entries 19 or 23 still passes verification, while entries 1, 24 and 57 fail it. Only
// some entries are compared.
INSTANTIATE_TEST_SUITE_P(Entries, WriteVerification,
                         ::testing::Values(Verification{"none", -1, true},
                                           Verification{"PRESS_A1", 19, true},
                                           Verification{"PRESS_B1", 23, true},
                                           Verification{"PRESS_B2", 24, false},
                                           Verification{"probe_number", 1, false},
                                           Verification{"probe_type", 57, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// same_parameters ignores MeasureCount and entry 0, which differ here. Renaming the key of entry
// 30 while keeping its value still makes the headers differ.
TEST(Verification, KeysCountAsMuchAsValues) {
    const ProbeHeader written = example_header("24", 0);
    ProbeHeader read = written;
    read.setValue(entry::MeasureCount, "1234");
    read.setValue(0, "23");
    EXPECT_TRUE(same_parameters(written, read));
    read.set(30, "TEMP_COEF2", written.value(30));
    EXPECT_FALSE(same_parameters(written, read));
}

TEST(Verification, AHeaderThatCannotBeReadFailsAndLeavesNothing) {
    Bench b;
    b.probe.corruptHeader = true;
    ProbeHeader header = b.prepared.header;
    // A header that cannot be read makes Check_Probe_Param return false and reset `header` to a
    // default ProbeHeader.
    EXPECT_FALSE(Check_Probe_Param(b.link, header, b.headerFile, b.hooks));
    EXPECT_EQ(header, ProbeHeader());
    EXPECT_EQ(b.texts(), std::vector<std::string>{HeaderCorruptMessage});
}

// With a silent probe, "ID" goes out three times and "SL" three times. The header file then holds
// the prepared header, since nothing was read.
TEST(ParameterWrite, NoReplyStillReleasesAndKeepsTheCollectedHeader) {
    Bench b;
    b.behaviour.silent = true;
    const ParameterWriting out = write_probe_parameters(b.link, b.prepared, b.headerFile, b.hooks);
    EXPECT_FALSE(out.connected);
    EXPECT_EQ(b.texts(), std::vector<std::string>{NoReplyMessage});
    EXPECT_EQ(b.notices[0].kind, NoticeKind::Error);
    EXPECT_EQ(b.port.sent, Esc + "SLIDIDID" + "SLSLSL");
    EXPECT_EQ(read_bytes(b.headerFile), header_text(b.prepared.header));
    EXPECT_FALSE(b.port.open);
}

TEST(ParameterWrite, APortFailureIsToldAndTheLinkClosed) {
    Bench b;
    // Three seconds on the virtual clock falls inside the frame sending, so the failure interrupts
    // it.
    b.port.failFrom = 3s; // in the middle of the frames
    const ParameterWriting out = write_probe_parameters(b.link, b.prepared, b.headerFile, b.hooks);
    EXPECT_FALSE(out.verified);
    EXPECT_EQ(b.texts(), std::vector<std::string>{SerialFailureMessage});
    // A serial failure carries a non-empty detail with its message, and no header file is written.
    EXPECT_FALSE(b.notices[0].detail.empty());
    EXPECT_FALSE(b.port.open);
    EXPECT_FALSE(fs::exists(b.headerFile));
}

// A probe that stops echoing: three echoes missing in a row end the sending, 9 s later,
// instead of a wait of 3 s for each of the 600 bytes still to go.
TEST(ParameterWrite, AProbeThatStopsEchoingEndsTheSending) {
    // Only three bytes of the first frame ("#PR") are sent before the sending stops, and "RH" is
    // never sent.
    Bench b;
    b.probe.echo = false;
    const Micros start = b.clock.time;
    const ParameterWriting out = write_probe_parameters(b.link, b.prepared, b.headerFile, b.hooks);
    EXPECT_FALSE(out.verified);
    EXPECT_EQ(b.texts(), std::vector<std::string>{EchoMissingMessage});
    EXPECT_THAT(b.port.sent, StartsWith(Esc + "SLIDSH#PR"));
    EXPECT_EQ(b.port.sent.find("RH"), std::string::npos);
    // Three echo waits of 3 s make 9 s, well under this 30 s bound.
    EXPECT_LT(b.clock.time - start, 30s);
    EXPECT_FALSE(b.port.open);
}

TEST(ParameterWrite, OneLostEchoCostsItsWaitAndTheWriteGoesOn) {
    Bench b;
    auto wired = b.port.onWrite;
    int bytes = 0;
    b.port.onWrite = [&](const std::string& written) {
        // `wired` runs first, so dropUnsent discards the reply queued for the 40th written byte.
        wired(written);
        if (++bytes == 40) // well inside the frames: this echo is lost on the line
            b.port.dropUnsent();
    };
    const ParameterWriting out = write_probe_parameters(b.link, b.prepared, b.headerFile, b.hooks);
    EXPECT_TRUE(out.verified);
    EXPECT_EQ(b.texts(), std::vector<std::string>{WriteDoneMessage});
}

TEST(ParameterReading, ReadsTheHeaderAndReleases) {
    Bench b;
    const ParameterReading out = read_probe_parameters(b.link, b.headerFile, b.hooks);
    EXPECT_TRUE(out.read);
    EXPECT_EQ(out.header, b.probe.stored);
    // A read needs only "RH" between the identification and the release.
    EXPECT_EQ(b.port.sent, Esc + "SLIDRHSL");
    EXPECT_TRUE(b.notices.empty());
    EXPECT_FALSE(b.port.open);
    // The header download moved the editor's bar, which is back at 0.
    EXPECT_EQ(b.shown.back(), "progress:0");
    EXPECT_NE(std::find(b.shown.begin(), b.shown.end(), "progress:100"), b.shown.end());
}

TEST(ParameterReading, ACorruptHeaderIsToldAndTheProbeStillReleased) {
    Bench b;
    b.probe.corruptHeader = true;
    const ParameterReading out = read_probe_parameters(b.link, b.headerFile, b.hooks);
    // The connection succeeded, so `connected` stays true while `read` is false, and "SL" is still
    // sent after the failed read.
    EXPECT_TRUE(out.connected);
    EXPECT_FALSE(out.read);
    EXPECT_EQ(b.texts(), std::vector<std::string>{HeaderCorruptMessage});
    EXPECT_EQ(b.port.sent, Esc + "SLIDRHSL");
}

TEST(Initialisation, OverTheCableSendsVerifiesErasesStartsAndReleases) {
    Bench b;
    const Initialisation out = initialise_probe(b.link, b.prepared, 60, b.headerFile, b.hooks);
    EXPECT_TRUE(out.done);
    // After the header read-back, "SM" starts the erase, "SB" starts the acquisition and "SL"
    // releases the probe.
    EXPECT_EQ(b.port.sent, Esc + "SLID" + "SH" + b.image() + "RH" + "SM" + "SB" + "SL");
    // The initialisation reads the frame replies and the closing reply directly, then the
    // 4 bytes after the pause with the waiting read.
    EXPECT_EQ(b.port.between("SH", "RH"),
              b.sending("<d 2: ", {"<d 2: OK", "<w 4: \r\n\r\n"}));
    // The erase transcript: "SM", a 2-byte wait, fifteen 1-byte "E" marks, the "O" and the waiting
    // "K\r\n" read, then "SB" and its 4-byte reply.
    std::vector<std::string> erase = {"> SM", "<w 2: \r\n"};
    for (int k = 0; k < 15; ++k)
        erase.push_back("<d 1: E");
    erase.insert(erase.end(), {"<d 1: O", "<w 3: K\r\n", "> SB", "<w 4: SB\r\n"});
    EXPECT_EQ(b.port.between("SM", "SL"), erase);
    // After the two zeros, the values are k*100/14 truncated for k from 1 to 14: 7 at k=1, 50 at
    // k=7, 100 at k=14.
    EXPECT_THAT(b.progressAfter(ErasingMemoryStatus),
                ElementsAre(0, 0, 7, 14, 21, 28, 35, 42, 50, 57, 64, 71, 78, 85, 92, 100));
    EXPECT_EQ(b.statuses(),
              (std::vector<std::string>{ConnectingStatus, ErasingParametersStatus,
                                        SendingParametersStatus, VerifyingStatus, HeaderOkStatus,
                                        ErasingMemoryStatus, StartingAcquisitionStatus,
                                        DisconnectingStatus, ""}));
    EXPECT_EQ(b.texts(), std::vector<std::string>{InitialisedByCableMessage});
    EXPECT_TRUE(b.probe.erased && b.probe.started);
    EXPECT_EQ(out.header, b.probe.stored);
    EXPECT_EQ(read_bytes(b.headerFile), header_text(b.probe.stored));
    EXPECT_EQ(b.port.opens, 1);
    EXPECT_FALSE(b.port.open);
}

TEST(Initialisation, OverTheModemSetsThePeriodErasesAndStartsWithoutAnyFrame) {
    Bench b;
    // ConnectionType 1 selects the modem branch, which the test checks against the cable path.
    b.link.ConnectionType = 1;
    std::vector<bool> idleTimer;
    // Each call records whether the idle timer is set running (true) or stopped (false).
    b.link.onlineTimer = [&](bool running) { idleTimer.push_back(running); };
    const ProbeHeader read = b.probe.stored;
    const Initialisation out =
        initialise_probe(b.link, period_alone(read, 45), 45, b.headerFile, b.hooks);
    EXPECT_TRUE(out.done);
    // On the modem branch, "SP" with three digits replaces the whole "SH", frame image and "RH"
    // exchange.
    EXPECT_EQ(b.port.sent, Esc + "SLID" + "SP045" + "SM" + "SB" + "SL");
    EXPECT_EQ(b.probe.period, "045");
    EXPECT_TRUE(b.probe.frames.empty());
    EXPECT_EQ(b.texts(), std::vector<std::string>{InitialisedByModemMessage});
    // The probe keeps the header it was read with, but for the period sent and the measures
    // erased.
    ProbeHeader held = read;
    // The header kept is the one read, with only the period and measure count replaced.
    held.setValue(entry::Period, "45");
    held.setValue(entry::MeasureCount, "0");
    EXPECT_EQ(out.header, held);
    EXPECT_EQ(read_bytes(b.headerFile), header_text(held));
    // The port stays open for the call; the idle timer stops and starts again instead.
    EXPECT_EQ(b.port.opens, 0);
    EXPECT_EQ(b.port.closes, 0);
    EXPECT_EQ(idleTimer, (std::vector<bool>{false, true}));
}

TEST(Initialisation, ThePeriodGoesOverTheModemInThreeDigits) {
    // Periods are zero-padded to three digits: 5 goes out as "005", 60 as "060" and 240 as "240".
    for (const auto& [period, digits] : {std::pair{5L, "005"}, {60L, "060"}, {240L, "240"}}) {
        Bench b;
        b.link.ConnectionType = 1;
        initialise_probe(b.link, b.prepared, period, b.headerFile, b.hooks);
        EXPECT_EQ(b.probe.period, digits);
    }
}

// One failure row: the setup applied to the bench, the exact bytes expected on the line, the
// single notice's text and kind, and the probe's erased and started flags.
struct InitFailure {
    const char* name;
    std::function<void(Bench&)> arrange;
    std::string sent; // after the identification
    const char* message;
    NoticeKind kind;
    bool erased;
    bool started;
};
class InitialisationFailure : public ::testing::TestWithParam<InitFailure> {};

TEST_P(InitialisationFailure, StopsThereToldWithTheLinkClosed) {
    Bench b;
    GetParam().arrange(b);
    const std::string image = b.image();
    const Initialisation out = initialise_probe(b.link, b.prepared, 60, b.headerFile, b.hooks);
    EXPECT_FALSE(out.done);
    std::string expected = GetParam().sent;
    // "<image>" is 7 characters long and is replaced by the frame bytes that this bench prepared.
    if (const auto at = expected.find("<image>"); at != std::string::npos)
        expected.replace(at, 7, image);
    EXPECT_EQ(b.port.sent, expected);
    ASSERT_EQ(b.notices.size(), 1u) << b.notices[1].text;
    EXPECT_EQ(b.notices[0].text, GetParam().message);
    EXPECT_EQ(b.notices[0].kind, GetParam().kind);
    EXPECT_EQ(b.probe.erased, GetParam().erased);
    EXPECT_EQ(b.probe.started, GetParam().started);
    EXPECT_FALSE(b.port.open);
    // The last thing shown is an empty status, so the editor's status is cleared on every failure.
    EXPECT_EQ(b.shown.back(), "status:");
}

// The rows show how far each failure gets. No reply and a wrong identity stop after three "ID"s. A
// failed verification stops after "RH" with no "SL". Missing erase marks go from "SM" straight to
// "SL" with the probe erased but not started. A refused release repeats "SL" three times.
INSTANTIATE_TEST_SUITE_P(
    Rows, InitialisationFailure,
    ::testing::Values(
        InitFailure{"no_reply", [](Bench& b) { b.behaviour.silent = true; }, Esc + "SLIDIDID",
                    NoReplyMessage, NoticeKind::Error, false, false},
        InitFailure{"wrong_identity", [](Bench& b) { b.behaviour.idReply = "IDTALVEX\r\n"; },
                    Esc + "SLIDIDID", WrongReplyMessage, NoticeKind::Error, false, false},
        // Stops before the memory is erased; the probe is not released.
        InitFailure{"verification", [](Bench& b) { b.probe.differingEntry = 24; },
                    Esc + "SLIDSH<image>RH", WriteFailedMessage, NoticeKind::Warning, false,
                    false},
        // The probe is released all the same.
        InitFailure{"no_erase_marks", [](Bench& b) { b.probe.eraseMarks = false; },
                    Esc + "SLIDSH<image>RHSMSL", EraseStalledMessage, NoticeKind::Warning, true,
                    false},
        InitFailure{"release_refused", [](Bench& b) { b.behaviour.slReply = "XX\r\n"; },
                    Esc + "SLIDSH<image>RHSMSBSLSLSL", WrongReplyMessage, NoticeKind::Error, true,
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Initialisation, AProbeThatStopsSendingItsMarksIsGivenUpAfterItsSilence) {
    Bench b;
    b.probe.eraseMarks = false;
    Micros eraseSent{0};
    auto wired = b.port.onWrite;
    b.port.onWrite = [&](const std::string& bytes) {
        wired(bytes);
        if (bytes == "SM") {
            eraseSent = b.clock.time;
            // The four marks arrive 2 s after "SM", then the line stays silent.
            b.port.replyAt(b.clock.time + 2s, "EEEE"); // four marks, then nothing
        }
    };
    const Initialisation out = initialise_probe(b.link, b.prepared, 60, b.headerFile, b.hooks);
    EXPECT_FALSE(out.erased);
    // The bar is back at 0 at the end.
    EXPECT_THAT(b.progressAfter(ErasingMemoryStatus), ElementsAre(0, 0, 7, 14, 21, 0));
    // The last mark came 2 s after "SM"; 30 s of silence after it end the wait.
    EXPECT_GE(b.clock.time - eraseSent, 32s);
    // The elapsed time is 2 s to the last mark plus the 30 s silence bound. The upper limit leaves
    // 3 s of slack.
    EXPECT_LT(b.clock.time - eraseSent, 35s);
    EXPECT_EQ(b.texts(), std::vector<std::string>{EraseStalledMessage});
}

TEST(Initialisation, AProbeChatteringWithoutItsMarksIsGivenUpAtTheWholeBound) {
    Bench b;
    b.probe.eraseMarks = false;
    auto wired = b.port.onWrite;
    b.port.onWrite = [&](const std::string& bytes) {
        wired(bytes);
        if (bytes == "SM")
            b.port.reply(std::string(400, '.'), 100ms, 1s);
    };
    ParameterLimits limits;
    // eraseTotal bounds the whole erase wait. 90 s leaves room for the rest of the initialisation.
    limits.eraseTotal = 60s;
    const Micros start = b.clock.time;
    const Initialisation out =
        initialise_probe(b.link, b.prepared, 60, b.headerFile, b.hooks, limits);
    EXPECT_FALSE(out.erased);
    EXPECT_LT(b.clock.time - start, 90s);
}

TEST(Initialisation, AProbeThatStopsEchoingIsNeitherErasedNorStarted) {
    Bench b;
    b.probe.echo = false;
    const Initialisation out = initialise_probe(b.link, b.prepared, 60, b.headerFile, b.hooks);
    EXPECT_FALSE(out.verified);
    EXPECT_EQ(b.texts(), std::vector<std::string>{EchoMissingMessage});
    EXPECT_FALSE(b.probe.erased);
    // No "SM" ever goes out when the echoes stop, so the memory is not erased.
    EXPECT_EQ(b.port.sent.find("SM"), std::string::npos);
    EXPECT_FALSE(b.port.open);
}

TEST(Initialisation, APortFailureIsToldAndTheLinkClosed) {
    Bench b;
    auto wired = b.port.onWrite;
    b.port.onWrite = [&](const std::string& bytes) {
        wired(bytes);
        if (bytes == "SM")
            b.port.failFrom = b.clock.time + 200ms;
    };
    const Initialisation out = initialise_probe(b.link, b.prepared, 60, b.headerFile, b.hooks);
    EXPECT_FALSE(out.done);
    EXPECT_EQ(b.texts(), std::vector<std::string>{SerialFailureMessage});
    EXPECT_FALSE(b.probe.started);
    EXPECT_FALSE(b.port.open);
}

// One period-check case: the text typed, and whether it is refused, the period kept, and whether
// that period was capped.
struct PeriodCase {
    const char* field;
    bool refused;
    long period;
    bool limited;
};

TEST(PeriodCheck, ZeroIsRefusedAndAboveTwoHundredFortyIsLimited) {
    // 0 is refused, 1 to 240 pass as typed, and any value above 240 is capped to 240 and flagged
    // as limited.
    for (const PeriodCase& c : {PeriodCase{"0", true, 0, false}, PeriodCase{"1", false, 1, false},
                                PeriodCase{"240", false, 240, false},
                                PeriodCase{"241", false, 240, true},
                                PeriodCase{"300", false, 240, true}}) {
        const PeriodCheck check = check_period(c.field);
        EXPECT_EQ(check.refused, c.refused) << c.field;
        EXPECT_EQ(check.period, c.period) << c.field;
        EXPECT_EQ(check.limited, c.limited) << c.field;
    }
    // Empty, fractional, non-numeric and negative text all throw ConversionError rather than
    // returning a refused check.
    for (const char* bad : {"", "1.5", "x", "-5"})
        EXPECT_THROW(check_period(bad), ConversionError) << bad;
}

TEST(PeriodCheck, TheQuestionsSayThePeriodUsed) {
    // The question states the period as chosen and adds no note when that period goes out
    // unchanged.
    EXPECT_EQ(period_question(240), "La période de mesure choisie est : 240 minutes");
    // 59 is the separator's byte: the question says that 60 goes out.
    for (long period : {58, 60})
        EXPECT_EQ(period_question(period),
                  "La période de mesure choisie est : " + std::to_string(period) + " minutes");
    EXPECT_EQ(period_question(59), "La période de mesure choisie est : 59 minutes\n\rLa sonde ne "
                                   "peut pas recevoir 59 minutes : la période envoyée sera de 60 "
                                   "minutes.");
    EXPECT_EQ(initialisation_question(59),
              "La période de mesure choisie est : 59 minutes\n\rLa sonde ne peut pas recevoir 59 "
              "minutes : la période envoyée sera de 60 minutes.\n\rToutes les données de la sonde "
              "seront effacées !\n\rVoulez-vous continuer ?");
    // Over a GSM call the period goes out in digits, 59 as it is.
    EXPECT_EQ(initialisation_question(59, false),
              "La période de mesure choisie est : 59 minutes\n\rToutes les données de la sonde "
              "seront effacées !\n\rVoulez-vous continuer ?");
    EXPECT_EQ(initialisation_question(60),
              "La période de mesure choisie est : 60 minutes\n\rToutes les données de la sonde "
              "seront effacées !\n\rVoulez-vous continuer ?");
}

// A write interrupted after "SH" leaves the probe's parameters erased: every empty entry is
// named, the number of measures (the probe's count) and the version (never written) aside.
TEST(EmptyEntries, AProbeLeftErasedHasEveryEmptyEntryNamed) {
    // A complete example header lists nothing, so the empty result marks a header with no empty
    // entries.
    ProbeHeader header = example_header("24", 2000);
    EXPECT_EQ(empty_parameter_entries(header), "");
    probesim::erase_parameters(header);
    // Entries 1 and 57 are filled again, so the listing starts at entry 02 and ends at entry 56.
    header.setValue(1, "0142");
    header.setValue(57, "3");
    const std::string listed = empty_parameter_entries(header);
    // Each entry is listed as its two-digit index, a space and its key, and entries are separated
    // by ", ".
    EXPECT_THAT(listed, StartsWith("02 RN1_C, 03 RN1_BCKG, 04 RN1_BCKG_TIME, "));
    EXPECT_THAT(listed, ::testing::EndsWith(", 44 COMMENT, 46 INT_TIME, 47 VMIN_BAT, 48 VREF_BAT, "
                                            "49 START_Y, 50 START_M, 51 START_D, 52 START_h, "
                                            "53 START_m, 54 RN1_ALM1_H, 55 RN1_ALM2_H, "
                                            "56 TEMP_HEAT_H"));
    EXPECT_THAT(listed, ::testing::Not(::testing::HasSubstr("#MEAS")));
    EXPECT_THAT(listed, ::testing::Not(::testing::HasSubstr("SOFT")));
}

TEST(GsmOnlyQuestion, AskedForAProgrammedTypeTwelveProbeOnGsmOrCableOnly) {
    struct Case {
        int comType, mode;
        const char* type;
        bool asked;
    };
    // Only communication type 1, mode 1 and a type of exactly "12" asks the question. "012" does
    // not count as "12".
    for (const Case& c : {Case{1, 1, "12", true}, Case{1, 1, "11", false}, Case{0, 1, "12", false},
                          Case{1, 0, "12", false}, Case{1, 1, "012", false}}) {
        ParameterFields f = designed_parameter_fields();
        f.flash_param_10 = c.comType;
        f.GSM_Mode = c.mode;
        f[field::eep_param_57] = c.type;
        EXPECT_EQ(asks_gsm_only_question(f), c.asked) << c.comType << c.mode << c.type;
    }
}

} // namespace
