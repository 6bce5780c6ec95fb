// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/qt/shaped_texts.hpp"

#include <QPainter>
#include <QTransform>

#include "view/qt/qt_convert.hpp"

namespace tarvinel {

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
    if (entries_.size() >= capacity_) entries_.clear();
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
    painter.drawStaticText(box.left, box.top, e.shaped);
}

}  // namespace tarvinel
