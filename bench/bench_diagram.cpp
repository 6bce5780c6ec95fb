// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of painting the advance-recession diagram beside the chart, the
// way the window will: the chart into an image of its size (951 x 390) and
// the diagram below it (951 x 170) on the chart's columns, each painter kept
// from paint to paint, a fresh QPainter for each. `allocs` counts the calls
// of operator new per paint of both.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdint>
#include <optional>

#include "alloc_counter.hpp"
#include "view/qt/chart_painter.hpp"
#include "view/qt/diagram_painter.hpp"
#include "numeric/errors.hpp"
#include "model/judging/evaluation.hpp"
#include "headless_world.hpp"
#include "model/judging/kept_run.hpp"

namespace tarvinel::bench {
namespace {

constexpr QSize kChartSize{951, 390};
constexpr QSize kDiagramSize{951, 170};

struct Pictures {
    QImage chart{kChartSize, QImage::Format_ARGB32_Premultiplied};
    QImage diagram{kDiagramSize, QImage::Format_ARGB32_Premultiplied};
    ChartPainter chartPainter;
    DiagramPainter diagramPainter;

    void paint(const Chart& c, const DiagramInput& in, const ChartReference* reference)
    {
        QPainter p(&chart);
        chartPainter.paint(p, c, kChartSize, reference);
        p.end();
        QPainter q(&diagram);
        diagramPainter.paint(q, in, chartPainter.layout().frame(), kDiagramSize);
        q.end();
        benchmark::DoNotOptimize(chart.constBits());
        benchmark::DoNotOptimize(diagram.constBits());
    }
};

void reportAllocations(benchmark::State& state, std::uint64_t before)
{
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocStats().allocations - before), benchmark::Counter::kAvgIterations);
}

bool tickOrSkip(benchmark::State& state, HeadlessWorld& w, std::int64_t ticks)
{
    try {
        for (std::int64_t i = 0; i < ticks; ++i) w.simulator.Timer1Timer();
    } catch (const Error& e) {
        state.SkipWithError(e.what());
        return false;
    }
    return true;
}

// Chart and diagram of a default run after `Arg` ticks (240: Clock 20, the
// advance complete; 624: Clock 52 in the recession). Arg 1 of the second
// pair keeps the run of tick 120 for comparison: its profile over the chart
// and its fronts dashed in the diagram.
void BM_PaintChartAndDiagramDefaults(benchmark::State& state)
{
    HeadlessWorld w;
    w.startWith({});
    std::optional<KeptRun> kept;
    if (state.range(1) != 0) {
        if (!tickOrSkip(state, w, 120)) return;
        kept = keepRun(w.state, profileOf(w.chart), w.form, ProfileFigures{});
        if (!tickOrSkip(state, w, state.range(0) - 120)) return;
    } else if (!tickOrSkip(state, w, state.range(0))) {
        return;
    }
    const DiagramInput in = diagramInput(w.state, kept ? &*kept : nullptr);
    const ChartReference reference = kept ? chartReference(*kept) : ChartReference{};
    Pictures pictures;
    pictures.paint(w.chart, in, kept ? &reference : nullptr);  // grows the buffers
    const std::uint64_t before = allocStats().allocations;
    for (auto _ : state) pictures.paint(w.chart, in, kept ? &reference : nullptr);
    reportAllocations(state, before);
    state.SetLabel(kept ? "with a kept run" : "");
}
BENCHMARK(BM_PaintChartAndDiagramDefaults)
    ->Args({240, 0})
    ->Args({624, 0})
    ->Args({624, 1})
    ->Unit(benchmark::kMicrosecond);

// The diagram alone over a chart of a run `Arg` metres long, with the fronts
// scaled to it (the advance reaches the tail in about 15 minutes) and a kept
// run: its cost is per pixel column, the same for any length.
void BM_PaintDiagramLength(benchmark::State& state)
{
    const auto length = static_cast<double>(state.range(0));
    Chart chart;
    chart.BottomAxis.setMaximum(length);
    chart.LeftAxis.setMinimum(-50);
    chart.BottomAxis.setPositionPercent(100 - 500.0 / 55);
    ChartLayout chartLayout;
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&scratch);
        chartLayout.updateFrame(chart, kChartSize.width(), kChartSize.height(), QtTextMetrics(p.font()));
    }
    DiagramInput in;
    in.valid = true;
    in.run = IrrigationFronts{length / 10, 0.87, length / 3.75, 1.5, length, 47.5, 51.25, 53.67};
    in.Clock = 30;
    in.kept = in.run;
    in.kept->p = length / 20;
    QImage image(kDiagramSize, QImage::Format_ARGB32_Premultiplied);
    DiagramPainter painter;
    {
        QPainter p(&image);
        painter.paint(p, in, chartLayout.frame(), kDiagramSize);
    }
    const std::uint64_t before = allocStats().allocations;
    for (auto _ : state) {
        QPainter p(&image);
        painter.paint(p, in, chartLayout.frame(), kDiagramSize);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_PaintDiagramLength)->Arg(300)->Arg(100000)->Arg(100000000)->Unit(benchmark::kMicrosecond);

// The diagram of a default run in the recession, with a kept run whose
// recession is its own, on a screen scaled by Arg / 10: 1 and 2.
void BM_PaintDiagramScaled(benchmark::State& state)
{
    HeadlessWorld w;
    w.startWith({});
    if (!tickOrSkip(state, w, 624)) return;
    DiagramInput in = diagramInput(w.state, nullptr);
    in.kept = in.run;
    in.kept->Td = 20;
    in.kept->Tr = 22.4;
    const double ratio = static_cast<double>(state.range(0)) / 10;
    QImage image(kDiagramSize * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    ChartLayout chartLayout;
    {
        QPainter p(&image);
        chartLayout.updateFrame(w.chart, kChartSize.width(), kChartSize.height(), QtTextMetrics(p.font()));
    }
    DiagramPainter painter;
    const auto paint = [&] {
        QPainter p(&image);
        painter.paint(p, in, chartLayout.frame(), kDiagramSize);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    };
    paint();
    const std::uint64_t before = allocStats().allocations;
    for (auto _ : state) paint();
    reportAllocations(state, before);
}
BENCHMARK(BM_PaintDiagramScaled)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);

// The diagram's layout alone, without painting, at the window's size.
void BM_LayoutDiagram(benchmark::State& state)
{
    HeadlessWorld w;
    w.startWith({});
    if (!tickOrSkip(state, w, 360)) return;
    const DiagramInput in = diagramInput(w.state, nullptr);
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&scratch);
    const QtTextMetrics metrics(p.font());
    ChartLayout chartLayout;
    chartLayout.updateFrame(w.chart, kChartSize.width(), kChartSize.height(), metrics);
    DiagramLayout layout;
    layout.update(in, chartLayout.frame(), kDiagramSize.width(), kDiagramSize.height(), metrics);
    const std::uint64_t before = allocStats().allocations;
    for (auto _ : state) {
        layout.update(in, chartLayout.frame(), kDiagramSize.width(), kDiagramSize.height(), metrics);
        benchmark::DoNotOptimize(layout.geometry().water.data());
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_LayoutDiagram)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarvinel::bench
