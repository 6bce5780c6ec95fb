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
#include "model/lesson/lesson_source.hpp"

class QPainter;

namespace tarvinel {

// Where the pieces of the picture stand in the window, in its pixels: the
// caller's, who knows the window's layout. Each piece is drawn at its size.
struct PicturePlaces {
    QRect chart;
    QRect diagram;  // below the chart, on its columns
    QRect panel;    // right of the output boxes, above the chart

    // The window's part that the picture shows: from the chart's left edge
    // and the panel's top to the panel's right edge and the diagram's bottom.
    [[nodiscard]] constexpr QRect area() const noexcept
    {
        return QRect(QPoint(chart.left(), panel.top()), QPoint(panel.right(), diagram.bottom()));
    }
};

// Draws the picture; keeps the painters' buffers from one picture to the
// next, so that the frames of a recording cost the drawing alone.
class LessonPicture {
public:
    // The chart is painted with its depth range widened to the whole
    // profile, as the window paints it until the user zooms.
    explicit LessonPicture(const PicturePlaces& places) : places_(places) { chart_.setFitDepth(true); }

    [[nodiscard]] const PicturePlaces& places() const noexcept { return places_; }
    // The picture's size: the area's.
    [[nodiscard]] QSize size() const noexcept { return places_.area().size(); }

    // Draws onto `painter` in the picture's own pixels, (0, 0) at the top
    // left of the area, every text in `font`.
    void paint(QPainter& painter, const LessonSource& source, const QFont& font);
    // The picture at a device pixel ratio of 1, opaque.
    [[nodiscard]] QImage image(const LessonSource& source, const QFont& font);

    // Where a piece of the window stands in the picture.
    [[nodiscard]] QPoint inPicture(const QRect& place) const noexcept
    {
        return place.topLeft() - places_.area().topLeft();
    }

    // The chart, the diagram and the panel on their own, each at its own
    // size with (0, 0) at its top left: for a page that places them apart.
    void paintChart(QPainter& painter, const LessonSource& source);
    void paintDiagram(QPainter& painter, const LessonSource& source);
    void paintPanel(QPainter& painter, const LessonSource& source);

private:
    PicturePlaces places_;
    ChartPainter chart_;
    DiagramPainter diagram_;
    EvaluationPanelPainter panel_;
};

}  // namespace tarvinel
