// SPDX-License-Identifier: GPL-3.0-or-later
// Pixels and the linear maps of values onto them, shared by the chart and
// every plot that lines up with it.
//
// Pixel coordinates are whole pixels, x to the right and y downward, with
// (0, 0) at the picture's top-left corner. A `PixelRect` is half-open: it
// covers the columns left .. left + width - 1 and the rows top .. top +
// height - 1.
#pragma once

namespace tarvinel {

struct PixelPoint {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(PixelPoint, PixelPoint) = default;
};

struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    [[nodiscard]] constexpr int right() const noexcept { return left + width; }   // one past
    [[nodiscard]] constexpr int bottom() const noexcept { return top + height; }  // one past
    [[nodiscard]] constexpr bool contains(int x, int y) const noexcept
    {
        return x >= left && x < right() && y >= top && y < bottom();
    }
    friend constexpr bool operator==(PixelRect, PixelRect) = default;
};

// The linear map of one axis onto a row or column of pixels: Minimum onto
// `startPx`, Maximum onto `startPx + lengthPx` (or `startPx - lengthPx` for
// an upward axis, whose pixels grow downward). A range of zero width maps
// every value onto the start.
class AxisMapping {
public:
    static constexpr double kFarPixels = 1e9;  // far beyond any screen, far inside int

    AxisMapping() = default;
    AxisMapping(double minimum, double maximum, int startPx, int lengthPx, bool upward) noexcept;

    // The exact position, limited to a billion pixels either way so that no
    // later step overflows; NaN stays NaN. Inline: it runs for every point.
    [[nodiscard]] double position(double value) const noexcept
    {
        const double p = start_ + (value - minimum_) * scale_;
        if (p < -kFarPixels) return -kFarPixels;
        if (p > kFarPixels) return kFarPixels;
        return p;
    }
    // The whole pixel of a value (nearest, halves away from zero).
    [[nodiscard]] int pixel(double value) const noexcept;
    // The value shown at a pixel: the inverse, for the mouse.
    [[nodiscard]] double value(double px) const noexcept;

    [[nodiscard]] double minimum() const noexcept { return minimum_; }
    [[nodiscard]] double maximum() const noexcept { return maximum_; }
    // Pixels per unit: positive for an axis growing right, negative for an
    // upward one, zero for a range of no width.
    [[nodiscard]] double scale() const noexcept { return scale_; }

private:
    double minimum_ = 0;
    double maximum_ = 1;
    double start_ = 0;
    double scale_ = 0;  // pixels per unit, negative for an upward axis
};

// A position in pixels rounded to the nearest whole pixel, halves away
// from zero, and kept well inside the range of int; NaN gives the far left.
// std::round without its library call: this runs for every point of a long
// series. The fraction p - trunc(p) is exact for any double.
[[nodiscard]] inline int wholePixel(double position) noexcept
{
    constexpr double far = AxisMapping::kFarPixels;
    if (!(position > -far)) return static_cast<int>(-far);
    if (!(position < far)) return static_cast<int>(far);
    int whole = static_cast<int>(position);
    const double fraction = position - whole;
    if (fraction >= 0.5)
        ++whole;
    else if (fraction <= -0.5)
        --whole;
    return whole;
}

inline int AxisMapping::pixel(double value) const noexcept { return wholePixel(position(value)); }

}  // namespace tarvinel
