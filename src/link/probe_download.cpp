/*
 * Runs the probe's download commands over a ProbeLink and writes what arrives, line by line, into
 * a work file that is opened before any command is sent. Each reader sends its command, reads and
 * drops the fixed-size replies around it, then loops over bytes or records, pumping the link's
 * clock so the window stays live, and reports through the optional DownloadView callbacks. In the
 * two measure readers, AbortFlag is shared with the window: a Cancel, a timeout or a bad record
 * raises it, the reader then sends ESC, and a download that reached its end clears the flag again.
 * The three download readers close the file on their normal and serial-error paths and return
 * counts and the stop reason in a DownloadResult.
 */
#include "link/probe_download.h"

#include "base/conversion_error.h"
#include "data/instant.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

namespace talvex {

namespace {

// A working file written as the bytes come, so that a download cut short keeps every line
// received so far.
class WorkFile {
public:
    // Truncates any existing file. When the file cannot be opened, the ConversionError carries the
    // system's reason from errno, and the callers construct the file before sending anything.
    WorkFile(const fs::path& file, std::string_view firstLine) : file_(file) {
        out_.open(file, std::ios::binary | std::ios::trunc);
        if (!out_)
            throw ConversionError(display_name(file), 0,
                                  std::string("Impossible de créer le fichier : ") +
                                      std::strerror(errno));
        line(firstLine);
    }
    // Every line, the first one too, ends in CR LF; the stream is binary, so no newline
    // translation happens.
    void line(std::string_view text) {
        out_.write(text.data(), static_cast<std::streamsize>(text.size()));
        out_.write("\r\n", 2);
    }
    // The stream's error state is sticky, so a write that failed earlier is reported here as well
    // as a failed close.
    void close() {
        out_.close();
        if (!out_)
            throw ConversionError(display_name(file_), 0, "Erreur d'écriture du fichier");
    }

private:
    fs::path file_;
    std::ofstream out_;
};

// Each helper skips a callback the view left empty.
void call(const std::function<void()>& f) {
    if (f)
        f();
}
template <typename T> void call(const std::function<void(T)>& f, T value) {
    if (f)
        f(value);
}
// Kept apart from the template: for a const std::string& callback the template would deduce T
// differently from the signature and from the argument.
void call(const std::function<void(const std::string&)>& f, const std::string& value) {
    if (f)
        f(value);
}

// Goes through unsigned char so that a byte above 127 gives 128 to 255, not a negative value that
// would spread sign bits into the shifts.
unsigned byte(std::string_view r, size_t i) { return static_cast<unsigned char>(r[i]); }
// Most significant byte first: bytes 0x01 0x02 with width 2 give 258. A width of up to 4 fits the
// 32-bit result.
std::uint32_t big_endian(std::string_view r, size_t from, size_t width) {
    std::uint32_t v = 0;
    for (size_t i = 0; i < width; ++i)
        v = (v << 8) | byte(r, from + i);
    return v;
}
// Packed decimal with the tens in the high nibble: byte 0x25 gives 25.
unsigned bcd(std::string_view r, size_t i) { return (byte(r, i) >> 4) * 10 + (byte(r, i) & 15); }

constexpr std::string_view EscByte(&ESC, 1);

void send_escape(ProbeLink& link) { link.ComPortWriteStr(EscByte); }

// Counting after each measure: the label, the bar and the estimate.
void count_measure(long k, long n, RemainingTime& estimate, ProbeLink& link,
                   const DownloadView& view) {
    // The percent uses 64-bit arithmetic so that k * 100 cannot overflow a long, and it is capped
    // at 100; an n of zero or less shows 0. Example: k 37 of n 150 gives 24.
    call(view.measuresRead, k);
    call(view.progress, n > 0 ? static_cast<int>(std::min<long long>(
                                    static_cast<long long>(k) * 100 / n, 100))
                              : 0);
    if (auto text = estimate.update(k, n, link.clock().now()))
        call(view.timeLeft, *text);
}

} // namespace

std::string six_digit_date(double day) {
    // The fraction of the day is dropped first, and each part keeps only its last two digits,
    // zero-padded: day 7, month 11 and year 1999 give "071199".
    const CivilDateTime dt = civil_from_instant(std::floor(day));
    char text[16];
    std::snprintf(text, sizeof text, "%02d%02d%02d", dt.day % 100, dt.month % 100, dt.year % 100);
    return text;
}

std::string remaining_time_text(double minutes, bool english) {
    std::string text = english ? "Estimated time left : " : "Temps restant estimé : ";
    // Halves go to the even integer (the default rounding mode).
    if (minutes >= 1)
        return text + std::to_string(static_cast<long long>(std::nearbyint(minutes))) + " mn";
    if (minutes > 0.5)
        return text + std::to_string(static_cast<long long>(std::nearbyint(minutes * 60))) + " s";
    return text + "< 30 s";
}

std::optional<std::string> RemainingTime::update(long k, long n, Micros now) {
    const Micros elapsed = now - t0_;
    // Refreshes only when more than 10 s have passed since the last refresh and at least one
    // measure has come since. The rate is taken over that window alone, then the window restarts
    // at now and k.
    if (elapsed <= std::chrono::seconds(10) || k <= l_)
        return std::nullopt;
    const double minutes = std::chrono::duration<double, std::ratio<60>>(elapsed).count();
    // Minutes per measure in the window, times the measures still to come with this one included.
    // With 2 min for measures 1 to 40 and n = 100, this gives 2 * 61 / 40 = 3.05, shown as "3 mn".
    const double left = minutes * static_cast<double>(n - k + 1) / static_cast<double>(k - l_);
    t0_ = now;
    l_ = k;
    return remaining_time_text(left, english_);
}

// Reads the header byte by byte until ESC, until a silence of limits.headerSilence, or until more
// than limits.headerMaxBytes bytes arrive. It only clears `header`; the lines it reads go to the
// file alone.
DownloadResult Read_Probe_Param(ProbeLink& link, ProbeHeader& header, const fs::path& headerFile,
                                const DownloadView& view, const NoticeSink& notify,
                                const DownloadLimits& limits) {
    DownloadResult result;
    // Created before the try, so a file that cannot be created throws out of this function before
    // "RH" is sent. A ConversionError from close below also leaves the function.
    WorkFile file(headerFile, "HEADER");
    bool corrupt = false;
    bool complete = false;
    try {
        link.ComPortFlush();
        header.clear();
        // The four bytes that answer "RH" are read and dropped before the lines.
        link.ComPortWriteStr("RH");
        link.ReadStr(4);
        std::string current;
        std::size_t received = 0;
        Micros lastByte = link.clock().now();
        for (long n = 1;; ++n) {
            // The bar moves with each pass of the loop and reaches 100 at pass 58; passes that got
            // no byte count too.
            call(view.headerProgress, static_cast<int>(std::min(n * 100 / 58, 100L)));
            link.clock().pump();
            // An empty read means no byte came; lastByte measures the silence from the last byte
            // received.
            const std::string b = link.ReadStr(1);
            if (b.empty()) {
                // The probe has gone quiet without its closing ESC.
                if (link.clock().now() - lastByte >= limits.headerSilence)
                    break;
                continue;
            }
            lastByte = link.clock().now();
            // Counts every byte received, the closing ESC too, before it is looked at.
            if (++received > limits.headerMaxBytes)
                break;
            const char c = b[0];
            if (c == ESC) {
                complete = true;
                break;
            }
            // A line ends at LF. It is written without its terminator, and only lines ended this
            // way are counted.
            if (c == LF) {
                link.ReadStr(1); // the CR after the LF
                file.line(current);
                current.clear();
                ++result.lines;
            } else if (c == NAK) {
                corrupt = true;
            } else {
                current += c;
            }
        }
        // A last line with no LF is still written, but it is not counted in result.lines.
        if (!current.empty())
            file.line(current);
    } catch (const EComError& error) {
        // The lines already written are kept, because the file is still closed below.
        result.stop = DownloadStop::SerialError;
        result.serialError = error.what();
    }
    file.close();
    // A serial error gives code 1, with no notice given here.
    if (result.stop == DownloadStop::SerialError) {
        result.code = 1;
        return result;
    }
    // Corruption takes precedence over an unfinished header: a single warning is given, and stop
    // stays None.
    if (corrupt) {
        if (notify)
            notify({NoticeKind::Warning, HeaderCorruptMessage, {}});
        result.code = 1;
    } else if (!complete) {
        result.stop = DownloadStop::Unterminated;
        if (notify)
            notify({NoticeKind::Warning, HeaderIncompleteMessage, {}});
        result.code = 1;
    }
    return result;
}

// `r` must hold at least 25 bytes, which Read_Probe_Measures checks before calling. The date bytes
// 2 to 4 and the time bytes 6 then 5 are printed in decimal without leading zeros, so 0x05 gives
// "5".
std::string traitement(std::string_view r, std::int64_t version) {
    std::string line;
    line.reserve(64);
    auto field = [&](std::uint32_t v) {
        line += std::to_string(v);
        line += ' ';
    };
    field(big_endian(r, 0, 2));
    line += std::to_string(bcd(r, 2)) + "/" + std::to_string(bcd(r, 3)) + "/" +
            std::to_string(bcd(r, 4)) + " ";
    line += std::to_string(bcd(r, 6)) + ":" + std::to_string(bcd(r, 5)) + " ";
    // Below version 24, the field at bytes 11 and 12 comes first, then four bytes from 7. From 24
    // on, three bytes from 10 come first, then three from 7. The fields from byte 13 onward do not
    // move.
    if (version < 24) {
        field(big_endian(r, 11, 2)); // pressure
        field(big_endian(r, 7, 4));  // temperature
    } else {
        field(big_endian(r, 10, 3));
        field(big_endian(r, 7, 3));
    }
    field(byte(r, 13));              // battery
    field(big_endian(r, 21, 2));     // humidity
    field(big_endian(r, 14, 3));     // radon 1
    field(big_endian(r, 17, 2));     // radon 2
    field(big_endian(r, 19, 2));     // radon 3
    field(byte(r, 23));              // rain
    field(byte(r, 24));              // state
    return line;
}

// Reads exactly `expected` records of 25 bytes, each followed by LF CR, with no wait beyond the
// port's own timeout. The first bad record or bad terminator ends the download once it has been
// counted.
DownloadResult Read_Probe_Measures(ProbeLink& link, const ProbeHeader& header, long expected,
                                   const fs::path& measureFile, const DownloadView& view,
                                   bool english) {
    // The record layout must be known before the probe is asked to send anything.
    const std::int64_t version = header.integer(entry::Soft);
    DownloadResult result;
    WorkFile file(measureFile, "MESURES");
    const long n = expected;
    // Every record has arrived whole: a Cancel pressed from then on (the window still
    // offers it at 100 %, through the pauses that follow) no longer throws them away.
    bool complete = false;
    try {
        link.ComPortFlush();
        link.ComPortWriteStr("RF");
        // The four-byte reply to "RF" is read and dropped.
        link.ComPortReadStr(4, false);
        RemainingTime estimate(link.clock().now(), english);
        for (long k = 1; k <= n; ++k) {
            link.clock().pump();
            // A Cancel while the last record comes no longer stops the download (below).
            if (link.AbortFlag && result.stop == DownloadStop::None && k < n)
                result.stop = DownloadStop::Cancelled;
            // good is cleared by a short record or a wrong terminator; either one raises AbortFlag
            // below, so the loop stops after this record.
            bool good = true;
            // Read without the global reply wait, so a shorter string means the port gave up. The
            // first stop reason recorded is kept, and later ones never overwrite it.
            const std::string record = link.ComPortReadStr(25, false);
            if (record.size() < 25) {
                // Silence, or the bytes "TimeOut": not a record, nothing to decode.
                good = false;
                if (result.stop == DownloadStop::None)
                    result.stop = DownloadStop::ShortRecord;
            } else {
                file.line(traitement(record, version));
                ++result.lines;
            }
            const std::string end = link.ComPortReadStr(2, false);
            if (end.size() != 2 || end[0] != LF || end[1] != CR) {
                good = false;
                if (result.stop == DownloadStop::None)
                    result.stop = DownloadStop::BadTerminator;
            }
            if (!good)
                link.AbortFlag = true;
            // The counters move on even for a record that failed, so the label shows how far the
            // probe got.
            count_measure(k, n, estimate, link, view);
            // Success needs the last record to be good; a bad last record falls through to the ESC
            // below.
            if (good && k == n) {
                complete = true;
                break;
            }
            // A Cancel seen at the top of the loop is acted on only here, after the record in
            // flight has been read.
            if (link.AbortFlag) {
                if (result.stop == DownloadStop::None)
                    result.stop = DownloadStop::Cancelled;
                send_escape(link);
                break;
            }
        }
        // With zero expected records the loop never runs, so complete stays false and AbortFlag is
        // left as it was.
        call(view.timeLeft, std::string());
        call(view.repaint);
        if (complete)
            link.AbortFlag = false;
        else if (link.AbortFlag)
            link.ComPortReadStr(1, true); // the probe's answer to ESC
        // The pause pumps the clock, so a Cancel pressed during it raises AbortFlag again; this is
        // why a complete download clears the flag a second time.
        link.Delay(3000);
        if (complete)
            link.AbortFlag = false;
    } catch (const EComError& error) {
        // A serial error always reports failure through AbortFlag, whatever was received before
        // it.
        link.AbortFlag = true;
        result.stop = DownloadStop::SerialError;
        result.serialError = error.what();
        call(view.timeLeft, std::string());
    }
    file.close();
    return result;
}

// Sends "RI", then the start and end days as "ddmmyy", each after a fixed-size reply is read and
// dropped. The probe then searches and streams text lines ended by LF CR, closed by a single "E".
DownloadResult Read_Probe_Interval(ProbeLink& link, double startdate, double enddate,
                                   long expected, const fs::path& measureFile,
                                   const DownloadView& view, bool english,
                                   const DownloadLimits& limits) {
    DownloadResult result;
    WorkFile file(measureFile, "MESURES");
    try {
        link.ComPortFlush();
        link.ComPortWriteStr("RI");
        link.ReadStr(2);
        link.ReadStr(4);
        link.ComPortWriteStr(six_digit_date(startdate));
        link.ReadStr(4);
        link.ComPortWriteStr(six_digit_date(enddate));
        link.ReadStr(2);
        link.ReadStr(14);
        link.ReadStr(2);

        // The probe searches its memory before it sends the first byte.
        call(view.searching, true);
        call(view.repaint);
        // Cleared so that only a Cancel pressed during the search counts; waitUntil returns on the
        // first buffered byte or on the flag.
        link.AbortFlag = false;
        const bool started =
            link.waitUntil([&] { return link.AbortFlag || link.port().InputCount() >= 1; },
                           limits.intervalSearch.value_or(Micros::max()), 1);
        std::string first;
        // A search that ran out its limit is handled like a Cancel but keeps SearchTimedOut as the
        // reason.
        if (!started) {
            link.AbortFlag = true;
            result.stop = DownloadStop::SearchTimedOut;
        }
        if (link.AbortFlag) {
            if (result.stop == DownloadStop::None)
                result.stop = DownloadStop::Cancelled;
            send_escape(link);
        } else {
            // The first byte is read here and goes through the line filter below, so it is not
            // lost.
            first = link.ReadStr(1);
        }
        call(view.searching, false);
        call(view.repaint);

        if (!link.AbortFlag) {
            RemainingTime estimate(link.clock().now(), english);
            std::string current;
            long k = 0;
            // Each byte goes through the line filter; the first byte too, unless it is the
            // "E" of an empty interval (a marker byte before the lines is a letter and
            // drops out; a digit is the start of the first line and must not be lost).
            std::string b = first;
            // An empty first read falls back to a read that waits up to the reply timeout.
            if (b.empty())
                b = link.ComPortReadStr(1, true);
            while (b != "E") {
                if (b == TimeOutText) {
                    link.AbortFlag = true;
                    result.stop = DownloadStop::ReplyTimedOut;
                } else if (b.size() == 1 && b[0] == LF) {
                    // The byte after LF is awaited and dropped; only its timeout matters.
                    const std::string cr = link.ComPortReadStr(1, true);
                    if (cr == TimeOutText) {
                        link.AbortFlag = true;
                        result.stop = DownloadStop::ReplyTimedOut;
                    } else if (!current.empty()) {
                        // A line that filtered down to nothing is not a measure.
                        file.line(current);
                        current.clear();
                        ++result.lines;
                        ++k;
                        count_measure(k, expected, estimate, link, view);
                        // Beyond limits.intervalMaxLines lines, the stream is taken as endless and
                        // stopped.
                        if (result.lines > limits.intervalMaxLines) {
                            link.AbortFlag = true;
                            result.stop = DownloadStop::Unterminated;
                        }
                    }
                } else if (b.size() == 1 && (b[0] == ' ' || b[0] == '/' || b[0] == ':' ||
                                             (b[0] >= '0' && b[0] <= '9'))) {
                    current += b[0];
                    // A line longer than limits.intervalMaxLine is taken as a stream that never
                    // ends.
                    if (current.size() > limits.intervalMaxLine) {
                        link.AbortFlag = true;
                        result.stop = DownloadStop::Unterminated;
                    }
                }
                if (link.AbortFlag) {
                    if (result.stop == DownloadStop::None)
                        result.stop = DownloadStop::Cancelled;
                    send_escape(link);
                    break;
                }
                // The clock is pumped between bytes so that a Cancel from the window can reach
                // AbortFlag.
                link.clock().pump();
                b = link.ComPortReadStr(1, true);
            }
            // The end mark came: the interval is complete, whatever a Cancel pressed since
            // the last byte.
            if (b == "E")
                link.AbortFlag = false;
        }
        call(view.timeLeft, std::string());
        call(view.repaint);
        // After ESC, or after a cancelled search, the probe's one-byte answer is read with the
        // reply timeout so that it does not stay in the buffer.
        if (link.AbortFlag)
            link.ComPortReadStr(1, true);
    } catch (const EComError& error) {
        link.AbortFlag = true;
        result.stop = DownloadStop::SerialError;
        result.serialError = error.what();
        // The error may come during the search, so the searching display is switched off here too.
        call(view.searching, false);
        call(view.timeLeft, std::string());
    }
    file.close();
    return result;
}

// Two bytes before and two bytes after each value are read and dropped. The date and time are
// returned exactly as received, unchecked.
ProbeClockText read_probe_clock_text(ProbeLink& link) {
    ProbeClockText clock;
    link.ComPortFlush();
    link.ComPortWriteStr("RD");
    link.ReadStr(2);
    clock.date = link.ReadStr(8);
    link.ReadStr(2);
    link.ComPortWriteStr("RT");
    link.ReadStr(2);
    clock.time = link.ReadStr(5);
    link.ReadStr(2);
    return clock;
}

double ReadClock(ProbeLink& link) {
    const ProbeClockText text = read_probe_clock_text(link);
    // parse_date_time gives nothing for text it cannot read, and the message then quotes both
    // parts as received.
    const auto instant = parse_date_time(text.date, text.time);
    if (!instant)
        throw ConversionError("'" + text.date + " " + text.time +
                              "' n'est pas une date et heure correcte (horloge de la sonde)");
    return *instant;
}

} // namespace talvex
