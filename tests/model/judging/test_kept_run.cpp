// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/judging/kept_run.hpp"
#include "view/core/chart_reference.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "view/core/chart_layout.hpp"
#include "view/core/diagram_layout.hpp"
#include "support/simulator_fixture.hpp"
#include "support/fixed_metrics.hpp"

namespace tarvinel {
namespace {

using test_support::FixedMetrics;

using KeptRunTest = testing::SimulatorTest;

TEST_F(KeptRunTest, KeepsTheProfileFrontsTextsModeAndFiguresAsTheyStood)
{
    newRun();
    ticks(240);  // Clock 20: the advance complete
    const std::vector<ChartPoint> depths(chart.Series2.points().begin(), chart.Series2.points().end());
    const ProfileFigures figures = evaluateProfile(depths, evaluationInputs(s, false));
    const KeptRun kept = keepRun(s, profileOf(chart), form, figures);

    // The current run goes on, then the user switches to "Faixa" and
    // types a new advance: nothing of that reaches the kept run.
    ticks(100);
    form.setText(EditBox::Edit7, "14");
    form.checkModeButton(Irrigation::Border);
    newRun();
    ticks(5);

    ASSERT_EQ(kept.depths.size(), depths.size());
    for (std::size_t i = 0; i < depths.size(); ++i) {
        EXPECT_EQ(kept.depths[i].x, depths[i].x);
        EXPECT_EQ(kept.depths[i].y, depths[i].y);
    }
    EXPECT_EQ(kept.depths.size(), 301U);
    EXPECT_TRUE(kept.depthsAscending);
    EXPECT_EQ(kept.fronts.p, 29);
    EXPECT_EQ(kept.fronts.r, 0.87);
    EXPECT_EQ(kept.fronts.RecessionCoef, 80);
    EXPECT_EQ(kept.fronts.RecessionExp, 1.5);
    EXPECT_EQ(kept.fronts.L, 300);
    EXPECT_NEAR(kept.fronts.Ti, 47.5035, 1e-4);
    EXPECT_NEAR(kept.fronts.Td, 51.2535, 1e-4);
    EXPECT_NEAR(kept.fronts.Tr, 53.6672, 1e-4);
    EXPECT_NEAR(kept.Clock, 20, 1e-9);
    EXPECT_EQ(kept.mode, Irrigation::Furrow);
    EXPECT_EQ(kept.parameterText(EditBox::Edit7), "29");
    EXPECT_EQ(kept.parameterText(EditBox::Edit1), "0,87");
    EXPECT_EQ(kept.parameterText(EditBox::Edit2), "300");
    EXPECT_EQ(kept.parameterText(EditBox::Edit8), "100");
    EXPECT_EQ(kept.figures, figures);
    const ChartReference reference = chartReference(kept);
    EXPECT_EQ(reference.depths.data(), kept.depths.data());
    EXPECT_TRUE(reference.ascending);

    EXPECT_EQ(s.IrrigationMode, Irrigation::Border);
    EXPECT_NE(chart.Series2.Count(), kept.depths.size());
}

TEST_F(KeptRunTest, TheDiagramReadsTheStateAndTheKeptRun)
{
    newRun();
    ticks(12);
    DiagramInput in = diagramInput(s, nullptr);
    EXPECT_TRUE(in.valid);
    EXPECT_EQ(in.Clock, s.Clock);
    EXPECT_EQ(in.run, irrigationFronts(s));
    EXPECT_EQ(in.run.Tr, s.Tr);
    EXPECT_EQ(in.run.Td, s.Td);
    EXPECT_FALSE(in.kept);

    const KeptRun kept = keepRun(s, profileOf(chart), form, ProfileFigures{});
    ticks(12);
    in = diagramInput(s, &kept);
    ASSERT_TRUE(in.kept);
    EXPECT_EQ(*in.kept, kept.fronts);
    EXPECT_NE(in.Clock, kept.Clock);
}

TEST_F(KeptRunTest, TheDiagramsTopStaysFixedThroughARunAndTheClockClimbs)
{
    const FixedMetrics metrics;
    ChartLayout chartLayout;
    DiagramLayout diagram;
    newRun();
    std::optional<int> previousRow;
    int ticksRun = 0;
    while (form.timerEnabled() && ticksRun < 1000) {
        sim.Timer1Timer();
        ++ticksRun;
        chartLayout.updateFrame(chart, 951, 390, metrics);
        diagram.update(diagramInput(s, nullptr), chartLayout.frame(), 951, 170, metrics);
        const DiagramGeometry& g = diagram.geometry();
        ASSERT_EQ(g.scale, (TimeScale{60, 10})) << "tick " << ticksRun;
        ASSERT_TRUE(g.clockRow);
        if (previousRow) {
            ASSERT_LE(*g.clockRow, *previousRow) << "tick " << ticksRun;
        }
        previousRow = g.clockRow;
    }
    EXPECT_EQ(ticksRun, 645);  // Clock 53.75 >= Tr ends the run
    EXPECT_LT(*previousRow, diagram.geometry().t.pixel(50));
}

}  // namespace
}  // namespace tarvinel
