// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/qt/chart_widget.hpp"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QResizeEvent>
#include <algorithm>
#include <cstdlib>

namespace tarvinel {

ChartWidget::ChartWidget(Chart& chart, QWidget* parent) : LayoutScaledWidget(parent), chart_(chart)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    chart_.setRepaintListener([this] {
        update();
        emit chartChanged();
    });
    update();
}

ChartWidget::~ChartWidget() { chart_.setRepaintListener(nullptr); }

void ChartWidget::setIrrigation(Irrigation mode)
{
    if (irrigation_ == mode) return;
    irrigation_ = mode;
    update();
}

void ChartWidget::setComputedAdvance(bool computed)
{
    if (computedAdvance_ == computed) return;
    computedAdvance_ = computed;
    update();
}

const ChartFrame& ChartWidget::currentFrame()
{
    // Every change of the chart marks it for repainting until the next
    // paint, so an unmarked chart is the one the last paint laid out.
    const ChartFrame& painted = painter_.layout().frame();
    const QSize layout = layoutSize();
    if (paintedFontCurrent_ && !chart_.needsRepaint() && painted.width == layout.width() &&
        painted.height == layout.height())
        return painted;
    mouseLayout_.setFitDepth(fitsDepth());
    mouseLayout_.setIrrigation(irrigation_);
    mouseLayout_.updateFrame(chart_, layout.width(), layout.height(), QtTextMetrics(font()));
    return mouseLayout_.frame();
}

void ChartWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) paintedFontCurrent_ = false;
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) emit chartChanged();
}

void ChartWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    emit chartChanged();
}

void ChartWidget::setReference(std::optional<ChartReference> reference)
{
    reference_ = reference;
    update();
}

void ChartWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    scalePainter(p);
    painter_.setLayoutScaled(isScaled());
    painter_.setFitDepth(fitsDepth());
    painter_.setIrrigation(irrigation_);
    painter_.setComputedAdvance(computedAdvance_);
    painter_.paint(p, chart_, layoutSize(), reference_ ? &*reference_ : nullptr);
    paintedFontCurrent_ = p.font() == font();
    if (drag_ == Drag::Zoom) {
        // The rectangle being dragged.
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(dragStart_, dragNow_).normalized());
    }
    if (hasFocus()) {
        // The keyboard is on the chart: a dotted frame just inside its border.
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(QPoint(0, 0), layoutSize()).adjusted(2, 2, -3, -3));
    }
    chart_.repainted();
}

void ChartWidget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void ChartWidget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void ChartWidget::mousePressEvent(QMouseEvent* event)
{
    if (drag_ != Drag::None) return;
    if (event->button() == Qt::LeftButton)
        drag_ = Drag::Zoom;
    else if (event->button() == Qt::RightButton)
        drag_ = Drag::Scroll;
    else
        return;
    dragStart_ = dragNow_ = toLayout(event->position());
    dragMoved_ = false;
    event->accept();
}

void ChartWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = toLayout(event->position());
    if (at != dragStart_) dragMoved_ = true;
    if (drag_ == Drag::Zoom) {
        dragNow_ = at;
        update();
    } else if (drag_ == Drag::Scroll) {
        scrollBy(dragNow_, at);
        dragNow_ = at;
    }
}

void ChartWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = toLayout(event->position());
    if (drag_ == Drag::Zoom && event->button() == Qt::LeftButton) {
        drag_ = Drag::None;
        const int dx = at.x() - dragStart_.x();
        const int dy = at.y() - dragStart_.y();
        if (std::abs(dx) > kZoomThreshold && std::abs(dy) > kZoomThreshold) {
            if (dx > 0)
                zoomTo(dragStart_, at);
            else
                undoZoom();
        }
        update();
    } else if (drag_ == Drag::Scroll && event->button() == Qt::RightButton) {
        scrollBy(dragNow_, at);
        drag_ = Drag::None;
        if (!dragMoved_ && at == dragStart_) emit contextMenuAsked(event->globalPosition().toPoint());
    }
}

void ChartWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // The mouse's right button has its own path above, which tells a click
    // from a drag; the keyboard's menu key comes here.
    if (event->reason() != QContextMenuEvent::Mouse) emit contextMenuAsked(event->globalPos());
    event->accept();
}

void ChartWidget::saveRanges()
{
    if (saved_) return;
    saved_ = Ranges{chart_.BottomAxis.Minimum(), chart_.BottomAxis.Maximum(), chart_.LeftAxis.Minimum(),
                    chart_.LeftAxis.Maximum()};
}

void ChartWidget::zoomTo(QPoint from, QPoint to)
{
    const ChartFrame& f = currentFrame();
    // Both mappings are read before either axis changes.
    const double x0 = f.x.value(std::min(from.x(), to.x()));
    const double x1 = f.x.value(std::max(from.x(), to.x()));
    const double y0 = f.y.value(std::max(from.y(), to.y()));  // rows grow downward
    const double y1 = f.y.value(std::min(from.y(), to.y()));
    saveRanges();
    chart_.BottomAxis.setRange(x0, x1);
    chart_.LeftAxis.setRange(y0, y1);
}

void ChartWidget::undoZoom()
{
    if (!saved_) return;
    const Ranges r = *saved_;
    saved_.reset();
    chart_.BottomAxis.setRange(r.bottomMin, r.bottomMax);
    chart_.LeftAxis.setRange(r.leftMin, r.leftMax);
}

// The chart follows the mouse: the values under the pointer move with it.
void ChartWidget::scrollBy(QPoint from, QPoint to)
{
    if (from == to) return;
    const ChartFrame& f = currentFrame();
    const double dx = f.x.value(from.x()) - f.x.value(to.x());
    const double dy = f.y.value(from.y()) - f.y.value(to.y());
    saveRanges();
    chart_.BottomAxis.setRange(chart_.BottomAxis.Minimum() + dx, chart_.BottomAxis.Maximum() + dx);
    chart_.LeftAxis.setRange(chart_.LeftAxis.Minimum() + dy, chart_.LeftAxis.Maximum() + dy);
}

}  // namespace tarvinel
