// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/run/fronts.hpp"

#include <algorithm>
#include <cmath>

#include "model/run/curves.hpp"
#include "model/run/guard.hpp"

namespace tarvinel {

namespace {

// A stored result of `compute`, or empty when it faults or is not finite.
template <class Compute>
std::optional<double> storedTime(Compute&& compute) noexcept
{
    std::optional<double> time;
    runGuarded([&] { time = store(compute()); }, [](const std::exception&) {});
    if (time && !std::isfinite(*time)) time.reset();
    return time;
}

// A front is drawn for a base of x >= 0 and an exponent whose inverse is a
// finite double: an exponent so small that its inverse is not (r = 1e-320)
// gives no usable front. Nor does the head of the run under a negative
// exponent, where the time is 1 / 0^|1 / exponent|, infinite (Power takes
// 0 to any exponent that is not whole as 0).
bool usable(double base, double exponent) noexcept
{
    return base >= 0 && std::isfinite(base) && exponent != 0 && std::isfinite(exponent) &&
           std::isfinite(1.0 / exponent) && !(base == 0 && exponent < 0);
}

}  // namespace

IrrigationFronts irrigationFronts(const SimState& s) noexcept
{
    return IrrigationFronts{s.p, s.r, s.RecessionCoef, s.RecessionExp, s.L, s.Ti, s.Td, s.Tr};
}

std::optional<double> advanceArrival(const IrrigationFronts& run, double x) noexcept
{
    if (!(run.p > 0) || !std::isfinite(run.p) || !usable(x, run.r)) return std::nullopt;
    return storedTime([&] { return AdvanceArrival(x, run.p, 1.0_r / run.r); });
}

std::optional<double> recessionArrival(const IrrigationFronts& run, double x) noexcept
{
    if (!(run.RecessionCoef > 0) || !std::isfinite(run.RecessionCoef) || !std::isfinite(run.Td) ||
        !usable(x, run.RecessionExp)) {
        return std::nullopt;
    }
    return storedTime([&] { return RecessionArrival(x, run.RecessionCoef, 1.0_r / run.RecessionExp, run.Td); });
}

std::optional<double> opportunityTime(const IrrigationFronts& run, double x, double clock, bool receding) noexcept
{
    if (!advanceArrival(run, x) || !std::isfinite(clock)) return std::nullopt;
    const bool recedes = receding && recessionArrival(run, x).has_value();
    // As the sweep forms it: the end of the standing water less the advance,
    // both unrounded, the difference stored; the end is the recession where
    // it has passed x before the clock.
    std::optional<double> standing = storedTime([&] {
        const Real advance = AdvanceArrival(x, run.p, 1.0_r / run.r);
        Real end = clock;
        if (recedes) {
            const Real recession = RecessionArrival(x, run.RecessionCoef, 1.0_r / run.RecessionExp, run.Td);
            if (recession < end) end = recession;
        }
        return end - advance;
    });
    if (standing && *standing < 0) standing = 0.0;
    return standing;
}

}  // namespace tarvinel
