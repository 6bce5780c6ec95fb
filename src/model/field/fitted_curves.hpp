// SPDX-License-Identifier: GPL-3.0-or-later
// The fitted curves evaluated: what a plot of the readings draws over them
// and what its residuals measure from. Plain double arithmetic, as the fits.
#pragma once

#include "model/field/field_fits.hpp"

namespace tarvinel {

// The depth infiltrated by time t (min), in mm: k·t^a for Kostiakov,
// k·t^a + TIE·t for Kostiakov-Lewis.
[[nodiscard]] double infiltratedDepth(const KostiakovFit& fit, double t) noexcept;
[[nodiscard]] double infiltratedDepth(const KostiakovLewisFit& fit, double t) noexcept;

// The distance the advance reaches by time t (min), in m: p·t^r.
[[nodiscard]] double advanceDistance(const AdvanceFit& fit, double t) noexcept;
// The time the advance reaches distance x (m), in min: (x/p)^(1/r), the
// curve read the other way, as the advance-recession diagram draws it
// (time up, distance across).
[[nodiscard]] double advanceTime(const AdvanceFit& fit, double x) noexcept;

}  // namespace tarvinel
