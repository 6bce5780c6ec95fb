// SPDX-License-Identifier: GPL-3.0-or-later
// What the pages of the field window write in their result lines: a value
// as it would go into a box, the fits' notes in italics, a refusal in red;
// and a fitted curve sampled for the plot.
#pragma once

#include <QPointF>
#include <QString>
#include <string>
#include <vector>

#include "core/number_format.hpp"
#include "model/field/fit_boxes.hpp"

namespace tarvinel::field_page {

inline QString utf8(const std::string& text) { return QString::fromStdString(text); }

// A value as the results show it: as it would go into a box.
inline QString shown(double value) { return utf8(fittedText(value, numberFormat())); }

inline QString notes(const std::vector<std::string>& lines)
{
    QString out;
    for (const std::string& line : lines) out += QStringLiteral("<br><i>") + utf8(line).toHtmlEscaped() + "</i>";
    return out;
}

// A tooltip of a sentence or more, as rich text, which Qt wraps; a plain
// one runs on in a single line as wide as its text.
inline QString wrappedTip(const QString& text) { return QStringLiteral("<p>") + text.toHtmlEscaped() + "</p>"; }

inline QString refusal(const QString& reason)
{
    return QStringLiteral("<span style='color:#b00000'>") + reason.toHtmlEscaped() + "</span>";
}

// The points (x, f(x)) for x from 0 to xMax in 120 steps.
template <class F>
std::vector<QPointF> sampled(double xMax, F f)
{
    std::vector<QPointF> points;
    for (int i = 0; i <= 120; ++i) {
        const double x = xMax * i / 120;
        points.emplace_back(x, f(x));
    }
    return points;
}

}  // namespace tarvinel::field_page
