// What the measure loader repaired or noticed while reading a ".bm2" file: numbering
// breaks, unreadable values and instants, the first humidity replaced, instants that go
// backwards. Each finding carries its line in the file; the loader records them as it goes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace talvex {

enum class FindingKind {
    // The measure number is not the one after the previous line's: this line and the next
    // ones, until the numbering is met again, become zero points one period apart.
    NumberingBreak,
    // A value field that does not read as a number: the last good value of its column (0
    // before any) is used instead.
    UnreadableValue,
    // The first measure's humidity, replaced by the second measure's.
    HumidityReplaced,
    // A date or time that does not read: the line becomes a zero point one period after the
    // previous point.
    UnreadableInstant,
    // A readable instant earlier than the last readable instant before it (kept as it is).
    InstantBackwards,
};
constexpr int FindingKindCount = 5;

struct LoadFinding {
    FindingKind kind = FindingKind::NumberingBreak;
    long line = 0; // in the file, the first line being 1

    // NumberingBreak: the previous line's number and this line's; the measures missing
    // between them (0 when the numbering repeats or goes back); the time between the two
    // lines' instants when both read; the lines replaced by zero points from this one on.
    std::int64_t fromNumber = 0, toNumber = 0, missing = 0;
    std::optional<double> gapDays;
    long zeroPoints = 0;

    // UnreadableValue: the raw series (RawSeries) and the value used instead.
    // HumidityReplaced: `value` is the humidity read, `replacement` the second measure's.
    int series = -1;
    double value = 0, replacement = 0;

    // UnreadableValue and UnreadableInstant: the field(s) as they stand in the file
    // (UnreadableInstant: the date and the time, one blank between).
    std::string text;

    // UnreadableInstant: where the zero point was placed. InstantBackwards: the instant read,
    // and the earlier-read one it goes back from, with its line.
    double instant = 0, previousInstant = 0;
    long previousLine = 0;
};

// Whether a finding tells of damage in the file. The first humidity is replaced in nearly
// every reading (the probe takes it before its sensor has settled): that is the loader's
// rule, not a fault of the file.
bool is_damage(FindingKind kind);

struct FindingCounts {
    std::array<long, FindingKindCount> byKind{};
    long total = 0;
    // The findings that tell of damage (is_damage).
    long damage() const;
};

// At most this many findings are kept for one load, one for each line of the largest merged
// files: past it they are only counted, so that a file damaged on every field cannot
// exhaust the memory.
constexpr size_t MaxKeptFindings = 1000000;

// The findings of one load: those kept, in line order, and those only counted.
struct LoadFindings {
    std::vector<LoadFinding> kept;
    FindingCounts notKept;

    // Keeps `finding`, or counts it once MaxKeptFindings are kept. True when kept.
    bool record(LoadFinding&& finding);
    void clear();
    bool empty() const { return kept.empty() && notKept.total == 0; }
    // Kept and counted together.
    FindingCounts counts() const;
};

// The keyword of a kind in "talvex2-cli check" output: break, value, humidity, instant,
// backwards.
const char* finding_keyword(FindingKind kind);
// The keyword of a raw series: pression, temperature, tension_pile, humidite, radon1,
// radon2, radon3, pluviometrie, etat.
const char* raw_series_keyword(int series);

// One finding as a line of "talvex2-cli check" (no line end): fields separated by a tab,
// "LINE<TAB>KIND<TAB>key=value<TAB>...". Texts from the file are written with every byte
// outside printable ASCII (the blank kept), and the backslash, as \xHH.
std::string finding_line(const LoadFinding& finding);
// The closing line: "summary<TAB>findings=N<TAB>break=N<TAB>value=N<TAB>humidity=N<TAB>
// instant=N<TAB>backwards=N<TAB>measures=N<TAB>not_listed=N", every finding counted, kept
// or not; findings= counts the damage only (the humidity lines are not in it), and the
// `refusals` of the file (the loader's refusal that ended the load, at most one).
std::string findings_summary_line(const LoadFindings& findings, size_t measures,
                                  long refusals = 0);
// The line of a load that the loader refused there: "LINE<TAB>refused", LINE being 0 when
// the refusal is about the file as a whole.
std::string refusal_line(long line);

} // namespace talvex
