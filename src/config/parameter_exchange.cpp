/*
 * Runs the editor's exchanges with a probe over a ProbeLink: reading its header, writing a
 * prepared parameter image and reading it back for comparison, and initialising it (send, verify,
 * erase its memory, start acquisition). Each top-level sequence connects, works inside a try that
 * turns an EComError into a reported serial failure, then releases the probe and closes the link
 * on every path, returning flags that record how far it got. send_parameter_image and
 * Check_Probe_Param are the shared steps: the write and the cable initialisation both send and
 * then read back, and only a verified probe is erased and started. The period check and the
 * question texts feed the caller's dialogs before any of this runs.
 */
#include "config/parameter_exchange.h"

#include "base/conversion_error.h"
#include "data/bm2_file.h"
#include "link/reading.h"

#include <cstdio>

namespace talvex {

namespace {

// Wraps the period field's description in guillemets so that the errors of check_period name the
// field as the window shows it.
std::string period_field_name() {
    return std::string("« ") + text_field(field::eep_param_46).description + " »";
}

// The probe's marks while it erases its memory: 15 "E", then "O" and three bytes. Each is
// read directly, byte after byte; a probe that goes quiet (or never sends the mark) ends
// the wait at the bounds.
class EraseProgress {
public:
    // start_ is set once here, so the eraseTotal bound covers every mark of one erase rather than
    // restarting at each call to next.
    EraseProgress(ProbeLink& link, const ParameterLimits& limits)
        : link_(link), limits_(limits), start_(link.clock().now()), lastByte_(start_) {}

    // A byte other than the awaited mark is dropped but still resets the silence timer, so a probe
    // that keeps sending other bytes is waited for up to eraseTotal.
    bool next(char mark) {
        for (;;) {
            link_.clock().pump();
            const std::string b = link_.ReadStr(1);
            const Micros now = link_.clock().now();
            if (!b.empty()) {
                lastByte_ = now;
                if (b[0] == mark)
                    return true;
            }
            // Both bounds use >=: with the default 30 s, a byte-less stretch of exactly 30 s
            // already makes next return false.
            if (now - lastByte_ >= limits_.eraseSilence || now - start_ >= limits_.eraseTotal)
                return false;
        }
    }

private:
    ProbeLink& link_;
    // Held by reference: the limits must outlive this object, as the caller's do in
    // wait_for_erase.
    const ParameterLimits& limits_;
    Micros start_, lastByte_;
};

bool wait_for_erase(ProbeLink& link, const ExchangeHooks& hooks, const ParameterLimits& limits) {
    EraseProgress marks(link, limits);
    // k runs from 0 to 14, so progress goes 0, 7, 14 … 92, 100: the first mark shows 0 and the
    // fifteenth 100 (k = 7 gives 700 / 14 = 50).
    for (int k = 0; k <= 14; ++k) {
        if (!marks.next('E'))
            return false;
        hooks.showProgress(k * 100 / 14);
    }
    if (!marks.next('O'))
        return false;
    // The three bytes after "O" are read and dropped; their content is not checked.
    link.ComPortReadStr(3, true);
    return true;
}

// Releases the probe after a write: its result is not used.
void release_quietly(ProbeLink& link, bool connected, std::string& serialFailure) {
    // A serial failure already recorded stays the one reported, and no disconnect is tried on that
    // port.
    if (!serialFailure.empty())
        return;
    try {
        link.ProbeDisconnect();
    } catch (const EComError& error) {
        // After a failed connection the port may not even be open: nothing to tell.
        if (connected)
            serialFailure = error.what();
    }
}

// A header that cannot be saved is only reported; the caller's result flags are left as they are.
void save_header(const ProbeHeader& header, const fs::path& headerFile, const ExchangeHooks& hooks) {
    try {
        Save_Probe_Param(header, headerFile);
    } catch (const ConversionError& error) {
        hooks.tell(NoticeKind::Error, error.what());
    }
}

} // namespace

// Examples: "300" gives period 240 with limited set; "0" gives refused with period 0 instead of an
// exception; "-5" throws as out of range and "abc" as not a whole number.
PeriodCheck check_period(const std::string& field) {
    std::int64_t minutes = 0;
    if (!parse_integer(field, minutes))
        throw ConversionError("'" + field + "' n'est pas une valeur entière correcte (champ " +
                              period_field_name() + ")");
    if (minutes < 0)
        throw ConversionError("Valeur hors limites pour le champ " + period_field_name() + " : " +
                              field);
    PeriodCheck check;
    check.refused = minutes == 0;
    check.limited = minutes > LongestPeriod;
    check.period = check.limited ? LongestPeriod : static_cast<long>(minutes);
    return check;
}

std::string period_question(long period, bool framed) {
    std::string question =
        "La période de mesure choisie est : " + std::to_string(period) + " minutes";
    // The alarm counts are computed for the period chosen; only the byte sent changes.
    if (framed && period == FrameSeparator)
        question += std::string("\n\r") + PeriodSentAsSixtyNotice;
    return question;
}

std::string initialisation_question(long period, bool framed) {
    return period_question(period, framed) + "\n\r" + EraseQuestion;
}

bool asks_gsm_only_question(const ParameterFields& fields) {
    // The probe type is compared as text, so only a field holding exactly "12" asks the question;
    // "012" does not.
    return fields.flash_param_10 == 1 && fields.GSM_Mode == 1 &&
           fields[field::eep_param_57] == "12";
}

std::string empty_parameter_entries(const ProbeHeader& header) {
    std::string listed;
    // Entry 0 is never listed, and MeasureCount is skipped even when empty.
    for (int i = 1; i < HeaderEntryCount; ++i) {
        if (i == entry::MeasureCount || !header.value(i).empty())
            continue;
        char number[8];
        std::snprintf(number, sizeof number, "%02d", i);
        // Only later entries get the ", " separator, and %02d pads single digits: entries 2 and 7
        // empty give "02 <key>, 07 <key>".
        listed += (listed.empty() ? "" : ", ") + std::string(number) + " " + header.key(i);
    }
    return listed;
}

bool same_parameters(const ProbeHeader& written, const ProbeHeader& read) {
    // Entry 0 is not compared, and the comparison is textual, so "1.0" written and "1.00" read
    // count as different.
    for (int i = 1; i < HeaderEntryCount; ++i) {
        // The probe keeps its own pressure coefficients a0 to b1, and counts its measures.
        if ((i >= 18 && i <= 23) || i == entry::MeasureCount)
            continue;
        if (written.key(i) != read.key(i) || written.value(i) != read.value(i))
            return false;
    }
    return true;
}

bool Check_Probe_Param(ProbeLink& link, ProbeHeader& header, const fs::path& headerFile,
                       const ExchangeHooks& hooks) {
    // Copied before the read because Read_Probe_Param fills `header` in place; the copy is what
    // the read-back is compared with.
    const ProbeHeader written = header;
    const DownloadResult download =
        Read_Probe_Param(link, header, headerFile, hooks.headerView(), hooks.notify, hooks.limits);
    // A serial error is rethrown as EComError so the caller's catch handles it like any port
    // failure; nothing is compared.
    if (download.stop == DownloadStop::SerialError)
        throw EComError(download.serialError);
    // Only a download with code 0 is loaded from headerFile; any other code compares `header` as
    // Read_Probe_Param left it.
    if (download.code == 0) {
        try {
            header = Load_Probe_Param(headerFile);
        } catch (const ConversionError& error) {
            hooks.tell(NoticeKind::Error, error.what());
            // After a file that does not convert, the written entries are compared with a cleared
            // header.
            header.clear();
        }
    }
    return same_parameters(written, header);
}

bool send_parameter_image(ProbeLink& link, const PreparedParameters& prepared, SendingStyle style,
                          const ExchangeHooks& hooks, const ParameterLimits& limits) {
    // style only chooses how the replies after each frame and at the end are read; frames and
    // echoes are the same for both.
    const bool write = style == SendingStyle::Write;
    hooks.showStatus(ErasingParametersStatus);
    link.ComPortWriteStr("SH");
    link.ComPortReadStr(9, true);
    hooks.showStatus(SendingParametersStatus);
    int missingEchoes = 0;
    // The frames a dry run prints are these: one list, in sending order.
    const std::vector<Frame> frames = frames_to_send(prepared);
    auto frame = frames.begin();
    // Frames are matched against i - 1, so entries 0 to HeaderEntryCount - 1 are covered while
    // progress reaches 100 on the last; frames must come in ascending entry order, one per entry,
    // because the iterator advances only on a match and a frame passed over holds back every later
    // one.
    for (int i = 1; i <= HeaderEntryCount; ++i) {
        hooks.showProgress(i * 100 / HeaderEntryCount);
        if (frame == frames.end() || frame->entry != i - 1)
            continue;
        const std::string bytes = parameter_frame(frame->key, frame->bytes);
        ++frame;
        for (const char c : bytes) {
            link.ComPortWriteStr(std::string_view(&c, 1));
            // A lost echo costs the wait; a probe that no longer echoes is not listening,
            // and the rest of the parameters would go nowhere.
            if (link.ComPortReadStr(1, true) == TimeOutText) {
                // Only consecutive timeouts count: any echo resets the counter, so with the
                // default 3, the third timeout in a row returns false, possibly mid-frame.
                if (++missingEchoes >= limits.missingEchoes)
                    return false;
            } else {
                missingEchoes = 0;
            }
        }
        if (write)
            link.ComPortReadStr(2, true);
        else
            link.ReadStr(2);
    }
    // The closing reply is six bytes for a write and two for an initialisation.
    if (write)
        link.ComPortReadStr(6, true);
    else
        link.ReadStr(2);
    return true;
}

ParameterReading read_probe_parameters(ProbeLink& link, const fs::path& headerFile,
                                       const ExchangeHooks& hooks) {
    ParameterReading out;
    out.connected = connect_probe(link, hooks);
    if (out.connected) {
        std::string serialFailure;
        try {
            const DownloadResult download = Read_Probe_Param(
                link, out.header, headerFile, hooks.headerView(), hooks.notify, hooks.limits);
            // A serial error is held rather than thrown, so no disconnect is tried on the failed
            // port and the failure is reported once below.
            if (download.stop == DownloadStop::SerialError) {
                serialFailure = download.serialError;
            } else if (download.code == 0) {
                out.header = Load_Probe_Param(headerFile);
                out.read = true;
            }
        } catch (const ConversionError& error) {
            hooks.tell(NoticeKind::Error, error.what());
        }
        if (serialFailure.empty()) {
            try {
                const int released = link.ProbeDisconnect();
                // A refused release is reported by its message text but leaves `read` as it was;
                // only a serial failure clears it.
                if (released != LinkOk)
                    hooks.tell(NoticeKind::Error, hooks.messages.text(released));
            } catch (const EComError& error) {
                serialFailure = error.what();
            }
        }
        if (!serialFailure.empty()) {
            // A successful read followed by a failed disconnect is therefore still returned as not
            // read.
            out.read = false;
            hooks.tell(NoticeKind::Error, SerialFailureMessage, serialFailure);
        }
    }
    link.closeLink();
    hooks.showProgress(0);
    return out;
}

ParameterWriting write_probe_parameters(ProbeLink& link, const PreparedParameters& prepared,
                                        const fs::path& headerFile, const ExchangeHooks& hooks,
                                        const ParameterLimits& limits) {
    ParameterWriting out;
    // Starting from the prepared header means that a probe never reached, or one whose sending
    // stopped, leaves the collected values to be saved.
    out.header = prepared.header;
    hooks.showStatus(ConnectingStatus);
    out.connected = connect_probe(link, hooks);
    std::string serialFailure;
    if (out.connected) {
        try {
            link.ComPortFlush();
            if (!send_parameter_image(link, prepared, SendingStyle::Write, hooks, limits)) {
                hooks.tell(NoticeKind::Warning, EchoMissingMessage);
            } else {
                link.Delay(1000);
                hooks.showProgress(0);
                hooks.showStatus(VerifyingStatus);
                // Check_Probe_Param replaces out.header with what the probe returned, and that is
                // what gets saved.
                out.verified = Check_Probe_Param(link, out.header, headerFile, hooks);
                if (out.verified)
                    hooks.tell(NoticeKind::Information, WriteDoneMessage);
                else
                    hooks.tell(NoticeKind::Warning, WriteFailedMessage);
            }
        } catch (const EComError& error) {
            serialFailure = error.what();
        }
    }
    // Released even after a failed connection, as the probe may have half-understood.
    release_quietly(link, out.connected, serialFailure);
    link.closeLink();
    // The header is saved whenever no serial failure was recorded, including after a failed
    // connection, when it still holds the prepared values.
    if (serialFailure.empty())
        save_header(out.header, headerFile, hooks);
    else
        hooks.tell(NoticeKind::Error, SerialFailureMessage, serialFailure);
    hooks.showProgress(0);
    hooks.showStatus("");
    return out;
}

PreparedParameters period_alone(const ProbeHeader& probeHeader, long period) {
    PreparedParameters prepared;
    prepared.header = probeHeader;
    // Only the period and the measure count change; every other entry, the start included, stays
    // as the probe's header had it.
    prepared.header.setValue(entry::Period, std::to_string(period));
    // The memory is erased before the acquisition starts again.
    prepared.header.setValue(entry::MeasureCount, "0");
    return prepared;
}

Initialisation initialise_probe(ProbeLink& link, const PreparedParameters& prepared, long period,
                                const fs::path& headerFile, const ExchangeHooks& hooks,
                                const ParameterLimits& limits) {
    Initialisation out;
    out.header = prepared.header;
    hooks.showStatus(ConnectingStatus);
    out.connected = connect_probe(link, hooks);
    if (out.connected) {
        try {
            // Only this modem path uses `period`; the cable path sends the period inside the
            // prepared image.
            if (link.ConnectionType == 1) {
                // Over the modem only the period is set; the parameters stay as they are.
                char digits[16];
                // "%.3ld" pads to at least three digits: 60 becomes "060", 5 becomes "005", 240
                // stays "240".
                std::snprintf(digits, sizeof digits, "%.3ld", period);
                link.ComPortFlush();
                link.ComPortWriteStr("SP");
                link.ComPortWriteStr(digits);
                link.ComPortReadStr(2, true);
                // No read-back is done over the modem; verified is set so that the erase and the
                // start follow.
                out.verified = true;
            } else {
                link.ComPortFlush();
                if (!send_parameter_image(link, prepared, SendingStyle::Initialisation, hooks,
                                          limits)) {
                    hooks.tell(NoticeKind::Warning, EchoMissingMessage);
                } else {
                    link.Delay(1000);
                    link.ComPortReadStr(4, true);
                    hooks.showProgress(0);
                    hooks.showStatus(VerifyingStatus);
                    out.verified = Check_Probe_Param(link, out.header, headerFile, hooks);
                    hooks.showProgress(0);
                    if (out.verified)
                        hooks.showStatus(HeaderOkStatus);
                    else
                        hooks.tell(NoticeKind::Warning, WriteFailedMessage);
                }
            }
            // The erase runs only after verification, so a probe whose parameters did not match
            // keeps its memory and is not started.
            if (out.verified) {
                link.Delay(1000);
                hooks.showStatus(ErasingMemoryStatus);
                hooks.showProgress(0);
                link.ComPortWriteStr("SM");
                link.ComPortReadStr(2, true);
                out.erased = wait_for_erase(link, hooks, limits);
                if (!out.erased) {
                    hooks.tell(NoticeKind::Warning, EraseStalledMessage);
                    // Released as after a complete erase, should it still be listening; the
                    // message has already said that it stopped answering.
                    link.ProbeDisconnect();
                }
            }
            if (out.erased) {
                hooks.showStatus(StartingAcquisitionStatus);
                link.ComPortFlush();
                link.ComPortWriteStr("SB");
                link.ComPortReadStr(4, true);
                link.ComPortFlush();
                out.started = true;
                hooks.showStatus(DisconnectingStatus);
                // A release other than LinkOk leaves done false and the header unsaved, although
                // started is already true.
                const int released = link.ProbeDisconnect();
                if (released != LinkOk) {
                    hooks.tell(NoticeKind::Error, hooks.messages.text(released));
                } else {
                    hooks.tell(NoticeKind::Information, link.ConnectionType == 1
                                                            ? InitialisedByModemMessage
                                                            : InitialisedByCableMessage);
                    save_header(out.header, headerFile, hooks);
                    out.done = true;
                }
            }
        } catch (const EComError& error) {
            // Any EComError ends the sequence here with one message; the flags keep the steps
            // already reached.
            hooks.tell(NoticeKind::Error, SerialFailureMessage, error.what());
        }
    }
    link.closeLink();
    hooks.showProgress(0);
    hooks.showStatus("");
    return out;
}

} // namespace talvex
