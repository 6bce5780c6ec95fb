// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/field/fitted_curves.hpp"

#include <cmath>

namespace tarvinel {

double infiltratedDepth(const KostiakovFit& fit, double t) noexcept { return fit.k * std::pow(t, fit.a); }

double infiltratedDepth(const KostiakovLewisFit& fit, double t) noexcept
{
    return fit.k * std::pow(t, fit.a) + fit.TIE * t;
}

double advanceDistance(const AdvanceFit& fit, double t) noexcept { return fit.p * std::pow(t, fit.r); }

double advanceTime(const AdvanceFit& fit, double x) noexcept { return std::pow(x / fit.p, 1 / fit.r); }

}  // namespace tarvinel
