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

// More texts than the panel shows in a few runs.
constexpr std::size_t kMaxTexts = 1024;

}  // namespace

bool ShapedTexts::useFont(const QFont& font)
{
    if (font == font_ && !entries_.empty()) return false;
    font_ = font;
    metrics_ = QFontMetrics(font);
    entries_.clear();
    return true;
}

ShapedTexts::Entry& ShapedTexts::entry(std::string_view utf8) const
{
    if (const auto it = entries_.find(utf8); it != entries_.end()) return it->second;
    if (entries_.size() >= kMaxTexts) entries_.clear();
    Entry& e = entries_[std::string(utf8)];
    e.width = metrics_.horizontalAdvance(toQString(utf8));
    return e;
}

int ShapedTexts::textWidth(std::string_view utf8) const { return entry(utf8).width; }

void ShapedTexts::draw(QPainter& painter, PixelRect box, std::string_view utf8)
{
    if (utf8.empty()) return;
    Entry& e = entry(utf8);
    if (!e.prepared) {
        e.shaped = QStaticText(toQString(utf8));
        e.shaped.setTextFormat(Qt::PlainText);
        e.shaped.setPerformanceHint(QStaticText::AggressiveCaching);
        e.shaped.prepare(QTransform(), font_);
        e.prepared = true;
    }
    // A line of the font's height, centred in the box's rows.
    painter.drawStaticText(box.left, box.top + (box.height - metrics_.height()) / 2, e.shaped);
}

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
    const auto draw = [&](const PanelText& t) { texts_.draw(p, t.box, t.text); };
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
        texts_.draw(p, row.label, fittedLabel(i));
        draw(row.current);
        p.setPen(kept);
        draw(row.kept);
    }
    p.restore();
}

}  // namespace tarvinel
