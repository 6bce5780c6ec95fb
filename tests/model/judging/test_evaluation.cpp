// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/judging/evaluation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/simulator_fixture.hpp"

namespace tarvinel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
using Opt = std::optional<double>;
constexpr Opt kNone = std::nullopt;

// The depth profile of a sweep that reached stations 1 .. depths.size():
// Series2's points, (s, -Z_s).
std::vector<ChartPoint> profile(const std::vector<double>& depths)
{
    std::vector<ChartPoint> points;
    for (std::size_t i = 0; i < depths.size(); ++i) points.push_back({static_cast<double>(i + 1), -depths[i]});
    return points;
}

void expectFigure(const char* name, Opt actual, Opt expected)
{
    SCOPED_TRACE(name);
    ASSERT_EQ(actual.has_value(), expected.has_value());
    if (expected) {
        EXPECT_DOUBLE_EQ(*actual, *expected);
    }
}

struct Expected {
    double stations;
    Opt meanDepth, lowQuarterDepth, DUlq, CUC, requirementEfficiency, adequacy, deepPercolation, deepPercolationShare,
        deficit, cutoffRatio;
};

void expectFigures(const ProfileFigures& f, const Expected& e)
{
    EXPECT_EQ(f.stations, e.stations);
    expectFigure("meanDepth", f.meanDepth, e.meanDepth);
    expectFigure("lowQuarterDepth", f.lowQuarterDepth, e.lowQuarterDepth);
    expectFigure("DUlq", f.DUlq, e.DUlq);
    expectFigure("CUC", f.CUC, e.CUC);
    expectFigure("requirementEfficiency", f.requirementEfficiency, e.requirementEfficiency);
    expectFigure("adequacy", f.adequacy, e.adequacy);
    expectFigure("deepPercolation", f.deepPercolation, e.deepPercolation);
    expectFigure("deepPercolationShare", f.deepPercolationShare, e.deepPercolationShare);
    expectFigure("deficit", f.deficit, e.deficit);
    expectFigure("cutoffRatio", f.cutoffRatio, e.cutoffRatio);
}

// --- Small profiles with known answers ------------------------------------------

TEST(Evaluation, SmallProfilesGiveTheTextbookFigures)
{
    struct Case {
        const char* name;
        std::vector<double> depths;  // Z_1, Z_2, ... as the sweep placed them
        EvaluationInputs in;         // L, IRN, Ti, AdvanceTime
        Expected expected;
    };
    const std::vector<Case> cases{
        // Every station at 20 mm against 25 mm: perfectly uniform, all short.
        {"uniform", {20, 20, 20, 20, 20, 20, 20, 20}, {8, 25, 40, 20, false}, {8, 20, 20, 1, 1, 0.8, 0, 0, 0, 5, 2}},
        // 10, 20, 30, 40 against 25: q = floor(6 / 4) = 1, so the lowest
        // quarter is the 10 alone; |Z - 25| sums to 40.
        {"linear", {10, 20, 30, 40}, {4, 25, 30, 40, false}, {4, 25, 10, 0.4, 0.6, 0.8, 0.5, 5, 0.2, 5, 0.75}},
        // A step down the run, two stations exactly at IRN: they count as
        // adequate and add neither loss nor deficit. Mean 23.75, q = 2.
        {"step at IRN",
         {30, 30, 30, 30, 25, 25, 10, 10},
         {8, 25, 50, 25, false},
         {8, 23.75, 10, 10 / 23.75, 1 - 55 / 190.0, 0.85, 0.75, 2.5, 2.5 / 23.75, 3.75, 2}},
        // Nothing infiltrated: every ratio to the mean is undefined.
        {"all dry", {0, 0, 0, 0, 0}, {5, 25, 40, 20, false}, {5, 0, 0, kNone, kNone, 0, 0, 0, kNone, 25, 2}},
        // No point at all (the first tick of a run that never reached
        // station 1): the same as a dry run.
        {"no points", {}, {5, 25, 40, 20, false}, {5, 0, 0, kNone, kNone, 0, 0, 0, kNone, 25, 2}},
        // L = 1.7: one station; the sweep's point at x = 2 lies beyond L.
        {"one station", {12, 11}, {1.7, 10, 40, 20, false}, {1, 12, 12, 1, 1, 1, 1, 2, 2 / 12.0, 0, 2}},
        // No requirement: its efficiency is undefined, every station is
        // adequate and everything infiltrated counts as deep percolation.
        {"IRN = 0", {10, 20}, {2, 0, 40, 20, false}, {2, 15, 10, 10 / 15.0, 1 - 10 / 30.0, kNone, 1, 15, 1, 0, 2}},
        // The advance has reached three of ten stations: the other seven are
        // dry and make up the lowest quarter (q = 3); the CUC, which would
        // be 1 - 84 / 60 over a run mostly dry, waits for the water to cover
        // it.
        {"advance under way",
         {30, 20, 10},
         {10, 25, 40, 20, false},
         {10, 6, 0, 0, kNone, 55 / 250.0, 0.1, 0.5, 0.5 / 6, 19.5, 2}},
        // The station beyond L is left out: with L = 3 the 1000 mm at x = 4
        // changes nothing (and L = 3.9 still has three stations).
        {"beyond L",
         {10, 20, 30, 1000},
         {3, 20, 10, 20, false},
         {3, 20, 10, 0.5, 1 - 20 / 60.0, 50 / 60.0, 2 / 3.0, 10 / 3.0, 1 / 6.0, 10 / 3.0, 0.5}},
        {"beyond L, L = 3.9",
         {10, 20, 30, 1000},
         {3.9, 20, 10, 20, false},
         {3, 20, 10, 0.5, 1 - 20 / 60.0, 50 / 60.0, 2 / 3.0, 10 / 3.0, 1 / 6.0, 10 / 3.0, 0.5}},
        // An advance time of 0 leaves the cut-off ratio undefined alone.
        {"no advance time", {20, 20}, {2, 20, 10, 0, false}, {2, 20, 20, 1, 1, 1, 1, 0, 0, 0, kNone}},
    };
    ProfileEvaluator evaluator;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ChartPoint> points = profile(c.depths);
        expectFigures(evaluator.evaluate(points, c.in), c.expected);
    }
}

// How many stations make the lowest quarter, q = max(1, floor((n + 2) / 4)),
// pinned where its neighbours differ: 5 stations have a lowest quarter of 1
// (not 2, as ceil(n / 4) would give), 6 of 2, 9 of 2 (not 3), 10 of 3 (not
// 2, as floor(n / 4) would give). The depths 10, 20, 30, ... are given out of
// order, and again falling along the run as a sweep leaves them.
TEST(Evaluation, TheLowestQuarterCountsTheStationsOfTheRule)
{
    struct Case {
        std::vector<double> depths;
        double lowQuarterDepth;  // the mean of the q smallest, by hand
        double meanDepth;
    };
    const std::array<Case, 4> cases{{
        {{30, 10, 50, 20, 40}, 10, 30},                                         // n = 5: q = 1, the 10 alone
        {{30, 60, 10, 50, 20, 40}, (10 + 20) / 2.0, 35},                        // n = 6: q = 2
        {{50, 90, 20, 70, 10, 80, 40, 60, 30}, (10 + 20) / 2.0, 50},            // n = 9: q = 2
        {{50, 90, 20, 70, 100, 10, 80, 40, 60, 30}, (10 + 20 + 30) / 3.0, 55},  // n = 10: q = 3
    }};
    ProfileEvaluator evaluator;
    for (const Case& c : cases) {
        const double n = static_cast<double>(c.depths.size());
        std::vector<double> falling = c.depths;
        std::sort(falling.begin(), falling.end(), std::greater<>());
        for (const std::vector<double>& depths : {c.depths, falling}) {
            SCOPED_TRACE(::testing::Message() << "n = " << n << (depths == falling ? ", falling" : ", out of order"));
            const std::vector<ChartPoint> points = profile(depths);
            const ProfileFigures f = evaluator.evaluate(points, {n, 25, 40, 20, false});
            ASSERT_TRUE(f.lowQuarterDepth);
            EXPECT_DOUBLE_EQ(*f.lowQuarterDepth, c.lowQuarterDepth);
            EXPECT_DOUBLE_EQ(*f.meanDepth, c.meanDepth);
            EXPECT_DOUBLE_EQ(*f.DUlq, c.lowQuarterDepth / c.meanDepth);
        }
    }
}

TEST(Evaluation, WithoutAStationOrWithAnInputNotFiniteEveryFigureIsUndefined)
{
    const std::vector<ChartPoint> points = profile({10, 20, 30});
    const std::array<EvaluationInputs, 9> cases{{
        {0.99, 25, 40, 20, true},  // L < 1: no station
        {0, 25, 40, 20, true},
        {-5, 25, 40, 20, true},
        {kInf, 25, 40, 20, true},
        {kNaN, 25, 40, 20, true},
        {3, kNaN, 40, 20, true},
        {3, -kInf, 40, 20, true},
        {3, 25, kInf, 20, true},
        {3, 25, 40, kNaN, true},
    }};
    for (const EvaluationInputs& in : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "L " << in.L << ", IRN " << in.IRN << ", Ti " << in.Ti << ", advance " << in.AdvanceTime);
        const ProfileFigures f = evaluateProfile(points, in);
        EXPECT_EQ(f.stations, 0);
        EXPECT_TRUE(f.final);  // the state of the run is still told
        for (const Figure figure : kFigures) EXPECT_FALSE(f.value(figure).has_value()) << figureKey(figure);
    }
    // A depth that is not finite at a station that counts.
    std::vector<ChartPoint> broken = profile({10, 20, 30});
    broken[1].y = kNaN;
    EXPECT_EQ(evaluateProfile(broken, {3, 25, 40, 20, false}), ProfileFigures{});
    // ... but one at the station beyond L is left out with it.
    broken = profile({10, 20, 30, 0});
    broken[3].y = -kInf;
    EXPECT_EQ(evaluateProfile(broken, {3, 25, 40, 20, false}).meanDepth, 20);
}

TEST(Evaluation, OnlyWholeStationsBeyondTheLastOneCount)
{
    // A half-metre point, a repeated station and a station that falls back
    // are left out; so are x = 0 and negative x.
    const std::vector<ChartPoint> points{{-1, -500}, {0, -500}, {1, -10}, {1.5, -500}, {2, -20},
                                         {2, -500},  {1, -500}, {3, -30}, {kNaN, -500}};
    const ProfileFigures f = evaluateProfile(points, {3, 25, 40, 20, false});
    EXPECT_EQ(f.meanDepth, 20);
    EXPECT_EQ(f.lowQuarterDepth, 10);
}

TEST(Evaluation, TellsWhetherTheFiguresAreFinal)
{
    const std::vector<ChartPoint> points = profile({10, 20});
    EXPECT_FALSE(evaluateProfile(points, {2, 25, 40, 20, false}).final);
    EXPECT_TRUE(evaluateProfile(points, {2, 25, 40, 20, true}).final);
}

TEST(Evaluation, FiguresAreReadByTheirKey)
{
    const ProfileFigures f = evaluateProfile(profile({10, 20, 30, 40}), {4, 25, 30, 40, false});
    EXPECT_EQ(f.value(Figure::MeanDepth), f.meanDepth);
    EXPECT_EQ(f.value(Figure::LowQuarterDepth), f.lowQuarterDepth);
    EXPECT_EQ(f.value(Figure::DUlq), f.DUlq);
    EXPECT_EQ(f.value(Figure::CUC), f.CUC);
    EXPECT_EQ(f.value(Figure::RequirementEfficiency), f.requirementEfficiency);
    EXPECT_EQ(f.value(Figure::Adequacy), f.adequacy);
    EXPECT_EQ(f.value(Figure::DeepPercolation), f.deepPercolation);
    EXPECT_EQ(f.value(Figure::DeepPercolationShare), f.deepPercolationShare);
    EXPECT_EQ(f.value(Figure::Deficit), f.deficit);
    EXPECT_EQ(f.value(Figure::CutoffRatio), f.cutoffRatio);
    const FigureValues all = f.values();
    for (std::size_t i = 0; i < kFigureCount; ++i) EXPECT_EQ(all[i], f.value(kFigures[i])) << i;
}

// --- The sums, to the last bit --------------------------------------------------

// The definitions written out plainly: every station from 1 to n with its
// depth or 0, every sum in ascending s, the lowest quarter by a stable sort.
ProfileFigures byDefinition(const std::vector<ChartPoint>& points, const EvaluationInputs& in)
{
    const auto n = static_cast<std::size_t>(std::floor(in.L));
    std::vector<double> z(n + 1, 0.0);
    double last = 0;
    for (const ChartPoint& p : points) {
        if (p.x > last && p.x <= static_cast<double>(n) && p.x == std::floor(p.x)) {
            z[static_cast<std::size_t>(p.x)] = -p.y;
            last = p.x;
        }
    }
    const double nd = static_cast<double>(n), irn = in.IRN;
    double sum = 0;
    for (std::size_t s = 1; s <= n; ++s) sum += z[s];
    const double mean = sum / nd;
    const double q = std::max(1.0, std::floor((nd + 2) / 4));
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return z[a] < z[b]; });
    std::vector<bool> inQuarter(n + 1, false);
    for (std::size_t i = 0; i < static_cast<std::size_t>(q); ++i) inQuarter[order[i]] = true;
    double low = 0, spread = 0, met = 0, adequate = 0, excess = 0, missing = 0;
    for (std::size_t s = 1; s <= n; ++s) {
        if (inQuarter[s]) low += z[s];
        spread += std::fabs(z[s] - mean);
        met += std::min(z[s], irn);
        if (z[s] >= irn) adequate += 1;
        excess += std::max(z[s] - irn, 0.0);
        missing += std::max(irn - z[s], 0.0);
    }
    ProfileFigures f;
    f.stations = nd;
    f.meanDepth = mean;
    f.lowQuarterDepth = low / q;
    f.DUlq = low / q / mean;
    // The CUC waits until every station has water.
    if (std::all_of(z.begin() + 1, z.end(), [](double d) { return d > 0; })) f.CUC = 1 - spread / (nd * mean);
    f.requirementEfficiency = met / (nd * irn);
    f.adequacy = adequate / nd;
    f.deepPercolation = excess / nd;
    f.deepPercolationShare = excess / nd / mean;
    f.deficit = missing / nd;
    f.cutoffRatio = in.Ti / in.AdvanceTime;
    return f;
}

TEST(Evaluation, EveryFigureIsTheSumInAscendingStationsToTheLastBit)
{
    // Random profiles with ties, negative depths (a negative k infiltrates
    // "upward"), stations without a point inside and beyond the reach of
    // the sweep, and the station beyond L.
    std::mt19937_64 random(13);
    std::uniform_real_distribution<double> depth(0, 40);
    ProfileEvaluator evaluator;
    for (int round = 0; round < 600; ++round) {
        const int n = std::uniform_int_distribution<int>(1, 400)(random);
        const int reached = std::uniform_int_distribution<int>(0, n + 1)(random);
        const double gapShare = round % 3 == 0 ? 0.2 : 0.0;
        const double tieShare = round % 4 == 0 || round % 4 == 3 ? 0.5 : 0.0;
        const bool negatives = round % 5 == 0;
        std::vector<ChartPoint> points;
        for (int s = 1; s <= reached; ++s) {
            if (std::bernoulli_distribution(gapShare)(random)) continue;
            double z = depth(random);
            if (std::bernoulli_distribution(tieShare)(random)) z = std::round(z / 10) * 10;
            if (negatives && std::bernoulli_distribution(0.3)(random)) z = -z;
            points.push_back({static_cast<double>(s), -z});
        }
        // Every other profile falls along the run, as a finished sweep
        // leaves it (the lowest quarter is then its tail), or falls in a few
        // stretches, as during the recession (the receded stations, then
        // the others).
        if (round % 2 == 1) {
            const std::size_t stretches = 1 + static_cast<std::size_t>(round / 2) % 4;
            const std::size_t size = points.size();
            for (std::size_t k = 0; k < stretches; ++k) {
                const auto first = points.begin() + static_cast<std::ptrdiff_t>(size * k / stretches);
                const auto last = points.begin() + static_cast<std::ptrdiff_t>(size * (k + 1) / stretches);
                std::vector<double> z;
                for (auto p = first; p != last; ++p) z.push_back(p->y);
                std::sort(z.begin(), z.end());  // -Z ascending: Z falling
                for (auto p = first; p != last; ++p) p->y = z[static_cast<std::size_t>(p - first)];
            }
        }
        const EvaluationInputs in{n + 0.5, 22.5 + round % 7, 47.5, 19.25, false};
        SCOPED_TRACE(::testing::Message() << "round " << round << ", n " << n << ", points " << points.size());
        const ProfileFigures got = evaluator.evaluate(points, in);
        const ProfileFigures want = byDefinition(points, in);
        for (const Figure figure : kFigures) {
            const Opt g = got.value(figure), w = want.value(figure);
            if (!w || !std::isfinite(*w) || (figure != Figure::MeanDepth && want.meanDepth == 0.0)) continue;
            ASSERT_TRUE(g.has_value()) << figureKey(figure);
            EXPECT_EQ(*g, *w) << figureKey(figure);
        }
    }
}

TEST(Evaluation, WildInputsGiveFiniteFiguresOrNone)
{
    std::mt19937_64 random(19);
    const std::array<double, 11> wild{0, -0.0, 1e-320, -1, 0.5, 1e15, 1e300, -1e300, 1.7e308, kInf, kNaN};
    const auto pick = [&]() -> double {
        if (std::bernoulli_distribution(0.3)(random)) return wild[random() % wild.size()];
        return std::uniform_real_distribution<double>(-50, 50)(random);
    };
    ProfileEvaluator evaluator;
    for (int round = 0; round < 3000; ++round) {
        std::vector<ChartPoint> points(static_cast<std::size_t>(random() % 40));
        double x = 0;
        for (ChartPoint& p : points) {
            x += std::bernoulli_distribution(0.8)(random) ? 1 : pick();
            p = {x, round % 2 == 0 ? pick() : -std::fabs(pick())};
        }
        const EvaluationInputs in{round % 5 == 0 ? pick() : 40.0 + static_cast<double>(random() % 30), pick(), pick(),
                                  pick(), false};
        const ProfileFigures f = evaluator.evaluate(points, in);
        for (const Figure figure : kFigures) {
            const Opt v = f.value(figure);
            if (v) {
                ASSERT_TRUE(std::isfinite(*v)) << figureKey(figure) << " in round " << round;
            }
        }
        if (f.stations == 0) {
            EXPECT_FALSE(f.meanDepth) << round;
        }
    }
}

TEST(Evaluation, ALongRunWithFewPointsCostsOnlyItsPoints)
{
    // 10^12 stations, four reached: the 999,999,999,996 dry ones are added
    // at once, to the same double as one by one.
    const std::vector<ChartPoint> points = profile({30, 20, 10, 5});
    const ProfileFigures f = evaluateProfile(points, {1e12, 25, 40, 20, false});
    EXPECT_EQ(f.stations, 1e12);
    EXPECT_EQ(f.meanDepth, 65 / 1e12);
    EXPECT_EQ(f.lowQuarterDepth, 0);
    EXPECT_EQ(f.adequacy, 1 / 1e12);
    // 5 + 15 + 20 at the reached stations, then 25 mm missing at each dry
    // one: whole numbers below 2^53, every addition exact.
    EXPECT_EQ(f.deficit, 24999999999940.0 / 1e12);
}

// --- Adding one term many times ----------------------------------------------

double addOneByOne(double sum, double term, double times)
{
    for (double i = 0; i < times; ++i) sum += term;
    return sum;
}

TEST(AddRepeatedly, GivesWhatTheLoopGives)
{
    struct Case {
        double sum, term, times;
    };
    const double big = 9007199254740992.0;  // 2^53: the spacing of the doubles is 2 from here on
    const std::vector<Case> cases{
        {0, 0.1, 100000},      // inexact steps across many binades
        {0, 1, 100000},        // exact steps
        {1e6, 1e-12, 100000},  // absorbed at once
        {big, 1, 1000},        // a tie every time, to even: absorbed
        {big + 2, 1, 1000},    // the first tie rounds up, then none do
        {big, 3, 1000},        // ties that go up by 4 each time
        {big + 2, 3, 1000},    // ... and by 2 first
        {0, 5e-324, 100000},   // the subnormals
        {1e308, 1e307, 100},   // into the overflow
        {0.3, 0.7, 0},         // nothing to add
        {25, 6.0, 99999},     {1 / 3.0, 2 / 7.0, 77777},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sum << " + " << c.term << " x " << c.times);
        EXPECT_EQ(addRepeatedly(c.sum, c.term, c.times), addOneByOne(c.sum, c.term, c.times));
    }
    std::mt19937_64 random(11);
    for (int round = 0; round < 2000; ++round) {
        const double sum = std::ldexp(std::uniform_real_distribution<double>(0, 1)(random),
                                      std::uniform_int_distribution<int>(-20, 60)(random));
        const double term = std::ldexp(std::uniform_real_distribution<double>(0, 1)(random),
                                       std::uniform_int_distribution<int>(-20, 20)(random));
        const double times = std::uniform_int_distribution<int>(0, 3000)(random);
        ASSERT_EQ(addRepeatedly(sum, term, times), addOneByOne(sum, term, times))
            << sum << " + " << term << " x " << times;
    }
}

// --- A whole run ------------------------------------------------------------------

using EvaluationOfARun = testing::SimulatorTest;

TEST_F(EvaluationOfARun, TheDefaultFurrowMeetsTheRequirementEverywhere)
{
    newRun();
    ticks(1000);  // to the end of the run
    ASSERT_FALSE(form.timerEnabled());
    const ProfileFigures f = evaluateProfile(chart.Series2.points(), evaluationInputs(s));
    EXPECT_EQ(f.stations, 300);
    EXPECT_TRUE(f.final);  // the tick's end test, Clock >= Tr
    // The tail's opportunity time is the time IRN needs: 25.0159 mm there,
    // 29.9360 mm at the head.
    EXPECT_GT(*f.lowQuarterDepth, 25);
    EXPECT_GT(*f.meanDepth, *f.lowQuarterDepth);
    EXPECT_LT(*f.meanDepth, 29.94);
    EXPECT_EQ(f.adequacy, 1);
    EXPECT_EQ(f.requirementEfficiency, 1);
    EXPECT_EQ(f.deficit, 0);
    EXPECT_GT(*f.deepPercolation, 0);
    EXPECT_GT(*f.DUlq, 0.85);
    EXPECT_LT(*f.DUlq, 1);
    EXPECT_GT(*f.CUC, 0.9);
    EXPECT_DOUBLE_EQ(*f.cutoffRatio, s.Ti / s.AdvanceTime);
    EXPECT_GT(*f.cutoffRatio, 1);  // the inflow runs past the advance
}

TEST_F(EvaluationOfARun, DuringTheAdvanceTheUnreachedStationsAreDry)
{
    newRun();
    ticks(60);  // Clock 5: the front at 117.6 m, stations 1 to 118 visited
    const ProfileFigures f = evaluateProfile(chart.Series2.points(), evaluationInputs(s));
    EXPECT_FALSE(f.final);
    EXPECT_EQ(f.stations, 300);
    EXPECT_EQ(f.lowQuarterDepth, 0);
    EXPECT_EQ(f.adequacy, 0);
    EXPECT_GT(*f.deficit, 20);
}

}  // namespace
}  // namespace tarvinel
