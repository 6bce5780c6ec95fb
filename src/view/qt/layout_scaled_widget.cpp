// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/qt/layout_scaled_widget.hpp"

#include <QPainter>
#include <cmath>

namespace tarvinel {

void LayoutScaledWidget::setLayoutSize(QSize size)
{
    if (size == layoutSize_) return;
    layoutSize_ = size;
    layoutSizeChanged();
    update();
}

QSize LayoutScaledWidget::layoutSize() const { return layoutSize_.isValid() ? layoutSize_ : size(); }

QPoint LayoutScaledWidget::toLayout(QPointF widgetPosition) const
{
    if (!isScaled() || width() <= 0 || height() <= 0) return widgetPosition.toPoint();
    const QSize layout = layoutSize();
    // The pixel of the layout under the position: its column and row, as a
    // position on an unscaled widget names the pixel it falls in.
    return {static_cast<int>(std::floor(widgetPosition.x() * layout.width() / width())),
            static_cast<int>(std::floor(widgetPosition.y() * layout.height() / height()))};
}

void LayoutScaledWidget::scalePainter(QPainter& painter) const
{
    if (!isScaled() || layoutSize().isEmpty()) return;
    const QSize layout = layoutSize();
    painter.scale(static_cast<double>(width()) / layout.width(), static_cast<double>(height()) / layout.height());
}

}  // namespace tarvinel
