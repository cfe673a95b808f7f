// The Hayes modem that probe-sim --modem puts in front of the simulated probe, on the same
// pseudo-terminal: the program talks to the modem in command mode ("AT..." lines answered
// with "OK"), dials, and once "CONNECT 9600" has come every byte goes to the probe and back
// until "+++" between two quiet moments returns the modem to command mode and "ATH" hangs
// up. It can play the faults of a real call: no modem, busy, no carrier, no answer, an
// error reply, and the carrier lost in the middle of a download.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace probesim {

using Micros = std::chrono::microseconds;

struct ModemOptions {
    bool enabled = false;
    std::string fault;            // "", absent, busy, no-carrier, no-answer, error, lost-carrier
    std::string number;           // when set, only this number answers
    Micros dialTime = std::chrono::milliseconds(2000);
    long lostAfter = 8192;        // bytes of probe data before lost-carrier drops the call
    long faultCalls = -1;         // the dialling faults play on the first N calls only; -1 all
};

extern const char* const ModemHelp;

// Takes a modem option `a` (its value from `value`): true when it was one. Exits with a
// message on a bad value, as the other options do.
bool take_modem_option(const std::string& a, const std::function<std::string()>& value,
                       ModemOptions& options);

class Modem {
public:
    explicit Modem(ModemOptions options) : opt_(std::move(options)) {}

    // Bytes for the computer, in order with the probe's.
    std::function<void(const std::string&)> toHost;
    // A byte the computer sent through the call.
    std::function<void(char)> toProbe;
    // The call has ended: the probe stops whatever it was sending.
    std::function<void()> callEnded;
    std::function<void(const std::string&)> log;

    void fromHost(const char* bytes, long n, Micros now);
    // What of the probe's output reaches the computer: nothing without a call; the part
    // before the drop (and "NO CARRIER") when the carrier is lost within it.
    std::string fromProbe(const std::string& bytes);
    // Timed events: the end of the dialling, the quiet moment after "+++".
    void tick(Micros now);
    // Milliseconds until tick() has something to do; -1 when nothing is waiting.
    int msUntilEvent(Micros now) const;

private:
    enum class State { Command, Dialling, Online, OnlineCommand };

    void commandByte(char c, Micros now);
    void runCommand(const std::string& line, Micros now);
    void dial(const std::string& text, Micros now);
    void endDial(Micros now);
    void reply(const std::string& code);
    void hangUp();
    void say(const std::string& what) const {
        if (log)
            log(what);
    }

    ModemOptions opt_;
    State state_ = State::Command;
    bool echo_ = true;
    std::string line_;
    std::string dialled_;
    long calls_ = 0; // dialled so far
    // The dialling fault plays on this call.
    bool dialFault(const char* fault) const {
        return opt_.fault == fault && (opt_.faultCalls < 0 || calls_ <= opt_.faultCalls);
    }
    Micros dialEnds_{0};
    Micros lastHostByte_{0};
    int pluses_ = 0;
    Micros escapeAt_{0};
    long probeBytes_ = 0;
};

} // namespace probesim
