// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/judging/water_balance.hpp"

#include <algorithm>
#include <cmath>

#include "core/conversions.hpp"
#include "model/water/volume_balance_terms.hpp"

namespace tarvinel {

WaterBalance waterBalance(const ProfileFigures& figures, const BalanceInputs& in, std::optional<double> balancingInflow,
                          const NumberFormat& format)
{
    WaterBalance out;
    out.final = in.ended;
    out.balancingInflow = balancingInflow;
    if (!(in.Q0 > 0 && in.spacing > 0) || !std::isfinite(in.Q0) || !std::isfinite(in.spacing)) return out;

    // The inflow runs from the start until the cut-off.
    const double minutes = std::max(0.0, std::min(in.Clock, in.Ti));
    const double applied = units::cubicMetresOver(in.Q0, minutes);
    if (std::isfinite(applied)) out.applied = applied;
    if (!figures.meanDepth || !figures.deepPercolation || !out.applied || !(in.L > 0) || !std::isfinite(in.L))
        return out;

    const double area = in.spacing * in.L;  // m2 of field
    const double infiltrated = units::depthOver(area, *figures.meanDepth);
    const double deep = units::depthOver(area, *figures.deepPercolation);
    if (!std::isfinite(infiltrated) || !std::isfinite(deep)) return out;
    out.infiltrated = infiltrated;
    out.deepPercolation = deep;
    out.stored = infiltrated - deep;

    if (infiltrated > applied) {
        out.inconsistent = true;
        out.reason = "A infiltração (" + decimalText(infiltrated, 2, format) + " m³) excede o volume aplicado (" +
                     decimalText(applied, 2, format) +
                     " m³): o avanço digitado (p, r) precisa de mais água do que a vazão Q₀ fornece.";
        if (balancingInflow)
            out.reason += " A vazão que o equilibra é de " + decimalText(*balancingInflow, 2, format) + " L/s.";
        return out;
    }
    out.notInfiltrated = applied - infiltrated;
    if (applied > 0) {
        out.applicationEfficiency = *out.stored / applied;
        out.deepPercolationRatio = deep / applied;
    }
    if (in.ended) {
        out.runoff = out.notInfiltrated;
        if (applied > 0) out.tailwaterRatio = *out.runoff / applied;
    }
    return out;
}

WaterBalance waterBalance(const ProfileFigures& figures, const EventBalanceInputs& in)
{
    WaterBalance out;
    out.final = true;
    const bool finite = std::isfinite(in.L) && std::isfinite(in.spacing) && std::isfinite(in.applied) &&
                        std::isfinite(in.runoff) && std::isfinite(in.surface);
    if (!finite || !(in.applied > 0) || !(in.spacing > 0) || !(in.L > 0)) return out;
    out.applied = in.applied;
    out.runoff = in.runoff;
    out.tailwaterRatio = in.runoff / in.applied;
    if (!figures.meanDepth || !figures.deepPercolation) return out;
    const double area = in.spacing * in.L;
    const double infiltrated = units::depthOver(area, *figures.meanDepth);
    const double deep = units::depthOver(area, *figures.deepPercolation);
    if (!std::isfinite(infiltrated) || !std::isfinite(deep)) return out;
    out.infiltrated = infiltrated;
    out.deepPercolation = deep;
    out.stored = infiltrated - deep;
    out.notInfiltrated = in.applied - infiltrated;
    out.applicationEfficiency = *out.stored / in.applied;
    out.deepPercolationRatio = deep / in.applied;
    return out;
}

}  // namespace tarvinel
