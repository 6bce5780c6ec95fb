// SPDX-License-Identifier: GPL-3.0-or-later
// The kept run's line and column stay readable on a projector: at least
// 4.5 : 1 against the white they are drawn on, the contrast ratio of the
// Web Content Accessibility Guidelines (WCAG 2.1, relative luminance of
// sRGB).
#include <array>
#include <cmath>
#include <gtest/gtest.h>

#include "view/core/diagram_look.hpp"
#include "view/core/evaluation_panel_layout.hpp"

namespace tarvinel {
namespace {

double linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double contrastOnWhite(Rgb colour)
{
    const double luminance = 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
    return (1.0 + 0.05) / (luminance + 0.05);
}

TEST(Contrast, TheKeptRunReadsOnAProjector)
{
    // The ratio itself, against the published pair: mid grey #777777 is
    // 4.48 : 1 on white.
    EXPECT_NEAR(contrastOnWhite(Rgb{0x77, 0x77, 0x77}), 4.48, 0.01);
    EXPECT_GE(contrastOnWhite(diagram_look::kReference), 4.5);
    EXPECT_GE(contrastOnWhite(panel_look::kKeptText), 4.5);
}

}  // namespace
}  // namespace tarvinel
