// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/hydraulics/section.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "model/hydraulics/tridiagonal.hpp"

namespace tarvinel::hydraulics {
namespace {

// Areas, perimeters and top widths worked out by hand.
TEST(Section, GeometryOfTheTrapezoidTheVAndTheStrip)
{
    struct Case {
        const char* name;
        Section section;
        double depth;
        double area, perimeter, top;
    };
    const std::array<Case, 4> cases{{
        // 0.05 (0.1 + 0.05) = 0.0075; 0.1 + 2 (0.05) sqrt 2 = 0.2414214
        {"trapezoid b 0.1 z 1", {Mode::Furrow, 0.1, 1.0, 0}, 0.05, 0.0075, 0.24142136, 0.2},
        // 1.5 (0.08)^2 = 0.0096; 2 (0.08) sqrt(3.25) = 0.2884441
        {"V z 1.5", {Mode::Furrow, 0, 1.5, 0}, 0.08, 0.0096, 0.28844410, 0.24},
        {"rectangle b 0.2", {Mode::Furrow, 0.2, 0, 0}, 0.1, 0.02, 0.4, 0.2},
        {"strip w 10", {Mode::Strip, 0, 0, 10}, 0.04, 0.4, 10, 10},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.section.area(c.depth), c.area, 1e-12);
        EXPECT_NEAR(c.section.wettedPerimeter(c.depth), c.perimeter, 1e-8);
        EXPECT_NEAR(c.section.topWidth(c.depth), c.top, 1e-12);
        EXPECT_NEAR(c.section.depthOfArea(c.area), c.depth, 1e-12);
        EXPECT_EQ(c.section.area(-1), 0);
    }
}

// Manning's normal depth against closed forms: a strip, y = (q n / (w sqrt S))^(3/5);
// a V of side slope z, A R^(2/3) = z y^2 (z y / (2 sqrt(1 + z^2)))^(2/3), so
// y = (q n / sqrt S / (z (z / (2 sqrt(1 + z^2)))^(2/3)))^(3/8); a wide
// rectangle against its strip limit is left to the first two.
TEST(Section, NormalDepthMatchesTheClosedForms)
{
    const Section strip{Mode::Strip, 0, 0, 12};
    const double q = 0.03, n = 0.15, s = 0.002;
    const double yStrip = std::pow(q * n / (12 * std::sqrt(s)), 0.6);
    ASSERT_TRUE(normalDepth(strip, q, s, n));
    EXPECT_NEAR(*normalDepth(strip, q, s, n), yStrip, 1e-10);

    const double z = 1.5;
    const Section v{Mode::Furrow, 0, z, 0};
    const double qv = 0.002, nv = 0.04, sv = 0.005;
    const double yV =
        std::pow(qv * nv / std::sqrt(sv) / (z * std::pow(z / (2 * std::sqrt(1 + z * z)), 2.0 / 3)), 3.0 / 8);
    ASSERT_TRUE(normalDepth(v, qv, sv, nv));
    EXPECT_NEAR(*normalDepth(v, qv, sv, nv), yV, 1e-10);

    EXPECT_FALSE(normalDepth(strip, q, 0, n)) << "no normal depth on a level bed";
    EXPECT_FALSE(normalDepth(Section{Mode::Furrow, 0, 0, 0}, q, s, n)) << "a section with no width";
}

// The conveyance slope the Newton iteration uses against a central
// difference of the conveyance itself.
TEST(Section, ConveyanceSlopeIsTheDerivative)
{
    const std::array<Section, 3> sections{{{Mode::Furrow, 0.1, 1, 0}, {Mode::Furrow, 0, 2, 0}, {Mode::Strip, 0, 0, 5}}};
    for (const Section& s : sections) {
        for (const double y : {0.001, 0.02, 0.15}) {
            const double h = 1e-6 * y;
            const double numeric = (s.conveyanceFactor(y + h) - s.conveyanceFactor(y - h)) / (2 * h);
            EXPECT_NEAR(conveyanceWithSlope(s, y).slope, numeric, 1e-6 * std::abs(numeric));
        }
    }
}

// A 4 x 4 system whose solution was chosen first: x = (1, -2, 3, 0.5).
TEST(Tridiagonal, SolvesAKnownSystem)
{
    std::array<double, 4> lower{0, 1, -2, 0.5};
    std::array<double, 4> diag{4, 5, 6, 3};
    std::array<double, 4> upper{1, -1, 2, 0};
    const std::array<double, 4> x{1, -2, 3, 0.5};
    std::array<double, 4> rhs{};
    for (std::size_t i = 0; i < 4; ++i) {
        rhs[i] = diag[i] * x[i];
        if (i > 0) rhs[i] += lower[i] * x[i - 1];
        if (i < 3) rhs[i] += upper[i] * x[i + 1];
    }
    ASSERT_TRUE(solveTridiagonal(lower.data(), diag.data(), upper.data(), rhs.data(), 4));
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(rhs[i], x[i], 1e-13);

    std::array<double, 2> zeroDiag{0, 1};
    std::array<double, 2> r{1, 1};
    EXPECT_FALSE(solveTridiagonal(lower.data(), zeroDiag.data(), upper.data(), r.data(), 2));
}

}  // namespace
}  // namespace tarvinel::hydraulics
