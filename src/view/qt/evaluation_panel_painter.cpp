// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/qt/evaluation_panel_painter.hpp"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <algorithm>

#include "core/number_format.hpp"
#include "view/qt/qt_convert.hpp"

namespace tarvinel {

namespace {

using namespace panel_look;

// A line of the font's height, centred in the box's rows.
void drawCentred(QPainter& painter, ShapedTexts& texts, PixelRect box, std::string_view utf8)
{
    const int height = texts.textHeight();
    texts.draw(painter, PixelRect{box.left, box.top + (box.height - height) / 2, box.width, height}, utf8);
}

}  // namespace

const std::string& EvaluationPanelPainter::fittedLabel(std::size_t row)
{
    const PanelRow& r = geometry_.rows[row];
    if (labelWidths_[row] != r.label.width) {
        // A label longer than its column ends in an ellipsis; the tooltip
        // gives it whole.
        labels_[row] = texts_.metrics()
                           .elidedText(toQString(figureLabel(r.figure)), Qt::ElideRight, std::max(r.label.width, 0))
                           .toStdString();
        labelWidths_[row] = r.label.width;
    }
    return labels_[row];
}

void EvaluationPanelPainter::paint(QPainter& p, const EvaluationPanelContent& content, QSize size)
{
    if (texts_.useFont(p.font())) labelWidths_.fill(-1);  // fitted again in the new font
    layoutEvaluationPanel(content, size.width(), size.height(), texts_, numberFormat(), geometry_);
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
    const auto draw = [&](const PanelText& t) { drawCentred(p, texts_, t.box, t.text); };
    p.setPen(text);
    draw(g.title);
    p.setPen(toQColor(g.final ? kFinal : kPartial));
    draw(g.status);
    p.setPen(kept);
    draw(g.keptCaption);
    draw(g.keptTimes);
    for (std::size_t b = 0; b < 2; ++b) {
        p.setPen(text);
        draw(g.currentHeaders[b]);
        p.setPen(kept);
        draw(g.keptHeaders[b]);
    }
    for (std::size_t i = 0; i < kFigureCount; ++i) {
        const PanelRow& row = g.rows[i];
        p.setPen(text);
        drawCentred(p, texts_, row.label, fittedLabel(i));
        draw(row.current);
        p.setPen(kept);
        draw(row.kept);
    }
    p.restore();
}

}  // namespace tarvinel
