// Placing and hanging up GSM calls against a scripted modem on a virtual clock: every result
// of ConnexionModem with its call log, the initialisation string and the dial prefix as the
// modem receives them, the 4-byte dial replies, Cancel, serial failures, the hang-up's
// quiet moments, and the modem configuration files.
#include "base/conversion_error.h"
#include "base/ini_file.h"
#include "link/gsm_modem.h"
#include "link/scripted_modem.h"
#include "support/test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::testing;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

struct Bench {
    VirtualClock clock;
    ScriptedProbe port{clock};
    ModemBehaviour modem;
    ProbeBehaviour probe;
    ProbeLink link{port, clock};
    GsmModem gsm{link};
    std::vector<std::string> log;
    bool alarm = false;
    std::string initString;

    Bench() {
        attach_modem(port, clock, modem, probe);
        port.setName("/dev/ttyUSB0");
        gsm.view.log = [this](const std::string& line) { log.push_back(line); };
        gsm.view.clear = [this] { log.clear(); };
        gsm.view.alarm = [this] { alarm = true; };
    }
    int call(const std::string& number = "123") { return gsm.ConnexionModem(initString, number); }
    // The bytes written after the detection's "ATE0\r" and "AT\r".
    std::string sentAfterDetection() const {
        const std::string& s = port.sent;
        const size_t at = s.find("AT\r");
        return at == std::string::npos ? std::string() : s.substr(at + 3);
    }
};

const std::string Opening = "Opening Port /dev/ttyUSB0";
const std::string Closing = "Closing Port /dev/ttyUSB0";

struct CallCase {
    const char* name;
    std::function<void(ModemBehaviour&)> setUp;
    int result;
    std::vector<std::string> log;
    bool open;           // the port after the call
    const char* sentAfterAt; // what went to the modem after the detection
    bool alarm;
};

class CallResults : public ::testing::TestWithParam<CallCase> {};

TEST_P(CallResults, ResultLogPortAndModemCommands) {
    const CallCase& c = GetParam();
    Bench b;
    c.setUp(b.modem);
    EXPECT_EQ(b.call(), c.result);
    EXPECT_THAT(b.log, ElementsAreArray(c.log));
    EXPECT_EQ(b.port.open, c.open);
    EXPECT_EQ(b.sentAfterDetection(), c.sentAfterAt);
    EXPECT_EQ(b.alarm, c.alarm);
    EXPECT_FALSE(b.link.AbortFlag);
}

const std::vector<std::string> Dialled = {Opening, "Modem detection...", "Initializing Modem...",
                                          "Calling #123"};
std::vector<std::string> dialled(std::initializer_list<std::string> then) {
    std::vector<std::string> all = Dialled;
    all.insert(all.end(), then);
    return all;
}

INSTANTIATE_TEST_SUITE_P(
    ConnexionModem, CallResults,
    ::testing::Values(
        CallCase{"connected", [](ModemBehaviour&) {}, ModemConnected,
                 dialled({"*** Connection established ***"}), true, "ATDT123\r", false},
        CallCase{"no_modem", [](ModemBehaviour& m) { m.silent = true; }, ModemNotFound,
                 {Opening, "Modem detection...", "*** Error : Local Modem not found ***"}, false,
                 "", false},
        // The modem's own words follow a reply that is not understood.
        CallCase{"reply_without_ok", [](ModemBehaviour& m) { m.atReply = "\r\nERROR\r\n"; },
                 ModemNoOk,
                 {Opening, "Modem detection...", "*** Error : Local Modem not found ***",
                  "Modem reply : ERROR", Closing},
                 false, "", false},
        // Cleared, then the three warning lines in red bold, then the port closes.
        CallCase{"no_answer", [](ModemBehaviour& m) { m.dialReply = ""; }, ModemNoAnswer,
                 {"*** Error : No answer.              ***",
                  "*** GSM may be in power saving mode ***",
                  "*** Try again later...              ***", Closing},
                 false, "ATDT123\rATH\r", true},
        CallCase{"busy", [](ModemBehaviour& m) { m.dialReply = "\r\nBUSY\r\n"; }, ModemBusy,
                 dialled({"*** Error : Busy ***", Closing}), false, "ATDT123\rATH\r", false},
        // Read as its first 4 bytes, CR LF "NO".
        CallCase{"no_carrier", [](ModemBehaviour& m) { m.dialReply = "\r\nNO CARRIER\r\n"; },
                 ModemNoDialtone, dialled({"*** Error : No dialtone ***", Closing}), false,
                 "ATDT123\rATH\r", false},
        CallCase{"no_dialtone", [](ModemBehaviour& m) { m.dialReply = "\r\nNO DIALTONE\r\n"; },
                 ModemNoDialtone, dialled({"*** Error : No dialtone ***", Closing}), false,
                 "ATDT123\rATH\r", false},
        CallCase{"error_reply", [](ModemBehaviour& m) { m.dialReply = "\r\nERROR\r\n"; },
                 ModemCancelled,
                 dialled({"*** Error : Unknown ***", "Modem reply : ERROR", Closing}), false,
                 "ATDT123\rATH\r", false},
        // The modem's words, control bytes made visible, line ends folded.
        CallCase{"garbled_reply",
                 [](ModemBehaviour& m) { m.dialReply = "\r\nRING\x1b[2J\r\n\r\nX"; },
                 ModemCancelled,
                 dialled({"*** Error : Unknown ***", "Modem reply : RING\\x1B[2J X", Closing}),
                 false, "ATDT123\rATH\r", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConnexionModem, ModemDetectionWaitsForTenThenSixBytes) {
    Bench b;
    b.call();
    // "ATE0" comes back as its echo and OK (11 bytes): the 10 the detection waits for are
    // there at once; then "AT" and its 6-byte OK.
    EXPECT_THAT(b.modem.lines, ElementsAre("ATE0", "AT", "ATDT123"));
    EXPECT_EQ(b.port.sent.substr(0, 9), "ATE0\rAT\r" + std::string("A"));
    EXPECT_LT(b.modem.writtenAt("AT\r"), 1s);
}

TEST(ConnexionModem, SilentModemCostsTwoTwoSecondWaits) {
    Bench b;
    b.modem.silent = true;
    EXPECT_EQ(b.call(), ModemNotFound);
    EXPECT_EQ(b.modem.writtenAt("AT\r"), 2s);
    EXPECT_GE(b.clock.time, 4s);
    EXPECT_LT(b.clock.time, 4s + 100ms);
}

TEST(ConnexionModem, InitialisationStringGoesOneCharacterAtATimeWithARepliedCarriageReturn) {
    Bench b;
    b.initString = "AT&F;ATS0=0";
    b.modem.latency = 300ms; // each command's OK comes 0.3 s after its carriage return
    ASSERT_EQ(b.call(), ModemConnected);
    std::vector<std::string> writes;
    size_t first = 0;
    while (b.modem.writes[first].bytes != "AT\r")
        ++first;
    for (size_t i = first + 1; b.modem.writes[i].bytes.rfind("ATDT", 0) != 0; ++i)
        writes.push_back(b.modem.writes[i].bytes);
    EXPECT_THAT(writes,
                ElementsAre("A", "T", "&", "F", "\r", "A", "T", "S", "0", "=", "0", "\r"));
    // The second command starts only once the first one's reply is in.
    const Micros firstCr = b.modem.writtenAt("\r", first + 1);
    const Micros secondCommand = b.modem.writtenAt("S", first + 1);
    EXPECT_GE(secondCommand - firstCr, 300ms);
    EXPECT_EQ(b.initString, "AT&F;ATS0=0;");
    EXPECT_THAT(b.modem.lines, ElementsAre("ATE0", "AT", "AT&F", "ATS0=0", "ATDT123"));
}

// After "AT&F" the modem echoes "ATE0" until the command ends: the 6 bytes awaited after it
// are mostly echo, and the rest of its reply, then of the next one, come on a 19200-baud
// line after the flushes. The dialling waits for a quiet line, so that its reply is not
// read from those leftovers (a call taken for failed while the modem places it).
TEST(ConnexionModem, LateBytesOfAnEchoingModemAreNotTakenForTheDialReply) {
    Bench b;
    b.initString = "AT&F;ATE0;ATS0=0";
    b.modem.factoryEcho = true;
    b.modem.byteTime = 521us;
    EXPECT_EQ(b.call(), ModemConnected);
    EXPECT_EQ(b.log.back(), "*** Connection established ***");
    EXPECT_THAT(b.modem.lines, ElementsAre("ATE0", "AT", "AT&F", "ATE0", "ATS0=0", "ATDT123"));
}

// "AT&F" turns the echo back on, so the modem echoes the dialling before it answers: the
// reply is read after the echo, and the example string of the settings connects.
struct EchoedDial {
    const char* name;
    std::string dialReply;
    int result;
    std::string logged;
};
class EchoingModem : public ::testing::TestWithParam<EchoedDial> {};

TEST_P(EchoingModem, TheDialReplyIsReadAfterTheEchoOfTheDialling) {
    Bench b;
    b.initString = "AT&F;ATS0=0";
    b.modem.factoryEcho = true;
    b.modem.dialReply = GetParam().dialReply;
    EXPECT_EQ(b.call(), GetParam().result);
    ASSERT_GE(b.modem.lines.size(), 5u);
    EXPECT_THAT(std::vector<std::string>(b.modem.lines.begin(), b.modem.lines.begin() + 5),
                ElementsAre("ATE0", "AT", "AT&F", "ATS0=0", "ATDT123"));
    EXPECT_THAT(b.log, ::testing::Contains(GetParam().logged));
    EXPECT_THAT(b.log, ::testing::Not(::testing::Contains("*** Error : Unknown ***")));
}

INSTANTIATE_TEST_SUITE_P(
    ConnexionModem, EchoingModem,
    ::testing::Values(EchoedDial{"connected", "\r\nCONNECT 9600\r\n", ModemConnected,
                                 "*** Connection established ***"},
                      EchoedDial{"busy", "\r\nBUSY\r\n", ModemBusy, "*** Error : Busy ***"},
                      EchoedDial{"no_answer", "", ModemNoAnswer,
                                 "*** Error : No answer.              ***"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConnexionModem, EmptyInitialisationStringSendsNothingBeforeTheDialling) {
    Bench b;
    ASSERT_EQ(b.call(), ModemConnected);
    EXPECT_EQ(b.sentAfterDetection(), "ATDT123\r");
    EXPECT_EQ(b.initString, "");
    EXPECT_EQ(completed_init_string("ATZ;"), "ATZ;");
}

struct PrefixCase {
    bool on;
    const char* log;
    const char* sent;
};
class DialPrefix : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(DialPrefix, LogAndDialledNumber) {
    Bench b;
    ASSERT_EQ(b.call(dial_number("123", GetParam().on, "0")), ModemConnected);
    EXPECT_EQ(b.log[3], GetParam().log);
    EXPECT_EQ(b.sentAfterDetection(), GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(ConnexionModem, DialPrefix,
                         ::testing::Values(PrefixCase{true, "Calling #0123", "ATDT0123\r"},
                                           PrefixCase{false, "Calling #123", "ATDT123\r"}));

TEST(ReadModem, FourByteDialRepliesLeaveTheRestBuffered) {
    for (const auto& [reply, read] : {std::pair<std::string, std::string>{"\r\nNO CARRIER\r\n", "\r\nNO"},
                                      {"\r\nCONNECT 9600\r\n", "\r\nCO"}}) {
        Bench b;
        b.port.Open();
        b.port.reply(reply, 5s);
        EXPECT_EQ(b.gsm.ReadModem(30000, 4), read);
        EXPECT_EQ(b.port.InputCount(), reply.size() - 4);
    }
}

TEST(ReadModem, TimeOutCancelAndAForgottenEarlierCancel) {
    Bench b;
    b.port.Open();
    EXPECT_EQ(b.gsm.ReadModem(2000, 6), "TimeOut");
    EXPECT_EQ(b.clock.time, 2s);
    EXPECT_TRUE(b.link.TimeOutFlag);

    // A Cancel pressed before the wait starts is forgotten: the wait clears the flag.
    b.link.AbortFlag = true;
    b.port.reply("\r\nOK\r\n", 100ms);
    EXPECT_EQ(b.gsm.ReadModem(2000, 6), "\r\nOK\r\n");

    const Micros start = b.clock.time;
    b.clock.onPump = [&] {
        if (b.clock.time >= start + 500ms)
            b.link.AbortFlag = true;
    };
    EXPECT_EQ(b.gsm.ReadModem(2000, 6), "Cancelled");
    EXPECT_LT(b.clock.time, start + 600ms);
}

struct CancelCase {
    const char* name;
    const char* pressedAfter; // Annuler is pressed in the wait that follows this write
    const char* sent;
};
class CancelledCall : public ::testing::TestWithParam<CancelCase> {};

// Annuler hangs up and closes the port, wherever the call is. During the modem detection
// and the initialisation the Cancel is kept too: the dialling never starts.
TEST_P(CancelledCall, HangsUpClosesThePortAndEndsAtOnce) {
    Bench b;
    b.initString = "ATS0=0";
    Micros pressed = -1s;
    b.clock.onPump = [&] {
        if (pressed < 0s && !b.modem.writes.empty() &&
            b.modem.writes.back().bytes == GetParam().pressedAfter) {
            pressed = b.clock.time;
            b.link.AbortFlag = true;
        }
    };
    EXPECT_EQ(b.call(), ModemCancelled);
    EXPECT_THAT(std::vector<std::string>(b.log.end() - 2, b.log.end()),
                ElementsAre("*** Connection Cancelled ***", Closing));
    EXPECT_FALSE(b.port.open);
    EXPECT_EQ(b.port.sent, GetParam().sent);
    EXPECT_FALSE(b.link.AbortFlag);
    EXPECT_LT(b.clock.time - pressed, 2100ms);
}

INSTANTIATE_TEST_SUITE_P(
    ConnexionModem, CancelledCall,
    ::testing::Values(CancelCase{"during_detection", "ATE0\r", "ATE0\rATH\r"},
                      CancelCase{"during_at", "AT\r", "ATE0\rAT\rATH\r"},
                      CancelCase{"during_initialisation", "\r", "ATE0\rAT\rATS0=0\rATH\r"},
                      CancelCase{"during_dialling", "ATDT123\r",
                                 "ATE0\rAT\rATS0=0\rATDT123\rATH\r"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConnexionModem, CancelDuringTheDiallingWaitsTwoSecondsAfterTheHangUp) {
    Bench b;
    b.modem.dialReply = "";
    b.clock.onPump = [&] {
        if (b.clock.time >= 12s)
            b.link.AbortFlag = true;
    };
    EXPECT_EQ(b.call(), ModemCancelled);
    const Micros hangUp = b.modem.writtenAt("ATH\r");
    EXPECT_GE(hangUp, 12s);
    EXPECT_LT(hangUp, 12s + 10ms);
    EXPECT_GE(b.clock.time - hangUp, 2s);
    EXPECT_LT(b.clock.time - hangUp, 2s + 10ms);
}

TEST(ConnexionModem, SerialFailuresCloseThePortLogTheErrorAndReachTheCaller) {
    {
        Bench b;
        b.port.failOpen = true;
        EXPECT_THROW(b.call(), EComError);
        EXPECT_THAT(b.log, ElementsAre(Opening, "*** Error : Périphérique introuvable ***"));
        EXPECT_FALSE(b.port.open);
    }
    {
        Bench b; // the modem unplugged while it dials
        b.port.failFrom = 5s;
        EXPECT_THROW(b.call(), EComError);
        EXPECT_THAT(b.log, ElementsAre(Opening, "Modem detection...", "Initializing Modem...",
                                       "Calling #123", "*** Error : Erreur d'entrée/sortie ***",
                                       Closing));
        EXPECT_FALSE(b.port.open);
        EXPECT_FALSE(b.link.AbortFlag);
    }
}

// An established call to hang up.
struct Online : Bench {
    Online() {
        EXPECT_EQ(call(), ModemConnected);
        log.clear();
    }
};

TEST(DeconnexionModem, EscapesAfterAQuietSecondThenHangsUp) {
    Online b;
    b.clock.time += 40s; // idle since the call
    const size_t before = b.modem.writes.size();
    const Micros start = b.clock.time;
    EXPECT_EQ(b.gsm.DeconnexionModem(), 0);
    EXPECT_EQ(b.modem.writtenAt("+++", before), start);
    EXPECT_EQ(b.modem.writtenAt("ATH\r", before), start + 1s);
    EXPECT_EQ(b.modem.escapes, 1);
    EXPECT_FALSE(b.port.open);
    EXPECT_THAT(b.log, ElementsAre("Hanging Up Modem", Closing, "*** Connection closed ***"));
}

TEST(DeconnexionModem, RightAfterAProbeCommandWaitsForTheQuietSecondFirst) {
    Online b;
    b.link.ComPortWriteStr("SL"); // the probe's release, just now
    const Micros last = b.clock.time;
    const size_t before = b.modem.writes.size();
    b.gsm.DeconnexionModem();
    const Micros escape = b.modem.writtenAt("+++", before);
    EXPECT_GE(escape, last + 1s);
    EXPECT_LT(escape, last + 1s + 10ms);
}

TEST(DeconnexionModem, UnansweredHangUpStillClosesThePort) {
    Online b;
    b.modem.hangUpReply = "";
    b.clock.time += 40s;
    const Micros start = b.clock.time;
    EXPECT_EQ(b.gsm.DeconnexionModem(), 1);
    EXPECT_FALSE(b.port.open);
    EXPECT_EQ(b.log.back(), "*** Connection closed ***");
    EXPECT_EQ(b.clock.time, start + 3s); // one second after "+++", two waiting for "OK"
}

TEST(DeconnexionModem, LineThatFailedIsClosedAndTheErrorReachesTheCaller) {
    Online b;
    b.port.failFrom = b.clock.time;
    EXPECT_THROW(b.gsm.DeconnexionModem(), EComError);
    EXPECT_FALSE(b.port.open);
    EXPECT_THAT(b.log, ElementsAre("Hanging Up Modem", "*** Error : Erreur d'entrée/sortie ***",
                                   Closing, "*** Connection closed ***"));
}

TEST(ModemFile, CommandUnderModemKeepsTheRestOfTheFile) {
    ScratchDir dir;
    const fs::path file = dir / "wavecom.rtc";
    write_modem_file(file, "AT&F;ATS0=0");
    EXPECT_EQ(read_bytes(file), "[Modem]\r\nCommand=AT&F;ATS0=0\r\n");
    EXPECT_EQ(read_modem_file(file), "AT&F;ATS0=0");

    write_bytes(file, crlf_lines({"[Info]", "Model=Wavecom", "[Modem]", "Command=ATZ"}));
    write_modem_file(file, "AT+CBST=7");
    EXPECT_EQ(read_modem_file(file), "AT+CBST=7");
    EXPECT_EQ(IniFile(file).readString("Info", "Model", ""), "Wavecom");

    write_bytes(dir / "other.rtc", crlf_lines({"[Info]", "Model=Siemens"}));
    EXPECT_EQ(read_modem_file(dir / "other.rtc"), "");
    EXPECT_THROW(write_modem_file(dir / "no" / "such" / "folder.rtc", "AT"), ConversionError);
}

} // namespace
