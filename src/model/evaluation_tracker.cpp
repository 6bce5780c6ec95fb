// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/evaluation_tracker.hpp"

namespace tarvinel {

void EvaluationTracker::afterTick(const SimState& state, const Profile& profile, const FormPort& form)
{
    // The tick's own end-of-run test, Clock >= Tr, makes the figures final.
    figures_ = evaluator_.evaluate(profile.infiltrated, evaluationInputs(state));
    keepRun(state, profile, form, figures_, current_);
    hasRun_ = true;
    diagram_.valid = true;
    diagram_.run = current_.fronts;
    diagram_.Clock = current_.Clock;
}

void EvaluationTracker::afterReset() noexcept
{
    figures_ = ProfileFigures{};
    hasRun_ = false;
    diagram_.valid = false;
    diagram_.run = IrrigationFronts{};
    diagram_.Clock = 0;
}

void EvaluationTracker::keep()
{
    if (!hasRun_) return;
    kept_ = current_;
    diagram_.kept = kept_->fronts;
}

void EvaluationTracker::keep(KeptRun run)
{
    kept_ = std::move(run);
    diagram_.kept = kept_->fronts;
}

void EvaluationTracker::clearKept() noexcept
{
    kept_.reset();
    diagram_.kept.reset();
}

}  // namespace tarvinel
