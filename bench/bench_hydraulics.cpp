// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the zero-inertia engine: one event of the reference furrow
// (300 m, 150 cells, steps of at most 60 s) cut off at 4 h, the same on a
// border strip, and the cut-off search (each try one event). The target is
// the furrow event under 20 ms on one core.
#include <benchmark/benchmark.h>

#include "model/hydraulics/engine.hpp"

namespace tarvinel::hydraulics::bench {
namespace {

void furrowEvent(benchmark::State& state)
{
    EventInputs in = defaultFurrow();
    in.cutoff = 240;
    for (auto _ : state) {
        EventResult r = simulateEvent(in);
        benchmark::DoNotOptimize(r.volumes);
    }
}
BENCHMARK(furrowEvent)->Unit(benchmark::kMillisecond);

void stripEvent(benchmark::State& state)
{
    EventInputs in = defaultFurrow();
    in.mode = Mode::Strip;
    in.spacing = 10;
    in.Q0 = 25;
    in.manning = 0.15;
    in.S0 = 0.002;
    in.cutoff = 240;
    for (auto _ : state) {
        EventResult r = simulateEvent(in);
        benchmark::DoNotOptimize(r.volumes);
    }
}
BENCHMARK(stripEvent)->Unit(benchmark::kMillisecond);

void cutoffSearch(benchmark::State& state)
{
    const EventInputs in = defaultFurrow();
    for (auto _ : state) {
        EventResult r = simulateEvent(in);
        benchmark::DoNotOptimize(r.cutoff);
        state.counters["runs"] = r.cutoffSearchRuns;
    }
}
BENCHMARK(cutoffSearch)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvinel::hydraulics::bench
