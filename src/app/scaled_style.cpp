// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/scaled_style.hpp"

#include <QApplication>
#include <QStyleFactory>

#include "view/core/window_scale.hpp"

namespace tarvinel {

ScaledStyle::ScaledStyle(double scale, QObject* parent) : QProxyStyle(QStyleFactory::create(baseName())), scale_(scale)
{
    setParent(parent);
}

QString ScaledStyle::baseName()
{
    static const QString name = [] {
        const QStyle* style = QApplication::style();
        const auto* scaled = qobject_cast<const ScaledStyle*>(style);
        return scaled != nullptr ? scaled->baseStyle()->name() : style->name();
    }();
    return name;
}

int ScaledStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
    case PM_RadioButtonLabelSpacing:
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_CheckBoxLabelSpacing:
    case PM_DefaultFrameWidth:
    case PM_ButtonMargin: return scaledPixel(base, scale_);
    default: return base;
    }
}

}  // namespace tarvinel
