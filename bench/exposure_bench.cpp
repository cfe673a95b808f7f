// The working-hours exposure on long measurements: the analysis of a loaded, calculated
// file over the whole of it (three radon channels, a schedule that splits the day), and the
// whole "talvex2-cli exposure" path from the file to the figures.
//
// The generated file of 1,000,000 hourly measures runs past 2099 from measure 666,217 on,
// where its years are written with three digits: the loader places those lines as zero
// points, which the analysis walks and leaves out like any other.
#include "bench_files.h"

#include "analysis/calculation.h"
#include "analysis/exposure.h"
#include "data/bm2_file.h"
#include "data/instant.h"

#include <benchmark/benchmark.h>

using namespace talvex;

namespace {

constexpr int AllSensors = 255;

ExposureRequest whole_file(const Measurement& m) {
    return {whole_seconds(m.StartAll), whole_seconds(m.EndAll),
            parse_schedule("lu-ve 08:00-12:00,13:30-17:30"), DefaultReferenceLevel};
}

} // namespace

static void BM_ExposureOfACalculatedFile(benchmark::State& state) {
    LoadedFile loaded = load_bm2_in_memory(bench::bm2_file(state.range(0)));
    Calcul(loaded.measurement, AllSensors);
    const ExposureRequest request = whole_file(loaded.measurement);
    size_t measures = 0;
    state.SetLabel(bench::bm2_shape());
    for (auto _ : state) {
        const ExposureResult r = compute_exposure(loaded.measurement, AllSensors, request);
        measures = r.channels.front().measures;
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["measures"] = static_cast<double>(measures);
}

// What the command does before it writes: load, calculate, analyse.
static void BM_FileToExposureFigures(benchmark::State& state) {
    const auto file = bench::bm2_file(state.range(0));
    state.SetLabel(bench::bm2_shape());
    for (auto _ : state) {
        LoadedFile loaded = load_bm2_in_memory(file);
        Calcul(loaded.measurement, AllSensors);
        benchmark::DoNotOptimize(
            compute_exposure(loaded.measurement, AllSensors, whole_file(loaded.measurement)));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_ExposureOfACalculatedFile)->Arg(65535)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileToExposureFigures)->Arg(65535)->Arg(1000000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
