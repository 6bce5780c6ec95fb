// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fit_plot.hpp"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "core/number_format.hpp"
#include "model/field/fit_boxes.hpp"

namespace tarvinel {

namespace {

// A round upper end for an axis, a little above the farthest point: 1,
// 1.5, 2, 2.5, 3, 4, 5, 6 or 8 times a power of ten (a 300 m run ends at
// 300, not 500).
double niceCeiling(double value)
{
    if (!(value > 0)) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (const double step : {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0}) {
        if (step * power >= value) return step * power;
    }
    return 10 * power;
}

// In the boxes' number format.
QString label(double value) { return QString::fromStdString(fittedText(value, numberFormat())); }

// How many of `points` the legend's box would hide.
int hidden(const QRectF& box, const std::vector<QPointF>& points, const std::function<QPointF(QPointF)>& toPlot)
{
    return static_cast<int>(
        std::count_if(points.begin(), points.end(), [&](QPointF p) { return box.contains(toPlot(p)); }));
}

}  // namespace

FitPlot::FitPlot(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(360, 300);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

void FitPlot::setData(QString xTitle, QString yTitle, std::vector<QPointF> readings, std::vector<Curve> curves,
                      std::vector<QPointF> residuals, std::vector<Dots> moreReadings)
{
    xTitle_ = std::move(xTitle);
    yTitle_ = std::move(yTitle);
    readings_ = std::move(readings);
    curves_ = std::move(curves);
    residuals_ = std::move(residuals);
    moreReadings_ = std::move(moreReadings);
    update();
}

void FitPlot::setReadingsName(QString name)
{
    readingsName_ = std::move(name);
    update();
}

void FitPlot::setShowsResiduals(bool shows)
{
    showsResiduals_ = shows;
    update();
}

void FitPlot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics(font());
    const int line = metrics.height();
    // The plot above, the residuals below it on the same columns.
    const int left = metrics.horizontalAdvance(QStringLiteral("00000")) + line + 6;
    const int right = width() - 12;
    const int residualHeight = std::max(50, height() / 4);
    const QRect main(QPoint(left, line + 4),
                     QPoint(right, showsResiduals_ ? height() - residualHeight - 3 * line : height() - 2 * line));
    const QRect lower(QPoint(left, main.bottom() + line + 4), QPoint(right, height() - 2 * line));
    const QRect bottom = showsResiduals_ ? lower : main;  // the band the distance axis is read under

    // Every set of residuals with its colour, the chief readings' first.
    std::vector<std::pair<const std::vector<QPointF>*, QColor>> residualSets{{&residuals_, QColor(30, 90, 200)}};
    double xMax = 0;
    double yMax = 0;
    const auto reach = [&xMax, &yMax](const std::vector<QPointF>& points) {
        for (const QPointF& p : points) {
            xMax = std::max(xMax, p.x());
            yMax = std::max(yMax, p.y());
        }
    };
    reach(readings_);
    for (const Dots& d : moreReadings_) {
        reach(d.points);
        residualSets.emplace_back(&d.residuals, d.color);
    }
    for (const Curve& c : curves_) reach(c.points);
    xMax = niceCeiling(xMax);
    yMax = niceCeiling(yMax);
    double eMax = 0;
    for (const auto& [set, color] : residualSets) {
        for (const QPointF& r : *set) eMax = std::max(eMax, std::fabs(r.y()));
    }
    eMax = niceCeiling(eMax);

    const auto toMain = [&](QPointF p) {
        return QPointF(main.left() + p.x() / xMax * main.width(), main.bottom() - p.y() / yMax * main.height());
    };
    const auto toLower = [&](double x, double e) {
        return QPointF(lower.left() + x / xMax * lower.width(), lower.center().y() - e / eMax * lower.height() / 2);
    };

    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(main);
    // The axis ends and the zero line of the residuals.
    painter.drawText(QRect(0, main.top() - line / 2, left - 4, line), Qt::AlignRight | Qt::AlignVCenter, label(yMax));
    painter.drawText(QRect(0, main.bottom() - line / 2, left - 4, line), Qt::AlignRight | Qt::AlignVCenter, label(0));
    painter.drawText(QRect(bottom.left() - 20, bottom.bottom() + 2, 40, line), Qt::AlignCenter, label(0));
    painter.drawText(QRect(bottom.right() - 40, bottom.bottom() + 2, 60, line), Qt::AlignCenter, label(xMax));
    painter.drawText(QRect(bottom.left(), bottom.bottom() + 2, bottom.width(), line), Qt::AlignCenter, xTitle_);
    painter.drawText(QRect(main.left() + 4, main.top() - line - 2, main.width(), line), Qt::AlignLeft, yTitle_);
    if (showsResiduals_) {
        painter.drawRect(lower);
        painter.drawText(QRect(0, lower.top() - line / 2, left - 4, line), Qt::AlignRight | Qt::AlignVCenter,
                         label(eMax));
        painter.drawText(QRect(0, lower.bottom() - line / 2, left - 4, line), Qt::AlignRight | Qt::AlignVCenter,
                         label(-eMax));
        painter.drawText(QRect(lower.left() + 4, lower.top() - line - 2, lower.width(), line), Qt::AlignLeft,
                         QStringLiteral("resíduos"));
        painter.setPen(QPen(Qt::gray, 1, Qt::DotLine));
        painter.drawLine(toLower(0, 0), toLower(xMax, 0));
    }

    // The curves, then the readings over them, then the legend.
    painter.save();
    painter.setClipRect(main);
    for (const Curve& c : curves_) {
        if (c.points.size() < 2) continue;
        QPainterPath path(toMain(c.points.front()));
        for (std::size_t i = 1; i < c.points.size(); ++i) path.lineTo(toMain(c.points[i]));
        painter.setPen(QPen(c.color, 2, c.dashed ? Qt::DashLine : Qt::SolidLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    painter.restore();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(kReadingColor);
    for (const QPointF& p : readings_) painter.drawEllipse(toMain(p), 3.5, 3.5);
    for (const Dots& d : moreReadings_) {
        painter.setBrush(d.color);
        for (const QPointF& p : d.points) painter.drawEllipse(toMain(p), 3.5, 3.5);
    }
    if (showsResiduals_) {
        // Each set's bars a little to the right of the set before, so that
        // two residuals at one station stand side by side.
        painter.setPen(Qt::NoPen);
        for (std::size_t s = 0; s < residualSets.size(); ++s) {
            painter.setBrush(residualSets[s].second);
            const double shift = 5.0 * static_cast<double>(s);
            for (const QPointF& r : *residualSets[s].first) {
                const QPointF top = toLower(r.x(), r.y());
                const QPointF zero = toLower(r.x(), 0);
                painter.drawRect(QRectF(QPointF(top.x() - 2 + shift, std::min(top.y(), zero.y())),
                                        QPointF(top.x() + 2 + shift, std::max(top.y(), zero.y()))));
            }
        }
    }
    drawLegend(painter, main, toMain);
}

void FitPlot::drawLegend(QPainter& painter, const QRect& main, const std::function<QPointF(QPointF)>& toMain) const
{
    // The entries: the named readings as a dot, each curve as its line.
    struct Entry {
        QString name;
        QColor color;
        const Curve* curve = nullptr;  // null for readings
    };
    std::vector<Entry> entries;
    if (!readingsName_.isEmpty() && !readings_.empty()) entries.push_back({readingsName_, kReadingColor});
    for (const Dots& d : moreReadings_) {
        if (!d.name.isEmpty() && !d.points.empty()) entries.push_back({d.name, d.color});
    }
    for (const Curve& c : curves_) entries.push_back({c.name, c.color, &c});
    if (entries.empty()) return;

    const QFontMetrics metrics(font());
    const int line = metrics.height();
    int textWidth = 0;
    for (const Entry& e : entries) textWidth = std::max(textWidth, metrics.horizontalAdvance(e.name));
    const QSizeF size(std::min(38.0 + textWidth + 6, static_cast<double>(main.width()) - 8),
                      static_cast<double>(entries.size()) * (line + 2) + 2);
    // The corner that hides the fewest points, the upper left first.
    const std::array<QPointF, 4> corners{QPointF(main.left() + 4, main.top() + 2),
                                         QPointF(main.right() - 4 - size.width(), main.top() + 2),
                                         QPointF(main.right() - 4 - size.width(), main.bottom() - 2 - size.height()),
                                         QPointF(main.left() + 4, main.bottom() - 2 - size.height())};
    QRectF box;
    int fewest = std::numeric_limits<int>::max();
    for (const QPointF& corner : corners) {
        const QRectF candidate(corner, size);
        int count = hidden(candidate, readings_, toMain);
        for (const Dots& d : moreReadings_) count += hidden(candidate, d.points, toMain);
        for (const Curve& c : curves_) count += hidden(candidate, c.points, toMain);
        if (count < fewest) {
            fewest = count;
            box = candidate;
        }
    }

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 225));
    painter.drawRect(box);
    const int x = static_cast<int>(box.left());
    int y = static_cast<int>(box.top()) + 2;
    for (const Entry& e : entries) {
        const int middle = y + line / 2;
        if (e.curve != nullptr) {
            painter.setPen(QPen(e.color, 2, e.curve->dashed ? Qt::DashLine : Qt::SolidLine));
            painter.drawLine(x + 4, middle, x + 28, middle);
        } else {
            painter.setPen(QPen(Qt::black, 1));
            painter.setBrush(e.color);
            painter.drawEllipse(QPointF(x + 16, middle), 3.5, 3.5);
        }
        painter.setPen(Qt::black);
        painter.drawText(QRect(x + 34, y, static_cast<int>(box.width()) - 34, line), Qt::AlignLeft | Qt::AlignVCenter,
                         e.name);
        y += line + 2;
    }
}

}  // namespace tarvinel
