// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/run/chart.hpp"

#include <cmath>
#include <utility>

#include "numeric/errors.hpp"

namespace tarvinel {

Series::Series(Chart& chart) : chart_(chart) {}

std::size_t Series::AddXY(double x, double y)
{
    std::size_t at = points_.size();
    while (at > 0 && points_[at - 1].x > x) --at;
    points_.insert(points_.begin() + static_cast<std::ptrdiff_t>(at), ChartPoint{x, y});
    // The search leaves a number x between its neighbours; a NaN x has no
    // place in the order (every comparison with it fails).
    if (std::isnan(x) || std::isnan(y)) ordered_ = false;
    chart_.markChanged();
    return at;
}

void Series::Clear()
{
    points_.clear();
    ordered_ = true;
    chart_.markChanged();
}

void Series::setXValue(std::size_t i, double x)
{
    points_.at(i).x = x;
    const bool afterPrevious = i == 0 || points_[i - 1].x <= x;
    const bool beforeNext = i + 1 == points_.size() || x <= points_[i + 1].x;
    if (std::isnan(x) || !afterPrevious || !beforeNext) ordered_ = false;
    chart_.markChanged();
}

void Series::setYValue(std::size_t i, double y)
{
    points_.at(i).y = y;
    if (std::isnan(y)) ordered_ = false;
    chart_.markChanged();
}

Axis::Axis(Chart& chart, double minimum, double maximum, double positionPercent)
    : chart_(chart), minimum_(minimum), maximum_(maximum), positionPercent_(positionPercent)
{
}

void Axis::setMaximum(double v)
{
    if (v == maximum_) return;
    if (v < minimum_) throw Error(ErrorKind::AxisException, "Axis Maximum Value must be >= Minimum");
    maximum_ = v;
    chart_.markChanged();
}

void Axis::setMinimum(double v)
{
    if (v == minimum_) return;
    if (v > maximum_) throw Error(ErrorKind::AxisException, "Axis Minimum Value must be <= Maximum");
    minimum_ = v;
    chart_.markChanged();
}

void Axis::setPositionPercent(double p)
{
    if (p == positionPercent_) return;
    positionPercent_ = p;
    chart_.markChanged();
}

void Axis::setRange(double minimum, double maximum)
{
    if (minimum > maximum) std::swap(minimum, maximum);
    if (minimum == minimum_ && maximum == maximum_) return;
    minimum_ = minimum;
    maximum_ = maximum;
    chart_.markChanged();
}

Chart::Chart()
    : Series1(*this), Series2(*this), Series3(*this), Series4(*this), BottomAxis(*this, 0.0, 24.0, 50.0),
      LeftAxis(*this, -45.0, 5.0, 0.0), all_{&Series1, &Series2, &Series3, &Series4}, allConst_{&Series1, &Series2,
                                                                                                &Series3, &Series4}
{
}

void Chart::markChanged()
{
    if (needsRepaint_) return;
    needsRepaint_ = true;
    if (listener_) listener_();
}

}  // namespace tarvinel
