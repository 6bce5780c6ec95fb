// SPDX-License-Identifier: GPL-3.0-or-later
// The window's size as numbers: the layout is drawn in layout pixels (the
// window's 1234 x 786 at 100 %) and shown at a scale, one number for both
// directions, so that every position keeps its proportion. The user picks
// the scale by steps (Ctrl++, Ctrl+-, Ctrl+0 for 100 %), the window opens
// at the largest step its screen takes, and a window made larger than its
// step -- maximised on a projector -- shows the layout as large as it fits,
// centred between bands of the window's colour where the window's aspect
// differs from the layout's.
//
// Sizes are whole pixels. A scale of 1 changes nothing: every rectangle,
// size and font is then exactly the layout's.
#pragma once

#include <array>

#include "view/core/pixel_mapping.hpp"

namespace tarvinel {

struct PixelSize {
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(PixelSize, PixelSize) = default;
};

// The scales the keys step through, in per cent: neighbours differ by no
// more than a quarter of the smaller one, and 100 % is among them.
inline constexpr std::array<int, 15> kScaleSteps{50, 60, 70, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300, 350, 400};
inline constexpr int kUnscaledStep = 100;

// The next step above `scale` (a factor, 1 for 100 %), or the largest
// step when none is above it.
[[nodiscard]] int stepAbove(double scale) noexcept;
// The next step below `scale`, or the smallest step when none is below it.
[[nodiscard]] int stepBelow(double scale) noexcept;

// A whole pixel of the layout at `scale`: the nearest pixel, halves away
// from zero. Every edge goes through it, so that two rectangles that
// touch in the layout touch at every scale.
[[nodiscard]] int scaledPixel(int layoutPixel, double scale) noexcept;
// A rectangle of the layout at `scale`, by its edges: its left and right
// edges, its top and bottom edges scaled each, the size what lies between.
[[nodiscard]] PixelRect scaledRect(PixelRect layout, double scale) noexcept;
// A size of the layout at `scale` (the rectangle of that size at 0, 0).
[[nodiscard]] PixelSize scaledSize(PixelSize layout, double scale) noexcept;
// A font's pixel size at `scale`, in whole pixels rounded down, never below
// 1: a text then never takes more than its place scaled, which it fitted
// at 100 %, and is at most a pixel smaller than the scale would make it.
[[nodiscard]] int scaledFontPixels(int layoutPixels, double scale) noexcept;

// The largest step at which a window of `layout` at that step, with
// `frame` added for the title bar and borders, fits within `available`
// (the screen less its panels); the smallest step when none fits. A
// screen that takes 100 % opens at 100 % or more.
[[nodiscard]] int openingStep(PixelSize available, PixelSize layout, PixelSize frame) noexcept;
// The step the keys give when they ask for `wanted`: `wanted`, or the
// largest step that fits (openingStep) when that is smaller, so that a key
// never makes the window larger than the screen holds. Ctrl+0 asks for
// 100 %: a small screen gets the largest step it takes.
[[nodiscard]] int stepWithin(int wanted, PixelSize available, PixelSize layout, PixelSize frame) noexcept;

// Where a smaller window (the inflow window, the field window, the help)
// opens, its frame's top-left corner in screen pixels: right of the main
// window's frame where the screen has room, else left of it, else over the
// main window with its corner at `clearCorner` (the corner of the main
// window's chart, right of its column of controls and below its buttons,
// so that it covers none of them), moved only as far as it takes to lie on
// the screen's available area.
[[nodiscard]] PixelPoint besideMainWindow(PixelRect available, PixelRect mainFrame, PixelPoint clearCorner,
                                          PixelSize window) noexcept;

// Where the layout stands in a window of a given size.
struct Letterbox {
    double scale = 1;   // layout pixels to window pixels
    PixelRect content;  // the layout's rectangle at that scale, in the window
    friend constexpr bool operator==(const Letterbox&, const Letterbox&) = default;
};

// The layout in a window of size `window` when the user's step is
// `stepScale`: as large as fits when that is larger than the step by a
// pixel or more, at the step otherwise, so that a window of the step's own
// size shows exactly the step. The layout is centred in the window; when
// it is larger than the window (a window made smaller than its step), it
// stays at the window's top-left corner and the window cuts it off at the
// right and the bottom.
[[nodiscard]] Letterbox letterbox(PixelSize window, PixelSize layout, double stepScale) noexcept;

}  // namespace tarvinel
