// The measurement archive on each engine: adding a full probe (65,535 measures) to an empty
// archive, and "archive probes" on a laboratory's archive of 200 probes read 10 times,
// 5,000 measures a reading; the disk taken per measure is reported with each.
// PostgreSQL runs when TALVEX2_TEST_POSTGRESQL names a server (scripts/with-postgresql).
#include "bench_archives.h"
#include "bench_files.h"

#include "archive/archive.h"
#include "archive/probe_summary.h"
#include "data/bm2_file.h"
#include "data/standard_header.h"

#include <QVariant>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <vector>

using namespace talvex;
namespace fs = std::filesystem;

namespace {

constexpr long FullProbe = 65535;
constexpr int Probes = 200, ReadingsPerProbe = 10, MeasuresPerReading = 5000;

ReadingSource source() {
    ReadingSource s;
    s.origin = ReadingOrigin::File;
    s.archivedAt = 1767225600;
    return s;
}

void BM_PrepareFullProbe(benchmark::State& state) {
    const std::string text = bench::make_bm2_text(FullProbe);
    for (auto _ : state)
        benchmark::DoNotOptimize(prepare_reading(text, "full.bm2"));
    state.SetItemsProcessed(state.iterations() * FullProbe);
}

void BM_AddFullProbe(benchmark::State& state) {
    const int engine = static_cast<int>(state.range(0));
    if (engine == 1 && !bench::postgresql_server()) {
        state.SkipWithError("no PostgreSQL server (run under scripts/with-postgresql)");
        return;
    }
    const PreparedReading reading = prepare_reading(bench::make_bm2_text(FullProbe), "full.bm2");
    std::int64_t disk = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto archive = std::make_unique<MeasurementArchive>(*bench::empty_archive(engine, "add"));
        state.ResumeTiming();
        archive->add(reading, source());
        state.PauseTiming();
        disk = archive->diskSize();
        archive.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * FullProbe);
    state.counters["bytes_per_measure"] = static_cast<double>(disk) / FullProbe;
}

// The laboratory's archive, made once per run and engine, and kept open until the process
// ends: destroyed with the other static objects, its connection would be closed after Qt's
// SQL drivers are gone, and the run would end in a crash.
MeasurementArchive& laboratory(int engine) {
    static MeasurementArchive* archives[2] = {};
    if (archives[engine])
        return *archives[engine];
    archives[engine] = new MeasurementArchive(*bench::empty_archive(engine, "laboratory"));
    const std::string all = bench::make_bm2_text(ReadingsPerProbe * MeasuresPerReading);
    const SplitText split = split_bm2_text(all);
    std::vector<std::string_view> lines;
    LineReader reader(split.measure);
    std::string_view line;
    reader.next(line);
    while (reader.next(line))
        lines.push_back(line);
    for (int p = 0; p < Probes; ++p) {
        ProbeHeader header = example_header("24", MeasuresPerReading);
        header.setValue(entry::ProbeNumber, std::to_string(1000 + p));
        header.setValue(entry::Comment, "Site " + std::to_string(p));
        const std::string head = header_text(header) + "MESURES\r\n";
        for (int k = 0; k < ReadingsPerProbe; ++k) {
            std::string text = head;
            for (int i = k * MeasuresPerReading; i < (k + 1) * MeasuresPerReading; ++i)
                text.append(lines[static_cast<size_t>(i)]).append("\r\n");
            archives[engine]->add(prepare_reading(text, "r.bm2"), source());
        }
    }
    return *archives[engine];
}

void BM_ArchiveProbes(benchmark::State& state) {
    const int engine = static_cast<int>(state.range(0));
    if (engine == 1 && !bench::postgresql_server()) {
        state.SkipWithError("no PostgreSQL server (run under scripts/with-postgresql)");
        return;
    }
    MeasurementArchive& archive = laboratory(engine);
    const fs::path settings = fs::temp_directory_path() / "talvex2-bench-Talvex2.ini";
    CivilDateTime today;
    today.year = 2026;
    today.month = 1;
    size_t listed = 0;
    for (auto _ : state) {
        std::vector<ProbeSummary> summaries;
        for (const ProbeRow& row : archive.probes())
            summaries.push_back(summarize_probe(row, settings, today));
        listed = summaries.size();
        benchmark::DoNotOptimize(summaries);
    }
    state.counters["probes"] = static_cast<double>(listed);
    state.counters["bytes_per_measure"] =
        static_cast<double>(archive.diskSize()) /
        (static_cast<double>(Probes) * ReadingsPerProbe * MeasuresPerReading);
}

} // namespace

BENCHMARK(BM_PrepareFullProbe)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddFullProbe)
    ->ArgName("postgresql")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_ArchiveProbes)->ArgName("postgresql")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
