// SPDX-License-Identifier: GPL-3.0-or-later
// The axis ticker: how many labels fit, their step and their text.
#include "view/core/axis_ticker.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/number_format.hpp"

namespace tarvinel {
namespace {

// --- Labels ---------------------------------------------------------------

TEST(Labels, ThatFitAreTheLengthOverTheLabelPlusTenPercent)
{
    struct Case {
        int length, label, expected;
    };
    const std::array<Case, 5> cases{{
        {868, 18, 44},  // 43.8
        {100, 10, 9},   // 9.09
        {105, 10, 10},  // 9.55
        {0, 10, 0},
        {100, 0, 91},  // a label of no size counts as one pixel
    }};
    for (const Case& c : cases) EXPECT_EQ(labelsThatFit(c.length, c.label), c.expected) << c.length << "/" << c.label;
}

TEST(Labels, StepIsTheFirstOfOneTwoFiveTenThatFits)
{
    struct Case {
        double range;
        int fit;
        double expected;
    };
    const std::array<Case, 9> cases{{
        {300, 44, 10},  // 300, 150, 60 are too many; 30 fit
        {55, 17, 5},    // 55, 28 (27.5 rounded up), then 11
        {25, 5, 5},     // exactly as many as fit
        {24, 10, 5},    // 12 too many, 4.8 rounds to 5
        {25, 12, 5},    // 12.5 rounds to 13, one too many for a step of 2
        {24, 24, 1},
        {0, 0, 1},       // an empty range keeps the Increment
        {300, 0, 1000},  // nothing fits: the step outgrows the range
        {3e5, 30, 1e4},
    }};
    for (const Case& c : cases) EXPECT_EQ(labelStep(c.range, c.fit), c.expected) << c.range << " in " << c.fit;
    // A range near the largest double still ends with a finite step.
    const double huge = labelStep(1e300, 10);
    EXPECT_TRUE(std::isfinite(huge));
    EXPECT_LE(std::round(1e300 / huge), 10);
}

TEST(Labels, TextIsGroupedWithAtMostThreeDecimals)
{
    const NumberFormat comma{U',', U'.'};
    const NumberFormat point{U'.', U','};
    const NumberFormat narrowSpace{U',', U'\u202F'};
    const NumberFormat noGrouping{U'.', U'\0'};
    struct Case {
        const NumberFormat* format;
        double value;
        const char* expected;
    };
    const std::array<Case, 21> cases{{
        {&comma, 1234.5, "1.234,5"},
        {&comma, -50, "-50"},
        {&comma, 0.125, "0,125"},
        {&comma, 2.0004, "2"},
        {&comma, 12.3456, "12,346"},
        {&comma, 0.0005, "0,001"},  // half a thousandth rounds up
        {&comma, 1.0005, "1,001"},  // on the 15 significant digits, not the binary value
        {&comma, -0.0004, "0"},     // rounds to zero: no sign
        {&comma, -0.0, "0"},
        {&comma, 0, "0"},
        {&comma, 999.9996, "1.000"},
        {&comma, 1234567, "1.234.567"},
        {&comma, -1234567.25, "-1.234.567,25"},
        {&comma, 100, "100"},
        {&comma, 1e20, "100.000.000.000.000.000.000"},
        {&comma, 1e-10, "0"},
        {&point, 1234.5, "1,234.5"},
        {&point, -0.5, "-0.5"},
        {&point, 300, "300"},
        {&narrowSpace, 12345.678, "12\u202F345,678"},
        {&noGrouping, 12345.5, "12345.5"},
    }};
    for (const Case& c : cases) EXPECT_EQ(formatAxisLabel(c.value, *c.format), c.expected) << c.value;
}

TEST(Labels, TextReadsTheProcessWideFormatAtEveryCall)
{
    NumberFormat& format = numberFormat();
    const NumberFormat saved = format;
    format = NumberFormat{U',', U'.'};
    EXPECT_EQ(formatAxisLabel(1234.5), "1.234,5");
    format = NumberFormat{U'.', U','};
    EXPECT_EQ(formatAxisLabel(1234.5), "1,234.5");
    format = saved;
}

}  // namespace
}  // namespace tarvinel
