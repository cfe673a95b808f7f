/*
 * ProbeLink wraps a SerialPort and a LinkClock. Every byte read passes through received, which
 * watches for the modem's hang-up text, and every wait goes through waitUntil, which pumps the
 * clock while polling the port. With ConnectionType 1, openLink and closeLink leave the port alone
 * and only switch the idle timer. ProbeConnect sends ESC and "SL", then asks "ID" up to three
 * times; ProbeDisconnect sends "SL" up to three times.
 */
#include "link/probe_link.h"

#include <algorithm>

namespace talvex {

using namespace link_timing;

ProbeLink::ProbeLink(SerialPort& port, LinkClock& clock) : port_(port), clock_(clock) {}

void ProbeLink::openLink() {
    // Without an established call it throws NoCallError; otherwise the hang-up and no-reply flags
    // and the carried tail are reset.
    if (ConnectionType == 1) {
        if (callEstablished && !callEstablished())
            throw NoCallError();
        NoCarrierSeen = NoReplySeen = false;
        lastBytes_.clear();
        if (onlineTimer)
            onlineTimer(false);
        return;
    }
    port_.Open();
}

// Keeps the last nine bytes seen, one fewer than "NO CARRIER", so a split match is still found:
// "NO CAR" followed by "RIER" matches.
std::string ProbeLink::received(std::string bytes) {
    if (ConnectionType != 1 || bytes.empty())
        return bytes;
    static constexpr std::string_view NoCarrier = "NO CARRIER";
    std::string seen = lastBytes_ + bytes;
    if (seen.find(NoCarrier) != std::string::npos)
        NoCarrierSeen = true;
    const std::size_t keep = NoCarrier.size() - 1;
    lastBytes_ = seen.size() > keep ? seen.substr(seen.size() - keep) : seen;
    return bytes;
}

void ProbeLink::closeLink() noexcept {
    if (ConnectionType == 1) {
        if (onlineTimer)
            onlineTimer(true);
        return;
    }
    try {
        port_.Close();
    } catch (const EComError&) {
        // The port is unusable either way; the next exchange opens it again.
    }
}

void ProbeLink::ComPortFlush() {
    // A probe still streaming a download would keep a byte-by-byte flush busy for ever:
    // the flush reads what is buffered in large pieces and gives up after a few seconds.
    const Micros deadline = clock_.now() + FlushLimit;
    // Reads at most 4096 bytes at a time, each batch through received, until the buffer is empty
    // or FlushLimit has passed.
    for (std::size_t waiting = port_.InputCount(); waiting != 0; waiting = port_.InputCount()) {
        received(port_.ReadStr(std::min<std::size_t>(waiting, 4096)));
        if (clock_.now() >= deadline)
            break;
    }
}

void ProbeLink::ComPortWriteStr(std::string_view bytes) {
    port_.WriteStr(bytes);
    lastWrite_ = clock_.now();
}

std::string ProbeLink::ComPortReadStr(std::size_t c, bool useglobaltimeouts) {
    // TimeOutFlag is cleared first, so afterwards it tells only about this read. With the global
    // timeouts, the read waits up to ReplyWait for all c bytes and returns TimeOutText instead of
    // a partial read.
    TimeOutFlag = false;
    if (!useglobaltimeouts)
        return received(port_.ReadStr(c));
    if (!waitUntil([&] { return port_.InputCount() >= c; }, ReplyWait, c))
        return std::string(TimeOutText);
    return received(port_.ReadStr(c));
}

std::string ProbeLink::ReadStr(std::size_t n) {
    return received(port_.ReadStr(n));
}

void ProbeLink::Delay(int duree) {
    const Micros end = clock_.now() + milliseconds(duree);
    for (Micros now = clock_.now(); now < end; now = clock_.now()) {
        clock_.pump();
        clock_.idle(std::min(clock_.pumpInterval(), end - clock_.now()));
    }
}

void ProbeLink::pause(Micros left, std::size_t awaited) {
    // Waits on the port for at most PortWaitSlice or the time left. When no count is awaited, or
    // the bytes did not come, it idles for PollInterval or the time left.
    if (awaited > 0 && port_.WaitForInput(awaited, std::min(PortWaitSlice, left)))
        return;
    clock_.idle(std::min(PollInterval, left));
}

bool ProbeLink::waitUntil(const std::function<bool()>& done, Micros limit, std::size_t awaited) {
    const Micros start = clock_.now();
    // Micros::max() is no limit at all.
    const Micros deadline = limit > Micros::max() - start ? Micros::max() : start + limit;
    for (;;) {
        if (done())
            return true;
        const Micros now = clock_.now();
        if (now >= deadline) {
            TimeOutFlag = true;
            return false;
        }
        clock_.pump();
        // done is tested again after the pump, which may have changed what it reads, such as
        // AbortFlag.
        if (done())
            return true;
        pause(deadline - now, awaited);
    }
}

// The handshake waits for an exact number of buffered bytes: a reply longer than expected
// that is already complete when the count is polled makes the wait run to its end.
bool ProbeLink::waitForExactCount(std::size_t count, Micros deadline) {
    const Micros now = clock_.now();
    return waitUntil([&] { return port_.InputCount() == count; },
                     deadline > now ? deadline - now : Micros(0), count);
}

int ProbeLink::ProbeConnect() {
    Micros deadline = clock_.now() + OpeningWait;
    TimeOutFlag = false;
    ComPortFlush();
    ComPortWriteStr(std::string_view(&ESC, 1));
    ComPortWriteStr("SL");
    // The five bytes of the reply are not read here: the next flush discards them.
    waitForExactCount(5, deadline);

    int result = -1;
    // Each try flushes and waits IdentityWait for exactly ten bytes; the reply matches when it
    // begins with the expected eight characters.
    for (int attempt = 0; attempt < 3 && result != LinkOk; ++attempt) {
        deadline = clock_.now() + IdentityWait;
        TimeOutFlag = false;
        ComPortFlush();
        ComPortWriteStr("ID");
        if (!waitForExactCount(10, deadline)) {
            result = LinkNoReply;
            continue;
        }
        const std::string reply = received(port_.ReadStr(10));
        result = reply.compare(0, 8, "IDORVANE") == 0 && reply.size() >= 8 ? LinkOk
                                                                            : LinkWrongReply;
    }
    // A later failed connect does not clear identified_; only a successful disconnect does.
    identified_ = identified_ || result == LinkOk;
    if (result == LinkNoReply)
        NoReplySeen = true;
    return result;
}

int ProbeLink::ProbeDisconnect() {
    int result = -1;
    for (int attempt = 0; attempt < 3 && result != LinkOk; ++attempt) {
        const Micros deadline = clock_.now() + IdentityWait;
        TimeOutFlag = false;
        ComPortFlush();
        ComPortWriteStr("SL");
        if (!waitForExactCount(4, deadline)) {
            result = LinkNoReply;
            continue;
        }
        const std::string reply = received(port_.ReadStr(4));
        result = reply.size() >= 2 && reply.compare(0, 2, "SL") == 0 ? LinkOk : LinkWrongReply;
    }
    identified_ = identified_ && result != LinkOk;
    if (result == LinkNoReply)
        NoReplySeen = true;
    return result;
}

} // namespace talvex
