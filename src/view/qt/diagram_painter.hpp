// SPDX-License-Identifier: GPL-3.0-or-later
// The advance-recession diagram's painter: draws the layout of
// diagram_layout.hpp onto any QPainter -- a widget, a QImage, an SVG or a
// PDF -- in the chart's look: a white picture in a thin border, black axes,
// labels in the painter's font. The water standing on the run is shaded in
// a light water blue, the advance and recession fronts are drawn in clear
// colours, the clock as a purple line; a kept run's fronts are dashed grey.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

#include "view/core/chart_layout.hpp"
#include "view/core/diagram_layout.hpp"
#include "view/core/shelf_overlay.hpp"
#include <span>
#include "view/qt/shaped_texts.hpp"

class QColor;
class QPainter;

namespace tarvinel {

// Keeps its buffers between paints: once it has painted at its usual size,
// a paint allocates nothing per column.
class DiagramPainter {
public:
    // Draws the diagram of `input` into a picture of `size`, on the columns
    // of the chart laid out as `chart` (the frame of the chart's paint at
    // the same moment; the diagram is meant to stand at the chart's left).
    // The runs kept side by side (`shelf`) are drawn over it with their
    // legend (view/core/shelf_overlay.hpp).
    void paint(QPainter& painter, const DiagramInput& input, const ChartFrame& chart, QSize size,
               std::span<const ShelvedRun> shelf = {});
    [[nodiscard]] const ShelfDiagramOverlay& shelfOverlay() const noexcept { return shelf_; }
    // As ChartPainter::setLayoutScaled: the painter shows a layout pixel
    // larger than a device pixel. Off by default.
    void setLayoutScaled(bool scaled) noexcept { layoutScaled_ = scaled; }
    // The layout of the last paint.
    [[nodiscard]] const DiagramLayout& layout() const noexcept { return layout_; }

private:
    void drawCurve(QPainter& painter, const PiecewiseLine& line, bool dashed, const QColor& colour);

    DiagramLayout layout_;
    ShelfDiagramOverlay shelf_;
    ShapedTexts texts_{256};  // more texts than any diagram shows at once
    std::vector<QPoint> points_;
    std::vector<QRect> rects_;
    bool layoutScaled_ = false;
};

}  // namespace tarvinel
