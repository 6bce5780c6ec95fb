// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/qt/chart_painter.hpp"

#include <QColor>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QString>
#include <QTransform>
#include <algorithm>

#include "view/core/diagram_look.hpp"
#include "view/qt/qt_convert.hpp"

namespace tarvinel {

int QtTextMetrics::textWidth(std::string_view utf8) const
{
    return metrics_.horizontalAdvance(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

namespace {

using namespace chart_look;

// The pen of a line series, for the legend's short stretch and for the
// dotted line: flat ends, so that the dots stay square.
QPen linePen(const SeriesLook& s)
{
    const bool dotted = s.style == SeriesStyle::Dotted;
    return QPen(toQColor(s.colour), std::max(s.penWidth, 1), dotted ? Qt::DotLine : Qt::SolidLine, Qt::FlatCap,
                Qt::MiterJoin);
}

void drawAxis(QPainter& p, const AxisGeometry& axis)
{
    p.fillRect(toQRect(axis.line), Qt::black);
    for (const PixelRect& t : axis.majorTicks) p.fillRect(toQRect(t), Qt::black);
    for (const PixelRect& t : axis.minorTicks) p.fillRect(toQRect(t), Qt::black);
    p.setPen(Qt::black);
    for (const AxisLabel& l : axis.labels)
        p.drawText(toQRect(l.box), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, toQString(l.text));
}

void drawLegend(QPainter& p, const ChartFrame& f, const ReferenceGeometry* reference)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    const PixelRect box = reference != nullptr ? reference->legendBox : f.legendBox;
    p.drawRect(box.left, box.top, box.width - 1, box.height - 1);
    p.setBrush(Qt::NoBrush);
    for (const LegendEntry& e : f.legend) {
        const SeriesLook& s = *e.look;
        const QRect sym = toQRect(e.symbol);
        const int midY = sym.top() + sym.height() / 2;
        switch (s.style) {
        case SeriesStyle::Bars: p.fillRect(sym.adjusted(3, 2, -3, -2), toQColor(s.colour)); break;
        case SeriesStyle::Line:
        case SeriesStyle::Dotted:
            p.setPen(linePen(s));
            p.drawLine(sym.left(), midY, sym.right(), midY);
            break;
        case SeriesStyle::Marker:
            p.setPen(linePen(s));
            p.drawLine(sym.left(), midY, sym.right(), midY);
            p.setPen(Qt::NoPen);
            p.setBrush(toQColor(s.colour));
            p.drawEllipse(QPoint(sym.left() + sym.width() / 2, midY), 4, 4);
            p.setBrush(Qt::NoBrush);
            break;
        }
        p.setPen(Qt::black);
        p.drawText(toQRect(e.text), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, toQString(e.title));
    }
    if (reference != nullptr) {
        const QRect sym = toQRect(reference->symbol);
        const int midY = sym.top() + sym.height() / 2;
        p.setPen(QPen(toQColor(diagram_look::kReference), 1));
        p.drawLine(sym.left(), midY, sym.right(), midY);
        p.setPen(Qt::black);
        p.drawText(toQRect(reference->text), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                   QString::fromUtf8(diagram_look::kReferenceTitle.data(),
                                     static_cast<qsizetype>(diagram_look::kReferenceTitle.size())));
    }
}

}  // namespace

void ChartPainter::paint(QPainter& p, const Chart& chart, QSize size, const ChartReference* reference)
{
    const QtTextMetrics metrics(p.font());
    layout_.update(chart, size.width(), size.height(), metrics);
    const ChartFrame& f = layout_.frame();
    if (reference != nullptr) layoutReference(f, *reference, metrics, reference_);

    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(0, 0, f.width, f.height), Qt::white);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, f.width - 1, f.height - 1);

    drawLegend(p, f, reference != nullptr ? &reference_ : nullptr);
    drawAxis(p, f.bottomAxis);
    drawAxis(p, f.leftAxis);
    p.setPen(Qt::black);
    p.drawText(toQRect(f.depthTitle), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, toQString(kDepthAxisTitle));
    p.drawText(toQRect(f.distanceTitle), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
               toQString(kDistanceAxisTitle));
    if (!f.barsNote.empty()) {
        p.setPen(toQColor(diagram_look::kReference));
        p.drawText(toQRect(f.barsNoteBox), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, toQString(f.barsNote));
        p.setPen(Qt::black);
    }

    p.setClipRect(toQRect(f.clip), p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    for (const SeriesGeometry& g : layout_.series()) {
        const SeriesLook& s = *g.look;
        const QColor colour = toQColor(s.colour);
        for (const PixelRect& r : g.bars) p.fillRect(toQRect(r), colour);
        if (g.line.size() > 1) {
            points_.clear();
            for (const PixelPoint& q : g.line) points_.emplace_back(q.x, q.y);
            if (s.style == SeriesStyle::Dotted) {
                p.setPen(linePen(s));
                p.setBrush(Qt::NoBrush);
                p.drawPolyline(points_.data(), static_cast<int>(points_.size()));
            } else {
                drawThickPolyline(p, points_, std::max(s.penWidth, 1), layoutPixelPen(colour));
            }
        }
        if (!g.discs.empty()) {
            for (const PixelPoint& c : g.discs)
                for (const PixelRect& row : markerDisc(c)) p.fillRect(toQRect(row), colour);
        }
    }
    // The kept run over the four series: a thin line, one pixel of the
    // layout wide (on a scaled screen as many device pixels as that takes).
    if (reference != nullptr && reference_.line.size() > 1) {
        points_.clear();
        for (const PixelPoint& q : reference_.line) points_.emplace_back(q.x, q.y);
        QPen pen(toQColor(diagram_look::kReference), 1);
        pen.setCosmetic(!layoutPixelScaled(p, layoutScaled_));
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(points_.data(), static_cast<int>(points_.size()));
    }
    p.restore();
}

bool layoutPixelScaled(const QPainter& painter, bool layoutScaled)
{
    return layoutScaled || (painter.device() != nullptr && painter.device()->devicePixelRatioF() != 1.0);
}

QPen layoutPixelPen(const QColor& colour)
{
    QPen pen(colour, 1);
    pen.setCosmetic(false);
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

void drawThickPolyline(QPainter& painter, std::span<const QPoint> points, int width, const QPen& pen)
{
    if (points.size() < 2 || width < 1) return;
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QTransform base = painter.transform();
    const int from = -(width - 1) / 2;
    for (int dx = from; dx < from + width; ++dx) {
        for (int dy = from; dy < from + width; ++dy) {
            painter.setTransform(QTransform(base).translate(dx, dy));
            painter.drawPolyline(points.data(), static_cast<int>(points.size()));
        }
    }
    painter.setTransform(base);
}

}  // namespace tarvinel
