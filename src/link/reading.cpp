/*
 * Runs the reading commands on a ProbeLink and reports each outcome through the hooks' notify.
 * Each command opens and identifies through connect, which closes the link again when that fails.
 * It then downloads, and ends in finish, which releases the probe and closes the link. A serial
 * failure is carried as text to finish, so it is told once, after the release. The partial reading
 * splits into two connections: prepare_partial_reading reads the header and the clock, and
 * run_interval_reading downloads the chosen interval. Its count and first date come from
 * ProbeFirstDate and expected_count.
 */
#include "link/reading.h"

#include "base/conversion_error.h"
#include "data/instant.h"
#include "link/probe_exchange.h"

#include <array>
#include <cmath>

namespace talvex {

namespace {

const std::array<const char*, 12> FrenchMonths = {
    "janvier", "février", "mars",      "avril",   "mai",      "juin",
    "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
const std::array<const char*, 12> EnglishMonths = {
    "january", "february", "march",     "april",   "may",      "june",
    "july",    "august",   "september", "october", "november", "december"};

void tell(const ReadingHooks& hooks, NoticeKind kind, const std::string& text,
          const std::string& detail = {}) {
    if (hooks.notify)
        hooks.notify({kind, text, detail});
}

// Rounds toward minus infinity, where / rounds toward zero: floor_div(-1, 1440) is -1, but -1 /
// 1440 is 0.
long long floor_div(long long a, long long b) {
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// The small margin lets a day value that falls just short of a whole number through floating error
// count as that day.
long long whole_day(double day) { return static_cast<long long>(std::floor(day + 1e-9)); }

// Entry 45 as the reading uses it: 0 when it is not a number.
long measure_count(const ProbeHeader& header) {
    std::int64_t n = 0;
    // Unreadable and negative counts both become 0, which the callers treat as "no measures".
    if (!parse_integer(header.value(entry::MeasureCount), n) || n < 0)
        return 0;
    return static_cast<long>(n);
}

// Opens the link and identifies the probe, telling why when it is not there; the link is
// then closed again.
bool connect(ProbeLink& link, ReadingHooks& hooks) {
    const std::optional<Notice> failure = open_and_identify(link, hooks.messages);
    if (!failure)
        return true;
    link.closeLink();
    tell(hooks, failure->kind, failure->text, failure->detail);
    return false;
}

// Releases the probe (after the 2-second pause when asked) and closes the link; a serial
// failure met anywhere in the exchange is told once, at the end. After the call's end
// ("NO CARRIER") there is no probe to release: the modem is back to its commands.
void finish(ProbeLink& link, ReadingHooks& hooks, bool pause, std::string serialFailure) {
    // The release is skipped after a serial failure, since the port already failed. It is also
    // skipped after "NO CARRIER", when no probe is on the line. The link is closed in every case.
    if (serialFailure.empty() && !link.NoCarrierSeen) {
        try {
            if (pause)
                link.Delay(2000);
            const int code = link.ProbeDisconnect();
            if (code != LinkOk)
                tell(hooks, NoticeKind::Error, hooks.messages.text(code));
        } catch (const EComError& error) {
            // A failure during the release joins the exchange's failure, so it is told by the
            // single message below.
            serialFailure = error.what();
        }
    }
    link.closeLink();
    if (!serialFailure.empty())
        tell(hooks, NoticeKind::Error, SerialFailureMessage, serialFailure);
}

// What to tell after a measure download that did not run to its end.
void tell_stop(ProbeLink& link, const ReadingHooks& hooks, const DownloadResult& download) {
    switch (download.stop) {
    // No notice here: a finished or cancelled download needs none, and a serial error is told by
    // finish.
    case DownloadStop::None:
    case DownloadStop::Cancelled:
    case DownloadStop::SerialError:
        return;
    case DownloadStop::SearchTimedOut:
        tell(hooks, NoticeKind::Warning, SearchTimedOutMessage);
        return;
    default:
        // Over a call, the modem's "NO CARRIER" may still wait behind the bytes the download
        // stopped at: the line is read to its end first.
        if (link.ConnectionType == 1) {
            try {
                link.ComPortFlush();
            } catch (const EComError&) {
                // The release that follows meets the failing port and tells it.
            }
        }
        tell(hooks, NoticeKind::Warning,
             link.NoCarrierSeen ? CallLostMessage : DownloadStoppedMessage);
    }
}

} // namespace

std::string maintenance_notice(const ProbeHeader& header, bool english) {
    std::string next;
    // maintenance_month's text is read as a two-digit month at the start and a four-digit year
    // from the fourth character on.
    try {
        next = maintenance_month(header, header.value(entry::MaintInterval));
    } catch (const ConversionError&) {
        return {};
    }
    const int month = std::stoi(next.substr(0, 2));
    if (month < 1 || month > 12)
        return {};
    const auto& names = english ? EnglishMonths : FrenchMonths;
    return std::string("  Prochaine maintenance avant : ") + names[static_cast<size_t>(month - 1)] +
           " " + next.substr(3, 4);
}

double ProbeFirstDate(double probeClock, long count, long periodMinutes) {
    // Works in whole minutes. For example, a clock of 100.5 days is 144720 minutes. Ten periods of
    // 60 minutes bring it back to 144120, which floor_div turns into day 100.
    const long long clockMinutes = std::llround(probeClock * MinutesPerDay);
    long long stored = 0, first = 0;
    // Entry 45 comes from the probe: a count whose periods reach back before the year 1
    // (or overflow) gives no date.
    if (__builtin_mul_overflow(static_cast<long long>(count), static_cast<long long>(periodMinutes),
                               &stored) ||
        __builtin_sub_overflow(clockMinutes, stored, &first) ||
        first < static_cast<long long>(days_from_civil(1, 1, 1)) * 1440)
        throw ConversionError("'" + std::to_string(count) + "' mesures de " +
                              std::to_string(periodMinutes) +
                              " minutes ne laissent pas de date de première mesure (entrée 45)");
    return static_cast<double>(floor_div(first, 1440));
}

long expected_count(double startDay, double endDay, long periodMinutes) {
    if (periodMinutes <= 0)
        return 0;
    // Both days are included whole. For example, start 10.0 and end 11.7 give (11 + 1 − 10) × 1440
    // = 2880 minutes.
    const long long minutes = (whole_day(endDay) + 1 - whole_day(startDay)) * 1440;
    long long q = floor_div(minutes, periodMinutes);
    const long long twice = 2 * (minutes - q * periodMinutes);
    // Rounds the quotient to the nearest integer, with halves going to the even one. With 2880
    // minutes and a 640-minute period, q is 4 and the remainder 320 is exactly half, so q stays 4.
    // With a 1920-minute period, q is 1 and the half rounds it up to 2.
    if (twice > periodMinutes || (twice == periodMinutes && (q % 2 != 0)))
        ++q;
    return static_cast<long>(q);
}

bool interval_accepted(double startDay, double endDay, double firstDay, double probeClock) {
    // Equal days are accepted at every bound. A one-day interval on the first stored day or on the
    // probe's clock day passes.
    return !(startDay < firstDay) && !(endDay > probeClock) && !(startDay > endDay);
}

std::string short_date(double day) {
    const CivilDateTime dt = civil_from_instant(std::floor(day));
    char text[16];
    // Each field is reduced modulo 100, so the year 2020 prints as 20.
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", dt.day % 100, dt.month % 100,
                  dt.year % 100);
    return text;
}

std::optional<double> parse_short_date(std::string_view text) {
    const auto instant = parse_date_time(text);
    if (!instant)
        return std::nullopt;
    // Drops the time of day, so the result is the start of that day.
    return std::floor(*instant);
}

ReadingOutcome run_complete_reading(ProbeLink& link, const WorkingFiles& files,
                                    ReadingHooks& hooks) {
    ReadingOutcome out;
    if (!connect(link, hooks))
        return out;
    out.connected = true;
    std::string serialFailure;
    try {
        const DownloadResult header =
            Read_Probe_Param(link, out.header, files.header(), hooks.view, hooks.notify,
                             hooks.limits);
        // After a serial failure the measures are not asked for. The failure is told by finish
        // after the release.
        if (header.stop == DownloadStop::SerialError) {
            serialFailure = header.serialError;
        } else if (header.code == 0) {
            out.header = Load_Probe_Param(files.header());
            // Zero or one measure is only warned about: the reading window is not shown and
            // nothing more is downloaded.
            out.expected = measure_count(out.header);
            if (out.expected == 0) {
                tell(hooks, NoticeKind::Warning, NoMeasuresMessage);
            } else if (out.expected == 1) {
                tell(hooks, NoticeKind::Warning, NotEnoughMeasuresMessage);
            } else {
                const std::string notice = maintenance_notice(out.header, hooks.english);
                if (hooks.showReadingWindow)
                    hooks.showReadingWindow(out.expected, notice, false);
                // Cleared before the download because Cancel and download errors raise it during
                // the download. succeeded then reads it once the download has returned.
                link.AbortFlag = false;
                out.download = Read_Probe_Measures(link, out.header, out.expected, files.measure(),
                                                   hooks.view, hooks.english);
                if (out.download.stop == DownloadStop::SerialError)
                    serialFailure = out.download.serialError;
                out.succeeded = !link.AbortFlag;
                tell_stop(link, hooks, out.download);
            }
        }
    } catch (const ConversionError& error) {
        tell(hooks, NoticeKind::Error, error.what());
    }
    // The true argument asks for the 2-second pause before the release, as after every measure
    // download.
    finish(link, hooks, true, serialFailure);
    return out;
}

PartialPreparation prepare_partial_reading(ProbeLink& link, const WorkingFiles& files,
                                           ReadingHooks& hooks) {
    PartialPreparation prepared;
    if (!connect(link, hooks))
        return prepared;
    prepared.connected = true;
    std::string serialFailure;
    try {
        const DownloadResult header = Read_Probe_Param(link, prepared.header, files.header(),
                                                       hooks.view, hooks.notify, hooks.limits);
        if (header.stop == DownloadStop::SerialError) {
            serialFailure = header.serialError;
        } else if (header.code == 0) {
            prepared.header = Load_Probe_Param(files.header());
            prepared.count = measure_count(prepared.header);
            // An unusable period is told and leaves period at 0. That skips the clock and the
            // dating below but keeps the header already read.
            try {
                // A probe holds 1 to 240 minutes; beyond, the counts and dates of the
                // interval would overflow.
                const std::int64_t period = prepared.header.integer(entry::Period);
                if (period < 1 || period > 240)
                    throw ConversionError("'" + prepared.header.value(entry::Period) +
                                          "' minutes (entrée 46)");
                prepared.period = static_cast<long>(period);
            } catch (const ConversionError& error) {
                tell(hooks, NoticeKind::Error, PeriodInvalidMessage, error.what());
                prepared.period = 0;
            }
            bool dated = false;
            if (prepared.period > 0) {
                // The clock is read only with a usable period, because the first date needs both.
                prepared.probeClock = ReadClock(link);
                try {
                    prepared.firstDate =
                        ProbeFirstDate(prepared.probeClock, prepared.count, prepared.period);
                    dated = true;
                } catch (const ConversionError& error) {
                    tell(hooks, NoticeKind::Error, MeasureCountInvalidMessage, error.what());
                }
            }
            // The interval window needs a first date and at least two measures; otherwise ready
            // stays false.
            if (dated) {
                if (prepared.count == 0)
                    tell(hooks, NoticeKind::Warning, NoMeasuresMessage);
                else if (prepared.count == 1)
                    tell(hooks, NoticeKind::Warning, NotEnoughMeasuresMessage);
                else
                    prepared.ready = true;
            }
        }
    } catch (const ConversionError& error) {
        tell(hooks, NoticeKind::Error, error.what());
    } catch (const EComError& error) {
        // Unlike the complete reading, this half catches serial failures thrown inside the try,
        // and finish tells them.
        serialFailure = error.what();
    }
    // No pause before the release: no measures were downloaded on this connection.
    finish(link, hooks, false, serialFailure);
    // A failure during the release also withdraws ready, even when the header and dates were read.
    if (!serialFailure.empty())
        prepared.ready = false;
    return prepared;
}

ReadingOutcome run_interval_reading(ProbeLink& link, const WorkingFiles& files,
                                    const PartialPreparation& prepared, double startDay,
                                    double endDay, ReadingHooks& hooks) {
    ReadingOutcome out;
    // The prepared header is copied before connecting, so the outcome holds it even when the probe
    // does not answer.
    out.header = prepared.header;
    if (!connect(link, hooks))
        return out;
    out.connected = true;
    const std::string notice = maintenance_notice(prepared.header, hooks.english);
    // Computed from the chosen dates alone, so it is an upper bound on what the probe sends. The
    // reading window is told it is a partial reading.
    out.expected = expected_count(startDay, endDay, prepared.period);
    if (hooks.showReadingWindow)
        hooks.showReadingWindow(out.expected, notice, true);
    link.AbortFlag = false;
    std::string serialFailure;
    try {
        out.download = Read_Probe_Interval(link, startDay, endDay, out.expected, files.measure(),
                                           hooks.view, hooks.english, hooks.limits);
        if (out.download.stop == DownloadStop::SerialError)
            serialFailure = out.download.serialError;
        out.succeeded = !link.AbortFlag;
        tell_stop(link, hooks, out.download);
        // A download that ended normally with no line means the probe sent its end mark at once.
        // It is turned into a failure so that the measurement already shown stays.
        if (out.succeeded && out.download.lines == 0) {
            // The probe's end mark came first: nothing to show, and the measurement shown
            // before is not replaced by an empty one.
            out.succeeded = false;
            tell(hooks, NoticeKind::Warning, EmptyIntervalMessage);
        }
    } catch (const ConversionError& error) {
        tell(hooks, NoticeKind::Error, error.what());
    }
    finish(link, hooks, true, serialFailure);
    return out;
}

// Uses neither connect nor finish: the probe is not released after "SS". A handshake failure is
// told with the link's messages.
bool stop_probe(ProbeLink& link, ReadingHooks& hooks) {
    bool stopped = false;
    try {
        link.openLink();
        const int code = link.ProbeConnect();
        if (code != LinkOk) {
            tell(hooks, NoticeKind::Error, hooks.messages.text(code));
        } else {
            link.ComPortFlush();
            link.ComPortWriteStr("SS");
            // The confirmation is read under the port's own time-outs and must match "SS" exactly;
            // a short or different reply is reported as not stopped.
            stopped = link.ReadStr(2) == "SS";
            tell(hooks, stopped ? NoticeKind::Information : NoticeKind::Error,
                 stopped ? ProbeStoppedMessage : ProbeNotStoppedMessage);
        }
    } catch (const EComError&) {
        // A serial failure ends the command without a message.
    }
    // Reached after a failure too, so the link is closed on every path.
    link.closeLink();
    return stopped;
}

} // namespace talvex
