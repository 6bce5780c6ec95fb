// SPDX-License-Identifier: GPL-3.0-or-later
// The advance-recession diagram's layout as numbers. The diagram plots
// time (minutes, upward from 0) over the distance down the run (metres, on
// the chart's own pixel columns): the advance front, the time at which the
// water reaches each point, and the recession front, the time at which it
// leaves. The vertical gap between them is the opportunity time of each
// station, and so the shaded region where water stands, between the
// advance and the earlier of the recession and the clock, grows with the
// run as the infiltrated depth above it does.
//
// Pixel coordinates are whole pixels in the diagram's own picture, x to the
// right and y downward, (0, 0) at its top-left corner. The diagram's plot
// uses the columns of the chart's plot (ChartFrame::plot and ChartFrame::x),
// so that a station stands exactly below its bar at any width of the
// chart's vertical labels and under the chart's zoom and scroll. Its rows
// are its own: the plot's top edge row is the top of the time axis, its
// bottom edge row (plot.bottom()) is t = 0.
//
// Everything is sampled once per pixel column, so the cost of a layout does
// not depend on the run's length; and the fronts are sampled again only when
// the run or the chart's columns change, not as the clock moves.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "model/run/fronts.hpp"
#include "view/core/chart_layout.hpp"

namespace tarvinel {

// The time axis: from 0 to `top`, labelled every `step` minutes.
struct TimeScale {
    double top = 0;
    double step = 1;
    friend constexpr bool operator==(TimeScale, TimeScale) = default;
};

// The time axis for a run that lasts `longest` minutes: the label step of
// the chart's ticker (1, 2, 5, 10, 20, ...) for the labels that fit along
// the plot's height with one to spare, and `longest` rounded up to a
// multiple of it. It depends on nothing else, so it stays fixed during a
// run and changes only when Tr does. A `longest` that is not a positive
// finite time gives the axis of diagram_look::kFallbackTop.
[[nodiscard]] TimeScale diagramTimeScale(double longest, int plotHeightPx, int labelHeightPx) noexcept;

// A curve in whole pixels, in pieces where it is not defined between them:
// piece i is points[starts[i]] up to the next start. The diagram's curves
// have a point in every column of a piece, except that a horizontal run is
// kept as its two ends (the same pixels, far fewer points).
struct PiecewiseLine {
    std::vector<PixelPoint> points;
    std::vector<std::size_t> starts;

    void clear() noexcept
    {
        points.clear();
        starts.clear();
    }
    [[nodiscard]] std::size_t pieceCount() const noexcept { return starts.size(); }
    [[nodiscard]] std::span<const PixelPoint> piece(std::size_t i) const noexcept;
    // The row of the curve in a column: of its point there, or of the
    // horizontal run across it; none where the curve is not defined.
    [[nodiscard]] std::optional<int> rowAt(int column) const noexcept;
};

// A horizontal line at one of the phase times, with its label ("Ti", "Td",
// "Tr") in the margin right of the plot, or inside the plot's right end
// when the margin is too narrow. Labels that would overlap stand stacked in
// time order (the latest highest) as one block centred on their lines,
// diagram_look::kPhaseLabelSpacing rows apart, so that no two touch.
struct PhaseLine {
    std::string_view name;
    double time = 0;
    int row = 0;
    PixelRect label;
};

enum class DiagramItem { Advance, Recession, Water, Clock, Reference };

struct DiagramLegendEntry {
    DiagramItem item = DiagramItem::Advance;
    std::string_view title;
    PixelRect symbol;
    PixelRect text;
};

struct DiagramGeometry {
    int width = 0;  // the diagram's size
    int height = 0;
    PixelRect plot;  // edges as in the chart: columns left .. left + width, rows top .. top + height
    PixelRect clip;  // the plot, both edges included, widened by a pixel above and below
    AxisMapping x;   // the chart's: metres onto columns
    AxisMapping t;   // minutes onto rows, upward: 0 onto plot.bottom(), scale.top onto plot.top
    TimeScale scale;
    AxisGeometry timeAxis;      // at the plot's left edge, labelled in minutes
    AxisGeometry distanceAxis;  // at t = 0, ticks and labels where the chart has them
    PixelRect caption;          // "tempo (min)", above the time labels
    PixelRect distanceCaption;  // "distância (m)", centred below the distance labels
    std::vector<DiagramLegendEntry> legend;
    // Water standing on the run: per pixel column the rows between the
    // advance and the earlier of the recession and the clock, neighbouring
    // columns with the same rows merged. Inside the plot, off its axis lines.
    std::vector<PixelRect> water;
    PiecewiseLine advance;
    PiecewiseLine recession;
    PiecewiseLine keptAdvance;
    PiecewiseLine keptRecession;
    std::vector<PhaseLine> phases;  // Ti, Td, Tr that fall on the axis, in time order
    std::optional<int> clockRow;    // when the clock falls on the axis
};

// The layout of the diagram, recomputed before every paint. It keeps its
// buffers from one paint to the next, so a paint allocates nothing once it
// has been drawn at its usual size.
class DiagramLayout {
public:
    // `chart` is the chart's frame of the same paint (its plot columns and
    // x mapping, its bottom axis's labels); `width` x `height` the diagram's
    // own size.
    void update(const DiagramInput& input, const ChartFrame& chart, int width, int height, const TextMetrics& metrics);
    [[nodiscard]] const DiagramGeometry& geometry() const noexcept { return g_; }

private:
    // The arrival times of both fronts in every column of the plot (NaN
    // where there is none), kept while the fronts and the columns stay the
    // same: during a run only the clock moves, and a paint then computes no
    // power at all.
    struct FrontTimes {
        struct Key {
            IrrigationFronts fronts;
            double xMinimum = 0, xMaximum = 0, xScale = 0, xAtZero = 0;
            int left = 0, width = -1;
            friend bool operator==(const Key&, const Key&) = default;
        };
        Key key;
        std::vector<double> advance;
        std::vector<double> recession;
    };

    void layoutAxes(const ChartFrame& chart, const TextMetrics& metrics);
    void layoutLegend(bool withReference, const TextMetrics& metrics);
    void sampleFronts(FrontTimes& times, const IrrigationFronts& run);
    // The same from an event's station fronts, read linearly between stations.
    void sampleStations(FrontTimes& times, const StationFronts& fronts, double L);
    void traceRun(const DiagramInput& input);
    void traceKept(const IrrigationFronts& kept);
    void layoutPhases(const IrrigationFronts& run, const TextMetrics& metrics);

    DiagramGeometry g_;
    FrontTimes runTimes_;
    FrontTimes keptTimes_;
};

}  // namespace tarvinel
