// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the window's own painting path: the main window built as
// the program builds it (offscreen), and its chart, diagram and evaluation
// panel widgets painted through their paint events (QWidget::render), as
// the window system asks them to after a tick; and a whole frame of the
// window: a tick and the repaint of everything it changed, through the
// window's backing store.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.hpp"
#include "view/qt/chart_widget.hpp"
#include "view/qt/diagram_widget.hpp"
#include "view/qt/evaluation_panel_widget.hpp"
#include "app/field_data_view.hpp"
#include "app/main_window.hpp"
#include "core/number_format.hpp"
#include "model/lesson/session.hpp"

namespace tarvinel::bench {
namespace {

struct Window {
    // The comma before the window, whose boxes get their default texts with it.
    struct CommaFormat {
        CommaFormat() { numberFormat() = NumberFormat{U',', U'.'}; }
    } commaFormat;
    SimulationCore core;
    std::vector<std::string> errors;
    MainWindow window{core, [this](const std::exception& e) { errors.emplace_back(e.what()); }};

    Window()
    {
        numberFormat() = NumberFormat{U',', U'.'};
        window.create();
        window.show();
    }
    template <class W>
    W& find(const char* name)
    {
        return *window.findChild<W*>(name);
    }
    // "INICIAR", `ticks` ticks, and, when `keepAt` is above 0, the run kept
    // after that many of them.
    bool run(int ticks, int keepAt)
    {
        window.simulator().Button1Click();
        for (int i = 1; i <= ticks; ++i) {
            window.runTick();
            if (i == keepAt) find<QPushButton>("KeepRunButton").click();
        }
        QApplication::processEvents();
        return errors.empty();
    }
};

void reportAllocations(benchmark::State& state, std::uint64_t before)
{
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocStats().allocations - before), benchmark::Counter::kAvgIterations);
}

// The chart and the diagram of a default run after Arg 0 ticks (240: Clock
// 20; 624: Clock 52, the recession), with the run of tick 120 kept when
// Arg 1 is 1, each painted by its own paint event into an image of its size.
void BM_WindowPaintChartAndDiagram(benchmark::State& state)
{
    Window w;
    if (!w.run(static_cast<int>(state.range(0)), state.range(1) != 0 ? 120 : 0)) {
        state.SkipWithError(w.errors.front().c_str());
        return;
    }
    auto& chart = w.find<ChartWidget>("Chart1");
    auto& diagram = w.find<DiagramWidget>("AdvanceRecessionDiagram");
    QImage chartImage(chart.size(), QImage::Format_ARGB32_Premultiplied);
    QImage diagramImage(diagram.size(), QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&] {
        // As after a tick: the chart changed, both are painted.
        w.core.chart.markChanged();
        chart.render(&chartImage);
        diagram.render(&diagramImage);
        benchmark::DoNotOptimize(chartImage.constBits());
        benchmark::DoNotOptimize(diagramImage.constBits());
    };
    paint();
    const std::uint64_t before = allocStats().allocations;
    for (auto _ : state) paint();
    reportAllocations(state, before);
    state.SetLabel(state.range(1) != 0 ? "with a kept run" : "");
}
BENCHMARK(BM_WindowPaintChartAndDiagram)->Args({240, 0})->Args({624, 0})->Args({624, 1})->Unit(benchmark::kMicrosecond);

// The evaluation panel, with a kept run's column, painted by its paint event.
void BM_WindowPaintPanel(benchmark::State& state)
{
    Window w;
    if (!w.run(624, 120)) {
        state.SkipWithError(w.errors.front().c_str());
        return;
    }
    auto& panel = w.find<EvaluationPanelWidget>("EvaluationPanel");
    QImage image(panel.size(), QImage::Format_ARGB32_Premultiplied);
    panel.render(&image);
    const std::uint64_t before = allocStats().allocations;
    for (auto _ : state) {
        panel.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_WindowPaintPanel)->Unit(benchmark::kMicrosecond);

// A whole frame: the window's tick (the handler in its guard, the tracker,
// the widgets told) and the repaint of all it changed -- the output boxes,
// the chart, the diagram and the panel -- into the window's backing store.
// The clock is held at Arg (v = 0) so that every frame is alike.
void BM_WindowTickAndRepaint(benchmark::State& state)
{
    Window w;
    if (!w.run(static_cast<int>(state.range(0)) - 1, 0)) {
        state.SkipWithError(w.errors.front().c_str());
        return;
    }
    w.window.setText(EditBox::Edit8, "0");
    w.window.runTick();
    QApplication::processEvents();
    const std::uint64_t before = allocStats().allocations;
    for (auto _ : state) {
        w.window.runTick();
        QApplication::processEvents();
    }
    reportAllocations(state, before);
    if (!w.errors.empty()) state.SkipWithError(w.errors.front().c_str());
}
BENCHMARK(BM_WindowTickAndRepaint)->Arg(240)->Arg(624)->Unit(benchmark::kMicrosecond);

// DADOS DE CAMPO… clicked for the first time: the field window built,
// shown and painted once (a window of its own each time).
void BM_FieldWindowOpens(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<Window>();
        w->window.timer().stop();
        QApplication::processEvents();
        state.ResumeTiming();
        w->find<QPushButton>("FieldDataButton").click();
        w->window.fieldDataView().dialog().repaint();
        QApplication::processEvents();
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FieldWindowOpens)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace tarvinel::bench

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
