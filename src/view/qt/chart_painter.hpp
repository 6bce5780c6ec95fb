// SPDX-License-Identifier: GPL-3.0-or-later
// The chart painter: draws a chart's data (chart.hpp) with the layout of
// chart_layout.hpp onto any QPainter -- a widget, a QImage, an SVG or a PDF
// -- so that a test can render the chart into an image and look at single
// pixels, and an exported picture is what the window shows.
#pragma once

#include <QFontMetrics>
#include <QPoint>
#include <QSize>
#include <span>
#include <string_view>
#include <vector>

#include "model/run/chart.hpp"
#include "view/core/chart_layout.hpp"
#include "view/core/chart_reference.hpp"

class QColor;
class QPainter;
class QPen;

namespace tarvinel {

// Draws a chart onto any painter, keeping its buffers between paints: once
// the series have reached their usual length, a paint allocates nothing
// per point. The order is the chart's: background and border, legend, axes
// with ticks and labels, then Series1 to Series4, each over the ones
// before it, clipped to the plot rectangle widened by a pixel above and
// below. A kept run given as `reference` is drawn over them as a thin grey
// line, with a fifth legend entry after the four; without one the chart is
// exactly as it always is.
class ChartPainter {
public:
    void paint(QPainter& painter, const Chart& chart, QSize size, const ChartReference* reference = nullptr);
    // Whether the painter's own transformation shows a pixel of the layout
    // larger than a pixel of its device (a widget that scales its picture
    // up), where the device has no pixel ratio that says so. Off by default.
    void setLayoutScaled(bool scaled) noexcept { layoutScaled_ = scaled; }
    // Whether the depth range widens to show the whole profile
    // (paintedMinimum of chart_layout.hpp). Off by default.
    void setFitDepth(bool fit) noexcept { layout_.setFitDepth(fit); }
    // The run's mode, which names the water on the surface in the legend.
    void setIrrigation(Irrigation mode) noexcept { layout_.setIrrigation(mode); }
    void setComputedAdvance(bool computed) noexcept { layout_.setComputedAdvance(computed); }
    // The layout of the last paint.
    [[nodiscard]] const ChartLayout& layout() const noexcept { return layout_; }
    // The kept run's geometry of the last paint that had one.
    [[nodiscard]] const ReferenceGeometry& referenceGeometry() const noexcept { return reference_; }

private:
    ChartLayout layout_;
    ReferenceGeometry reference_;
    std::vector<QPoint> points_;
    bool layoutScaled_ = false;
};

// Whether a pixel of the layout is more than one pixel of `painter`'s
// device: the device's pixel ratio, or `layoutScaled` (see
// ChartPainter::setLayoutScaled). A one-pixel line is then drawn with a pen
// one layout pixel wide, not with the device's one-pixel cosmetic pen.
[[nodiscard]] bool layoutPixelScaled(const QPainter& painter, bool layoutScaled);

// Strokes a polyline `width` pixels thick as a width x width square swept
// along its one-pixel path: the path drawn with `pen` once for every offset
// of the square. A wide QPen would round the ends and joins, but its
// stroker grows costly on the dense zigzag of a long reduced series; this
// costs `width` squared cheap passes at any density. `pen` is one pixel of
// the layout wide: layoutPixelPen for a solid line, a dashed pen of the
// same width for a dashed one.
void drawThickPolyline(QPainter& painter, std::span<const QPoint> points, int width, const QPen& pen);

// A solid pen one pixel of the layout wide, not one of the device: on a
// screen scaled by 1.5 or 2 the copies of drawThickPolyline then still
// touch and make one band.
[[nodiscard]] QPen layoutPixelPen(const QColor& colour);

// Text sizes in a Qt font, for the layout.
class QtTextMetrics final : public TextMetrics {
public:
    explicit QtTextMetrics(const QFont& font) : metrics_(font) {}
    [[nodiscard]] int textWidth(std::string_view utf8) const override;
    [[nodiscard]] int textHeight() const override { return metrics_.height(); }

private:
    QFontMetrics metrics_;
};

}  // namespace tarvinel
