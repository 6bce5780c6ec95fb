#include "evaluation_panel_painter.hpp"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QString>
#include <algorithm>

#include "chart_painter.hpp"
#include "number_format.hpp"

namespace tarvinel {

namespace {

using namespace panel_look;

QRect toQRect(PixelRect r) { return QRect(r.left, r.top, r.width, r.height); }
QColor toQColor(Rgb c) { return QColor(c.r, c.g, c.b); }
QString toQString(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

void drawText(QPainter& p, const PanelText& t)
{
    if (t.text.empty()) return;
    p.drawText(toQRect(t.box), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, toQString(t.text));
}

}  // namespace

void EvaluationPanelPainter::paint(QPainter& p, const EvaluationPanelContent& content, QSize size)
{
    const QFontMetrics metrics(p.font());
    layoutEvaluationPanel(content, size.width(), size.height(), QtTextMetrics(p.font()), numberFormat(), geometry_);
    const EvaluationPanelGeometry& g = geometry_;

    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(0, 0, g.width, g.height), Qt::white);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, g.width - 1, g.height - 1);
    p.fillRect(toQRect(g.divider), toQColor(kDivider));

    const QColor text = toQColor(kText);
    const QColor kept = toQColor(kKeptText);
    p.setPen(text);
    drawText(p, g.title);
    p.setPen(toQColor(g.final ? kFinal : kPartial));
    drawText(p, g.status);
    p.setPen(kept);
    drawText(p, g.keptCaption);
    for (std::size_t b = 0; b < 2; ++b) {
        p.setPen(text);
        drawText(p, g.currentHeaders[b]);
        p.setPen(kept);
        drawText(p, g.keptHeaders[b]);
    }
    for (const PanelRow& row : g.rows) {
        p.setPen(text);
        // A label longer than its column ends in an ellipsis; the tooltip
        // gives it whole.
        const QString label =
            metrics.elidedText(toQString(figureLabel(row.figure)), Qt::ElideRight, std::max(row.label.width, 0));
        p.drawText(toQRect(row.label), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, label);
        drawText(p, row.current);
        p.setPen(kept);
        drawText(p, row.kept);
    }
    p.restore();
}

}  // namespace tarvinel
