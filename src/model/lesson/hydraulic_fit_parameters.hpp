// SPDX-License-Identifier: GPL-3.0-or-later
// Which parameters the infiltration fitted to an observed advance moves
// (model/lesson/hydraulic_fit.hpp), and their names in a script and a
// lesson file: "k,a", "k,a,TIE", "k,a,n". The others stay as typed.
#pragma once

#include <optional>
#include <string_view>

namespace tarvinel {

enum class HydraulicFitParameters { KA, KATie, KAManning };

[[nodiscard]] constexpr std::string_view nameOf(HydraulicFitParameters which) noexcept
{
    switch (which) {
    case HydraulicFitParameters::KA: return "k,a";
    case HydraulicFitParameters::KATie: return "k,a,TIE";
    case HydraulicFitParameters::KAManning: return "k,a,n";
    }
    return "k,a";
}

[[nodiscard]] constexpr std::optional<HydraulicFitParameters> hydraulicFitParametersNamed(
    std::string_view name) noexcept
{
    for (const auto which :
         {HydraulicFitParameters::KA, HydraulicFitParameters::KATie, HydraulicFitParameters::KAManning}) {
        if (nameOf(which) == name) return which;
    }
    return std::nullopt;
}

}  // namespace tarvinel
