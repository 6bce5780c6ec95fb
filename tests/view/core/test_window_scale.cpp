// SPDX-License-Identifier: GPL-3.0-or-later
// The window's scale as numbers: the steps of the keys, layout pixels at a
// scale, the step a screen opens at, and where the layout stands in a
// window of any size.
#include "view/core/window_scale.hpp"

#include <gtest/gtest.h>

#include <array>

namespace tarvinel {
namespace {

constexpr PixelSize kLayout{1234, 786};

TEST(WindowScale, StepsGrowByAQuarterAtMostAndHoldOneHundred)
{
    bool hundred = false;
    for (std::size_t i = 0; i < kScaleSteps.size(); ++i) {
        hundred = hundred || kScaleSteps[i] == kUnscaledStep;
        if (i == 0) continue;
        EXPECT_GT(kScaleSteps[i], kScaleSteps[i - 1]);
        EXPECT_LE(kScaleSteps[i] * 4, kScaleSteps[i - 1] * 5) << kScaleSteps[i - 1] << " to " << kScaleSteps[i];
    }
    EXPECT_TRUE(hundred);
}

TEST(WindowScale, TheKeysStepFromTheScaleShown)
{
    struct Case {
        double scale;
        int above, below;
    };
    const std::array cases{
        Case{1.0, 110, 90},  Case{1.1, 125, 100},   Case{1.25, 150, 110}, Case{1.5, 175, 125},
        Case{2.0, 250, 175}, Case{0.5, 60, 50},     Case{4.0, 400, 350},  Case{0.3, 50, 50},
        Case{5.0, 400, 400}, Case{1.374, 150, 125},  // a maximised window between two steps
        Case{0.55, 60, 50},  Case{0.7, 80, 60},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stepAbove(c.scale), c.above) << c.scale;
        EXPECT_EQ(stepBelow(c.scale), c.below) << c.scale;
    }
}

TEST(WindowScale, RectanglesScaleByTheirEdgesSoNeighboursStayNeighbours)
{
    struct Case {
        PixelRect layout;
        double scale;
        PixelRect scaled;
    };
    const std::array cases{
        Case{{207, 145, 951, 390}, 1.0, {207, 145, 951, 390}},  // the chart
        Case{{207, 145, 951, 390}, 1.5, {311, 218, 1426, 585}},
        Case{{207, 145, 951, 390}, 2.0, {414, 290, 1902, 780}},
        Case{{207, 145, 951, 390}, 1.1, {228, 160, 1046, 429}},
        Case{{8, 65, 98, 25}, 1.5, {12, 98, 147, 37}},  // Button1: 97.5 and 135.0 and 67.5
        Case{{1, 0, 1, 1}, 1.5, {2, 0, 1, 2}},          // 1.5 to 3: one pixel
        Case{{2, 0, 1, 1}, 1.5, {3, 0, 2, 2}},          // 3 to 4.5: two, from where its neighbour ends
    };
    for (const Case& c : cases) EXPECT_EQ(scaledRect(c.layout, c.scale), c.scaled) << c.scale;
    EXPECT_EQ(scaledSize(kLayout, 1.0), kLayout);
    EXPECT_EQ(scaledSize(kLayout, 1.5), (PixelSize{1851, 1179}));
    EXPECT_EQ(scaledSize(kLayout, 1.1), (PixelSize{1357, 865}));  // 1357.4 and 864.6
    EXPECT_EQ(scaledSize(kLayout, 0.8), (PixelSize{987, 629}));   // 987.2 and 628.8
}

TEST(WindowScale, FontsScaleByWholePixelsRoundedDown)
{
    struct Case {
        int layout;
        double scale;
        int pixels;
    };
    const std::array cases{Case{11, 1.0, 11},          Case{11, 1.5, 16}, Case{11, 2.0, 22}, Case{11, 1.1, 12},
                           Case{11, 1.25, 13},         Case{11, 0.8, 8},  Case{11, 0.6, 6},  Case{10, 0.7, 7},
                           Case{11, 1080.0 / 786, 15}, Case{11, 0.01, 1}};
    for (const Case& c : cases) EXPECT_EQ(scaledFontPixels(c.layout, c.scale), c.pixels) << c.scale;
}

TEST(WindowScale, TheWindowOpensAtTheLargestStepItsScreenTakes)
{
    constexpr PixelSize kFrame{16, 48};
    struct Case {
        const char* screen;
        PixelSize available, frame;
        int step;
    };
    const std::array cases{
        Case{"1080p, no frame", {1920, 1080}, {0, 0}, 125},      // 150 %: 1179 rows
        Case{"1080p under a panel", {1920, 1032}, kFrame, 125},  // 983 + 48 = 1031
        Case{"4K", {3840, 2160}, kFrame, 250},                   // 300 %: 2358 rows
        Case{"1440p", {2560, 1440}, kFrame, 175},                // 1376 + 48
        Case{"SXGA", {1280, 1024}, kFrame, 100},                 // 110 %: 1357 columns
        Case{"exactly 100 % with its frame", {1250, 834}, kFrame, 100},
        Case{"a column short of it", {1249, 834}, kFrame, 90},
        Case{"a laptop", {1366, 768}, kFrame, 90},               // 707 + 48 = 755
        Case{"1024 x 700", {1024, 700}, kFrame, 80},             // 987 x 629, with the frame 1003 x 677
        Case{"1080p at a factor of 2", {960, 540}, kFrame, 60},  // 740 x 472
        Case{"smaller than any step", {300, 200}, kFrame, 50},
    };
    for (const Case& c : cases) EXPECT_EQ(openingStep(c.available, kLayout, c.frame), c.step) << c.screen;
}

TEST(WindowScale, TheKeysNeverStepPastWhatTheScreenHolds)
{
    constexpr PixelSize kFrame{16, 48};
    struct Case {
        const char* what;
        int wanted;
        PixelSize available;
        int step;
    };
    const std::array cases{
        // 1080 rows under a panel hold 125 % (983 + 48), not 150 % (1179).
        Case{"Ctrl++ from 125 % on 1080p", 150, {1920, 1032}, 125},
        Case{"Ctrl++ from 110 % on 1080p", 125, {1920, 1032}, 125},
        Case{"Ctrl+0 on 1080p", 100, {1920, 1032}, 100},
        // 768 rows hold 90 % (707 + 48 = 755), not 100 % (786 + 48).
        Case{"Ctrl+0 on a laptop", 100, {1366, 768}, 90},
        Case{"Ctrl++ from 90 % on a laptop", 100, {1366, 768}, 90},
        Case{"Ctrl+- on a laptop", 80, {1366, 768}, 80},
        Case{"Ctrl+0 on a screen smaller than any step", 100, {300, 200}, 50},
    };
    for (const Case& c : cases) EXPECT_EQ(stepWithin(c.wanted, c.available, kLayout, kFrame), c.step) << c.what;
}

TEST(WindowScale, ASmallerWindowOpensBesideTheMainWindowNeverOverItsControls)
{
    struct Case {
        const char* what;
        PixelRect available, mainFrame;
        PixelPoint clearCorner;
        PixelSize window;
        PixelPoint place;
    };
    const std::array cases{
        // 1250 + 8 + 600 = 1858 columns fit in 1920.
        Case{"room on the right", {0, 0, 1920, 1032}, {0, 10, 1250, 834}, {207, 200}, {600, 500}, {1258, 10}},
        // 1650 + 8 + 320 passes 1920; 400 - 8 - 320 leaves 72 columns.
        Case{"room on the left only", {0, 0, 1920, 1032}, {400, 0, 1250, 834}, {607, 145}, {320, 500}, {72, 0}},
        // Maximised: over the chart's corner, right of the controls.
        Case{"maximised", {0, 0, 1920, 1032}, {0, 0, 1920, 1032}, {259, 181}, {600, 500}, {259, 181}},
        // Too tall below the chart's corner: moved up only as far as the
        // screen's bottom needs, never left over the controls.
        Case{"maximised on a laptop", {0, 0, 1366, 740}, {0, 0, 1366, 740}, {186, 130}, {600, 700}, {186, 40}},
        Case{"larger than the screen", {0, 0, 800, 600}, {0, 0, 800, 600}, {186, 130}, {900, 700}, {0, 0}},
        Case{"a screen that does not start at 0",
             {1920, 24, 1920, 1056},
             {1920, 24, 1920, 1056},
             {2179, 205},
             {600, 500},
             {2179, 205}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(besideMainWindow(c.available, c.mainFrame, c.clearCorner, c.window), c.place) << c.what;
}

TEST(WindowScale, TheLayoutStandsCentredAsLargeAsTheWindowTakes)
{
    struct Case {
        const char* what;
        PixelSize window;
        double step;
        double scale;
        PixelRect content;
    };
    const std::array cases{
        Case{"the layout's own size", {1234, 786}, 1.0, 1.0, {0, 0, 1234, 786}},
        Case{"smaller than the step: cut off", {800, 500}, 1.0, 1.0, {0, 0, 1234, 786}},
        Case{"the size of 150 %", {1851, 1179}, 1.5, 1.5, {0, 0, 1851, 1179}},
        Case{"the size of 110 %, rounded", {1357, 865}, 1.1, 1.1, {0, 0, 1357, 865}},
        Case{"wider: bands left and right", {2000, 786}, 1.0, 1.0, {383, 0, 1234, 786}},
        Case{"taller: bands above and below", {1234, 1000}, 1.0, 1.0, {0, 107, 1234, 786}},
        Case{"maximised on 1080p", {1920, 1080}, 1.0, 1080.0 / 786, {112, 0, 1696, 1080}},
        Case{"a little larger", {1300, 800}, 1.0, 800.0 / 786, {22, 0, 1256, 800}},
        Case{"smaller than 400 %", {3000, 2000}, 4.0, 4.0, {0, 0, 4936, 3144}},
    };
    for (const Case& c : cases) {
        const Letterbox box = letterbox(c.window, kLayout, c.step);
        EXPECT_DOUBLE_EQ(box.scale, c.scale) << c.what;
        EXPECT_EQ(box.content, c.content) << c.what;
    }
}

}  // namespace
}  // namespace tarvinel
