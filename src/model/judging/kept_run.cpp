// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/judging/kept_run.hpp"

#include "model/parameters/parameter_table.hpp"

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

void keepRun(const SimState& s, const Profile& profile, const FormPort& form, const ProfileFigures& figures,
             KeptRun& run)
{
    run.depths.assign(profile.infiltrated.begin(), profile.infiltrated.end());
    run.depthsAscending = profile.infiltratedAscending;
    run.fronts = irrigationFronts(s);
    run.Clock = s.Clock;
    for (const ParameterSpec& spec : kParameters) {
        run.parameterTexts.at(static_cast<std::size_t>(*spec.box)) = form.text(*spec.box);
    }
    run.mode = s.IrrigationMode;
    run.figures = figures;
}

KeptRun keepRun(const SimState& s, const Profile& profile, const FormPort& form, const ProfileFigures& figures)
{
    KeptRun run;
    keepRun(s, profile, form, figures, run);
    return run;
}

}  // namespace tarvinel
