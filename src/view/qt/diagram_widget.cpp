// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/qt/diagram_widget.hpp"

#include <QPaintEvent>
#include <QPainter>

#include "view/qt/chart_widget.hpp"

namespace tarvinel {

DiagramWidget::DiagramWidget(ChartWidget& chart, QWidget* parent) : LayoutScaledWidget(parent), chart_(chart)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&chart_, &ChartWidget::chartChanged, this, qOverload<>(&QWidget::update));
}

void DiagramWidget::setInput(const DiagramInput& input)
{
    input_ = input;
    update();
}

void DiagramWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    scalePainter(p);
    painter_.setLayoutScaled(isScaled());
    // The chart's frame of its last paint, or laid out afresh when the
    // chart has changed since: either way the columns the chart shows now.
    painter_.paint(p, input_, chart_.currentFrame(), layoutSize(),
                   shelf_ != nullptr ? std::span<const ShelvedRun>(shelf_->runs()) : std::span<const ShelvedRun>());
}

}  // namespace tarvinel
