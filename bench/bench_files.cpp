/*
 * Builds synthetic ".bm2" text: a standard header with a 10-minute period, the "MESURES" line,
 * then one line per measure. Every value on a line comes from the measure number alone, so the
 * same arguments always give the same text. bm2_file stores that text once in the temporary
 * folder, where later requests find it.
 */
#include "bench_files.h"

#include "data/bm2_file.h"
#include "data/instant.h"
#include "data/standard_header.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

namespace talvex::bench {

namespace {
constexpr int PeriodMinutes = 10;
}

std::string make_bm2_text(long measures) {
    return make_bm2_text(measures, 1, "");
}

std::string make_bm2_text(long measures, long first, const std::string& probe) {
    ProbeHeader header = example_header("24", measures);
    header.setValue(entry::Period, std::to_string(PeriodMinutes));
    if (!probe.empty())
        header.setValue(entry::ProbeNumber, probe);
    std::string text = header_text(header);
    text += "MESURES\r\n";
    // About 64 bytes are reserved per line, so appending rarely reallocates.
    text.reserve(text.size() + static_cast<size_t>(measures) * 64);
    // Measure n lies (n-1)×10 minutes after this start: n = 1 falls at 00:00 and n = 145 falls
    // 1440 minutes, one day, later.
    const double start = *make_instant({2024, 1, 1, 0, 0, 0});
    char line[128];
    for (long n = first; n < first + measures; ++n) {
        const CivilDateTime dt = civil_from_instant(
            start + static_cast<double>((n - 1) * PeriodMinutes) / MinutesPerDay);
        // The file writes two-digit years: one past 2099 would not read back.
        if (dt.year > 2099)
            throw std::length_error("too many measures for a generated file: " +
                                    std::to_string(measures));
        // The sine term gives 0 to 60 and n % 7 adds 0 to 6, so radon runs from 40 to 106.
        const int radon =
            40 + static_cast<int>(30 * (1 + std::sin(n / 12.0))) + static_cast<int>(n % 7);
        // Day, month, hour and minute are written without padding and the year as two digits: the
        // first measure reads "1/1/24 0:0".
        std::snprintf(line, sizeof line, "%ld %d/%d/%d %d:%d %d %d %d %d %d %d %d %d %d \r\n", n,
                      dt.day, dt.month, dt.year - 2000, dt.hour, dt.minute,
                      6465444 + static_cast<int>(n % 500), 8077636 + static_cast<int>(n % 300),
                      200 - static_cast<int>(n / 100000), 300 + static_cast<int>(n % 400), radon,
                      radon / 2, radon / 3, static_cast<int>(n % 5 == 0),
                      static_cast<int>(n % 3 ? 0 : 64));
        text += line;
    }
    return text;
}

std::filesystem::path bm2_file(long measures) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("talvex2-bench-10min-" + std::to_string(measures) + ".bm2");
    // An existing file is reused, so it is written at most once, and runs that follow share it.
    if (!std::filesystem::exists(path)) {
        // Renamed into place once whole: an interrupted run leaves no short file behind.
        auto partial = path;
        partial += ".part";
        // The temporary stream is closed at the end of this statement, before the rename.
        std::ofstream(partial, std::ios::binary) << make_bm2_text(measures);
        std::filesystem::rename(partial, path);
    }
    return path;
}

std::string bm2_shape() {
    return "10-minute measures, valid instants, no break";
}

} // namespace talvex::bench
