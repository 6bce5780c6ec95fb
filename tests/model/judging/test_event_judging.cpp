// SPDX-License-Identifier: GPL-3.0-or-later
// The evaluation of a profile given as plain stations and depths, and the
// balance of an event whose volumes were measured, against hand values.
#include <array>
#include <gtest/gtest.h>
#include <vector>

#include "model/judging/evaluation.hpp"
#include "model/judging/water_balance.hpp"

namespace tarvinel {
namespace {

// L = 4 m, depths 30, 20 and 10 mm at 0, 2 and 4 m: the whole metres 1 to 4
// take 25, 20, 15 and 10 mm (interpolated at 1 and 3). With IRN = 20 mm:
// Z = 70 / 4 = 17.5; the lowest quarter (q = 1) is 10; DUlq = 10 / 17.5;
// CUC = 1 - (7.5 + 2.5 + 2.5 + 7.5) / 70; requirement efficiency =
// (20 + 20 + 15 + 10) / 80; adequacy 2 / 4; deep percolation 5 / 4;
// deficit (5 + 10) / 4; cut-off ratio 60 / 40.
TEST(EvaluationOfStations, InterpolatesTheWholeMetresAndGivesTheHandFigures)
{
    const std::array<double, 3> stations{0, 2, 4};
    const std::array<double, 3> depths{30, 20, 10};
    const ProfileFigures f = evaluateStations(stations, depths, EvaluationInputs{4, 20, 60, 40, true});
    EXPECT_EQ(f.stations, 4);
    EXPECT_TRUE(f.final);
    EXPECT_DOUBLE_EQ(f.meanDepth.value(), 17.5);
    EXPECT_DOUBLE_EQ(f.lowQuarterDepth.value(), 10);
    EXPECT_DOUBLE_EQ(f.DUlq.value(), 10 / 17.5);
    EXPECT_DOUBLE_EQ(f.CUC.value(), 1 - 20.0 / 70);
    EXPECT_DOUBLE_EQ(f.requirementEfficiency.value(), 65.0 / 80);
    EXPECT_DOUBLE_EQ(f.adequacy.value(), 0.5);
    EXPECT_DOUBLE_EQ(f.deepPercolation.value(), 1.25);
    EXPECT_DOUBLE_EQ(f.deficit.value(), 3.75);
    EXPECT_DOUBLE_EQ(f.cutoffRatio.value(), 1.5);
}

// Stations on the whole metres give the very figures of the chart's points;
// a metre beyond the last station is dry; stations that do not rise, or a
// depth missing, give no figure.
TEST(EvaluationOfStations, AgreesWithThePointsOfTheChartAndRefusesABadProfile)
{
    const std::vector<double> stations{0, 1, 2, 3, 4, 5, 6};
    const std::vector<double> depths{40, 31, 29.5, 22, 25, 18, 17.25};
    const EvaluationInputs in{6, 24, 50, 35, true};
    std::vector<ChartPoint> points;
    for (std::size_t i = 0; i < stations.size(); ++i) points.push_back({stations[i], -depths[i]});
    EXPECT_EQ(evaluateStations(stations, depths, in), evaluateProfile(points, in));

    // Water reached 2 m only: metres 3 to 6 are dry.
    const std::array<double, 3> shortStations{0, 1, 2};
    const std::array<double, 3> shortDepths{30, 30, 30};
    const ProfileFigures dry = evaluateStations(shortStations, shortDepths, in);
    EXPECT_DOUBLE_EQ(dry.meanDepth.value(), 10);
    EXPECT_DOUBLE_EQ(dry.adequacy.value(), 2.0 / 6);

    const std::array<double, 3> falling{0, 2, 2};
    EXPECT_FALSE(evaluateStations(falling, shortDepths, in).meanDepth);
    EXPECT_FALSE(evaluateStations(shortStations, std::array<double, 2>{1, 2}, in).meanDepth);
}

// Z = 20 mm and DP = 5 mm over 100 m by 1 m: 2 m3 infiltrated, 0.5 m3 below
// the roots, 1.5 m3 stored. Of 4 m3 applied 1.5 m3 ran off and 0.5 m3
// stands on the surface: Ea = 1.5 / 4, DPR = 0.5 / 4, TWR = 1.5 / 4, and
// 2 m3 did not infiltrate.
TEST(EventBalance, TakesTheMeasuredRunoffNotTheDifference)
{
    ProfileFigures f;
    f.meanDepth = 20;
    f.deepPercolation = 5;
    const WaterBalance b = waterBalance(f, EventBalanceInputs{100, 1, 4, 1.5, 0.5});
    EXPECT_TRUE(b.final);
    EXPECT_DOUBLE_EQ(b.applied.value(), 4);
    EXPECT_DOUBLE_EQ(b.infiltrated.value(), 2);
    EXPECT_DOUBLE_EQ(b.deepPercolation.value(), 0.5);
    EXPECT_DOUBLE_EQ(b.stored.value(), 1.5);
    EXPECT_DOUBLE_EQ(b.runoff.value(), 1.5);
    EXPECT_DOUBLE_EQ(b.notInfiltrated.value(), 2);
    EXPECT_DOUBLE_EQ(b.applicationEfficiency.value(), 0.375);
    EXPECT_DOUBLE_EQ(b.deepPercolationRatio.value(), 0.125);
    EXPECT_DOUBLE_EQ(b.tailwaterRatio.value(), 0.375);
    EXPECT_FALSE(b.balancingInflow);
    EXPECT_FALSE(b.inconsistent);
    EXPECT_TRUE(b.reason.empty());

    // Nothing applied: no balance.
    EXPECT_FALSE(waterBalance(f, EventBalanceInputs{100, 1, 0, 0, 0}).applied);
}

}  // namespace
}  // namespace tarvinel
