// The measurement report of long measurements written as a PDF: the two pages with their
// text, the concentration chart of every measure and the hourly profiles. Runs on Qt's
// offscreen platform unless another one is asked for (QT_QPA_PLATFORM).
//
// The generated file of 1,000,000 hourly measures runs past 2099 from measure 666,217 on,
// where its years are written with three digits: the loader places those lines as zero
// points, drawn as a gap in the chart.
#include "bench_files.h"

#include "analysis/calculation.h"
#include "data/bm2_file.h"
#include "data/instant.h"
#include "report/qt_report.h"

#include <QDir>
#include <QFileInfo>

#include <benchmark/benchmark.h>

using namespace talvex;

static void BM_WriteReport(benchmark::State& state) {
    LoadedFile loaded = load_bm2_in_memory(bench::bm2_file(state.range(0)));
    const int sensors = 255;
    Calcul(loaded.measurement, sensors);
    MeasurementReport report;
    report.measurement = &loaded.measurement;
    report.request = {whole_seconds(loaded.measurement.StartAll),
                      whole_seconds(loaded.measurement.EndAll), parse_schedule(DefaultOccupancy),
                      DefaultReferenceLevel};
    report.result = compute_exposure(loaded.measurement, sensors, report.request);
    report.schedule = DefaultOccupancy;
    report.subject.site = "Bench";
    const QString file = QDir::temp().filePath(QStringLiteral("talvex2-report-bench.pdf"));
    state.SetLabel(bench::bm2_shape());
    for (auto _ : state)
        write_measurement_report(file.toStdString(), report);
    state.counters["bytes"] = static_cast<double>(QFileInfo(file).size());
    QFile::remove(file);
}

BENCHMARK(BM_WriteReport)->Arg(65535)->Arg(1000000)->Unit(benchmark::kMillisecond);
