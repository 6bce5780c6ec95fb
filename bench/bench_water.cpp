// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the water balance and the advance predicted by the volume
// balance: the prediction on its own (the window may redo it at every
// keystroke), the prediction from the boxes as typed, the inverse, and the
// default tick with the tracker after it with and without an inflow given,
// the clock held at one moment of the run, so that what the balance adds to
// a tick is the difference of the two. `allocs` counts the calls of
// operator new per iteration.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>

#include "alloc_counter.hpp"
#include "headless_world.hpp"
#include "model/judging/evaluation_tracker.hpp"
#include "model/water/volume_balance.hpp"
#include "numeric/errors.hpp"

namespace tarvinel::bench {
namespace {

constexpr NumberFormat kComma{U',', U'.'};

// The default soil in a 300 m trapezoidal furrow (b = 0.1 m, z = 1),
// 0.75 m apart, S0 = 0.005, n = 0.04; and a 100 m border strip 5 m wide.
FieldInputs fieldOf(std::int64_t which)
{
    switch (which) {
    case 0: return {Irrigation::Furrow, 1.5, 0.75, 0.005, 0.04, 0.1, 1.0, 5.5, 0.2, 0.348, 300};
    case 1: return {Irrigation::Furrow, 2.0, 0.75, 0.005, 0.04, 0.1, 1.0, 5.5, 0.2, 0.348, 300};
    case 2: return {Irrigation::Furrow, 6.0, 0.75, 0.005, 0.04, 0.1, 1.0, 5.5, 0.2, 0.348, 300};
    case 3: return {Irrigation::Border, 10, 5, 0.002, 0.15, 0, 0, 5.5, 0.2, 0.348, 100};
    default: return {Irrigation::Furrow, 1.0, 0.75, 0.005, 0.04, 0.1, 1.0, 5.5, 0.2, 0.348, 300};  // cannot reach
    }
}
const char* const kFieldNames[] = {"furrow 1.5 L/s", "furrow 2 L/s", "furrow 6 L/s", "border 10 L/s",
                                   "furrow 1 L/s, tail not reached"};

void BM_PredictAdvance(benchmark::State& state)
{
    const FieldInputs in = fieldOf(state.range(0));
    for (auto _ : state) {
        AdvancePrediction p = predictAdvance(in, kComma);
        benchmark::DoNotOptimize(p);
    }
    state.SetLabel(kFieldNames[state.range(0)]);
}
BENCHMARK(BM_PredictAdvance)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

void BM_InflowForAdvance(benchmark::State& state)
{
    const FieldInputs in = fieldOf(state.range(0));
    for (auto _ : state) {
        InflowEstimate e = inflowForAdvance(in, 29, 0.87);
        benchmark::DoNotOptimize(e);
    }
    state.SetLabel(kFieldNames[state.range(0)]);
}
BENCHMARK(BM_InflowForAdvance)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void typeInflow(HeadlessWorld& w, const char* Q0)
{
    for (const auto& [id, text] : {std::pair{ParameterId::Q0, Q0},
                                   {ParameterId::spacing, "0,75"},
                                   {ParameterId::S0, "0,005"},
                                   {ParameterId::manning, "0,04"},
                                   {ParameterId::bottomWidth, "0,1"},
                                   {ParameterId::sideSlope, "1"}})
        w.session.setInflowText(id, text);
}

// What the window runs on a keystroke: the prediction from the texts of the
// boxes and of the inflow inputs, read in the number format.
void BM_PredictAdvanceAsTyped(benchmark::State& state)
{
    HeadlessWorld w;
    w.startWith({});
    typeInflow(w, "2");
    for (auto _ : state) {
        auto p = w.session.predictedAdvance();
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_PredictAdvanceAsTyped)->Unit(benchmark::kMicrosecond);

// The default tick and the tracker after it, the clock held after `Arg 0`
// ticks (v = 0), with (Arg 1 = 1) or without (0) the six inflow inputs
// given: the balance and its balancing inflow, this one formed once and
// kept while its inputs stay.
void BM_TickAndTrackWithBalanceAt(benchmark::State& state)
{
    HeadlessWorld w;
    w.startWith({});
    if (state.range(1) == 1) typeInflow(w, "8");
    try {
        for (std::int64_t i = 0; i + 1 < state.range(0); ++i) w.session.Timer1Timer();
        w.form.setText(EditBox::Edit8, "0");
        w.session.Timer1Timer();
        w.session.Timer1Timer();
    } catch (const Error& e) {
        state.SkipWithError(e.what());
        return;
    }
    const std::uint64_t before = allocStats().allocations;
    for (auto _ : state) {
        w.session.Timer1Timer();
        benchmark::DoNotOptimize(w.evaluation.balance());
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocStats().allocations - before), benchmark::Counter::kAvgIterations);
    state.SetLabel(state.range(1) == 1 ? "with the balance" : "without an inflow");
}
BENCHMARK(BM_TickAndTrackWithBalanceAt)->ArgsProduct({{60, 240, 643}, {0, 1}});

// The balance alone, formed again for the last good tick (as after an edit
// of an inflow input): the inputs read and the volumes.
void BM_Rebalance(benchmark::State& state)
{
    HeadlessWorld w;
    w.startWith({});
    typeInflow(w, "8");
    for (int i = 0; i < 240; ++i) w.session.Timer1Timer();
    for (auto _ : state) {
        w.evaluation.inflowChanged(w.inflow);
        benchmark::DoNotOptimize(w.evaluation.balance());
    }
}
BENCHMARK(BM_Rebalance);

}  // namespace
}  // namespace tarvinel::bench
