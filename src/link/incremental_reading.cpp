#include "link/incremental_reading.h"

#include "base/conversion_error.h"
#include "data/instant.h"

#include <cmath>
#include <optional>
#include <vector>

namespace talvex {

namespace {

// Half a second: two readings of the same measure give the same instant, but a file
// written by another tool may carry the seconds.
constexpr double SameInstant = 0.5 / 86400.0;

std::string minute_text(double instant) {
    const std::string text = format_date_time(instant);
    return text.substr(0, text.size() >= 3 ? text.size() - 3 : 0);
}

IncrementalOutcome needs_complete(IncrementalOutcome out, const char* text, std::string detail) {
    out.result = IncrementalResult::NeedsComplete;
    out.refusal = {NoticeKind::Warning, text, std::move(detail)};
    return out;
}

} // namespace

ReadingBase reading_base(const fs::path& oldFile) {
    const LoadedFile loaded = load_bm2_in_memory(oldFile);
    ReadingBase base;
    base.measureText = loaded.texts.measure;
    LineReader lines(base.measureText);
    std::string_view line, last;
    lines.next(line); // "MESURES"
    while (lines.next(line)) {
        ++base.lines;
        last = line;
    }
    const std::string name = display_name(oldFile);
    if (base.lines == 0)
        throw ConversionError(name, 0, BaseWithoutMeasuresMessage);
    const MeasureLineStart start = measure_line_start(last);
    if (!start.number || !start.instant)
        throw ConversionError(name, 0, BaseLastMeasureUnreadableMessage);
    base.lastNumber = *start.number;
    base.lastInstant = *start.instant;
    base.probeNumber = loaded.measurement.header.value(entry::ProbeNumber);
    return base;
}

JoinedMeasures join_measures(const ReadingBase& base, std::string_view intervalText) {
    JoinedMeasures joined;
    std::vector<std::string_view> lines;
    LineReader reader(intervalText);
    std::string_view line;
    reader.next(line); // "MESURES"
    // The probe sends its measures in order: everything after the last one the file already
    // holds is new, even a line whose date is unreadable.
    size_t firstNew = 0;
    bool lastMeasureHeld = false;
    while (reader.next(line)) {
        lines.push_back(line);
        const MeasureLineStart start = measure_line_start(line);
        if (start.instant && *start.instant <= base.lastInstant + SameInstant) {
            firstNew = lines.size();
            lastMeasureHeld = lastMeasureHeld ||
                              (*start.instant >= base.lastInstant - SameInstant &&
                               start.number == base.lastNumber);
        }
    }
    joined.measureText = base.measureText;
    // A probe initialised since on the same day would otherwise pass for one with nothing
    // new, or be joined on a coincidence of numbers.
    if (!lastMeasureHeld) {
        joined.result = IncrementalResult::NeedsComplete;
        joined.refusal = {NoticeKind::Warning, LastMeasureNotOnProbeMessage,
                          "(n° " + std::to_string(base.lastNumber) + ", " +
                              minute_text(base.lastInstant) + ")"};
        return joined;
    }
    if (firstNew == lines.size()) {
        joined.result = IncrementalResult::NothingNew;
        return joined;
    }
    const MeasureLineStart first = measure_line_start(lines[firstNew]);
    if (!first.number || *first.number != base.lastNumber + 1) {
        joined.result = IncrementalResult::NeedsComplete;
        joined.refusal = {NoticeKind::Warning, NumbersDoNotFollowMessage,
                          "n° " + std::to_string(base.lastNumber + 1) + " / n° " +
                              (first.number ? std::to_string(*first.number) : std::string("?"))};
        return joined;
    }
    for (size_t i = firstNew; i < lines.size(); ++i) {
        joined.measureText.append(lines[i]);
        joined.measureText.append("\r\n");
    }
    joined.newMeasures = static_cast<long>(lines.size() - firstNew);
    joined.result = IncrementalResult::Joined;
    return joined;
}

IncrementalOutcome run_incremental_reading(ProbeLink& link, const WorkingFiles& files,
                                           const ReadingBase& base, ReadingHooks& hooks) {
    IncrementalOutcome out;
    const PartialPreparation prepared = prepare_partial_reading(link, files, hooks);
    out.connected = prepared.connected;
    out.reading.header = prepared.header;
    if (!prepared.ready)
        return out;
    // Probes configured together from one script share their period, their start and so
    // their numbering: only the probe number tells one memory from another.
    const std::string& connectedProbe = prepared.header.value(entry::ProbeNumber);
    if (connectedProbe != base.probeNumber)
        return needs_complete(out, OtherProbeMessage,
                              "(n° " + base.probeNumber + " / n° " + connectedProbe + ")");
    const std::string detail = "(" + short_date(prepared.firstDate) + " / " +
                               minute_text(base.lastInstant) + ")";
    // The first stored date is a whole day: a probe started again later on the file's last
    // day passes here and is caught by its numbers.
    if (prepared.firstDate > base.lastInstant)
        return needs_complete(out, ProbeRestartedMessage, detail);
    const double startDay = std::floor(base.lastInstant);
    if (startDay > prepared.probeClock)
        return needs_complete(out, ProbeClockBeforeBaseMessage,
                              "(" + minute_text(prepared.probeClock) + " / " +
                                  minute_text(base.lastInstant) + ")");

    out.reading = run_interval_reading(link, files, prepared, startDay, prepared.probeClock, hooks);
    if (!out.reading.succeeded)
        return out;

    try {
        JoinedMeasures joined = join_measures(base, read_file_bytes(files.measure()));
        if (joined.result == IncrementalResult::NeedsComplete) {
            out.result = joined.result;
            out.refusal = joined.refusal;
            return out;
        }
        // Replaced whole: a failure leaves the interval's lines, never half a join.
        write_file_atomically(files.measure(),
                              [&](std::ostream& stream) { stream << joined.measureText; });
        out.result = joined.result;
        out.newMeasures = joined.newMeasures;
        if (joined.result == IncrementalResult::NothingNew && hooks.notify)
            hooks.notify({NoticeKind::Information, NothingNewMessage, {}});
    } catch (const ConversionError& error) {
        if (hooks.notify)
            hooks.notify({NoticeKind::Error, error.what(), {}});
        out.result = IncrementalResult::Failed;
    }
    return out;
}

} // namespace talvex
