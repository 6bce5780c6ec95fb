// SPDX-License-Identifier: GPL-3.0-or-later
// A run kept for comparison, and what the advance-recession diagram reads of
// the state. The window keeps one run at the user's request and draws it
// beside the current one: its depth profile over the chart, its fronts in the
// diagram, its figures in a second column of the evaluation panel. Nothing of
// it is written anywhere, and nothing in the model reads it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/run/chart.hpp"
#include "model/run/fronts.hpp"
#include "model/judging/evaluation.hpp"
#include "model/parameters/form_port.hpp"
#include "model/water/inflow.hpp"
#include "model/run/profile.hpp"
#include "model/parameters/sim_state.hpp"
#include "model/judging/water_balance.hpp"

namespace tarvinel {

struct KeptRun {
    std::vector<ChartPoint> depths;  // the infiltrated profile as the run left it: (station, -depth in mm)
    bool depthsAscending = true;     // whether those points were known to ascend when it was kept
    IrrigationFronts fronts;         // the fronts and the phase times Ti, Td, Tr
    double Clock = 0;                // min, when it was kept
    // The texts of Edit1 to Edit8 as they stood, in box order.
    std::array<std::string, kParameterBoxCount> parameterTexts;
    Irrigation mode = Irrigation::Furrow;
    ProfileFigures figures;
    // The inflow inputs as they stood, and the water balance they gave;
    // empty while no inflow was given.
    InflowTexts inflowTexts;
    std::optional<WaterBalance> balance;

    [[nodiscard]] const std::string& parameterText(EditBox box) const
    {
        return parameterTexts.at(static_cast<std::size_t>(box));
    }
};

// The diagram's input after a successful tick: the state's fronts and Clock,
// and the kept run's fronts when there is one.
[[nodiscard]] DiagramInput diagramInput(const SimState& s, const KeptRun* kept) noexcept;

// Keeps the current run: the state's fronts and Clock, the depth profile of
// `profile`, the parameter texts of `form` and the figures given.
[[nodiscard]] KeptRun keepRun(const SimState& s, const Profile& profile, const FormPort& form,
                              const ProfileFigures& figures);
// The same into `run`, reusing its buffers: once they have grown to the
// run's length, this allocates nothing.
void keepRun(const SimState& s, const Profile& profile, const FormPort& form, const ProfileFigures& figures,
             KeptRun& run);

}  // namespace tarvinel
