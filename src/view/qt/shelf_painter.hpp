// SPDX-License-Identifier: GPL-3.0-or-later
// The runs kept side by side painted over the chart and the diagram, in the
// looks of view/core/shelf_overlay.hpp: each run's lines in its colour and
// dash pattern, and the legend box of their names.
#pragma once

#include <span>
#include <vector>

#include "view/core/shelf_overlay.hpp"

class QPainter;

namespace tarvinel {

// The lines of the runs, `lines[i]` in the look of the run at place i.
void paintShelfLines(QPainter& painter, std::span<const std::vector<PixelPoint>> lines);
// The legend box, its entries a stretch of each run's line and its text.
void paintShelfLegend(QPainter& painter, const ShelfLegend& legend);

}  // namespace tarvinel
