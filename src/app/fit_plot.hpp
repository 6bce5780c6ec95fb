// SPDX-License-Identifier: GPL-3.0-or-later
// The plot of the field window: the readings as dots, the fitted curves as
// lines over them, and below, on the same horizontal axis, the residuals
// of the chief fit (reading less curve) as bars about a zero line, so that
// a class sees at once whether the curve runs through the readings or
// bends away from them at one end. Further readings of another kind (the
// recession beside the advance) are dots of their own colour, named in the
// legend, their residuals bars of that colour beside the chief ones. The
// legend takes the corner of the plot where it hides the fewest points.
#pragma once

#include <QColor>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QPainter;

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

    // A further set of readings, beside the chief ones.
    struct Dots {
        std::vector<QPointF> points;     // in data units
        QColor color;                    // of the dots and of their residuals' bars
        QString name;                    // for the legend
        std::vector<QPointF> residuals;  // (x, reading - curve), may be empty
    };

    // The chief readings' dots.
    static constexpr QColor kReadingColor{230, 120, 20};

    explicit FitPlot(QWidget* parent = nullptr);

    // What to draw: the axes' titles, the readings, the curves and the
    // residuals of the readings (x, reading - curve), and further readings
    // of their own colour. Empty readings draw the empty frame.
    void setData(QString xTitle, QString yTitle, std::vector<QPointF> readings, std::vector<Curve> curves,
                 std::vector<QPointF> residuals, std::vector<Dots> moreReadings = {});
    // The chief readings' name in the legend; empty (the default) leaves
    // them out of it.
    void setReadingsName(QString name);
    // Without the band of residuals (shown by default) the plot takes the
    // whole height.
    void setShowsResiduals(bool shows);

    [[nodiscard]] const std::vector<QPointF>& readings() const noexcept { return readings_; }
    [[nodiscard]] const std::vector<Curve>& curves() const noexcept { return curves_; }
    [[nodiscard]] const std::vector<QPointF>& residuals() const noexcept { return residuals_; }
    [[nodiscard]] const std::vector<Dots>& moreReadings() const noexcept { return moreReadings_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawLegend(QPainter& painter, const QRect& main, const std::function<QPointF(QPointF)>& toMain) const;

    QString xTitle_;
    QString yTitle_;
    std::vector<QPointF> readings_;
    std::vector<Curve> curves_;
    std::vector<QPointF> residuals_;
    std::vector<Dots> moreReadings_;
    QString readingsName_;
    bool showsResiduals_ = true;
};

}  // namespace tarvinel
