// SPDX-License-Identifier: GPL-3.0-or-later
// The infiltration of a field fitted to the advance a class observed: the
// Kostiakov-Lewis k and a (and, when asked, TIE or Manning's n) for which the
// zero-inertia engine (model/hydraulics/engine.hpp), run with the field and
// the inflow as they were, advances as the water did; what WinSRFR calls an
// estimate of the infiltration from an evaluation (Strelkoff, Clemmens and
// Bautista, "Estimation of soil and crop hydraulic properties", J. Irrig.
// Drain. Eng. 135(5), 2009; Walker, FAO 45, ch. 3, whose two-point method
// gives the start).
//
// The least squares. With m stations x_j (m) observed reached at t_j (min)
// and t̂_j the simulated arrival there (the engine's station times
// interpolated linearly in x), the residuals are
//
//   advance     r_j = t̂_j - t_j                                  (min, weight 1)
//   recession   r_k = t̂r_k - tr_k                                (min, weight 1)
//   runoff      r_V = sqrt(m) T (V̂ - V) / Vin                     (one term)
//   outflow     r_i = sqrt(m / M) T (q̂(t_i) - q_i) / Qmax        (M readings)
//
// with T the last observed arrival time (min), tr and t̂r the observed and
// simulated times the water left a station (min; a station the simulated
// water never leaves counts as left at the event's end), V and V̂ the
// observed and simulated runoff volumes (m3), Vin the water applied in the
// simulated event (m3: Q0 60 Ti / 1000 for a constant Q0 and cut-off Ti),
// q, q̂ the observed and simulated outflow (L/s) and Qmax the largest
// inflow (Q0, or the largest of an inflow table). So a recession time
// weighs as an arrival time, a runoff out by 1 % of the water applied as
// much as every station late by 1 % of T, and the whole hydrograph as much
// as the whole advance. A station the simulated front never reaches counts as reached
// at the time the front's mean speed up to its furthest point R (reached
// at t_R) would bring it there, t_R x_j / R.
//
// The parameters go to the solver through transforms that keep them inside
// physical bounds: q = lo + (hi - lo) s(u) for a, and ln q = ln lo + (ln hi -
// ln lo) s(u) for k, TIE and n, with s the logistic function and the
// bounds kBounds below. The solver is GSL's multifit_nlinear: Levenberg-
// Marquardt in a trust region, with Moré's scaling and a QR solve. The
// Jacobian is taken by forward differences of step kJacobianStep in u (a
// step much larger than the square root of the machine epsilon, about 3 %
// of k: the engine's arrival times move in small jumps as its time steps
// change, and a tiny step would difference that noise). It stops when no u
// moves by more than kXTolerance (1 + |u|) in an iteration, when the
// scaled gradient falls below kGTolerance, when the cost changes by less
// than kFTolerance of itself, when no step inside the trust region lowers
// the cost (the bottom, at the engine's resolution), or after
// maxIterations (a warning). The start is the best, by the cost, of the
// two-point method on the station nearest L/2 and the furthest (or the
// typed k and a when that method cannot be made) and a coarse scan around
// it: k at kScanK times the start's, a at each of kScanA, twenty events.
//
// Warnings: a parameter at 0.1 % of its transform's range from a bound,
// and a direction the readings do not pin down: the smallest singular value
// of the Jacobian (in u) below kFlatDirection of the largest, or a standard
// error of a parameter above half its value (s^2 (J^T J)^-1 with s^2 =
// SSE / (n - p), when there are more residuals than parameters).
//
// The inflow is the engine's: Q0 constant, with the management inputs'
// cutback or surge, until the cut-off; or the inflow measured at the head,
// a table of (min, L/s) that the engine follows linearly between readings
// (its mean up to the last arrival standing for Q0 in the two-point start).
//
// Everything here is plain double arithmetic and never throws the model's
// errors: what cannot be fitted comes back as a reason in Portuguese.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/number_format.hpp"
#include "model/field/field_fits.hpp"
#include "model/field/fit_boxes.hpp"
#include "model/hydraulics/engine.hpp"
#include "model/lesson/event_run.hpp"
#include "model/lesson/hydraulic_fit_parameters.hpp"

namespace tarvinel {

struct ParameterBounds {
    double lo = 0;
    double hi = 0;
};
// Physical bounds: k mm/min^a, a, TIE mm/min, n s/m^(1/3).
struct HydraulicFitBounds {
    ParameterBounds k{1e-3, 1e3};
    ParameterBounds a{0.01, 0.99};
    ParameterBounds TIE{1e-5, 10};
    ParameterBounds manning{0.005, 0.5};
};
inline constexpr HydraulicFitBounds kBounds{};

inline constexpr double kJacobianStep = 1e-2;   // in u
inline constexpr double kXTolerance = 1e-5;     // in u, relative to 1 + |u|
inline constexpr double kGTolerance = 1e-8;     // GSL's scaled gradient
inline constexpr double kFTolerance = 1e-10;    // GSL's relative change of the cost
inline constexpr double kFlatDirection = 1e-3;  // smallest / largest singular value of J
inline constexpr double kBoundMargin = 1e-3;    // of the transform's range
// The coarse scan before the solver: k times each factor, a at each value.
inline constexpr std::array<double, 5> kScanK{0.25, 0.5, 1, 2, 4};
inline constexpr std::array<double, 4> kScanA{0.1, 0.3, 0.5, 0.7};

struct HydraulicFitInputs {
    // The field, the inflow and the management as they were; k, a, TIE and
    // n are the start (k, a) and the values held when not fitted.
    hydraulics::EventInputs event;
    std::vector<FieldReading> advance;    // (x m, t min), as the advance sheet lists them
    std::optional<double> runoffVolume;   // m3 out of the tail in the whole event
    std::vector<FieldReading> outflow;    // (t min, q L/s) at the tail
    std::vector<FieldReading> recession;  // (x m, t min): when the water left each station
    HydraulicFitParameters fitted = HydraulicFitParameters::KA;
};

[[nodiscard]] inline hydraulics::Resolution fitResolution() noexcept
{
    hydraulics::Resolution r;
    r.maxTimeStep = 5;
    return r;
}

struct HydraulicFitOptions {
    // The engine's resolution in every run of the fit (the stations are
    // set by the fit): the engine's cells, with time steps of at most 5 s
    // rather than 30. At 60 s, and still at 10 s, an arrival time moves in
    // jumps of up to 0.1 min as a small change of k changes how the front
    // crosses its cells within a step, and the solver stalls on that noise
    // 2 to 30 % from the answer; at 5 s the arrival times follow k smoothly.
    hydraulics::Resolution resolution = fitResolution();
    int maxIterations = 200;  // k, a and n crawl along their valley: 104 in the tests
    // Called before every simulation with the count run so far; returning
    // false stops the fit ("cancelado"). May be empty.
    std::function<bool(int simulations)> progress;
};

struct HydraulicFitResult {
    bool ok = false;
    bool cancelled = false;
    std::string reason;  // Portuguese, when not ok
    double k = 0;        // mm/min^a
    double a = 0;
    double TIE = 0;      // mm/min
    double manning = 0;  // s/m^(1/3)
    double startK = 0;   // where the solver began
    double startA = 0;
    bool startFromTwoPoint = false;
    double rmse = 0;                               // of the advance times, min
    double relativeRmse = 0;                       // rmse over the last observed arrival time
    std::vector<FieldReading> residuals;           // (x m, simulated - observed min), the stations fitted
    std::optional<double> recessionRmse;           // of the recession times, min, when they were given
    std::vector<FieldReading> recessionResiduals;  // (x m, simulated - observed min)
    std::optional<double> simulatedRunoff;         // m3, of the fitted event
    int simulations = 0;
    int iterations = 0;
    std::vector<std::string> warnings;  // Portuguese
    hydraulics::EventResult event;      // the fitted event, for a plot
};

// The number of parameters `which` moves.
[[nodiscard]] int fittedParameterCount(HydraulicFitParameters which) noexcept;

// Fits; never throws the model's errors.
[[nodiscard]] HydraulicFitResult fitHydraulic(const HydraulicFitInputs& inputs,
                                              const HydraulicFitOptions& options = {});

// What a class gives of a hydraulic fit beside the lesson.
struct HydraulicFitReadings {
    std::vector<FieldReading> advance;    // (x m, t min)
    std::optional<double> runoffVolume;   // m3
    std::vector<FieldReading> outflow;    // (t min, q L/s)
    std::vector<FieldReading> inflow;     // (t min, q L/s) at the head; empty: the lesson's Q0
    std::vector<FieldReading> recession;  // (x m, t min)
    HydraulicFitParameters fitted = HydraulicFitParameters::KA;
};

// The fit's inputs from the event as typed and the readings: an inflow
// table replaces Q0 and, holding whatever cutback or surge there was, the
// typed cutback and surge.
[[nodiscard]] HydraulicFitInputs hydraulicFitInputs(const hydraulics::EventInputs& event,
                                                    const HydraulicFitReadings& readings);

struct HydraulicFitSetup {
    std::optional<HydraulicFitInputs> inputs;
    std::string reason;  // Portuguese: the lesson's input that cannot be read
};
// The fit's inputs from the lesson as typed (the field, the inflow and the
// management inputs, read as the computed event reads them: k, a, TIE and n
// as typed are the start and the values held) and the readings.
[[nodiscard]] HydraulicFitSetup hydraulicFitSetup(const EventLesson& lesson, const NumberFormat& format,
                                                  const HydraulicFitReadings& readings);

// The fitted k, a and TIE as the boxes take them (fit_boxes.hpp), and the
// fitted n as the inflow input takes it (empty when n was not fitted).
[[nodiscard]] std::vector<BoxText> boxTexts(const HydraulicFitResult& fit, const NumberFormat& format);
[[nodiscard]] std::optional<std::string> manningText(const HydraulicFitResult& fit, HydraulicFitParameters fitted,
                                                     const NumberFormat& format);

}  // namespace tarvinel
