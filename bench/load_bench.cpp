// Opening a measurement file: split, header load and measure load, against a plain read of
// the same bytes (the floor any loader must pay).
#include "bench_files.h"

#include "data/bm2_file.h"

#include <benchmark/benchmark.h>
#include <fstream>

using namespace talvex;

// Reads every byte of the generated file of state.range(0) measures on each iteration; bytes
// processed is iterations times the file size, so the reported rate is the read throughput that
// the loaders below can be compared against.
static void BM_ReadBytes(benchmark::State& state) {
    const auto file = bench::bm2_file(state.range(0));
    state.SetLabel(bench::bm2_shape());
    for (auto _ : state)
        benchmark::DoNotOptimize(read_file_bytes(file));
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(std::filesystem::file_size(file)));
}

// Splits and loads the file in memory with the default texts kept; items processed counts measures
// (state.range(0) per iteration), so the rate reads as measures per second.
static void BM_SplitAndLoadInMemory(benchmark::State& state) {
    const auto file = bench::bm2_file(state.range(0));
    state.SetLabel(bench::bm2_shape());
    for (auto _ : state)
        benchmark::DoNotOptimize(load_bm2_in_memory(file));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// What the command-line tool does: no working-file text kept, the parsed text released.
static void BM_LoadMeasurementOnly(benchmark::State& state) {
    const auto file = bench::bm2_file(state.range(0));
    state.SetLabel(bench::bm2_shape());
    for (auto _ : state)
        benchmark::DoNotOptimize(load_bm2_in_memory(file, {}, KeptTexts::None));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Goes through working files in the temporary folder: each iteration writes the header and measure
// files, loads the header into m, then loads the measures into the same m, so the disk round trip
// is timed along with the parsing.
static void BM_DispatchThenLoadWorkingFiles(benchmark::State& state) {
    const auto file = bench::bm2_file(state.range(0));
    const WorkingFiles work{std::filesystem::temp_directory_path()};
    state.SetLabel(bench::bm2_shape());
    for (auto _ : state) {
        Dispatch_bm2file(file, work.header(), work.measure());
        Measurement m;
        m.header = Load_Probe_Param(work.header());
        benchmark::DoNotOptimize(Load_Probe_Measures(work.measure(), m));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Each benchmark runs at 65,535 measures (one full probe) and at 1,000,000, reported in
// milliseconds.
BENCHMARK(BM_ReadBytes)->Arg(65535)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitAndLoadInMemory)->Arg(65535)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMeasurementOnly)->Arg(65535)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DispatchThenLoadWorkingFiles)->Arg(65535)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
