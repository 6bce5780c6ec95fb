// SPDX-License-Identifier: GPL-3.0-or-later
// The runs kept side by side (model/judging/kept_shelf.hpp) drawn over the
// chart and the advance-recession diagram: each run's final infiltrated
// profile over the chart's series, and its advance and recession fronts
// over the diagram's, each run in a colour and a dash pattern of its own,
// with a legend of their names: in the chart, in a box at the bottom right
// of the plot, the corner the profile leaves free in a usual run (it thins
// towards the tail); in the diagram, whose plot the water fills, in its
// legend row after its own entries, as many as fit (the chart names them
// all, each run drawn alike in both). Like the run FIXAR
// PARA COMPARAR keeps, they are an overlay: the chart's and the diagram's
// own layout is exactly as without them, and a picture with no run kept on
// the shelf is unchanged.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "model/judging/kept_shelf.hpp"
#include "view/core/chart_layout.hpp"
#include "view/core/diagram_layout.hpp"

namespace tarvinel {

// How the run at a place on the shelf is drawn: a colour, and a dash
// pattern as lengths in pixels of the layout, dash and gap in turn. The
// first kept run (FIXAR PARA COMPARAR) keeps its thin grey line; these are
// darker and dashed, each pattern told apart from the others at a glance
// and in black and white print.
struct ShelfLook {
    Rgb colour;
    std::array<int, 6> dashes{};  // on, off, on, off, ...; the first `count` are used
    std::size_t count = 0;
};
inline constexpr std::array<ShelfLook, KeptShelf::kCapacity> kShelfLooks{{
    {Rgb{0, 0, 0}, {6, 3}, 2},                  // black, dashes
    {Rgb{150, 0, 150}, {8, 3, 2, 3}, 4},        // purple, dash dot
    {Rgb{0, 115, 115}, {2, 2}, 2},              // teal, dots
    {Rgb{150, 75, 0}, {12, 3, 2, 3, 2, 3}, 6},  // brown, dash dot dot
}};
[[nodiscard]] constexpr const ShelfLook& shelfLook(std::size_t index) noexcept
{
    return kShelfLooks.at(index % kShelfLooks.size());
}
inline constexpr int kShelfPenWidth = 2;  // pixels of the layout

// The legend's text of a run: its name and how it was computed,
// "p 29, r 0,87 (p, r)" or "1,4 L/s, corte 90 min (vazão)".
[[nodiscard]] std::string shelfLegendText(const ShelvedRun& run);

struct ShelfLegendEntry {
    std::size_t run = 0;  // its place on the shelf, for its look
    std::string text;
    PixelRect symbol;  // a short stretch of the run's line
    PixelRect label;
};

struct ShelfLegend {
    PixelRect box;  // white, with a thin border; empty without a run
    std::vector<ShelfLegendEntry> entries;
};

// The legend of `runs` at the bottom right of `plot`, a row a run.
void layoutShelfLegend(std::span<const ShelvedRun> runs, PixelRect plot, const TextMetrics& metrics, ShelfLegend& out);

// The legend of `runs` in a row from column `left` at row `top`, each entry
// a line and the run's name, the entries that would reach past column
// `right` left out; no box.
void layoutShelfLegendRow(std::span<const ShelvedRun> runs, int left, int top, int right, const TextMetrics& metrics,
                          ShelfLegend& out);

// The runs over the chart laid out as `frame`: each profile (depth drawn
// below the ground line, as the chart's own) reduced and clipped as a line
// series.
struct ShelfChartOverlay {
    std::vector<std::vector<PixelPoint>> profiles;  // by place on the shelf
    ShelfLegend legend;
    std::vector<ChartPoint> scratch;  // a run's points as the reduction reads them, reused
};
void layoutShelfOnChart(std::span<const ShelvedRun> runs, const ChartFrame& frame, const TextMetrics& metrics,
                        ShelfChartOverlay& out);

// The runs over the diagram laid out as `diagram`: each run's advance and
// recession fronts on the diagram's axes, clipped to its plot, and the
// legend in its legend row.
struct ShelfDiagramOverlay {
    std::vector<std::vector<PixelPoint>> advances;  // by place on the shelf
    std::vector<std::vector<PixelPoint>> recessions;
    ShelfLegend legend;
    std::vector<ChartPoint> scratch;  // a front's points as the reduction reads them, reused
};
void layoutShelfOnDiagram(std::span<const ShelvedRun> runs, const DiagramGeometry& diagram, const TextMetrics& metrics,
                          ShelfDiagramOverlay& out);

}  // namespace tarvinel
