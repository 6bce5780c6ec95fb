// SPDX-License-Identifier: GPL-3.0-or-later
// The evaluation of an irrigation: the figures by which the surface-
// irrigation textbooks judge an infiltrated-depth profile against the net
// requirement IRN (FAO Irrigation and Drainage Paper 45; USDA NEH Part 623,
// chapter 4).
//
// The run is judged at its whole metres: with n = floor(L) stations
// s = 1 .. n and Z_s the depth infiltrated at station s in millimetres (0
// at a station the sweep has not reached),
//
//   meanDepth              Z = sum Z_s / n
//   lowQuarterDepth        mean of the q smallest Z_s, q = max(1, floor((n + 2) / 4))
//   DUlq                   lowQuarterDepth / Z
//   CUC                    1 - sum |Z_s - Z| / (n Z)
//   requirementEfficiency  sum min(Z_s, IRN) / (n IRN)
//   adequacy               #{Z_s >= IRN} / n
//   deepPercolation        sum max(Z_s - IRN, 0) / n
//   deepPercolationShare   deepPercolation / Z
//   deficit                sum max(IRN - Z_s, 0) / n
//   cutoffRatio            Ti / AdvanceTime
//
// Fractions are held as fractions (0.928), never as percentages. Every sum
// runs over s in ascending order, in double precision, so that a figure is
// the same number wherever it is computed.
//
// The evaluation reads what a tick has left and feeds nothing back. It uses
// plain double arithmetic, never the model's Real, and never raises an
// error: a figure that cannot be formed is empty. A ratio whose denominator
// is 0 is empty (DUlq, CUC and deepPercolationShare when Z = 0; cutoffRatio
// when AdvanceTime = 0); requirementEfficiency is empty for IRN <= 0; and
// every figure is empty when there is no station (L < 1) or an input is not
// finite. The CUC is empty too while a station is dry (Z_s = 0): over a run
// that the water has not covered it measures the reach of the front, not
// the evenness of the depths, and goes below zero. No figure is ever an
// infinity or a NaN.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "model/run/chart.hpp"
#include "core/evaluation_text.hpp"
#include "model/parameters/sim_state.hpp"

namespace tarvinel {

// What the evaluation reads besides the depth profile.
struct EvaluationInputs {
    double L = 0;            // length of the run, m
    double IRN = 0;          // net irrigation requirement, mm
    double Ti = 0;           // inflow cut-off, min
    double AdvanceTime = 0;  // time the advance front needs to reach L, min
    bool runEnded = false;   // the run has reached Tr: the figures are final
};

// The inputs as the last successful tick left them in the state.
[[nodiscard]] EvaluationInputs evaluationInputs(const SimState& s, bool runEnded) noexcept;
// The same, the run counted as ended by the tick's own test, Clock >= Tr.
// Meant for the state after a successful tick (before the first one Tr is
// not yet computed).
[[nodiscard]] EvaluationInputs evaluationInputs(const SimState& s) noexcept;

struct ProfileFigures {
    double stations = 0;                          // n, a whole number; 0 when every figure is empty
    bool final = false;                           // the run had ended; otherwise the figures are provisional
    std::optional<double> meanDepth;              // mm
    std::optional<double> lowQuarterDepth;        // mm
    std::optional<double> DUlq;                   // fraction
    std::optional<double> CUC;                    // fraction
    std::optional<double> requirementEfficiency;  // fraction
    std::optional<double> adequacy;               // fraction
    std::optional<double> deepPercolation;        // mm
    std::optional<double> deepPercolationShare;   // fraction
    std::optional<double> deficit;                // mm
    std::optional<double> cutoffRatio;            // plain ratio

    [[nodiscard]] std::optional<double> value(Figure figure) const noexcept;
    // Every figure, in the order of kFigures.
    [[nodiscard]] FigureValues values() const noexcept;
    friend bool operator==(const ProfileFigures&, const ProfileFigures&) = default;
};

// Evaluates profiles, keeping its working buffers from one call to the
// next: once it has seen a profile of the usual length, a call allocates
// nothing. The cost is linear in the number of points: the lowest quarter of
// a profile that falls along the run is its tail, and of any other is found
// by a selection, not a sort. Stations without a point cost nothing,
// however many.
class ProfileEvaluator {
public:
    // `depths` are the infiltrated-depth points as the sweep leaves them in
    // infiltrated profile: x the station, y minus the depth in mm, in ascending x. A
    // point counts when its x is a whole number from 1 to n and lies beyond
    // the last point that counted; the others -- the station the sweep
    // visits beyond L, a repeated or falling x -- are left out.
    [[nodiscard]] ProfileFigures evaluate(std::span<const ChartPoint> depths, const EvaluationInputs& inputs);

private:
    std::vector<double> stations_;   // the stations that count, ascending
    std::vector<double> depths_;     // their depths Z_s, mm
    std::vector<double> selection_;  // the depths, reordered to find the lowest quarter
};

// One evaluation with a buffer of its own.
[[nodiscard]] ProfileFigures evaluateProfile(std::span<const ChartPoint> depths, const EvaluationInputs& inputs);

// The figures of a profile given as plain depths Z (mm) at stations x (m),
// as a computed event leaves them: each whole metre s = 1 .. floor(L) takes
// the depth interpolated linearly between the two stations around it (the
// station's own depth where one stands on it; 0 beyond the last station or
// before the first). The stations must rise; where they do not, or the two
// spans differ in length, every figure is empty.
[[nodiscard]] ProfileFigures evaluateStations(std::span<const double> stations, std::span<const double> depths,
                                              const EvaluationInputs& inputs);

// `sum` with `term` added to it `times` times over, one addition after the
// other, each rounded to double: exactly what the loop gives, at a cost that
// does not grow with `times` (a run of equal roundings is taken in one
// step). For sum >= 0 and term >= 0; `times` is a whole number. The
// evaluation adds the stations without a point this way.
[[nodiscard]] double addRepeatedly(double sum, double term, double times) noexcept;

}  // namespace tarvinel
