// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/core/diagram_layout.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "model/run/chart.hpp"
#include "view/core/chart_layout.hpp"
#include "view/core/diagram_look.hpp"
#include "support/fixed_metrics.hpp"

namespace tarvinel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using test_support::FixedMetrics;

// The default furrow run: 300 m, advance 29 t^0.87, recession 80 (t - Td)^1.5.
constexpr IrrigationFronts kFurrow{29, 0.87, 80, 1.5, 300, 47.5035, 51.2535, 53.6672};

constexpr int kWidth = 951;
constexpr int kHeight = 170;

// A chart as a tick leaves it for IRN 25 mm on a run L metres long.
void setAxes(Chart& chart, double L, double leftMinimum = -50)
{
    chart.BottomAxis.setMaximum(L);
    chart.LeftAxis.setMinimum(leftMinimum);
    chart.BottomAxis.setPositionPercent(100 - 500.0 / (5 - leftMinimum));
}

DiagramInput inputAt(double clock, const IrrigationFronts& run = kFurrow)
{
    DiagramInput in;
    in.valid = true;
    in.run = run;
    in.Clock = clock;
    return in;
}

class DiagramTest : public ::testing::Test {
protected:
    const DiagramGeometry& layOut(const DiagramInput& in, int height = kHeight)
    {
        chartLayout.updateFrame(chart, kWidth, 390, metrics);
        diagram.update(in, chartLayout.frame(), kWidth, height, metrics);
        return diagram.geometry();
    }
    // Whether a curve has a row in every column from `first` to `last`.
    static bool covers(const PiecewiseLine& line, int first, int last)
    {
        for (int column = first; column <= last; ++column)
            if (!line.rowAt(column)) return false;
        return true;
    }

    FixedMetrics metrics;
    Chart chart;
    ChartLayout chartLayout;
    DiagramLayout diagram;
};

// --- Where things are -----------------------------------------------------------

TEST_F(DiagramTest, PlotRowsAndTimeAxisAtTheWindowsSize)
{
    setAxes(chart, 300);
    const DiagramGeometry& g = layOut(inputAt(30));
    // The legend row (2 + 13), half a label, 3 pixels; at the bottom 4 %
    // of 170, the distance axis's room (1 + 5 + 2 + 13) and its title (13).
    EXPECT_EQ(g.plot.top, 24);
    EXPECT_EQ(g.plot.bottom(), 129);
    // Tr = 53.7 min: seven labels fit, 10 min apart; the top is 60 min.
    EXPECT_EQ(g.scale, (TimeScale{60, 10}));
    ASSERT_EQ(g.timeAxis.labels.size(), 7U);
    EXPECT_EQ(g.timeAxis.labels.front().position, 129);
    EXPECT_EQ(g.timeAxis.labels.back().position, 24);
    EXPECT_EQ(g.timeAxis.labels.back().text, "60");
    // The clock line at 30 min: halfway up the 105 rows, 76.5, a half
    // rounded away from zero.
    EXPECT_EQ(g.clockRow, 77);
    // The distance axis's title, 13 wide characters, centred below its labels.
    EXPECT_EQ(g.distanceCaption.width, 7 * 13);
    EXPECT_EQ(g.distanceCaption.top, g.distanceAxis.labels.front().box.bottom());
    EXPECT_LE(g.distanceCaption.bottom(), kHeight - 1);
    EXPECT_EQ(g.distanceCaption.left, g.plot.left + (g.plot.width - 7 * 13) / 2);
}

TEST_F(DiagramTest, ColumnsLineUpWithTheChartsPlotAtAnyLabelWidthAndUnderZoom)
{
    struct Case {
        const char* name;
        double leftMinimum;  // sets the width of the chart's vertical labels
        double xFrom, xTo;   // the chart's horizontal range: zoomed or scrolled
    };
    const std::array<Case, 6> cases{{
        {"labels \"-5\"", -5, 0, 300},
        {"labels \"-50\"", -50, 0, 300},
        {"labels \"-5.000\"", -5000, 0, 300},
        {"labels \"-500.000\"", -500000, 0, 300},
        {"zoomed to 100 .. 200 m", -50, 100, 200},
        {"scrolled to -40 .. 260 m", -50, -40, 260},
    }};
    int previousLeft = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setAxes(chart, 300, c.leftMinimum);
        chart.BottomAxis.setRange(c.xFrom, c.xTo);
        const DiagramGeometry& g = layOut(inputAt(53.75));
        const ChartFrame& f = chartLayout.frame();
        if (c.xFrom == 0 && c.xTo == 300) {
            EXPECT_GT(f.plot.left, previousLeft);  // the label width did move the plot
            previousLeft = f.plot.left;
        }

        EXPECT_EQ(g.plot.left, f.plot.left);
        EXPECT_EQ(g.plot.right(), f.plot.right());
        EXPECT_EQ(g.distanceAxis.line.left, f.bottomAxis.line.left);
        EXPECT_EQ(g.distanceAxis.line.width, f.bottomAxis.line.width);
        ASSERT_EQ(g.distanceAxis.labels.size(), f.bottomAxis.labels.size());
        for (std::size_t i = 0; i < f.bottomAxis.labels.size(); ++i) {
            EXPECT_EQ(g.distanceAxis.labels[i].position, f.bottomAxis.labels[i].position);
            EXPECT_EQ(g.distanceAxis.labels[i].text, f.bottomAxis.labels[i].text);
        }

        // The station of every chart label has its fronts in the label's
        // column, at the times of that column's distance.
        for (const AxisLabel& l : f.bottomAxis.labels) {
            if (l.value < 0 || l.value > 300) continue;
            SCOPED_TRACE(testing::Message() << "station " << l.value);
            const double x = std::clamp(f.x.value(l.position), 0.0, 300.0);
            EXPECT_EQ(g.advance.rowAt(l.position), g.t.pixel(*advanceArrival(kFurrow, x)));
            EXPECT_EQ(g.recession.rowAt(l.position), g.t.pixel(*recessionArrival(kFurrow, x)));
        }
        // Left of the head of the run there is no front.
        for (int column = g.plot.left; column <= g.plot.right(); ++column) {
            if (f.x.value(column) < -0.5 / f.x.scale()) {
                EXPECT_FALSE(g.advance.rowAt(column)) << "column " << column;
            }
        }
        if (c.xFrom < 0) {
            EXPECT_EQ(g.advance.points.front().x, f.x.pixel(0));
            EXPECT_EQ(g.advance.points.front().y, g.plot.bottom());  // the advance starts at t = 0
        }
    }
}

TEST_F(DiagramTest, FrontsRunFromTheHeadToTheTailOfTheRun)
{
    setAxes(chart, 300);
    const DiagramGeometry& g = layOut(inputAt(53.75));
    const ChartFrame& f = chartLayout.frame();
    ASSERT_EQ(g.advance.pieceCount(), 1U);
    ASSERT_EQ(g.recession.pieceCount(), 1U);
    // A row in every column, from x = 0 at the plot's left edge to x = L at
    // its right edge, each the row of its column's time.
    EXPECT_TRUE(covers(g.advance, f.plot.left, f.plot.right()));
    EXPECT_TRUE(covers(g.recession, f.plot.left, f.plot.right()));
    EXPECT_EQ(g.advance.points.front(), (PixelPoint{f.plot.left, g.plot.bottom()}));
    EXPECT_EQ(g.advance.points.back().x, f.plot.right());
    for (int column = f.plot.left; column <= f.plot.right(); ++column) {
        const double x = std::clamp(f.x.value(column), 0.0, 300.0);
        ASSERT_EQ(g.advance.rowAt(column), g.t.pixel(*advanceArrival(kFurrow, x))) << "column " << column;
        ASSERT_EQ(g.recession.rowAt(column), g.t.pixel(*recessionArrival(kFurrow, x))) << "column " << column;
    }
    // Horizontal runs are kept as their two ends: the recession, 2.4
    // minutes from head to tail, is a few rows, and a few dozen points.
    EXPECT_LT(g.recession.points.size(), 40U);
    for (std::size_t i = 2; i < g.recession.points.size(); ++i) {
        const bool flat = g.recession.points[i].y == g.recession.points[i - 1].y &&
                          g.recession.points[i - 1].y == g.recession.points[i - 2].y;
        EXPECT_FALSE(flat) << "point " << i;
    }
    // The recession leaves the head at Td and the tail at Tr.
    EXPECT_EQ(g.recession.points.front().y, g.t.pixel(kFurrow.Td));
    EXPECT_NEAR(g.recession.points.back().y, g.t.pixel(kFurrow.Tr), 1);
}

TEST_F(DiagramTest, TheRunEndsWhereTheChartsAxisShowsLessOfIt)
{
    // The chart shows 0 .. 400 m of a 300 m run: the fronts stop at 300 m.
    setAxes(chart, 400);
    const DiagramGeometry& g = layOut(inputAt(53.75, kFurrow));
    const ChartFrame& f = chartLayout.frame();
    EXPECT_EQ(g.advance.points.back().x, f.x.pixel(300));
    EXPECT_EQ(g.recession.points.back().x, f.x.pixel(300));
    for (const PixelRect& w : g.water) EXPECT_LE(w.right(), f.x.pixel(300) + 1);
}

// --- The time axis ---------------------------------------------------------------

TEST(DiagramTimeScale, RoundsTheLongestTimeUpToALabelStep)
{
    struct Case {
        double longest;
        TimeScale expected;
    };
    // 118 rows for 13-pixel labels: 8 fit, 7 are asked for.
    const std::array<Case, 9> cases{{
        {53.6672, {60, 10}},
        {60, {60, 10}},  // a multiple stays
        {60.01, {70, 10}},
        {7, {7, 1}},
        {0.3, {1, 1}},  // the step starts at 1 minute
        {1234, {1400, 200}},
        {0, {10, 2}},  // no run yet: 10 minutes
        {-5, {10, 2}},
        {kNaN, {10, 2}},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "longest " << c.longest);
        EXPECT_EQ(diagramTimeScale(c.longest, 118, 13), c.expected);
    }
    EXPECT_EQ(diagramTimeScale(kInf, 118, 13), (TimeScale{10, 2}));
    const TimeScale huge = diagramTimeScale(1e300, 118, 13);
    EXPECT_GE(huge.top, 1e300);
    EXPECT_TRUE(std::isfinite(huge.top));
}

TEST_F(DiagramTest, TheTopStaysFixedDuringARunAndMovesOnlyWithTr)
{
    setAxes(chart, 300);
    for (double clock = 0; clock < 56; clock += 1.0 / 12) {
        const DiagramGeometry& g = layOut(inputAt(clock));
        ASSERT_EQ(g.scale, (TimeScale{60, 10})) << "clock " << clock;
        // The clock line climbs with the clock, until it leaves the axis.
        if (clock <= 60) {
            EXPECT_EQ(g.clockRow, g.t.pixel(clock));
        }
    }
    IrrigationFronts longer = kFurrow;
    longer.Tr = 75;
    EXPECT_EQ(layOut(inputAt(10, longer)).scale.top, 80);
    // A kept run that lasts longer raises it too, so its fronts show.
    DiagramInput withKept = inputAt(10);
    withKept.kept = longer;
    EXPECT_EQ(layOut(withKept).scale.top, 80);
}

TEST_F(DiagramTest, TheClockLineIsDrawnOnlyOnTheAxis)
{
    setAxes(chart, 300);
    EXPECT_EQ(layOut(inputAt(0)).clockRow, layOut(inputAt(0)).plot.bottom());
    EXPECT_EQ(layOut(inputAt(60)).clockRow, layOut(inputAt(60)).plot.top);
    EXPECT_FALSE(layOut(inputAt(60.5)).clockRow);
    EXPECT_FALSE(layOut(inputAt(-1)).clockRow);
    EXPECT_FALSE(layOut(inputAt(kNaN)).clockRow);
}

// --- The water, the phase lines, the kept run ----------------------------------

TEST_F(DiagramTest, WaterStandsBetweenTheAdvanceAndTheEarlierOfRecessionAndClock)
{
    setAxes(chart, 300);
    const ChartFrame& f = chartLayout.frame();
    // The region is the history of each station: from the advance's
    // arrival up to the recession's, or to now while the water stands.
    const std::array<std::pair<double, double>, 6> cases{{
        {5, 50},    // inflow: up to the clock
        {5, 200},   // not reached yet: dry
        {50, 150},  // depletion
        {52, 10},   // the recession passed station 10 at 51.5 min ...
        {52, 250},  // ... but has not reached station 250
        {60, 250},  // after the run: up to the recession everywhere
    }};
    for (const auto& [clock, station] : cases) {
        SCOPED_TRACE(testing::Message() << "clock " << clock << ", station " << station);
        const DiagramGeometry& g = layOut(inputAt(clock));
        const int column = f.x.pixel(station);
        const PixelRect* span = nullptr;
        for (const PixelRect& w : g.water)
            if (column >= w.left && column < w.right()) span = &w;
        const double x = f.x.value(column);
        const double arrived = *advanceArrival(kFurrow, x);
        const double until = std::min(*recessionArrival(kFurrow, x), clock);
        if (until <= arrived) {
            EXPECT_EQ(span, nullptr);
            continue;
        }
        ASSERT_NE(span, nullptr);
        EXPECT_EQ(span->top, g.t.pixel(until));
        EXPECT_EQ(span->bottom() - 1, g.t.pixel(arrived));
    }
    // Never over the axis lines: right of the time axis, above the t = 0 row.
    const DiagramGeometry& g = layOut(inputAt(60));
    ASSERT_FALSE(g.water.empty());
    EXPECT_EQ(g.water.front().left, g.plot.left + 1);
    for (const PixelRect& w : g.water) {
        EXPECT_GE(w.top, g.plot.top);
        EXPECT_LT(w.bottom(), g.plot.bottom() + 1);
    }
    // Merged: far fewer rectangles than columns where the spans repeat.
    EXPECT_LE(g.water.size(), static_cast<std::size_t>(g.plot.width));
}

TEST_F(DiagramTest, PhaseLinesAreLabelledInTheMarginWithoutOverlap)
{
    setAxes(chart, 300);
    const DiagramGeometry& g = layOut(inputAt(20));
    ASSERT_EQ(g.phases.size(), 3U);
    const std::array<std::string_view, 3> names{"Ti", "Td", "Tr"};
    for (std::size_t i = 0; i < 3; ++i) {
        const PhaseLine& p = g.phases[i];
        EXPECT_EQ(p.name, names[i]);
        EXPECT_EQ(p.row, g.t.pixel(p.time));
        EXPECT_EQ(p.label.left, g.plot.right() + diagram_look::kPhaseLabelGap);
        EXPECT_LE(p.label.right(), kWidth - 1);
        if (i > 0) {
            EXPECT_LE(p.label.bottom(), g.phases[i - 1].label.top) << "a later time stands higher";
        }
    }
    EXPECT_EQ(g.phases[0].time, kFurrow.Ti);
    // Ti, Td and Tr lie within 11 rows, less than three labels' height:
    // the labels stand as one block, centred on their lines, with
    // kPhaseLabelSpacing rows between them.
    int rows = 0, centres = 0;
    for (const PhaseLine& p : g.phases) {
        rows += p.row;
        centres += p.label.top + p.label.height / 2;
    }
    EXPECT_NEAR(centres / 3.0, rows / 3.0, 1);
    EXPECT_EQ(g.phases[1].label.bottom() + diagram_look::kPhaseLabelSpacing, g.phases[0].label.top);
    EXPECT_EQ(g.phases[2].label.bottom() + diagram_look::kPhaseLabelSpacing, g.phases[1].label.top);

    // Far apart, each label stays centred on its own line.
    IrrigationFronts spread = kFurrow;
    spread.Ti = 10;
    spread.Td = 30;
    const DiagramGeometry& apart = layOut(inputAt(20, spread));
    for (const PhaseLine& p : apart.phases) EXPECT_EQ(p.label.top, p.row - 6) << p.name;
}

TEST_F(DiagramTest, PhaseLabelsNeverTouchWhereverTheTimesFall)
{
    // Times that crowd together anywhere on the axis, up to its very top and
    // bottom: the labels keep kPhaseLabelSpacing rows between them, in time
    // order, inside the picture.
    setAxes(chart, 300);
    struct Case {
        const char* name;
        double Ti, Td, Tr;
    };
    for (const Case& c : {
             Case{"the defaults", 47.5035, 51.2535, 53.6672},
             Case{"all at once", 30, 30, 30},
             Case{"two together, one apart", 10, 40, 40.1},
             Case{"at the bottom", 0, 0.1, 0.2},
             Case{"at the top", 59.8, 59.9, 60},
         }) {
        SCOPED_TRACE(c.name);
        IrrigationFronts run = kFurrow;
        run.Ti = c.Ti;
        run.Td = c.Td;
        run.Tr = 60;  // a fixed axis of 60 min
        DiagramInput in = inputAt(20, run);
        in.run.Tr = c.Tr;
        in.kept = run;  // keeps the axis's top at 60 min
        const DiagramGeometry& g = layOut(in);
        ASSERT_EQ(g.scale.top, 60);
        ASSERT_EQ(g.phases.size(), 3U);
        for (std::size_t i = 0; i < 3; ++i) {
            const PixelRect label = g.phases[i].label;
            EXPECT_EQ(label.height, 13);
            EXPECT_GE(label.top, 1);
            EXPECT_LE(label.bottom(), kHeight - 1);
            if (i > 0) {
                EXPECT_GE(g.phases[i - 1].label.top - label.bottom(), diagram_look::kPhaseLabelSpacing) << i;
            }
        }
    }
}

TEST_F(DiagramTest, AKeptRunIsTracedWithoutWaterAndGainsALegendEntry)
{
    setAxes(chart, 300);
    EXPECT_EQ(layOut(inputAt(20)).legend.size(), 4U);
    EXPECT_TRUE(layOut(inputAt(20)).keptAdvance.points.empty());

    DiagramInput in = inputAt(20);
    IrrigationFronts border = kFurrow;
    border.p = 14;
    border.r = 0.8;
    border.RecessionCoef = 40;
    in.kept = border;
    const std::size_t waterBefore = layOut(inputAt(20)).water.size();
    const DiagramGeometry& g = layOut(in);
    ASSERT_EQ(g.legend.size(), 5U);
    EXPECT_EQ(g.legend.back().item, DiagramItem::Reference);
    EXPECT_EQ(g.legend.back().title, "referência");
    EXPECT_TRUE(covers(g.keptAdvance, g.plot.left, g.plot.right()));
    EXPECT_FALSE(g.keptRecession.points.empty());
    EXPECT_EQ(g.water.size(), waterBefore);
    const int column = chartLayout.frame().x.pixel(150);
    EXPECT_GT(*g.keptAdvance.rowAt(column), g.plot.top - 5);
    EXPECT_LT(*g.keptAdvance.rowAt(column), *g.advance.rowAt(column));  // a slower advance stands higher

    // A kept run alone, before any tick of the current one.
    DiagramInput keptOnly;
    keptOnly.kept = kFurrow;
    const DiagramGeometry& k = layOut(keptOnly);
    EXPECT_TRUE(k.advance.points.empty());
    EXPECT_TRUE(k.water.empty());
    EXPECT_FALSE(k.clockRow);
    EXPECT_FALSE(k.keptAdvance.points.empty());
    EXPECT_EQ(k.scale.top, 60);
}

TEST_F(DiagramTest, TheFrontsAreSampledAgainWhenTheRunOrTheColumnsChange)
{
    // The same layout object through a change of p, of L, of the zoom and
    // back: every time the same curves as a fresh layout gives.
    IrrigationFronts slower = kFurrow;
    slower.p = 14;
    IrrigationFronts shorter = kFurrow;
    shorter.L = 200;
    struct Step {
        IrrigationFronts run;
        double xTo;
    };
    const std::array<Step, 5> steps{{{kFurrow, 300}, {slower, 300}, {shorter, 300}, {shorter, 250}, {kFurrow, 300}}};
    for (const Step& step : steps) {
        setAxes(chart, 300);
        chart.BottomAxis.setRange(0, step.xTo);
        const DiagramGeometry& reused = layOut(inputAt(40, step.run));
        DiagramLayout fresh;
        fresh.update(inputAt(40, step.run), chartLayout.frame(), kWidth, kHeight, metrics);
        EXPECT_EQ(reused.advance.points, fresh.geometry().advance.points);
        EXPECT_EQ(reused.recession.points, fresh.geometry().recession.points);
        EXPECT_EQ(reused.water, fresh.geometry().water);
    }
}

TEST_F(DiagramTest, LegendAndCaptionShareTheTopRow)
{
    setAxes(chart, 300);
    const DiagramGeometry& g = layOut(inputAt(20));
    EXPECT_EQ(g.caption.top, diagram_look::kLegendRow);
    EXPECT_GE(g.caption.left, 2);
    EXPECT_LE(g.caption.bottom(), g.timeAxis.labels.back().box.top);  // above the top label
    ASSERT_EQ(g.legend.size(), 4U);
    for (std::size_t i = 0; i < g.legend.size(); ++i) {
        EXPECT_EQ(g.legend[i].symbol.top, diagram_look::kLegendRow);
        EXPECT_LE(g.legend[i].text.bottom(), g.plot.top - 13 / 2);  // clear of the top time label
        if (i > 0) {
            EXPECT_GT(g.legend[i].symbol.left, g.legend[i - 1].text.right());
        }
    }
    EXPECT_GT(g.legend.front().symbol.left, g.caption.right());
    // The shaded water is the opportunity time, as the books call it.
    EXPECT_EQ(g.legend[2].item, DiagramItem::Water);
    EXPECT_EQ(g.legend[2].title, "tempo de oportunidade");
    EXPECT_EQ(diagram_look::kCaption, "tempo (min)");
}

// --- Degenerate inputs ---------------------------------------------------------------

TEST(DiagramFronts, ArriveAsTheSweepsFrontsDo)
{
    EXPECT_EQ(advanceArrival(kFurrow, 0), 0);
    EXPECT_DOUBLE_EQ(*advanceArrival(kFurrow, 29), 1);
    EXPECT_DOUBLE_EQ(*advanceArrival(kFurrow, 117.6256), std::pow(117.6256 / 29, 1 / 0.87));
    EXPECT_EQ(recessionArrival(kFurrow, 0), kFurrow.Td);
    EXPECT_NEAR(*recessionArrival(kFurrow, 300), kFurrow.Tr, 1e-4);  // (300 / 80)^(2/3) past Td
}

TEST_F(DiagramTest, DegenerateFrontsAreNotDrawnAndNothingThrows)
{
    setAxes(chart, 300);
    struct Case {
        const char* name;
        IrrigationFronts run;
        bool advance, recession;
    };
    auto with = [](auto change) {
        IrrigationFronts f = kFurrow;
        change(f);
        return f;
    };
    const std::array<Case, 12> cases{{
        {"p = 0", with([](auto& f) { f.p = 0; }), false, true},
        {"p < 0", with([](auto& f) { f.p = -29; }), false, true},
        {"r = 0", with([](auto& f) { f.r = 0; }), false, true},
        {"r tiny", with([](auto& f) { f.r = 1e-320; }), false, true},  // 1 / r is infinite
        {"r NaN", with([](auto& f) { f.r = kNaN; }), false, true},
        {"coefficient 0", with([](auto& f) { f.RecessionCoef = 0; }), true, false},
        {"coefficient < 0", with([](auto& f) { f.RecessionCoef = -80; }), true, false},
        {"exponent 0", with([](auto& f) { f.RecessionExp = 0; }), true, false},
        {"Td infinite", with([](auto& f) { f.Td = kInf; }), true, false},
        {"L NaN", with([](auto& f) { f.L = kNaN; }), false, false},
        {"L < 0", with([](auto& f) { f.L = -3; }), false, false},
        {"p huge", with([](auto& f) { f.p = 1e308; }), true, true},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DiagramGeometry& g = layOut(inputAt(30, c.run));
        EXPECT_EQ(!g.advance.points.empty(), c.advance);
        EXPECT_EQ(!g.recession.points.empty(), c.recession);
        if (!c.advance) {
            EXPECT_TRUE(g.water.empty());
        }
        for (const PixelPoint& p : g.advance.points) {
            EXPECT_GE(p.y, g.clip.top - chart_look::kLineGuard);
            EXPECT_LE(p.y, g.clip.bottom() + chart_look::kLineGuard);
        }
    }
    // Negative r: the advance's time falls with x, infinite at the head: the
    // head's column is left out and the rest is drawn.
    const DiagramGeometry& g = layOut(inputAt(30, with([](auto& f) { f.r = -0.87; })));
    ASSERT_FALSE(g.advance.points.empty());
    EXPECT_GT(g.advance.points.front().x, g.plot.left);
}

TEST_F(DiagramTest, NothingOfTheRunBeforeTheFirstGoodTick)
{
    setAxes(chart, 300);
    DiagramInput none;
    none.run = kFurrow;  // whatever it holds, it is not shown
    none.Clock = 20;
    const DiagramGeometry& g = layOut(none);
    EXPECT_TRUE(g.advance.points.empty());
    EXPECT_TRUE(g.recession.points.empty());
    EXPECT_TRUE(g.water.empty());
    EXPECT_TRUE(g.phases.empty());
    EXPECT_FALSE(g.clockRow);
    EXPECT_EQ(g.scale, (TimeScale{10, 2}));
    EXPECT_EQ(g.timeAxis.labels.size(), 6U);
}

TEST_F(DiagramTest, TheWorkIsPerColumnWhateverTheRunsLength)
{
    for (const double L : {300.0, 1e5, 1e9}) {
        SCOPED_TRACE(testing::Message() << "L " << L);
        setAxes(chart, L);
        IrrigationFronts run = kFurrow;
        run.L = L;
        run.p = L / 10;  // the front reaches the tail in 10 min
        run.RecessionCoef = L / 3;
        const DiagramGeometry& g = layOut(inputAt(12, run));
        const auto columns = static_cast<std::size_t>(g.plot.width + 1);
        EXPECT_TRUE(covers(g.advance, g.plot.left, g.plot.right()));
        EXPECT_TRUE(covers(g.recession, g.plot.left, g.plot.right()));
        EXPECT_LE(g.advance.points.size(), columns);
        EXPECT_LE(g.recession.points.size(), columns);
        EXPECT_LE(g.water.size(), columns);
    }
}

TEST_F(DiagramTest, WildInputsStayInsideThePicture)
{
    // Any double in any field, any chart range: whatever is drawn stays in
    // the plot, and the time axis has a finite top.
    std::mt19937_64 random(17);
    const std::array<double, 12> wild{0, -0.0, 1e-320, -1, 0.5, 3, 300, 1e9, 1e308, -1e308, kInf, kNaN};
    const auto pick = [&]() -> double {
        if (std::bernoulli_distribution(0.5)(random)) return wild[random() % wild.size()];
        return std::uniform_real_distribution<double>(-100, 400)(random);
    };
    for (int round = 0; round < 2000; ++round) {
        DiagramInput in;
        in.valid = round % 7 != 0;
        in.run = IrrigationFronts{pick(), pick(), pick(), pick(), pick(), pick(), pick(), pick()};
        in.Clock = pick();
        if (round % 3 == 0) in.kept = IrrigationFronts{pick(), pick(), pick(), pick(), pick(), pick(), pick(), pick()};
        const double from = std::uniform_real_distribution<double>(-100, 200)(random);
        chart.BottomAxis.setRange(from, from + std::uniform_real_distribution<double>(0, 400)(random));
        const DiagramGeometry& g = layOut(in);
        SCOPED_TRACE(testing::Message() << "round " << round);
        ASSERT_TRUE(std::isfinite(g.scale.top) && g.scale.top > 0);
        for (const PiecewiseLine* line : {&g.advance, &g.recession, &g.keptAdvance, &g.keptRecession}) {
            for (const PixelPoint& p : line->points) {
                ASSERT_GE(p.x, g.plot.left);
                ASSERT_LE(p.x, g.plot.right());
                ASSERT_GE(p.y, g.clip.top - chart_look::kLineGuard);
                ASSERT_LE(p.y, g.clip.bottom() + chart_look::kLineGuard);
            }
        }
        for (const PixelRect& w : g.water) {
            ASSERT_GT(w.left, g.plot.left);
            ASSERT_LE(w.right(), g.plot.right() + 1);
            ASSERT_GE(w.top, g.plot.top);
            ASSERT_LE(w.bottom(), g.plot.bottom());
        }
        for (const PhaseLine& p : g.phases) {
            ASSERT_GE(p.row, g.plot.top);
            ASSERT_LE(p.row, g.plot.bottom());
        }
        if (g.clockRow) {
            ASSERT_GE(*g.clockRow, g.plot.top);
            ASSERT_LE(*g.clockRow, g.plot.bottom());
        }
    }
}

TEST_F(DiagramTest, ASmallDiagramStillLaysOut)
{
    setAxes(chart, 300);
    for (const int height : {0, 10, 40}) {
        const DiagramGeometry& g = layOut(inputAt(30), height);
        EXPECT_GE(g.plot.height, 0);
        EXPECT_GE(g.scale.top, 1);
    }
}

}  // namespace
}  // namespace tarvinel
