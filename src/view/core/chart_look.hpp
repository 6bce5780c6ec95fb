// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed look of the chart, in pixels unless said otherwise.
#pragma once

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
