// SPDX-License-Identifier: GPL-3.0-or-later
// The evaluation panel's painter: draws the layout of
// evaluation_panel_layout.hpp onto any QPainter -- the window's panel, an
// image, an SVG or a PDF -- in the chart's look: a white picture in a thin
// border, black texts in the painter's font, the kept run's column in grey,
// "parcial" in the recession's orange-brown and "final" in the required
// depth's green.
#pragma once

#include <QSize>
#include <array>
#include <string>

#include "view/core/evaluation_panel_layout.hpp"
#include "view/qt/shaped_texts.hpp"

class QPainter;

namespace tarvinel {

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
    ShapedTexts texts_{1024};                       // more texts than the panel shows in a few runs
    std::array<std::string, kFigureCount> labels_;  // shortened to the width below
    std::array<int, kFigureCount> labelWidths_{};   // the column widths the labels were fitted to
};

}  // namespace tarvinel
