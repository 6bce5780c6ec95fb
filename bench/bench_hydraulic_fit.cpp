// SPDX-License-Identifier: GPL-3.0-or-later
// The infiltration fitted to an observed advance: one furrow, ten stations
// 30 m apart, the readings being the advance the engine computed finely
// (300 cells, steps of at most 2 s: the field, as near as the engine gets
// to it) for the reference soil (k = 5.5, a = 0.2), read to the tenth of a
// minute; the fit starts from typed k = 3, a = 0.5. The target is a fit
// under 5 s. Beside the time: the simulations and iterations it took, the
// fitted k and a, the RMSE of the advance at the fit's resolution and
// again with the fitted values run at the engine's default resolution
// (what a class sees when it simulates the lesson afterwards). Last, the
// same furrow fitted to every reading a class can take.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "model/lesson/hydraulic_fit.hpp"

namespace tarvinel::bench {
namespace {

hydraulics::EventInputs referenceFurrow()
{
    hydraulics::EventInputs in = hydraulics::defaultFurrow();
    in.cutoff = 150;
    in.resolution.stationSpacing = 30;
    return in;
}

std::vector<FieldReading> readings(const hydraulics::EventResult& r)
{
    std::vector<FieldReading> out;
    for (std::size_t i = 1; i < r.stations.size(); ++i) {
        if (r.advance[i]) out.push_back({r.stations[i], std::round(*r.advance[i] * 10) / 10});
    }
    return out;
}

double rmseAtDefault(const hydraulics::EventInputs& base, double k, double a, const std::vector<FieldReading>& observed)
{
    hydraulics::EventInputs in = base;
    in.k = k;
    in.a = a;
    const hydraulics::EventResult r = hydraulics::simulateEvent(in);
    const std::vector<FieldReading> again = readings(r);
    double sse = 0;
    for (std::size_t i = 0; i < observed.size() && i < again.size(); ++i)
        sse += std::pow(again[i].second - observed[i].second, 2);
    return std::sqrt(sse / static_cast<double>(observed.size()));
}

void fit(benchmark::State& state, int cells, double maxTimeStep)
{
    const hydraulics::EventInputs truth = referenceFurrow();
    hydraulics::EventInputs field = truth;
    field.resolution.cells = 300;
    field.resolution.maxTimeStep = 2;
    const std::vector<FieldReading> observed = readings(hydraulics::simulateEvent(field));
    HydraulicFitInputs in;
    in.event = truth;
    in.event.k = 3;
    in.event.a = 0.5;
    in.advance = observed;
    HydraulicFitOptions options;
    options.resolution.cells = cells;
    options.resolution.maxTimeStep = maxTimeStep;
    HydraulicFitResult result;
    for (auto _ : state) {
        result = fitHydraulic(in, options);
        benchmark::DoNotOptimize(result);
    }
    state.counters["simulations"] = result.simulations;
    state.counters["iterations"] = result.iterations;
    state.counters["k"] = result.k;
    state.counters["a"] = result.a;
    state.counters["rmse"] = result.rmse;
    state.counters["rmseAtDefault"] = rmseAtDefault(truth, result.k, result.a, observed);
}

// The fit's own resolution: the engine's 150 cells, steps of at most 5 s.
void BM_HydraulicFit(benchmark::State& state) { fit(state, 150, 5); }
BENCHMARK(BM_HydraulicFit)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// Coarser: 50 cells; and the engine's default, 150 cells and 60 s steps.
void BM_HydraulicFitCoarse(benchmark::State& state) { fit(state, 50, 5); }
BENCHMARK(BM_HydraulicFitCoarse)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
void BM_HydraulicFitDefaultSteps(benchmark::State& state) { fit(state, 150, 60); }
BENCHMARK(BM_HydraulicFitDefaultSteps)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// Every reading a class can take: the advance, the inflow read at the head
// every 15 min (a table in place of Q0), the outflow at the tail every
// 10 min and the recession at every station, fitting k, a and TIE. Every
// run is then the whole event, to the end of the recession.
void BM_HydraulicFitEveryReading(benchmark::State& state)
{
    hydraulics::EventInputs field = referenceFurrow();
    field.resolution.cells = 300;
    field.resolution.maxTimeStep = 2;
    const hydraulics::EventResult r = hydraulics::simulateEvent(field);
    HydraulicFitReadings given;
    given.advance = readings(r);
    for (double t = 0; t < 150; t += 15) given.inflow.push_back({t, 2.0});
    for (const hydraulics::HydrographPoint& q : r.outflow) {
        if (q.flow > 0 && std::fmod(q.time, 10) == 0) given.outflow.push_back({q.time, std::round(q.flow * 100) / 100});
    }
    for (std::size_t i = 0; i < r.stations.size(); ++i) {
        if (r.recession[i]) given.recession.push_back({r.stations[i], std::round(*r.recession[i] * 10) / 10});
    }
    given.fitted = HydraulicFitParameters::KATie;
    hydraulics::EventInputs typed = referenceFurrow();
    typed.k = 3;
    typed.a = 0.5;
    typed.TIE = 0.2;
    const HydraulicFitInputs in = hydraulicFitInputs(typed, given);
    HydraulicFitResult result;
    for (auto _ : state) {
        result = fitHydraulic(in);
        benchmark::DoNotOptimize(result);
    }
    state.counters["simulations"] = result.simulations;
    state.counters["iterations"] = result.iterations;
    state.counters["k"] = result.k;
    state.counters["a"] = result.a;
    state.counters["TIE"] = result.TIE;
    state.counters["rmse"] = result.rmse;
    state.counters["recessionRmse"] = result.recessionRmse.value_or(-1);
}
BENCHMARK(BM_HydraulicFitEveryReading)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
}  // namespace tarvinel::bench
