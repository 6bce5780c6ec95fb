// SPDX-License-Identifier: GPL-3.0-or-later
// A sheet's rows as readings, depths read in centimetres brought to
// millimetres, and the fitted curves evaluated where a plot draws them.
#include "model/field/field_readings.hpp"
#include "model/field/fitted_curves.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace tarvinel {
namespace {

using Readings = std::vector<FieldReading>;

TEST(FieldReadings, APastedSheetInCentimetresComesOutInMillimetres)
{
    const TableRead read = readReadingTable("tempo (min);I (cm)\n5;0,9\n10;1,6\n240;10,2\n");
    ASSERT_TRUE(read.table.has_value());
    const Readings readings = readingsOf(*read.table);
    EXPECT_EQ(readings, (Readings{{5, 0.9}, {10, 1.6}, {240, 10.2}}));
    EXPECT_EQ(depthsInMillimetres(readings, DepthUnit::Millimetre), readings);
    const Readings mm = depthsInMillimetres(readings, DepthUnit::Centimetre);
    ASSERT_EQ(mm.size(), 3U);
    const std::array<FieldReading, 3> expected{{{5, 9}, {10, 16}, {240, 102}}};
    for (std::size_t i = 0; i < mm.size(); ++i) {
        EXPECT_EQ(mm[i].first, expected[i].first) << "the times stay";
        EXPECT_DOUBLE_EQ(mm[i].second, expected[i].second);
    }
}

// Values worked by hand: 4·√9 = 12; 4·√25 + 0,2·25 = 25; 10·√16 = 40 and
// back, (40/10)² = 16; 24·16^0,75 = 24·8 = 192 and back, 8^(4/3) = 16.
TEST(FittedCurves, TheCurvesAtGivenTimesAndTheAdvanceReadBack)
{
    KostiakovFit kostiakov;
    kostiakov.k = 4;
    kostiakov.a = 0.5;
    KostiakovLewisFit lewis;
    lewis.k = 4;
    lewis.a = 0.5;
    lewis.TIE = 0.2;
    EXPECT_DOUBLE_EQ(infiltratedDepth(kostiakov, 9), 12);
    EXPECT_DOUBLE_EQ(infiltratedDepth(kostiakov, 0), 0);
    EXPECT_DOUBLE_EQ(infiltratedDepth(lewis, 25), 25);
    EXPECT_DOUBLE_EQ(infiltratedDepth(lewis, 100), 60);

    struct Case {
        double p, r, t, x;
    };
    constexpr std::array kCases{Case{10, 0.5, 16, 40}, Case{24, 0.75, 16, 192}, Case{29, 0.87, 0, 0},
                                Case{5, 1, 7, 35}};
    for (const Case& c : kCases) {
        AdvanceFit advance;
        advance.p = c.p;
        advance.r = c.r;
        EXPECT_NEAR(advanceDistance(advance, c.t), c.x, 1e-12 * c.x);
        EXPECT_NEAR(advanceTime(advance, c.x), c.t, 1e-12 * c.t);
    }
}

}  // namespace
}  // namespace tarvinel
