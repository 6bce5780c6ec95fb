// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/hydraulics/section.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>

namespace tarvinel::hydraulics {

namespace {

// The cube root of x > 0 to the last bits: a seed from the bits of x (its
// exponent divided by three, within a few per cent) and three steps of
// Halley's cubically convergent iteration y <- y (y^3 + 2x) / (2 y^3 + x).
// The library's cbrt is several times slower, and the Newton iteration of
// every time step calls this for every wet face.
double cubeRoot(double x) noexcept
{
    const auto bits = std::bit_cast<std::uint64_t>(x);
    double y = std::bit_cast<double>(bits / 3 + 0x2A9F7893782DA1CEull);
    for (int i = 0; i < 3; ++i) {
        const double y3 = y * y * y;
        y *= (y3 + 2 * x) / (2 * y3 + x);
    }
    return y;
}

}  // namespace

double Section::area(double y) const noexcept
{
    if (y <= 0) return 0;
    return mode == Mode::Strip ? width * y : y * (bottomWidth + sideSlope * y);
}

double Section::wettedPerimeter(double y) const noexcept
{
    if (mode == Mode::Strip) return width;
    return bottomWidth + perimeterSlope() * std::max(y, 0.0);
}

double Section::topWidth(double y) const noexcept
{
    return mode == Mode::Strip ? width : bottomWidth + 2 * sideSlope * std::max(y, 0.0);
}

double Section::perimeterSlope() const noexcept
{
    return mode == Mode::Strip ? 0.0 : 2 * std::sqrt(1 + sideSlope * sideSlope);
}

double Section::depthOfArea(double a) const noexcept
{
    if (a <= 0) return 0;
    if (mode == Mode::Strip) return a / width;
    if (sideSlope <= 0) return a / bottomWidth;
    // z y^2 + b y - a = 0, written to keep its precision when b^2 >> 4 z a.
    const double disc = std::sqrt(bottomWidth * bottomWidth + 4 * sideSlope * a);
    return 2 * a / (bottomWidth + disc);
}

double Section::conveyanceFactor(double y) const noexcept { return conveyanceWithSlope(*this, y).value; }

ConveyanceAndSlope conveyanceWithSlope(const Section& s, double y) noexcept
{
    if (y <= 0) return {};
    if (s.mode == Mode::Strip) {
        const double c = cubeRoot(y);
        const double value = s.width * y * c * c;  // w y^(5/3)
        return {value, 5.0 / 3.0 * value / y};
    }
    const double a = s.area(y);
    const double p = s.wettedPerimeter(y);
    const double cr = cubeRoot(a / p);
    const double value = a * cr * cr;  // A R^(2/3)
    const double slope = value * (5.0 / 3.0 * s.topWidth(y) / a - 2.0 / 3.0 * s.perimeterSlope() / p);
    return {value, slope};
}

std::optional<double> normalDepth(const Section& s, double q, double slope, double manning) noexcept
{
    if (!(q > 0) || !(slope > 0) || !(manning > 0) || !std::isfinite(q) || !std::isfinite(slope)) return std::nullopt;
    const bool hasWidth = s.mode == Mode::Strip ? s.width > 0 : (s.bottomWidth > 0 || s.sideSlope > 0);
    if (!hasWidth) return std::nullopt;
    const double target = q * manning / std::sqrt(slope);
    double lo = 0;
    double hi = 0.01;
    for (int i = 0; i < 200 && s.conveyanceFactor(hi) < target; ++i) lo = hi, hi *= 2;
    if (s.conveyanceFactor(hi) < target) return std::nullopt;
    for (int i = 0; i < 200 && hi - lo > 1e-12 * hi; ++i) {
        const double mid = 0.5 * (lo + hi);
        (s.conveyanceFactor(mid) < target ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

}  // namespace tarvinel::hydraulics
