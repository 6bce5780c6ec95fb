// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/operations_map_plot.hpp"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>

#include "core/conversions.hpp"
#include "core/number_format.hpp"
#include "view/qt/qt_convert.hpp"

namespace tarvinel {

namespace {

constexpr int kLeft = 64, kRight = 96, kTop = 24, kBottom = 44;
const QColor kNoValue(200, 200, 200);

// Ten colours from dark blue through green to yellow (viridis, sampled).
constexpr std::array<std::array<int, 3>, kMapBands> kBandColours{{
    {68, 1, 84},
    {72, 40, 120},
    {62, 74, 137},
    {49, 104, 142},
    {38, 130, 142},
    {31, 158, 137},
    {53, 183, 121},
    {109, 205, 89},
    {180, 222, 44},
    {253, 231, 37},
}};

QString numberText(double value, int digits) { return toQString(typedText(value, digits, numberFormat())); }

QString figureText(MapFigure figure, double value)
{
    if (mapFigureIsFraction(figure)) return numberText(100 * value, 3) + QStringLiteral(" %");
    return numberText(value, 3) + QStringLiteral(" mm");
}

// Pixel position of a grid coordinate (index space: 0 .. n - 1), the first
// value at the low end of the axis; a single value sits in the middle.
double along(double index, std::size_t count, double low, double high)
{
    if (count < 2) return 0.5 * (low + high);
    return low + (high - low) * index / static_cast<double>(count - 1);
}

// Axis labels: about six values of the axis, evenly among its indices.
std::vector<std::size_t> labelIndices(std::size_t count)
{
    std::vector<std::size_t> out;
    if (count == 0) return out;
    const std::size_t every = std::max<std::size_t>(1, (count + 5) / 6);
    for (std::size_t i = 0; i < count; i += every) out.push_back(i);
    if (out.back() != count - 1 && count > 1) out.push_back(count - 1);
    return out;
}

}  // namespace

int mapBand(double value, double low, double high) noexcept
{
    if (!(high > low)) return 0;
    const double f = (value - low) / (high - low);
    return std::clamp(static_cast<int>(std::floor(f * kMapBands)), 0, kMapBands - 1);
}

QColor bandColour(int band)
{
    const auto& c = kBandColours.at(static_cast<std::size_t>(std::clamp(band, 0, kMapBands - 1)));
    return QColor(c[0], c[1], c[2]);
}

QRect mapPlotRect(const QRect& area) { return area.adjusted(kLeft, kTop, -kRight, -kBottom); }

std::optional<MapIndex> mapPointAt(const OperationsMap& map, const QRect& area, QPoint at)
{
    const QRect plot = mapPlotRect(area);
    if (map.rows() == 0 || map.columns() == 0 || !plot.contains(at)) return std::nullopt;
    const auto nearest = [](double pos, double low, double high, std::size_t count) -> std::size_t {
        if (count < 2) return 0;
        const double f = (pos - low) / (high - low) * static_cast<double>(count - 1);
        return static_cast<std::size_t>(std::clamp(std::lround(f), 0L, static_cast<long>(count - 1)));
    };
    // Cut-offs left to right, inflows bottom to top.
    const std::size_t column = nearest(at.x(), plot.left(), plot.right(), map.columns());
    const std::size_t row = nearest(at.y(), plot.bottom(), plot.top(), map.rows());
    return MapIndex{row, column};
}

void paintMapPicture(QPainter& painter, const QRect& area, const MapPicture& picture)
{
    painter.save();
    painter.fillRect(area, Qt::white);
    const QRect plot = mapPlotRect(area);
    painter.setPen(Qt::black);

    // The axes' titles.
    painter.drawText(QRect(plot.left(), plot.bottom() + 22, plot.width(), 20), Qt::AlignHCenter | Qt::AlignTop,
                     QStringLiteral("tempo de corte (min)"));
    painter.save();
    painter.translate(area.left() + 4, plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRect(-plot.height() / 2, 0, plot.height(), 18), Qt::AlignHCenter | Qt::AlignTop,
                     QStringLiteral("vazão (L/s)"));
    painter.restore();
    painter.drawText(QRect(plot.left(), area.top() + 2, plot.width(), kTop - 4), Qt::AlignLeft | Qt::AlignVCenter,
                     toQString(mapFigureLabel(picture.figure)));

    const OperationsMap* map = picture.map;
    if (map == nullptr || map->rows() == 0 || map->columns() == 0) {
        painter.drawRect(plot.adjusted(0, 0, -1, -1));
        painter.drawText(plot, Qt::AlignCenter, QStringLiteral("CALCULAR faz o mapa."));
        painter.restore();
        return;
    }
    const std::size_t rows = map->rows(), columns = map->columns();

    // The figure's range over the map.
    double low = INFINITY, high = -INFINITY;
    for (std::size_t i = 0; i < rows; ++i) {
        for (std::size_t j = 0; j < columns; ++j) {
            if (const auto v = map->figure(i, j, picture.figure)) low = std::min(low, *v), high = std::max(high, *v);
        }
    }
    const bool anyValue = low <= high;

    // The bands, pixel by pixel: the four points around a pixel interpolated
    // when all four have a value, grey otherwise; the IRN region hatched
    // where the nearest point meets the requirement.
    // In device pixels, so that the bands stay sharp on a scaled screen.
    const double ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    const int width = std::max(1, static_cast<int>(std::lround(plot.width() * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(plot.height() * ratio)));
    QImage image(width, height, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    for (int y = 0; y < height; ++y) {
        const double fr =
            rows < 2 ? 0 : (1 - static_cast<double>(y) / std::max(1, height - 1)) * static_cast<double>(rows - 1);
        const auto r0 = std::min(static_cast<std::size_t>(fr), rows - 1);
        const std::size_t r1 = std::min(r0 + 1, rows - 1);
        const double tr = fr - static_cast<double>(r0);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double fc =
                columns < 2 ? 0 : static_cast<double>(x) / std::max(1, width - 1) * static_cast<double>(columns - 1);
            const auto c0 = std::min(static_cast<std::size_t>(fc), columns - 1);
            const std::size_t c1 = std::min(c0 + 1, columns - 1);
            const double tc = fc - static_cast<double>(c0);
            const auto v00 = map->figure(r0, c0, picture.figure), v01 = map->figure(r0, c1, picture.figure);
            const auto v10 = map->figure(r1, c0, picture.figure), v11 = map->figure(r1, c1, picture.figure);
            QColor colour = kNoValue;
            if (anyValue && v00 && v01 && v10 && v11) {
                const double v = (1 - tr) * ((1 - tc) * *v00 + tc * *v01) + tr * ((1 - tc) * *v10 + tc * *v11);
                colour = bandColour(mapBand(v, low, high));
            }
            const std::size_t nr = tr < 0.5 ? r0 : r1, nc = tc < 0.5 ? c0 : c1;
            const MapPoint& nearest = map->at(nr, nc);
            if (meetsRequirement(nearest, picture.basis) && (x + y) % 8 < 2) colour = colour.lighter(170);
            line[x] = colour.rgb();
        }
    }
    painter.drawImage(plot.topLeft(), image);

    // The border of the IRN region, cell by cell: a white edge between a
    // point inside and a neighbour outside.
    const auto px = [&](double column) { return along(column, columns, plot.left(), plot.right()); };
    const auto py = [&](double row) { return along(row, rows, plot.bottom(), plot.top()); };
    const auto inside = [&](std::size_t i, std::size_t j) { return meetsRequirement(map->at(i, j), picture.basis); };
    painter.setPen(QPen(Qt::white, 2));
    for (std::size_t i = 0; i < rows; ++i) {
        for (std::size_t j = 0; j < columns; ++j) {
            if (j + 1 < columns && inside(i, j) != inside(i, j + 1)) {
                const double x = px(static_cast<double>(j) + 0.5);
                painter.drawLine(QPointF(x, py(static_cast<double>(i) - 0.5)),
                                 QPointF(x, py(static_cast<double>(i) + 0.5)));
            }
            if (i + 1 < rows && inside(i, j) != inside(i + 1, j)) {
                const double y = py(static_cast<double>(i) + 0.5);
                painter.drawLine(QPointF(px(static_cast<double>(j) - 0.5), y),
                                 QPointF(px(static_cast<double>(j) + 0.5), y));
            }
        }
    }

    // The frame and the axes' values.
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot.adjusted(0, 0, -1, -1));
    for (const std::size_t j : labelIndices(columns)) {
        const double x = px(static_cast<double>(j));
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 4));
        painter.drawText(QRectF(x - 40, plot.bottom() + 5, 80, 16), Qt::AlignHCenter | Qt::AlignTop,
                         numberText(map->cutoff[j], 4));
    }
    for (const std::size_t i : labelIndices(rows)) {
        const double y = py(static_cast<double>(i));
        painter.drawLine(QPointF(plot.left() - 4, y), QPointF(plot.left(), y));
        painter.drawText(QRectF(area.left() + 18, y - 8, plot.left() - area.left() - 24, 16),
                         Qt::AlignRight | Qt::AlignVCenter, numberText(map->Q0[i], 4));
    }

    // The legend: the bands from the least value at the bottom to the greatest.
    const QRect legend(plot.right() + 14, plot.top(), 14, plot.height());
    for (int b = 0; b < kMapBands; ++b) {
        const int top = legend.top() + legend.height() * (kMapBands - 1 - b) / kMapBands;
        const int bottom = legend.top() + legend.height() * (kMapBands - b) / kMapBands;
        painter.fillRect(QRect(legend.left(), top, legend.width(), bottom - top), bandColour(b));
    }
    painter.drawRect(legend.adjusted(0, 0, -1, -1));
    if (anyValue) {
        painter.drawText(QRect(legend.right() + 4, legend.top() - 8, kRight - 20, 16), Qt::AlignLeft,
                         figureText(picture.figure, high));
        painter.drawText(QRect(legend.right() + 4, legend.bottom() - 8, kRight - 20, 16), Qt::AlignLeft,
                         figureText(picture.figure, low));
    }

    // The lesson's point and the best one.
    const auto position = [&](double value, const std::vector<double>& axis, double lowPx,
                              double highPx) -> std::optional<double> {
        if (axis.empty() || value < axis.front() || value > axis.back()) return std::nullopt;
        if (axis.size() < 2) return 0.5 * (lowPx + highPx);
        return lowPx + (highPx - lowPx) * (value - axis.front()) / (axis.back() - axis.front());
    };
    if (picture.lessonQ0 && picture.lessonCutoff) {
        const auto x = position(*picture.lessonCutoff, map->cutoff, plot.left(), plot.right());
        const auto y = position(*picture.lessonQ0, map->Q0, plot.bottom(), plot.top());
        if (x && y) {
            painter.setPen(QPen(QColor(220, 0, 0), 3));
            painter.drawLine(QPointF(*x - 7, *y - 7), QPointF(*x + 7, *y + 7));
            painter.drawLine(QPointF(*x - 7, *y + 7), QPointF(*x + 7, *y - 7));
        }
    }
    if (picture.best) {
        const QPointF at(px(static_cast<double>(picture.best->column)), py(static_cast<double>(picture.best->row)));
        painter.setPen(QPen(Qt::black, 2));
        painter.setBrush(Qt::white);
        painter.drawEllipse(at, 6, 6);
        painter.setBrush(Qt::NoBrush);
    }

    if (picture.stale) {
        painter.fillRect(plot, QColor(255, 255, 255, 150));
        painter.setPen(QColor(150, 0, 0));
        QFont bold = painter.font();
        bold.setBold(true);
        painter.setFont(bold);
        const QString text = QStringLiteral("desatualizado");
        QRect box = painter.fontMetrics().boundingRect(text).adjusted(-8, -3, 8, 3);
        box.moveCenter(QPoint(plot.center().x(), plot.top() + 8 + box.height() / 2));
        painter.fillRect(box, Qt::white);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        painter.drawText(box, Qt::AlignCenter, text);
    }
    painter.restore();
}

void paintSlicePicture(QPainter& painter, const QRect& area, const SlicePicture& picture)
{
    painter.save();
    painter.fillRect(area, Qt::white);
    const QRect plot = area.adjusted(64, 22, -16, -36);
    painter.setPen(Qt::black);
    painter.drawRect(plot.adjusted(0, 0, -1, -1));
    painter.drawText(QRect(plot.left(), area.top() + 2, plot.width(), 18), Qt::AlignLeft | Qt::AlignVCenter,
                     toQString(mapFigureLabel(picture.figure)) + QStringLiteral(" ") + picture.caption);
    painter.drawText(
        QRect(plot.left(), plot.bottom() + 18, plot.width(), 16), Qt::AlignHCenter,
        picture.along == SliceAlong::Inflow ? QStringLiteral("vazão (L/s)") : QStringLiteral("tempo de corte (min)"));
    const MapSlice& s = picture.slice;
    double low = INFINITY, high = -INFINITY;
    for (const auto& v : s.value) {
        if (v) low = std::min(low, *v), high = std::max(high, *v);
    }
    if (s.x.empty() || !(low <= high)) {
        painter.drawText(plot, Qt::AlignCenter, QStringLiteral("sem valores"));
        painter.restore();
        return;
    }
    if (high == low) high = low + 1;
    const double x0 = s.x.front(), x1 = s.x.back() > s.x.front() ? s.x.back() : s.x.front() + 1;
    const auto px = [&](double x) { return plot.left() + (plot.width() - 1) * (x - x0) / (x1 - x0); };
    const auto py = [&](double v) { return plot.bottom() - (plot.height() - 1) * (v - low) / (high - low); };
    painter.drawText(QRectF(area.left(), plot.top() - 8, plot.left() - area.left() - 4, 16), Qt::AlignRight,
                     figureText(picture.figure, high));
    painter.drawText(QRectF(area.left(), plot.bottom() - 8, plot.left() - area.left() - 4, 16), Qt::AlignRight,
                     figureText(picture.figure, low));
    painter.drawText(QRectF(plot.left() - 40, plot.bottom() + 2, 80, 16), Qt::AlignHCenter, numberText(x0, 4));
    painter.drawText(QRectF(plot.right() - 40, plot.bottom() + 2, 80, 16), Qt::AlignHCenter, numberText(s.x.back(), 4));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(31, 119, 180), 2));
    QPainterPath path;
    bool drawing = false;
    for (std::size_t k = 0; k < s.x.size() && k < s.value.size(); ++k) {
        if (!s.value[k]) {
            drawing = false;  // a gap where a point has no value
            continue;
        }
        const QPointF p(px(s.x[k]), py(*s.value[k]));
        if (drawing)
            path.lineTo(p);
        else
            path.moveTo(p);
        drawing = true;
    }
    painter.drawPath(path);
    painter.setBrush(QColor(31, 119, 180));
    for (std::size_t k = 0; k < s.x.size() && k < s.value.size(); ++k) {
        if (s.value[k]) painter.drawEllipse(QPointF(px(s.x[k]), py(*s.value[k])), 2.5, 2.5);
    }
    painter.restore();
}

MapPlotWidget::MapPlotWidget(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(420, 320);
    setCursor(Qt::CrossCursor);
    setToolTip(QStringLiteral("Clique num ponto do mapa para levar a vazão e o tempo de corte às entradas."));
}

void MapPlotWidget::setPicture(const MapPicture& picture)
{
    picture_ = picture;
    update();
}

void MapPlotWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintMapPicture(painter, rect(), picture_);
}

void MapPlotWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || picture_.map == nullptr) return;
    if (const auto index = mapPointAt(*picture_.map, rect(), event->position().toPoint())) emit pointClicked(*index);
}

SlicePlotWidget::SlicePlotWidget(QWidget* parent) : QWidget(parent) { setMinimumSize(420, 160); }

void SlicePlotWidget::setPicture(SlicePicture picture)
{
    picture_ = std::move(picture);
    update();
}

void SlicePlotWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintSlicePicture(painter, rect(), picture_);
}

}  // namespace tarvinel
