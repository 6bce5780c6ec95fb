// SPDX-License-Identifier: GPL-3.0-or-later
// The evaluation panel's painter: draws the layout of
// evaluation_panel_layout.hpp onto any QPainter -- the window's panel, an
// image, an SVG or a PDF -- in the chart's look: a white picture in a thin
// border, black texts in the painter's font, the kept run's column in grey,
// "parcial" in the recession's orange-brown and "final" in the required
// depth's green.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QSize>
#include <QStaticText>
#include <QString>
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

#include "view/core/evaluation_panel_layout.hpp"

class QPainter;

namespace tarvinel {

// Texts in one font, measured and shaped once each: the panel's labels
// never change, and most of its values stay the same from one tick to the
// next, so shaping them at every paint would cost more than all the rest.
// A change of font, or more texts than a few runs show, starts it afresh.
class ShapedTexts final : public TextMetrics {
public:
    // Takes the painter's font; forgets everything when it differs, and
    // then says so.
    bool useFont(const QFont& font);
    [[nodiscard]] int textWidth(std::string_view utf8) const override;
    [[nodiscard]] int textHeight() const override { return metrics_.height(); }
    [[nodiscard]] const QFontMetrics& metrics() const noexcept { return metrics_; }
    // Draws a text with its top-left corner at the box's.
    void draw(QPainter& painter, PixelRect box, std::string_view utf8);

private:
    struct Entry {
        int width = 0;
        QStaticText shaped;
        bool prepared = false;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    Entry& entry(std::string_view utf8) const;

    QFont font_;
    QFontMetrics metrics_{QFont()};
    mutable std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries_;
};

class EvaluationPanelPainter {
public:
    // Draws the panel of `content` into a picture of `size`, the values
    // written with the process-wide number format.
    void paint(QPainter& painter, const EvaluationPanelContent& content, QSize size);
    // The layout of the last paint.
    [[nodiscard]] const EvaluationPanelGeometry& geometry() const noexcept { return geometry_; }

private:
    // The label of a row as drawn: whole, or shortened to its column.
    const std::string& fittedLabel(std::size_t row);

    EvaluationPanelGeometry geometry_;
    ShapedTexts texts_;
    std::array<std::string, kFigureCount> labels_;  // shortened to the width below
    std::array<int, kFigureCount> labelWidths_{};   // the column widths the labels were fitted to
};

}  // namespace tarvinel
