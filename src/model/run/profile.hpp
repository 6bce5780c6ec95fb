// SPDX-License-Identifier: GPL-3.0-or-later
// The profiles a tick computes along the run: the surface water at each
// station (a bar height, a display value without a unit) and the depth that
// has infiltrated there (mm). The sweep draws them as the chart's first two
// series, station by station; this is how everything else reads them -- the
// evaluation, a kept run, the CSV, the picture -- without knowing which
// series of the chart holds what.
#pragma once

#include <span>

#include "model/run/chart.hpp"

namespace tarvinel {

struct Profile {
    // (station in m, bar height), as the sweep left them.
    std::span<const ChartPoint> surface;
    // (station in m, minus the infiltrated depth in mm): the depth is drawn
    // below the ground line. In the order of the stations the sweep visited,
    // the one beyond L included.
    std::span<const ChartPoint> infiltrated;
    // Whether the infiltrated points are in ascending station order with no
    // NaN, as far as the chart can tell: a reader may then search them.
    bool infiltratedAscending = true;
};

// The profiles the last sweep left on the chart.
[[nodiscard]] inline Profile profileOf(const Chart& chart) noexcept
{
    return Profile{chart.Series1.points(), chart.Series2.points(), chart.Series2.ordered()};
}

}  // namespace tarvinel
