// SPDX-License-Identifier: GPL-3.0-or-later
// The operations map: the axes read from FROM:TO:STEP and the default one
// against hand values; every point the very figures of the lesson's event
// run alone with that inflow and cut-off; a point that cannot be computed
// left empty; the IRN region, the best point and the slices on a map of
// hand-made figures; cancelling, before and during the computation; the
// engine stopped by its flag, and unchanged to the last bit without it;
// the CSV written for a Brazilian spreadsheet.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "model/lesson/event_run.hpp"
#include "model/operations/operations_map.hpp"

namespace tarvinel {
namespace {

// A short coarse furrow, so that an event takes a few milliseconds: the
// reference furrow's soil and section on 100 m of 25 cells.
hydraulics::EventInputs smallFurrow()
{
    hydraulics::EventInputs in = hydraulics::defaultFurrow();
    in.L = 100;
    in.resolution.cells = 25;
    in.resolution.stationSpacing = 1;
    return in;
}

TEST(AxisValues, ReadsRangesAsAPersonMeansThem)
{
    struct Case {
        const char* name;
        MapAxis axis;
        std::vector<double> values;  // empty: refused
    };
    const std::array<Case, 9> cases{{
        // 1.0 / 0.1 is 9.999999999999998 in doubles: the end is still reached,
        // and 0.5 + 3 * 0.1 is written 0.8, not 0.8000000000000002.
        {"tenths", {0.5, 1.5, 0.1}, {0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1, 1.2, 1.3, 1.4, 1.5}},
        {"one value", {2, 2, 1}, {2}},
        {"end not on a step", {1, 2.05, 0.5}, {1, 1.5, 2}},
        {"minutes", {60, 180, 30}, {60, 90, 120, 150, 180}},
        {"end before start", {2, 1, 0.5}, {}},
        {"zero step", {1, 2, 0}, {}},
        {"zero start", {0, 2, 1}, {}},
        {"not finite", {1, std::numeric_limits<double>::infinity(), 1}, {}},
        {"too many", {1, 1000, 1}, {}},
    }};
    for (const Case& c : cases) {
        const AxisValues read = axisValues(c.axis, "a vazão");
        if (c.values.empty()) {
            EXPECT_TRUE(read.values.empty()) << c.name;
            EXPECT_EQ(read.reason.rfind("a vazão: ", 0), 0u) << c.name << ": " << read.reason;
        } else {
            EXPECT_EQ(read.values, c.values) << c.name;
            EXPECT_TRUE(read.reason.empty()) << c.name << ": " << read.reason;
        }
    }
    // 200 values are allowed, 201 are not.
    EXPECT_EQ(axisValues({1, 200, 1}, "x").values.size(), 200u);
    EXPECT_FALSE(axisValues({1, 201, 1}, "x").reason.empty());
}

TEST(DefaultAxis, RoundStepsAroundTheCentre)
{
    // 2 L/s: a nineteenth of the width 2 is 0.105, nearest round step 0.1;
    // 1.0 to 3.0 (21 values).
    const MapAxis q = defaultAxis(2.0);
    EXPECT_DOUBLE_EQ(q.step, 0.1);
    EXPECT_DOUBLE_EQ(q.from, 1.0);
    EXPECT_DOUBLE_EQ(q.to, 3.0);
    // 157.3 min: 8.28 a nineteenth, nearer 10 than 5 on a log scale
    // (ln 1.21 < ln 1.66); floor(78.65 / 10) = 7, ceil(235.95 / 10) = 24.
    const MapAxis c = defaultAxis(157.3);
    EXPECT_DOUBLE_EQ(c.step, 10);
    EXPECT_DOUBLE_EQ(c.from, 70);
    EXPECT_DOUBLE_EQ(c.to, 240);
    // 0.6 L/s: 0.0316, nearer 0.025 (ln 1.26) than 0.05 (ln 1.58); 0.3 to 0.9.
    const MapAxis s = defaultAxis(0.6);
    EXPECT_DOUBLE_EQ(s.step, 0.025);
    EXPECT_DOUBLE_EQ(s.from, 0.3);
    EXPECT_DOUBLE_EQ(s.to, 0.9);
    EXPECT_EQ(axisValues(s, "x").values.size(), 25u);
}

TEST(DefaultGrid, CentresOnTheCutoffGivenOrSearched)
{
    hydraulics::EventInputs in = smallFurrow();
    in.cutoff = 100;
    DefaultGrid given = defaultGrid(in);
    ASSERT_TRUE(given.ok()) << given.reason;
    EXPECT_EQ(given.lessonCutoff, 100);
    EXPECT_DOUBLE_EQ(given.cutoff.from, 50);  // 100 / 19 = 5.3 -> step 5
    EXPECT_DOUBLE_EQ(given.cutoff.to, 150);

    in.cutoff.reset();
    const DefaultGrid searched = defaultGrid(in);
    ASSERT_TRUE(searched.ok()) << searched.reason;
    EXPECT_EQ(searched.lessonCutoff, hydraulics::simulateEvent(in).cutoff);

    in.Q0 = 0;
    EXPECT_FALSE(defaultGrid(in).ok());
}

// Every point holds what the lesson's event gives alone for that inflow and
// cut-off, to the last bit; a point whose inflow cannot run is empty with
// its reason, and the others are computed all the same.
TEST(OperationsMap, EachPointIsTheEventOfItsInflowAndCutoff)
{
    const hydraulics::EventInputs lesson = smallFurrow();
    const OperationsGrid grid{{0, 1.5, 2.5}, {20, 90}};
    MapControl control;
    const OperationsMap map = computeOperationsMap(lesson, grid, &control);
    ASSERT_EQ(map.points.size(), 6u);
    EXPECT_FALSE(map.cancelled);
    EXPECT_EQ(control.done.load(), 6u);
    for (std::size_t j = 0; j < 2; ++j) {
        EXPECT_EQ(map.at(0, j).state, PointState::Failed);
        EXPECT_EQ(map.at(0, j).reason, "a vazão Q0 deve ser maior que zero");
        for (const MapFigure f : kMapFigures) EXPECT_FALSE(map.figure(0, j, f));
    }
    for (std::size_t i = 1; i < 3; ++i) {
        for (std::size_t j = 0; j < 2; ++j) {
            hydraulics::EventInputs alone = lesson;
            alone.Q0 = grid.Q0[i];
            alone.cutoff = grid.cutoff[j];
            const EventRun run = runEvent(alone);
            ASSERT_TRUE(run.ok) << run.reason;
            const MapPoint& p = map.at(i, j);
            ASSERT_EQ(p.state, PointState::Computed);
            EXPECT_EQ(p.figure(MapFigure::ApplicationEfficiency), run.waterBalance.applicationEfficiency);
            EXPECT_EQ(p.figure(MapFigure::RequirementEfficiency), run.evaluation.requirementEfficiency);
            EXPECT_EQ(p.figure(MapFigure::DUlq), run.evaluation.DUlq);
            EXPECT_EQ(p.figure(MapFigure::DeepPercolationRatio), run.waterBalance.deepPercolationRatio);
            EXPECT_EQ(p.figure(MapFigure::TailwaterRatio), run.waterBalance.tailwaterRatio);
            EXPECT_EQ(p.figure(MapFigure::LowQuarterDepth), run.evaluation.lowQuarterDepth);
            EXPECT_EQ(p.meetsRequirement, run.evaluation.adequacy == 1.0);
            EXPECT_EQ(p.lowQuarterMeets, run.evaluation.lowQuarterDepth >= 25.0);
            ASSERT_TRUE(p.figure(MapFigure::ApplicationEfficiency));
        }
    }
    // The soil's curve gives the 25 mm in about 39 min (5.5 39^0.2 + 0.348 39
    // = 25.0): at 2.5 L/s for 90 min every metre has had longer; cut off at
    // 20 min the tail has had less (Z(25 min) = 19.2 mm), whatever the
    // recession adds in a few minutes.
    EXPECT_TRUE(map.at(2, 1).meetsRequirement);
    EXPECT_FALSE(map.at(1, 0).meetsRequirement);
}

// A map whose figures are made by hand: Ea and the region set point by point.
OperationsMap handMap()
{
    OperationsMap map;
    map.Q0 = {1, 2, 3};
    map.cutoff = {60, 90, 120};
    map.points.resize(9);
    // Ea by row (inflow) and column (cut-off); the region marked "in".
    const std::array<std::array<double, 3>, 3> ea{{{0.9, 0.8, 0.7}, {0.85, 0.75, 0.6}, {0.95, 0.75, 0.5}}};
    const std::array<std::array<bool, 3>, 3> in{{{false, false, true}, {false, true, true}, {false, true, true}}};
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j) {
            MapPoint& p = map.at(i, j);
            p.state = PointState::Computed;
            p.figures[static_cast<std::size_t>(MapFigure::ApplicationEfficiency)] = ea[i][j];
            p.figures[static_cast<std::size_t>(MapFigure::LowQuarterDepth)] = 10.0 * static_cast<double>(i + j);
            p.meetsRequirement = in[i][j];
        }
    }
    return map;
}

TEST(BestPoint, HighestEfficiencyInsideTheRegion)
{
    OperationsMap map = handMap();
    // In the region: 0.7 (1, 120), 0.75 (2, 90), 0.6, 0.75 (3, 90), 0.5. The
    // 0.95 and 0.9 outside do not count; of the two 0.75 the first in row
    // order, the smaller inflow.
    EXPECT_EQ(bestPoint(map), (MapIndex{1, 1}));

    // A point that failed or was not computed never counts, whatever it holds.
    map.at(1, 1).state = PointState::Failed;
    EXPECT_EQ(bestPoint(map), (MapIndex{2, 1}));
    map.at(2, 1).state = PointState::Pending;
    EXPECT_EQ(bestPoint(map), (MapIndex{0, 2}));
    // A point in the region without an efficiency does not count either.
    map.at(0, 2).figures[static_cast<std::size_t>(MapFigure::ApplicationEfficiency)].reset();
    EXPECT_EQ(bestPoint(map), (MapIndex{1, 2}));

    for (MapPoint& p : map.points) p.meetsRequirement = false;
    EXPECT_FALSE(bestPoint(map));
    EXPECT_FALSE(bestPoint(OperationsMap{}));
}

// With the low quarter as the rule, the region is where its mean depth
// reaches IRN, which the least-watered metre may not.
TEST(BestPoint, TheLowQuarterRuleChoosesInItsOwnRegion)
{
    OperationsMap map = handMap();
    // The low quarter meets IRN on the row of 3 L/s and at (2, 120 min)
    // only; the least-watered metre nowhere.
    for (MapPoint& p : map.points) p.meetsRequirement = false;
    const std::array<MapIndex, 4> lowQuarter{{{2, 0}, {2, 1}, {2, 2}, {1, 2}}};
    for (const MapIndex at : lowQuarter) map.at(at.row, at.column).lowQuarterMeets = true;
    EXPECT_FALSE(bestPoint(map, RequirementBasis::LeastWatered));
    // Ea there: 0.95, 0.75, 0.5, 0.6: the best is (3 L/s, 60 min).
    EXPECT_EQ(bestPoint(map, RequirementBasis::LowQuarter), (MapIndex{2, 0}));
    EXPECT_TRUE(meetsRequirement(map.at(1, 2), RequirementBasis::LowQuarter));
    EXPECT_FALSE(meetsRequirement(map.at(1, 2), RequirementBasis::LeastWatered));
    map.at(2, 0).state = PointState::Failed;
    EXPECT_FALSE(meetsRequirement(map.at(2, 0), RequirementBasis::LowQuarter));
    EXPECT_EQ(bestPoint(map, RequirementBasis::LowQuarter), (MapIndex{2, 1}));
}

TEST(MapSlice, OneFigureAlongARowOrAColumn)
{
    OperationsMap map = handMap();
    map.at(1, 2).state = PointState::Failed;
    const MapSlice byInflow = mapSlice(map, MapFigure::ApplicationEfficiency, SliceAlong::Inflow, 2);
    EXPECT_EQ(byInflow.x, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(byInflow.value, (std::vector<std::optional<double>>{0.7, std::nullopt, 0.5}));
    const MapSlice byCutoff = mapSlice(map, MapFigure::LowQuarterDepth, SliceAlong::Cutoff, 2);
    EXPECT_EQ(byCutoff.x, (std::vector<double>{60, 90, 120}));
    EXPECT_EQ(byCutoff.value, (std::vector<std::optional<double>>{20.0, 30.0, 40.0}));
    EXPECT_TRUE(mapSlice(map, MapFigure::DUlq, SliceAlong::Cutoff, 3).x.empty());
    EXPECT_TRUE(mapSlice(map, MapFigure::DUlq, SliceAlong::Inflow, 3).x.empty());
}

TEST(OperationsMapCancel, CancelledBeforeItStartsRunsNothing)
{
    MapControl control;
    control.cancel = true;
    const OperationsMap map = computeOperationsMap(smallFurrow(), {{1, 2}, {60, 90}}, &control);
    EXPECT_TRUE(map.cancelled);
    EXPECT_EQ(control.done.load(), 0u);
    for (const MapPoint& p : map.points) EXPECT_EQ(p.state, PointState::Pending);
    EXPECT_FALSE(bestPoint(map));
}

// Cancelled from the progress callback once the first point is done: the
// computation stops, the points done keep their figures (the same as in a
// whole map), the others are Pending, and the counter counts the done ones.
TEST(OperationsMapCancel, CancelledOnTheWayKeepsWhatWasDone)
{
    const hydraulics::EventInputs lesson = smallFurrow();
    const OperationsGrid grid{{1.5, 2, 2.5}, {40, 60, 80, 100}};
    MapControl control;
    control.onProgress = [&control](std::size_t, std::size_t) { control.cancel = true; };
    const OperationsMap partial = computeOperationsMap(lesson, grid, &control);
    const OperationsMap whole = computeOperationsMap(lesson, grid);
    EXPECT_TRUE(partial.cancelled);
    EXPECT_FALSE(whole.cancelled);
    std::size_t done = 0, pending = 0;
    for (std::size_t k = 0; k < partial.points.size(); ++k) {
        const MapPoint& p = partial.points[k];
        if (p.state == PointState::Pending) {
            ++pending;
            for (const MapFigure f : kMapFigures) EXPECT_FALSE(p.figure(f));
            continue;
        }
        ++done;
        EXPECT_EQ(p.figures, whole.points[k].figures) << k;
    }
    EXPECT_GE(done, 1u);
    EXPECT_GE(pending, 1u);
    EXPECT_EQ(control.done.load(), done);
}

TEST(EngineCancel, AFlagSetStopsTheEventAndAFlagClearChangesNothing)
{
    hydraulics::EventInputs in = smallFurrow();
    in.cutoff = 90;
    const std::atomic<bool> set{true};
    const hydraulics::EventResult stopped = hydraulics::simulateEvent(in, &set);
    EXPECT_FALSE(stopped.ok);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_EQ(stopped.reason, hydraulics::kCancelledReason);
    EXPECT_EQ(stopped.steps, 0);

    const std::atomic<bool> clear{false};
    const hydraulics::EventResult plain = hydraulics::simulateEvent(in);
    const hydraulics::EventResult flagged = hydraulics::simulateEvent(in, &clear);
    ASSERT_TRUE(plain.ok);
    EXPECT_FALSE(flagged.cancelled);
    EXPECT_EQ(flagged.infiltrated, plain.infiltrated);
    EXPECT_EQ(flagged.advance, plain.advance);
    EXPECT_EQ(flagged.recession, plain.recession);
    EXPECT_EQ(flagged.volumes.runoff, plain.volumes.runoff);
    EXPECT_EQ(flagged.steps, plain.steps);
    // The search too: each of its events reads the flag.
    in.cutoff.reset();
    const hydraulics::EventResult search = hydraulics::simulateEvent(in, &set);
    EXPECT_TRUE(search.cancelled);
    EXPECT_EQ(search.cutoffSearchRuns, 1);
}

TEST(OperationsMapCsv, OneRowAPointForABrazilianSpreadsheet)
{
    OperationsMap map;
    map.Q0 = {1.5};
    map.cutoff = {60, 90.5};
    map.points.resize(2);
    MapPoint& p = map.at(0, 0);
    p.state = PointState::Computed;
    p.meetsRequirement = true;
    p.figures = {0.625, 1.0, 0.875, 0.25, 0.125, 26.5};
    map.at(0, 1).state = PointState::Failed;
    const std::string header =
        "vazão (L/s);tempo de corte (min);eficiência de aplicação (fração);eficiência de requerimento (fração);"
        "DUlq (fração);razão de percolação profunda (fração);razão de escoamento no fim (fração);"
        "lâmina do quarto inferior (mm);atende a IRN\n";
    EXPECT_EQ(operationsMapCsv(map, NumberFormat{U',', U'.'}),
              "\xEF\xBB\xBF" + header + "1,5;60;0,625;1;0,875;0,25;0,125;26,5;sim\n1,5;90,5;;;;;;;\n");
    // With a decimal point the separator is a comma.
    const std::string point = operationsMapCsv(map, NumberFormat{});
    EXPECT_NE(point.find("\n1.5,60,0.625,1,0.875,0.25,0.125,26.5,sim\n"), std::string::npos) << point;
}

}  // namespace
}  // namespace tarvinel
