// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/qt/shelf_painter.hpp"

#include <QList>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <array>

#include "view/qt/qt_convert.hpp"

namespace tarvinel {

namespace {

// The run's pen: kShelfPenWidth pixels of the layout wide, so that it scales
// with the picture as the chart's own lines do, its dash pattern given in
// pixels of the layout (Qt counts a pattern in pen widths).
QPen shelfPen(std::size_t run)
{
    const ShelfLook& look = shelfLook(run);
    QPen pen(toQColor(look.colour), kShelfPenWidth);
    pen.setCosmetic(false);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    QList<qreal> pattern;
    for (std::size_t i = 0; i < look.count; ++i) pattern.push_back(look.dashes.at(i) / qreal(kShelfPenWidth));
    pen.setDashPattern(pattern);
    return pen;
}

}  // namespace

void paintShelfLines(QPainter& p, std::span<const std::vector<PixelPoint>> lines)
{
    std::vector<QPoint> points;
    p.save();
    p.setBrush(Qt::NoBrush);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].size() < 2) continue;
        points.clear();
        for (const PixelPoint& q : lines[i]) points.emplace_back(q.x, q.y);
        p.setPen(shelfPen(i));
        p.drawPolyline(points.data(), static_cast<int>(points.size()));
    }
    p.restore();
}

void paintShelfLegend(QPainter& p, const ShelfLegend& legend)
{
    if (legend.entries.empty()) return;
    p.save();
    if (legend.box.width > 0) {
        p.setBrush(Qt::white);
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(toQRect(legend.box).adjusted(0, 0, -1, -1));
    }
    p.setBrush(Qt::NoBrush);
    for (const ShelfLegendEntry& e : legend.entries) {
        const QRect symbol = toQRect(e.symbol);
        const int y = symbol.center().y();
        p.setPen(shelfPen(e.run));
        p.drawLine(symbol.left(), y, symbol.right(), y);
        p.setPen(Qt::black);
        p.drawText(toQRect(e.label), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, toQString(e.text));
    }
    p.restore();
}

}  // namespace tarvinel
