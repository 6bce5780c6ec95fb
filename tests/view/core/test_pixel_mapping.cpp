// SPDX-License-Identifier: GPL-3.0-or-later
// Values to whole pixels and back.
#include "view/core/pixel_mapping.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace tarvinel {
namespace {

TEST(Mapping, WholePixelsRoundHalvesAwayFromZero)
{
    const std::array<double, 9> positions{2.5, -2.5, 3.5, -0.4, 0.49999999999999994, -0.5, 1e8 + 0.5, 7, -7.75};
    for (const double p : positions) EXPECT_EQ(wholePixel(p), static_cast<int>(std::round(p))) << p;
    EXPECT_EQ(wholePixel(std::numeric_limits<double>::quiet_NaN()), -1'000'000'000);
    EXPECT_EQ(wholePixel(1e300), 1'000'000'000);
}

TEST(Mapping, EndsLandOnTheEdgesInWholePixels)
{
    const AxisMapping x(0, 300, 57, 865, false);
    EXPECT_EQ(x.pixel(0), 57);
    EXPECT_EQ(x.pixel(300), 57 + 865);
    EXPECT_EQ(x.pixel(150), 57 + 433);  // 432.5 rounds away from zero
    EXPECT_DOUBLE_EQ(x.value(x.position(123.25)), 123.25);
    const AxisMapping y(-50, 5, 353, 338, true);
    EXPECT_EQ(y.pixel(-50), 353);
    EXPECT_EQ(y.pixel(5), 353 - 338);
    // Far values stay far, without overflow; an empty range maps onto the start.
    EXPECT_LT(x.pixel(-1e300), -1'000'000);
    EXPECT_GT(y.pixel(-1e300), 1'000'000);
    EXPECT_EQ(AxisMapping(0, 0, 57, 865, false).pixel(12), 57);
}

}  // namespace
}  // namespace tarvinel
