// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/core/window_scale.hpp"

#include <algorithm>
#include <cmath>

namespace tarvinel {

namespace {

constexpr double factor(int percent) noexcept { return percent / 100.0; }

// A scale read as a step when it is one to within rounding (110 % is not
// exactly 1.1 in binary), so that the step above 110 % is 125 %.
constexpr double kSameStep = 1e-9;

}  // namespace

int stepAbove(double scale) noexcept
{
    for (const int step : kScaleSteps)
        if (factor(step) > scale + kSameStep) return step;
    return kScaleSteps.back();
}

int stepBelow(double scale) noexcept
{
    for (auto it = kScaleSteps.rbegin(); it != kScaleSteps.rend(); ++it)
        if (factor(*it) < scale - kSameStep) return *it;
    return kScaleSteps.front();
}

int scaledPixel(int layoutPixel, double scale) noexcept { return wholePixel(layoutPixel * scale); }

PixelRect scaledRect(PixelRect layout, double scale) noexcept
{
    const int left = scaledPixel(layout.left, scale);
    const int top = scaledPixel(layout.top, scale);
    return {left, top, scaledPixel(layout.right(), scale) - left, scaledPixel(layout.bottom(), scale) - top};
}

PixelSize scaledSize(PixelSize layout, double scale) noexcept
{
    const PixelRect r = scaledRect({0, 0, layout.width, layout.height}, scale);
    return {r.width, r.height};
}

int scaledFontPixels(int layoutPixels, double scale) noexcept
{
    // A size that is whole but for the rounding of the scale (11 x 1.1 or
    // 10 x 0.7) stays whole.
    return std::max(1, static_cast<int>(std::floor(layoutPixels * scale + kSameStep)));
}

int openingStep(PixelSize available, PixelSize layout, PixelSize frame) noexcept
{
    for (auto it = kScaleSteps.rbegin(); it != kScaleSteps.rend(); ++it) {
        const PixelSize window = scaledSize(layout, factor(*it));
        if (window.width + frame.width <= available.width && window.height + frame.height <= available.height)
            return *it;
    }
    return kScaleSteps.front();
}

int stepWithin(int wanted, PixelSize available, PixelSize layout, PixelSize frame) noexcept
{
    return std::min(wanted, openingStep(available, layout, frame));
}

PixelPoint besideMainWindow(PixelRect available, PixelRect mainFrame, PixelPoint clearCorner, PixelSize window) noexcept
{
    constexpr int kGap = 8;
    // On the screen, as far as it goes: a window larger than the screen
    // keeps its top-left corner on it.
    const auto onScreen = [&](int x, int y) {
        x = std::max(available.left, std::min(x, available.right() - window.width));
        y = std::max(available.top, std::min(y, available.bottom() - window.height));
        return PixelPoint{x, y};
    };
    if (mainFrame.right() + kGap + window.width <= available.right())
        return onScreen(mainFrame.right() + kGap, mainFrame.top);
    if (mainFrame.left - kGap - window.width >= available.left)
        return onScreen(mainFrame.left - kGap - window.width, mainFrame.top);
    return onScreen(clearCorner.x, clearCorner.y);
}

Letterbox letterbox(PixelSize window, PixelSize layout, double stepScale) noexcept
{
    double scale = stepScale;
    if (layout.width > 0 && layout.height > 0) {
        // As large as fits: the smaller of the two ratios, so that the
        // layout at that scale lies within the window in both directions.
        const double fit = std::min(static_cast<double>(window.width) / layout.width,
                                    static_cast<double>(window.height) / layout.height);
        const PixelSize atFit = scaledSize(layout, fit);
        const PixelSize atStep = scaledSize(layout, stepScale);
        if (atFit.width > atStep.width || atFit.height > atStep.height) scale = fit;
    }
    const PixelSize content = scaledSize(layout, scale);
    const int left = std::max(0, (window.width - content.width) / 2);
    const int top = std::max(0, (window.height - content.height) / 2);
    return {scale, {left, top, content.width, content.height}};
}

}  // namespace tarvinel
