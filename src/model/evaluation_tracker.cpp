// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation_tracker.hpp"

namespace tarvinel {

void EvaluationTracker::afterTick(const SimState& state, const Chart& chart, const FormPort& form)
{
    // The tick's own end-of-run test, Clock >= Tr, makes the figures final.
    figures_ = evaluator_.evaluate(chart.Series2.points(), evaluationInputs(state));
    keepRun(state, chart.Series2, form, figures_, current_);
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

void EvaluationTracker::clearKept() noexcept
{
    kept_.reset();
    diagram_.kept.reset();
}

std::string_view modeCaption(Irrigation mode) noexcept { return mode == Irrigation::Furrow ? "Sulco" : "Faixa"; }

KeptFigures keptFigures(const KeptRun& kept) noexcept
{
    return {kept.figures.values(), kept.figures.final, modeCaption(kept.mode), kept.Clock,
            kept.fronts.Ti,        kept.fronts.Td,     kept.fronts.Tr};
}

EvaluationPanelContent panelContent(const EvaluationTracker& tracker)
{
    EvaluationPanelContent content;
    const ProfileFigures& figures = tracker.figures();
    content.current = figures.values();
    content.final = figures.final;
    content.hasRun = tracker.canKeep();
    if (const KeptRun* kept = tracker.kept()) content.kept = keptFigures(*kept);
    return content;
}

}  // namespace tarvinel
