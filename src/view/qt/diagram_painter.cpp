// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/qt/diagram_painter.hpp"

#include <QColor>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <array>

#include "view/core/chart_look.hpp"
#include "view/qt/chart_painter.hpp"
#include "view/core/diagram_look.hpp"
#include "view/qt/qt_convert.hpp"
#include "view/qt/shelf_painter.hpp"

namespace tarvinel {

namespace {

using namespace diagram_look;

void drawAxis(QPainter& p, const AxisGeometry& axis, ShapedTexts& texts)
{
    p.fillRect(toQRect(axis.line), Qt::black);
    for (const PixelRect& t : axis.majorTicks) p.fillRect(toQRect(t), Qt::black);
    for (const PixelRect& t : axis.minorTicks) p.fillRect(toQRect(t), Qt::black);
    p.setPen(Qt::black);
    for (const AxisLabel& l : axis.labels) texts.draw(p, l.box, l.text);
}

// Dashes 6 pixels long, 4 apart, for drawThickPolyline. One pixel of the
// layout wide: on a screen of one device pixel a layout pixel that is the
// cosmetic pen of Qt's fast path (a wide dashed pen would go through its
// stroker), and on a scaled screen a pen as wide as a layout pixel, so that
// the offset copies still touch and make one band. The dashes of every copy
// fall on the same stretches.
QPen dashedPen(const QPainter& painter, const QColor& colour, bool layoutScaled)
{
    const bool scaled = layoutPixelScaled(painter, layoutScaled);
    QPen pen(colour, 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setDashPattern({6, 4});
    pen.setCosmetic(!scaled);
    return pen;
}

void drawLegend(QPainter& p, const DiagramGeometry& g, ShapedTexts& texts, bool layoutScaled)
{
    p.setPen(Qt::black);
    texts.draw(p, g.caption, kCaption);
    texts.draw(p, g.distanceCaption, kDistanceCaption);
    for (const DiagramLegendEntry& e : g.legend) {
        const QRect sym = toQRect(e.symbol);
        const int midY = sym.top() + sym.height() / 2;
        switch (e.item) {
        case DiagramItem::Advance:
            p.fillRect(sym.left(), midY - 1, sym.width(), kFrontWidth, toQColor(kAdvance));
            break;
        case DiagramItem::Recession:
            p.fillRect(sym.left(), midY - 1, sym.width(), kFrontWidth, toQColor(kRecession));
            break;
        case DiagramItem::Water: p.fillRect(sym.adjusted(3, 2, -3, -2), toQColor(kWater)); break;
        case DiagramItem::Clock: p.fillRect(sym.left(), midY - 1, sym.width(), kClockWidth, toQColor(kClock)); break;
        case DiagramItem::Reference: {
            const std::array<QPoint, 2> line{QPoint(sym.left(), midY - 1), QPoint(sym.right(), midY - 1)};
            drawThickPolyline(p, line, kFrontWidth, dashedPen(p, toQColor(kReference), layoutScaled));
            break;
        }
        }
        p.setPen(Qt::black);
        texts.draw(p, e.text, e.title);
    }
}

}  // namespace

void DiagramPainter::drawCurve(QPainter& p, const PiecewiseLine& line, bool dashed, const QColor& colour)
{
    for (std::size_t i = 0; i < line.pieceCount(); ++i) {
        points_.clear();
        for (const PixelPoint& q : line.piece(i)) points_.emplace_back(q.x, q.y);
        drawThickPolyline(p, points_, kFrontWidth,
                          dashed ? dashedPen(p, colour, layoutScaled_) : layoutPixelPen(colour));
    }
}

void DiagramPainter::paint(QPainter& p, const DiagramInput& input, const ChartFrame& chart, QSize size,
                           std::span<const ShelvedRun> shelf)
{
    texts_.useFont(p.font());
    layout_.update(input, chart, size.width(), size.height(), texts_);
    const DiagramGeometry& g = layout_.geometry();

    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(0, 0, g.width, g.height), Qt::white);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, g.width - 1, g.height - 1);

    drawLegend(p, g, texts_, layoutScaled_);
    drawAxis(p, g.timeAxis, texts_);
    drawAxis(p, g.distanceAxis, texts_);
    p.setPen(Qt::black);
    for (const PhaseLine& line : g.phases) texts_.draw(p, line.label, line.name);

    p.setClipRect(toQRect(g.clip), p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    // The water in one call: a column each where the fronts slope.
    rects_.clear();
    for (const PixelRect& r : g.water) rects_.push_back(toQRect(r));
    p.setPen(Qt::NoPen);
    p.setBrush(toQColor(kWater));
    p.drawRects(rects_.data(), static_cast<int>(rects_.size()));
    p.setBrush(Qt::NoBrush);
    // Ti, Td and Tr: dotted across the plot, under the fronts.
    p.setPen(QPen(toQColor(kPhaseLine), 1, Qt::DotLine, Qt::FlatCap));
    for (const PhaseLine& line : g.phases) p.drawLine(g.plot.left, line.row, g.plot.right(), line.row);
    const QColor reference = toQColor(kReference);
    drawCurve(p, g.keptAdvance, true, reference);
    drawCurve(p, g.keptRecession, true, reference);
    drawCurve(p, g.advance, false, toQColor(kAdvance));
    drawCurve(p, g.recession, false, toQColor(kRecession));
    if (g.clockRow) p.fillRect(g.plot.left, *g.clockRow, g.plot.width + 1, kClockWidth, toQColor(kClock));
    if (!shelf.empty()) {
        layoutShelfOnDiagram(shelf, g, QtTextMetrics(p.font()), shelf_);
        paintShelfLines(p, shelf_.advances);
        paintShelfLines(p, shelf_.recessions);
    }
    p.restore();
    // The legend in the legend row, outside the plot's clip.
    if (!shelf.empty()) paintShelfLegend(p, shelf_.legend);
}

}  // namespace tarvinel
