// SPDX-License-Identifier: GPL-3.0-or-later
// The operations map: how the figures of an irrigation change with the two
// things the irrigator controls, the inflow Q0 into a furrow or strip and
// the time it is cut off. For the lesson's field as it stands (length,
// slope, roughness, section, spacing, infiltration, tail, IRN: the same
// engine inputs that the lesson's computed event reads), every point of a
// grid of inflows (L/s) by cut-offs (min) is one whole event computed by the
// zero-inertia engine with that Q0 and that fixed cut-off, through the very
// path of the lesson's event (runEvent), so that a point holds exactly the
// numbers the batch driver's `simulate` prints for the same inflow and
// cut-off. (Walker and Skogerboe, "Surface irrigation: theory and
// practice", 1987, chapter 11, draw such maps of efficiency against inflow
// and cut-off to choose an operation; WinSRFR's "operations analysis" is
// the same idea.)
//
// Per point:
//   applicationEfficiency  Ea = V_st / V_in          (water balance)
//   requirementEfficiency  sum min(Z_s, IRN) / (n IRN)  (the adequacy of the
//                          requirement, evaluation)
//   DUlq                   low-quarter distribution uniformity
//   deepPercolationRatio   DPR = V_dp / V_in
//   tailwaterRatio         TWR = V_ro / V_in
//   lowQuarterDepth        mm, mean of the lowest quarter of the depths
// each empty where the evaluation or the balance leaves it empty.
//
// The IRN region is the set of points where the least-watered metre of the
// run receives IRN (every whole-metre station judged has Z_s >= IRN: the
// evaluation's adequacy is 1), which is what the lesson's cut-off search
// asks of the shortest cut-off; or, a choice, where the low quarter's mean
// depth reaches IRN. The best point is the one of highest
// application efficiency inside that region (the first in row order, the
// smaller inflow then the shorter cut-off, on a tie), or none.
//
// The points are computed on every core (oneTBB's parallel_for), each event
// single-threaded and a pure function of its inputs, into its own slot of
// the result. A caller may watch a counter of the points done and ask the
// computation to stop by a flag: the flag is read between events and by the
// engine at each time step, so that the computation answers within one step
// of an event (microseconds to a few milliseconds). The points left by a
// cancelled computation are Pending. Nothing here throws the model's
// errors: a point that cannot be computed is Failed with the engine's
// reason in Portuguese, and the others go on.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/number_format.hpp"
#include "model/hydraulics/engine.hpp"

namespace tarvinel {

enum class MapFigure : std::uint8_t {
    ApplicationEfficiency,
    RequirementEfficiency,
    DUlq,
    DeepPercolationRatio,
    TailwaterRatio,
    LowQuarterDepth,
};
inline constexpr std::size_t kMapFigureCount = 6;
inline constexpr std::array<MapFigure, kMapFigureCount> kMapFigures{
    MapFigure::ApplicationEfficiency, MapFigure::RequirementEfficiency, MapFigure::DUlq,
    MapFigure::DeepPercolationRatio,  MapFigure::TailwaterRatio,        MapFigure::LowQuarterDepth,
};
// The key in JSON and in the CSV's header: "applicationEfficiency", ...
[[nodiscard]] std::string_view mapFigureKey(MapFigure figure) noexcept;
// The Portuguese label, without the unit ("Eficiência de aplicação").
[[nodiscard]] std::string_view mapFigureLabel(MapFigure figure) noexcept;
// True for a fraction (shown as a percentage), false for a depth in mm.
[[nodiscard]] bool mapFigureIsFraction(MapFigure figure) noexcept;

// One axis of the grid as FROM:TO:STEP: the values FROM, FROM + STEP, ...
// up to TO (TO itself when it is a whole number of steps from FROM, within
// a relative 1e-9 of a step). Each value is FROM + i STEP rounded to 12
// significant digits, so that 0.5:1.5:0.1 gives 0.8, not
// 0.8000000000000002.
struct MapAxis {
    double from = 0;
    double to = 0;
    double step = 0;
};
inline constexpr std::size_t kMaxAxisPoints = 200;  // per axis: 40,000 events at most

struct AxisValues {
    std::vector<double> values;
    std::string reason;  // Portuguese: why the range gives no values; empty when it does
};
// `what` names the axis in the reason ("a vazão", "o tempo de corte"). The
// values must be finite and above zero, FROM <= TO, STEP > 0, and at most
// kMaxAxisPoints of them.
[[nodiscard]] AxisValues axisValues(const MapAxis& axis, std::string_view what);

struct OperationsGrid {
    std::vector<double> Q0;      // L/s, a row each
    std::vector<double> cutoff;  // min, a column each
};

// The default grid around the lesson's operation: the inflow from 0.5 to
// 1.5 times the lesson's Q0 and the cut-off from 0.5 to 1.5 times its
// cut-off (the one given, or the one the engine's search finds for IRN),
// each in a round step near a nineteenth of that width (1, 2, 2.5 or 5
// times a power of ten), the ends on whole steps: about 20 values an axis
// (between 15 and 25).
struct DefaultGrid {
    MapAxis Q0;
    MapAxis cutoff;
    double lessonCutoff = 0;  // min, the cut-off given or searched
    std::string reason;       // Portuguese: why there is none (the search failed); empty when there is
    [[nodiscard]] bool ok() const noexcept { return reason.empty(); }
};
// Runs the cut-off search when the lesson gives no cut-off (a few events);
// `cancel` as for the map.
[[nodiscard]] DefaultGrid defaultGrid(const hydraulics::EventInputs& lesson, const std::atomic<bool>* cancel = nullptr);
// The axis of a round step around `centre` as above.
[[nodiscard]] MapAxis defaultAxis(double centre);

enum class PointState : std::uint8_t {
    Pending,   // not computed (the computation was cancelled first)
    Computed,  // the event ran: its figures, some perhaps empty
    Failed,    // the event could not be computed: reason
};

struct MapPoint {
    PointState state = PointState::Pending;
    std::array<std::optional<double>, kMapFigureCount> figures;  // by MapFigure
    bool meetsRequirement = false;                               // in the IRN region
    bool lowQuarterMeets = false;                                // the low quarter's mean depth is IRN or more
    std::string reason;                                          // Failed: the engine's reason; Computed: its note
    double seconds = 0;                                          // the event's own time, wall clock, s

    [[nodiscard]] std::optional<double> figure(MapFigure f) const noexcept
    {
        return figures[static_cast<std::size_t>(f)];
    }
};

struct MapIndex {
    std::size_t row = 0;     // the inflow Q0[row]
    std::size_t column = 0;  // the cut-off cutoff[column]
    friend bool operator==(MapIndex, MapIndex) = default;
};

struct OperationsMap {
    std::vector<double> Q0;        // L/s, the rows
    std::vector<double> cutoff;    // min, the columns
    std::vector<MapPoint> points;  // row-major: point (i, j) at i * cutoff.size() + j
    bool cancelled = false;        // stopped before every point was computed

    [[nodiscard]] std::size_t rows() const noexcept { return Q0.size(); }
    [[nodiscard]] std::size_t columns() const noexcept { return cutoff.size(); }
    [[nodiscard]] const MapPoint& at(std::size_t row, std::size_t column) const
    {
        return points.at(row * cutoff.size() + column);
    }
    [[nodiscard]] MapPoint& at(std::size_t row, std::size_t column) { return points.at(row * cutoff.size() + column); }
    // The figure of a computed point, or empty.
    [[nodiscard]] std::optional<double> figure(std::size_t row, std::size_t column, MapFigure f) const;
};

// What a caller shares with a running computation, from another thread.
struct MapControl {
    std::atomic<bool> cancel{false};   // set to stop: read between events and at every time step
    std::atomic<std::size_t> done{0};  // the points finished (computed or failed) so far
    // Called after each point with (done, total), from the worker threads,
    // concurrently: it must be thread-safe and quick. May be empty.
    std::function<void(std::size_t, std::size_t)> onProgress;
};

// The figures of one event as the map holds them (Failed with the reason
// when the event was not computed, Pending when it was cancelled).
[[nodiscard]] MapPoint mapPointOf(const hydraulics::EventInputs& inputs, const std::atomic<bool>* cancel = nullptr);

// The map of `lesson`'s field over `grid`: each point the lesson's inputs
// with that Q0 and that cut-off (the cutback and the surge as the lesson has
// them). `control` may be null.
[[nodiscard]] OperationsMap computeOperationsMap(const hydraulics::EventInputs& lesson, const OperationsGrid& grid,
                                                 MapControl* control = nullptr);

// Whether a map computed for `a` holds for `b`: the same field and the same
// management but for the inflow and the cut-off, which are the map's axes.
[[nodiscard]] bool sameMapField(const hydraulics::EventInputs& a, const hydraulics::EventInputs& b) noexcept;

// What the IRN region asks of a point: that the least-watered metre of the
// run receive IRN (the lesson's cut-off search asks this), or, a looser
// rule of design (Walker and Skogerboe, 1987, chapter 11; FAO 45), that
// the mean of the lowest quarter of the depths reach IRN.
enum class RequirementBasis : std::uint8_t { LeastWatered, LowQuarter };
[[nodiscard]] bool meetsRequirement(const MapPoint& point, RequirementBasis basis) noexcept;

// The best point: the highest application efficiency among the points in
// the IRN region, the first in row order on a tie; none when no computed
// point meets the requirement.
[[nodiscard]] std::optional<MapIndex> bestPoint(const OperationsMap& map,
                                                RequirementBasis basis = RequirementBasis::LeastWatered);

enum class SliceAlong : std::uint8_t {
    Inflow,  // the figure against Q0 at the cut-off of one column
    Cutoff,  // the figure against the cut-off at the inflow of one row
};
struct MapSlice {
    std::vector<double> x;                     // L/s or min
    std::vector<std::optional<double>> value;  // the figure, empty where the point has none
};
// One figure along a row or a column; empty when `index` is outside the map.
[[nodiscard]] MapSlice mapSlice(const OperationsMap& map, MapFigure figure, SliceAlong along, std::size_t index);

// The map as a table for a spreadsheet, as the depth profile's CSV is
// written: UTF-8 with a byte-order mark, the field separator ';' where the
// decimal mark is a comma (',' otherwise), every number the shortest text
// that reads back to it with the format's decimal mark. One row a point, in
// row order: the inflow (L/s), the cut-off (min), the six figures
// (fractions as fractions, the depth in mm; an empty field where the point
// has none) and "sim" or "não" for the IRN region.
[[nodiscard]] std::string operationsMapCsv(const OperationsMap& map, const NumberFormat& format);

}  // namespace tarvinel
