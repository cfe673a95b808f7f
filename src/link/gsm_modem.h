// The local GSM modem on the serial port: placing a call to a probe's modem with Hayes AT
// commands (detection, initialisation string, dialling), hanging it up, and the call log
// that tells the user each step. While a call is established the port stays open and every
// probe command runs over it as over the cable. Also the modem configuration files
// (".rtc") that hold an initialisation string.
#pragma once

#include "link/probe_link.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace talvex {

// Results of ConnexionModem.
enum ModemResult {
    ModemConnected = 0,
    ModemNotFound = 1,    // no reply to "AT"
    ModemNoOk = 2,        // a reply to "AT" without "OK"
    ModemNoAnswer = 3,    // no reply to the dialling within 30 s
    ModemBusy = 4,
    ModemNoDialtone = 5,
    ModemCancelled = 6,   // the user's Cancel, or a reply the program does not know
};

// What ReadModem returns when its wait ends without the bytes.
inline constexpr std::string_view ModemTimeOut = "TimeOut";
inline constexpr std::string_view ModemCancelledText = "Cancelled";

// The call log's texts (English in both languages, as the modem speaks).
namespace call_log {
inline constexpr const char* OpeningPort = "Opening Port ";
inline constexpr const char* ClosingPort = "Closing Port ";
inline constexpr const char* Detection = "Modem detection...";
inline constexpr const char* Initializing = "Initializing Modem...";
inline constexpr const char* Calling = "Calling #";
inline constexpr const char* Established = "*** Connection established ***";
inline constexpr const char* Cancelled = "*** Connection Cancelled ***";
inline constexpr const char* NotFound = "*** Error : Local Modem not found ***";
inline constexpr const char* NoAnswer1 = "*** Error : No answer.              ***";
inline constexpr const char* NoAnswer2 = "*** GSM may be in power saving mode ***";
inline constexpr const char* NoAnswer3 = "*** Try again later...              ***";
inline constexpr const char* Busy = "*** Error : Busy ***";
inline constexpr const char* NoDialtone = "*** Error : No dialtone ***";
inline constexpr const char* Unknown = "*** Error : Unknown ***";
// After a reply the program does not understand: the modem's own words.
inline constexpr const char* Reply = "Modem reply : ";
// A call found ended by a probe command: the modem said so, or nothing answers any more.
inline constexpr const char* CarrierLost = "*** Error : Connection lost (NO CARRIER) ***";
inline constexpr const char* LineSilent = "*** Error : Connection lost (no reply) ***";
inline constexpr const char* HangingUp = "Hanging Up Modem";
inline constexpr const char* Closed = "*** Connection closed ***";
// A serial failure: the system's text goes between the two.
inline constexpr const char* ErrorStart = "*** Error : ";
inline constexpr const char* ErrorEnd = " ***";
} // namespace call_log

// Shown before the system's text when the port fails during a call.
inline constexpr const char* ModemFailureMessage = "Erreur de communication avec le modem :";

// The modem window's side of a call (the command-line tool prints the lines instead).
struct CallLogView {
    std::function<void(const std::string& line)> log;
    std::function<void()> clear;
    // From now on the log shows in red bold (the no-answer warning).
    std::function<void()> alarm;
    // Hourglass cursors on while the modem works.
    std::function<void(bool busy)> busy;
    std::function<void()> repaint;
};

// The number the modem dials: the prefix before the device's number when the prefix is on.
std::string dial_number(const std::string& telephone, bool prefixOn, const std::string& prefix);

// The initialisation string as it is sent: a ";" closes the last command when it has none.
std::string completed_init_string(const std::string& initString);

// A modem's reply as the call log shows it: without the line ends around it, a line end
// inside it as one blank, and every other control byte or byte above 126 as \xHH.
std::string visible_reply(std::string_view reply);

class GsmModem {
public:
    explicit GsmModem(ProbeLink& link) : link_(link) {}

    CallLogView view;

    // Flushes the input and sends `chaine` as it is (Windows-1252 bytes).
    void WriteModem(std::string_view chaine);
    // Waits up to `delai` ms for `count` bytes and reads them; "TimeOut" when they did not
    // come, "Cancelled" when the user cancelled first (AbortFlag).
    std::string ReadModem(int delai, std::size_t count);
    // Back to the modem's command mode: a quiet line, "+++", one more second of quiet.
    void CallModem();

    // Opens the port and places the call to `number`, initialising the modem with
    // `initString` (completed with its closing ";" in place). Returns a ModemResult; on
    // ModemConnected the port stays open. A serial failure closes the port, is logged and
    // rethrown as EComError.
    int ConnexionModem(std::string& initString, const std::string& number);
    // After a probe command over the call that the probe did not answer: whether the call
    // is still up. Back to the modem's command mode, then "ATO", which puts a live call
    // back online ("CONNECT") and which a modem whose call has ended refuses ("NO
    // CARRIER"). Empty when the call is up and online again, else the call log's line
    // that says why it is over. A serial failure is passed on as EComError.
    std::string lostCallReason();
    // Hangs up and closes the port, whatever the modem answers: 0 when it acknowledged the
    // "ATH", 1 otherwise. A serial failure is logged, the port closed, and the EComError
    // rethrown.
    int DeconnexionModem();

private:
    void log(const std::string& line) const;
    // Lets `ms` pass, the interface kept alive (the modem timer).
    void pause(int ms);
    // Waits until no byte has come for a moment, so that the flush before a command
    // leaves nothing of the earlier replies behind.
    void waitForQuietLine();
    // The reply to the dialling: the 4 bytes after the modem's echo of `dial`, when it echoes
    // (an "AT&F" in the initialisation string turns the echo on again).
    std::string readDialReply(const std::string& dial);
    // Logs a reply the program does not understand, `start` and what follows it on the line.
    void logReply(const std::string& start);
    int cancelCall();
    void closePort() noexcept;
    std::string portLabel() const;

    ProbeLink& link_;
};

// A modem configuration file (".rtc"): the initialisation string under [Modem] Command.
// Reading a file without the key gives an empty string; a file that exists but cannot be
// read (a NUL byte) throws ConversionError naming it and the line.
std::string read_modem_file(const std::filesystem::path& file);
// Writes the key, keeping the rest of an existing file. Throws ConversionError.
void write_modem_file(const std::filesystem::path& file, const std::string& command);

} // namespace talvex
