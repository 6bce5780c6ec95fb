// SPDX-License-Identifier: GPL-3.0-or-later
// Thomas's algorithm for a tridiagonal system, in place and without
// allocation: Gaussian elimination without pivoting, which is stable for
// the diagonally dominant Jacobians of the diffusion wave.
#pragma once

#include <cmath>
#include <cstddef>

namespace tarvinel::hydraulics {

// Solves rows 0..n-1 of  lower[i] x[i-1] + diag[i] x[i] + upper[i] x[i+1] = rhs[i]
// (lower[0] and upper[n-1] are not read). `diag` and `rhs` are overwritten;
// the solution is left in `rhs`. False when a pivot vanishes or is not finite.
inline bool solveTridiagonal(const double* lower, double* diag, const double* upper, double* rhs,
                             std::size_t n) noexcept
{
    if (n == 0) return true;
    for (std::size_t i = 1; i < n; ++i) {
        if (diag[i - 1] == 0 || !std::isfinite(diag[i - 1])) return false;
        const double m = lower[i] / diag[i - 1];
        diag[i] -= m * upper[i - 1];
        rhs[i] -= m * rhs[i - 1];
    }
    if (diag[n - 1] == 0 || !std::isfinite(diag[n - 1])) return false;
    rhs[n - 1] /= diag[n - 1];
    for (std::size_t i = n - 1; i-- > 0;) rhs[i] = (rhs[i] - upper[i] * rhs[i + 1]) / diag[i];
    return true;
}

}  // namespace tarvinel::hydraulics
