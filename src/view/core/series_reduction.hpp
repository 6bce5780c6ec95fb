// SPDX-License-Identifier: GPL-3.0-or-later
// The reduction of long series to what the pixels can show: bars to one
// run of rows per column, lines to at most four points per column, both
// clipped, both exact to the pixel.
#pragma once

#include <span>
#include <vector>

#include "model/run/chart.hpp"
#include "view/core/pixel_mapping.hpp"

namespace tarvinel {

// What the caller knows of the order of a series's points. `Ascending`
// promises what `Series::ordered()` tells: x never falls from one point to
// the next and no coordinate is NaN. With a mapping that grows to the
// right, the points of one pixel column are then one stretch of the list,
// which a search finds; the reductions read the other points' y only for
// the least and greatest of the stretch and map just those two, which is
// exact because the mapping is monotonic. `Any` maps every point. Both
// give the same output.
enum class PointOrder { Any, Ascending };

// The bars of a series as filled rectangles. Every bar reaches from the
// row of y = 0 to the row of its y (the upper row included, the lower one
// not) and is `barWidthPx` wide, centred on the column of its x. All bars
// share one colour and every one touches the ground row, so in each column
// their union is one run of rows: the reduction keeps, per column, the top
// and bottom of that run, and merges neighbouring columns with equal runs
// into one rectangle. The output is exact and never holds more rectangles
// than the clip rectangle has columns, however many bars there are.
class BarReducer {
public:
    void reduce(std::span<const ChartPoint> points, const AxisMapping& x, const AxisMapping& y, int barWidthPx,
                PixelRect clip, std::vector<PixelRect>& out, PointOrder order = PointOrder::Any);

private:
    // Bars centred on column `centre`, each reaching from the ground row to
    // its own, whose rows reach from `rowA` to `rowB` (in either order).
    void cover(int centre, int rowA, int rowB);

    PixelRect clip_;
    int ground_ = 0;
    int barWidth_ = 1;
    std::vector<int> top_;
    std::vector<int> bottom_;
};

// The polyline of a line series, in list order, in whole pixels, clipped
// and reduced. Segments are first cut to the clip rectangle widened by
// `kLineGuard` (a stretch entirely outside it is replaced by a path along
// its border, out of sight), then every run of consecutive points in one
// column is reduced to its first point, its top and bottom rows and its
// last point; the top comes first when the first row is not below the last
// one, the bottom otherwise. Inside a column those points are joined by
// vertical segments, so the reduced line covers the same pixels, and it
// holds at most four points per column. Points with a NaN coordinate are
// skipped.
void reducePolyline(std::span<const ChartPoint> points, const AxisMapping& x, const AxisMapping& y, PixelRect clip,
                    std::vector<PixelPoint>& out, PointOrder order = PointOrder::Any);

}  // namespace tarvinel
