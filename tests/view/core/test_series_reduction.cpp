// SPDX-License-Identifier: GPL-3.0-or-later
// A series reduced to the plot's pixel columns covers the pixels that
// drawing every point covers.
#include "view/core/series_reduction.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

#include "view/core/chart_layout.hpp"
#include "plot_bitmap.hpp"

namespace tarvinel {
namespace {

// A plot where whole values are whole pixels: x = column - 57, y = 353 - row.
const PixelRect kPlot{57, 15, 865, 338};
const AxisMapping kX(0, 865, 57, 865, false);
const AxisMapping kY(0, 338, 353, 338, true);

TEST(BarReduction, CoversExactlyThePixelsOfEveryBar)
{
    const PixelRect clip = seriesClip(kPlot);
    const AxisMapping y(-200, 138, 353, 338, true);  // the ground at row 153
    struct Case {
        const char* name;
        std::size_t bars;
        int width;
        double xFrom, xTo;  // bar positions, in pixels from the left edge
    };
    const std::array<Case, 4> cases{{
        {"few wide bars merging", 10, 56, 0, 300},
        {"one bar per slot", 300, 2, 0, 865},
        {"far more bars than columns", 50'000, 1, -20, 885},
        {"bars beyond both edges", 500, 6, -400, 1300},
    }};
    std::mt19937 rng(7);
    BarReducer reducer;
    std::vector<PixelRect> reduced;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uniform_real_distribution<double> xs(c.xFrom, c.xTo);
        std::uniform_real_distribution<double> ys(-400, 300);  // also beyond both ends
        std::vector<ChartPoint> points;
        for (std::size_t i = 0; i < c.bars; ++i) points.push_back({xs(rng), ys(rng)});
        points.push_back({100, 0});  // a bar of no height shows nothing

        reducer.reduce(points, kX, y, c.width, clip, reduced);
        EXPECT_LE(reduced.size(), static_cast<std::size_t>(clip.width));

        Bitmap want(clip), got(clip);
        for (const ChartPoint& p : points) {
            const int cx = kX.pixel(p.x);
            const int ground = y.pixel(0), top = y.pixel(p.y);
            want.fill(PixelRect{cx - c.width / 2, std::min(ground, top), c.width, std::abs(top - ground)});
        }
        for (const PixelRect& r : reduced) got.fill(r);
        EXPECT_GT(want.count(), 0U);
        EXPECT_TRUE(got == want);
    }
}

TEST(LineReduction, CoversTheSamePixelsWithAtMostFourPointsPerColumn)
{
    const PixelRect clip = seriesClip(kPlot);
    const int far = 100'000;
    std::mt19937 rng(11);

    // A dense random walk inside the plot: many points per column.
    std::vector<ChartPoint> walk;
    {
        std::normal_distribution<double> dy(0, 3);
        double v = 170;
        for (int i = 0; i < 300'000; ++i) {
            v = std::clamp(v + dy(rng), 0.0, 338.0);
            walk.push_back({std::floor(i * 865.0 / 300'000), std::round(v)});
        }
        walk.insert(walk.begin() + 1000, {std::numeric_limits<double>::quiet_NaN(), 0});
    }
    // Excursions far out of the plot, leaving and coming back along a row or
    // a column, and once around a corner, where nothing of them shows.
    std::vector<ChartPoint> excursions{
        {10, 100},  {10, far},   {10, 50},     {20, 50},   {20, -far}, {20, 200},  // up and down, out and back
        {30, 200},  {-far, 200}, {-far, -far}, {40, -far}, {40, 120},              // out left, back from below
        {865, 120}, {far, 120},  {far, far},   {500, far}, {500, 300},             // out right, back from above
        {600, 300}, {600, 10},
    };

    struct Case {
        const char* name;
        const std::vector<ChartPoint>* points;
    };
    const std::array<Case, 2> cases{{{"dense walk", &walk}, {"excursions", &excursions}}};
    std::vector<PixelPoint> reduced;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reducePolyline(*c.points, kX, kY, clip, reduced);

        std::vector<PixelPoint> raw;
        for (const ChartPoint& p : *c.points)
            if (!std::isnan(p.x)) raw.push_back({kX.pixel(p.x), kY.pixel(p.y)});
        Bitmap want(clip), got(clip);
        want.polyline(raw);
        got.polyline(reduced);
        EXPECT_TRUE(got == want);

        const int guard = chart_look::kLineGuard;
        std::vector<int> perColumn(static_cast<std::size_t>(clip.width + 2 * guard));
        for (const PixelPoint& p : reduced) {
            ASSERT_GE(p.x, clip.left - guard);
            ASSERT_LT(p.x, clip.right() + guard);
            ASSERT_GE(p.y, clip.top - guard);
            ASSERT_LT(p.y, clip.bottom() + guard);
            ++perColumn[static_cast<std::size_t>(p.x - clip.left + guard)];
        }
        // Apart from the columns of the box's sides, where the line waits
        // out of sight, no column holds more than four points.
        for (std::size_t i = 1; i + 1 < perColumn.size(); ++i) EXPECT_LE(perColumn[i], 4) << "column " << i;
    }
}

TEST(LineReduction, AShortLineKeepsEveryPoint)
{
    const std::vector<ChartPoint> points{{0, 10}, {100, 200}, {300, 20}, {300, 80}, {865, 0}};
    std::vector<PixelPoint> reduced;
    reducePolyline(points, kX, kY, seriesClip(kPlot), reduced);
    const std::vector<PixelPoint> expected{{57, 343}, {157, 153}, {357, 333}, {357, 273}, {922, 353}};
    EXPECT_EQ(reduced, expected);
    reducePolyline(std::vector<ChartPoint>{{5, 5}}, kX, kY, seriesClip(kPlot), reduced);
    EXPECT_LE(reduced.size(), 1U);  // a single point is no segment
}

// --- Series known to be in ascending x ---------------------------------------------

// `n` points in ascending x, as the sweep appends them: x = xOf(i), and y
// a random walk between `low` and `high` in steps of about `step`.
template <class XOf>
std::vector<ChartPoint> walkAlong(std::size_t n, XOf xOf, double low, double high, double step, std::mt19937& rng)
{
    std::normal_distribution<double> dy(0, step);
    std::vector<ChartPoint> points;
    double y = (low + high) / 2;
    for (std::size_t i = 0; i < n; ++i) {
        y = std::clamp(y + dy(rng), low, high);
        points.push_back({xOf(i), y});
    }
    return points;
}

// x from `from` to `to` in `n` equal steps.
auto evenly(double from, double to, std::size_t n)
{
    return [=](std::size_t i) { return from + (to - from) * static_cast<double>(i) / static_cast<double>(n); };
}

// Reduced by search, a series in ascending x gives exactly the rectangles
// and the polyline that mapping every point gives, wherever its points lie:
// dense or sparse, inside the box or beyond any of its sides, on the
// boundaries between columns, many to one x, at infinities, on axes of
// whole and of fractional pixels per unit and on axes of no width.
TEST(OrderedReduction, GivesExactlyWhatMappingEveryPointGives)
{
    const double inf = std::numeric_limits<double>::infinity();
    std::mt19937 rng(23);
    struct Case {
        const char* name;
        std::vector<ChartPoint> points;
    };
    std::vector<Case> cases;
    cases.push_back({"dense, inside", walkAlong(300'000, evenly(0, 865, 300'000), 0, 338, 3, rng)});
    cases.push_back(
        {"dense, through the top and the bottom", walkAlong(200'000, evenly(0, 865, 200'000), -150, 500, 25, rng)});
    cases.push_back(
        {"beyond the left and the right", walkAlong(100'000, evenly(-3000, 4000, 100'000), -50, 400, 10, rng)});
    cases.push_back({"sparse", walkAlong(301, evenly(0, 865, 300), 0, 338, 20, rng)});
    const auto steps = [](std::size_t i) { return 7.3 * static_cast<double>(i / 997); };
    cases.push_back({"many points to one x", walkAlong(100'000, steps, -10, 348, 8, rng)});
    cases.push_back({"on the half pixels", walkAlong(4'000, evenly(-2, 998, 4'000), -5, 343, 2, rng)});
    {
        std::vector<ChartPoint> far = walkAlong(20'000, evenly(-10, 875, 20'000), -20, 358, 15, rng);
        far.front() = {-inf, 100};
        far[1] = {-1e300, -inf};
        far[10'000].y = inf;
        far[10'001].y = -1e300;
        far[far.size() - 2] = {1e300, 50};
        far.back() = {inf, inf};
        cases.push_back({"far and infinite", std::move(far)});
    }
    cases.push_back({"one point", {{400, 100}}});
    cases.push_back({"none", {}});

    const PixelRect clip = seriesClip(kPlot);
    struct Axes {
        const char* name;
        AxisMapping x, y;
    };
    const std::array<Axes, 4> axes{{
        {"whole pixels", kX, kY},
        {"fractional pixels", AxisMapping(0, 300, 57, 865, false), AxisMapping(-50, 5, 353, 338, true)},
        {"a horizontal axis of no width", AxisMapping(100, 100, 57, 865, false), kY},
        {"a vertical axis of no width", kX, AxisMapping(5, 5, 353, 338, true)},
    }};
    BarReducer pointByPoint, bySearch;
    std::vector<PixelRect> barsWant, barsGot;
    std::vector<PixelPoint> lineWant, lineGot;
    for (const Case& c : cases) {
        for (const Axes& a : axes) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << a.name);
            reducePolyline(c.points, a.x, a.y, clip, lineWant, PointOrder::Any);
            reducePolyline(c.points, a.x, a.y, clip, lineGot, PointOrder::Ascending);
            ASSERT_EQ(lineGot.size(), lineWant.size());
            EXPECT_TRUE(lineGot == lineWant);
            for (const int width : {1, 2, 6, 56}) {
                pointByPoint.reduce(c.points, a.x, a.y, width, clip, barsWant, PointOrder::Any);
                bySearch.reduce(c.points, a.x, a.y, width, clip, barsGot, PointOrder::Ascending);
                ASSERT_EQ(barsGot.size(), barsWant.size()) << "bars " << width << " wide";
                EXPECT_TRUE(barsGot == barsWant) << "bars " << width << " wide";
            }
        }
    }
}

}  // namespace
}  // namespace tarvinel
