// SPDX-License-Identifier: GPL-3.0-or-later
// A run kept for comparison, drawn over the chart: its infiltrated-depth
// profile as a thin grey line after the four series, and a fifth legend
// entry, "referência", after the four entries, which do not move. It is an
// overlay, not a series of the chart: the chart's series, axes, bar width
// and legend entries are laid out exactly as without it.
#pragma once

#include <span>
#include <vector>

#include "model/judging/kept_run.hpp"
#include "view/core/chart_layout.hpp"

namespace tarvinel {

struct ChartReference {
    // The kept infiltrated profile: x the station, y minus the depth in mm.
    std::span<const ChartPoint> depths;
    // What Series::ordered() told of those points when they were kept:
    // ascending x and no NaN. Lets the reduction find each column by search.
    bool ascending = false;
};

// The kept run's depth profile as the overlay draws it.
[[nodiscard]] ChartReference chartReference(const KeptRun& kept) noexcept;

struct ReferenceGeometry {
    std::vector<PixelPoint> line;  // the profile, reduced and clipped as a line series
    PixelRect symbol;              // the fifth legend entry
    PixelRect text;
    PixelRect legendBox;  // the chart's legend box, widened to hold it
};

// The overlay's geometry over a chart laid out as `frame`. Reuses `out`'s
// buffers.
void layoutReference(const ChartFrame& frame, const ChartReference& reference, const TextMetrics& metrics,
                     ReferenceGeometry& out);

}  // namespace tarvinel
