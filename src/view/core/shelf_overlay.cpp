// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/core/shelf_overlay.hpp"

#include <algorithm>

#include "view/core/diagram_look.hpp"
#include "view/core/series_reduction.hpp"

namespace tarvinel {

std::string shelfLegendText(const ShelvedRun& run)
{
    return run.name + (run.kind == ShelvedKind::Event ? " (vazão)" : " (p, r)");
}

void layoutShelfLegend(std::span<const ShelvedRun> runs, PixelRect plot, const TextMetrics& metrics, ShelfLegend& out)
{
    using namespace chart_look;
    out.entries.clear();
    out.box = {};
    if (runs.empty()) return;
    const int h = metrics.textHeight();
    int widest = 0;
    for (const ShelvedRun& run : runs) widest = std::max(widest, metrics.textWidth(shelfLegendText(run)));
    const int rows = static_cast<int>(runs.size());
    const int width = kLegendPadding + kLegendSymbolWidth + kLegendSymbolGap + widest + kLegendPadding;
    const int height = kLegendPadding + rows * h + kLegendPadding;
    // Inside the plot, clear of its edges by a padding; never left of it.
    constexpr int kInset = 4;
    const int left = std::max(plot.left + kInset, plot.right() - kInset - width);
    const int top = std::max(plot.top + kInset, plot.bottom() - kInset - height);
    out.box = PixelRect{left, top, width, height};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        ShelfLegendEntry entry;
        entry.run = i;
        entry.text = shelfLegendText(runs[i]);
        const int y = top + kLegendPadding + static_cast<int>(i) * h;
        entry.symbol = PixelRect{left + kLegendPadding, y, kLegendSymbolWidth, h};
        entry.label = PixelRect{entry.symbol.right() + kLegendSymbolGap, y, metrics.textWidth(entry.text), h};
        out.entries.push_back(std::move(entry));
    }
}

void layoutShelfLegendRow(std::span<const ShelvedRun> runs, int left, int top, int right, const TextMetrics& metrics,
                          ShelfLegend& out)
{
    using namespace chart_look;
    out.entries.clear();
    out.box = {};
    const int h = metrics.textHeight();
    int x = left;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        ShelfLegendEntry entry;
        entry.run = i;
        entry.text = runs[i].name;
        entry.symbol = PixelRect{x, top, kLegendSymbolWidth, h};
        entry.label = PixelRect{entry.symbol.right() + kLegendSymbolGap, top, metrics.textWidth(entry.text), h};
        if (entry.label.right() > right) break;
        x = entry.label.right() + kLegendEntryGap;
        out.entries.push_back(std::move(entry));
    }
}

namespace {

// Points (x, y) as the chart's points, y negated where `below` (a depth
// hangs below the ground line).
void asChartPoints(const std::vector<ShelvedPoint>& points, bool below, std::vector<ChartPoint>& out)
{
    out.clear();
    for (const auto& [x, y] : points) out.push_back(ChartPoint{x, below ? -y : y});
}

// Whether the points ascend in x, as the reduction may then assume.
bool ascending(const std::vector<ChartPoint>& points) noexcept
{
    return std::is_sorted(points.begin(), points.end(),
                          [](const ChartPoint& a, const ChartPoint& b) { return a.x < b.x; });
}

void reduce(const std::vector<ChartPoint>& points, const AxisMapping& x, const AxisMapping& y, PixelRect clip,
            std::vector<PixelPoint>& out)
{
    reducePolyline(points, x, y, clip, out, ascending(points) ? PointOrder::Ascending : PointOrder::Any);
}

}  // namespace

void layoutShelfOnChart(std::span<const ShelvedRun> runs, const ChartFrame& frame, const TextMetrics& metrics,
                        ShelfChartOverlay& out)
{
    out.profiles.resize(runs.size());
    std::vector<ChartPoint>& points = out.scratch;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        asChartPoints(runs[i].infiltrated, true, points);
        reduce(points, frame.x, frame.y, frame.clip, out.profiles[i]);
    }
    layoutShelfLegend(runs, frame.plot, metrics, out.legend);
}

void layoutShelfOnDiagram(std::span<const ShelvedRun> runs, const DiagramGeometry& diagram, const TextMetrics& metrics,
                          ShelfDiagramOverlay& out)
{
    out.advances.resize(runs.size());
    out.recessions.resize(runs.size());
    std::vector<ChartPoint>& points = out.scratch;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        asChartPoints(runs[i].advance, false, points);
        reduce(points, diagram.x, diagram.t, diagram.clip, out.advances[i]);
        asChartPoints(runs[i].recession, false, points);
        reduce(points, diagram.x, diagram.t, diagram.clip, out.recessions[i]);
    }
    using namespace chart_look;
    const int left = diagram.legend.empty() ? diagram.plot.left : diagram.legend.back().text.right() + kLegendEntryGap;
    const int top = diagram.legend.empty() ? diagram_look::kLegendRow : diagram.legend.back().text.top;
    layoutShelfLegendRow(runs, left, top, diagram.width - kLegendPadding, metrics, out.legend);
}

}  // namespace tarvinel
