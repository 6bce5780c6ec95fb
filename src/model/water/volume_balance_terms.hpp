// SPDX-License-Identifier: GPL-3.0-or-later
// The terms of the volume balance of the advancing front, and the units
// they are written in: one place for the predicted advance, the inflow it
// needs (volume_balance.hpp), the two-point method (field_fits.hpp) and the
// water balance (water_balance.hpp).
//
// When the front stands at x metres after t minutes, the water that entered
// the head is on the surface or has soaked in (FAO Irrigation and Drainage
// Paper 45, chapter 5; Walker and Skogerboe, 1987):
//
//   Q t = sy A0 x + sz k' t^a x + f0' t x / (1 + r)
//         surface  Kostiakov      steady intake
//
// Q in m3/min, A0 in m2, k' = w k / 1000 in m2/min^a, f0' = w TIE / 1000 in
// m2/min (one metre of run of width w m, k in mm/min^a, TIE in mm/min).
//
// Every function below evaluates its term in one fixed order of operations.
// The order is part of the result: the figures the program prints are
// pinned to the last bit, and where two callers have always rounded a
// conversion differently each keeps its own named function rather than
// sharing one order and moving a printed figure. Compiled with
// -ffp-contract=off, so no multiply-add fuses two roundings into one.
#pragma once

#include <cmath>

namespace tarvinel {

// --- Units ----------------------------------------------------------------------

namespace units {

inline constexpr double kSecondsPerMinute = 60;
inline constexpr double kLitresPerCubicMetre = 1000;
inline constexpr double kMillimetresPerMetre = 1000;
// L/s to m3/min as one factor, 60/1000 rounded once to 0.06.
inline constexpr double kLitresPerSecondToCubicMetresPerMinute = kSecondsPerMinute / kLitresPerCubicMetre;

// L/s to m3/min by the one factor: q * 0.06. The volume balance's advance
// times and the inflow it needs are written with this rounding.
[[nodiscard]] constexpr double cubicMetresPerMinute(double litresPerSecond) noexcept
{
    return litresPerSecond * kLitresPerSecondToCubicMetresPerMinute;
}

// The inverse, m3/min to L/s: q / 0.06.
[[nodiscard]] constexpr double litresPerSecond(double cubicMetresPerMinute) noexcept
{
    return cubicMetresPerMinute / kLitresPerSecondToCubicMetresPerMinute;
}

// L/s to m3/min in two roundings, (q * 60) / 1000: the two-point method's
// inflow has always been written this way, and its fitted k and a keep the
// bits they had.
[[nodiscard]] constexpr double cubicMetresPerMinuteStepwise(double litresPerSecond) noexcept
{
    return litresPerSecond * kSecondsPerMinute / kLitresPerCubicMetre;
}

// The volume of `minutes` of an inflow of q L/s, m3, as ((q * 60) * t) /
// 1000: the water balance's applied volume, in its own order.
[[nodiscard]] constexpr double cubicMetresOver(double litresPerSecond, double minutes) noexcept
{
    return litresPerSecond * kSecondsPerMinute * minutes / kLitresPerCubicMetre;
}

// L/s to m3/s: q / 1000, Manning's equation's unit.
[[nodiscard]] constexpr double cubicMetresPerSecond(double litresPerSecond) noexcept
{
    return litresPerSecond / kLitresPerCubicMetre;
}

// m3/min to m3/s: q / 60.
[[nodiscard]] constexpr double perSecond(double perMinute) noexcept { return perMinute / kSecondsPerMinute; }

// A depth of `millimetres` over `extent` metres of width (or m2 of area)
// as (extent * mm) / 1000: m2 per metre of run (or m3). The same order
// gives k' and f0' from k and TIE, and a volume from a mean depth (a product
// is the same double in either order, so Z * area / 1000 is this too).
[[nodiscard]] constexpr double depthOver(double extent, double millimetres) noexcept
{
    return extent * millimetres / kMillimetresPerMetre;
}

}  // namespace units

// --- The terms of the balance ------------------------------------------------

namespace volume_balance {

inline constexpr double kSurfaceShapeFactor = 0.77;  // sy, FAO 45 chapter 5

// The water on the surface behind a front at x m, m3: sy A0 x, as
// (sy * A0) * x.
[[nodiscard]] constexpr double surfaceStorage(double sigmaY, double headArea, double x) noexcept
{
    return sigmaY * headArea * x;
}

// The water the Kostiakov term has soaked in over x m after t min, m3:
// sz k' t^a x, as ((sz * k') * t^a) * x.
[[nodiscard]] inline double kostiakovStorage(double sigmaZ, double kPrime, double t, double a, double x) noexcept
{
    return sigmaZ * kPrime * std::pow(t, a) * x;
}

// The water the steady intake has soaked in over x m after t min, m3:
// f0' t x / (1 + r), as ((f0' * t) * x) / (1 + r).
[[nodiscard]] constexpr double steadyIntake(double f0Prime, double t, double x, double r) noexcept
{
    return f0Prime * t * x / (1 + r);
}

// The rate at which the steady intake takes water over x m, m3/min: f0' x
// / (1 + r), as (f0' * x) / (1 + r). Times t it is the steady intake, in
// another rounding; the advance time's root finder works with this rate.
[[nodiscard]] constexpr double steadyIntakeRate(double f0Prime, double x, double r) noexcept
{
    return f0Prime * x / (1 + r);
}

}  // namespace volume_balance

// The subsurface shape factor of the Kostiakov term, sz = (a + r (1 - a) +
// 1) / ((1 + a)(1 + r)): the share of k' t^a x that the wetted run holds
// when the front advances as x = p t^r.
[[nodiscard]] constexpr double subsurfaceShapeFactor(double a, double r) noexcept
{
    return (a + r * (1 - a) + 1) / ((1 + a) * (1 + r));
}

}  // namespace tarvinel
