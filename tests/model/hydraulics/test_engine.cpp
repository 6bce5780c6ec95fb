// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/hydraulics/engine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace tarvinel::hydraulics {
namespace {

EventInputs furrow(double cutoff)
{
    EventInputs in = defaultFurrow();
    in.cutoff = cutoff;
    return in;
}

// A border strip 10 m wide with a rough cover.
EventInputs strip(double cutoff)
{
    EventInputs in = defaultFurrow();
    in.mode = Mode::Strip;
    in.spacing = 10;
    in.Q0 = 25;
    in.manning = 0.15;
    in.S0 = 0.002;
    in.L = 200;
    in.cutoff = cutoff;
    return in;
}

// The reference furrow, level, 100 m long and closed at the tail.
EventInputs levelBlockedFurrow(double cutoff)
{
    EventInputs in = furrow(cutoff);
    in.S0 = 0;
    in.L = 100;
    in.tail = Tail::Blocked;
    return in;
}

// The reference furrow at 0.2 %, 200 m long, 1.5 L/s, closed at the tail.
EventInputs blockedFurrow(double cutoff)
{
    EventInputs in = furrow(cutoff);
    in.S0 = 0.002;
    in.L = 200;
    in.Q0 = 1.5;
    in.tail = Tail::Blocked;
    return in;
}

double leastDepth(const EventResult& r) { return *std::min_element(r.infiltrated.begin(), r.infiltrated.end()); }

// --- Water is neither made nor lost -------------------------------------------------

// applied = infiltrated + runoff + surface to 0.1 % of applied at every
// output time and at the end, and no frame holds a negative or undefined
// depth: at the dry front, on a level bed, at the cut-off and at the start
// of a surge's off time (the frames fall every minute, on the switches).
TEST(Engine, BalanceHoldsAndDepthsStayFiniteAndNonNegative)
{
    struct Case {
        const char* name;
        EventInputs inputs;
    };
    EventInputs level = furrow(150);
    level.S0 = 0;
    EventInputs levelBlocked = furrow(100);
    levelBlocked.S0 = 0;
    levelBlocked.tail = Tail::Blocked;
    EventInputs surge = furrow(120);
    surge.surge = Surge{10, 10};
    EventInputs cutback = furrow(150);
    cutback.cutback = Cutback{CutbackTrigger::AtTailArrival, 0, 0.5};
    EventInputs perimeter = furrow(150);
    perimeter.intake = IntakeConvention::Perimeter;
    EventInputs longRun = furrow(300);
    longRun.L = 1000;
    longRun.S0 = 0.01;
    longRun.Q0 = 5;
    longRun.resolution.cells = 200;
    EventInputs vFurrow = furrow(90);
    vFurrow.bottomWidth = 0;
    vFurrow.sideSlope = 1.5;
    const std::array<Case, 9> cases{{{"reference furrow", furrow(120)},
                                     {"strip", strip(90)},
                                     {"level open", level},
                                     {"level blocked", levelBlocked},
                                     {"surge 10/10", surge},
                                     {"cutback at the tail", cutback},
                                     {"perimeter intake", perimeter},
                                     {"1000 m at 1 %", longRun},
                                     {"V furrow", vFurrow}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EventResult r = simulateEvent(c.inputs);
        ASSERT_TRUE(r.ok) << r.reason;
        ASSERT_GT(r.snapshots.frameCount(), 2u);
        for (std::size_t f = 0; f < r.snapshots.frameCount(); ++f) {
            const Volumes& v = r.snapshots.volumes[f];
            ASSERT_LE(std::abs(v.balanceError()), 1e-3) << "at " << r.snapshots.time[f] << " min";
        }
        EXPECT_LE(std::abs(r.balanceError), 1e-3);
        for (const float d : r.snapshots.depth) ASSERT_TRUE(std::isfinite(d) && d >= 0);
        for (const float z : r.snapshots.infiltrated) ASSERT_TRUE(std::isfinite(z) && z >= 0);
        // Everything applied came in at Q0 while the inflow ran.
        EXPECT_LE(r.volumes.applied, c.inputs.Q0 / 1000 * *c.inputs.cutoff * 60 * (1 + 1e-9));
    }
}

// --- Limits with answers known beforehand ---------------------------------------------

// Nothing infiltrates and nothing leaves: all the water applied, Q0 times
// the cut-off, is still on the surface, on a slope (ponded against the
// tail) and on a level bed.
TEST(Engine, WithoutInfiltrationABlockedRunKeepsAllItsWater)
{
    for (const double slope : {0.005, 0.0}) {
        SCOPED_TRACE(slope);
        EventInputs in = furrow(60);
        in.k = 0;
        in.TIE = 0;
        in.S0 = slope;
        in.tail = Tail::Blocked;
        const EventResult r = simulateEvent(in);
        ASSERT_TRUE(r.ok) << r.reason;
        const double applied = 2.0 / 1000 * 60 * 60;  // 7.2 m3
        EXPECT_NEAR(r.volumes.applied, applied, 1e-9 * applied);
        EXPECT_NEAR(r.volumes.surface, applied, 1e-3 * applied);
        EXPECT_EQ(r.volumes.runoff, 0);
        EXPECT_TRUE(r.ponded);
        EXPECT_FALSE(r.recessionEnd);
    }
}

// A level strip closed at the tail, without infiltration: the water comes
// to rest level, its depth everywhere the volume over the area,
// Q0 t / (w L) = 0.025 * 1800 / (10 * 200) = 22.5 mm.
TEST(Engine, ALevelBlockedBasinPondsLevel)
{
    EventInputs in = strip(30);
    in.S0 = 0;
    in.k = 0;
    in.TIE = 0;
    in.tail = Tail::Blocked;
    const EventResult r = simulateEvent(in);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_TRUE(r.ponded);
    EXPECT_NE(r.reason.find("bacia nivelada fechada"), std::string::npos) << r.reason;
    const std::size_t m = r.snapshots.stationCount;
    const auto last = r.snapshots.depth.end() - static_cast<std::ptrdiff_t>(m);
    const auto [lo, hi] = std::minmax_element(last, r.snapshots.depth.end());
    EXPECT_LT(*hi - *lo, 0.5f) << "mm";
    EXPECT_NEAR(*lo, 22.5, 0.1);
}

// Steady uniform flow: without infiltration, on a slope with the tail open,
// the water settles at Manning's normal depth all down the run and all of
// it runs off: y = (q n / (w sqrt S0))^(3/5) = (0.025 * 0.15 / (10 * 0.0447214))^0.6
// = 0.05688 m on the strip.
TEST(Engine, OnASlopeTheRunSettlesAtNormalDepth)
{
    EventInputs in = strip(120);
    in.k = 0;
    in.TIE = 0;
    const EventResult r = simulateEvent(in);
    ASSERT_TRUE(r.ok) << r.reason;
    const double yn = std::pow(0.025 * 0.15 / (10 * std::sqrt(0.002)), 0.6);
    // The frame at 110 min, long after the front reached the tail.
    const auto f = static_cast<std::size_t>(
        std::find_if(r.snapshots.time.begin(), r.snapshots.time.end(), [](double t) { return t >= 110; }) -
        r.snapshots.time.begin());
    ASSERT_LT(f, r.snapshots.frameCount());
    const std::size_t m = r.snapshots.stationCount;
    EXPECT_NEAR(r.snapshots.depth[f * m + m / 2] / 1000, yn, 0.01 * yn);
    EXPECT_NEAR(r.outflow[f].flow, 25, 0.25);
}

// Where water stood the whole opportunity time, the depth infiltrated is
// the Kostiakov-Lewis curve at that time: at the head of the reference
// furrow, Z = 5.5 tau^0.2 + 0.348 tau.
TEST(Engine, TheHeadTakesTheCurveOverItsOpportunityTime)
{
    for (const IntakeConvention intake : {IntakeConvention::Spacing, IntakeConvention::Perimeter}) {
        EventInputs in = furrow(120);
        in.intake = intake;
        const EventResult r = simulateEvent(in);
        ASSERT_TRUE(r.ok) << r.reason;
        const double tau = r.opportunity[0];
        EXPECT_GT(tau, 115);
        const double z = 5.5 * std::pow(tau, 0.2) + 0.348 * tau;
        if (intake == IntakeConvention::Spacing) {
            EXPECT_NEAR(r.infiltrated[0], z, 0.01 * z);
        } else {
            // Over the wetted perimeter, less than the 0.75 m spacing but
            // more than the bottom width 0.1 m, spread over the spacing.
            EXPECT_LT(r.infiltrated[0], z);
            EXPECT_GT(r.infiltrated[0], z * 0.1 / 0.75);
        }
    }
}

// --- Management ---------------------------------------------------------------------

// A closed tail holds the water that an open one lets run off.
TEST(Engine, ABlockedTailStoresWhatAnOpenTailLoses)
{
    EventInputs open = furrow(150);
    EventInputs blocked = open;
    blocked.tail = Tail::Blocked;
    const EventResult o = simulateEvent(open);
    const EventResult b = simulateEvent(blocked);
    ASSERT_TRUE(o.ok && b.ok);
    EXPECT_GT(o.volumes.runoff, 0.05 * o.volumes.applied);
    EXPECT_EQ(b.volumes.runoff, 0);
    // The water held back soaks in: more in all, and most at the tail, where it ponds.
    EXPECT_GT(b.volumes.infiltrated, o.volumes.infiltrated + 0.5 * o.volumes.runoff);
    EXPECT_GT(b.infiltrated.back(), o.infiltrated.back());
    EXPECT_NEAR(b.infiltrated.front(), o.infiltrated.front(), 0.02 * o.infiltrated.front());
    for (const HydrographPoint& p : b.outflow) EXPECT_EQ(p.flow, 0);
}

// Cut off before the front reaches the tail: the front stops short, the
// tail has no arrival, and the reason says where it stopped. Cut off after:
// the tail is reached.
TEST(Engine, ACutoffBeforeTheAdvanceEndsLeavesTheTailDry)
{
    const EventResult early = simulateEvent(furrow(15));
    ASSERT_TRUE(early.ok);
    EXPECT_FALSE(early.tailArrival);
    EXPECT_LT(early.frontReach, 300);
    EXPECT_GT(early.frontReach, 0);
    EXPECT_NE(early.reason.find("a frente parou"), std::string::npos) << early.reason;
    EXPECT_FALSE(early.advance.back());
    EXPECT_EQ(early.infiltrated.back(), 0);
    EXPECT_NEAR(early.volumes.applied, 2.0 / 1000 * 15 * 60, 1e-9);

    const EventResult late = simulateEvent(furrow(120));
    ASSERT_TRUE(late.tailArrival);
    EXPECT_LT(*late.tailArrival, 120);
    EXPECT_TRUE(late.reason.empty()) << late.reason;
    ASSERT_TRUE(late.recessionEnd && late.depletionTime);
    EXPECT_GT(*late.depletionTime, 120);
    EXPECT_GE(*late.recessionEnd, *late.depletionTime);
}

// A cutback keeps the advance that came before it and runs off less; the
// water applied is Q0 up to the cutback and ratio Q0 after:
// 2 L/s * 60 min + 1 L/s * 90 min = 7.2 + 5.4 = 12.6 m3.
TEST(Engine, ACutbackRunsOffLessAfterTheSameAdvance)
{
    EventInputs none = furrow(150);
    EventInputs cut = none;
    cut.cutback = Cutback{CutbackTrigger::AtTailArrival, 0, 0.5};
    EventInputs atTime = none;
    atTime.cutback = Cutback{CutbackTrigger::AtTime, 60, 0.5};
    const EventResult rn = simulateEvent(none);
    const EventResult rc = simulateEvent(cut);
    const EventResult rt = simulateEvent(atTime);
    ASSERT_TRUE(rn.ok && rc.ok && rt.ok);
    ASSERT_TRUE(rn.tailArrival && rc.tailArrival);
    EXPECT_NEAR(*rc.tailArrival, *rn.tailArrival, 1e-9);
    for (std::size_t j = 0; j < rn.advance.size(); ++j) EXPECT_EQ(rc.advance[j], rn.advance[j]);
    EXPECT_LT(rc.volumes.runoff, 0.7 * rn.volumes.runoff);
    EXPECT_NEAR(rt.volumes.applied, 12.6, 1e-6);
}

// Surge flow of 10 min on and 10 off until 120 min: the water applied is
// Q0 times the 60 min of on-time, 2 L/s * 3600 s = 7.2 m3, and the inflow
// is off in the off-times.
TEST(Engine, SurgeAppliesQ0OverTheOnTime)
{
    EventInputs in = furrow(120);
    in.surge = Surge{10, 10};
    const EventResult r = simulateEvent(in);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_NEAR(r.volumes.applied, 7.2, 1e-9);
    // Between 15 and 20 min the inflow is off: nothing is applied.
    const auto at = [&](double t) {
        const auto i = std::find_if(r.snapshots.time.begin(), r.snapshots.time.end(),
                                    [t](double s) { return std::abs(s - t) < 1e-9; });
        return r.snapshots.volumes[static_cast<std::size_t>(i - r.snapshots.time.begin())].applied;
    };
    EXPECT_NEAR(at(15), at(10), 1e-12);
    EXPECT_NEAR(at(20), at(10), 1e-12);
    EXPECT_NEAR(at(30), at(20) + 1.2, 1e-9);
}

// An inflow measured at the head, 3 L/s falling to 1 L/s at 30 min and
// rising to 2 L/s at 60 min, then held, cut off at 90 min: the water
// applied is the area under it, 30 (3 + 1) / 2 + 30 (1 + 2) / 2 + 30 * 2 =
// 165 L/s min = 9.9 m3, by 30 min 60 L/s min = 3.6 m3, by 45 min 60 + 15
// (1 + 1.5) / 2 = 78.75 L/s min = 4.725 m3; the balance holds as with Q0.
TEST(Engine, AnInflowTableEntersWhole)
{
    EventInputs in = furrow(90);
    in.Q0 = 0;  // unused with a table
    in.inflow = {{0, 3}, {30, 1}, {60, 2}};
    const EventResult r = simulateEvent(in);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_NEAR(r.volumes.applied, 9.9, 1e-9);
    EXPECT_LT(std::abs(r.balanceError), 1e-3);
    const auto at = [&](double t) {
        const auto i = std::find_if(r.snapshots.time.begin(), r.snapshots.time.end(),
                                    [t](double s) { return std::abs(s - t) < 1e-9; });
        return r.snapshots.volumes[static_cast<std::size_t>(i - r.snapshots.time.begin())].applied;
    };
    EXPECT_NEAR(at(30), 3.6, 1e-9);
    EXPECT_NEAR(at(45), 4.725, 1e-9);
}

// A table of one reading is a constant inflow: the event is that of Q0 to
// the last bit.
TEST(Engine, AnInflowTableOfOneReadingIsQ0)
{
    const EventInputs constant = furrow(150);
    EventInputs table = constant;
    table.Q0 = 0;
    table.inflow = {{0, constant.Q0}};
    const EventResult rq = simulateEvent(constant);
    const EventResult rt = simulateEvent(table);
    ASSERT_TRUE(rq.ok && rt.ok);
    EXPECT_EQ(rt.tailArrival, rq.tailArrival);
    EXPECT_EQ(rt.volumes.runoff, rq.volumes.runoff);
    EXPECT_EQ(rt.infiltrated, rq.infiltrated);
    EXPECT_EQ(rt.recession, rq.recession);
}

// On a level bed the water still spreads down the whole run (the surface
// slope drives it) and, with the tail open, some runs off.
TEST(Engine, ALevelFieldIsIrrigated)
{
    EventInputs in = furrow(200);
    in.S0 = 0;
    const EventResult r = simulateEvent(in);
    ASSERT_TRUE(r.ok) << r.reason;
    ASSERT_TRUE(r.tailArrival);
    EXPECT_GT(r.volumes.runoff, 0);
    ASSERT_TRUE(r.recessionEnd);
    // Without a slope the water recedes from everywhere at much the same
    // time; the head does not empty before the inflow stops.
    EXPECT_GT(*r.depletionTime, 200);
}

// The searched cut-off is the shortest for which the least-watered point
// gets IRN: with it every point has IRN, and 0.2 min less (twice the
// search's tolerance) leaves some point short.
TEST(Engine, TheSearchedCutoffIsTheShortestThatGivesIrn)
{
    const EventInputs in = defaultFurrow();
    const EventResult r = simulateEvent(in);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_GT(r.cutoffSearchRuns, 1);
    EXPECT_GE(leastDepth(r), 25.0);
    EventInputs shorter = in;
    shorter.cutoff = r.cutoff - 2 * kCutoffSearchTolerance;
    EXPECT_LT(leastDepth(simulateEvent(shorter)), 25.0);
}

// When even a day of inflow cannot wet the whole run, the search says so:
// 0.5 L/s against a steady intake of 1.3 L/s.
TEST(Engine, TheSearchReportsAnInflowTooSmall)
{
    EventInputs in = defaultFurrow();
    in.Q0 = 0.5;
    in.resolution.cells = 60;
    in.resolution.maxTimeStep = 60;
    in.resolution.outputInterval = 10;
    const EventResult r = simulateEvent(in);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, "a vazão não consegue molhar o sulco inteiro");
}

// --- Numerics -------------------------------------------------------------------------

// An independent solver of the same equations: SWOCS (J. Burguete,
// "model 3", zero inertia, its implicit upwind scheme), with the
// infiltration taken over the spacing by the whole Kostiakov-Lewis curve,
// a tail at normal depth (or closed) and R = y on a strip, as here; run on
// 641 or 1281 nodes, where it no longer moves (within 0.1 to 0.75 % of its
// Richardson extrapolation). The engine's default grid gives its answers:
// every quarter of the advance within 3 % (5 % at L/4) and the runoff within
// 1.5 % of the water applied.
TEST(Engine, TheDefaultAgreesWithAnIndependentSolverAtConvergedGrids)
{
    struct Case {
        const char* name;
        EventInputs inputs;
        std::array<double, 4> advance;  // min, at L/4, L/2, 3L/4 and L
        double runoff;                  // m3
    };
    EventInputs gentleStrip = strip(100);
    gentleStrip.Q0 = 40;
    gentleStrip.S0 = 0.001;
    EventInputs steepStrip = strip(120);
    steepStrip.Q0 = 30;
    steepStrip.S0 = 0.01;
    steepStrip.manning = 0.25;
    steepStrip.L = 300;
    EventInputs looseSoil = furrow(200);
    looseSoil.k = 12;
    looseSoil.a = 0.4;
    looseSoil.TIE = 0.1;
    looseSoil.Q0 = 3;
    const std::array<Case, 6> cases{{
        {"the reference furrow", furrow(150), {9.64, 22.38, 38.91, 62.71}, 3.534},
        {"a level blocked furrow", levelBlockedFurrow(90), {3.32, 8.32, 14.38, 21.38}, 0},
        {"a blocked furrow on a slope", blockedFurrow(120), {8.53, 20.27, 34.83, 53.81}, 0},
        {"a gentle strip", gentleStrip, {15.83, 36.52, 59.49, 84.31}, 99.72},
        {"a steep rough strip", steepStrip, {25.81, 55.92, 90.57, 132.09}, 37.18},
        {"a looser soil", looseSoil, {12.48, 33.54, 62.03, 98.00}, 10.421},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EventResult r = simulateEvent(c.inputs);
        ASSERT_TRUE(r.ok) << r.reason;
        const std::size_t last = r.stations.size() - 1;
        for (std::size_t q = 0; q < 4; ++q) {
            const std::size_t j = (q + 1) * last / 4;
            ASSERT_TRUE(r.advance[j]);
            EXPECT_NEAR(*r.advance[j], c.advance[q], (q == 0 ? 0.05 : 0.03) * c.advance[q]) << "x = " << r.stations[j];
        }
        EXPECT_NEAR(r.volumes.runoff, c.runoff, 0.015 * r.volumes.applied);
    }
}

TEST(Engine, TheTailArrivalConvergesWithTheGrid)
{
    EventInputs coarse = furrow(90);
    EventInputs fine = coarse;
    fine.resolution.cells = 2 * coarse.resolution.cells;
    fine.resolution.maxTimeStep = 0.5 * coarse.resolution.maxTimeStep;
    const EventResult c = simulateEvent(coarse);
    const EventResult f = simulateEvent(fine);
    ASSERT_TRUE(c.tailArrival && f.tailArrival);
    EXPECT_NEAR(*c.tailArrival, *f.tailArrival, 0.01 * *f.tailArrival);
}

TEST(Engine, RefusesInputsItCannotRun)
{
    struct Case {
        const char* name;
        void (*mend)(EventInputs&);
    };
    const std::array<Case, 13> cases{{
        {"no inflow", [](EventInputs& in) { in.Q0 = 0; }},
        {"an inflow table whose times go back",
         [](EventInputs& in) {
             in.inflow = {{0, 2}, {30, 2}, {20, 1}};
         }},
        {"an inflow table with a negative flow",
         [](EventInputs& in) {
             in.inflow = {{0, 2}, {30, -1}};
         }},
        {"an inflow table with no flow",
         [](EventInputs& in) {
             in.inflow = {{0, 0}, {30, 0}};
         }},
        {"an inflow table with a surge",
         [](EventInputs& in) {
             in.inflow = {{0, 2}};
             in.surge = Surge{10, 10};
         }},
        {"negative slope", [](EventInputs& in) { in.S0 = -0.001; }},
        {"furrow without a section", [](EventInputs& in) { in.bottomWidth = in.sideSlope = 0; }},
        {"a of 1", [](EventInputs& in) { in.a = 1; }},
        {"one cell", [](EventInputs& in) { in.resolution.cells = 1; }},
        {"cutback ratio 0",
         [](EventInputs& in) {
             in.cutback = Cutback{CutbackTrigger::AtTime, 10, 0};
         }},
        {"surge without an off-time",
         [](EventInputs& in) {
             in.surge = Surge{10, 0};
         }},
        {"a surge on for less than a minute",
         [](EventInputs& in) {
             in.surge = Surge{0.5, 10};
         }},
        {"more than 500 surge cycles",
         [](EventInputs& in) {
             in.surge = Surge{1, 1};
             in.cutoff = 1002;
         }},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventInputs in = furrow(60);
        c.mend(in);
        const EventResult r = simulateEvent(in);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.reason.empty());
        EXPECT_TRUE(r.stations.empty());
    }
}

// Every event ends, none with an error: water behind a blocked tail soaks
// in where it stands; water too deep to soak in within 48 h, or a film on a
// level strip that takes in almost nothing once wet (TIE = 0), is reported
// ponded on the surface at the end.
TEST(Engine, EveryEventEnds)
{
    struct Case {
        const char* name;
        EventInputs inputs;
        bool ponded;
    };
    EventInputs pond = furrow(400);  // 98 m3 into 50 m of furrow: some 1.5 m deep
    pond.S0 = 0.01;
    pond.L = 50;
    pond.Q0 = 4.1;
    pond.tail = Tail::Blocked;
    EventInputs levelStrip = strip(80);
    levelStrip.S0 = 0;
    levelStrip.TIE = 0;
    EventInputs levelBasin = strip(80);
    levelBasin.S0 = 0;
    levelBasin.tail = Tail::Blocked;
    const std::array<Case, 5> cases{{
        {"a level blocked furrow", levelBlockedFurrow(60), false},
        {"a blocked furrow on a slope", blockedFurrow(120), false},
        {"a furrow ponded deep behind its blocked tail", pond, true},
        {"a level open strip that takes in almost nothing once wet", levelStrip, true},
        {"a level basin", levelBasin, false},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EventResult r = simulateEvent(c.inputs);
        ASSERT_TRUE(r.ok) << r.reason;
        EXPECT_EQ(r.ponded, c.ponded) << r.reason;
        EXPECT_LE(r.endTime, kMaxEventTime / 60);
        if (!c.ponded) {
            EXPECT_LT(r.endTime, kMaxEventTime / 60);
            EXPECT_TRUE(r.recessionEnd);
        }
        EXPECT_NEAR(r.balanceError, 0, 1e-4);
    }
}

// The depletion time Td is when the water leaves the head: the recession
// at the head's station, on a furrow, a strip and a blocked furrow.
TEST(Engine, TheDepletionTimeIsTheRecessionAtTheHead)
{
    EventInputs blocked = furrow(100);
    blocked.tail = Tail::Blocked;
    blocked.S0 = 0.002;
    for (const EventInputs& in : {furrow(150), strip(60), blocked}) {
        const EventResult r = simulateEvent(in);
        ASSERT_TRUE(r.ok) << r.reason;
        ASSERT_TRUE(r.depletionTime);
        ASSERT_FALSE(r.recession.empty());
        ASSERT_TRUE(r.recession.front());
        EXPECT_EQ(*r.depletionTime, *r.recession.front());
        EXPECT_GT(*r.depletionTime, *in.cutoff);
        // The head drains first: no station's water leaves before it.
        for (const auto& t : r.recession) {
            if (t) {
                EXPECT_GE(*t, *r.depletionTime - 1e-9);
            }
        }
    }
}

// A level open strip without infiltration, fed steadily, spills over its
// end at critical depth: q = w sqrt(g) d^(3/2) with d the depth above the
// film, d = (0.025 / (10 sqrt(9.81)))^(2/3) = 8.60 mm, so the last cell
// stands 8.80 mm deep and all the inflow runs off.
TEST(Engine, ALevelOpenTailSpillsAtCriticalDepth)
{
    EventInputs in = strip(240);
    in.S0 = 0;
    in.k = 0;
    in.TIE = 0;
    in.L = 60;
    const EventResult r = simulateEvent(in);
    ASSERT_TRUE(r.ok) << r.reason;
    const Snapshots& s = r.snapshots;
    std::size_t frame = 0;
    while (frame + 1 < s.frameCount() && s.time[frame] < 235) ++frame;
    EXPECT_NEAR(s.depth[frame * s.stationCount + s.stationCount - 1], 8.80, 0.05);
    ASSERT_FALSE(r.outflow.empty());
    EXPECT_NEAR(r.outflow[frame].flow, 25, 0.05);
}

// The power-law fit on an advance made exactly x = 20 t^0.8.
TEST(Engine, FitsTheAdvancePowerLaw)
{
    EventResult r;
    for (int j = 0; j <= 30; ++j) {
        const double x = 10.0 * j;
        r.stations.push_back(x);
        r.advance.emplace_back(std::pow(x / 20, 1 / 0.8));
    }
    r.advance.back().reset();  // a station never reached is left out
    const PowerLawFit fit = fitAdvance(r);
    ASSERT_TRUE(fit.valid);
    EXPECT_NEAR(fit.p, 20, 1e-9);
    EXPECT_NEAR(fit.r, 0.8, 1e-12);
    EXPECT_FALSE(fitAdvance(EventResult{}).valid);
}

}  // namespace
}  // namespace tarvinel::hydraulics
