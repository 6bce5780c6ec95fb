// SPDX-License-Identifier: GPL-3.0-or-later
// The advance-recession diagram in the window: the diagram painter on a
// widget that stands below the chart, as wide as it and at the same left
// edge, so that its plot takes the chart's pixel columns. It is painted
// with the frame of the chart's current paint, and repainted whenever the
// chart's layout may have changed (its data, its axes, the mouse's zoom and
// scroll), so that a station stands below its bar at every moment. Shown
// larger than it is laid out, it is laid out on the chart's layout, at the
// same scale as the chart.
#pragma once

#include "view/core/diagram_layout.hpp"
#include "view/qt/diagram_painter.hpp"
#include "view/qt/layout_scaled_widget.hpp"

namespace tarvinel {

class ChartWidget;

class DiagramWidget : public LayoutScaledWidget {
    Q_OBJECT

public:
    // `chart`, which must outlive the widget, gives the columns.
    explicit DiagramWidget(ChartWidget& chart, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override { return {951, 170}; }

    // What the diagram draws from now on: the last good tick's fronts and
    // clock, and a kept run's fronts.
    void setInput(const DiagramInput& input);
    // The runs kept side by side, drawn over the diagram; `shelf` must
    // outlive the widget. Call update() after it changes.
    void setShelf(const KeptShelf* shelf) noexcept { shelf_ = shelf; }
    [[nodiscard]] const DiagramInput& input() const noexcept { return input_; }
    // The layout of the last paint.
    [[nodiscard]] const DiagramLayout& layout() const noexcept { return painter_.layout(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChartWidget& chart_;
    DiagramInput input_;
    DiagramPainter painter_;
    const KeptShelf* shelf_ = nullptr;
};

}  // namespace tarvinel
