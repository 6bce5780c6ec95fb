// SPDX-License-Identifier: GPL-3.0-or-later
// The picture of a lesson: the part of the window right of the parameter
// boxes -- the evaluation panel at the top right, the chart below it and
// the advance-recession diagram below the chart -- each at its own place
// and pixel size in the window, drawn by the painters the window uses. So
// the chart, the diagram and the panel of an exported picture are, pixel
// for pixel, what the window shows of the same state at a scale of 1. The
// free corner at the top left, where the window has its output boxes,
// names the mode, the parameters and the times as the boxes show them, so
// that a slide tells what it shows.
#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "view/qt/chart_painter.hpp"
#include "view/qt/diagram_painter.hpp"
#include "view/qt/evaluation_panel_painter.hpp"
#include "model/lesson_source.hpp"

class QPainter;

namespace tarvinel {

// Where the pieces of the picture stand in the window, in its pixels.
namespace lesson_places {
inline constexpr QRect kChart{207, 145, 951, 390};
inline constexpr QRect kDiagram{207, 545, 951, 170};  // below the chart, on its columns
inline constexpr QRect kPanel{600, 5, 630, 135};      // right of the output boxes, above the chart
// The window's part that the picture shows: from the chart's left edge
// and the panel's top to the panel's right edge and the diagram's bottom.
inline constexpr QRect kArea{207, 5, 1023, 710};
}  // namespace lesson_places

// Draws the picture; keeps the painters' buffers from one picture to the
// next, so that the frames of a recording cost the drawing alone.
class LessonPicture {
public:
    static constexpr QSize kSize = lesson_places::kArea.size();

    // Draws onto `painter` in the picture's own pixels, (0, 0) at the top
    // left of the area, every text in `font`.
    void paint(QPainter& painter, const LessonSource& source, const QFont& font);
    // The picture at a device pixel ratio of 1, opaque.
    [[nodiscard]] QImage image(const LessonSource& source, const QFont& font);

    // Where a piece of the window stands in the picture.
    [[nodiscard]] static constexpr QPoint inPicture(const QRect& place) noexcept
    {
        return place.topLeft() - lesson_places::kArea.topLeft();
    }

    // The chart, the diagram and the panel on their own, each at its own
    // size with (0, 0) at its top left: for a page that places them apart.
    void paintChart(QPainter& painter, const LessonSource& source);
    void paintDiagram(QPainter& painter, const LessonSource& source);
    void paintPanel(QPainter& painter, const LessonSource& source);

private:
    ChartPainter chart_;
    DiagramPainter diagram_;
    EvaluationPanelPainter panel_;
};

}  // namespace tarvinel
