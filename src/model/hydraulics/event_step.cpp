// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/hydraulics/event_run.hpp"

#include <algorithm>
#include <cmath>

#include "model/hydraulics/tridiagonal.hpp"

namespace tarvinel::hydraulics::detail {

Face EventRun::interiorFace(double hl, double hr) const noexcept
{
    const double s = in_.S0 + (hl - hr) / dx_;
    const bool leftUp = s >= 0;
    const double up = (leftUp ? hl : hr) - kFilmDepth;
    if (up <= 0) return {};
    // The face's depth: the mean of its two cells, so that a front or a
    // drawdown is not carried a cell ahead by the deeper one, held to twice
    // the upstream cell's flowing depth, so that a cell that is nearly
    // empty sends nearly nothing whatever stands below it.
    const double mean = 0.5 * ((leftUp ? hl : hr) + (leftUp ? hr : hl)) - kFilmDepth;
    const bool limited = mean > 2 * up;
    const double d = limited ? 2 * up : mean;
    if (d <= 0) return {};
    const double dUp = limited ? 2 : 0.5;    // dd / d(upstream depth)
    const double dDown = limited ? 0 : 0.5;  // dd / d(downstream depth)
    const ConveyanceAndSlope c = conveyanceWithSlope(sec_, d);
    const double as = std::abs(s);
    const double root = std::sqrt(as + kSlopeRegularization);
    const double g = s / root;
    const double gSlope = (0.5 * as + kSlopeRegularization) / (root * root * root);
    const double k = c.value * invN_;
    const double dk = c.slope * invN_ * g;
    const double dfds = k * gSlope / dx_;
    return {k * g, dfds + (leftUp ? dUp : dDown) * dk, -dfds + (leftUp ? dDown : dUp) * dk};
}

// The tail's outflow: normal flow on a slope; on a level bed the flow the
// last interior face's surface slope drives. dLeft is by the depth of the
// last cell (the one upstream of the face, as for the other faces), dRight
// by the depth of the cell before it.
Face EventRun::tailFace() const noexcept
{
    if (in_.tail == Tail::Blocked) return {};
    const double hLast = hNew_[n_ - 1];
    const double d = hLast - kFilmDepth;
    if (d <= 0) return {};
    const ConveyanceAndSlope c = conveyanceWithSlope(sec_, d);
    const double k = c.value * invN_;
    if (in_.S0 > 0) {
        const double root = std::sqrt(in_.S0);
        return {k * root, c.slope * invN_ * root, 0};
    }
    // A level bed spills over its end as over a free overfall: the flow
    // passes critical depth there, Q = sqrt(g A^3 / T).
    const double area = sec_.area(d);
    const double top = sec_.topWidth(d);
    const double q = std::sqrt(kGravity * area * area * area / top);
    const double topSlope = in_.mode == Mode::Strip ? 0.0 : 2 * in_.sideSlope;
    return {q, q * (1.5 * top / area - 0.5 * topSlope / top), 0};
}

int EventRun::solve(double dt, double qIn, std::size_t last)
{
    const double tolerance = kResidualTolerance * q0_;
    const double storage = dx_ / dt;
    const std::size_t m = last + 1;
    for (int iteration = 0; iteration <= kMaxNewtonIterations; ++iteration) {
        faces_[0] = {qIn, 0, 0};
        for (std::size_t j = 1; j <= last; ++j) faces_[j] = interiorFace(hNew_[j - 1], hNew_[j]);
        faces_[m] = m == n_ ? tailFace() : Face{};
        double worst = 0;
        for (std::size_t i = 0; i < m; ++i) {
            const double hi = hNew_[i];
            rhs_[i] = (sec_.area(hi) - aStar_[i]) * storage + faces_[i + 1].flux - faces_[i].flux;
            diag_[i] =
                std::max(sec_.topWidth(hi), kMinJacobianWidth) * storage + faces_[i + 1].dLeft - faces_[i].dRight;
            lower_[i] = -faces_[i].dLeft;
            upper_[i] = faces_[i + 1].dRight;
            residual_[i] = rhs_[i];
            // Deep still water on short cells: a large conveyance times a
            // surface slope made of rounding gives a residual no iteration
            // can lower; below what a rounding of the depths moves, the
            // residual is as small as it can be.
            const double rounding =
                kRoundingDepth * std::max(hi, 1e-3) * (std::abs(diag_[i]) + std::abs(lower_[i]) + std::abs(upper_[i]));
            worst = std::max(worst, std::abs(rhs_[i]) * tolerance / std::max(tolerance, rounding));
        }
        if (m == n_) lower_[n_ - 1] += faces_[n_].dRight;
        if (!std::isfinite(worst)) return -1;
        if (worst <= tolerance) {
            tailFlux_ = m < n_ ? 0 : faces_[n_].flux;
            largestFlux_ = 0;
            for (std::size_t j = 1; j <= m; ++j) largestFlux_ = std::max(largestFlux_, std::abs(faces_[j].flux));
            return iteration;
        }
        if (iteration == kMaxNewtonIterations) break;
        if (!solveTridiagonal(lower_.data(), diag_.data(), upper_.data(), rhs_.data(), m)) return -1;
        // A cell rises no higher than if all its lack of water went into
        // its own storage: where the top width vanishes (a dry V) the
        // linearised storage would throw the depth far too high.
        for (std::size_t i = 0; i < m; ++i) {
            double h = std::max(hNew_[i] - rhs_[i], 0.0);
            if (h > hNew_[i] && residual_[i] < 0)
                h = std::min(h, sec_.depthOfArea(sec_.area(hNew_[i]) - residual_[i] / storage));
            hNew_[i] = h;
        }
    }
    return -1;
}

// The soil drinks from the water at the start of the step: a point takes
// what the curve says is due by the end of the step, Z(tau + dt), less what
// it has taken so far, as far as its water goes. Leaves the depths in hNew_
// and the water left in aStar_.
void EventRun::infiltrate(double dt)
{
    for (std::size_t i = 0; i < n_; ++i) {
        infNew_[i] = inf_[i];
        curveNew_[i] = curve_[i];
        tauNew_[i] = tau_[i];
        double a = sec_.area(h_[i]);
        hNew_[i] = h_[i];
        if (started_[i] && a > 0) {
            tauNew_[i] += dt;
            const double width = intakeWidth(h_[i]);
            const double due = kostiakovLewis(in_.k, in_.a, in_.TIE, tauNew_[i] / 60) - curve_[i];
            if (due > 0) {
                const double take = std::min(due * width / 1000, a);
                infNew_[i] += take;
                curveNew_[i] += take * 1000 / width;
                a -= take;
                hNew_[i] = sec_.depthOfArea(a);
            }
        }
        aStar_[i] = a;
        hStart_[i] = hNew_[i];
    }
}

bool EventRun::tryStep(double dt, double qIn, int& iterations)
{
    // The soil drinks first, then the water left flows.
    infiltrate(dt);
    std::size_t last = 0;
    bool any = false;
    for (std::size_t i = 0; i < n_; ++i)
        if (started_[i] || hNew_[i] > 0) last = i, any = true;
    // Then the flow, on the cells up to two dry ones beyond the furthest
    // the water has touched: the range seldom has to grow.
    last = std::min(n_ - 1, any ? last + 3 : 2);
    // Newton starts from the depths the last step's flow trend leads to.
    for (std::size_t i = 0; i <= last; ++i) hNew_[i] = std::max(hNew_[i] + trend_[i] * dt, 0.0);
    iterations = 0;
    for (;;) {
        const int used = solve(dt, qIn, last);
        if (used < 0) return false;
        iterations += used;
        if (last == n_ - 1 || hNew_[last] <= kFilmDepth) break;
        std::size_t far = last;
        while (far + 1 < n_ && hNew_[far] > kFilmDepth) ++far;
        last = std::min(n_ - 1, far + 2);
    }
    for (std::size_t i = 0; i < n_; ++i) trendNew_[i] = i <= last ? (hNew_[i] - hStart_[i]) / dt : 0.0;
    return true;
}

void EventRun::commit(double t, double dt, double qIn)
{
    for (std::size_t i = 0; i < n_; ++i) {
        const double before = h_[i];
        const double after = hNew_[i];
        if (before < kWetDepth && after >= kWetDepth) {
            const double when = t + dt * (kWetDepth - before) / (after - before);
            if (wetTime_[i] < 0) wetTime_[i] = when;
            lastWet_[i] = when;
            recTime_[i] = kNone;
        } else if (before >= kWetDepth && after < kWetDepth) {
            recTime_[i] = t + dt * (before - kWetDepth) / (before - after);
        }
        if (!started_[i] && after > kFilmDepth) {
            // The water passed the film within this step: the point has
            // stood wet since, and the next step takes what is due for it.
            started_[i] = 1;
            tauNew_[i] = dt * (after - kFilmDepth) / (after - before);
        }
        h_[i] = after;
        inf_[i] = infNew_[i];
        tau_[i] = tauNew_[i];
        curve_[i] = curveNew_[i];
        trend_[i] = trendNew_[i];
    }
    applied_ += qIn * dt;
    runoff_ += tailFlux_ * dt;
}

// The longest next step that keeps the front within kFrontCourant of a
// cell a step: a front that crosses several cells in one step runs ahead,
// the more so the larger the step. The front is the furthest cell under
// water; its pace is the mean time it took over its last cells (those
// wetted one after the other in the wave now running) or, when it has
}  // namespace tarvinel::hydraulics::detail
