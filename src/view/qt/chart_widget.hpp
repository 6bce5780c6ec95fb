// SPDX-License-Identifier: GPL-3.0-or-later
// The chart in the window: the chart painter on a widget, and the mouse: a left drag
// of more than 16 pixels both across and up or down zooms to the dragged
// rectangle when it goes to the right and undoes the zoom when it goes to
// the left; a right drag scrolls both axes, and a right click that does not
// move asks for the chart's context menu. Shown larger than it is laid out,
// the drags are measured in the layout's pixels, so that they zoom and
// scroll the same values at every scale. A kept run may be drawn over
// the chart, and whatever changes the chart's layout is announced, so that
// a picture drawn on the chart's columns can follow it.
#pragma once

#include <QPoint>
#include <QSize>
#include <optional>

#include "model/run/chart.hpp"
#include "view/core/chart_layout.hpp"
#include "view/qt/chart_painter.hpp"
#include "view/core/chart_reference.hpp"
#include "view/qt/layout_scaled_widget.hpp"

namespace tarvinel {

class ChartWidget : public LayoutScaledWidget {
    Q_OBJECT

public:
    // Drag distance, across and up or down, beyond which a left drag zooms
    // or undoes the zoom.
    static constexpr int kZoomThreshold = 16;

    // The widget draws `chart`, which must outlive it, and asks for a
    // repaint whenever the chart is marked as changed.
    explicit ChartWidget(Chart& chart, QWidget* parent = nullptr);
    ~ChartWidget() override;

    [[nodiscard]] QSize sizeHint() const override { return {951, 390}; }

    // The layout for the widget's current layout size and font: the last paint's,
    // when neither the chart nor the size nor the font has changed since,
    // and otherwise the frame laid out afresh.
    [[nodiscard]] const ChartFrame& currentFrame();
    // Whether a zoom or scroll is in force that a left drag to the left undoes.
    [[nodiscard]] bool isZoomed() const noexcept { return saved_.has_value(); }
    // Whether the painted depth range widens to show the whole profile: as
    // long as the user has not zoomed or scrolled, whose ranges are taken as
    // they are.
    [[nodiscard]] bool fitsDepth() const noexcept { return !isZoomed(); }

    // Draws a kept run's depth profile over the chart, or none. The points
    // it names must stay as they are until the next call.
    void setReference(std::optional<ChartReference> reference);
    // The run's mode, which names the water on the surface in the legend.
    void setIrrigation(Irrigation mode);
    // Whether the chart shows an event computed from the inflow, whose bars
    // are measured depths (the note below the plot says which).
    void setComputedAdvance(bool computed);
    // The kept run drawn over the chart, or none.
    [[nodiscard]] const ChartReference* reference() const noexcept { return reference_ ? &*reference_ : nullptr; }
    // The layout of the last paint.
    [[nodiscard]] const ChartPainter& painter() const noexcept { return painter_; }

signals:
    // The chart is to be repainted with what may be a new layout: its data
    // or axes changed (the mouse's zoom and scroll included), or the
    // widget's size, layout size or font did. Once per repaint at most for the chart's
    // own changes.
    void chartChanged();
    // A right click without a drag, or the keyboard's menu key, asks for
    // the chart's context menu at `globalPos`.
    void contextMenuAsked(QPoint globalPos);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void layoutSizeChanged() override { emit chartChanged(); }
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Ranges {
        double bottomMin, bottomMax, leftMin, leftMax;
    };
    enum class Drag { None, Zoom, Scroll };

    void saveRanges();
    void zoomTo(QPoint from, QPoint to);
    void undoZoom();
    void scrollBy(QPoint from, QPoint to);

    Chart& chart_;
    ChartPainter painter_;
    std::optional<ChartReference> reference_;
    bool paintedFontCurrent_ = false;  // the last paint was with the current font
    ChartLayout mouseLayout_;          // for the mouse when the last paint's is stale
    Drag drag_ = Drag::None;
    QPoint dragStart_;  // in layout pixels
    QPoint dragNow_;
    bool dragMoved_ = false;  // the mouse has moved since the button went down
    // The axis ranges before the first zoom or scroll since the last undo.
    std::optional<Ranges> saved_;
    Irrigation irrigation_ = Irrigation::Furrow;
    bool computedAdvance_ = false;
};

}  // namespace tarvinel
