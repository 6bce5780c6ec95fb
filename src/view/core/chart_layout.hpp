// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's layout as numbers: the plot rectangle, the value-to-pixel
// mapping, the label step and texts, the bar width, the row of the
// horizontal axis and, for every series, the pixel geometry to fill or
// stroke. The painter only draws what this computes, so every rule of the
// chart's look is a function of numbers that the tests call directly.
//
// Pixel coordinates are whole pixels, x to the right and y downward, with
// (0, 0) at the chart's top-left corner. A `PixelRect` is half-open: it
// covers the columns left .. left + width - 1 and the rows top .. top +
// height - 1.
//
// The plot rectangle is the exception that the mapping dictates: an axis
// maps its Minimum onto one edge and its Maximum onto the other, and both
// edges are pixels that the series reach. So the plot's left edge is column
// `left`, its right edge column `left + width`; its top edge row `top`, its
// bottom edge row `top + height`. `width` and `height` are the axis lengths
// in pixels (an 880-pixel-wide plot spans 881 columns).
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "view/core/axis_ticker.hpp"
#include "model/run/chart.hpp"
#include "view/core/chart_look.hpp"
#include "view/core/pixel_mapping.hpp"
#include "view/core/series_reduction.hpp"

namespace tarvinel {

// The sizes of text in the painter's font, measured by the painting side.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    [[nodiscard]] virtual int textWidth(std::string_view utf8) const = 0;
    [[nodiscard]] virtual int textHeight() const = 0;
};

// --- Margins and the plot rectangle --------------------------------------

// The room that an axis's line, ticks and labels take outside the plot:
// at the left, for labels `widestLabelPx` wide; at the bottom, for labels
// `labelHeightPx` high.
[[nodiscard]] int leftAxisRoom(int widestLabelPx) noexcept;
[[nodiscard]] int bottomAxisRoom(int labelHeightPx) noexcept;

// The chart less its margins (3 % of the width at each side, 4 % of the
// height at top and bottom) and less the room of the axes.
[[nodiscard]] PixelRect plotRect(int chartWidth, int chartHeight, int leftRoomPx, int bottomRoomPx) noexcept;

// The rectangle the series are clipped to: the plot, both edges included,
// widened by one pixel above and below.
[[nodiscard]] PixelRect seriesClip(PixelRect plot) noexcept;

// The row of the horizontal axis's line: `PositionPercent` of the plot's
// height up from its bottom edge, rounded to a pixel.
[[nodiscard]] int horizontalAxisRow(PixelRect plot, double positionPercent) noexcept;
// The column of the vertical axis's line, the same share of the width to
// the right of the plot's left edge.
[[nodiscard]] int verticalAxisColumn(PixelRect plot, double positionPercent) noexcept;

struct AxisLabel {
    double value = 0;
    int position = 0;  // the pixel along the axis: a column, or a row
    PixelRect box;     // where the text goes
    std::string text;
};

// One shown axis: its line, the labels with their major ticks, the minor
// ticks between them.
struct AxisGeometry {
    PixelRect line;
    double step = 1;
    std::vector<AxisLabel> labels;
    std::vector<PixelRect> majorTicks;
    std::vector<PixelRect> minorTicks;
};

// --- The painted depth range ------------------------------------------------

// The lower end of the vertical range the chart is painted with. The
// chart's own axis keeps its range (twice the required depth below the
// surface); a profile that goes deeper, as at the head of a generous
// inflow, would leave the plot and vanish. When `fitDepth` is on and a
// point of a series, within the horizontal axis's range, lies below the
// axis's Minimum, the painted range reaches down to the next multiple of
// the label step below the deepest such point, the step being the one the
// widened range is labelled with (`labelsFit` labels on the axis). Otherwise,
// and when the points leave nothing to widen, the axis's Minimum.
[[nodiscard]] double paintedMinimum(const Chart& chart, bool fitDepth, int labelsFit) noexcept;

// --- Bars ------------------------------------------------------------------

// The shared width of the bars. `slotCount` is N: the larger of the bar
// series's point count plus one and every line series's point count;
// `slotWidth` is D, the plot's width divided by N without remainder; `width`
// is W, 70 % of D rounded with ties to even and raised by one when odd.
struct BarWidth {
    std::size_t slotCount = 1;
    int slotWidth = 0;
    int width = 0;
    friend constexpr bool operator==(BarWidth, BarWidth) = default;
};

[[nodiscard]] BarWidth barWidth(int plotWidthPx, std::size_t slotCount) noexcept;
[[nodiscard]] std::size_t barSlots(const Chart& chart) noexcept;

// --- The whole layout -------------------------------------------------------

// What to draw of one series.
struct SeriesGeometry {
    const Series* series = nullptr;
    const SeriesLook* look = nullptr;
    std::vector<PixelRect> bars;    // filled, without outline
    std::vector<PixelPoint> line;   // one polyline with the series's pen
    std::vector<PixelPoint> discs;  // centres of the marker discs
};

// The inflow marker's disc around the point `centre` (the corner between
// four pixels, as every mapped point is): 16 pixels across and 16 high, 8
// each side of the point and 8 above and below it, one rectangle a row.
// A pixel belongs to the disc when its centre lies within the radius, so
// the disc is the same whole pixels at every scale of the screen.
[[nodiscard]] std::array<PixelRect, 2 * chart_look::kMarkerRadius> markerDisc(PixelPoint centre) noexcept;

struct LegendEntry {
    const Series* series = nullptr;
    const SeriesLook* look = nullptr;
    std::string_view title;  // in the run's mode (legendTitle)
    PixelRect symbol;
    PixelRect text;
};

// The chart's frame: everything but the series.
struct ChartFrame {
    int width = 0;  // the chart's size
    int height = 0;
    PixelRect plot;  // see the top of this header for its edges
    PixelRect clip;
    AxisMapping x;
    AxisMapping y;
    int axisRow = 0;     // row of the horizontal axis's line
    int axisColumn = 0;  // column of the vertical axis's line
    AxisGeometry bottomAxis;
    AxisGeometry leftAxis;
    BarWidth bars;
    PixelRect legendBox;
    std::vector<LegendEntry> legend;
    // The axes' titles (kDepthAxisTitle, kDistanceAxisTitle): the depth's
    // in the top margin, right of the vertical axis and of the inflow
    // marker's reach; the distance's in the bottom margin, centred on the
    // plot's columns.
    PixelRect depthTitle;
    PixelRect distanceTitle;
    // What the bars show (kSketchedBarsNote or kComputedBarsNote), right
    // of the distance's title at the plot's right edge, while the chart has
    // bars; empty (no text) otherwise, or where it would touch the title.
    std::string_view barsNote;
    PixelRect barsNoteBox;
};

// The layout of one chart, recomputed before every paint. It keeps its
// buffers from one paint to the next, so that a paint allocates nothing
// once the series have reached their usual length.
class ChartLayout {
public:
    // The frame alone: enough for the mouse, which needs the mapping.
    void updateFrame(const Chart& chart, int width, int height, const TextMetrics& metrics);
    // The frame and every series.
    void update(const Chart& chart, int width, int height, const TextMetrics& metrics);
    // Whether the depth range widens to show the whole profile (see
    // paintedMinimum); off by default, the chart exactly as its axes say.
    void setFitDepth(bool fit) noexcept { fitDepth_ = fit; }
    // The run's mode, which names the water on the surface in the legend.
    void setIrrigation(Irrigation mode) noexcept { irrigation_ = mode; }
    // Whether the advance is computed from the inflow, which makes the
    // bars measured depths of water rather than a sketch.
    void setComputedAdvance(bool computed) noexcept { computedAdvance_ = computed; }
    [[nodiscard]] bool fitDepth() const noexcept { return fitDepth_; }

    [[nodiscard]] const ChartFrame& frame() const noexcept { return frame_; }
    [[nodiscard]] std::span<const SeriesGeometry> series() const noexcept { return series_; }

private:
    void labelAxis(AxisGeometry& axis, double minimum, double maximum, const AxisMapping& map, int lengthPx,
                   int largestLabelPx, const TextMetrics& metrics);
    void placeAxis(AxisGeometry& axis, bool horizontal);
    void layoutLegend(const Chart& chart, const TextMetrics& metrics);

    ChartFrame frame_;
    std::vector<SeriesGeometry> series_;
    BarReducer barReducer_;
    bool fitDepth_ = false;
    Irrigation irrigation_ = Irrigation::Furrow;
    bool computedAdvance_ = false;
};

}  // namespace tarvinel
