#include "link/gsm_modem.h"

#include "base/ini_file.h"

#include <algorithm>

namespace talvex {

namespace {

constexpr int DetectionWait = 2000;   // ms, the replies to "ATE0", "AT" and each command
constexpr int DialWait = 30000;       // ms, the reply to the dialling
constexpr int HangUpPause = 2000;     // ms, after "ATH" when a call failed
// A Hayes modem takes "+++" as its escape only between two quiet moments of this length.
constexpr Micros GuardTime = milliseconds(1000);
// Before the dialling the line must have been quiet this long (for at most QuietLimit).
constexpr Micros QuietTime = milliseconds(100);
constexpr Micros QuietLimit = milliseconds(2000);

bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

} // namespace

std::string dial_number(const std::string& telephone, bool prefixOn, const std::string& prefix) {
    return prefixOn ? prefix + telephone : telephone;
}

std::string completed_init_string(const std::string& initString) {
    if (initString.empty() || initString.back() == ';')
        return initString;
    return initString + ";";
}

std::string visible_reply(std::string_view reply) {
    auto lineEnd = [](char c) { return c == '\r' || c == '\n'; };
    while (!reply.empty() && lineEnd(reply.front()))
        reply.remove_prefix(1);
    while (!reply.empty() && lineEnd(reply.back()))
        reply.remove_suffix(1);
    std::string text;
    for (size_t i = 0; i < reply.size(); ++i) {
        const auto c = static_cast<unsigned char>(reply[i]);
        if (lineEnd(reply[i])) {
            text += ' ';
            while (i + 1 < reply.size() && lineEnd(reply[i + 1]))
                ++i;
        } else if (c < 0x20 || c > 0x7E || c == '\\') {
            static const char digits[] = "0123456789ABCDEF";
            text += "\\x";
            text += digits[c >> 4];
            text += digits[c & 0xF];
        } else {
            text += reply[i];
        }
    }
    return text;
}

void GsmModem::log(const std::string& line) const {
    if (view.log)
        view.log(line);
}

std::string GsmModem::portLabel() const { return link_.port().name(); }

void GsmModem::WriteModem(std::string_view chaine) {
    link_.ComPortFlush();
    link_.ComPortWriteStr(chaine);
}

std::string GsmModem::ReadModem(int delai, std::size_t count) {
    link_.TimeOutFlag = false;
    link_.AbortFlag = false;
    SerialPort& port = link_.port();
    link_.waitUntil([&] { return link_.AbortFlag || port.InputCount() >= count; },
                    milliseconds(delai), count);
    if (link_.TimeOutFlag)
        return std::string(ModemTimeOut);
    if (link_.AbortFlag)
        return std::string(ModemCancelledText);
    return port.ReadStr(count);
}

void GsmModem::pause(int ms) {
    link_.TimeOutFlag = false;
    link_.waitUntil([] { return false; }, milliseconds(ms));
}

void GsmModem::waitForQuietLine() {
    SerialPort& port = link_.port();
    LinkClock& clock = link_.clock();
    std::size_t seen = port.InputCount();
    Micros changed = clock.now();
    link_.waitUntil(
        [&] {
            if (link_.AbortFlag)
                return true;
            const std::size_t now = port.InputCount();
            if (now != seen) {
                seen = now;
                changed = clock.now();
            }
            return clock.now() - changed >= QuietTime;
        },
        QuietLimit);
    link_.TimeOutFlag = false;
}

void GsmModem::CallModem() {
    link_.ComPortFlush();
    // A command sent just before (the probe's last "SL") would make the modem take "+++"
    // as data for the probe, and the "ATH" after it too: the call would stay up.
    const Micros quietFrom = link_.lastWrite() == Micros::min() ? Micros::min()
                                                                 : link_.lastWrite() + GuardTime;
    const Micros now = link_.clock().now();
    if (quietFrom > now)
        pause(static_cast<int>((quietFrom - now).count() / 1000) + 1);
    link_.ComPortWriteStr("+++");
    pause(1000);
}

std::string GsmModem::readDialReply(const std::string& dial) {
    const std::string reply = ReadModem(DialWait, 4);
    if (reply.size() != 4 || dial.compare(0, 4, reply) != 0)
        return reply;
    // The echo comes at once; the reply only when the call is answered.
    const std::string echo = ReadModem(DetectionWait, dial.size() - 4);
    if (echo == ModemCancelledText)
        return echo;
    return ReadModem(DialWait, 4);
}

void GsmModem::logReply(const std::string& start) {
    // The rest of the line, read until the modem falls quiet; bounded, a modem that keeps
    // talking is not listened to for ever.
    constexpr std::size_t MaxShown = 80;
    waitForQuietLine();
    std::string reply = start;
    SerialPort& port = link_.port();
    const std::size_t waiting = port.InputCount();
    if (waiting > 0 && reply.size() < MaxShown)
        reply += port.ReadStr(std::min(waiting, MaxShown - reply.size()));
    log(call_log::Reply + visible_reply(reply));
}

void GsmModem::closePort() noexcept {
    try {
        link_.port().Close();
    } catch (const EComError&) {
        // Closed as far as the program is concerned; the next call opens it again.
    }
}

int GsmModem::cancelCall() {
    log(call_log::Cancelled);
    log(call_log::ClosingPort + portLabel());
    WriteModem("ATH\r");
    closePort();
    return ModemCancelled;
}

int GsmModem::ConnexionModem(std::string& initString, const std::string& number) {
    struct Busy {
        GsmModem& modem;
        explicit Busy(GsmModem& m) : modem(m) {
            if (modem.view.busy)
                modem.view.busy(true);
        }
        ~Busy() {
            modem.link_.AbortFlag = false;
            if (modem.view.busy)
                modem.view.busy(false);
        }
    } busy(*this);
    link_.AbortFlag = false;
    log(call_log::OpeningPort + portLabel());
    if (view.repaint)
        view.repaint();
    bool opened = false;
    try {
        link_.port().Open();
        opened = true;
        log(call_log::Detection);
        WriteModem("ATE0\r");
        // The reply is not examined, but a Cancel during its wait is the user's, not to
        // be forgotten by the next wait.
        if (ReadModem(DetectionWait, 10) == ModemCancelledText)
            return cancelCall();
        WriteModem("AT\r");
        std::string reply = ReadModem(DetectionWait, 6);
        if (reply == ModemCancelledText)
            return cancelCall();
        if (reply == ModemTimeOut) {
            log(call_log::NotFound);
            closePort();
            return ModemNotFound;
        }
        if (!contains(reply, "OK")) {
            log(call_log::NotFound);
            logReply(reply);
            log(call_log::ClosingPort + portLabel());
            closePort();
            return ModemNoOk;
        }

        log(call_log::Initializing);
        initString = completed_init_string(initString);
        for (char c : initString) {
            if (c != ';') {
                WriteModem(std::string_view(&c, 1));
                continue;
            }
            WriteModem("\r");
            if (ReadModem(DetectionWait, 6) == ModemCancelledText)
                return cancelCall();
        }

        // The replies to the initialisation are counted, not parsed: a modem that echoes
        // (after "AT&F") or answers late leaves bytes that the flush before "ATDT" would miss
        // and the dial reply would be read from. Read as a failure, the call would then be
        // placed all the same, with the port closed on it.
        waitForQuietLine();
        if (link_.AbortFlag)
            return cancelCall();
        log(call_log::Calling + number);
        const std::string dial = "ATDT" + number + "\r";
        WriteModem(dial);
        reply = readDialReply(dial);
        if (contains(reply, "CO")) {
            log(call_log::Established);
            return ModemConnected;
        }
        int result;
        if (reply == ModemTimeOut) {
            if (view.clear)
                view.clear();
            if (view.alarm)
                view.alarm();
            log(call_log::NoAnswer1);
            log(call_log::NoAnswer2);
            log(call_log::NoAnswer3);
            result = ModemNoAnswer;
        } else if (contains(reply, "BU")) {
            log(call_log::Busy);
            result = ModemBusy;
        } else if (contains(reply, "NO")) {
            log(call_log::NoDialtone);
            result = ModemNoDialtone;
        } else if (reply == ModemCancelledText) {
            log(call_log::Cancelled);
            result = ModemCancelled;
        } else {
            log(call_log::Unknown);
            logReply(reply);
            result = ModemCancelled;
        }
        log(call_log::ClosingPort + portLabel());
        WriteModem("ATH\r");
        pause(HangUpPause);
        closePort();
        return result;
    } catch (const EComError& error) {
        log(std::string(call_log::ErrorStart) + error.what() + call_log::ErrorEnd);
        if (opened)
            log(call_log::ClosingPort + portLabel());
        closePort();
        throw;
    }
}

std::string GsmModem::lostCallReason() {
    CallModem();
    WriteModem("ATO\r");
    std::string heard;
    SerialPort& port = link_.port();
    link_.waitUntil(
        [&] {
            if (const std::size_t waiting = port.InputCount(); waiting > 0)
                heard += port.ReadStr(waiting);
            return contains(heard, "CONNECT") || contains(heard, "NO CARRIER") ||
                   contains(heard, "ERROR");
        },
        milliseconds(DetectionWait));
    link_.TimeOutFlag = false;
    if (contains(heard, "CONNECT"))
        return {};
    return contains(heard, "NO CARRIER") ? call_log::CarrierLost : call_log::LineSilent;
}

int GsmModem::DeconnexionModem() {
    if (view.busy)
        view.busy(true);
    log(call_log::HangingUp);
    int result = 1;
    std::string failure;
    try {
        CallModem();
        WriteModem("ATH\r");
        const std::string reply = ReadModem(DetectionWait, 4);
        result = contains(reply, "OK") ? 0 : 1;
    } catch (const EComError& error) {
        failure = error.what();
        log(std::string(call_log::ErrorStart) + failure + call_log::ErrorEnd);
    }
    log(call_log::ClosingPort + portLabel());
    closePort();
    log(call_log::Closed);
    if (view.busy)
        view.busy(false);
    if (!failure.empty())
        throw EComError(failure);
    return result;
}

std::string read_modem_file(const std::filesystem::path& file) {
    const IniFile modem(file);
    modem.refuseUnreadable();
    return modem.readString("Modem", "Command", "");
}

void write_modem_file(const std::filesystem::path& file, const std::string& command) {
    IniFile ini(file);
    ini.writeString("Modem", "Command", command);
    ini.save();
}

} // namespace talvex
