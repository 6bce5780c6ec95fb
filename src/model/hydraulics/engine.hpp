// SPDX-License-Identifier: GPL-3.0-or-later
// The hydraulic engine: one irrigation event down a furrow or a border
// strip computed by the zero-inertia (diffusion-wave) equations of surface
// irrigation (T. S. Strelkoff and N. D. Katopodes, "Border-irrigation
// hydraulics with zero inertia", J. Irrig. Drain. Div. ASCE 103, 1977; for
// furrows R. L. Elliott, W. R. Walker and G. V. Skogerboe, "Zero-inertia
// modeling of furrow irrigation advance", J. Irrig. Drain. Div. ASCE 108,
// 1982; W. R. Walker and G. V. Skogerboe, "Surface irrigation: theory and
// practice", 1987, chapters 6 and 9).
//
// The equations, with x (m) down the run, t (s), A (m2) the flow area,
// Q (m3/s) the discharge, y (m) the depth and Ai (m2) the volume
// infiltrated per metre of run:
//
//   continuity   dA/dt + dQ/dx + dAi/dt = 0
//   momentum     dy/dx = S0 - Sf,   Sf = n^2 Q|Q| / (A^2 R^(4/3))   (Manning, SI)
//   infiltration Z = k tau^a + TIE tau   (Kostiakov-Lewis: Z mm, tau min,
//                k mm/min^a, a in [0, 1), TIE mm/min)
//
// Ai = Z w / 1000 with w the spacing (the water that soaks into the whole
// width a furrow or strip waters: the default), or Z P(y) / 1000 with P the
// wetted perimeter (WinSRFR's other choice), tau being the time water has
// stood on that point.
//
// The method. An implicit finite-volume scheme on a fixed grid of N cells
// of length dx = L / N (150 by default: 2 m on a 300 m run). The unknown is
// the depth y_i at each cell centre; the bed falls S0 dx per cell, so the
// water surface slope across the face between cells i-1 and i is
// s = S0 + (y_{i-1} - y_i) / dx. The face carries
//
//   F = K(d) * s / sqrt(|s| + eps),   K(d) = A(d) R(d)^(2/3) / n,
//
// with d the face's flowing depth: the mean of its two cells' depths less
// yFilm, held to twice the upstream cell's (the cell whose water surface is
// higher) depth less yFilm. The mean keeps a front or a drawdown from being
// carried a cell ahead by the deeper cell, which made the advance on a
// coarse grid early (an upwinded depth put L/4 of the reference furrow 7 %
// early at 150 cells); the hold sends nothing out of a cell that holds no
// more than yFilm = kFilmDepth, a film that wets the ground but does not
// flow (the wet-dry threshold). eps = kSlopeRegularization keeps dF/ds
// finite where the surface is level (it changes the flux by a relative
// eps / (2|s|): 1e-6 at s = 0.005). Each step of dt solves, for every cell,
//
//   (A(y_i) - A*_i) dx / dt + F_{i+1/2} - F_{i-1/2} = 0          (backward Euler)
//
// by Newton's method; the Jacobian is tridiagonal and is solved by Thomas's
// algorithm. The head face carries the inflow of the step; the tail face
// carries nothing when the tail is blocked and, when it is open (free
// draining), the normal flow of the last cell's depth K(y - yFilm) sqrt(S0)
// on a slope, or on a level bed (S0 = 0, where normal flow does not exist)
// the flow over a free overfall, critical at the last cell's depth less
// yFilm: Q = sqrt(g A^3 / T) (the outfall of level borders and basins in
// Walker and Skogerboe, and in SRFR).
//
// Infiltration is split from the flow: the soil drinks first, from the
// water at the start of the step, then the flow is solved from what is
// left, A*. A point takes what the integrated curve says is due by the end
// of the step, Z(tau + dt), less what it has taken so far (so never the
// singular rate at tau = 0), capped at the water its cell holds: no depth
// goes negative, no water is made or lost, and what a point could not take
// for want of water it takes later if water comes. tau counts the time the
// cell held water, from the instant (interpolated within the step) its
// depth first passed the film.
//
// Only the cells up to two beyond the furthest one the water has touched
// enter the Newton system; when the last of them passes the film within
// the step, the range grows and the step is solved again. Newton starts
// from the depths the last step's flow trend leads to; a cell's rise in one
// iteration is held to what it would be if its whole lack of water went
// into its own storage (where a dry V's top width vanishes the linearised
// storage would throw it far too high), and no depth goes below zero.
//
// Time steps. dt starts at kFirstTimeStep, grows by kStepGrowth after an
// easy step (at most kEasyIterations iterations) up to the resolution's
// maxTimeStep (60 s by default), and is halved when Newton does not
// converge within kMaxNewtonIterations or a pivot fails. While a front runs
// into dry cells, a step is also held to kFrontCourant of the time the
// front took over each of its last cells (or, when it has stood longer, of
// the time since it last moved): a front that crosses several cells in one
// step runs ahead of the equations' answer, and the larger the step the
// further. With both, the default grid and steps keep every quarter of the
// advance, the runoff and the low quarter's depth within a few per cent of
// a run at four times the cells and a quarter of the steps. Steps end
// exactly on the cut-off, the cutback, every surge switch and every output
// time (two even steps rather than a full one and a sliver before each).
//
// Newton converges when every cell's residual is below kResidualTolerance
// Q0 (m3/s), or below what a rounding of its depth (kRoundingDepth) moves
// it: deep still water on short cells has a conveyance so large that no
// iteration lowers the residual further. The water a step leaves
// unaccounted is the sum of the residuals times dt, so over the event the
// balance is out by at most N kResidualTolerance Q0 times the event's
// duration: 1.5e-5 of the water applied for 150 cells and an event as long
// again as the inflow. Below kMinTimeStep the event stops with a reason
// that names what stood on the run (cells shorter than kShortCell, water
// deeper than kDeepWater) and what to change.
//
// Front and recession. A point is reached (advance) when its cell's depth
// first rises above kWetDepth, and water has gone from it (recession) when
// its depth last falls below kWetDepth; both instants are interpolated
// linearly within the step. The tail arrival is the arrival at the last
// cell (within dx/2 of the tail). The opportunity time of a station is
// tau of its cell, the recession that of its cell. The station values (every
// stationSpacing m, always 0 and L) interpolate the cell centres; the
// advance at x = 0 is 0.
//
// How an event ends. After the cut-off, once no face carries more than
// kStillFlux Q0 the water stands: the flow is no longer solved, each cell
// soaks in what it holds, and the event ends when no cell holds more than
// kWetDepth (recession complete). Standing water that could not soak in by
// kMaxEventTime (48 h) ends the event at once as ponded: it stays on the
// surface and is
// reported as surface volume, the points still under water having no
// recession time. Water still on the surface at 48 h also ends it as
// ponded. Only a cut-off beyond 48 h is an error. Surge: the inflow runs
// for onTime and stops for offTime in turn from t = 0, counted in clock
// time, until the cut-off; each lasts at least kShortestSurge, and there
// are at most kMaxSurgeCycles cycles. An inflow table (a hydrograph
// measured at the head) replaces Q0: the steps end on its readings, so
// that the inflow, linear between them, enters whole.
//
// Everything is plain double arithmetic; the event is a pure function of
// its inputs (no globals, safe to run on several threads); the arrays of a
// run are allocated once at its start, and a step allocates nothing (the
// frames, reserved for twice the cut-off, are appended between steps).
// What cannot be computed comes back as ok = false with the reason in
// Portuguese.
#pragma once

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/hydraulics/section.hpp"

namespace tarvinel::hydraulics {

inline constexpr double kFilmDepth = 2e-4;            // m: water below this on a cell does not flow out of it
inline constexpr double kWetDepth = 1e-3;             // m: depth that marks the front and the recession
inline constexpr double kSlopeRegularization = 1e-8;  // eps, m/m, in s / sqrt(|s| + eps)
inline constexpr double kResidualTolerance = 1e-7;    // Newton: each cell's residual below this times Q0
inline constexpr int kMaxNewtonIterations = 25;
inline constexpr double kRoundingDepth = 1e-14;  // relative rounding of a depth: a residual below what it moves is met
inline constexpr int kEasyIterations = 5;        // a step that converges within this many grows the next
inline constexpr double kStepGrowth = 1.5;       // the factor it grows by
inline constexpr double kFirstTimeStep = 0.5;    // s
inline constexpr double kMinTimeStep = 1e-4;     // s
inline constexpr double kMinJacobianWidth = 1e-6;  // m: top width floor of the Jacobian (a dry V has none)
inline constexpr double kStillFlux =
    1e-4;  // after the cut-off the water stands once no face carries more than this times Q0
inline constexpr double kFrontCourant = 0.25;            // cells the front may cross in one step
inline constexpr double kMaxEventTime = 48 * 3600.0;     // s
inline constexpr double kShortCell = 0.05;               // m: cells shorter than this make a step hard to solve
inline constexpr double kDeepWater = 0.5;                // m: deeper water than any furrow or dike holds
inline constexpr double kCutoffSearchTolerance = 0.1;    // min: width of the last bracket of the cut-off search
inline constexpr double kMaxSearchedCutoff = 24 * 60.0;  // min: the longest cut-off the search tries
inline constexpr double kShortestSurge = 1.0;            // min: the shortest on- or off-time of a surge
inline constexpr double kMaxSurgeCycles = 500;           // surge cycles before the cut-off, at most

enum class IntakeConvention { Spacing, Perimeter };
enum class Tail { Open, Blocked };
enum class CutbackTrigger { AtTime, AtTailArrival };

// The inflow cut back to `ratio` of Q0 (ratio in (0, 1]) at `time` minutes
// or when the front reaches the tail.
struct Cutback {
    CutbackTrigger trigger = CutbackTrigger::AtTime;
    double time = 0;  // min (AtTime)
    double ratio = 0.5;
};

// Surge flow: on for onTime, off for offTime, from t = 0, in clock time,
// until the cut-off.
struct Surge {
    double onTime = 0;   // min
    double offTime = 0;  // min
};

struct Resolution {
    int cells = 150;            // N
    double maxTimeStep = 30;    // s
    double outputInterval = 1;  // min, between snapshots and hydrograph points
    double stationSpacing = 1;  // m, about: the stations divide L evenly
};

struct HydrographPoint {
    double time = 0;  // min
    double flow = 0;  // L/s
};

struct EventInputs {
    Mode mode = Mode::Furrow;
    double Q0 = 0;           // L/s into one furrow or strip
    double spacing = 0;      // w, m: furrow spacing or strip width
    double S0 = 0;           // m/m, >= 0
    double manning = 0;      // n, s/m^(1/3)
    double bottomWidth = 0;  // b, m (furrow)
    double sideSlope = 0;    // z, m/m (furrow)
    double k = 0;            // mm/min^a
    double a = 0;
    double TIE = 0;  // mm/min
    double L = 0;    // m
    double IRN = 0;  // mm, the depth the least-watered point must receive (cut-off search)
    IntakeConvention intake = IntakeConvention::Spacing;
    Tail tail = Tail::Open;
    std::optional<double> cutoff;  // min; empty: search the shortest that gives IRN everywhere
    std::optional<Cutback> cutback;
    std::optional<Surge> surge;
    // The inflow as measured at the head, (min, L/s) at increasing times,
    // in place of Q0: linear between readings, the first flow before the
    // first reading and the last after the last, until the cut-off. Empty:
    // Q0. It takes no cutback or surge (the readings already hold them).
    std::vector<HydrographPoint> inflow;
    Resolution resolution;
};

// The reference furrow: 2 L/s into a trapezoidal furrow (b = 0.1 m, z = 1)
// at 0.75 m spacing, S0 = 0.005, n = 0.04, on the reference soil of the
// lessons (k = 5.5 mm/min^a, a = 0.2, TIE = 0.348 mm/min), L = 300 m,
// IRN = 25 mm, open tail, cut-off searched. (At 1.5 L/s the steady intake
// of the whole run, TIE w L = 1.3 L/s, takes nearly all the inflow: the
// front crawls the last metres and its arrival hangs on a cell's filling.)
[[nodiscard]] EventInputs defaultFurrow();

struct Volumes {
    double applied = 0;      // m3, into the head
    double infiltrated = 0;  // m3
    double runoff = 0;       // m3, out of the tail
    double surface = 0;      // m3, still on the surface
    // (applied - infiltrated - runoff - surface) / applied; 0 when nothing was applied.
    [[nodiscard]] double balanceError() const noexcept;
};

// Frames for the animation, every outputInterval from t = 0: the station
// values of frame f are at [f * stationCount, (f + 1) * stationCount).
struct Snapshots {
    std::size_t stationCount = 0;
    std::vector<double> time;        // min
    std::vector<double> front;       // m: the downstream end of the furthest cell deeper than kWetDepth
    std::vector<float> depth;        // mm of water on the surface
    std::vector<float> infiltrated;  // mm infiltrated, as a depth over the spacing
    std::vector<Volumes> volumes;

    [[nodiscard]] std::size_t frameCount() const noexcept { return time.size(); }
};

struct EventResult {
    bool ok = false;
    std::string reason;                 // Portuguese; empty when all went as planned
    double cutoff = 0;                  // min, given or found
    int cutoffSearchRuns = 0;           // events run by the search (0 when the cut-off was given)
    std::optional<double> tailArrival;  // min
    double frontReach = 0;              // m, the furthest the front went
    bool ponded = false;                // water left standing behind a blocked tail

    std::vector<double> stations;                  // m
    std::vector<std::optional<double>> advance;    // min
    std::vector<std::optional<double>> recession;  // min
    std::vector<double> infiltrated;               // mm, as a depth over the spacing
    std::vector<double> opportunity;               // min, time water stood there

    std::vector<HydrographPoint> outflow;  // at the tail, every outputInterval
    Volumes volumes;
    double balanceError = 0;              // fraction of applied
    std::optional<double> depletionTime;  // Td, min: water gone from the head
    std::optional<double> recessionEnd;   // Tr, min: water gone everywhere
    double endTime = 0;                   // min
    int steps = 0;
    int rejectedSteps = 0;
    bool cancelled = false;  // stopped by its caller's flag: ok is false and nothing here is the event's
    Snapshots snapshots;
};

// Runs one event. When inputs.cutoff is empty the cut-off is searched: the
// shortest for which the least-watered station receives IRN, bracketed by
// doubling from the opportunity time IRN needs and narrowed by the Illinois
// variant of false position to kCutoffSearchTolerance; every try is one
// event run, counted in cutoffSearchRuns, and the result is that of the
// shortest cut-off found to suffice.
[[nodiscard]] EventResult simulateEvent(const EventInputs& inputs);
// The same, stopped at the next time step once `*cancel` is true: the
// result then has ok = false, cancelled = true and kCancelledReason. The
// flag is read (relaxed) once a step, a few microseconds apart, so that an
// event asked to stop from another thread stops at once. With a null
// pointer, or a flag that stays false, the result is that of
// simulateEvent(inputs) to the last bit.
[[nodiscard]] EventResult simulateEvent(const EventInputs& inputs, const std::atomic<bool>* cancel);

inline constexpr std::string_view kCancelledReason = "cálculo cancelado";

// Why the inputs cannot be run (Portuguese), or empty.
[[nodiscard]] std::string checkInputs(const EventInputs& inputs);

// The inflow table's flow (L/s) at `minutes`: linear between readings, the
// first flow before the first reading and the last after the last. The
// table is not empty.
[[nodiscard]] double tableInflow(const std::vector<HydrographPoint>& table, double minutes) noexcept;
// The largest flow into the head (L/s): Q0, or the largest of the table.
[[nodiscard]] double largestInflow(const EventInputs& inputs) noexcept;

// The Kostiakov-Lewis depth Z (mm) after tau minutes.
[[nodiscard]] double kostiakovLewis(double k, double a, double TIE, double tau) noexcept;

// The power law x = p t^r fitted by least squares on the logarithms of the
// computed advance at the stations from the first tenth of the run on
// (kAdvanceFitStart): the first metres, reached in seconds, would otherwise
// weigh most on the logarithms and move p and r with the grid. Invalid with
// fewer than two such points.
inline constexpr double kAdvanceFitStart = 0.1;  // fraction of L where the stations of the fit begin
struct PowerLawFit {
    bool valid = false;
    double p = 0;  // m/min^r
    double r = 0;
};
[[nodiscard]] PowerLawFit fitAdvance(const EventResult& result);

}  // namespace tarvinel::hydraulics
