// SPDX-License-Identifier: GPL-3.0-or-later
// Texts in one font, measured and shaped once each, for the painters whose
// texts hardly change from one paint to the next (the diagram's labels, the
// panel's labels and most of its values): shaping them again at every paint
// would cost more than drawing all the rest.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QStaticText>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "view/core/chart_layout.hpp"

class QPainter;

namespace tarvinel {

class ShapedTexts final : public TextMetrics {
public:
    // Holds at most `capacity` texts: one more, as after many zooms or
    // runs, starts it afresh.
    explicit ShapedTexts(std::size_t capacity) : capacity_(capacity) {}

    // Takes the painter's font; forgets everything when it differs, and
    // then says so.
    bool useFont(const QFont& font);
    [[nodiscard]] int textWidth(std::string_view utf8) const override;
    [[nodiscard]] int textHeight() const override { return metrics_.height(); }
    [[nodiscard]] const QFontMetrics& metrics() const noexcept { return metrics_; }
    // Draws a text with its top-left corner at the box's; an empty text
    // draws nothing.
    void draw(QPainter& painter, PixelRect box, std::string_view utf8);

private:
    struct Entry {
        int width = 0;
        QStaticText shaped;  // prepared on its first draw
        bool prepared = false;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    Entry& entry(std::string_view utf8) const;

    std::size_t capacity_;
    QFont font_;
    QFontMetrics metrics_{QFont()};
    mutable std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries_;
};

}  // namespace tarvinel
