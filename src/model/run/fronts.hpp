// SPDX-License-Identifier: GPL-3.0-or-later
// The fronts of an irrigation: when the water reaches a point of the run,
// when it leaves it, and so how long the point has water to drink.
//
//   advance     the front stands p t^r metres down the run t minutes after
//               the inflow started, so it reaches x after (x / p)^(1 / r) min
//   recession   it stands RecessionCoef (t - Td)^RecessionExp metres down
//               the run after the depletion time Td, so it leaves x at
//               Td + (x / RecessionCoef)^(1 / RecessionExp) min
//   opportunity the time x has water standing on it at a clock: from the
//               advance to the earlier of the recession and the clock
//
// The sweep works the fronts out in the model's own arithmetic (real.hpp)
// with the functions in capitals, which raise the model's errors at the
// step that faults. The diagram, the CSV and a kept run read the same
// numbers through the lower-case functions, which store the result into a
// double and never raise: a time that cannot be formed is empty.
#pragma once

#include <optional>
#include <vector>

#include "model/run/curves.hpp"
#include "model/parameters/sim_state.hpp"
#include "numeric/real.hpp"

namespace tarvinel {

// One irrigation's fronts and phase times, as a tick left them.
struct IrrigationFronts {
    double p = 0;  // m per min^r
    double r = 0;
    double RecessionCoef = 0;  // m per min^RecessionExp
    double RecessionExp = 0;
    double L = 0;   // length of the run, m
    double Ti = 0;  // inflow cut-off, min
    double Td = 0;  // depletion: water gone from the head of the run, min
    double Tr = 0;  // end of recession: water gone from the whole run, min
    friend bool operator==(const IrrigationFronts&, const IrrigationFronts&) = default;
};

// The fronts and phase times of the state.
[[nodiscard]] IrrigationFronts irrigationFronts(const SimState& s) noexcept;

// (x / p)^inverseR, inverseR being 1 / r: the minute the advance front
// reaches x. Unrounded; raises the model's errors.
[[nodiscard]] inline Real AdvanceArrival(Real x, double p, Real inverseR) { return Power(x / p, inverseR); }
// (x / RecessionCoef)^inverseExp + Td, inverseExp being 1 / RecessionExp:
// the minute the recession front leaves x. Unrounded; raises the model's
// errors.
[[nodiscard]] inline Real RecessionArrival(Real x, double RecessionCoef, Real inverseExp, double Td)
{
    return Power(x / RecessionCoef, inverseExp) + Td;
}

// AdvanceArrival stored into a double. Empty where it is not a finite time:
// p <= 0, r = 0 or so small that 1 / r is beyond a double, x < 0, a
// fault, or any input not finite.
[[nodiscard]] std::optional<double> advanceArrival(const IrrigationFronts& run, double x) noexcept;
// RecessionArrival stored into a double. Empty for RecessionCoef <= 0,
// RecessionExp = 0, x < 0, a fault, or any input or result not finite.
[[nodiscard]] std::optional<double> recessionArrival(const IrrigationFronts& run, double x) noexcept;
// How long water has stood on x at `clock`, min: from the advance to the
// earlier of the clock and, once the recession has begun (`receding`), the
// recession; 0 before the water arrives. Formed as the sweep forms a
// station's opportunity time, so that the depth there is the infiltration
// of exactly this time. Empty where the advance is.
[[nodiscard]] std::optional<double> opportunityTime(const IrrigationFronts& run, double x, double clock,
                                                    bool receding) noexcept;

// What the advance-recession diagram draws: the fronts and the clock of the
// last tick that ran through (after a failing tick the caller keeps the
// last good ones), and the fronts of a run kept for comparison.
// The fronts of an event computed station by station (the zero-inertia
// engine's): the minute the water reached and the minute it left each
// station, empty where it never did. Between two stations the diagram reads
// them linearly.
struct StationFronts {
    std::vector<double> stations;  // m, ascending
    std::vector<std::optional<double>> advance;
    std::vector<std::optional<double>> recession;
};

struct DiagramInput {
    bool valid = false;  // a tick has succeeded: `run` and `Clock` hold its values
    IrrigationFronts run;
    double Clock = 0;  // simulated time, min
    std::optional<IrrigationFronts> kept;
    // The computed event's fronts, drawn instead of those of `run`'s p, r
    // and recession curve (whose L and phase times still place the axis and
    // the phase lines); none for the typed advance's run.
    std::optional<StationFronts> computed;
};

}  // namespace tarvinel
