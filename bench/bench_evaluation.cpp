// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the evaluation of the depth profile: on its own, at the
// defaults and on a run of 10^5 m, and together with the tick that would
// run it, as the window will at every tick. `allocs` counts the calls of
// operator new per evaluation once the evaluator's buffer has grown.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "alloc_counter.hpp"
#include "numeric/errors.hpp"
#include "model/judging/evaluation.hpp"
#include "model/judging/evaluation_tracker.hpp"
#include "headless_world.hpp"

namespace tarvinel::bench {
namespace {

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

void evaluateLoop(benchmark::State& state, std::span<const ChartPoint> depths, const EvaluationInputs& in)
{
    ProfileEvaluator evaluator;
    benchmark::DoNotOptimize(evaluator.evaluate(depths, in));  // grows the buffer
    const std::uint64_t before = allocStats().allocations;
    for (auto _ : state) {
        ProfileFigures f = evaluator.evaluate(depths, in);
        benchmark::DoNotOptimize(f);
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocStats().allocations - before), benchmark::Counter::kAvgIterations);
    state.counters["points"] = static_cast<double>(depths.size());
}

// The profile a default run has left after `Arg` ticks: 60 is Clock 5 in the
// advance (118 of 300 stations reached), 240 Clock 20 and 645 the end of the
// run (301 points each).
void BM_EvaluateDefaultsAt(benchmark::State& state)
{
    HeadlessWorld w;
    w.startWith({});
    if (!tickOrSkip(state, w, state.range(0))) return;
    evaluateLoop(state, w.chart.Series2.points(), evaluationInputs(w.state, !w.form.timerEnabled()));
}
BENCHMARK(BM_EvaluateDefaultsAt)->Arg(60)->Arg(240)->Arg(645);

// A run of 10^5 m. Arg 0: the profile of a sweep that visits every station
// (the advance front far past the tail, as in BM_TickFullSweep), nearly
// uniform and falling. Arg 1: 100,001 depths that fall along the run and
// waver from station to station, the hardest case, where a selection finds
// the lowest quarter. Arg 2: two falling stretches, as during the recession
// (the receded stations, then the others).
void BM_EvaluateLongRun(benchmark::State& state)
{
    constexpr std::int64_t kLength = 100000;
    HeadlessWorld w;
    const std::string length = std::to_string(kLength);
    w.startWith({{EditBox::Edit2, length.c_str()}, {EditBox::Edit7, "100000000"}, {EditBox::Edit3, "500"}});
    w.form.setText(EditBox::Edit8, "0");
    if (!tickOrSkip(state, w, 2)) return;
    if (state.range(0) == 0) {
        evaluateLoop(state, w.chart.Series2.points(), evaluationInputs(w.state, false));
        state.SetLabel("sweep");
        return;
    }
    const bool wavering = state.range(0) == 1;
    std::vector<ChartPoint> depths;
    for (std::int64_t s = 1; s <= kLength + 1; ++s) {
        const auto x = static_cast<double>(s);
        const double z = wavering ? 30.0 - 5.0 * x / kLength + 2.0 * std::sin(x * 0.7)
                                  : (s <= 40000 ? 30.0 - 2.0 * x / kLength : 29.0 - 4.0 * x / kLength);
        depths.push_back({x, -z});
    }
    EvaluationInputs in = evaluationInputs(w.state, false);
    in.IRN = 25;
    evaluateLoop(state, depths, in);
    state.SetLabel(wavering ? "wavering" : "two stretches");
}
BENCHMARK(BM_EvaluateLongRun)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The steady tick with the evaluation after it, the clock held at one moment
// of a default run (v = 0 after `Arg` ticks): what the window's tick costs.
void BM_TickAndEvaluateDefaultsAt(benchmark::State& state)
{
    HeadlessWorld w;
    w.startWith({});
    if (!tickOrSkip(state, w, state.range(0) - 1)) return;
    w.form.setText(EditBox::Edit8, "0");
    if (!tickOrSkip(state, w, 2)) return;
    ProfileEvaluator evaluator;
    const std::uint64_t before = allocStats().allocations;
    for (auto _ : state) {
        w.simulator.Timer1Timer();
        ProfileFigures f = evaluator.evaluate(w.chart.Series2.points(), evaluationInputs(w.state, false));
        benchmark::DoNotOptimize(f);
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocStats().allocations - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TickAndEvaluateDefaultsAt)->Arg(60)->Arg(240)->Arg(624)->Arg(643);

// The tick with all that the window and the batch driver do after it: the
// tracker evaluates the profile and takes the run as it stands, to keep it
// on request (the clock held as above). This is the window's tick, but for
// its widgets.
void BM_TickAndTrackDefaultsAt(benchmark::State& state)
{
    HeadlessWorld w;
    w.startWith({});
    if (!tickOrSkip(state, w, state.range(0) - 1)) return;
    w.form.setText(EditBox::Edit8, "0");
    if (!tickOrSkip(state, w, 2)) return;
    EvaluationTracker tracker;
    tracker.afterTick(w.state, profileOf(w.chart), w.form);  // grows the buffers
    const std::uint64_t before = allocStats().allocations;
    for (auto _ : state) {
        w.simulator.Timer1Timer();
        tracker.afterTick(w.state, profileOf(w.chart), w.form);
        benchmark::DoNotOptimize(tracker.figures());
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocStats().allocations - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TickAndTrackDefaultsAt)->Arg(60)->Arg(240)->Arg(624)->Arg(643);

// What the tracker adds to a tick on a run of 10^5 m, every station swept
// (as in BM_EvaluateLongRun/0): the evaluation and the copy of the profile.
void BM_TrackLongRun(benchmark::State& state)
{
    HeadlessWorld w;
    w.startWith({{EditBox::Edit2, "100000"}, {EditBox::Edit7, "100000000"}, {EditBox::Edit3, "500"}});
    w.form.setText(EditBox::Edit8, "0");
    if (!tickOrSkip(state, w, 2)) return;
    EvaluationTracker tracker;
    tracker.afterTick(w.state, profileOf(w.chart), w.form);
    const std::uint64_t before = allocStats().allocations;
    for (auto _ : state) {
        tracker.afterTick(w.state, profileOf(w.chart), w.form);
        benchmark::DoNotOptimize(tracker.figures());
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocStats().allocations - before), benchmark::Counter::kAvgIterations);
    state.counters["points"] = static_cast<double>(w.chart.Series2.Count());
}
BENCHMARK(BM_TrackLongRun)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarvinel::bench
