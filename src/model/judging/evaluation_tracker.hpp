// SPDX-License-Identifier: GPL-3.0-or-later
// What the window's additions and the batch driver show of an irrigation
// beside the chart: the figures of the evaluation, the advance-recession
// diagram's input, and a run kept for comparison. All of it comes from the
// state that the last handler that ran through left -- a tick, or the
// start-up or "NOVA SIMULAÇÃO", which clear it -- so after a failing tick the
// figures and the diagram stay those of the last good tick, while the chart
// shows whatever the failing tick left. Nothing here feeds back into the
// model, and nothing raises the model's errors.
#pragma once

#include <optional>
#include <string>

#include "model/run/chart.hpp"
#include "model/judging/evaluation.hpp"
#include "model/run/fronts.hpp"
#include "model/parameters/form_port.hpp"
#include "model/run/profile.hpp"
#include "model/judging/kept_run.hpp"
#include "model/water/inflow.hpp"
#include "model/parameters/parameter_table.hpp"
#include "model/parameters/sim_state.hpp"
#include "model/water/volume_balance.hpp"
#include "model/judging/water_balance.hpp"

namespace tarvinel {

class EvaluationTracker {
public:
    // After a tick that ran through: evaluates its infiltrated profile
    // against IRN, final when the tick ended the run, and takes its fronts,
    // clock, profile, parameter texts and mode as the run that `keep` would
    // keep. Once the buffers have grown to the run's length, this allocates
    // nothing.
    void afterTick(const SimState& state, const Profile& profile, const FormPort& form);
    // The same with the inflow inputs as typed: with Q0 and w given, the
    // water balance of the tick's profile follows the figures.
    void afterTick(const SimState& state, const Profile& profile, const FormPort& form, const InflowTexts& inflow);
    // The inflow inputs changed between ticks. Before the run's first tick,
    // and in a run begun without an inflow, the balance follows them; a run
    // begun with an inflow keeps its balance formed with the inflow it began
    // with, the inputs' texts as typed noted (staleReason says so).
    void inflowChanged(const InflowTexts& inflow);
    // After the start-up or "NOVA SIMULAÇÃO" ran through: no run yet. Every
    // figure is empty ("parcial") and the diagram draws no run until the
    // run's first tick; a kept run stays.
    void afterReset() noexcept;

    // The figures of the last good tick; all empty before the run's first.
    [[nodiscard]] const ProfileFigures& figures() const noexcept { return figures_; }
    // The clock of the profile those figures judged, min; empty before the
    // run's first tick. After a failing tick it is older than the state's.
    [[nodiscard]] std::optional<double> judgedClock() const noexcept
    {
        return hasRun_ ? std::optional(diagram_.Clock) : std::nullopt;
    }
    // The water balance of the last good tick with the inflow inputs as
    // they stand; empty while Q0 and w are not both given. Before the run's
    // first tick, every volume of it is empty.
    [[nodiscard]] const std::optional<WaterBalance>& balance() const noexcept { return balance_; }
    // Why the balance no longer answers to the inputs as they stand, in
    // Portuguese: "calculado para Q₀ = 1,5 L/s; reinicie para a nova vazão".
    // The balance of a run is that of the inflow the run began with and of
    // the advance (p, r) its last good tick read; when the inflow inputs
    // typed since, or the p and r in `form`'s boxes, are other than those,
    // the balance's figures are not those of the inputs shown. Empty while
    // they match, with no balance, and before the run's first tick. A new
    // run (NOVA SIMULAÇÃO, then INICIAR) takes the inputs as they stand.
    [[nodiscard]] std::optional<std::string> staleReason(const FormPort& form) const;
    // The inflow inputs the balance read, and the texts as last typed.
    [[nodiscard]] const InflowInputs& inflowInputs() const noexcept { return inflow_; }
    [[nodiscard]] const InflowTexts& inflowTexts() const noexcept { return inflowTexts_; }
    // The texts the balance is formed with: those the run began with, or
    // those typed when it began without an inflow or has not begun.
    [[nodiscard]] const InflowTexts& balancedInflowTexts() const noexcept
    {
        return hasRun_ && runInflow_.given() ? runInflow_ : inflowTexts_;
    }
    // The diagram's input: the last good tick's fronts and clock (not valid
    // before the run's first tick) and the kept run's fronts.
    [[nodiscard]] const DiagramInput& diagram() const noexcept { return diagram_; }

    // Whether there is a run to keep: a tick has run through since the last
    // start-up or "NOVA SIMULAÇÃO".
    [[nodiscard]] bool canKeep() const noexcept { return hasRun_; }
    // Keeps the run of the last good tick, replacing a kept one; does
    // nothing when there is none.
    void keep();
    // Keeps `run`, formed elsewhere (a lesson file's kept run, run to its
    // end), replacing a kept one.
    void keep(KeptRun run);
    // Forgets the kept run.
    void clearKept() noexcept;
    [[nodiscard]] const KeptRun* kept() const noexcept { return kept_ ? &*kept_ : nullptr; }
    // The run `keep` would keep; none while canKeep() is false.
    [[nodiscard]] const KeptRun* current() const noexcept { return hasRun_ ? &current_ : nullptr; }

private:
    // Reads the inflow inputs when their texts (or the number format)
    // changed, then forms the balance of the last good tick.
    void rebalance(const InflowTexts& inflow);
    [[nodiscard]] std::optional<double> balancingInflow();

    // What the balance reads of the last good tick's state.
    struct TickFacts {
        BalanceInputs balance;
        Irrigation mode = Irrigation::Furrow;
        double k = 0, a = 0, TIE = 0, p = 0, r = 0;
    };
    // The inflow the typed advance needs, kept while its inputs stay the
    // same: it takes nested root finding, and they seldom change.
    struct BalancingCache {
        FieldInputs inputs;
        double p = 0, r = 0;
        std::optional<double> Q0;
    };

    ProfileEvaluator evaluator_;
    ProfileFigures figures_;
    TickFacts tick_;
    InflowTexts inflowTexts_;  // as last typed
    InflowTexts runInflow_;    // as typed at the run's first tick
    InflowTexts readTexts_;    // what inflow_ was read from
    NumberFormat readFormat_;  // the format inflow_ was read in
    InflowInputs inflow_;
    std::optional<WaterBalance> balance_;
    std::optional<BalancingCache> balancing_;
    DiagramInput diagram_;
    KeptRun current_;  // the last good tick's run, ready to be kept
    bool hasRun_ = false;
    std::optional<KeptRun> kept_;
};

}  // namespace tarvinel
