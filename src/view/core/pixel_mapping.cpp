// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/core/pixel_mapping.hpp"

#include <cmath>

namespace tarvinel {

AxisMapping::AxisMapping(double minimum, double maximum, int startPx, int lengthPx, bool upward) noexcept
    : minimum_(minimum), maximum_(maximum), start_(startPx)
{
    const double range = maximum - minimum;
    if (range > 0 && std::isfinite(range)) {
        scale_ = static_cast<double>(lengthPx) / range;
        if (upward) scale_ = -scale_;
    }
}

double AxisMapping::value(double px) const noexcept
{
    if (scale_ == 0) return minimum_;
    return minimum_ + (px - start_) / scale_;
}
}  // namespace tarvinel
