// SPDX-License-Identifier: GPL-3.0-or-later
// The plot of the field window: the readings as dots, the fitted curves as
// lines over them, and below, on the same horizontal axis, the residuals
// of the chief fit (reading less curve) as bars about a zero line, so that
// a class sees at once whether the curve runs through the readings or
// bends away from them at one end.
#pragma once

#include <QColor>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <vector>

namespace tarvinel {

class FitPlot final : public QWidget {
    Q_OBJECT

public:
    struct Curve {
        std::vector<QPointF> points;  // in data units, rising in x
        QColor color;
        bool dashed = false;
        QString name;  // for the legend
    };

    explicit FitPlot(QWidget* parent = nullptr);

    // What to draw: the axes' titles, the readings, the curves and the
    // residuals of the readings (x, reading - curve). Empty readings draw
    // the empty frame.
    void setData(QString xTitle, QString yTitle, std::vector<QPointF> readings, std::vector<Curve> curves,
                 std::vector<QPointF> residuals);

    [[nodiscard]] const std::vector<QPointF>& readings() const noexcept { return readings_; }
    [[nodiscard]] const std::vector<Curve>& curves() const noexcept { return curves_; }
    [[nodiscard]] const std::vector<QPointF>& residuals() const noexcept { return residuals_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString xTitle_;
    QString yTitle_;
    std::vector<QPointF> readings_;
    std::vector<Curve> curves_;
    std::vector<QPointF> residuals_;
};

}  // namespace tarvinel
