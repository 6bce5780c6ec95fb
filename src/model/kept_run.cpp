// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/kept_run.hpp"

namespace tarvinel {

DiagramInput diagramInput(const SimState& s, const KeptRun* kept) noexcept
{
    DiagramInput input;
    input.valid = true;
    input.run = irrigationFronts(s);
    input.Clock = s.Clock;
    if (kept != nullptr) input.kept = kept->fronts;
    return input;
}

void keepRun(const SimState& s, const Series& depths, const FormPort& form, const ProfileFigures& figures, KeptRun& run)
{
    run.depths.assign(depths.points().begin(), depths.points().end());
    run.depthsAscending = depths.ordered();
    run.fronts = irrigationFronts(s);
    run.Clock = s.Clock;
    for (std::size_t i = 0; i < kParameterBoxCount; ++i) run.parameterTexts[i] = form.text(static_cast<EditBox>(i));
    run.mode = s.IrrigationMode;
    run.figures = figures;
}

KeptRun keepRun(const SimState& s, const Series& depths, const FormPort& form, const ProfileFigures& figures)
{
    KeptRun run;
    keepRun(s, depths, form, figures, run);
    return run;
}

}  // namespace tarvinel
