// "archive campaign report" on a full probe: a campaign over 65,535 measures archived as
// one reading, its measures joined back out of the archive, loaded, calculated and analysed,
// and its report drawn into a PDF under a number the archive issues (the number recorded
// with the PDF's SHA-256 in the same transaction). One row for the whole command, one for
// the preparation alone. SQLite; PostgreSQL too when TALVEX2_TEST_POSTGRESQL names a server
// (scripts/with-postgresql).
#include "bench_archives.h"
#include "bench_files.h"

#include "archive/qt_campaign_report.h"
#include "data/bm2_file.h"
#include "data/instant.h"

#include <QDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>

using namespace talvex;
namespace fs = std::filesystem;

namespace {

constexpr long FullProbe = 65535;
const fs::path Settings = TALVEX2_SHIPPED_SETTINGS;

// The archive with the full probe and one campaign over all of its measures, made once per
// engine and kept open until the process ends (closed after Qt's SQL drivers are gone, its
// connection would crash the run).
MeasurementArchive* campaign_archive(int engine) {
    static MeasurementArchive* archives[2] = {};
    if (archives[engine])
        return archives[engine];
    const std::optional<ArchiveLocation> where = bench::empty_archive(engine, "campaign");
    if (!where)
        return nullptr;
    auto* archive = new MeasurementArchive(*where);
    const PreparedReading reading = prepare_reading(bench::make_bm2_text(FullProbe), "full.bm2");
    ReadingSource source;
    source.origin = ReadingOrigin::File;
    source.archivedAt = 1767225600;
    archive->add(reading, source);
    Campaign c;
    c.probe = reading.probe;
    c.from = reading.measures.front().instant;
    c.to = reading.measures.back().instant;
    c.client = "Bench";
    c.room = "Salle 1";
    CampaignRecords(*archive).add(c);
    archives[engine] = archive;
    return archive;
}

MeasurementArchive* archive_or_skip(benchmark::State& state) {
    MeasurementArchive* archive = campaign_archive(static_cast<int>(state.range(0)));
    if (!archive)
        state.SkipWithError("no PostgreSQL server (run under scripts/with-postgresql)");
    return archive;
}

void BM_CampaignReport(benchmark::State& state) {
    MeasurementArchive* archive = archive_or_skip(state);
    if (!archive)
        return;
    const fs::path file =
        QDir::temp().filePath(QStringLiteral("talvex2-campaign-bench.pdf")).toStdString();
    state.SetLabel(bench::bm2_shape());
    for (auto _ : state) {
        const CampaignReport prepared = prepare_campaign_report(*archive, 1, Settings);
        benchmark::DoNotOptimize(
            write_numbered_report(*archive, 1, file, prepared.report, 1767225600));
    }
    state.SetItemsProcessed(state.iterations() * FullProbe);
    state.counters["bytes"] = static_cast<double>(fs::file_size(file));
    fs::remove(file);
}

void BM_CampaignReportPreparation(benchmark::State& state) {
    MeasurementArchive* archive = archive_or_skip(state);
    if (!archive)
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(prepare_campaign_report(*archive, 1, Settings));
    state.SetItemsProcessed(state.iterations() * FullProbe);
}

} // namespace

BENCHMARK(BM_CampaignReport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CampaignReportPreparation)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
