// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/judging/evaluation_tracker.hpp"

#include <gtest/gtest.h>

#include <exception>
#include <vector>

#include "model/run/guard.hpp"
#include "view/core/evaluation_panel_layout.hpp"
#include "support/simulator_fixture.hpp"

namespace tarvinel {
namespace {

// The window's and the batch driver's way: the tracker hears of a handler
// only when it ran through.
class EvaluationTrackerTest : public testing::SimulatorTest {
protected:
    void SetUp() override
    {
        SimulatorTest::SetUp();
        tracker.afterReset();  // the start-up ran through
    }
    // Lets n timer periods pass; returns how many ticks failed.
    int guardedTicks(int n)
    {
        int failed = 0;
        for (int i = 0; i < n && form.timerEnabled(); ++i) {
            const bool ran = runGuarded([this] { sim.Timer1Timer(); }, [&failed](const std::exception&) { ++failed; });
            if (ran) tracker.afterTick(s, profileOf(chart), form);
        }
        return failed;
    }
    void guardedNewRun()
    {
        newRun();
        tracker.afterReset();
    }
    std::vector<ChartPoint> depths() const { return {chart.Series2.points().begin(), chart.Series2.points().end()}; }

    EvaluationTracker tracker;
};

TEST_F(EvaluationTrackerTest, FollowsEveryGoodTickAndIsFinalOnlyOnTheLast)
{
    EXPECT_FALSE(tracker.canKeep());
    EXPECT_FALSE(tracker.diagram().valid);
    EXPECT_EQ(tracker.figures(), ProfileFigures{});

    guardedNewRun();
    int ticks = 0;
    while (form.timerEnabled()) {
        ASSERT_EQ(guardedTicks(1), 0);
        ++ticks;
        // Exactly what one evaluation of the tick's profile gives.
        ASSERT_EQ(tracker.figures(), evaluateProfile(chart.Series2.points(), evaluationInputs(s))) << "tick " << ticks;
        ASSERT_EQ(tracker.figures().final, !form.timerEnabled()) << "tick " << ticks;
        ASSERT_TRUE(tracker.diagram().valid);
        ASSERT_EQ(tracker.diagram().Clock, s.Clock);
        ASSERT_EQ(tracker.diagram().run, irrigationFronts(s));
    }
    EXPECT_EQ(ticks, 645);
    EXPECT_TRUE(tracker.figures().final);
    EXPECT_TRUE(tracker.canKeep());
}

// A failing tick empties Series2 and moves the clock; the figures, the
// diagram and the run to keep stay those of the last good tick.
TEST_F(EvaluationTrackerTest, AFailingTickLeavesTheLastGoodTickInPlace)
{
    guardedNewRun();
    ASSERT_EQ(guardedTicks(240), 0);
    const ProfileFigures good = tracker.figures();
    const DiagramInput goodDiagram = tracker.diagram();
    const std::vector<ChartPoint> goodDepths = depths();
    ASSERT_TRUE(good.meanDepth && *good.meanDepth > 10);

    set(kBoxP, "abc");  // refused after the clock and the axes have moved and Series2 was emptied
    EXPECT_EQ(guardedTicks(3), 3);
    ASSERT_EQ(chart.Series2.Count(), 0U);
    ASSERT_GT(s.Clock, goodDiagram.Clock);

    EXPECT_EQ(tracker.figures(), good);
    EXPECT_EQ(tracker.diagram().Clock, goodDiagram.Clock);
    EXPECT_EQ(tracker.diagram().run, goodDiagram.run);
    tracker.keep();
    ASSERT_NE(tracker.kept(), nullptr);
    ASSERT_EQ(tracker.kept()->depths.size(), goodDepths.size());
    for (std::size_t i = 0; i < goodDepths.size(); ++i) {
        EXPECT_EQ(tracker.kept()->depths[i].x, goodDepths[i].x);
        EXPECT_EQ(tracker.kept()->depths[i].y, goodDepths[i].y);
    }
    EXPECT_EQ(tracker.kept()->figures, good);
    EXPECT_EQ(tracker.kept()->parameterText(kBoxP), "29");

    set(kBoxP, "29");  // corrected: the next tick is news
    EXPECT_EQ(guardedTicks(1), 0);
    EXPECT_NE(tracker.figures(), good);
    EXPECT_GT(tracker.diagram().Clock, goodDiagram.Clock);
}

TEST_F(EvaluationTrackerTest, AKeptRunOutlivesANewRunUntilCleared)
{
    guardedNewRun();
    ASSERT_EQ(guardedTicks(1000), 0);  // to the end of the furrow run
    tracker.keep();
    const ProfileFigures furrow = tracker.figures();
    ASSERT_TRUE(furrow.final);

    form.checkModeButton(Irrigation::Border);
    guardedNewRun();
    EXPECT_FALSE(tracker.canKeep());
    EXPECT_EQ(tracker.figures(), ProfileFigures{});
    EXPECT_FALSE(tracker.diagram().valid);
    ASSERT_TRUE(tracker.diagram().kept);
    tracker.keep();  // nothing to keep yet: the furrow run stays
    ASSERT_NE(tracker.kept(), nullptr);
    EXPECT_EQ(tracker.kept()->mode, Irrigation::Furrow);

    ASSERT_EQ(guardedTicks(1000), 0);
    EXPECT_EQ(tracker.kept()->figures, furrow);
    EXPECT_EQ(*tracker.diagram().kept, tracker.kept()->fronts);
    EXPECT_EQ(tracker.kept()->fronts.RecessionCoef, 80);
    EXPECT_NE(tracker.diagram().run.RecessionCoef, 80);  // the border strip's own recession
    EXPECT_NE(tracker.figures(), furrow);

    tracker.clearKept();
    EXPECT_EQ(tracker.kept(), nullptr);
    EXPECT_FALSE(tracker.diagram().kept);
    EXPECT_TRUE(tracker.diagram().valid);
}

TEST_F(EvaluationTrackerTest, ThePanelIsBlankBeforeTheFirstTickAndNamesTheKeptRunsTimes)
{
    guardedNewRun();
    EXPECT_FALSE(panelContent(tracker).hasRun) << "nothing to judge before the first tick";
    ASSERT_EQ(guardedTicks(1000), 0);  // to the end of the furrow run
    EXPECT_TRUE(panelContent(tracker).hasRun);
    tracker.keep();
    const double Ti = s.Ti, Td = s.Td, Tr = s.Tr;

    guardedNewRun();
    const EvaluationPanelContent content = panelContent(tracker);
    EXPECT_FALSE(content.hasRun);
    ASSERT_TRUE(content.kept);
    // The furrow's times as the state held them at its end: 47.5, 51.25, 53.67 min.
    EXPECT_EQ(content.kept->Ti, Ti);
    EXPECT_EQ(content.kept->Td, Td);
    EXPECT_EQ(content.kept->Tr, Tr);
    EXPECT_NEAR(content.kept->Ti, 47.5035, 1e-4);
    EXPECT_NEAR(content.kept->Tr, 53.6672, 1e-4);
}

}  // namespace
}  // namespace tarvinel
