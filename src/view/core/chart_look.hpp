// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed look of the chart, in pixels unless said otherwise.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/parameters/sim_state.hpp"
#include "model/run/chart.hpp"

namespace tarvinel {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

enum class SeriesStyle {
    Bars,    // filled bars from y = 0, without outline
    Line,    // straight segments in list order
    Dotted,  // as Line, with a dotted pen
    Marker,  // a filled disc at each point
};

// How a series of the chart is drawn and named in the legend.
struct SeriesLook {
    std::string_view title;
    SeriesStyle style = SeriesStyle::Line;
    Rgb colour;
    int penWidth = 1;
};

// The looks of Series1 to Series4, in the chart's order (the legend's and
// the drawing's): the chart palette's first two colours for the bars and
// the depth line.
inline constexpr std::array<SeriesLook, 4> kSeriesLooks{{
    {"água no sulco", SeriesStyle::Bars, Rgb{68, 102, 163}, 0},
    {"água infiltrada", SeriesStyle::Line, Rgb{243, 156, 53}, 3},
    {"lâmina requerida", SeriesStyle::Dotted, Rgb{0, 128, 0}, 3},
    {"irrigação", SeriesStyle::Marker, Rgb{0, 64, 128}, 1},
}};

// The look of the series at `index` of Chart::series().
[[nodiscard]] constexpr const SeriesLook& seriesLook(std::size_t index) noexcept { return kSeriesLooks.at(index); }

// The legend's title of a series in the run's mode: the water on the
// surface stands in the furrow, or on the border strip.
[[nodiscard]] constexpr std::string_view legendTitle(std::size_t index, Irrigation mode) noexcept
{
    if (index == 0 && mode == Irrigation::Border) return "água na faixa";
    return seriesLook(index).title;
}

// The titles of the chart's axes: the depth above and below the ground
// line, at the top left of the chart; the distance down the run, centred
// below the plot.
inline constexpr std::string_view kDepthAxisTitle = "lâmina (mm)";
inline constexpr std::string_view kDistanceAxisTitle = "distância (m)";

// What the bars of the water on the surface show, said at the bottom right
// of the chart. With the advance typed as p and r they are a sketch, a
// wedge 2 mm high at the head that thins to the front, drawn on the depth
// axis but not measured on it; with the advance computed from the inflow
// they are the depth of the water on the surface, in millimetres.
inline constexpr std::string_view kSketchedBarsNote = "barras: água sobre o solo, altura ilustrativa (sem escala)";
inline constexpr std::string_view kComputedBarsNote = "barras: lâmina de água sobre o solo (mm)";

}  // namespace tarvinel

namespace tarvinel::chart_look {

// The height of a line of text in the window's font, Tahoma 11 pixels high
// with its leading: the layout sizes labels and legend by it, whatever a
// particular font file measures.
inline constexpr int kTextHeight = 13;
inline constexpr int kMarginSidePercent = 3;  // of the chart's width, left and right
inline constexpr int kMarginEndPercent = 4;   // of the chart's height, top and bottom
inline constexpr int kAxisLineWidth = 2;
inline constexpr int kMajorTickLength = 5;        // outward, at every label
inline constexpr int kMinorTickLength = 1;        // one, midway between two labels
inline constexpr int kLabelGap = 2;               // between a tick's end and its label
inline constexpr double kLabelSeparation = 0.10;  // room kept between labels, share of a label
inline constexpr int kBarWidthPercent = 70;       // of a bar's slot
inline constexpr int kMarkerRadius = 8;           // the inflow marker: a disc 16 by 16
inline constexpr int kLegendLeft = 325;
inline constexpr int kLegendTop = 1;
inline constexpr int kLegendPadding = 3;
inline constexpr int kLegendSymbolWidth = 20;
inline constexpr int kLegendSymbolGap = 4;  // symbol to title
inline constexpr int kLegendEntryGap = 10;  // title to the next symbol
// How far beyond the clip rectangle a line may run before it is cut: more
// than half the widest pen, so that no cut end ever shows.
inline constexpr int kLineGuard = 4;

}  // namespace tarvinel::chart_look
