// SPDX-License-Identifier: GPL-3.0-or-later
// From field readings to the lesson's parameters: the fits a class makes of
// what it measured in the field.
//
// * Infiltrometer readings (time t in min, cumulative infiltration Z in mm)
//   give the Kostiakov curve Z = k·t^a, fitted by least squares on the
//   logarithms, ln Z = ln k + a·ln t, as the classroom does it; and the
//   Kostiakov-Lewis curve Z = k·t^a + TIE·t, fitted by least squares on the
//   depths themselves (W. R. Walker and G. V. Skogerboe, Surface
//   irrigation: theory and practice, Prentice-Hall, 1987, ch. 3; W. R.
//   Walker, Guidelines for designing and evaluating surface irrigation
//   systems, FAO Irrigation and Drainage Paper 45, 1989, ch. 3).
// * The basic infiltration rate (VIB) of the Kostiakov curve: its rate
//   k·a·t^(a-1) at the time its change in one hour falls to 10 %,
//   t = 600·(1 - a) min (S. Bernardo, A. A. Soares and E. C. Mantovani,
//   Manual de irrigação, 8th ed., UFV, 2006, ch. 4), given only when the
//   readings reach that time.
// * Advance readings (distance x in m, time t in min) give the advance curve
//   x = p·t^r, fitted on the logarithms, ln x = ln p + r·ln t.
// * The two-point method of T. S. Elliott and W. R. Walker ("Field
//   evaluation of furrow infiltration and advance functions", Transactions
//   of the ASAE 25(2), 1982, 396-400; FAO 45, ch. 3) gives p, r and then a
//   and k from the advance times to two stations and the volume balance.
//
// Everything here is plain double arithmetic, apart from the model's
// x87 arithmetic: these are fits of noisy readings, not the simulation.
// Nothing throws: a fit that cannot be made is a value that says why, in
// Portuguese, for the window and the batch driver to show as it is.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/water/volume_balance_terms.hpp"  // the balance's terms, shared with the predicted advance

namespace tarvinel {

// One row of a field sheet: for infiltration (t min, Z mm), for advance
// (x m, t min), as the sheet lists them.
struct FieldReading {
    double first = 0;
    double second = 0;
    friend bool operator==(const FieldReading&, const FieldReading&) = default;
};

// Z = k·t^a (mm, t in min, k in mm/min^a).
struct KostiakovFit {
    double k = 0;
    double a = 0;
    double r2 = 0;                   // coefficient of determination of ln Z on ln t
    std::size_t points = 0;          // readings in the fit
    std::size_t leftOut = 0;         // readings left out of the logarithms (t or Z at 0)
    std::vector<std::string> notes;  // what was left out, and an exponent outside (0, 1]
};

// Z = k·t^a + TIE·t (mm, t in min, k in mm/min^a, TIE in mm/min).
struct KostiakovLewisFit {
    double k = 0;
    double a = 0;
    double TIE = 0;
    double r2 = 0;    // 1 - SSE / (sum of squares of Z about its mean)
    double sse = 0;   // sum of the squared residuals, mm²
    double rmse = 0;  // root mean square residual, mm
    std::size_t points = 0;
    std::size_t leftOut = 0;  // readings at t = 0
    std::vector<std::string> notes;
};

// The basic infiltration rate of a Kostiakov curve.
struct BasicRate {
    double time = 0;       // 600·(1 - a), min
    double mmPerHour = 0;  // 60·k·a·time^(a-1)
};

// x = p·t^r (x in m, t in min, p in m/min^r).
struct AdvanceFit {
    double p = 0;
    double r = 0;
    double r2 = 0;  // of ln x on ln t
    std::size_t points = 0;
    std::size_t leftOut = 0;  // readings at distance 0
    std::vector<std::string> notes;
};

// A fit, or the reason it cannot be made (in Portuguese).
template <class T>
struct Fitted {
    std::optional<T> value;
    std::string reason;
    [[nodiscard]] bool ok() const noexcept { return value.has_value(); }
};

// Readings (t min, Z mm). Readings at t = 0, and for the logarithms at
// Z = 0, are left out and said so in the notes. Refused, with the reason:
// a negative or non-finite reading, fewer than two usable readings, all
// readings at one time.
[[nodiscard]] Fitted<KostiakovFit> fitKostiakov(std::span<const FieldReading> readings);

// The Kostiakov-Lewis fit minimises the sum of the squared depth residuals
// over k > 0, a in (0, 1], TIE >= 0. For a fixed a the curve is linear in k
// and TIE, so they follow from linear least squares (with TIE held at 0
// when it would come out negative); what is left is a search in one
// dimension over a: a scan of a = 0.1, 0.2, ..., 1, Brent's minimiser
// (Boost.Math) within 0.1 of the best of the scan, to a relative 3e-8 in a,
// and then Gauss-Newton steps on (k, a, TIE) together (on (k, a) when TIE
// sits at 0), their normal equations solved by Eigen's LU decomposition,
// each step taken only when it lowers the sum, until no parameter moves by
// more than 1e-13 of its size or 60 steps have run. Readings that lie
// exactly on a curve give its parameters back to about 1e-12. On field
// readings the least sum lies in a flat valley of (k, a, TIE): the route to
// it moves the parameters by about 1e-11 of their size, far below the 1e-8
// to which they are checked against values computed apart. Needs three
// usable readings at three different times.
[[nodiscard]] Fitted<KostiakovLewisFit> fitKostiakovLewis(std::span<const FieldReading> readings);

// The VIB of the fitted Kostiakov curve, when the readings reach the time
// 600·(1 - a) at which it is defined (lastTime: the time of the last
// reading, min); otherwise the reason. Needs a in (0, 1).
[[nodiscard]] Fitted<BasicRate> basicRate(const KostiakovFit& fit, double lastTime);

// Readings (x m, t min). A reading at distance 0 is left out of the
// logarithms (it is where the water enters, at any time) and said so. A
// reading at time 0 beyond distance 0, or a negative one, is refused.
[[nodiscard]] Fitted<AdvanceFit> fitAdvance(std::span<const FieldReading> readings);

// --- The two-point method ------------------------------------------------------

struct TwoPointInputs {
    double x1 = 0;                                        // first station, m (L/2 in the textbook's use)
    double t1 = 0;                                        // advance time to it, min
    double x2 = 0;                                        // second station, m (L)
    double t2 = 0;                                        // advance time to it, min
    double Q0 = 0;                                        // inflow at the head, L/s
    double w = 0;                                         // spacing of the furrows or width of the strip, m
    double A0 = 0;                                        // cross-section of the flow at the head, m² (Manning)
    double TIE = 0;                                       // steady infiltration rate f0, mm/min (0 when unknown)
    double sigmaY = volume_balance::kSurfaceShapeFactor;  // surface shape factor
};

struct TwoPointFit {
    double p = 0;
    double r = 0;
    double k = 0;  // mm/min^a
    double a = 0;
    double TIE = 0;                     // as given, mm/min
    double sigmaZ = 0;                  // subsurface shape factor of a and r
    double term1 = 0;                   // σz·k'·t1^a, the infiltrated volume per metre at t1 (m³/m)
    double term2 = 0;                   // the same at t2
    std::vector<std::string> warnings;  // the method's assumptions that fail
};

// r = ln(x2/x1) / ln(t2/t1), p = x2 / t2^r. The volume balance at each
// station i, in m³,
//   Q0·60/1000·ti = σy·A0·xi + σz·k'·ti^a·xi + f0'·ti·xi/(1 + r),
// with k' = w·k/1000 and f0' = w·TIE/1000 (m³ per metre of run), leaves the
// infiltrated term Vi = σz·k'·ti^a; then a = ln(V2/V1) / ln(t2/t1),
// σz = (a + r·(1 - a) + 1) / ((1 + a)·(1 + r)) and k = 1000·V2 / (w·σz·t2^a).
// Warns when r >= 1, when the infiltrated term does not grow from the first
// station to the second, when a falls outside (0, 1] and when σz falls
// outside (0, 1). Refused, with the reason: an input that is not finite or
// not above 0 (TIE may be 0), stations or times not increasing, and an
// infiltrated term at or below 0 (the inflow cannot fill the surface store).
[[nodiscard]] Fitted<TwoPointFit> fitTwoPoint(const TwoPointInputs& in);

// The steady infiltration rate from the inflow and outflow of a furrow or
// strip in steady state (FAO 45, ch. 3): (Qin - Qout)·60 / (w·L), mm/min,
// with the flows in L/s, w and L in m. Refused when w or L is not above 0,
// a flow is negative or the outflow exceeds the inflow.
[[nodiscard]] Fitted<double> steadyRateFromInflowOutflow(double qIn, double qOut, double w, double L);

}  // namespace tarvinel
