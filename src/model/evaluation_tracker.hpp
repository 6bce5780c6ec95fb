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

#include "model/chart.hpp"
#include "model/evaluation.hpp"
#include "model/fronts.hpp"
#include "model/form_port.hpp"
#include "model/profile.hpp"
#include "model/kept_run.hpp"
#include "model/lesson.hpp"
#include "model/sim_state.hpp"

namespace tarvinel {

class EvaluationTracker {
public:
    // After a tick that ran through: evaluates its infiltrated profile
    // against IRN, final when the tick ended the run, and takes its fronts,
    // clock, profile, parameter texts and mode as the run that `keep` would
    // keep. Once the buffers have grown to the run's length, this allocates
    // nothing.
    void afterTick(const SimState& state, const Profile& profile, const FormPort& form);
    // After the start-up or "NOVA SIMULAÇÃO" ran through: no run yet. Every
    // figure is empty ("parcial") and the diagram draws no run until the
    // run's first tick; a kept run stays.
    void afterReset() noexcept;

    // The figures of the last good tick; all empty before the run's first.
    [[nodiscard]] const ProfileFigures& figures() const noexcept { return figures_; }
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

private:
    ProfileEvaluator evaluator_;
    ProfileFigures figures_;
    DiagramInput diagram_;
    KeptRun current_;  // the last good tick's run, ready to be kept
    bool hasRun_ = false;
    std::optional<KeptRun> kept_;
};

}  // namespace tarvinel
