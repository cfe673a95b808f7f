// probe-sim: a simulated radon probe on a pseudo-terminal. It prints the path of the
// terminal to open (as a serial port) and answers the probe's command set: identification,
// header, complete and interval downloads, clock, stop, parameter frames, period, memory
// erase and start. Its header, clock and acquisition persist in a state file, so that what
// one command writes the next reads back. It can pace its bytes at 19200 baud and play a
// few faults of a real line.
#include "modem.h"
#include "parameters.h"
#include "probe_state.h"

#include "base/text_file.h"
#include "config/parameter_image.h"
#include "data/instant.h"
#include "data/standard_header.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <memory>
#include <poll.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>

using namespace probesim;
using namespace talvex;
namespace fs = std::filesystem;
using Micros = std::chrono::microseconds;
using namespace std::chrono_literals;

namespace {

// Set only by the SIGINT/SIGTERM handler; the run loop checks it at the top of each turn, and a
// signal that interrupts poll() brings the loop back to that check through EINTR.
volatile std::sig_atomic_t stopRequested = 0;
void on_signal(int) { stopRequested = 1; }

// Steady-clock microseconds, so the send times in Chunk::notBefore and lineFreeAt_ never jump when
// the wall clock is changed.
Micros now() {
    return std::chrono::duration_cast<Micros>(
        std::chrono::steady_clock::now().time_since_epoch());
}

// Command-line settings; their defaults are the ones stated in the help text.
struct Options {
    fs::path state = "probe-sim.state";
    bool reset = false;
    int firmware = 24;
    // Clamped in main to 0..MemoryCapacity; --advance uses the same limit.
    long measures = 2000;
    long period = 15;
    std::uint32_t seed = 1;
    bool stopped = false;
    // Setting --stopped-days also sets `stopped`; its value is clamped to 0..3650.
    long stoppedDays = 0;
    bool frozenClock = false;
    long advance = 0;
    bool pace = false;
    std::string fault;
    // -1 means no value was given, and each use picks its own default: faultAt() takes the middle
    // of the range for any value of 0 or less, "RH" takes DefaultDifferingEntry for any negative
    // value, and silent-first raises anything below 1 to 1.
    long faultAt = -1;
    Micros search = 400ms;
    fs::path link;
    fs::path frameLog;
    bool verbose = false;
    ModemOptions modem;
};

// Printed by --help, followed by ModemHelp.
const char* Help =
    R"(Usage: probe-sim [OPTIONS]

A simulated radon probe on a pseudo-terminal. Prints the terminal's path on the first line
of its output; open that path as the serial port (in the application's "Communications"
dialog, or with talvex2-cli read --port PATH). Runs until interrupted.

State (header, clock, acquisition) is kept in the state file and survives restarts:
  --state FILE        state file (default ./probe-sim.state)
  --reset             start from a fresh probe even if the state file exists
A fresh probe (no state file, or --reset) is made from:
  --measures N        measures in memory, the last one now (default 2000, at most 65535)
  --period MIN        acquisition period in minutes, 1 to 240 (default 15)
  --firmware 23|24    firmware version: record layout and sensors (default 24)
  --seed N            seed of the generated values (default 1)
  --stopped           acquisition stopped (the memory does not grow)
  --stopped-days N    acquisition stopped N days ago: the memory ends then, and an
                      interval of the last N days holds no measure (its reply is "E")
Time, on a fresh or a kept probe:
  --advance N         the probe's clock moves on N periods before it answers: a running
                      probe has stored N more measures (time passed between two readings)
  --frozen-clock      the probe's clock stands still (it moves only with --advance or
                      when set), so that a script sees no measure arrive on its own

Line:
  --pace              send at the pace of a 19200-baud line (about 1920 bytes/s)
  --search-ms MS      time the probe searches before an interval download (default 400);
                      then come the interval's lines (a digit first), or "E" alone when
                      it holds no measure
  --link PATH         also make PATH a symbolic link to the terminal
  --verbose           log commands on stderr
  --frame-log FILE    append each parameter frame taken to FILE, one line each: the key, a
                      TAB, then the value bytes in two-digit upper-case hexadecimal separated
                      by spaces (the lines of talvex2-cli write --dry-run)

Faults (--fault MODE, with --fault-at K for the measure where it happens, default the
middle of the download):
  silent        never answers
  silent-first  does not answer the first K connections (ESC), default 1, then answers
  wrong-id      answers the identification with another name
  nak-header    puts a NAK (corrupt mark) in the header
  no-esc        sends the header without its closing ESC, then nothing
  short-record  cuts record K short and goes quiet
  extra-bytes   sends one byte too many after record K
  stall         stops sending before record K (the download waits, then gives up)
  hang-up       hangs up the line before record K (the terminal closes)
  read-back     after parameters are written, "RH" returns entry K changed (default 24,
                PRESS_B2), so that the verification fails
  no-echo       takes the parameter frames without echoing their bytes
  no-erase-marks  sends no "E" mark (nor the "O") while it erases its memory after "SM"

Commands answered: ESC, SL, ID, RH, RF, RI, RD, RT, SD, ST, SS, SH (parameter frames),
SP, SM, SB.
)";

// Turns host bytes (taken straight from the pty master, or passed through the modem) into probe
// commands, and queues the answers as timed chunks that run() writes out, pacing them when asked.
class Simulator {
public:
    // With a modem enabled, every byte in both directions goes through it, and the probe only
    // hears what a call carries.
    Simulator(int master, ProbeState state, Options options)
        : master_(master), st_(std::move(state)), opt_(std::move(options)) {
        if (opt_.modem.enabled)
            attachModem();
    }

    int run();

private:
    // out_ is a FIFO, so a chunk whose time has come still waits behind an earlier chunk that is
    // not yet due.
    struct Chunk {
        std::string bytes;
        Micros notBefore;
    };
    // Tells how the next input bytes are read: as command letters, as digits of an argument, or as
    // parameter frames.
    enum class Mode { Command, RiStart, RiEnd, SetDate, SetTime, SetPeriod, Frames };
    // The kind of download refill() is producing; None when nothing is being streamed.
    enum class Stream { None, Records, Text };

    // The probe's output, not before `notBefore`; behind a modem only what the call carries.
    void sendAt(const std::string& bytes, Micros notBefore) {
        // The modem may carry nothing, for example with no call up; then no chunk is queued.
        const std::string carried = modem_ ? modem_->fromProbe(bytes) : bytes;
        if (!carried.empty())
            out_.push_back({carried, notBefore});
    }
    void send(const std::string& bytes, Micros delay = Micros(0)) { sendAt(bytes, now() + delay); }
    void attachModem();
    // A piece of a download: not before the end of the probe's search.
    void sendStreamed(const std::string& bytes) { sendAt(bytes, std::max(now(), streamNotBefore_)); }
    // A failing save is reported but not thrown, so the simulation carries on with its state held
    // in memory.
    void save() {
        try {
            st_.save(opt_.state);
        } catch (const std::exception& e) {
            std::cerr << "probe-sim: " << e.what() << "\n";
        }
    }
    void log(const std::string& what) {
        if (opt_.verbose)
            std::cerr << "probe-sim: " << what << "\n";
    }
    // With no --fault-at and a range of 1 to 2000, this gives 1 + 1999/2 = 1000.
    long faultAt(long first, long last) const {
        return opt_.faultAt > 0 ? opt_.faultAt : first + (last - first) / 2;
    }

    void onByte(char c);
    void command(const std::string& cmd);
    void frameDone();
    void refill();
    void startStream(Stream kind, long first, long last, Micros notBefore = Micros(0));
    void hangUp();

    int master_;
    ProbeState st_;
    Options opt_;
    std::deque<Chunk> out_;
    // The time at which the simulated 19200-baud line has finished sending the bytes written so
    // far; used only with --pace.
    Micros lineFreeAt_{0};
    Mode mode_ = Mode::Command;
    // cmd_ holds the letters of a two-letter command so far, arg_ the digits of a numeric
    // argument, and frame_ the bytes of the current parameter frame.
    std::string cmd_, arg_, frame_;
    // Counts the ';' characters in frame_; the second one ends the frame.
    int frameSeparators_ = 0;
    // Reset to 0 by each "SH" and handed to store_frame with every frame.
    int lastFrameEntry_ = 0;
    // The day number of the "RI" start date, held until the end date arrives.
    long riStartDay_ = 0;
    Stream stream_ = Stream::None;
    Micros streamNotBefore_{0};
    // next_ is the next record or line index to stream, last_ the final one, and fault_ the index
    // where the chosen fault strikes.
    long next_ = 0, last_ = 0, fault_ = -1;
    bool hungUp_ = false;
    long connections_ = 0; // ESC bytes received: each starts a connection
    std::unique_ptr<Modem> modem_;
};

// Bytes the modem sends to the host are queued directly, without going back through fromProbe();
// bytes it delivers to the probe reach onByte().
void Simulator::attachModem() {
    modem_ = std::make_unique<Modem>(opt_.modem);
    modem_->toHost = [this](const std::string& bytes) { out_.push_back({bytes, now()}); };
    modem_->toProbe = [this](char c) { onByte(c); };
    // out_ is left as it is; only the probe's own state is reset.
    modem_->callEnded = [this] {
        // Whatever the probe was sending is lost with the call; it waits for a command.
        stream_ = Stream::None;
        mode_ = Mode::Command;
        cmd_.clear();
        arg_.clear();
    };
    modem_->log = [this](const std::string& what) { log("modem: " + what); };
}

// Closes the master side; run() stops once it sees hungUp_, and main closes the slave afterwards.
void Simulator::hangUp() {
    log("hanging up");
    ::close(master_);
    master_ = -1;
    hungUp_ = true;
}

// Only records the range: refill() produces the bytes lazily on each turn of run().
void Simulator::startStream(Stream kind, long first, long last, Micros notBefore) {
    stream_ = kind;
    streamNotBefore_ = notBefore;
    next_ = first;
    last_ = last;
    fault_ = faultAt(first, last);
}

// Keeps at most about 16 KiB queued; the count includes every chunk already queued, not only
// download pieces, so a long download is generated a piece at a time as the line drains.
void Simulator::refill() {
    size_t pending = 0;
    for (const Chunk& c : out_)
        pending += c.bytes.size();
    while (stream_ != Stream::None && pending < 16384) {
        // With --fault-at beyond the range, the fault index is never reached and the download ends
        // normally.
        if (next_ > last_) {
            // The end mark of an interval; the first byte when the interval is empty.
            if (stream_ == Stream::Text)
                sendStreamed("E");
            stream_ = Stream::None;
            break;
        }
        // Only stall, hang-up, short-record and extra-bytes act here; every other fault leaves
        // downloads untouched.
        const bool atFault = next_ == fault_;
        if (atFault && opt_.fault == "stall") {
            stream_ = Stream::None;
            break;
        }
        if (atFault && opt_.fault == "hang-up") {
            stream_ = Stream::None;
            hangUp();
            return;
        }
        std::string piece;
        if (stream_ == Stream::Records) {
            const std::string record = st_.record(next_);
            if (atFault && opt_.fault == "short-record") {
                // short-record sends the first 20 bytes of the record and then ends the stream
                // with no line end.
                sendStreamed(record.substr(0, 20));
                stream_ = Stream::None;
                break;
            }
            // Records end with "\n\r"; extra-bytes puts one '!' before that ending.
            piece = record + (atFault && opt_.fault == "extra-bytes" ? "!" : "") + "\n\r";
        } else {
            piece = st_.textLine(next_) + "\n\r";
        }
        sendStreamed(piece);
        pending += piece.size();
        ++next_;
    }
}

// The key is the text before the first ';'.
void Simulator::frameDone() {
    const std::string key = frame_.substr(0, frame_.find(';'));
    store_frame(st_.header, frame_, lastFrameEntry_);
    // Sent after the frame's bytes have been echoed one by one in onByte().
    send("\r\n");
    log("frame " + key);
    if (!opt_.frameLog.empty()) {
        // The value lies between the first separator and the closing one.
        const size_t value = frame_.find(';') + 1;
        std::ofstream(opt_.frameLog, std::ios::app)
            << frame_line(key, frame_.substr(value, frame_.size() - value - 1)) << "\n";
    }
    frame_.clear();
    frameSeparators_ = 0;
    // The PROBE_TYPE frame ends the series: the probe confirms, goes back to commands and saves
    // the header.
    if (key == "PROBE_TYPE") {
        send("OK\r\n\r\n");
        mode_ = Mode::Command;
        save();
    }
}

void Simulator::onByte(char c) {
    // The probe takes a frame by its key and its two separators: between them every byte is
    // the value's, and a raw value may well be 27 (the year 2027, a period of 27 minutes,
    // 2.7 V). ESC starts a new connection anywhere else.
    const bool inFrameValue = mode_ == Mode::Frames && frameSeparators_ == 1;
    // Connections are counted before the silent check, so silent-first also counts the ESC bytes
    // it ignores.
    if (c == '\x1B' && !inFrameValue)
        ++connections_;
    // With the default of 1, every byte is ignored until a second ESC arrives, which makes
    // connections_ 2; that ESC is then answered.
    if (opt_.fault == "silent" ||
        (opt_.fault == "silent-first" && connections_ <= std::max(opt_.faultAt, 1L)))
        return;
    // After this the ESC falls through to the general ESC handling below, which answers ">".
    if (mode_ == Mode::Frames && c == '\x1B' && !inFrameValue) {
        // A new connection: the probe stops taking parameters.
        mode_ = Mode::Command;
        frame_.clear();
        frameSeparators_ = 0;
        save();
    }
    // Each frame byte is echoed unless no-echo is set, and the frame is handled once its second
    // ';' has arrived.
    if (mode_ == Mode::Frames) {
        if (opt_.fault != "no-echo")
            send(std::string(1, c));
        frame_ += c;
        if (c == ';' && ++frameSeparators_ == 2)
            frameDone();
        return;
    }
    // Clearing out_ also drops any answers not yet sent, such as the timed "E" marks queued by
    // "SM".
    if (c == '\x1B') {
        // Stop whatever is being sent and answer with one byte.
        out_.clear();
        stream_ = Stream::None;
        mode_ = Mode::Command;
        cmd_.clear();
        send(">");
        log("ESC");
        return;
    }
    // Non-digits are ignored here. A time needs 4 digits (HHMM), a period 3, and a date 6
    // (DDMMYY).
    if (mode_ != Mode::Command) {
        if (c < '0' || c > '9')
            return;
        arg_ += c;
        const size_t need = mode_ == Mode::SetTime ? 4 : mode_ == Mode::SetPeriod ? 3 : 6;
        if (arg_.size() < need)
            return;
        const std::string a = arg_;
        arg_.clear();
        auto two = [&](size_t at) { return std::stoi(a.substr(at, 2)); };
        const Mode m = mode_;
        mode_ = Mode::Command;
        if (m == Mode::RiStart || m == Mode::RiEnd) {
            // For example "150324" gives two(4) = 24, so year 2024, two(2) = 3 for March, and
            // two(0) = 15 for the day.
            const long day = days_from_civil(2000 + two(4), two(2), two(0));
            if (m == Mode::RiStart) {
                riStartDay_ = day;
                mode_ = Mode::RiEnd;
                send("FIN:");
                return;
            }
            send("\r\n");
            send("Recherche...\r\n");
            send("\r\n");
            // From the first minute of the start day to the last minute of the end day, counted in
            // minutes since day 0.
            const long long from = static_cast<long long>(riStartDay_) * 1440;
            const long long to = (static_cast<long long>(day) + 1) * 1440 - 1;
            const long p = st_.period();
            // These formulas treat measure k as taken at startMinute + k*p. With startMinute 0, p
            // 15 and from 20, (20 + 14)/15 = 2, which is measure 2 at minute 30; kTo is the last k
            // at or before `to`, capped at count().
            const long long kFrom =
                std::max<long long>(1, (from - st_.startMinute + p - 1) / p);
            const long long kTo =
                std::min<long long>(st_.count(), (to - st_.startMinute) / p);
            log("RI " + std::to_string(kFrom) + ".." + std::to_string(kTo));
            // After the search the first byte is the first line's first digit, or the end
            // mark "E" of an empty interval.
            startStream(Stream::Text, static_cast<long>(kFrom), static_cast<long>(kTo),
                        now() + opt_.search);
            // An empty interval leaves nothing to stream, so after the search refill() sends only
            // the "E" mark.
            if (kFrom > kTo)
                next_ = last_ + 1;
        } else if (m == Mode::SetDate) {
            // Setting the date keeps the time of day, and setting the time below keeps the day.
            const long long time = st_.clockMinute() % 1440;
            st_.setClockMinute(static_cast<long long>(days_from_civil(2000 + two(4), two(2), two(0))) *
                                   1440 + time);
            send("\r\n");
            save();
        } else if (m == Mode::SetTime) {
            const long long day = st_.clockMinute() / 1440;
            st_.setClockMinute(day * 1440 + two(0) * 60 + two(2));
            send("\r\n");
            save();
        } else if (m == Mode::SetPeriod) {
            // stoi drops leading zeros, so "015" is stored as "15".
            st_.header.setValue(entry::Period, std::to_string(std::stoi(a)));
            send("\r\n");
            save();
        }
        return;
    }
    if (c < 'A' || c > 'Z') {
        cmd_.clear();
        return;
    }
    cmd_ += c;
    if (cmd_.size() == 2) {
        const std::string cmd = cmd_;
        cmd_.clear();
        command(cmd);
    }
}

void Simulator::command(const std::string& cmd) {
    log(cmd);
    // A two-letter command that is not listed gets no answer.
    if (cmd == "SL") {
        send("SL\r\n");
    } else if (cmd == "ID") {
        send(opt_.fault == "wrong-id" ? "IDTALVEX\r\n" : "IDORVANE\r\n");
    } else if (cmd == "RH") {
        // The measure count is brought up to date before each header read.
        st_.header.setValue(entry::MeasureCount, std::to_string(st_.count()));
        std::string text = "RH\r\n";
        // Each line reads "NN;KEY;VALUE;" and ends in "\n\r"; read-back changes only the value of
        // the chosen entry.
        for (int i = 0; i < HeaderEntryCount; ++i) {
            char index[8];
            std::snprintf(index, sizeof index, "%02d", i);
            const bool differs =
                opt_.fault == "read-back" &&
                i == (opt_.faultAt >= 0 ? opt_.faultAt : DefaultDifferingEntry);
            const std::string value =
                differs ? differing_value(st_.header.value(i)) : st_.header.value(i);
            text += std::string(index) + ";" + st_.header.key(i) + ";" + value + ";\n\r";
            // nak-header places the NAK byte right after entry 20's line.
            if (i == 20 && opt_.fault == "nak-header")
                text += '\x15';
        }
        // The closing ESC marks the end of the header.
        if (opt_.fault != "no-esc")
            text += '\x1B';
        send(text);
    } else if (cmd == "RF") {
        send("RF\r\n");
        // A complete download streams records 1 through count().
        startStream(Stream::Records, 1, st_.count());
    } else if (cmd == "RI") {
        send("\r\n");
        send("DEB:");
        mode_ = Mode::RiStart;
    } else if (cmd == "RD" || cmd == "RT") {
        // The clock minute becomes an instant counted in days, e.g. 2160 minutes is day 1.5, at
        // 12:00.
        const CivilDateTime dt = civil_from_instant(static_cast<double>(st_.clockMinute()) / 1440.0);
        char text[16];
        if (cmd == "RD")
            std::snprintf(text, sizeof text, "%02d/%02d/%02d", dt.day, dt.month, dt.year % 100);
        else
            std::snprintf(text, sizeof text, "%02d:%02d", dt.hour, dt.minute);
        send(std::string("\r\n") + text + "\r\n");
    } else if (cmd == "SD") {
        send("\r\n");
        mode_ = Mode::SetDate;
    } else if (cmd == "ST") {
        send("\r\n");
        mode_ = Mode::SetTime;
    } else if (cmd == "SS") {
        // "SS" is echoed with no line end; the stop minute is set only if the probe is running, so
        // a second "SS" keeps the first stop time.
        send("SS");
        if (st_.running) {
            st_.stopMinute = st_.clockMinute();
            st_.running = false;
        }
        save();
    } else if (cmd == "SH") {
        // The stored parameters are erased before any frame arrives, and every following byte is
        // taken as frame data.
        send("SH OK\r\n\r\n");
        erase_parameters(st_.header);
        mode_ = Mode::Frames;
        frame_.clear();
        frameSeparators_ = 0;
        lastFrameEntry_ = 0;
    } else if (cmd == "SP") {
        send("\r\n");
        mode_ = Mode::SetPeriod;
    } else if (cmd == "SM") {
        send("\r\n");
        if (opt_.fault != "no-erase-marks") {
            // 15 "E" marks, one each EraseMarkMilliseconds, then "OK" in the sixteenth slot; the
            // state itself is erased right away.
            for (int i = 1; i <= 15; ++i)
                send("E", std::chrono::milliseconds(EraseMarkMilliseconds * i));
            send("OK\r\n", std::chrono::milliseconds(EraseMarkMilliseconds * 16));
        }
        st_.erasedCount = 0;
        st_.running = false;
        save();
    } else if (cmd == "SB") {
        send("SB\r\n");
        // Restarts acquisition from the probe's current clock minute.
        st_.erasedCount = -1;
        st_.running = true;
        st_.startMinute = st_.clockMinute();
        save();
    }
}

int Simulator::run() {
    // 10 bits / 19200 baud = 520.8 µs, rounded to 521.
    constexpr Micros ByteTime{521}; // 10 bits at 19200 baud
    char buffer[4096];
    while (!stopRequested && !hungUp_) {
        refill();
        if (hungUp_)
            break;
        const Micros t = now();
        bool canWrite = false;
        int timeout = 1000;
        if (!out_.empty()) {
            if (out_.front().notBefore > t) {
                // The +1 keeps poll from waking just before the chunk is due: 2500 µs gives 2 + 1
                // = 3 ms.
                timeout = static_cast<int>((out_.front().notBefore - t).count() / 1000) + 1;
            } else if (opt_.pace && lineFreeAt_ > t) {
                // A wait of less than 1 ms rounds to 0, so the write happens at once.
                timeout = static_cast<int>((lineFreeAt_ - t).count() / 1000);
                if (timeout == 0)
                    canWrite = true;
            } else {
                canWrite = true;
            }
        }
        // The modem's next timed event can shorten the wait; a negative value means it has none.
        if (modem_ && modem_->msUntilEvent(t) >= 0)
            timeout = std::min(timeout, modem_->msUntilEvent(t));
        pollfd p{master_, static_cast<short>(POLLIN | (canWrite ? POLLOUT : 0)), 0};
        // While writing, POLLOUT normally returns at once; the 100 ms only limits a wait for a
        // full terminal.
        const int r = ::poll(&p, 1, canWrite ? 100 : timeout);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            std::cerr << "probe-sim: poll: " << std::strerror(errno) << "\n";
            return 1;
        }
        if (p.revents & POLLIN) {
            // The master is non-blocking, so n may be -1 with nothing read; the loops below then
            // do nothing.
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (modem_ && n > 0)
                modem_->fromHost(buffer, static_cast<long>(n), now());
            for (ssize_t i = 0; !modem_ && i < n; ++i)
                onByte(buffer[i]);
        }
        if (modem_)
            modem_->tick(now());
        if ((p.revents & POLLOUT) && canWrite && !out_.empty()) {
            Chunk& c = out_.front();
            size_t allowed = c.bytes.size();
            const Micros w = now();
            if (opt_.pace) {
                // After an idle spell, lineFreeAt_ is pulled up to 2 ms ago, so a burst is at most
                // 2000/521 + 1 = 4 bytes.
                if (lineFreeAt_ < w - 2ms)
                    lineFreeAt_ = w - 2ms;
                allowed = std::min<size_t>(
                    allowed, static_cast<size_t>((w - lineFreeAt_) / ByteTime) + 1);
            }
            const ssize_t n = ::write(master_, c.bytes.data(), allowed);
            if (n > 0) {
                c.bytes.erase(0, static_cast<size_t>(n));
                if (opt_.pace)
                    lineFreeAt_ += ByteTime * n;
                if (c.bytes.empty())
                    out_.pop_front();
            }
        }
        // Sleeps 10 ms so that a terminal reporting hang-up or error with nothing to read does not
        // make poll() return at once in a busy loop.
        if ((p.revents & (POLLHUP | POLLERR)) && !(p.revents & POLLIN))
            ::usleep(10000); // nobody on the line
    }
    return 0;
}

// Parses the value as a 64-bit integer, then narrows it to long.
bool read_number(const std::string& text, long& value) {
    std::int64_t v = 0;
    if (!parse_integer(text, v))
        return false;
    value = static_cast<long>(v);
    return true;
}

} // namespace

// Options are read first, then the state is loaded or created, the terminal is opened and the
// simulator runs until a signal or a hang-up.
int main(int argc, char* argv[]) {
    Options opt;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that is missing its value ends the program with status 2.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "probe-sim: " << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        auto number = [&]() {
            long v = 0;
            const std::string text = value();
            if (!read_number(text, v)) {
                std::cerr << "probe-sim: " << a << ": '" << text << "' is not a number\n";
                std::exit(2);
            }
            return v;
        };
        if (a == "--help" || a == "-h") {
            std::cout << Help << ModemHelp;
            return 0;
        } else if (take_modem_option(a, value, opt.modem)) {
        } else if (a == "--state") {
            opt.state = value();
        } else if (a == "--reset") {
            opt.reset = true;
        } else if (a == "--measures") {
            opt.measures = std::clamp(number(), 0L, MemoryCapacity);
        } else if (a == "--period") {
            opt.period = std::clamp(number(), 1L, 240L);
        } else if (a == "--firmware") {
            // The firmware number is passed to ProbeState::fresh without a check against 23 or 24.
            opt.firmware = static_cast<int>(number());
        } else if (a == "--seed") {
            opt.seed = static_cast<std::uint32_t>(number());
        } else if (a == "--stopped") {
            opt.stopped = true;
        } else if (a == "--stopped-days") {
            opt.stoppedDays = std::clamp(number(), 0L, 3650L);
            opt.stopped = true;
        } else if (a == "--advance") {
            opt.advance = std::clamp(number(), 0L, MemoryCapacity);
        } else if (a == "--frozen-clock") {
            opt.frozenClock = true;
        } else if (a == "--pace") {
            opt.pace = true;
        } else if (a == "--search-ms") {
            // Not clamped; a negative value only means the download may start at once.
            opt.search = std::chrono::milliseconds(number());
        } else if (a == "--link") {
            opt.link = value();
        } else if (a == "--frame-log") {
            opt.frameLog = value();
        } else if (a == "--verbose") {
            opt.verbose = true;
        } else if (a == "--fault") {
            opt.fault = value();
            // Fault names are checked here, so every later comparison with opt_.fault can assume a
            // known name.
            static const char* known[] = {"silent",     "silent-first",   "wrong-id",
                                          "nak-header",
                                          "no-esc",     "short-record",   "extra-bytes",
                                          "stall",      "hang-up",        "read-back",
                                          "no-echo",    "no-erase-marks"};
            if (std::none_of(std::begin(known), std::end(known),
                             [&](const char* k) { return opt.fault == k; })) {
                std::cerr << "probe-sim: unknown fault '" << opt.fault << "' (see --help)\n";
                return 2;
            }
        } else if (a == "--fault-at") {
            opt.faultAt = number();
        } else {
            std::cerr << "probe-sim: unknown option '" << a << "' (see --help)\n";
            return 2;
        }
    }

    ProbeState state;
    std::error_code ec;
    try {
        // Any error while checking for the file counts as no file, so a fresh probe is made.
        if (!opt.reset && fs::exists(opt.state, ec)) {
            state = ProbeState::load(opt.state);
        } else {
            // The stopped days are passed in minutes: 3 days is 4320.
            state = ProbeState::fresh(opt.firmware, opt.measures, opt.period, opt.seed,
                                      static_cast<long long>(opt.stoppedDays) * 1440);
            if (opt.stopped) {
                state.running = false;
                // The stop time lies stoppedDays before the probe's clock.
                state.stopMinute = state.clockMinute() - static_cast<long long>(opt.stoppedDays) * 1440;
            }
            state.save(opt.state);
        }
        // A negative frozenMinute means the clock runs; a clock frozen in a loaded state keeps its
        // minute.
        if (opt.frozenClock && state.frozenMinute < 0)
            state.frozenMinute = state.clockMinute();
        // Moves the clock on by this many periods; a running probe stores as many new measures.
        if (opt.advance > 0)
            state.advance(opt.advance);
        if (opt.frozenClock || opt.advance > 0)
            state.save(opt.state);
    } catch (const std::exception& e) {
        std::cerr << "probe-sim: " << e.what() << "\n";
        return 1;
    }

    int master = -1, slave = -1;
    // Raw mode at 19200 baud, so the bytes reach the host without line editing or echo.
    termios raw{};
    ::cfmakeraw(&raw);
    ::cfsetispeed(&raw, B19200);
    ::cfsetospeed(&raw, B19200);
    if (::openpty(&master, &slave, nullptr, &raw, nullptr) != 0) {
        std::cerr << "probe-sim: openpty: " << std::strerror(errno) << "\n";
        return 1;
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    // The slave stays open here too, so that the terminal lives on between the program's
    // openings of the port.
    const std::string path = ::ttyname(slave);
    // An old file at the link path is removed first; a failed link is reported but not fatal.
    if (!opt.link.empty()) {
        fs::remove(opt.link, ec);
        fs::create_symlink(path, opt.link, ec);
        if (ec)
            std::cerr << "probe-sim: cannot link " << opt.link << ": " << ec.message() << "\n";
    }
    // std::endl flushes, so a script reading stdout sees the path as soon as the terminal is
    // ready.
    std::cout << path << std::endl;

    // sa_flags stays zero, so a signal interrupts poll() with EINTR and the run loop then sees
    // stopRequested.
    struct sigaction action{};
    action.sa_handler = on_signal;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    // A write to a closed line then fails with an error rather than ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    Simulator sim(master, std::move(state), opt);
    const int status = sim.run();
    // The link is removed on every exit from run(), whether after a signal, a hang-up or a poll
    // error.
    if (!opt.link.empty())
        fs::remove(opt.link, ec);
    ::close(slave);
    return status;
}
