#include "data/load_findings.h"

#include "data/instant.h"
#include "data/measurement.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace talvex {

namespace {

// Every byte a script could trip on (tabs, controls, the file's Windows-1252 letters, the
// escape character itself) as \xHH; the rest as it stands.
std::string escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            out += c;
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        }
    }
    return out;
}

// The shortest text that reads back as the same value.
std::string number(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

void field(std::string& line, const char* key, const std::string& value) {
    line += '\t';
    line += key;
    line += '=';
    line += value;
}

} // namespace

bool LoadFindings::record(LoadFinding&& finding) {
    if (kept.size() < MaxKeptFindings) {
        kept.push_back(std::move(finding));
        return true;
    }
    ++notKept.byKind[static_cast<size_t>(finding.kind)];
    ++notKept.total;
    return false;
}

void LoadFindings::clear() {
    kept.clear();
    notKept = {};
}

FindingCounts LoadFindings::counts() const {
    FindingCounts counts = notKept;
    for (const LoadFinding& f : kept)
        ++counts.byKind[static_cast<size_t>(f.kind)];
    counts.total += static_cast<long>(kept.size());
    return counts;
}

bool is_damage(FindingKind kind) {
    return kind != FindingKind::HumidityReplaced;
}

long FindingCounts::damage() const {
    long count = 0;
    for (int k = 0; k < FindingKindCount; ++k)
        if (is_damage(static_cast<FindingKind>(k)))
            count += byKind[static_cast<size_t>(k)];
    return count;
}

const char* finding_keyword(FindingKind kind) {
    switch (kind) {
    case FindingKind::NumberingBreak:
        return "break";
    case FindingKind::UnreadableValue:
        return "value";
    case FindingKind::HumidityReplaced:
        return "humidity";
    case FindingKind::UnreadableInstant:
        return "instant";
    case FindingKind::InstantBackwards:
        return "backwards";
    }
    return "unknown";
}

const char* raw_series_keyword(int series) {
    static const char* const names[RawSeriesCount] = {
        "pression", "temperature", "tension_pile", "humidite", "radon1",
        "radon2",   "radon3",      "pluviometrie", "etat"};
    return series >= 0 && series < RawSeriesCount ? names[series] : "unknown";
}

std::string finding_line(const LoadFinding& f) {
    std::string line = std::to_string(f.line);
    line += '\t';
    line += finding_keyword(f.kind);
    switch (f.kind) {
    case FindingKind::NumberingBreak:
        field(line, "from", std::to_string(f.fromNumber));
        field(line, "to", std::to_string(f.toNumber));
        field(line, "missing", std::to_string(f.missing));
        field(line, "gap_seconds",
              f.gapDays ? std::to_string(std::llround(*f.gapDays * 86400.0)) : "unknown");
        field(line, "zero_points", std::to_string(f.zeroPoints));
        break;
    case FindingKind::UnreadableValue:
        // Field 1 of a measure line is its number, 2 and 3 its date and time.
        field(line, "column", std::to_string(f.series + 4));
        field(line, "series", raw_series_keyword(f.series));
        field(line, "text", escaped(f.text));
        field(line, "replaced_by", number(f.replacement));
        break;
    case FindingKind::HumidityReplaced:
        field(line, "read", number(f.value));
        field(line, "replaced_by", number(f.replacement));
        break;
    case FindingKind::UnreadableInstant:
        field(line, "text", escaped(f.text));
        field(line, "placed_at", format_date_time(f.instant));
        break;
    case FindingKind::InstantBackwards:
        field(line, "instant", format_date_time(f.instant));
        field(line, "previous", format_date_time(f.previousInstant));
        field(line, "previous_line", std::to_string(f.previousLine));
        break;
    }
    return line;
}

std::string findings_summary_line(const LoadFindings& findings, size_t measures,
                                  long refusals) {
    const FindingCounts counts = findings.counts();
    std::string line = "summary";
    field(line, "findings", std::to_string(counts.damage() + refusals));
    for (int k = 0; k < FindingKindCount; ++k)
        field(line, finding_keyword(static_cast<FindingKind>(k)),
              std::to_string(counts.byKind[static_cast<size_t>(k)]));
    field(line, "measures", std::to_string(measures));
    field(line, "not_listed", std::to_string(findings.notKept.total));
    return line;
}

std::string refusal_line(long line) {
    return std::to_string(line) + "\trefused";
}

} // namespace talvex
