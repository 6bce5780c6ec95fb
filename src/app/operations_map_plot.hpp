// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the operations map window: the map of one figure over
// the grid of inflows (vertical axis, "vazão (L/s)") by cut-offs
// (horizontal axis, "tempo de corte (min)") as filled contour bands -- the
// figure interpolated bilinearly between the four points around each pixel
// and coloured by the band of ten it falls in, from the least value on the
// map (dark blue) to the greatest (yellow) -- with a legend of the bands,
// the IRN region hatched, the best point (a white circle) and the lesson's
// current inflow and cut-off (a red cross) marked; and the slice, one figure
// against the inflow or the cut-off, as a line through its points. A point
// without a value is left grey, and the bands around it too.
//
// Each is painted onto any QPainter (the widget, the PNG) by one function.
#pragma once

#include <QRect>
#include <QWidget>
#include <functional>
#include <optional>

#include "model/operations/operations_map.hpp"

namespace tarvinel {

inline constexpr int kMapBands = 10;

// What the map picture shows.
struct MapPicture {
    const OperationsMap* map = nullptr;  // nothing computed yet: an empty frame
    MapFigure figure = MapFigure::ApplicationEfficiency;
    std::optional<MapIndex> best;
    std::optional<double> lessonQ0;                           // L/s, the lesson's current point, when it reads
    std::optional<double> lessonCutoff;                       // min
    bool stale = false;                                       // the lesson changed since: greyed, "desatualizado"
    RequirementBasis basis = RequirementBasis::LeastWatered;  // what the hatched region asks
};

// The band of `value` between `low` and `high` (0 to kMapBands - 1); 0 when
// they are equal.
[[nodiscard]] int mapBand(double value, double low, double high) noexcept;
// The colour of a band.
[[nodiscard]] QColor bandColour(int band);

// The plot's rectangle inside `area`, leaving room for the axes and the legend.
[[nodiscard]] QRect mapPlotRect(const QRect& area);
// The grid point nearest to the pixel `at` of the plot in `area`, or none
// outside the plot or without a map.
[[nodiscard]] std::optional<MapIndex> mapPointAt(const OperationsMap& map, const QRect& area, QPoint at);

void paintMapPicture(QPainter& painter, const QRect& area, const MapPicture& picture);

struct SlicePicture {
    MapSlice slice;
    MapFigure figure = MapFigure::ApplicationEfficiency;
    SliceAlong along = SliceAlong::Inflow;
    QString caption;  // what is held fixed ("no corte de 120 min")
};
void paintSlicePicture(QPainter& painter, const QRect& area, const SlicePicture& picture);

// The map's widget: paints the picture and reports the grid point clicked.
class MapPlotWidget final : public QWidget {
    Q_OBJECT

public:
    explicit MapPlotWidget(QWidget* parent);
    void setPicture(const MapPicture& picture);
    [[nodiscard]] const MapPicture& picture() const noexcept { return picture_; }

signals:
    void pointClicked(MapIndex index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    MapPicture picture_;
};

class SlicePlotWidget final : public QWidget {
    Q_OBJECT

public:
    explicit SlicePlotWidget(QWidget* parent);
    void setPicture(SlicePicture picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SlicePicture picture_;
};

}  // namespace tarvinel
