// The probe clock before an initialisation, on a scripted probe and a virtual clock: the
// menu command's reading of the clock, the clock window's fields, "Conserver" and
// "Modifier" with their "SD"/"ST" bytes and the start entries they write.
#include "data/bm2_file.h"
#include "link/parameter_probe.h"
#include "link/probe_clock.h"
#include "link/reading.h"
#include "support/test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::testing;
using namespace std::chrono_literals;

namespace {

using Bench = ParameterBench;

CivilDateTime at(int year, int month, int day, int hour, int minute) {
    CivilDateTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    return t;
}

std::vector<std::string> start_entries(const ProbeHeader& h) {
    std::vector<std::string> values;
    for (int i = entry::StartYear; i <= entry::StartMinute; ++i)
        values.push_back(h.value(i));
    return values;
}

TEST(ProbeClockReading, ConnectsReadsDateAndTimeAsSentAndReleases) {
    Bench b;
    b.behaviour.rdReply = "\r\n12/03/20\r\n";
    b.behaviour.rtReply = "\r\n10:30\r\n";
    const ClockReading reading = read_probe_clock(b.link, b.hooks);
    EXPECT_TRUE(reading.ok());
    EXPECT_EQ(reading.clock.date, "12/03/20");
    EXPECT_EQ(reading.clock.time, "10:30");
    EXPECT_EQ(b.port.sent, Esc + "SLIDRDRTSL");
    // "RD" and "RT" are read directly: 2 bytes, the text, 2 bytes.
    EXPECT_EQ(b.port.from("RD"),
              (std::vector<std::string>{"> RD", "<d 2: \r\n", "<d 8: 12/03/20", "<d 2: \r\n",
                                        "> RT", "<d 2: \r\n", "<d 5: 10:30", "<d 2: \r\n", "> SL",
                                        "<w 4: SL\r\n"}));
    EXPECT_TRUE(b.notices.empty());
    EXPECT_FALSE(b.port.open);
}

// Every probe command connects the same way: a port that cannot be opened is told with the
// system's reason, a probe that does not answer with the link's message.
TEST(ProbeClockReading, APortThatCannotBeOpenedIsToldWithItsReason) {
    Bench b;
    b.port.failOpen = true;
    const ClockReading reading = read_probe_clock(b.link, b.hooks);
    EXPECT_FALSE(reading.ok());
    ASSERT_EQ(b.notices.size(), 1u);
    EXPECT_EQ(b.notices[0].text, PortOpenFailedMessage);
    EXPECT_EQ(b.notices[0].detail, "Périphérique introuvable");
    EXPECT_EQ(b.port.sent, "");
    // Told once: what the callers tell as a failure on the line is left empty.
    EXPECT_EQ(reading.serialError, "");

    Bench silent;
    silent.behaviour.silent = true;
    EXPECT_FALSE(read_probe_clock(silent.link, silent.hooks).ok());
    ASSERT_EQ(silent.notices.size(), 1u);
    EXPECT_EQ(silent.notices[0].text, silent.hooks.messages.text(LinkNoReply));
    EXPECT_FALSE(silent.port.open);
}

TEST(ProbeClockReading, SetFirstSendsSdAndStThenReadsTheClockBack) {
    Bench b;
    const CivilDateTime wanted = at(2020, 3, 12, 10, 30);
    const ClockReading reading = read_probe_clock(b.link, b.hooks, &wanted);
    EXPECT_TRUE(reading.ok());
    EXPECT_EQ(b.port.sent, Esc + "SLID" + "SD120320ST1030" + "RDRT" + "SL");
    EXPECT_EQ(b.probe.clockDate, "120320");
    EXPECT_EQ(b.probe.clockTime, "1030");
}

TEST(ProbeClockReading, ConnectionAndReleaseFailuresAreTold) {
    {
        Bench b;
        b.behaviour.silent = true;
        const ClockReading reading = read_probe_clock(b.link, b.hooks);
        EXPECT_FALSE(reading.ok());
        EXPECT_EQ(b.texts(), std::vector<std::string>{NoReplyMessage});
        EXPECT_EQ(b.port.sent, Esc + "SLIDIDID");
        EXPECT_FALSE(b.port.open);
    }
    {
        Bench b;
        b.behaviour.slReply = "XX\r\n";
        const ClockReading reading = read_probe_clock(b.link, b.hooks);
        EXPECT_FALSE(reading.ok());
        EXPECT_EQ(reading.disconnectCode, LinkWrongReply);
        EXPECT_EQ(b.texts(), std::vector<std::string>{WrongReplyMessage});
    }
}

// The menu command absorbs a serial failure without a message, but the port is closed.
TEST(ProbeClockReading, APortFailureEndsTheExchangeSilentlyWithThePortClosed) {
    Bench b;
    auto wired = b.port.onWrite;
    b.port.onWrite = [&](const std::string& bytes) {
        wired(bytes);
        if (bytes == "RD")
            b.port.failFrom = b.clock.time;
    };
    const ClockReading reading = read_probe_clock(b.link, b.hooks);
    EXPECT_FALSE(reading.ok());
    EXPECT_FALSE(reading.serialError.empty());
    EXPECT_TRUE(b.notices.empty());
    EXPECT_FALSE(b.port.open);
    EXPECT_EQ(b.port.closes, 1);
}

TEST(ClockFields, SdAndStBytesOfTheWorkedExample) {
    const CivilDateTime t = at(2020, 3, 12, 10, 30);
    EXPECT_EQ(clock_date_digits(t), "120320");
    EXPECT_EQ(clock_time_digits(t), "1030");
    EXPECT_EQ(clock_date_text(t), "12/03/20");
    EXPECT_EQ(clock_time_text(t), "10:30");
    EXPECT_EQ(clock_date_digits(at(2009, 1, 5, 8, 5)), "050109");
    EXPECT_EQ(clock_time_digits(at(2009, 1, 5, 8, 5)), "0805");
}

TEST(ClockFields, StartEntriesLoseTwoThousandOnlyAfterNineteenNinetyNine) {
    ProbeHeader h = example_header();
    set_start_entries(h, at(2020, 3, 12, 10, 30));
    EXPECT_EQ(start_entries(h), (std::vector<std::string>{"20", "3", "12", "10", "30"}));
    set_start_entries(h, at(1999, 12, 31, 0, 5));
    EXPECT_EQ(start_entries(h), (std::vector<std::string>{"1999", "12", "31", "0", "5"}));
    set_start_entries(h, at(2000, 1, 1, 23, 59));
    EXPECT_EQ(start_entries(h), (std::vector<std::string>{"0", "1", "1", "23", "59"}));
}

TEST(ClockFields, AFieldThatIsNotADateOrATimeIsRefusedByName) {
    struct Case {
        const char* date;
        const char* time;
        const char* refusal; // empty: accepted
    };
    for (const Case& c : {Case{"12/03/20", "10:30", ""}, Case{"12/03/20", " 9:05", ""},
                          Case{"31/02/20", "10:30", ProbeDateRefusedMessage},
                          Case{"__/__/__", "10:30", ProbeDateRefusedMessage},
                          Case{"12/13/20", "10:30", ProbeDateRefusedMessage},
                          Case{"12/03/20", "24:00", ProbeTimeRefusedMessage},
                          Case{"12/03/20", "10:60", ProbeTimeRefusedMessage},
                          Case{"12/03/20", "__:__", ProbeTimeRefusedMessage}}) {
        Notice refusal{NoticeKind::Information, "", ""};
        const auto clock = read_clock_fields(c.date, c.time, refusal);
        EXPECT_EQ(clock.has_value(), *c.refusal == '\0') << c.date << " " << c.time;
        EXPECT_EQ(refusal.text, c.refusal) << c.date << " " << c.time;
        if (*c.refusal) {
            EXPECT_EQ(refusal.detail, c.refusal == ProbeDateRefusedMessage ? c.date : c.time);
        }
    }
    Notice refusal;
    const auto clock = read_clock_fields("12/03/20", " 9:05", refusal);
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->hour, 9);
    EXPECT_EQ(clock->minute, 5);
}

TEST(ClockWindowActions, ModifierSendsTheWorkedExampleThenReadsTheHeaderWithItsStart) {
    Bench b;
    const StartHeader out =
        read_header_for_initialisation(b.link, b.headerFile, at(2020, 3, 12, 10, 30), true, b.hooks);
    ASSERT_TRUE(out.read);
    EXPECT_EQ(b.port.sent, Esc + "SLID" + "SD" + "120320" + "ST" + "1030" + "RH" + "SL");
    // Each reply of "SD" and "ST" is read directly, 2 bytes at a time, and not examined.
    EXPECT_EQ(b.port.between("SD", "RH"),
              (std::vector<std::string>{"> SD", "<d 2: \r\n", "> 120320", "<d 2: \r\n", "> ST",
                                        "<d 2: \r\n", "> 1030", "<d 2: \r\n"}));
    EXPECT_EQ(start_entries(out.header), (std::vector<std::string>{"20", "3", "12", "10", "30"}));
    EXPECT_EQ(out.header.value(entry::ProbeNumber), b.probe.stored.value(entry::ProbeNumber));
    EXPECT_TRUE(b.notices.empty());
    EXPECT_FALSE(b.port.open);
}

TEST(ClockWindowActions, ConserverSendsNoClockButWritesTheStartFromTheProbeFields) {
    Bench b;
    const StartHeader out =
        read_header_for_initialisation(b.link, b.headerFile, at(2021, 7, 4, 6, 0), false, b.hooks);
    ASSERT_TRUE(out.read);
    EXPECT_EQ(b.port.sent, Esc + "SLIDRHSL");
    EXPECT_EQ(start_entries(out.header), (std::vector<std::string>{"21", "7", "4", "6", "0"}));
}

TEST(ClockWindowActions, UnansweredClockRepliesAreNotExaminedAndTheHeaderFollows) {
    Bench b;
    auto wired = b.port.onWrite;
    b.port.onWrite = [&](const std::string& bytes) {
        // Silent to the clock commands, and to their digits.
        if (bytes != "SD" && bytes != "ST" && bytes != "120320" && bytes != "1030")
            wired(bytes);
    };
    const StartHeader out =
        read_header_for_initialisation(b.link, b.headerFile, at(2020, 3, 12, 10, 30), true, b.hooks);
    EXPECT_TRUE(out.read);
    EXPECT_TRUE(b.notices.empty());
}

TEST(ClockWindowActions, NoReplyIsToldWithoutRelease) {
    Bench b;
    b.behaviour.silent = true;
    const StartHeader out =
        read_header_for_initialisation(b.link, b.headerFile, at(2020, 3, 12, 10, 30), true, b.hooks);
    EXPECT_FALSE(out.connected);
    EXPECT_EQ(b.texts(), std::vector<std::string>{NoReplyMessage});
    EXPECT_EQ(b.port.sent, Esc + "SLIDIDID");
    EXPECT_FALSE(b.port.open);
}

TEST(ClockWindowActions, ACorruptHeaderIsWarnedTheProbeReleasedAndNothingOpened) {
    Bench b;
    b.probe.corruptHeader = true;
    const StartHeader out =
        read_header_for_initialisation(b.link, b.headerFile, at(2020, 3, 12, 10, 30), false, b.hooks);
    EXPECT_FALSE(out.read);
    EXPECT_EQ(b.texts(), std::vector<std::string>{HeaderCorruptMessage});
    EXPECT_EQ(b.port.sent, Esc + "SLIDRHSL");
}

TEST(ClockWindowActions, APortFailureWhileSettingTheClockIsPassedOverAndTheEndTold) {
    Bench b;
    auto wired = b.port.onWrite;
    b.port.onWrite = [&](const std::string& bytes) {
        wired(bytes);
        if (bytes == "SD")
            b.port.failFrom = b.clock.time;
    };
    const StartHeader out =
        read_header_for_initialisation(b.link, b.headerFile, at(2020, 3, 12, 10, 30), true, b.hooks);
    EXPECT_FALSE(out.read);
    EXPECT_EQ(b.texts(), std::vector<std::string>{SerialFailureMessage});
    EXPECT_FALSE(b.port.open);
}

} // namespace
