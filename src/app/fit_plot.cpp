// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fit_plot.hpp"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "core/number_format.hpp"
#include "model/field/fit_boxes.hpp"

namespace tarvinel {

namespace {

// A round upper end for an axis: 1, 2 or 5 times a power of ten.
double niceCeiling(double value)
{
    if (!(value > 0)) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (const double step : {1.0, 2.0, 5.0, 10.0}) {
        if (step * power >= value) return step * power;
    }
    return 10 * power;
}

// In the boxes' number format.
QString label(double value) { return QString::fromStdString(fittedText(value, numberFormat())); }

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
                      std::vector<QPointF> residuals)
{
    xTitle_ = std::move(xTitle);
    yTitle_ = std::move(yTitle);
    readings_ = std::move(readings);
    curves_ = std::move(curves);
    residuals_ = std::move(residuals);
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
    const QRect main(QPoint(left, line + 4), QPoint(right, height() - residualHeight - 3 * line));
    const QRect lower(QPoint(left, main.bottom() + line + 4), QPoint(right, height() - 2 * line));

    double xMax = 0;
    double yMax = 0;
    for (const QPointF& p : readings_) {
        xMax = std::max(xMax, p.x());
        yMax = std::max(yMax, p.y());
    }
    for (const Curve& c : curves_) {
        for (const QPointF& p : c.points) yMax = std::max(yMax, p.y());
    }
    xMax = niceCeiling(xMax);
    yMax = niceCeiling(yMax);
    double eMax = 0;
    for (const QPointF& r : residuals_) eMax = std::max(eMax, std::fabs(r.y()));
    eMax = niceCeiling(eMax);

    const auto toMain = [&](QPointF p) {
        return QPointF(main.left() + p.x() / xMax * main.width(), main.bottom() - p.y() / yMax * main.height());
    };
    const auto toLower = [&](double x, double e) {
        return QPointF(lower.left() + x / xMax * lower.width(), lower.center().y() - e / eMax * lower.height() / 2);
    };

    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(main);
    painter.drawRect(lower);
    // The axis ends and the zero line of the residuals.
    painter.drawText(QRect(0, main.top() - line / 2, left - 4, line), Qt::AlignRight | Qt::AlignVCenter, label(yMax));
    painter.drawText(QRect(0, main.bottom() - line / 2, left - 4, line), Qt::AlignRight | Qt::AlignVCenter, label(0));
    painter.drawText(QRect(0, lower.top() - line / 2, left - 4, line), Qt::AlignRight | Qt::AlignVCenter, label(eMax));
    painter.drawText(QRect(0, lower.bottom() - line / 2, left - 4, line), Qt::AlignRight | Qt::AlignVCenter,
                     label(-eMax));
    painter.drawText(QRect(lower.left() - 20, lower.bottom() + 2, 40, line), Qt::AlignCenter, label(0));
    painter.drawText(QRect(lower.right() - 40, lower.bottom() + 2, 60, line), Qt::AlignCenter, label(xMax));
    painter.drawText(QRect(lower.left(), lower.bottom() + 2, lower.width(), line), Qt::AlignCenter, xTitle_);
    painter.drawText(QRect(main.left() + 4, main.top() - line - 2, main.width(), line), Qt::AlignLeft, yTitle_);
    painter.drawText(QRect(lower.left() + 4, lower.top() - line - 2, lower.width(), line), Qt::AlignLeft,
                     QStringLiteral("resíduos"));
    painter.setPen(QPen(Qt::gray, 1, Qt::DotLine));
    painter.drawLine(toLower(0, 0), toLower(xMax, 0));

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
    painter.setBrush(QColor(230, 120, 20));
    for (const QPointF& p : readings_) painter.drawEllipse(toMain(p), 3.5, 3.5);
    painter.setBrush(QColor(30, 90, 200));
    painter.setPen(Qt::NoPen);
    for (const QPointF& r : residuals_) {
        const QPointF top = toLower(r.x(), r.y());
        const QPointF zero = toLower(r.x(), 0);
        painter.drawRect(QRectF(QPointF(top.x() - 2, std::min(top.y(), zero.y())),
                                QPointF(top.x() + 2, std::max(top.y(), zero.y()))));
    }
    int legendY = main.top() + 4;
    for (const Curve& c : curves_) {
        painter.setPen(QPen(c.color, 2, c.dashed ? Qt::DashLine : Qt::SolidLine));
        painter.drawLine(main.left() + 8, legendY + line / 2, main.left() + 32, legendY + line / 2);
        painter.setPen(Qt::black);
        painter.drawText(QRect(main.left() + 38, legendY, main.width() - 40, line), Qt::AlignLeft | Qt::AlignVCenter,
                         c.name);
        legendY += line + 2;
    }
}

}  // namespace tarvinel
