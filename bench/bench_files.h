// Generated ".bm2" files of a given number of measures, written once per run into the
// temporary folder and shared by the benchmarks.
//
// The shape of every generated file: firmware 2.4 header, one measure every 10 minutes from
// 01/01/2024 00:00 (a million measures end in 2043, so every instant reads), the numbering
// unbroken, every value a number; its one finding is the first humidity replaced by the
// second. A benchmark that reads such a file labels its rows with `bm2_shape`.
#pragma once

#include <filesystem>
#include <string>

namespace talvex::bench {

// The text of a generated file of `measures` lines.
std::string make_bm2_text(long measures);
// The same shape read later from a probe that had kept measuring: its lines numbered from
// `first` (the instants of that acquisition, started 01/01/2024 00:00), under the probe
// number `probe`.
std::string make_bm2_text(long measures, long first, const std::string& probe);
// Path of a generated file with `measures` lines (created on first request). The name
// carries the shape, so that a file left by an older generator is never measured.
std::filesystem::path bm2_file(long measures);
// The label of a benchmark row measuring such a file.
std::string bm2_shape();

} // namespace talvex::bench
