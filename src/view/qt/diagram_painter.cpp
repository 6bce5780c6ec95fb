#include "diagram_painter.hpp"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QString>
#include <string_view>

#include "chart_look.hpp"
#include "chart_painter.hpp"
#include "diagram_look.hpp"

namespace tarvinel {

namespace {

using namespace diagram_look;

QRect toQRect(PixelRect r) { return QRect(r.left, r.top, r.width, r.height); }
QColor toQColor(Rgb c) { return QColor(c.r, c.g, c.b); }
QString toQString(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

void drawText(QPainter& p, PixelRect box, std::string_view text)
{
    p.drawText(toQRect(box), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, toQString(text));
}

void drawAxis(QPainter& p, const AxisGeometry& axis)
{
    p.fillRect(toQRect(axis.line), Qt::black);
    for (const PixelRect& t : axis.majorTicks) p.fillRect(toQRect(t), Qt::black);
    for (const PixelRect& t : axis.minorTicks) p.fillRect(toQRect(t), Qt::black);
    p.setPen(Qt::black);
    for (const AxisLabel& l : axis.labels) drawText(p, l.box, l.text);
}

QPen dashedPen(const QColor& colour, int width)
{
    return QPen(colour, width, Qt::DashLine, Qt::FlatCap, Qt::MiterJoin);
}

void drawLegend(QPainter& p, const DiagramGeometry& g)
{
    p.setPen(Qt::black);
    drawText(p, g.caption, kCaption);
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
        case DiagramItem::Reference:
            p.setPen(dashedPen(toQColor(kReference), kFrontWidth));
            p.drawLine(sym.left(), midY, sym.right(), midY);
            break;
        }
        p.setPen(Qt::black);
        drawText(p, e.text, e.title);
    }
}

}  // namespace

void DiagramPainter::drawCurve(QPainter& p, const PiecewiseLine& line, bool dashed, const QColor& colour)
{
    for (std::size_t i = 0; i < line.pieceCount(); ++i) {
        points_.clear();
        for (const PixelPoint& q : line.piece(i)) points_.emplace_back(q.x, q.y);
        if (points_.size() < 2) continue;
        if (dashed) {
            p.setPen(dashedPen(colour, kFrontWidth));
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(points_.data(), static_cast<int>(points_.size()));
        } else {
            drawThickPolyline(p, points_, kFrontWidth, colour);
        }
    }
}

void DiagramPainter::paint(QPainter& p, const DiagramInput& input, const ChartFrame& chart, QSize size)
{
    layout_.update(input, chart, size.width(), size.height(), QtTextMetrics(p.font()));
    const DiagramGeometry& g = layout_.geometry();

    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(0, 0, g.width, g.height), Qt::white);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, g.width - 1, g.height - 1);

    drawLegend(p, g);
    drawAxis(p, g.timeAxis);
    drawAxis(p, g.distanceAxis);
    p.setPen(Qt::black);
    for (const PhaseLine& line : g.phases) drawText(p, line.label, line.name);

    p.setClipRect(toQRect(g.clip), p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    const QColor water = toQColor(kWater);
    for (const PixelRect& r : g.water) p.fillRect(toQRect(r), water);
    // Ti, Td and Tr: dotted across the plot, under the fronts.
    p.setPen(QPen(toQColor(kPhaseLine), 1, Qt::DotLine, Qt::FlatCap));
    for (const PhaseLine& line : g.phases) p.drawLine(g.plot.left, line.row, g.plot.right(), line.row);
    const QColor reference = toQColor(kReference);
    drawCurve(p, g.keptAdvance, true, reference);
    drawCurve(p, g.keptRecession, true, reference);
    drawCurve(p, g.advance, false, toQColor(kAdvance));
    drawCurve(p, g.recession, false, toQColor(kRecession));
    if (g.clockRow) p.fillRect(g.plot.left, *g.clockRow, g.plot.width + 1, kClockWidth, toQColor(kClock));
    p.restore();
}

}  // namespace tarvinel
