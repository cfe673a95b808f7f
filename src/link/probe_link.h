// The probe link: the low-level operations every probe exchange uses (flush, write, the
// waiting and the direct read, pauses), the shared time-out and abort flags, and the
// handshake that opens (ProbeConnect) and ends (ProbeDisconnect) an exchange.
//
// Everything runs on the caller's thread. A wait polls the port's input count and pumps
// the clock at each turn, so the user interface stays alive and a Cancel button can raise
// AbortFlag in the middle of a download.
#pragma once

#include "link/serial_port.h"

#include <functional>
#include <string>
#include <string_view>

namespace talvex {

// Results of ProbeConnect and ProbeDisconnect.
enum LinkCode { LinkOk = 0, LinkNoReply = 1, LinkWrongReply = 2 };

inline constexpr const char* NoReplyMessage =
    "Pas de réponse.\n\rVérifiez que la sonde est connectée";
inline constexpr const char* WrongReplyMessage = "Réponse incorrecte. Recommencer la";
// A probe command over the modem while no call is established.
inline constexpr const char* NoCallMessage =
    "Aucune communication n'est établie avec la sonde.\n\rAppelez-la d'abord par Sonde, Connexion.";

// Opening the link over the modem while no call is established: the probe cannot be
// reached, and the port is not the probe's (it belongs to the modem between calls).
class NoCallError : public EComError {
  public:
    NoCallError() : EComError(NoCallMessage) {}
};

// The text each error code of the handshake shows (the windows refill it with the texts of
// the language in force).
struct LinkMessages {
    std::string noReply = NoReplyMessage;
    std::string wrongReply = WrongReplyMessage;
    const std::string& text(int code) const { return code == LinkNoReply ? noReply : wrongReply; }
};

// The text the waiting read returns when the bytes did not come in time.
inline constexpr std::string_view TimeOutText = "TimeOut";

inline constexpr char ESC = '\x1B';
inline constexpr char NAK = '\x15';
inline constexpr char LF = '\x0A';
inline constexpr char CR = '\x0D';

// The link's timings.
namespace link_timing {
inline constexpr Micros OpeningWait = milliseconds(1000); // after ESC "SL"
inline constexpr Micros IdentityWait = milliseconds(2000); // after "ID", after "SL"
inline constexpr Micros ReplyWait = milliseconds(3000);    // the waiting read
inline constexpr int PortTimeOut = 100;                    // SetTimeOuts(100)
// A flush gives up after this long when the probe keeps sending.
inline constexpr Micros FlushLimit = milliseconds(3000);
// How long a wait lets pass between two polls of the port when nothing has come.
inline constexpr Micros PollInterval = milliseconds(1);
// How long a wait for bytes sleeps on a port that can wake it when they come, before the
// window's events (its Cancel button) are processed again.
inline constexpr Micros PortWaitSlice = milliseconds(20);
} // namespace link_timing

// A handshake that met silence tried again: how many more times, after what pause, and
// who is told before each new attempt (attempt 2 onwards, of `attempts` in all). A wrong
// reply or a port that cannot be opened is never tried again: waiting does not mend them.
struct ConnectRetries {
    int count = 0;
    Micros pause = std::chrono::seconds(30);
    std::function<void(int attempt, int attempts)> announce;

    // The first attempt and the retries.
    int attempts() const { return 1 + (count > 0 ? count : 0); }
    int pauseMilliseconds() const {
        return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(pause).count());
    }
};

class ProbeLink {
public:
    ProbeLink(SerialPort& port, LinkClock& clock);

    SerialPort& port() { return port_; }
    LinkClock& clock() { return clock_; }

    // Raised when a timed wait expires; cleared by whoever starts one.
    bool TimeOutFlag = false;
    // Raised by the reading window's Cancel button and by download errors; cleared at the
    // start of a download.
    bool AbortFlag = false;

    // 0 direct cable, 1 GSM modem.
    int ConnectionType = 0;
    // Over the modem the port stays open for the whole call; opening and closing the link
    // then stops and restarts the main window's idle timer instead.
    std::function<void(bool running)> onlineTimer;
    // Over the modem: whether a call is established now. Unset: the caller placed the call.
    std::function<bool()> callEstablished;
    // What a command over the modem met, for the call's owner to judge at its end: the
    // modem's "NO CARRIER" among the bytes read (the call has ended), and a handshake the
    // probe did not answer. Cleared when a command opens the link.
    bool NoCarrierSeen = false;
    bool NoReplySeen = false;
    // None unless asked for (the command-line tool's --retries).
    ConnectRetries retries;

    // Opens the link for one probe exchange: over the cable, opens the port. Over the
    // modem throws NoCallError when no call is established.
    void openLink();
    // Ends it: over the cable, closes the port. Never throws: a port that fails to close
    // is closed as far as the program is concerned.
    void closeLink() noexcept;

    // Discards every received byte.
    void ComPortFlush();
    // Sends the bytes as they are: no line end is added.
    void ComPortWriteStr(std::string_view bytes);
    // When the program last sent bytes on the line: a modem takes "+++" as its escape only
    // after a quiet moment.
    Micros lastWrite() const { return lastWrite_; }
    // With `useglobaltimeouts`, waits up to 3 s for `c` bytes and reads them, or returns
    // "TimeOut" and leaves whatever came in the input. Without it, reads at once under the
    // port's time-outs (the result may be shorter).
    std::string ComPortReadStr(std::size_t c, bool useglobaltimeouts);
    // The port's direct read under its own time-outs.
    std::string ReadStr(std::size_t n);
    // Pauses `duree` milliseconds, the interface kept alive.
    void Delay(int duree);

    // ESC, "SL", then "ID" up to three times; 0 identified, 1 no reply, 2 wrong reply.
    int ProbeConnect();
    // "SL" up to three times; 0 released, 1 no reply, 2 wrong reply.
    int ProbeDisconnect();
    // The probe answered the identification and has not been released since: an exchange
    // cut short must release it.
    bool identified() const { return identified_; }

    // Pumps the clock until `done()` holds or `limit` has passed (Micros::max(): no limit);
    // at the limit raises TimeOutFlag and returns false. A wait for `awaited` received bytes
    // sleeps on the port between two turns, woken when they come; any other lets the clock
    // idle.
    bool waitUntil(const std::function<bool()>& done, Micros limit, std::size_t awaited = 0);

private:
    bool waitForExactCount(std::size_t count, Micros deadline);
    // Between two turns of a wait: at most `left`.
    void pause(Micros left, std::size_t awaited);
    // Every byte read passes here: over the modem, "NO CARRIER" is looked for across reads.
    std::string received(std::string bytes);
    std::string lastBytes_;

    SerialPort& port_;
    LinkClock& clock_;
    Micros lastWrite_{Micros::min()};
    bool identified_ = false;
};

} // namespace talvex
