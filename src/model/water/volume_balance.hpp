// SPDX-License-Identifier: GPL-3.0-or-later
// The advance of the water front predicted from the field: the volume
// balance of FAO Irrigation and Drainage Paper 45 (W. R. Walker,
// "Guidelines for designing and evaluating surface irrigation systems",
// 1989, chapter 5) and of W. R. Walker and G. V. Skogerboe, "Surface
// irrigation: theory and practice" (1987).
//
// When the front stands at x metres after t minutes, the water that entered
// the head is on the surface or has soaked in:
//
//   Q t = sy A0 x + sz k' t^a x + f0' t x / (1 + r)
//
// with Q the inflow in m3/min (Q0 in L/s times 60/1000); A0 the flow area at
// the head, m2, from Manning's equation at normal depth; sy = 0.77 the
// surface shape factor; sz = (a + r (1 - a) + 1) / ((1 + a)(1 + r)) the
// subsurface shape factor of the Kostiakov term; k' = w k / 1000 (m2 per
// min^a) and f0' = w TIE / 1000 (m2/min) the infiltration of one metre of
// run of width w, with the lesson's k (mm/min^a), a and TIE (mm/min); and r
// the exponent of the advance x = p t^r. The balance is solved for t at
// x = L/2 and x = L; r = ln 2 / ln(t_L / t_L/2), p = L / t_L^r. As sz and
// the f0' term depend on r, r is the fixed point r = F(r) of that step,
// found in [0, 1] by a bracketing root finder (it is 1 exactly when nothing
// infiltrates, and below 1 otherwise).
//
// Manning's equation in SI units: Q = (1/n) A R^(2/3) S0^(1/2), Q in m3/s,
// n in s/m^(1/3), with R = A / P. A furrow is a trapezoid of bottom width b
// and side slope z (horizontal per vertical): A = y (b + z y),
// P = b + 2 y sqrt(1 + z^2) (z = 0 a rectangle, b = 0 a V). A border strip
// is a wide rectangle of width w whose hydraulic radius is the depth y.
//
// Everything here is plain double arithmetic and apart from the simulation:
// it reads numbers, raises nothing, and says what cannot be computed as a
// value -- an empty result with a reason in Portuguese.
//
// Tolerances. Every root is bracketed and found by Boost.Math's TOMS 748
// (Alefeld, Potra and Shi's algorithm 748): the normal depth, each advance
// time and the inflow needed to a relative 2^-49 (about 2e-15), the
// exponent r to a relative 2^-33 (about 1.2e-10), each in at most
// kMaxIterations steps; a bracket is widened by doubling at most
// kMaxDoublings times. A root not found within those bounds is reported as
// not computed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/number_format.hpp"
#include "model/water/inflow.hpp"
#include "model/water/volume_balance_terms.hpp"  // the terms, sy, sz and the units
#include "model/parameters/sim_state.hpp"

namespace tarvinel {

namespace volume_balance {

inline constexpr unsigned kRootBits = 50;      // roots of depth, time, inflow: relative 2^-49
inline constexpr unsigned kExponentBits = 34;  // the advance exponent r: relative 2^-33
inline constexpr std::uintmax_t kMaxIterations = 100;
inline constexpr int kMaxDoublings = 200;

}  // namespace volume_balance

// The cross-section of the flow at the head of the run.
struct CrossSection {
    Irrigation shape = Irrigation::Furrow;
    double bottomWidth = 0;  // b, m (furrow)
    double sideSlope = 0;    // z, m/m horizontal per vertical (furrow)
    double width = 0;        // w, m (border strip)
};

// The flow at normal depth: its depth y (m) and area A (m2).
struct NormalFlow {
    double depth = 0;
    double area = 0;
};

// Manning's normal depth of `inflow` m3/s down a slope `slope` (m/m) of
// roughness `manning`; empty when any of them is not above zero or not
// finite, when the section has no width (a furrow with b = z = 0, a strip
// with w = 0), or when no root is found.
[[nodiscard]] std::optional<NormalFlow> normalFlow(const CrossSection& section, double inflow, double slope,
                                                   double manning) noexcept;

// Everything the volume balance reads, as plain numbers.
struct FieldInputs {
    Irrigation mode = Irrigation::Furrow;
    double Q0 = 0;           // L/s
    double spacing = 0;      // w, m
    double S0 = 0;           // m/m
    double manning = 0;      // s/m^(1/3)
    double bottomWidth = 0;  // b, m
    double sideSlope = 0;    // z, m/m
    double k = 0;            // mm/min^a
    double a = 0;
    double TIE = 0;  // mm/min
    double L = 0;    // m

    [[nodiscard]] CrossSection section() const noexcept { return {mode, bottomWidth, sideSlope, spacing}; }
};

// The field inputs from the inflow inputs, the mode and the simulation's k,
// a, TIE and L, or the reason they cannot give a prediction (Portuguese,
// naming the input): an input missing or refused, S0 = 0, b = z = 0 for a
// furrow, a outside [0, 1), k or TIE negative, L not above zero. Empty
// values of k, a, TIE, L are texts the tick would refuse. The inputs must be
// given (InflowInputs::given).
struct FieldInputsOrReason {
    std::optional<FieldInputs> inputs;
    std::string reason;
};
[[nodiscard]] FieldInputsOrReason fieldInputs(const InflowInputs& inflow, Irrigation mode, std::optional<double> k,
                                              std::optional<double> a, std::optional<double> TIE,
                                              std::optional<double> L);

// The time, min, that the front needs to reach `x` m with the advance
// exponent `r`, the head's flow area `headArea` m2; empty when the inflow
// cannot take it there (Q <= f0' x / (1 + r)).
[[nodiscard]] std::optional<double> advanceTimeTo(const FieldInputs& in, double headArea, double r, double x) noexcept;

struct AdvancePrediction {
    bool valid = false;
    double p = 0;                // m/min^r
    double r = 0;                // advance exponent
    double advanceTime = 0;      // t_L, min: the front at L
    double halfAdvanceTime = 0;  // t_L/2, min: the front at L / 2
    double headDepth = 0;        // y0, m: normal depth at the head
    double headArea = 0;         // A0, m2
    // When the inflow cannot reach the tail: the length beyond which the
    // steady intake of the wetted run would take all the inflow, Q / f0', m.
    std::optional<double> reach;
    std::string reason;  // why there is no prediction, in Portuguese; empty when valid
};

// Predicts the advance: p, r and the advance time of the inflow Q0 down the
// run of length L. The tail cannot be reached when the steady intake of the
// whole run, f0' L, takes all the inflow: then no front that follows the
// power law gets there (its intake grows to f0' L as the run wets), and the
// reason names the largest length the front approaches, Q / f0'. `format`
// writes the numbers of a reason.
[[nodiscard]] AdvancePrediction predictAdvance(const FieldInputs& in, const NumberFormat& format);

struct InflowEstimate {
    std::optional<double> Q0;  // L/s
    std::string reason;        // why there is none, in Portuguese
};

// The inverse: the inflow Q0 (L/s) with which the balance at x = L holds
// for the advance x = p t^r, t_L = (L / p)^(1/r), the head's area depending
// on Q0 itself. `in.Q0` is not read. Empty, with a reason, when p or r is
// not above zero or nothing can be solved.
[[nodiscard]] InflowEstimate inflowForAdvance(const FieldInputs& in, double p, double r);

}  // namespace tarvinel
