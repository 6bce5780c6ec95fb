// SPDX-License-Identifier: GPL-3.0-or-later
// The cross-section of the flow down one furrow or one border strip, and
// Manning's equation on it, in SI units.
//
// A furrow is a trapezoid of bottom width b (m) and side slope z
// (horizontal per vertical, m/m): at depth y (m) its flow area is
// A = y (b + z y) (m2), its wetted perimeter P = b + 2 y sqrt(1 + z^2) (m)
// and its top width T = b + 2 z y (m). b = 0 makes a V, z = 0 a rectangle.
// A border strip is a sheet of width w: A = w y, T = w, and its hydraulic
// radius is the depth itself, R = y (the side walls are left out), which
// amounts to a wetted perimeter P = w.
//
// Manning's equation: Q = K(y) sqrt(S_f) with the conveyance
// K(y) = A R^(2/3) / n = A^(5/3) / (n P^(2/3)), Q in m3/s, n in s/m^(1/3).
#pragma once

#include <optional>

namespace tarvinel::hydraulics {

enum class Mode { Furrow, Strip };

struct Section {
    Mode mode = Mode::Furrow;
    double bottomWidth = 0;  // b, m (furrow)
    double sideSlope = 0;    // z, m/m horizontal per vertical (furrow)
    double width = 0;        // w, m (strip)

    [[nodiscard]] double area(double y) const noexcept;
    [[nodiscard]] double wettedPerimeter(double y) const noexcept;
    [[nodiscard]] double topWidth(double y) const noexcept;
    // dP/dy: 2 sqrt(1 + z^2) for a furrow, 0 for a strip.
    [[nodiscard]] double perimeterSlope() const noexcept;
    // The depth whose flow area is `a` (the inverse of area()); 0 for a <= 0.
    [[nodiscard]] double depthOfArea(double a) const noexcept;
    // A R^(2/3) (m^(8/3)): the conveyance times Manning's n. 0 at y <= 0.
    [[nodiscard]] double conveyanceFactor(double y) const noexcept;
};

// The conveyance factor and its derivative with depth, together (the
// Newton iteration needs both at once).
struct ConveyanceAndSlope {
    double value = 0;  // A R^(2/3)
    double slope = 0;  // d(A R^(2/3))/dy
};
[[nodiscard]] ConveyanceAndSlope conveyanceWithSlope(const Section& s, double y) noexcept;

// Manning's normal depth (m) of the discharge `q` (m3/s) down the bed slope
// `slope` (m/m) with roughness `manning`: the depth where
// A R^(2/3) = q n / sqrt(slope). Found by bisection on a doubled bracket to
// a relative 1e-12. Empty when q, slope or manning are not above zero or
// the section has no width.
[[nodiscard]] std::optional<double> normalDepth(const Section& s, double q, double slope, double manning) noexcept;

}  // namespace tarvinel::hydraulics
