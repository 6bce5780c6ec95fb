// SPDX-License-Identifier: GPL-3.0-or-later
// The layouts' plain values as Qt's: a pixel rectangle, a colour, a UTF-8
// text.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <string_view>

#include "view/core/chart_look.hpp"
#include "view/core/pixel_mapping.hpp"

namespace tarvinel {

inline QRect toQRect(PixelRect r) { return QRect(r.left, r.top, r.width, r.height); }
inline QColor toQColor(Rgb c) { return QColor(c.r, c.g, c.b); }
inline QString toQString(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace tarvinel
