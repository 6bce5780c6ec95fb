// SPDX-License-Identifier: GPL-3.0-or-later
// A plot's pixels as a set, for the tests that compare what two drawings
// of a series cover.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <vector>

#include "view/core/chart_layout.hpp"

namespace tarvinel {

// The pixels of one plot, for comparing what two drawings cover.
class Bitmap {
public:
    explicit Bitmap(PixelRect area) : area_(area), bits_(static_cast<std::size_t>(area.width * area.height)) {}
    void set(int x, int y)
    {
        if (area_.contains(x, y)) bits_[static_cast<std::size_t>((y - area_.top) * area_.width + x - area_.left)] = 1;
    }
    void fill(PixelRect r)
    {
        for (int y = r.top; y < r.bottom(); ++y)
            for (int x = r.left; x < r.right(); ++x) set(x, y);
    }
    // A one-pixel line from a to b, both ends included.
    void line(PixelPoint a, PixelPoint b)
    {
        const int dx = std::abs(b.x - a.x), sx = a.x < b.x ? 1 : -1;
        const int dy = -std::abs(b.y - a.y), sy = a.y < b.y ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            set(a.x, a.y);
            if (a == b) break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                a.x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                a.y += sy;
            }
        }
    }
    void polyline(const std::vector<PixelPoint>& pts)
    {
        for (std::size_t i = 1; i < pts.size(); ++i) line(pts[i - 1], pts[i]);
    }
    [[nodiscard]] std::size_t count() const
    {
        std::size_t n = 0;
        for (const char b : bits_) n += b != 0 ? 1 : 0;
        return n;
    }
    friend bool operator==(const Bitmap&, const Bitmap&) = default;

private:
    PixelRect area_;
    std::vector<char> bits_;
};

}  // namespace tarvinel
