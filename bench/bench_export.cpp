// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of exporting a lesson: the picture (PNG, SVG), the report
// (PDF) and the depth profile (CSV) of a run of 10^5 stations, each written
// to a file in the system's temporary folder as the window and the batch
// driver write them, through a temporary file renamed into place.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <string>

#include "model/judging/evaluation_tracker.hpp"
#include "headless_world.hpp"
#include "export/lesson_files.hpp"
#include "view/qt/window_font.hpp"
#include "export/window_places.hpp"

namespace tarvinel::bench {
namespace {

// A run of 10^5 metres on the default soil, at a thousand times the
// speed, 140 ticks in: during the recession, with every station wetted,
// 100 001 rows.
struct LongRun {
    LongRun()
    {
        world.startWith({{kBoxL, "100000"}, {kBoxV, "100000"}});
        for (int i = 0; i < 140; ++i) world.session.Timer1Timer();
    }
    [[nodiscard]] LessonSource source() const { return world.session.source(); }
    HeadlessWorld world;
};

void exportLoop(benchmark::State& state, ExportFormat format, const char* name)
{
    LongRun run;
    LessonFiles files(windowFont(), window_places::kPicture);
    const std::string path = QDir::temp().filePath(QString::fromUtf8(name)).toStdString();
    for (auto _ : state) files.write(run.source(), path, format);
    state.counters["stations"] = static_cast<double>(run.world.chart.Series2.Count());
    QFile::remove(QString::fromStdString(path));
}

void BM_ExportPng(benchmark::State& state) { exportLoop(state, ExportFormat::Png, "tarvinel-bench.png"); }
void BM_ExportSvg(benchmark::State& state) { exportLoop(state, ExportFormat::Svg, "tarvinel-bench.svg"); }
void BM_ExportPdf(benchmark::State& state) { exportLoop(state, ExportFormat::Pdf, "tarvinel-bench.pdf"); }
void BM_ExportCsv(benchmark::State& state) { exportLoop(state, ExportFormat::Csv, "tarvinel-bench.csv"); }
BENCHMARK(BM_ExportPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportSvg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvinel::bench
