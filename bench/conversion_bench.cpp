// Conversion to text of both kinds, against a plain read of the file's bytes; the number and
// date formatting alone show where the time goes.
#include "bench_files.h"

#include "analysis/calculation.h"
#include "data/instant.h"
#include "data/number_text.h"
#include "data/text_conversion.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <map>

using namespace talvex;

namespace {

// The file is written once per process, on first use: a one-line [SENSORS] section that every
// calculation here reads.
const fs::path& settings_file() {
    static const fs::path file = [] {
        const fs::path f = fs::temp_directory_path() / "talvex2-bench-settings.ini";
        std::ofstream(f) << "[SENSORS]\ntype3=2303\n";
        return f;
    }();
    return file;
}

// One loaded and calculated measurement per size, so that BM_WriteValues times the formatting
// alone; map nodes never move, so returned references stay valid as other sizes are added.
const Measurement& calculated(long measures) {
    static std::map<long, Measurement> cache;
    auto it = cache.find(measures);
    if (it == cache.end())
        it = cache
                 .emplace(measures,
                          load_for_conversion(
                              bench::bm2_file(measures),
                              [](Measurement& m) { calculate_with_settings(m, settings_file()); }))
                 .first;
    return it->second;
}

// Counts the bytes instead of storing them: the formatting cost without the disk.
class CountingBuffer : public std::streambuf {
  public:
    // The bytes are dropped, but n is returned so the stream sees every write succeed and never
    // sets its failure state.
    std::streamsize xsputn(const char*, std::streamsize n) override {
        count += n;
        return n;
    }
    // Called for single characters, since this buffer has no put area; returning c, not
    // end-of-file, reports success.
    int overflow(int c) override {
        ++count;
        return c;
    }
    std::streamsize count = 0;
};

} // namespace

// The baseline: reading the file's bytes without parsing, against which the conversion rows
// compare.
static void BM_ReadBytes(benchmark::State& state) {
    const auto file = bench::bm2_file(state.range(0));
    state.SetLabel(bench::bm2_shape());
    for (auto _ : state)
        benchmark::DoNotOptimize(read_file_bytes(file));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(file)));
}

// Formatting only: the in-memory model written to a stream that keeps nothing.
static void BM_WriteValues(benchmark::State& state) {
    const Measurement& m = calculated(state.range(0));
    // The second argument is the conversion kind, RawValues or CalculatedValues.
    const auto kind = static_cast<ConversionKind>(state.range(1));
    CountingBuffer buffer;
    std::ostream out(&buffer);
    state.SetLabel(bench::bm2_shape());
    for (auto _ : state)
        write_values(out, m, kind, french_conversion_texts());
    // The counter grows across all iterations, so it is already the total and is not multiplied by
    // the iteration count.
    state.SetBytesProcessed(buffer.count);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// What the conversion window and talvex2-cli convert do for one file: load, calculate, write
// both files.
static void BM_ConvertFileBothKinds(benchmark::State& state) {
    const auto file = bench::bm2_file(state.range(0));
    const fs::path folder = fs::temp_directory_path() / "talvex2-bench-out";
    fs::create_directories(folder);
    state.SetLabel(bench::bm2_shape());
    for (auto _ : state)
        benchmark::DoNotOptimize(convert_bm2_file(
            file, folder, true, true,
            [](Measurement& m) { calculate_with_settings(m, settings_file()); },
            french_conversion_texts()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

static void BM_FormatNumber(benchmark::State& state) {
    std::vector<double> values(1000000);
    // Three value kinds: 0 gives whole numbers up to 4999, 1 one-decimal values from 0.2, 2 long
    // fractions; for i = 73, kind 2 gives 20 + 73/7.3 = 30.
    for (size_t i = 0; i < values.size(); ++i) {
        const double x = static_cast<double>(i % 5000);
        values[i] = state.range(0) == 0 ? x : state.range(0) == 1 ? x / 10 + 0.2 : 20 + x / 7.3;
    }
    std::string out;
    for (auto _ : state) {
        // Clearing keeps the capacity, so only the first iteration pays for the string's growth.
        out.clear();
        for (double v : values)
            append_number(out, v);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}

static void BM_FormatDateTime(benchmark::State& state) {
    // Consecutive instants are one hour apart (i/24 of a day), so a million of them span about 114
    // years.
    const double start = 45000;
    for (auto _ : state)
        for (int i = 0; i < 1000000; ++i)
            benchmark::DoNotOptimize(format_date_time(start + i / 24.0));
    state.SetItemsProcessed(state.iterations() * 1000000);
}

BENCHMARK(BM_ReadBytes)->Arg(65535)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteValues)
    ->Args({65535, RawValues})
    ->Args({65535, CalculatedValues})
    ->Args({1000000, RawValues})
    ->Args({1000000, CalculatedValues})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertFileBothKinds)
    ->Arg(65535)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_FormatNumber)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatDateTime)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
