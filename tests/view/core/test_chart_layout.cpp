// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/core/chart_layout.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "model/run/chart.hpp"
#include "core/number_format.hpp"
#include "plot_bitmap.hpp"
#include "support/fixed_metrics.hpp"

namespace tarvinel {
namespace {

using test_support::FixedMetrics;

// The model's write of the horizontal axis onto the ground line.
double groundPercent(double irn) { return 100 - 500 / (2 * irn + 5); }

// --- Bars ------------------------------------------------------------------

TEST(BarWidth, FollowsTheSlotRule)
{
    struct Case {
        int plotWidth;
        std::size_t slots;
        BarWidth expected;
    };
    const std::array<Case, 9> cases{{
        {880, 11, {11, 80, 56}},
        {880, 302, {302, 2, 2}},  // 1.4 rounds to 1, odd, raised to 2
        {25, 5, {5, 5, 4}},       // 3.5: the tie goes to the even 4
        {75, 5, {5, 15, 10}},     // 10.5: the tie goes to the even 10
        {125, 5, {5, 25, 18}},    // 17.5 -> 18
        {30, 10, {10, 3, 2}},     // 2.1 -> 2
        {880, 880, {880, 1, 2}},  // 0.7 -> 1, raised to 2
        {880, 881, {881, 0, 0}},  // more slots than pixels: no width
        {880, 0, {1, 880, 616}},  // never fewer than one slot
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.plotWidth << " px, " << c.slots << " slots");
        EXPECT_EQ(barWidth(c.plotWidth, c.slots), c.expected);
    }
}

TEST(BarWidth, SlotsCountTheBarsPlusOneAndEveryLine)
{
    struct Case {
        std::size_t bars, depth;
        std::size_t expected;
    };
    const std::array<Case, 4> cases{{{10, 10, 11}, {301, 301, 302}, {5, 20, 20}, {0, 0, 2}}};
    for (const Case& c : cases) {
        Chart chart;
        for (std::size_t i = 0; i < c.bars; ++i) chart.Series1.AddXY(static_cast<double>(i + 1), 1);
        for (std::size_t i = 0; i < c.depth; ++i) chart.Series2.AddXY(static_cast<double>(i + 1), -1);
        chart.Series3.AddXY(0, -25);  // the required depth's two points
        chart.Series3.AddXY(300, -25);
        chart.Series4.AddXY(-2, 4);
        SCOPED_TRACE(testing::Message() << c.bars << " bars, " << c.depth << " depths");
        EXPECT_EQ(barSlots(chart), c.expected);
    }
}

// --- The frame of the chart in the window ------------------------------------

// The axes as the start-up leaves them for a run 300 m long.
void setAxesAsAtStart(Chart& chart, double irn)
{
    chart.BottomAxis.setMaximum(300);
    chart.LeftAxis.setMinimum(-2 * irn);
    chart.BottomAxis.setPositionPercent(groundPercent(irn));
}

TEST(Frame, KeepsTheMarginsAndTheRoomOfTheLabels)
{
    const NumberFormat saved = numberFormat();
    numberFormat() = NumberFormat{U',', U'.'};
    Chart chart;
    setAxesAsAtStart(chart, 0);  // the horizontal axis on the bottom edge
    ChartLayout layout;
    layout.updateFrame(chart, 951, 390, FixedMetrics{});
    const ChartFrame& f = layout.frame();
    numberFormat() = saved;

    // 3 % of 951 and 4 % of 390, in whole pixels.
    EXPECT_EQ(f.plot.top, 15);
    EXPECT_EQ(f.plot.right(), 951 - 28 - 1);
    for (const AxisLabel& l : f.leftAxis.labels) {
        EXPECT_GE(l.box.left, 28) << l.text;
        // The label ends before the tick, which ends at the axis line.
        EXPECT_LE(l.box.right(), f.axisColumn - 1 - chart_look::kMajorTickLength) << l.text;
    }
    for (const AxisLabel& l : f.bottomAxis.labels) {
        EXPECT_LE(l.box.bottom(), 390 - 15) << l.text;
        EXPECT_GE(l.box.top, f.axisRow + chart_look::kAxisLineWidth + chart_look::kMajorTickLength) << l.text;
    }
    EXPECT_EQ(f.clip, (PixelRect{f.plot.left, f.plot.top - 1, f.plot.width + 1, f.plot.height + 3}));
}

TEST(Frame, LabelsStandAtTheMultiplesOfTheStepWithTicks)
{
    Chart chart;
    setAxesAsAtStart(chart, 25);
    ChartLayout layout;
    layout.updateFrame(chart, 951, 390, FixedMetrics{});
    const ChartFrame& f = layout.frame();
    // Labels of "-50" at the left: the plot from column 57 to 922, row 15
    // to 353; the ground line on row 46.
    ASSERT_EQ(f.plot, (PixelRect{57, 15, 865, 338}));
    ASSERT_EQ(f.axisRow, 46);

    // "300", 21 pixels wide, fits 37 times in 865: 300 and 150 labels are
    // too many, 60 too, 30 fit. A label every 10 m, on the columns of 0,
    // 10, ... 300 m, 865 / 30 = 28.83 pixels apart, halves rounded up.
    const AxisGeometry& bottom = f.bottomAxis;
    EXPECT_EQ(bottom.step, 10);
    constexpr std::array<int, 31> kColumns{57,  86,  115, 144, 172, 201, 230, 259, 288, 317, 345,
                                           374, 403, 432, 461, 490, 518, 547, 576, 605, 634, 663,
                                           691, 720, 749, 778, 807, 836, 864, 893, 922};
    ASSERT_EQ(bottom.labels.size(), kColumns.size());
    ASSERT_EQ(bottom.majorTicks.size(), kColumns.size());
    for (std::size_t i = 0; i < bottom.labels.size(); ++i) {
        const AxisLabel& l = bottom.labels[i];
        EXPECT_EQ(l.value, 10.0 * static_cast<double>(i));
        EXPECT_EQ(l.text, std::to_string(10 * i));
        EXPECT_EQ(l.position, kColumns[i]) << l.text;
        // 5 pixels long, hanging below the 2-pixel line on rows 46 and 47;
        // the label 2 pixels below the tick, centred on its column.
        EXPECT_EQ(bottom.majorTicks[i], (PixelRect{kColumns[i], 48, 1, 5})) << l.text;
        EXPECT_EQ(l.box.top, 55) << l.text;
        EXPECT_EQ(l.box.left, kColumns[i] - l.box.width / 2) << l.text;
    }
    ASSERT_EQ(bottom.minorTicks.size(), 30U);
    EXPECT_EQ(bottom.minorTicks[0], (PixelRect{71, 48, 1, 1}));  // 5 m: 14.4 pixels in

    // 13 pixels a label fit 24 times in 338: 55 and 28 labels are too
    // many, a step of 5 mm gives 11.
    const AxisGeometry& left = f.leftAxis;
    EXPECT_EQ(left.step, 5);
    ASSERT_EQ(left.labels.size(), 12U);
    EXPECT_EQ(left.labels.front().value, -50);
    EXPECT_EQ(left.labels.front().position, 353);
    EXPECT_EQ(left.labels.back().value, 5);
    EXPECT_EQ(left.labels.back().position, 15);
    EXPECT_EQ(left.majorTicks.front(), (PixelRect{51, 353, 5, 1}));
    EXPECT_EQ(left.line, (PixelRect{56, 15, 2, 340}));
}

TEST(Frame, HorizontalAxisStandsOnTheGroundLine)
{
    struct Case {
        double irn;
        int chartHeight;
        int row;  // of the axis line, on the ground line
    };
    const std::array<Case, 6> cases{{
        {25, 390, 46},    // 90.9 % of 338 up from row 353
        {25, 300, 35},    // 90.9 % of 254 up from row 266
        {0, 390, 353},    // 0 %: on the plot's bottom edge
        {10, 390, 83},    // 80 % of 338
        {2.5, 517, 248},  // 50 % of 455 up from row 475
        {100, 390, 23},   // 97.6 % of 338
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "IRN " << c.irn << ", " << c.chartHeight << " px");
        Chart chart;
        setAxesAsAtStart(chart, c.irn);
        ChartLayout layout;
        layout.updateFrame(chart, 951, c.chartHeight, FixedMetrics{});
        const ChartFrame& f = layout.frame();
        EXPECT_EQ(f.axisRow, c.row);
        EXPECT_NEAR(f.axisRow, f.y.pixel(0), 1);
        EXPECT_EQ(f.bottomAxis.line.top, f.axisRow);
    }
}

// One row at (325, 1) inside 3 pixels of padding: each entry a symbol 20
// pixels wide, 4 pixels to its title, 10 pixels to the next symbol.
TEST(Frame, LegendIsOneRowWithItsGaps)
{
    Chart chart;
    setAxesAsAtStart(chart, 25);
    ChartLayout layout;
    layout.updateFrame(chart, 951, 390, FixedMetrics{});
    const ChartFrame& f = layout.frame();
    struct Entry {
        const Series* series;
        PixelRect symbol, text;
    };
    // Titles of 13, 15, 16 and 9 characters, 7 pixels each.
    const std::array<Entry, 4> expected{{
        {&chart.Series1, {328, 4, 20, 13}, {352, 4, 91, 13}},
        {&chart.Series2, {453, 4, 20, 13}, {477, 4, 105, 13}},
        {&chart.Series3, {592, 4, 20, 13}, {616, 4, 112, 13}},
        {&chart.Series4, {738, 4, 20, 13}, {762, 4, 63, 13}},
    }};
    ASSERT_EQ(f.legend.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "entry " << i);
        EXPECT_EQ(f.legend[i].series, expected[i].series);
        EXPECT_EQ(f.legend[i].symbol, expected[i].symbol);
        EXPECT_EQ(f.legend[i].text, expected[i].text);
    }
    EXPECT_EQ(f.legendBox, (PixelRect{325, 1, 503, 19}));
}

TEST(Frame, AxisRowIsThePercentOfTheHeightUpFromTheBottomEdge)
{
    const PixelRect plot{57, 15, 865, 338};
    EXPECT_EQ(horizontalAxisRow(plot, 0), plot.bottom());
    EXPECT_EQ(horizontalAxisRow(plot, 100), plot.top);
    EXPECT_EQ(horizontalAxisRow(plot, 50), plot.bottom() - 169);
    // IRN 25: 90.909 % of 338 is 307.27 pixels.
    EXPECT_EQ(horizontalAxisRow(plot, groundPercent(25)), plot.bottom() - 307);
}

// --- Series in the layout -------------------------------------------------------

TEST(SeriesLayout, MarkerLeftOfTheAxisStartIsNotDrawnAtAll)
{
    struct Case {
        double x;
        bool drawn;
    };
    const std::array<Case, 5> cases{{{2, true}, {0, true}, {-2, false}, {-3, false}, {-1e-9, false}}};
    for (const Case& c : cases) {
        Chart chart;
        setAxesAsAtStart(chart, 25);
        chart.Series4.AddXY(c.x, 3.8);
        ChartLayout layout;
        layout.update(chart, 951, 390, FixedMetrics{});
        const SeriesGeometry& marker = layout.series()[3];
        ASSERT_EQ(marker.series, &chart.Series4);
        EXPECT_EQ(marker.discs.size(), c.drawn ? 1U : 0U) << "x = " << c.x;
    }
}

// A point moved out of order by XValue leaves its series unordered, and
// the layout then maps every point: the line still jumps out to the moved
// point and back, and the moved bar stands where it was put.
TEST(SeriesLayout, SeriesPutOutOfOrderIsStillDrawnRight)
{
    Chart chart;
    setAxesAsAtStart(chart, 25);
    for (int i = 0; i <= 30'000; ++i) {
        const double x = i * 0.01;
        chart.Series1.AddXY(x, 1 + std::sin(x));
        chart.Series2.AddXY(x, -20 - 5 * std::sin(x * 3));
    }
    chart.Series1.setXValue(5'000, 280);  // from x = 50
    chart.Series1.setYValue(5'000, 4);
    chart.Series2.setXValue(10'000, 250);  // from x = 100
    ASSERT_FALSE(chart.Series1.ordered());
    ASSERT_FALSE(chart.Series2.ordered());

    ChartLayout layout;
    layout.update(chart, 951, 390, FixedMetrics{});
    const ChartFrame& f = layout.frame();
    const std::span<const SeriesGeometry> s = layout.series();

    Bitmap wantBars(f.clip), gotBars(f.clip);
    const int ground = f.y.pixel(0);
    const int w = std::max(f.bars.width, 1);
    for (const ChartPoint& p : chart.Series1.points()) {
        const int top = f.y.pixel(p.y);
        wantBars.fill(PixelRect{f.x.pixel(p.x) - w / 2, std::min(ground, top), w, std::abs(top - ground)});
    }
    for (const PixelRect& r : s[0].bars) gotBars.fill(r);
    EXPECT_TRUE(gotBars == wantBars);

    std::vector<PixelPoint> raw;
    for (const ChartPoint& p : chart.Series2.points()) raw.push_back({f.x.pixel(p.x), f.y.pixel(p.y)});
    Bitmap wantLine(f.clip), gotLine(f.clip);
    wantLine.polyline(raw);
    gotLine.polyline(s[1].line);
    EXPECT_TRUE(gotLine == wantLine);
}

TEST(SeriesLayout, LongSeriesReduceToThePlotsColumns)
{
    Chart chart;
    setAxesAsAtStart(chart, 25);
    chart.BottomAxis.setMaximum(1'000'000);
    for (int i = 1; i <= 1'000'000; ++i) {
        chart.Series1.AddXY(i, 1 + (i % 7) * 0.1);
        chart.Series2.AddXY(i, -20 - (i % 13));
    }
    ChartLayout layout;
    layout.update(chart, 951, 390, FixedMetrics{});
    const ChartFrame& f = layout.frame();
    EXPECT_EQ(f.bars.width, 0);  // the rule's width; each bar still shows as a column
    const std::span<const SeriesGeometry> s = layout.series();
    EXPECT_LE(s[0].bars.size(), static_cast<std::size_t>(f.clip.width));
    EXPECT_FALSE(s[0].bars.empty());
    EXPECT_LE(s[1].line.size(), static_cast<std::size_t>(4 * (f.clip.width + 2 * chart_look::kLineGuard)));
    EXPECT_GT(s[1].line.size(), static_cast<std::size_t>(f.plot.width));
}

}  // namespace
}  // namespace tarvinel

namespace tarvinel {
namespace {

// Tahoma 11 pixels high measures 11 in a font system (ascent 9, descent 2):
// the layout must not let that crowd the vertical axis with labels.
class ShortFontMetrics final : public TextMetrics {
public:
    [[nodiscard]] int textWidth(std::string_view utf8) const override { return 6 * static_cast<int>(utf8.size()); }
    [[nodiscard]] int textHeight() const override { return 11; }
};

TEST(Frame, LabelsAreSpacedByTheLayoutsTextHeightWhateverTheFontMeasures)
{
    Chart chart;
    chart.BottomAxis.setMaximum(300);
    chart.LeftAxis.setMinimum(-50);
    chart.BottomAxis.setPositionPercent(100 - 500.0 / 55);
    for (const bool shortFont : {false, true}) {
        SCOPED_TRACE(shortFont ? "a font 11 high" : "a font 13 high");
        ChartLayout layout;
        if (shortFont)
            layout.updateFrame(chart, 951, 390, ShortFontMetrics{});
        else
            layout.updateFrame(chart, 951, 390, FixedMetrics{});
        const AxisGeometry& left = layout.frame().leftAxis;
        // 5, 0, -5 ... -50: twelve labels, each with its major tick.
        EXPECT_EQ(left.step, 5);
        ASSERT_EQ(left.labels.size(), 12U);
        EXPECT_EQ(left.majorTicks.size(), 12U);
        EXPECT_EQ(left.labels.front().value, -50);
        EXPECT_EQ(left.labels.back().value, 5);
        for (const AxisLabel& l : left.labels) EXPECT_EQ(l.box.height, 13) << l.text;
        // The room below the plot and the legend's height follow the same 13.
        EXPECT_EQ(layout.frame().plot.bottom(), 390 - 15 - 1 - (1 + 5 + 2 + 13));
        EXPECT_EQ(layout.frame().legendBox.height, 13 + 2 * 3);
    }
    // The horizontal axis keeps its step: labels 21 pixels wide ("300" at 7
    // a character) fit 37 times along the plot, so every 10 m.
    ChartLayout layout;
    layout.updateFrame(chart, 951, 390, FixedMetrics{});
    EXPECT_EQ(layout.frame().bottomAxis.step, 10);
    EXPECT_EQ(layout.frame().bottomAxis.labels.size(), 31U);
}

TEST(Marker, IsADiscSixteenPixelsAcrossAndSixteenHigh)
{
    const PixelPoint c{100, 50};
    const auto rows = markerDisc(c);
    // Rows 42 to 57, eight above the point and eight below.
    ASSERT_EQ(rows.size(), 16U);
    EXPECT_EQ(rows.front().top, 42);
    EXPECT_EQ(rows.back().top, 57);
    // Widths row by row: round, and the same upside down.
    constexpr std::array<int, 16> kWidths{6, 10, 12, 14, 14, 16, 16, 16, 16, 16, 16, 14, 14, 12, 10, 6};
    int left = c.x, right = c.x;
    for (std::size_t j = 0; j < rows.size(); ++j) {
        EXPECT_EQ(rows[j].top, 42 + static_cast<int>(j));
        EXPECT_EQ(rows[j].height, 1);
        EXPECT_EQ(rows[j].width, kWidths[j]) << "row " << j;
        // Centred on the point: as many columns left of it as right.
        EXPECT_EQ(c.x - rows[j].left, rows[j].right() - c.x) << "row " << j;
        left = std::min(left, rows[j].left);
        right = std::max(right, rows[j].right());
    }
    // Columns 92 to 107, eight each side of the point.
    EXPECT_EQ(left, 92);
    EXPECT_EQ(right, 108);
}

// --- The painted depth range -----------------------------------------------

// A furrow of 300 m with the required depth of 25 mm: the axis reaches 50 mm
// below the surface, and a generous inflow puts 84 mm at the head.
TEST(PaintedDepth, ReachesTheNextStepBelowTheDeepestPoint)
{
    struct Case {
        const char* name;
        bool fit;
        std::vector<ChartPoint> profile;
        int labelsFit;
        double minimum;
    };
    const std::array cases{
        // 89 mm of range at 10 labels: a step of 10, so -90.
        Case{"deeper than the axis", true, {{0, -84}, {150, -40}, {300, -20}}, 10, -90},
        // At 4 labels the step is 20 for 89 mm, but the 104 mm down to -100
        // take a step of 50: -100 is a multiple of both.
        Case{"a coarse step", true, {{0, -84}, {300, -20}}, 4, -100},
        Case{"inside the axis", true, {{0, -40}, {300, -20}}, 10, -50},
        Case{"not fitted", false, {{0, -84}, {300, -20}}, 10, -50},
        // A point beyond the horizontal axis's range is not shown, and does
        // not widen the range.
        Case{"beyond the run", true, {{0, -84}, {400, -500}}, 10, -90},
        Case{"not a number", true, {{0, std::nan("")}, {300, -60}}, 10, -60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chart chart;
        chart.BottomAxis.setRange(0, 300);
        chart.LeftAxis.setRange(-50, 5);
        for (const ChartPoint& p : c.profile) chart.Series2.AddXY(p.x, p.y);
        EXPECT_EQ(paintedMinimum(chart, c.fit, c.labelsFit), c.minimum);
        EXPECT_EQ(chart.LeftAxis.Minimum(), -50) << "the chart's own axis is left as it is";
    }
}

TEST(PaintedDepth, TheWidenedRangeIsMappedAndTicked)
{
    Chart chart;
    chart.BottomAxis.setRange(0, 300);
    chart.LeftAxis.setRange(-50, 5);
    chart.Series2.AddXY(0, -84);
    chart.Series2.AddXY(300, -20);
    ChartLayout layout;
    layout.setFitDepth(true);
    layout.update(chart, 951, 390, FixedMetrics{});
    const ChartFrame& f = layout.frame();
    const double bottom = f.y.value(f.plot.bottom());
    EXPECT_LE(bottom, -84);
    EXPECT_GT(bottom, -84 - f.leftAxis.step) << "no deeper than the next step";
    ASSERT_FALSE(f.leftAxis.labels.empty());
    EXPECT_DOUBLE_EQ(f.leftAxis.labels.front().value, bottom) << "the bottom of the plot is labelled";
    // The horizontal axis stays on the ground line, where the chart's own
    // range puts it: 50 / 55 of the height up from -50 mm is 0 mm.
    chart.BottomAxis.setPositionPercent(100.0 * 50 / 55);
    layout.update(chart, 951, 390, FixedMetrics{});
    EXPECT_EQ(layout.frame().axisRow, f.y.pixel(0));
    const int headRow = f.y.pixel(-84);
    EXPECT_GE(headRow, f.plot.top);
    EXPECT_LE(headRow, f.plot.bottom());
}

}  // namespace
}  // namespace tarvinel
