// The volumetric activity on long measurements: one mean with its highlight, and
// "Appliquer" over three chart windows of two radon curves each, the most a user draws.
#include "analysis/activity.h"
#include "data/instant.h"
#include "data/standard_header.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace talvex;

namespace {

constexpr double FirstDay = 45999; // 08/12/2025
constexpr long long Hour = 3600;

// An hourly concentration curve of `count` points.
struct HourlyCurve {
    std::vector<double> x, y;
    explicit HourlyCurve(long count) {
        for (long i = 0; i < count; ++i) {
            x.push_back(FirstDay + static_cast<double>(i) / 24);
            y.push_back(100 + static_cast<double>(i % 97));
        }
    }
    SeriesView view() const { return {x, y}; }
    long long start() const { return whole_seconds(x.front()); }
    long long end() const { return whole_seconds(x.back()); }
};

} // namespace

// The whole curve in the period: every point is summed and copied into the highlight.
static void BM_MoyenneAvWholeCurve(benchmark::State& state) {
    const HourlyCurve curve(state.range(0));
    Curve highlight;
    for (auto _ : state) {
        highlight.clear();
        benchmark::DoNotOptimize(Moyenne_Av(curve.view(), curve.start(), curve.end(), &highlight));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

static void BM_ApplySixRadonCurves(benchmark::State& state) {
    const HourlyCurve curve(state.range(0));
    const MeasureNameTable& names = french_measure_names();
    ActivityRequest request;
    request.bounds = {curve.start(), curve.end()};
    request.start = curve.start() + Hour;
    request.end = curve.end() - Hour;
    for (int w = 0; w < 3; ++w) {
        request.windows[w] = true;
        request.curves[w][0] = {names[static_cast<size_t>(2 * (w + 1))], curve.view()};
        request.curves[w][1] = {names[static_cast<size_t>(20 + w + 1)], curve.view()};
    }
    const ProbeHeader header = example_header("24", state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ApplyActivity(request, header, names, french_header_labels()));
    state.SetItemsProcessed(state.iterations() * state.range(0) * 6);
}

BENCHMARK(BM_MoyenneAvWholeCurve)->Arg(65535)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplySixRadonCurves)->Arg(65535)->Arg(1000000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
