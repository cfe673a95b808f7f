/*
 * Tests ProbeLink against a ScriptedProbe driven by a VirtualClock, so every wait is measured in
 * simulated time and no real port is used. Each Bench builds a clock, a port and a probe
 * behaviour, then attaches them. A test scripts the probe's replies, calls one link operation, and
 * checks three things: the returned link code, the exact bytes written to the port, and the clock.
 * The suites cover the identification handshake, the retry loop of open_and_identify, the release,
 * and the read, flush, write and delay helpers underneath them.
 */
#include "link/probe_exchange.h"
#include "link/probe_link.h"
#include "link/scripted_probe.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::testing;
using namespace std::chrono_literals;

namespace {

// Members are built in declaration order, so clock exists before port and link, which are
// initialised from it. The constructor body runs after all of them and attaches the probe
// behaviour to the port.
struct Bench {
    VirtualClock clock;
    ScriptedProbe port{clock};
    ProbeBehaviour probe;
    ProbeLink link{port, clock};
    Bench() { attach(port, probe); }
};


// idReplies holds one scripted answer per identification attempt. sent is the concatenation of
// every write the link made, so it also counts the attempts.
struct HandshakeCase {
    const char* name;
    std::vector<std::string> idReplies; // "" = silence for that attempt
    int expected;
    const char* sent; // what the link wrote
};

class Handshake : public ::testing::TestWithParam<HandshakeCase> {};

TEST_P(Handshake, ResultAndBytesSent) {
    const HandshakeCase& c = GetParam();
    Bench b;
    b.probe.idReplies = c.idReplies;
    b.probe.idReply = "";
    // Each attempt appends "ID" to what the port receives. One attempt gives ESC "SLID" and three
    // give ESC "SLIDIDID", so the second check proves how many attempts were made.
    EXPECT_EQ(b.link.ProbeConnect(), c.expected) << c.name;
    EXPECT_EQ(b.port.sent, c.sent) << c.name;
}

// The rows show the rules of the handshake. The reply is ten bytes, and the eight before the last
// two must match exactly, letter case included. A wrong reply or silence starts another attempt,
// up to three in all. The last attempt decides the code, so two wrong replies followed by silence
// give LinkNoReply. Nine bytes never reach the count, and eleven overshoot it.
INSTANTIATE_TEST_SUITE_P(
    ProbeConnect, Handshake,
    ::testing::Values(
        HandshakeCase{"identified", {"IDORVANE\r\n"}, LinkOk, "\x1BSLID"},
        HandshakeCase{"any two trailing bytes", {"IDORVANE!?"}, LinkOk, "\x1BSLID"},
        HandshakeCase{"silent", {"", "", ""}, LinkNoReply, "\x1BSLIDIDID"},
        HandshakeCase{"one byte differs", {"IDORVANX\r\n", "IDORVANX\r\n", "IDORVANX\r\n"},
                      LinkWrongReply, "\x1BSLIDIDID"},
        HandshakeCase{"letter case differs", {"idorvane\r\n", "idorvane\r\n", "idorvane\r\n"},
                      LinkWrongReply, "\x1BSLIDIDID"},
        HandshakeCase{"time-out then correct", {"", "IDORVANE\r\n"}, LinkOk, "\x1BSLIDID"},
        HandshakeCase{"two wrong then time-out", {"IDORVANX\r\n", "IDORVANX\r\n", ""},
                      LinkNoReply, "\x1BSLIDIDID"},
        HandshakeCase{"wrong then correct", {"XXXXXXXX\r\n", "IDORVANE\r\n"}, LinkOk,
                      "\x1BSLIDID"},
        // Eleven bytes at once: the count jumps past 10, so the attempt waits to its end.
        HandshakeCase{"eleven bytes", {"IDORVANE\r\n!", "IDORVANE\r\n!", "IDORVANE\r\n!"},
                      LinkNoReply, "\x1BSLIDIDID"},
        HandshakeCase{"nine bytes", {"IDORVANE\r", "IDORVANE\r", "IDORVANE\r"}, LinkNoReply,
                      "\x1BSLIDIDID"}),
    CaseName());

// The total is one 1-second wait after ESC "SL" plus three identification attempts of 2 seconds
// each, which makes 7000 ms. The 10 ms margin keeps the bound tight, and the pump count shows that
// the waits pump events rather than block.
TEST(ProbeConnect, SilentProbeCostsOnePlusThreeTimesTwoSeconds) {
    Bench b;
    b.probe.silent = true;
    EXPECT_EQ(b.link.ProbeConnect(), LinkNoReply);
    EXPECT_GE(b.clock.time, 7000ms);
    EXPECT_LT(b.clock.time, 7000ms + 10ms);
    EXPECT_TRUE(b.link.TimeOutFlag);
    EXPECT_GT(b.clock.pumps, 100) << "the waits keep the interface alive";
}

TEST(ProbeConnect, WaitsForExactlyFiveBytesAfterEscSlAndNeverReadsThem) {
    Bench b;
    // Six bytes after ESC "SL": the first wait runs its whole second; the next flush
    // discards them and the identification still succeeds.
    b.probe.slReply = "SL\r\n!";
    // The surplus byte keeps the first wait running for its full second. The flush before
    // identification then discards what is left, so nothing stays pending.
    EXPECT_EQ(b.link.ProbeConnect(), LinkOk);
    EXPECT_GE(b.clock.time, 1000ms);
    EXPECT_EQ(b.port.pending(), 0u);

    // With the default reply the awaited count arrives at once, so the whole handshake stays under
    // 100 ms.
    Bench exact;
    EXPECT_EQ(exact.link.ProbeConnect(), LinkOk);
    EXPECT_LT(exact.clock.time, 100ms) << "five bytes end the first wait at once";
}

TEST(ProbeConnect, FlushDiscardsOldInputBeforeSending) {
    Bench b;
    // The stale bytes become due once the clock has moved 1 ms. ProbeConnect must flush them
    // before sending, or they would be read as the identity reply.
    b.port.reply("stale bytes");
    b.clock.time += 1ms;
    EXPECT_EQ(b.link.ProbeConnect(), LinkOk);
}

// The identification tried again after silence (the command-line tool's --retries).
struct RetryCase {
    const char* name;
    int retries;
    std::vector<std::string> idReplies; // across all attempts; "" = silence
    bool failOpen;
    const char* notice;                 // nullptr: identified
    int opens;                          // attempts made
};
class ConnectRetry : public ::testing::TestWithParam<RetryCase> {};

// Only LinkNoReply is retried. A wrong identity or a port that fails to open ends the loop at
// once. announce is called once before each repeated attempt, with the port closed, and receives
// (attempt, total). The next attempt starts only after the 30 s pause that follows the
// announcement.
TEST_P(ConnectRetry, OnlySilenceIsTriedAgainAfterThePause) {
    const RetryCase& c = GetParam();
    Bench b;
    b.probe.idReplies = c.idReplies;
    b.port.failOpen = c.failOpen;
    b.link.retries.count = c.retries;
    b.link.retries.pause = 30s;
    std::vector<std::pair<int, int>> told;
    Micros lastAnnounce{0};
    b.link.retries.announce = [&](int attempt, int attempts) {
        EXPECT_FALSE(b.port.open) << "the link is closed during the pause";
        told.emplace_back(attempt, attempts);
        lastAnnounce = b.clock.time;
    };
    const std::optional<Notice> failure = open_and_identify(b.link, LinkMessages{});
    if (c.notice) {
        ASSERT_TRUE(failure.has_value()) << c.name;
        EXPECT_EQ(failure->text, c.notice) << c.name;
    } else {
        EXPECT_FALSE(failure.has_value()) << c.name;
    }
    EXPECT_EQ(b.port.opens, c.opens) << c.name;
    // There is one announcement per opening after the first. std::max keeps the expected size at
    // zero when the port never opened, instead of converting -1 to size_t.
    ASSERT_EQ(told.size(), static_cast<size_t>(std::max(c.opens - 1, 0))) << c.name;
    for (size_t i = 0; i < told.size(); ++i)
        EXPECT_EQ(told[i], std::make_pair(static_cast<int>(i) + 2, c.retries + 1)) << c.name;
    if (!told.empty()) {
        EXPECT_GE(b.clock.time, lastAnnounce + 30s) << "the next attempt waits for the pause";
    }
}

// Three empty replies make one fully silent handshake, and six make two. Once the list runs out
// the probe answers with its default identity, which is how the retry cases eventually succeed.
const std::vector<std::string> SilentOnce = {"", "", ""};
const std::vector<std::string> SilentTwice = {"", "", "", "", "", ""};
const std::vector<std::string> Wrong = {"IDORVANX\r\n", "IDORVANX\r\n", "IDORVANX\r\n"};

INSTANTIATE_TEST_SUITE_P(
    OpenAndIdentify, ConnectRetry,
    ::testing::Values(
        RetryCase{"no retries asked", 0, SilentOnce, false, NoReplyMessage, 1},
        RetryCase{"answers on the second attempt", 1, SilentOnce, false, nullptr, 2},
        RetryCase{"answers on the third attempt", 3, SilentTwice, false, nullptr, 3},
        RetryCase{"silent to the last attempt", 1, SilentTwice, false, NoReplyMessage, 2},
        RetryCase{"a wrong identity is not retried", 3, Wrong, false, WrongReplyMessage, 1},
        RetryCase{"a port that does not open is not retried", 3, {}, true,
                  PortOpenFailedMessage, 0}),
    CaseName());

struct DisconnectCase {
    const char* name;
    std::string reply;
    int expected;
    const char* sent;
};
class Disconnect : public ::testing::TestWithParam<DisconnectCase> {};

// The release writes "SL" with no escape byte and retries it just like the handshake.
TEST_P(Disconnect, ResultAndAttempts) {
    const DisconnectCase& c = GetParam();
    Bench b;
    b.probe.slReply = c.reply;
    EXPECT_EQ(b.link.ProbeDisconnect(), c.expected) << c.name;
    EXPECT_EQ(b.port.sent, c.sent) << c.name;
}

// A four-byte reply starting "SL" is accepted whatever its last two bytes are. Silence, three
// bytes or a wrong prefix give three attempts and then the matching code.
INSTANTIATE_TEST_SUITE_P(
    ProbeDisconnect, Disconnect,
    ::testing::Values(DisconnectCase{"released", "SL\r\n", LinkOk, "SL"},
                      DisconnectCase{"any two trailing bytes", "SLxy", LinkOk, "SL"},
                      DisconnectCase{"silent", "", LinkNoReply, "SLSLSL"},
                      DisconnectCase{"three bytes", "SL\r", LinkNoReply, "SLSLSL"},
                      DisconnectCase{"wrong", "XX\r\n", LinkWrongReply, "SLSLSL"}),
    CaseName());

// The release has no escape step and no one-second wait, so a silent probe costs exactly 3 × 2 s.
TEST(ProbeDisconnect, SilentProbeTakesThreeTimesTwoSeconds) {
    Bench b;
    b.probe.silent = true;
    EXPECT_EQ(b.link.ProbeDisconnect(), LinkNoReply);
    EXPECT_GE(b.clock.time, 6000ms);
    EXPECT_LT(b.clock.time, 6000ms + 10ms);
}

// A waiting read that gets fewer bytes than asked returns the text "TimeOut" after 3 s and sets
// TimeOutFlag. It leaves the bytes in the port, so a later read still gets "abc".
TEST(ComPortReadStr, WaitingReadTimesOutAfterThreeSecondsAndLeavesTheBytes) {
    Bench b;
    b.port.reply("abc", 10ms);
    EXPECT_EQ(b.link.ComPortReadStr(4, true), "TimeOut");
    EXPECT_TRUE(b.link.TimeOutFlag);
    EXPECT_GE(b.clock.time, 3000ms);
    EXPECT_LT(b.clock.time, 3000ms + 2ms);
    EXPECT_EQ(b.port.InputCount(), 3u);
    EXPECT_EQ(b.link.ReadStr(3), "abc");
}

TEST(ComPortReadStr, WaitingReadReturnsOnceTheCountIsThere) {
    Bench b;
    // The first byte arrives at 200 ms and then one arrives every 1 ms. The fourth byte is
    // therefore due at 203 ms, the read returns, and two bytes remain.
    b.port.reply("abcdef", 200ms, 1ms);
    EXPECT_EQ(b.link.ComPortReadStr(4, true), "abcd");
    EXPECT_FALSE(b.link.TimeOutFlag);
    EXPECT_LT(b.clock.time, 210ms);
    EXPECT_EQ(b.port.pending(), 2u);
}

// A port that can sleep until the bytes come: the link sleeps on it instead of polling it
// every millisecond, and still turns the window's events every slice.
TEST(ComPortReadStr, WaitingReadSleepsOnAPortThatCanWait) {
    Bench b;
    b.port.canWait = true;
    b.port.reply("abcdef", 2000ms, 1ms);
    EXPECT_EQ(b.link.ComPortReadStr(4, true), "abcd");
    // The fourth byte arrives at 2000 + 3 ms and the read ends exactly then. idles at zero shows
    // the link never fell back to polling sleeps. The two bounds show one port wait and at least
    // one pump per 20 ms slice.
    EXPECT_EQ(b.clock.time, 2003ms);
    EXPECT_EQ(b.clock.idles, 0);
    EXPECT_LE(b.port.portWaits, 2000 / 20 + 1);
    EXPECT_GE(b.clock.pumps, 2000 / 20) << "the waits keep the interface alive";
}

TEST(ComPortReadStr, WaitingReadOnAPortThatCanWaitStillTimesOut) {
    Bench b;
    b.port.canWait = true;
    b.port.reply("abc", 10ms);
    EXPECT_EQ(b.link.ComPortReadStr(4, true), "TimeOut");
    EXPECT_TRUE(b.link.TimeOutFlag);
    EXPECT_EQ(b.clock.time, 3000ms);
    EXPECT_EQ(b.clock.idles, 0);
}

// A direct read ends after 100 ms without a new byte. The seventh byte arrives at 6 ms, so the
// read ends at 106 ms with all seven bytes.
TEST(ComPortReadStr, DirectReadReturnsWhatCameAfterAHundredMillisecondsOfSilence) {
    Bench b;
    b.port.reply("1234567", 0ms, 1ms);
    EXPECT_EQ(b.link.ComPortReadStr(25, false), "1234567");
    EXPECT_EQ(b.clock.time, 6ms + 100ms);
}

// The total time-out is 100 ms per requested byte plus 1000 ms, so 25 bytes give 3500 ms. A direct
// read that times out leaves TimeOutFlag clear.
TEST(ComPortReadStr, DirectReadOfNothingEndsAtTheTotalTimeOut) {
    Bench b;
    EXPECT_EQ(b.link.ComPortReadStr(25, false), "");
    EXPECT_EQ(b.clock.time, 100ms * 25 + 1000ms);
    EXPECT_FALSE(b.link.TimeOutFlag);
}

TEST(ComPortReadStr, SlowTrickleEndsAtTheTotalTimeOut) {
    Bench b;
    // A late first byte, then one every 90 ms (never tripping the interval time-out):
    // 100 ms x 20 + 1000 ms after the start the read ends with what came.
    b.port.reply(std::string(50, 'x'), 2900ms, 90ms);
    // The limit is 100 ms × 20 + 1000 ms = 3000 ms. Bytes arrive at 2900 and 2990 ms, and the
    // third would come at 3080 ms, so only two are returned.
    EXPECT_EQ(b.link.ReadStr(20), "xx");
    EXPECT_EQ(b.clock.time, 100ms * 20 + 1000ms);
}

TEST(Link, DelayPassesTheTimeWhilePumpingEvents) {
    Bench b;
    // Delay moves the virtual clock by exactly the requested milliseconds and pumps events at
    // least once per millisecond.
    b.link.Delay(3000);
    EXPECT_EQ(b.clock.time, 3000ms);
    EXPECT_GE(b.clock.pumps, 3000);
}

TEST(Link, FlushDiscardsEverythingButGivesUpOnAProbeThatNeverStops) {
    Bench b;
    b.port.reply(std::string(10000, 'x'));
    b.clock.time += 1ms;
    b.link.ComPortFlush();
    EXPECT_EQ(b.port.InputCount(), 0u);

    Bench streaming;
    // At 500 µs per byte the stream lasts 50 s. The flush must stop on its own well before that,
    // here within 4 s.
    streaming.port.reply(std::string(100000, 'x'), 0ms, 500us); // 50 s of bytes
    streaming.clock.time += 1ms;
    streaming.link.ComPortFlush();
    EXPECT_LT(streaming.clock.time, 4s);
}

TEST(Link, WriteSendsTheBytesAsTheyAre) {
    Bench b;
    b.link.ComPortWriteStr("RH");
    // The length argument keeps the leading NUL. Writes must pass NUL and ESC bytes through
    // unchanged.
    b.link.ComPortWriteStr(std::string("\x00\x1B", 2));
    EXPECT_EQ(b.port.sent, std::string("RH\x00\x1B", 4));
}

TEST(Link, ModemLinkStopsAndRestartsTheIdleTimerInsteadOfOpeningThePort) {
    Bench b;
    std::vector<bool> timer;
    // With ConnectionType 1, openLink and closeLink stop and then restart the online timer in that
    // order. The serial port is never opened.
    b.link.ConnectionType = 1;
    b.link.onlineTimer = [&](bool running) { timer.push_back(running); };
    b.link.openLink();
    b.link.closeLink();
    EXPECT_EQ(timer, (std::vector<bool>{false, true}));
    EXPECT_EQ(b.port.opens, 0);
}

TEST(Link, MessagesForTheTwoErrorCodes) {
    // text() maps each error code to its fixed user message, and the handshake and reading code
    // show these messages.
    const LinkMessages m;
    EXPECT_EQ(m.text(LinkNoReply), "Pas de réponse.\n\rVérifiez que la sonde est connectée");
    EXPECT_EQ(m.text(LinkWrongReply), "Réponse incorrecte. Recommencer la");
}

} // namespace
