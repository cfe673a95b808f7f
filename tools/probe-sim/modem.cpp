/*
 * Emulates a Hayes modem between host and probe: fromHost drives a four-state machine (command,
 * dialling, online, online command) byte by byte, and fromProbe passes probe output only while
 * online. tick applies the timed events, which are the dial end and the escape, and fromHost calls
 * it before each byte; msUntilEvent says how long a caller may wait before calling it. Faults from
 * the options change dialling or cut the call.
 */
#include "modem.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>

namespace probesim {

namespace {

using namespace std::chrono_literals;

// The quiet moments around "+++". A little under the program's second, so that a host that
// waits exactly one second is not at the mercy of the pseudo-terminal's delays.
constexpr Micros GuardTime = 900ms;
// How long an unanswered call rings before the modem gives up.
constexpr Micros RingTime = 60s;
// Characters past this length are dropped, and the truncated line still runs.
constexpr size_t MaxLine = 256;

} // namespace

const char* const ModemHelp =
    R"(
Modem (--modem puts a Hayes modem in front of the probe; dial any number to reach it):
  --modem             answer AT commands; "ATD" + number connects after the dial time
                      with CONNECT 9600, then bytes pass to the probe until "+++" (after
                      and before a quiet second) and "ATH"
  --modem-number N    only N answers; another number gets NO CARRIER
  --modem-dial-ms MS  time from the dialling to CONNECT (default 2000)
  --modem-fault MODE  absent (no modem: silence), busy, no-carrier, no-answer (the
                      dialling never ends), error (ERROR to the dialling), lost-carrier
                      (the call drops in the middle of a download)
  --modem-lost-after BYTES  probe bytes a call carries before lost-carrier (default 8192)
  --modem-fault-calls N  busy, no-carrier, no-answer and error play on the first N calls
                      only; later calls connect (default: every call)
)";

bool take_modem_option(const std::string& a, const std::function<std::string()>& value,
                       ModemOptions& options) {
    // Empty text, trailing characters or a negative value exit with status 2: "--modem-dial-ms 2s"
    // fails on the "s".
    auto number = [&](const std::string& text) {
        char* end = nullptr;
        const long v = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || v < 0) {
            std::cerr << "probe-sim: " << a << ": '" << text << "' is not a number\n";
            std::exit(2);
        }
        return v;
    };
    if (a == "--modem") {
        options.enabled = true;
    } else if (a == "--modem-number") {
        // Compared with the dialled digits, where only digits, *, # and + survive, so "555-1234"
        // never matches.
        options.number = value();
    } else if (a == "--modem-dial-ms") {
        options.dialTime = std::chrono::milliseconds(number(value()));
    } else if (a == "--modem-fault-calls") {
        options.faultCalls = number(value());
    } else if (a == "--modem-lost-after") {
        options.lostAfter = number(value());
    } else if (a == "--modem-fault") {
        options.fault = value();
        static const char* known[] = {"absent",    "busy",  "no-carrier",
                                      "no-answer", "error", "lost-carrier"};
        if (std::none_of(std::begin(known), std::end(known),
                         [&](const char* k) { return options.fault == k; })) {
            std::cerr << "probe-sim: unknown modem fault '" << options.fault << "' (see --help)\n";
            std::exit(2);
        }
        options.enabled = true;
    } else {
        return false;
    }
    return true;
}

void Modem::reply(const std::string& code) { toHost("\r\n" + code + "\r\n"); }

void Modem::hangUp() {
    state_ = State::Command;
    pluses_ = 0;
    if (callEnded)
        callEnded();
}

// With "absent", host bytes vanish unechoed and unanswered.
void Modem::fromHost(const char* bytes, long n, Micros now) {
    if (opt_.fault == "absent")
        return;
    for (long i = 0; i < n; ++i) {
        const char c = bytes[i];
        // Timed events run first, so a byte arriving after the dial time or the escape's quiet
        // moment is taken in the new state.
        tick(now);
        switch (state_) {
        case State::Command:
        case State::OnlineCommand:
            commandByte(c, now);
            break;
        case State::Dialling:
            // Any key stops the dialling; the key itself is dropped.
            say("dialling stopped");
            state_ = State::Command;
            line_.clear();
            reply("NO CARRIER");
            break;
        case State::Online:
            // The first "+" needs a guard time of silence before it; the next two need none. A
            // fourth "+" or any other byte flushes the held pluses to the probe ahead of it; the
            // escape completes only in tick, after a further quiet guard time.
            if (c == '+' && pluses_ < 3 && (pluses_ > 0 || now - lastHostByte_ >= GuardTime)) {
                if (++pluses_ == 3)
                    escapeAt_ = now;
            } else {
                // The "+" were data after all.
                for (; pluses_ > 0; --pluses_)
                    toProbe('+');
                toProbe(c);
            }
            break;
        }
        // Updated in every state, so the leading silence is measured from whatever byte came last.
        lastHostByte_ = now;
    }
}

void Modem::commandByte(char c, Micros now) {
    if (echo_)
        toHost(std::string(1, c));
    if (c == '\n')
        return;
    if (c != '\r') {
        if (line_.size() < MaxLine)
            line_ += c;
        return;
    }
    const std::string line = line_;
    line_.clear();
    runCommand(line, now);
}

void Modem::runCommand(const std::string& line, Micros now) {
    std::string upper = line;
    for (char& ch : upper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // Characters before "AT" (the "+++" of an escape the modem did not take) are ignored.
    const size_t at = upper.find("AT");
    // A line without "AT" gets no reply.
    if (at == std::string::npos)
        return;
    const std::string cmd = upper.substr(at + 2);
    say("AT" + cmd);
    auto skipDigits = [&](size_t& i) {
        while (i < cmd.size() && std::isdigit(static_cast<unsigned char>(cmd[i])))
            ++i;
    };
    bool hang = false, online = false;
    // Each letter consumes its digits: "ATE0S7=30" turns echo off, skips register 7 and its value,
    // and replies OK; letters not handled here are ignored.
    for (size_t i = 0; i < cmd.size();) {
        const char c = cmd[i++];
        if (c == 'D') {
            dial(cmd.substr(i), now);
            return;
        }
        if (c == '&') {
            if (i < cmd.size() && cmd[i] == 'F')
                echo_ = true; // factory settings
            ++i;
        } else if (c == 'E') {
            echo_ = i < cmd.size() && cmd[i] == '1';
        } else if (c == 'Z') {
            echo_ = true;
        } else if (c == 'H') {
            hang = true;
        } else if (c == 'O') {
            online = true;
        } else if (c == 'S') {
            skipDigits(i);
            if (i < cmd.size() && (cmd[i] == '=' || cmd[i] == '?'))
                ++i;
        }
        skipDigits(i);
    }
    // H and O act only after an escape; in command mode ATH answers OK and ATO answers NO CARRIER.
    // In "ATHO" the hang-up comes first, so O finds no call.
    if (hang && state_ == State::OnlineCommand) {
        say("hanging up");
        hangUp();
    }
    if (online && state_ == State::OnlineCommand) {
        state_ = State::Online;
        reply("CONNECT 9600");
        return;
    }
    reply(online ? "NO CARRIER" : "OK");
}

void Modem::dial(const std::string& text, Micros now) {
    if (state_ == State::OnlineCommand) {
        reply("ERROR");
        return;
    }
    dialled_.clear();
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '*' || c == '#' || c == '+')
            dialled_ += c;
    // Counted before the fault checks, so --modem-fault-calls 2 faults calls 1 and 2 and connects
    // the third; an ERROR dial counts too.
    ++calls_;
    say("dialling " + dialled_);
    if (dialFault("error")) {
        reply("ERROR");
        return;
    }
    state_ = State::Dialling;
    dialEnds_ = now + (dialFault("no-answer") ? RingTime : opt_.dialTime);
}

void Modem::endDial(Micros now) {
    state_ = State::Command;
    // Faults take precedence over the number check, which runs only when --modem-number was given.
    if (dialFault("busy")) {
        reply("BUSY");
    } else if (dialFault("no-carrier") || dialFault("no-answer") ||
               (!opt_.number.empty() && dialled_ != opt_.number)) {
        reply("NO CARRIER");
    } else {
        say("connected");
        state_ = State::Online;
        // The first "+++" needs a full guard time after CONNECT, and lost-carrier counts afresh on
        // each call.
        lastHostByte_ = now;
        pluses_ = 0;
        probeBytes_ = 0;
        reply("CONNECT 9600");
    }
}

void Modem::tick(Micros now) {
    if (state_ == State::Dialling && now >= dialEnds_)
        endDial(now);
    if (state_ == State::Online && pluses_ == 3 && now - escapeAt_ >= GuardTime) {
        say("escape to command mode");
        state_ = State::OnlineCommand;
        pluses_ = 0;
        reply("OK");
    }
}

// Truncates to milliseconds and adds one: 1500 µs left gives 2, so the caller wakes at or after
// the event that tick tests with >=; an event overdue by a millisecond or more gives 0.
int Modem::msUntilEvent(Micros now) const {
    Micros at;
    if (state_ == State::Dialling)
        at = dialEnds_;
    else if (state_ == State::Online && pluses_ == 3)
        at = escapeAt_ + GuardTime;
    else
        return -1;
    return static_cast<int>(std::max<Micros::rep>(0, (at - now).count() / 1000 + 1));
}

std::string Modem::fromProbe(const std::string& bytes) {
    if (state_ != State::Online)
        return {};
    // Lost-carrier ignores --modem-fault-calls; chunks pass whole while the call's total stays
    // within lostAfter.
    if (opt_.fault != "lost-carrier" || probeBytes_ + static_cast<long>(bytes.size()) <= opt_.lostAfter) {
        probeBytes_ += static_cast<long>(bytes.size());
        return bytes;
    }
    // The crossing chunk is cut at exactly lostAfter: with 8192, 8000 already sent and 300
    // offered, 192 pass before NO CARRIER.
    const std::string carried = bytes.substr(0, static_cast<size_t>(opt_.lostAfter - probeBytes_));
    say("carrier lost");
    hangUp();
    return carried + "\r\nNO CARRIER\r\n";
}

} // namespace probesim
