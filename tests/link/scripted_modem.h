// A Hayes modem in front of the scripted probe, for the modem tests: it collects the bytes
// the program writes into command lines, answers them after a delay, connects after the
// dialling and then hands every byte to the probe until "+++" ("ATO" goes back online while
// the call is up). Each write is logged with its virtual instant, so that the waits
// between commands can be checked exactly.
#pragma once

#include "link/scripted_probe.h"

#include <string>
#include <vector>

namespace talvex::testing {

struct ModemBehaviour {
    bool silent = false;                           // no modem on the port
    bool echo = true;                              // until "ATE0"
    bool factoryEcho = false;                      // "AT&F" turns the echo on again
    std::string atReply = "\r\nOK\r\n";            // to "AT"
    std::string commandReply = "\r\nOK\r\n";       // to the initialisation commands
    std::string dialReply = "\r\nCONNECT 9600\r\n"; // empty: no answer at all
    Micros dialDelay = std::chrono::seconds(8);
    std::string escapeReply = "\r\nOK\r\n";        // to "+++"
    std::string hangUpReply = "\r\nOK\r\n";        // to "ATH"
    Micros latency = milliseconds(20);
    Micros byteTime = Micros(0);                   // 19200 baud is about 521 us

    // What the modem saw.
    std::vector<std::string> lines;                // command lines, without their CR
    struct Write {
        Micros at;
        std::string bytes;
    };
    std::vector<Write> writes;                     // every write, with its instant
    bool online = false;                           // bytes go to the probe
    bool callUp = false; // from CONNECT to "ATH" or a lost carrier ("+++" keeps it up)
    int escapes = 0;

    // The instant of the first write equal to `bytes` (from `from` on), or -1 s.
    Micros writtenAt(const std::string& bytes, size_t from = 0) const {
        for (size_t i = from; i < writes.size(); ++i)
            if (writes[i].bytes == bytes)
                return writes[i].at;
        return std::chrono::seconds(-1);
    }
};

// Puts `modem` in front of `port`; once online, bytes go to the probe `probe` (which
// attach() wires as usual).
inline void attach_modem(ScriptedProbe& port, VirtualClock& clock, ModemBehaviour& modem,
                         ProbeBehaviour& probe) {
    attach(port, probe);
    auto toProbe = port.onWrite;
    auto line = std::make_shared<std::string>();
    port.onWrite = [&port, &clock, &modem, toProbe, line](const std::string& bytes) {
        modem.writes.push_back({clock.time, bytes});
        if (modem.silent)
            return;
        if (modem.online) {
            if (bytes == "+++") {
                modem.online = false;
                ++modem.escapes;
                port.reply(modem.escapeReply, std::chrono::seconds(1));
                return;
            }
            toProbe(bytes);
            return;
        }
        auto send = [&](const std::string& reply, Micros delay) {
            port.reply(reply, delay, modem.byteTime);
        };
        for (char c : bytes) {
            if (modem.echo)
                send(std::string(1, c), modem.latency);
            if (c != '\r') {
                *line += c;
                continue;
            }
            // What comes before "AT" (an escape the modem did not take) is not a command.
            const size_t at = line->find("AT");
            const std::string command = at == std::string::npos ? *line : line->substr(at);
            line->clear();
            modem.lines.push_back(command);
            if (command == "ATE0") {
                modem.echo = false;
                send("\r\nOK\r\n", modem.latency);
            } else if (command == "AT") {
                send(modem.atReply, modem.latency);
            } else if (command == "ATH") {
                modem.callUp = false;
                send(modem.hangUpReply, modem.latency);
            } else if (command == "ATO") {
                // Back online over the call, if there is still one.
                modem.online = modem.callUp;
                send(modem.callUp ? "\r\nCONNECT 9600\r\n" : "\r\nNO CARRIER\r\n", modem.latency);
            } else if (command.rfind("ATDT", 0) == 0) {
                if (!modem.dialReply.empty()) {
                    send(modem.dialReply, modem.dialDelay);
                    modem.online = modem.callUp =
                        modem.dialReply.find("CONNECT") != std::string::npos;
                }
            } else {
                if (command == "AT&F" && modem.factoryEcho)
                    modem.echo = true;
                send(modem.commandReply, modem.latency);
            }
        }
    };
}

} // namespace talvex::testing
