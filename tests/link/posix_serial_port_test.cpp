// The command-line tool's serial port on a real pseudo-terminal: the exclusive flag it sets
// while open, a line hung up under it, and its waits for bytes that come in pieces.
#include "link/posix_serial_port.h"
#include "support/pseudo_terminal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

using namespace talvex;
using namespace std::chrono_literals;

namespace {

// A line whose far end the test holds as the probe.
class Line : public talvex::testing::PseudoTerminal {
public:
    // The terminal's exclusive flag, read through the test's own opening.
    int exclusive() const {
        int flag = -1;
        EXPECT_EQ(::ioctl(slave(), TIOCGEXCL, &flag), 0);
        return flag;
    }
};

TEST(PosixSerialPort, HoldsTheLineExclusiveOnlyWhileOpen) {
    Line line;
    PosixSerialPort port(line.path());
    port.Open();
    EXPECT_EQ(line.exclusive(), 1);
    port.Close();
    EXPECT_EQ(line.exclusive(), 0) << "a later opening by another user would be refused";
    // Another command of an unprivileged user opens the port after this one.
    const int again = ::open(line.path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    EXPECT_GE(again, 0) << std::strerror(errno);
    if (again >= 0)
        ::close(again);
}

TEST(PosixSerialPort, ThePortDestroyedOpenLeavesTheLineShareable) {
    Line line;
    {
        PosixSerialPort port(line.path());
        port.Open();
    }
    EXPECT_EQ(line.exclusive(), 0);
}

// Every way of reading a hung-up line raises the serial error at once, instead of reading
// it as a silent probe until a time-out.
TEST(PosixSerialPort, AHungUpLineIsAnErrorForEveryRead) {
    for (int way = 0; way < 3; ++way) {
        Line line;
        PosixSerialPort port(line.path());
        port.SetTimeOuts(ReadTimeOuts::fromMilliseconds(100));
        port.Open();
        line.closeMaster();
        const auto start = std::chrono::steady_clock::now();
        if (way == 0)
            EXPECT_THROW(port.ReadStr(1), EComError);
        else if (way == 1)
            EXPECT_THROW(port.InputCount(), EComError);
        else
            EXPECT_THROW(port.WaitForInput(1, 10s), EComError);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << "way " << way;
    }
}

TEST(PosixSerialPort, WaitForInputReturnsOnceTheCountHasCome) {
    Line line;
    PosixSerialPort port(line.path());
    port.Open();
    line.send("ab");
    std::thread probe([&] {
        std::this_thread::sleep_for(50ms);
        line.send("cde");
    });
    EXPECT_TRUE(port.WaitForInput(5, 10s));
    probe.join();
    EXPECT_EQ(port.InputCount(), 5u);
    // Nothing to sleep for: the bytes are there.
    EXPECT_FALSE(port.WaitForInput(3, 10s));
    // More than will come: the wait ends at its bound with what there is.
    EXPECT_TRUE(port.WaitForInput(10, 50ms));
    EXPECT_EQ(port.ReadStr(10), "abcde");
}

TEST(PosixSerialPort, ARecordThatComesInPiecesIsReadWhole) {
    Line line;
    PosixSerialPort port(line.path());
    port.SetTimeOuts(ReadTimeOuts::fromMilliseconds(100));
    port.Open();
    const std::string record = "0123456789abcdefghijklmno";
    line.send(record.substr(0, 10));
    std::thread probe([&] {
        std::this_thread::sleep_for(30ms);
        line.send(record.substr(10, 5));
        std::this_thread::sleep_for(30ms);
        line.send(record.substr(15) + "\n\r");
    });
    EXPECT_EQ(port.ReadStr(25), record);
    probe.join();
    EXPECT_EQ(port.ReadStr(2), "\n\r");
    // A record cut short: the read ends with what came once the line has gone quiet.
    line.send("0123");
    EXPECT_EQ(port.ReadStr(25), "0123");
}

} // namespace
