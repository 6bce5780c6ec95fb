// The evaluation panel's painter: draws the layout of
// evaluation_panel_layout.hpp onto any QPainter -- the window's panel, an
// image, an SVG or a PDF -- in the chart's look: a white picture in a thin
// border, black texts in the painter's font, the kept run's column in grey,
// "parcial" in the recession's orange-brown and "final" in the required
// depth's green.
#pragma once

#include <QSize>

#include "evaluation_panel_layout.hpp"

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
    EvaluationPanelGeometry geometry_;
};

}  // namespace tarvinel
