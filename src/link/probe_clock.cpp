/*
 * Turns the clock window's text fields into a civil date and time, writes clocks as two-digit
 * texts, sends them to the probe with "SD" and "ST", and runs two whole exchanges on a ProbeLink:
 * reading the clock, and reading the header before an initialisation. Both exchanges follow the
 * same order: open or connect, exchange, disconnect, then closeLink on every path, including
 * failures. Port failures on the line are caught and kept or told rather than passed on to the
 * caller.
 */
#include "link/probe_clock.h"

#include "base/conversion_error.h"
#include "data/bm2_file.h"
#include "link/reading.h"

#include <cstdio>

namespace talvex {

namespace {

// A masked field left incomplete shows blanks where digits are missing.
std::string without_blanks(std::string_view text) {
    std::string kept;
    for (char c : text)
        if (c != ' ' && c != '_')
            kept += c;
    return kept;
}

// Each value is reduced modulo 100 so that a four-digit year keeps its last two digits (2020 gives
// 20), and "%02d" pads single digits (5 gives "05"). The time formats pass 0 as the third value,
// which their two fields never use.
std::string two_digits(int a, int b, int c, const char* format) {
    char text[16];
    std::snprintf(text, sizeof text, format, a % 100, b % 100, c % 100);
    return text;
}

} // namespace

std::optional<CivilDateTime> read_clock_fields(std::string_view date, std::string_view time,
                                               Notice& refusal) {
    const std::string day = without_blanks(date);
    const std::string hour = without_blanks(time);
    // The date is checked alone at midnight first, so that when both fields are bad, the date
    // field is the one named in the refusal.
    const auto dayOnly = parse_date_time(day, "00:00");
    if (!dayOnly) {
        refusal = {NoticeKind::Error, ProbeDateRefusedMessage, std::string(date)};
        return std::nullopt;
    }
    const auto at = parse_date_time(day, hour);
    if (!at) {
        refusal = {NoticeKind::Error, ProbeTimeRefusedMessage, std::string(time)};
        return std::nullopt;
    }
    return civil_from_instant(*at);
}

std::string clock_date_text(const CivilDateTime& at) {
    return two_digits(at.day, at.month, at.year, "%02d/%02d/%02d");
}

std::string clock_time_text(const CivilDateTime& at) {
    return two_digits(at.hour, at.minute, 0, "%02d:%02d");
}

std::string clock_date_digits(const CivilDateTime& at) {
    return two_digits(at.day, at.month, at.year, "%02d%02d%02d");
}

std::string clock_time_digits(const CivilDateTime& at) {
    return two_digits(at.hour, at.minute, 0, "%02d%02d");
}

void set_start_entries(ProbeHeader& header, const CivilDateTime& start) {
    header.setValue(entry::StartYear,
                    std::to_string(start.year > 1999 ? start.year - 2000 : start.year));
    header.setValue(entry::StartMonth, std::to_string(start.month));
    header.setValue(entry::StartDay, std::to_string(start.day));
    header.setValue(entry::StartHour, std::to_string(start.hour));
    header.setValue(entry::StartMinute, std::to_string(start.minute));
}

void send_probe_clock(ProbeLink& link, const CivilDateTime& at) {
    // The flush before each command keeps stale bytes from being taken as its reply. Each two-byte
    // read consumes the probe's answer so that the next write starts in step with it.
    link.ComPortFlush();
    link.ComPortWriteStr("SD");
    link.ComPortReadStr(2, false);
    link.ComPortWriteStr(clock_date_digits(at));
    link.ComPortReadStr(2, false);
    link.ComPortFlush();
    link.ComPortWriteStr("ST");
    link.ComPortReadStr(2, false);
    link.ComPortWriteStr(clock_time_digits(at));
    link.ComPortReadStr(2, false);
    link.ComPortFlush();
}

ClockReading read_probe_clock(ProbeLink& link, const ExchangeHooks& hooks,
                              const CivilDateTime* setFirst) {
    ClockReading reading;
    try {
        // Only a failure to open is caught here; the probe has not been spoken to yet, so there is
        // nothing to disconnect.
        link.openLink();
    } catch (const NoCallError&) {
        hooks.tell(NoticeKind::Error, NoCallMessage);
        link.closeLink();
        return reading;
    } catch (const EComError& error) {
        // Not absorbed like a failure on the line: the probe was never reached, and the user
        // needs the port's reason to mend it. Told here, once: serialError is for a failure
        // on the line, which the callers tell.
        hooks.tell(NoticeKind::Error, PortOpenFailedMessage, error.what());
        link.closeLink();
        return reading;
    }
    try {
        reading.connectCode = link.ProbeConnect();
        if (reading.connectCode != LinkOk) {
            hooks.tell(NoticeKind::Error, hooks.messages.text(reading.connectCode));
        } else {
            // The clock is set before it is read, so the texts read back show the clock just sent.
            if (setFirst)
                send_probe_clock(link, *setFirst);
            reading.clock = read_probe_clock_text(link);
            reading.disconnectCode = link.ProbeDisconnect();
            if (reading.disconnectCode != LinkOk)
                hooks.tell(NoticeKind::Error, hooks.messages.text(reading.disconnectCode));
        }
    } catch (const EComError& error) {
        // Ends the exchange at once; the port is closed all the same.
        reading.serialError = error.what();
    }
    link.closeLink();
    return reading;
}

StartHeader read_header_for_initialisation(ProbeLink& link, const fs::path& headerFile,
                                           const CivilDateTime& probeClock, bool setClock,
                                           const ExchangeHooks& hooks) {
    StartHeader out;
    // A failed connection still closes the link; `connected` and `read` both stay false.
    if (!connect_probe(link, hooks)) {
        link.closeLink();
        return out;
    }
    out.connected = true;
    if (setClock) {
        try {
            send_probe_clock(link, probeClock);
        } catch (const EComError&) {
            // Passed over: the header download below meets the same port and says so.
        }
    }
    // Holds the first serial failure, whether it comes from the download result or from the
    // disconnect. Once it is set, the disconnect is skipped, since the line has already failed.
    std::string serialFailure;
    try {
        const DownloadResult download = Read_Probe_Param(link, out.header, headerFile,
                                                         hooks.headerView(), hooks.notify,
                                                         hooks.limits);
        if (download.stop == DownloadStop::SerialError) {
            serialFailure = download.serialError;
        } else if (download.code == 0) {
            // The header is reloaded from the file just written. Its start entries then come from
            // `probeClock`, the clock kept or sent, and not from the probe.
            out.header = Load_Probe_Param(headerFile);
            set_start_entries(out.header, probeClock);
            out.read = true;
        }
    } catch (const ConversionError& error) {
        hooks.tell(NoticeKind::Error, error.what());
    }
    if (serialFailure.empty()) {
        try {
            link.ProbeDisconnect();
        } catch (const EComError& error) {
            serialFailure = error.what();
        }
    }
    link.closeLink();
    // A serial failure undoes `read` even after the header loaded (for example, a download with
    // code 0 followed by a failing disconnect). It is told only after the link is closed.
    if (!serialFailure.empty()) {
        out.read = false;
        hooks.tell(NoticeKind::Error, SerialFailureMessage, serialFailure);
    }
    return out;
}

} // namespace talvex
