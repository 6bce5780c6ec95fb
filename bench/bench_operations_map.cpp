// SPDX-License-Identifier: GPL-3.0-or-later
// The operations map of the reference furrow (hydraulics::defaultFurrow:
// 300 m, 150 cells) over its default grid, about 20 inflows by 20 cut-offs
// around 2 L/s and the cut-off the search finds for IRN, each point one
// event. Reported: the wall time of the map (the benchmark's real time),
// the sum of the events' own times ("eventSeconds") and their ratio
// ("wallShare" = wall / sum: 1 / cores at best); the targets are a wall
// time under 8 s and at most 0.6 of the sum on two cores. "cpuSeconds" is
// the CPU time of all the threads together.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

#include "model/operations/operations_map.hpp"

namespace tarvinel::bench {
namespace {

void runMap(benchmark::State& state, const hydraulics::EventInputs& lesson, const OperationsGrid& grid)
{
    double eventSeconds = 0, wall = 0, cpu = 0;
    std::size_t points = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();  // the process's, every thread's
        const OperationsMap map = computeOperationsMap(lesson, grid);
        cpu += static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (const MapPoint& p : map.points) eventSeconds += p.seconds;
        points = map.points.size();
        benchmark::DoNotOptimize(map.points.data());
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["points"] = static_cast<double>(points);
    state.counters["rows"] = static_cast<double>(grid.Q0.size());
    state.counters["columns"] = static_cast<double>(grid.cutoff.size());
    state.counters["eventSeconds"] = eventSeconds / runs;
    state.counters["wallSeconds"] = wall / runs;
    state.counters["wallShare"] = wall / eventSeconds;
    // On a loaded machine an event's wall time includes the time its thread
    // waited for a core; the CPU time of every thread does not.
    state.counters["cpuSeconds"] = cpu / runs;
}
void defaultFurrowMap(benchmark::State& state)
{
    const hydraulics::EventInputs lesson = hydraulics::defaultFurrow();
    const DefaultGrid defaults = defaultGrid(lesson);
    if (!defaults.ok()) {
        state.SkipWithError(defaults.reason.c_str());
        return;
    }
    runMap(state, lesson, {axisValues(defaults.Q0, "Q0").values, axisValues(defaults.cutoff, "cutoff").values});
}
BENCHMARK(defaultFurrowMap)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1)->Repetitions(3);

// Exactly 20 by 20: 0.5 to 1.5 times 2 L/s and the searched cut-off, in
// nineteen equal steps each.
void furrowMap20x20(benchmark::State& state)
{
    const hydraulics::EventInputs lesson = hydraulics::defaultFurrow();
    const double cutoff = hydraulics::simulateEvent(lesson).cutoff;
    OperationsGrid grid;
    for (int i = 0; i < 20; ++i) {
        grid.Q0.push_back(lesson.Q0 * (0.5 + i / 19.0));
        grid.cutoff.push_back(cutoff * (0.5 + i / 19.0));
    }
    runMap(state, lesson, grid);
}
BENCHMARK(furrowMap20x20)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1)->Repetitions(3);

}  // namespace
}  // namespace tarvinel::bench
