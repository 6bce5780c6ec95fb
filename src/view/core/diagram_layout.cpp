// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/core/diagram_layout.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#include "view/core/diagram_look.hpp"

namespace tarvinel {

namespace {

using namespace chart_look;
using namespace diagram_look;

constexpr double kNoTime = std::numeric_limits<double>::quiet_NaN();

// Extends a curve by its point in the next column, or ends its current
// piece where the curve is not defined there. Rows far off the plot are
// held just beyond the clip: the cut segment then spans the same column,
// out of sight. A point on the row of the two before it moves the last one
// along instead of adding one: a horizontal run is drawn as its two ends,
// the same pixels.
class CurveTracer {
public:
    CurveTracer(PiecewiseLine& line, const AxisMapping& t, PixelRect clip) : line_(line), t_(t), clip_(clip) {}

    void add(int column, double time)
    {
        if (time != time) {  // no time: the curve breaks here
            open_ = 0;
            return;
        }
        const PixelPoint p{column, std::clamp(t_.pixel(time), clip_.top - kLineGuard, clip_.bottom() + kLineGuard)};
        std::vector<PixelPoint>& points = line_.points;
        if (open_ == 0) line_.starts.push_back(points.size());
        if (open_ >= 2 && points.back().y == p.y && points[points.size() - 2].y == p.y) {
            points.back().x = p.x;
            return;
        }
        points.push_back(p);
        if (open_ < 2) ++open_;
    }

private:
    PiecewiseLine& line_;
    const AxisMapping& t_;
    PixelRect clip_;
    int open_ = 0;  // points in the current piece, up to 2
};

}  // namespace

TimeScale diagramTimeScale(double longest, int plotHeightPx, int labelHeightPx) noexcept
{
    // One label fewer than fit, for the one that rounding the top up adds.
    const int fit = std::max(labelsThatFit(plotHeightPx, labelHeightPx) - 1, 1);
    const auto scaleFor = [fit](double span) {
        TimeScale s;
        s.step = labelStep(span, fit);
        s.top = std::ceil(span / s.step) * s.step;
        return s;
    };
    if (longest > 0 && std::isfinite(longest)) {
        const TimeScale s = scaleFor(longest);
        if (s.top > 0 && std::isfinite(s.top)) return s;
    }
    return scaleFor(kFallbackTop);
}

std::span<const PixelPoint> PiecewiseLine::piece(std::size_t i) const noexcept
{
    const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : points.size();
    return std::span<const PixelPoint>(points).subspan(starts[i], end - starts[i]);
}

std::optional<int> PiecewiseLine::rowAt(int column) const noexcept
{
    for (std::size_t i = 0; i < pieceCount(); ++i) {
        const std::span<const PixelPoint> p = piece(i);
        for (std::size_t k = 0; k < p.size(); ++k) {
            if (p[k].x == column) return p[k].y;
            if (k + 1 < p.size() && p[k].x < column && column < p[k + 1].x && p[k].y == p[k + 1].y) return p[k].y;
        }
    }
    return std::nullopt;
}

void DiagramLayout::update(const DiagramInput& input, const ChartFrame& chart, int width, int height,
                           const TextMetrics& metrics)
{
    g_.width = width;
    g_.height = height;
    const int h = metrics.textHeight();

    // Rows: the legend at the top, then the plot, whose top label (centred
    // on its top edge) clears the legend; below it the distance axis's room
    // and its title.
    const int top = kLegendRow + h + h / 2 + 3;
    const int bottomEdge = height - height * kBottomMarginPercent / 100 - 1 - bottomAxisRoom(h) - h;
    g_.plot = PixelRect{chart.plot.left, top, chart.plot.width, std::max(bottomEdge - top, 0)};
    g_.clip = seriesClip(g_.plot);
    g_.x = chart.x;

    double longest = 0;
    const auto consider = [&longest](const IrrigationFronts& run) {
        if (std::isfinite(run.Tr) && run.Tr > longest) longest = run.Tr;
    };
    if (input.valid) consider(input.run);
    if (input.kept) consider(*input.kept);
    g_.scale = diagramTimeScale(longest, g_.plot.height, h);
    g_.t = AxisMapping(0, g_.scale.top, g_.plot.bottom(), g_.plot.height, true);

    layoutAxes(chart, metrics);
    layoutLegend(input.kept.has_value(), metrics);
    traceRun(input);
    g_.keptAdvance.clear();
    g_.keptRecession.clear();
    if (input.kept) traceKept(*input.kept);
    g_.phases.clear();
    g_.clockRow.reset();
    if (input.valid) {
        layoutPhases(input.run, metrics);
        if (input.Clock >= 0 && input.Clock <= g_.scale.top) g_.clockRow = g_.t.pixel(input.Clock);
    }
}

void DiagramLayout::layoutAxes(const ChartFrame& chart, const TextMetrics& metrics)
{
    const PixelRect plot = g_.plot;
    const int h = metrics.textHeight();

    // The time axis at the plot's left edge, as the chart's vertical axis.
    AxisGeometry& time = g_.timeAxis;
    time.step = g_.scale.step;
    time.line = PixelRect{plot.left - 1, plot.top, kAxisLineWidth, plot.height + 2};
    time.labels.clear();
    time.majorTicks.clear();
    time.minorTicks.clear();
    const int tickRight = plot.left - 1;  // one past the ticks' last column
    const int labelRight = tickRight - kMajorTickLength - kLabelGap;
    // The top is a multiple of the step, at most a few dozen of them.
    constexpr double kMaxLabels = 1000;
    const double count = std::min(std::round(g_.scale.top / g_.scale.step) + 1, kMaxLabels);
    for (double i = 0; i < count; ++i) {
        AxisLabel& l = time.labels.emplace_back();
        l.value = i * g_.scale.step;
        l.position = g_.t.pixel(l.value);
        l.text = formatAxisLabel(l.value);
        const int w = metrics.textWidth(l.text);
        l.box = PixelRect{labelRight - w, l.position - h / 2, w, h};
        time.majorTicks.push_back(PixelRect{tickRight - kMajorTickLength, l.position, kMajorTickLength, 1});
    }
    for (std::size_t i = 1; i < time.labels.size(); ++i) {
        const int mid = g_.t.pixel((time.labels[i - 1].value + time.labels[i].value) / 2);
        time.minorTicks.push_back(PixelRect{tickRight - kMinorTickLength, mid, kMinorTickLength, 1});
    }

    // The distance axis at t = 0, with the chart's labels on the same columns.
    AxisGeometry& distance = g_.distanceAxis;
    const int row = plot.bottom();
    const int tickTop = row + kAxisLineWidth;
    distance.step = chart.bottomAxis.step;
    distance.line = PixelRect{plot.left - 1, row, plot.width + 2, kAxisLineWidth};
    distance.labels.clear();
    distance.majorTicks.clear();
    distance.minorTicks.clear();
    for (const AxisLabel& source : chart.bottomAxis.labels) {
        AxisLabel& l = distance.labels.emplace_back();
        l.value = source.value;
        l.position = source.position;
        l.text = source.text;
        l.box = PixelRect{source.box.left, tickTop + kMajorTickLength + kLabelGap, source.box.width, h};
        distance.majorTicks.push_back(PixelRect{l.position, tickTop, 1, kMajorTickLength});
    }
    for (const PixelRect& m : chart.bottomAxis.minorTicks)
        distance.minorTicks.push_back(PixelRect{m.left, tickTop, 1, kMinorTickLength});

    const int distanceWidth = metrics.textWidth(kDistanceCaption);
    g_.distanceCaption = PixelRect{plot.left + (plot.width - distanceWidth) / 2,
                                   tickTop + kMajorTickLength + kLabelGap + h, distanceWidth, h};

    const int captionWidth = metrics.textWidth(kCaption);
    g_.caption = PixelRect{std::max(labelRight - captionWidth, kCaptionMinLeft), kLegendRow, captionWidth, h};
}

void DiagramLayout::layoutLegend(bool withReference, const TextMetrics& metrics)
{
    const int h = metrics.textHeight();
    static constexpr std::array<std::pair<DiagramItem, std::string_view>, 5> kEntries{{
        {DiagramItem::Advance, kAdvanceTitle},
        {DiagramItem::Recession, kRecessionTitle},
        {DiagramItem::Water, kWaterTitle},
        {DiagramItem::Clock, kClockTitle},
        {DiagramItem::Reference, kReferenceTitle},
    }};
    g_.legend.clear();
    int x = std::max(g_.plot.left + kLegendLeftGap, g_.caption.right() + kLegendEntryGap);
    for (const auto& [item, title] : kEntries) {
        if (item == DiagramItem::Reference && !withReference) continue;
        DiagramLegendEntry& e = g_.legend.emplace_back();
        e.item = item;
        e.title = title;
        e.symbol = PixelRect{x, kLegendRow, kLegendSymbolWidth, h};
        e.text = PixelRect{e.symbol.right() + kLegendSymbolGap, kLegendRow, metrics.textWidth(title), h};
        x = e.text.right() + kLegendEntryGap;
    }
}

void DiagramLayout::sampleFronts(FrontTimes& times, const IrrigationFronts& run)
{
    const AxisMapping& x = g_.x;
    const FrontTimes::Key key{run, x.minimum(), x.maximum(), x.scale(), x.value(0), g_.plot.left, g_.plot.width};
    if (times.key == key) return;
    times.key = key;
    const auto columns = static_cast<std::size_t>(g_.plot.width + 1);
    times.advance.assign(columns, kNoTime);
    times.recession.assign(columns, kNoTime);
    // Only the columns within half a column of the run, 0 .. L, have times;
    // they take the time of the run's end they are nearest to. Nothing has
    // a time when the chart's horizontal axis does not grow to the right or
    // the run has no finite length.
    const double scale = x.scale();
    if (!(scale > 0) || !(run.L >= 0) || !std::isfinite(run.L)) return;
    const double half = 0.5 / scale;
    for (std::size_t i = 0; i < columns; ++i) {
        const double at = x.value(g_.plot.left + static_cast<int>(i));
        if (!(at >= -half && at <= run.L + half)) continue;
        const double onRun = std::clamp(at, 0.0, run.L);
        times.advance[i] = advanceArrival(run, onRun).value_or(kNoTime);
        times.recession[i] = recessionArrival(run, onRun).value_or(kNoTime);
    }
}

void DiagramLayout::sampleStations(FrontTimes& times, const StationFronts& fronts, double L)
{
    // Sampled afresh each time: the next sampling of a p and r does too.
    times.key.width = -2;
    const AxisMapping& x = g_.x;
    const auto columns = static_cast<std::size_t>(g_.plot.width + 1);
    times.advance.assign(columns, kNoTime);
    times.recession.assign(columns, kNoTime);
    const std::size_t n = std::min({fronts.stations.size(), fronts.advance.size(), fronts.recession.size()});
    const double scale = x.scale();
    if (n == 0 || !(scale > 0) || !(L >= 0) || !std::isfinite(L)) return;
    const double half = 0.5 / scale;
    const auto read = [&fronts, n](const std::vector<std::optional<double>>& at, double onRun) {
        const auto upper =
            std::upper_bound(fronts.stations.begin(), fronts.stations.begin() + static_cast<std::ptrdiff_t>(n), onRun);
        const auto j = static_cast<std::size_t>(upper - fronts.stations.begin());
        if (j == 0) return at[0].value_or(kNoTime);
        if (j >= n) return at[n - 1].value_or(kNoTime);
        const std::optional<double>& a = at[j - 1];
        const std::optional<double>& b = at[j];
        if (!a || !b) return kNoTime;
        const double x0 = fronts.stations[j - 1];
        const double x1 = fronts.stations[j];
        const double share = x1 > x0 ? (onRun - x0) / (x1 - x0) : 0.0;
        return *a + (*b - *a) * share;
    };
    for (std::size_t i = 0; i < columns; ++i) {
        const double at = x.value(g_.plot.left + static_cast<int>(i));
        if (!(at >= -half && at <= L + half)) continue;
        const double onRun = std::clamp(at, 0.0, L);
        times.advance[i] = read(fronts.advance, onRun);
        times.recession[i] = read(fronts.recession, onRun);
    }
}

void DiagramLayout::traceRun(const DiagramInput& input)
{
    g_.advance.clear();
    g_.recession.clear();
    g_.water.clear();
    if (!input.valid) return;
    if (input.computed)
        sampleStations(runTimes_, *input.computed, input.run.L);
    else
        sampleFronts(runTimes_, input.run);
    CurveTracer advance(g_.advance, g_.t, g_.clip);
    CurveTracer recession(g_.recession, g_.t, g_.clip);
    // The water's rows stay off the axis lines: the time axis's column at
    // the plot's left edge and the distance axis's row at its bottom edge.
    const int waterTop = g_.plot.top;
    const int waterBottom = g_.plot.bottom() - 1;
    const double clock = std::isfinite(input.Clock) ? input.Clock : -1;

    for (std::size_t i = 0; i < runTimes_.advance.size(); ++i) {
        const int column = g_.plot.left + static_cast<int>(i);
        const double arrived = runTimes_.advance[i];
        const double left = runTimes_.recession[i];
        advance.add(column, arrived);
        recession.add(column, left);
        // Water from the advance's arrival to the earlier of the recession's
        // and now; none where either is missing or the span is empty (NaN
        // fails every test).
        if (column <= g_.plot.left) continue;
        const double until = left < clock ? left : clock;
        if (!(until > arrived)) continue;
        const int top = std::max(g_.t.pixel(until), waterTop);
        const int bottom = std::min(g_.t.pixel(arrived), waterBottom);
        if (top > bottom) continue;
        const int rows = bottom - top + 1;
        if (!g_.water.empty()) {
            PixelRect& last = g_.water.back();
            if (last.right() == column && last.top == top && last.height == rows) {
                ++last.width;
                continue;
            }
        }
        g_.water.push_back(PixelRect{column, top, 1, rows});
    }
}

void DiagramLayout::traceKept(const IrrigationFronts& kept)
{
    sampleFronts(keptTimes_, kept);
    CurveTracer advance(g_.keptAdvance, g_.t, g_.clip);
    CurveTracer recession(g_.keptRecession, g_.t, g_.clip);
    for (std::size_t i = 0; i < keptTimes_.advance.size(); ++i) {
        const int column = g_.plot.left + static_cast<int>(i);
        advance.add(column, keptTimes_.advance[i]);
        recession.add(column, keptTimes_.recession[i]);
    }
}

void DiagramLayout::layoutPhases(const IrrigationFronts& run, const TextMetrics& metrics)
{
    const int h = metrics.textHeight();
    const std::array<std::pair<std::string_view, double>, 3> times{{{"Ti", run.Ti}, {"Td", run.Td}, {"Tr", run.Tr}}};
    for (const auto& [name, time] : times) {
        if (!(time >= 0 && time <= g_.scale.top)) continue;
        PhaseLine& p = g_.phases.emplace_back();
        p.name = name;
        p.time = time;
        p.row = g_.t.pixel(time);
        const int w = metrics.textWidth(name);
        int left = g_.plot.right() + kPhaseLabelGap;
        if (left + w > g_.width - 2) left = g_.plot.right() - kPhaseLabelGap - w;
        p.label = PixelRect{left, p.row - h / 2, w, h};
    }
    std::stable_sort(g_.phases.begin(), g_.phases.end(),
                     [](const PhaseLine& a, const PhaseLine& b) { return a.time < b.time; });

    // A later time stands higher. Labels that would come closer than
    // kPhaseLabelSpacing are stacked in that order as one block, one pitch
    // apart and centred on the rows of their lines (each label's wish is
    // its own line; the block's top is the mean of the tops that the wishes
    // ask for it), and blocks that then meet merge. The block stays inside
    // the picture.
    const int pitch = h + kPhaseLabelSpacing;
    const int count = static_cast<int>(g_.phases.size());
    std::array<int, 3> wish{};  // desired tops, topmost label first
    for (int k = 0; k < count; ++k)
        wish[static_cast<std::size_t>(k)] = g_.phases[static_cast<std::size_t>(count - 1 - k)].label.top;
    struct Block {
        int first = 0;
        int size = 0;
        int top = 0;
    };
    std::array<Block, 3> blocks{};
    int blockCount = 0;
    for (int k = 0; k < count; ++k) {
        blocks[static_cast<std::size_t>(blockCount++)] = Block{k, 1, wish[static_cast<std::size_t>(k)]};
        while (blockCount > 1) {
            Block& upper = blocks[static_cast<std::size_t>(blockCount - 2)];
            const Block& lower = blocks[static_cast<std::size_t>(blockCount - 1)];
            if (upper.top + upper.size * pitch <= lower.top) break;
            upper.size += lower.size;
            int sum = 0;
            for (int i = 0; i < upper.size; ++i) sum += wish[static_cast<std::size_t>(upper.first + i)] - i * pitch;
            upper.top = static_cast<int>(std::lround(static_cast<double>(sum) / upper.size));
            --blockCount;
        }
    }
    for (int b = 0; b < blockCount; ++b) {
        const Block& block = blocks[static_cast<std::size_t>(b)];
        const int extent = block.size * pitch - kPhaseLabelSpacing;
        const int top = std::max(std::min(block.top, g_.height - 1 - extent), 1);
        for (int i = 0; i < block.size; ++i)
            g_.phases[static_cast<std::size_t>(count - 1 - (block.first + i))].label.top = top + i * pitch;
    }
}

}  // namespace tarvinel
