// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed look of the advance-recession diagram and of a kept run drawn
// over the chart, in pixels unless said otherwise. The diagram shares the
// chart's axes, ticks, label gap and legend spacing (chart_look.hpp).
#pragma once

#include <string_view>

#include "model/run/chart.hpp"
#include "view/core/chart_look.hpp"  // Rgb

namespace tarvinel::diagram_look {

inline constexpr int kBottomMarginPercent = 4;  // of the diagram's height, at the bottom
inline constexpr int kLegendRow = 2;            // the legend row, from the diagram's top edge
inline constexpr int kLegendLeftGap = 6;        // from the plot's left edge to the first entry
inline constexpr int kCaptionMinLeft = 5;       // "tempo (min)" stays this far from the left border
inline constexpr int kPhaseLabelGap = 3;        // from the plot's right edge to a Ti, Td, Tr label
inline constexpr int kPhaseLabelSpacing = 3;    // between stacked Ti, Td, Tr labels, clear of each other's strokes
inline constexpr int kFrontWidth = 2;
inline constexpr int kClockWidth = 2;

inline constexpr Rgb kWater{205, 228, 247};      // water standing on the run: a light water blue
inline constexpr Rgb kAdvance{0, 90, 200};       // the advance front: a clear blue
inline constexpr Rgb kRecession{205, 80, 0};     // the recession front: a clear orange-brown
inline constexpr Rgb kClock{150, 0, 150};        // the clock: purple, used nowhere else
inline constexpr Rgb kPhaseLine{0, 0, 0};        // Ti, Td and Tr: dotted black
inline constexpr Rgb kReference{112, 112, 112};  // a kept run: grey, dashed in the diagram, 4.9 : 1 on white

inline constexpr std::string_view kCaption = "tempo (min)";            // the time axis's title
inline constexpr std::string_view kDistanceCaption = "distância (m)";  // the distance axis's title
inline constexpr std::string_view kAdvanceTitle = "avanço";
inline constexpr std::string_view kRecessionTitle = "recessão";
// The shaded water: at each station, the time water has stood on it so far.
inline constexpr std::string_view kWaterTitle = "tempo de oportunidade";
inline constexpr std::string_view kClockTitle = "tempo atual";
inline constexpr std::string_view kReferenceTitle = "referência";

// Before any tick has left a recession end, the time axis runs to 10 min.
inline constexpr double kFallbackTop = 10;

}  // namespace tarvinel::diagram_look
