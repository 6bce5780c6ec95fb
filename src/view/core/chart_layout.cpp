// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/core/chart_layout.hpp"

#include <algorithm>
#include <cmath>

namespace tarvinel {

namespace {

using namespace chart_look;

bool isNaN(double v) noexcept { return v != v; }

PointOrder orderOf(const Series& s) noexcept { return s.ordered() ? PointOrder::Ascending : PointOrder::Any; }

}  // namespace

// --- Margins and the plot rectangle --------------------------------------------

// Left of the plot's edge column: the line's second column, the major
// ticks, the gap and the labels.
int leftAxisRoom(int widestLabelPx) noexcept
{
    return (kAxisLineWidth - 1) + kMajorTickLength + kLabelGap + std::max(widestLabelPx, 0);
}

// Below the plot's edge row, for the horizontal axis standing on that edge:
// the same parts, the labels hanging below the ticks.
int bottomAxisRoom(int labelHeightPx) noexcept
{
    return (kAxisLineWidth - 1) + kMajorTickLength + kLabelGap + std::max(labelHeightPx, 0);
}

PixelRect plotRect(int chartWidth, int chartHeight, int leftRoomPx, int bottomRoomPx) noexcept
{
    // Integer shares of the chart's size.
    const int side = chartWidth * kMarginSidePercent / 100;
    const int end = chartHeight * kMarginEndPercent / 100;
    const int left = side + leftRoomPx;
    const int right = chartWidth - side - 1;
    const int top = end;
    const int bottom = chartHeight - end - 1 - bottomRoomPx;
    return PixelRect{left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

PixelRect seriesClip(PixelRect plot) noexcept
{
    return PixelRect{plot.left, plot.top - 1, plot.width + 1, plot.height + 3};
}

int horizontalAxisRow(PixelRect plot, double positionPercent) noexcept
{
    return wholePixel(plot.bottom() - positionPercent / 100 * plot.height);
}

int verticalAxisColumn(PixelRect plot, double positionPercent) noexcept
{
    return wholePixel(plot.left + positionPercent / 100 * plot.width);
}
// --- Bars ---------------------------------------------------------------------------

BarWidth barWidth(int plotWidthPx, std::size_t slotCount) noexcept
{
    BarWidth w;
    w.slotCount = std::max<std::size_t>(slotCount, 1);
    w.slotWidth = static_cast<int>(static_cast<std::size_t>(std::max(plotWidthPx, 0)) / w.slotCount);
    // 70 % of D in integers, so that a tie is a tie: round half to even.
    const int tenths = w.slotWidth * kBarWidthPercent / 10;
    int width = tenths / 10;
    const int rest = tenths % 10;
    if (rest > 5 || (rest == 5 && width % 2 != 0)) ++width;
    if (width % 2 != 0) ++width;
    w.width = width;
    return w;
}

std::size_t barSlots(const Chart& chart) noexcept
{
    std::size_t slotCount = 1;
    const auto all = chart.series();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Series* s = all[i];
        const std::size_t n = seriesLook(i).style == SeriesStyle::Bars ? s->Count() + 1 : s->Count();
        slotCount = std::max(slotCount, n);
    }
    return slotCount;
}

// --- The whole layout -----------------------------------------------------------------

std::array<PixelRect, 2 * kMarkerRadius> markerDisc(PixelPoint centre) noexcept
{
    // In half pixels: the centre of the pixel o columns right of the point
    // lies (2o + 1) halves from it, and likewise down the rows.
    constexpr int r = kMarkerRadius;
    std::array<PixelRect, 2 * r> rows{};
    for (int j = 0; j < 2 * r; ++j) {
        const int dy = 2 * (j - r) + 1;
        int halfWidth = 0;
        while (halfWidth < r && (2 * halfWidth + 1) * (2 * halfWidth + 1) + dy * dy <= 4 * r * r) ++halfWidth;
        rows[static_cast<std::size_t>(j)] = PixelRect{centre.x - halfWidth, centre.y - r + j, 2 * halfWidth, 1};
    }
    return rows;
}

void ChartLayout::labelAxis(AxisGeometry& axis, double minimum, double maximum, const AxisMapping& map, int lengthPx,
                            int largestLabelPx, const TextMetrics& metrics)
{
    axis.step = labelStep(maximum - minimum, labelsThatFit(lengthPx, largestLabelPx));
    axis.labels.clear();
    const double step = axis.step;
    if (!std::isfinite(step) || !(maximum >= minimum)) return;
    const double first = std::ceil(minimum / step);
    const double last = std::floor(maximum / step);
    // A label count beyond what any axis shows means the multiples no
    // longer differ (a huge range end): stop there.
    constexpr double kMaxLabels = 1000;
    const double count = std::min(last - first + 1, kMaxLabels);
    for (double i = 0; i < count; ++i) {
        AxisLabel& label = axis.labels.emplace_back();
        label.value = (first + i) * step;
        label.position = map.pixel(label.value);
        label.text = formatAxisLabel(label.value);
        label.box = PixelRect{0, 0, metrics.textWidth(label.text), kTextHeight};
    }
}

void ChartLayout::placeAxis(AxisGeometry& axis, bool horizontal)
{
    const ChartFrame& f = frame_;
    const AxisMapping& map = horizontal ? f.x : f.y;
    axis.majorTicks.clear();
    axis.minorTicks.clear();
    // The ticks start just outside the 2-pixel line: below the horizontal
    // axis, left of the vertical one.
    if (horizontal) {
        axis.line = PixelRect{f.plot.left - 1, f.axisRow, f.plot.width + 2, kAxisLineWidth};
        const int tickTop = f.axisRow + kAxisLineWidth;
        for (AxisLabel& l : axis.labels) {
            l.box.left = l.position - l.box.width / 2;
            l.box.top = tickTop + kMajorTickLength + kLabelGap;
            axis.majorTicks.push_back(PixelRect{l.position, tickTop, 1, kMajorTickLength});
        }
        for (std::size_t i = 1; i < axis.labels.size(); ++i) {
            const int mid = map.pixel((axis.labels[i - 1].value + axis.labels[i].value) / 2);
            axis.minorTicks.push_back(PixelRect{mid, tickTop, 1, kMinorTickLength});
        }
    } else {
        axis.line = PixelRect{f.axisColumn - 1, f.plot.top, kAxisLineWidth, f.plot.height + 2};
        const int tickRight = f.axisColumn - 1;  // one past the ticks' last column
        for (AxisLabel& l : axis.labels) {
            l.box.left = tickRight - kMajorTickLength - kLabelGap - l.box.width;
            l.box.top = l.position - l.box.height / 2;
            axis.majorTicks.push_back(PixelRect{tickRight - kMajorTickLength, l.position, kMajorTickLength, 1});
        }
        for (std::size_t i = 1; i < axis.labels.size(); ++i) {
            const int mid = map.pixel((axis.labels[i - 1].value + axis.labels[i].value) / 2);
            axis.minorTicks.push_back(PixelRect{tickRight - kMinorTickLength, mid, kMinorTickLength, 1});
        }
    }
}

void ChartLayout::layoutLegend(const Chart& chart, const TextMetrics& metrics)
{
    const int h = kTextHeight;
    frame_.legend.clear();
    int x = kLegendLeft + kLegendPadding;
    const int y = kLegendTop + kLegendPadding;
    const auto all = chart.series();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!frame_.legend.empty()) x += kLegendEntryGap;
        LegendEntry& e = frame_.legend.emplace_back();
        e.series = all[i];
        e.look = &seriesLook(i);
        e.title = legendTitle(i, irrigation_);
        e.symbol = PixelRect{x, y, kLegendSymbolWidth, h};
        e.text = PixelRect{e.symbol.right() + kLegendSymbolGap, y, metrics.textWidth(e.title), h};
        x = e.text.right();
    }
    frame_.legendBox = PixelRect{kLegendLeft, kLegendTop, x + kLegendPadding - kLegendLeft, h + 2 * kLegendPadding};
}

double paintedMinimum(const Chart& chart, bool fitDepth, int labelsFit) noexcept
{
    const double minimum = chart.LeftAxis.Minimum();
    const double maximum = chart.LeftAxis.Maximum();
    if (!fitDepth || !(maximum >= minimum)) return minimum;
    const double left = chart.BottomAxis.Minimum();
    const double right = chart.BottomAxis.Maximum();
    double deepest = minimum;
    for (const Series* s : chart.series()) {
        for (const ChartPoint& p : s->points()) {
            if (p.x >= left && p.x <= right && std::isfinite(p.y) && p.y < deepest) deepest = p.y;
        }
    }
    if (!(deepest < minimum)) return minimum;
    double step = labelStep(maximum - deepest, labelsFit);
    if (!std::isfinite(step) || !(step > 0)) return deepest;
    // Widened to a multiple of the step, the range may take a larger step
    // of its own: the bottom is then a multiple of that one.
    const double wider = labelStep(maximum - std::floor(deepest / step) * step, labelsFit);
    if (std::isfinite(wider) && wider > step) step = wider;
    return std::floor(deepest / step) * step;
}

void ChartLayout::updateFrame(const Chart& chart, int width, int height, const TextMetrics& metrics)
{
    ChartFrame& f = frame_;
    f.width = width;
    f.height = height;
    const int bottomRoom = bottomAxisRoom(kTextHeight);

    // The plot's height does not depend on the room at the left, so the
    // vertical axis is labelled first and its widest label sets that room.
    f.plot = plotRect(width, height, 0, bottomRoom);
    const double bottom = paintedMinimum(chart, fitDepth_, labelsThatFit(f.plot.height, kTextHeight));
    f.y = AxisMapping(bottom, chart.LeftAxis.Maximum(), f.plot.bottom(), f.plot.height, true);
    labelAxis(f.leftAxis, bottom, chart.LeftAxis.Maximum(), f.y, f.plot.height, kTextHeight, metrics);
    int widest = 0;
    for (const AxisLabel& l : f.leftAxis.labels) widest = std::max(widest, l.box.width);

    f.plot = plotRect(width, height, leftAxisRoom(widest), bottomRoom);
    f.clip = seriesClip(f.plot);
    f.x = AxisMapping(chart.BottomAxis.Minimum(), chart.BottomAxis.Maximum(), f.plot.left, f.plot.width, false);
    f.axisRow = horizontalAxisRow(f.plot, chart.BottomAxis.PositionPercent());
    if (bottom != chart.LeftAxis.Minimum()) {
        // A widened range keeps the horizontal axis at the depth it stands
        // at on the chart's own range: the ground line.
        const double minimum = chart.LeftAxis.Minimum();
        const double ground = minimum + chart.BottomAxis.PositionPercent() / 100 * (chart.LeftAxis.Maximum() - minimum);
        f.axisRow = f.y.pixel(ground);
    }
    f.axisColumn = verticalAxisColumn(f.plot, chart.LeftAxis.PositionPercent());
    placeAxis(f.leftAxis, false);

    // The horizontal labels' widths set their own step: the largest is
    // taken from the two ends of the range, the widest texts of a range of
    // whole numbers.
    const int largest = std::max(metrics.textWidth(formatAxisLabel(chart.BottomAxis.Minimum())),
                                 metrics.textWidth(formatAxisLabel(chart.BottomAxis.Maximum())));
    labelAxis(f.bottomAxis, chart.BottomAxis.Minimum(), chart.BottomAxis.Maximum(), f.x, f.plot.width, largest,
              metrics);
    placeAxis(f.bottomAxis, true);

    f.bars = barWidth(f.plot.width, barSlots(chart));
    layoutLegend(chart, metrics);

    f.depthTitle =
        PixelRect{f.axisColumn + 2 * kMarkerRadius + kLabelGap, 1, metrics.textWidth(kDepthAxisTitle), kTextHeight};
    const int distanceWidth = metrics.textWidth(kDistanceAxisTitle);
    f.distanceTitle = PixelRect{f.plot.left + (f.plot.width - distanceWidth) / 2, height - kTextHeight - 1,
                                distanceWidth, kTextHeight};
    f.barsNote = {};
    f.barsNoteBox = {};
    if (chart.Series1.Count() > 0) {
        const std::string_view note = computedAdvance_ ? kComputedBarsNote : kSketchedBarsNote;
        const int noteWidth = metrics.textWidth(note);
        const PixelRect box{f.plot.right() - noteWidth, f.distanceTitle.top, noteWidth, kTextHeight};
        if (box.left >= f.distanceTitle.right() + kLegendEntryGap) {
            f.barsNote = note;
            f.barsNoteBox = box;
        }
    }
}

void ChartLayout::update(const Chart& chart, int width, int height, const TextMetrics& metrics)
{
    updateFrame(chart, width, height, metrics);
    const ChartFrame& f = frame_;
    const auto all = chart.series();
    series_.resize(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Series& s = *all[i];
        SeriesGeometry& g = series_[i];
        g.series = &s;
        g.look = &seriesLook(i);
        g.bars.clear();
        g.line.clear();
        g.discs.clear();
        switch (g.look->style) {
        case SeriesStyle::Bars:
            // With more slots than pixels the rule gives no width at all;
            // each bar then still shows as one column.
            barReducer_.reduce(s.points(), f.x, f.y, std::max(f.bars.width, 1), f.clip, g.bars, orderOf(s));
            break;
        case SeriesStyle::Line:
        case SeriesStyle::Dotted: reducePolyline(s.points(), f.x, f.y, f.clip, g.line, orderOf(s)); break;
        case SeriesStyle::Marker:
            reducePolyline(s.points(), f.x, f.y, f.clip, g.line, orderOf(s));
            for (const ChartPoint& p : s.points()) {
                // A marker left of the horizontal axis's start is not drawn
                // at all, not even the part of its disc that would reach in.
                if (!(p.x >= chart.BottomAxis.Minimum()) || isNaN(p.y)) continue;
                const PixelPoint c{f.x.pixel(p.x), f.y.pixel(p.y)};
                if (c.x < f.clip.left - kMarkerRadius || c.x > f.clip.right() + kMarkerRadius ||
                    c.y < f.clip.top - kMarkerRadius || c.y > f.clip.bottom() + kMarkerRadius)
                    continue;
                if (!g.discs.empty() && g.discs.back() == c) continue;
                g.discs.push_back(c);
            }
            break;
        }
    }
}

}  // namespace tarvinel
