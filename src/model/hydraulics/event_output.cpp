// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/hydraulics/event_run.hpp"

#include <algorithm>

namespace tarvinel::hydraulics::detail {

// Scans from the tail back to the first cell at or above kWetDepth. Cell i ends at (i + 1) * dx,
// so with dx 2 m and cell 4 the furthest wet cell the front is at 10 m; with no wet cell it is 0.
double EventRun::frontPosition() const noexcept
{
    for (std::size_t i = n_; i-- > 0;)
        if (h_[i] >= kWetDepth) return static_cast<double>(i + 1) * dx_;
    return 0;
}

void EventRun::soakFilm(double t)
{
    // left is the time the event still has before its limit. Each cell that has started may take
    // what its curve allows by tau plus that time, less what it already took, never below zero and
    // never more than the area standing.
    const double left = kMaxEventTime - t;
    for (std::size_t i = 0; i < n_; ++i) {
        const double a = sec_.area(h_[i]);
        if (a <= 0 || !started_[i]) continue;
        // As much as the soil can still take by the event's limit: on a soil
        // that takes nothing the film stays on the surface.
        const double width = intakeWidth(h_[i]);
        const double can = kostiakovLewis(in_.k, in_.a, in_.TIE, (tau_[i] + left) / 60) - curve_[i];
        const double take = std::min(a, std::max(can, 0.0) * width / 1000);
        if (!(take > 0)) continue;
        inf_[i] += take;
        // curve_ counts mm through the intake width, the inverse of the conversion on the line
        // above: 0.002 m2/m over a 0.5 m width adds 4 mm.
        curve_[i] += take * 1000 / width;
        h_[i] = sec_.depthOfArea(a - take);
    }
}

void EventRun::dropLastFrame(EventResult& r)
{
    Snapshots& s = r.snapshots;
    s.time.pop_back();
    s.front.pop_back();
    s.volumes.pop_back();
    r.outflow.pop_back();
    // depth and infiltrated hold stationCount values per frame, so dropping one frame removes that
    // many from the end of each.
    s.depth.resize(s.depth.size() - s.stationCount);
    s.infiltrated.resize(s.infiltrated.size() - s.stationCount);
}

double EventRun::surfaceVolume() const noexcept
{
    double v = 0;
    for (const double h : h_) v += sec_.area(h);
    return v * dx_;
}

std::size_t EventRun::cellOf(double x) const noexcept
{
    // Clamps to the grid: with dx 2 m, x 5 m gives cell 2, and x equal to L gives n_, held to n_ -
    // 1.
    return std::min(n_ - 1, static_cast<std::size_t>(std::max(x / dx_, 0.0)));
}

double EventRun::atStation(const std::vector<double>& cells, double x) const noexcept
{
    // Cell values sit at the centres (i + 0.5) * dx. With dx 2 m, x 4 m gives pos 1.5, halfway
    // between cells 1 and 2; before the first centre or past the last, the end cell's value is
    // used as it stands.
    const double pos = x / dx_ - 0.5;
    if (pos <= 0) return cells[0];
    if (pos >= static_cast<double>(n_ - 1)) return cells[n_ - 1];
    const auto i = static_cast<std::size_t>(pos);
    const double f = pos - static_cast<double>(i);
    return cells[i] + f * (cells[i + 1] - cells[i]);
}

void EventRun::snapshot(EventResult& r, double t) const
{
    Snapshots& s = r.snapshots;
    s.time.push_back(t / 60);
    s.front.push_back(frontPosition());
    for (const double x : r.stations) {
        s.depth.push_back(static_cast<float>(atStation(h_, x) * 1000));
        // Dividing by spacing turns m2/m into a depth, and the factor 1000 turns it into mm.
        s.infiltrated.push_back(static_cast<float>(atStation(inf_, x) / in_.spacing * 1000));
    }
    double infiltrated = 0;
    for (const double v : inf_) infiltrated += v;
    s.volumes.push_back({applied_, infiltrated * dx_, runoff_, surfaceVolume()});
    // Outflow is stored in minutes and L/s.
    r.outflow.push_back({t / 60, tailFlux_ * 1000});
}

void EventRun::finish(EventResult& r, double t) const
{
    r.endTime = t / 60;
    const std::size_t count = r.stations.size();
    r.advance.assign(count, std::nullopt);
    r.recession.assign(count, std::nullopt);
    r.infiltrated.assign(count, 0);
    r.opportunity.assign(count, 0);
    const double firstCentre = 0.5 * dx_;
    const double lastCentre = (static_cast<double>(n_) - 0.5) * dx_;
    for (std::size_t j = 0; j < count; ++j) {
        const double x = r.stations[j];
        const std::size_t c = cellOf(x);
        // The first station is the head, which the water reaches at time zero.
        if (j == 0) {
            r.advance[j] = 0.0;
        } else if (x <= firstCentre) {
            // Before the first centre, the wet time of cell 0 is scaled linearly from zero at the
            // head.
            if (wetTime_[0] >= 0) r.advance[j] = wetTime_[0] * x / firstCentre / 60;
        } else if (x >= lastCentre) {
            if (wetTime_[n_ - 1] >= 0) r.advance[j] = wetTime_[n_ - 1] / 60;
        } else {
            const auto i = static_cast<std::size_t>(x / dx_ - 0.5);
            const double f = x / dx_ - 0.5 - static_cast<double>(i);
            // Interpolated only when both neighbouring cells were wetted; otherwise the time of
            // the cell holding x is used, if it has one.
            if (wetTime_[i] >= 0 && wetTime_[i + 1] >= 0)
                r.advance[j] = (wetTime_[i] + f * (wetTime_[i + 1] - wetTime_[i])) / 60;
            else if (wetTime_[c] >= 0)
                r.advance[j] = wetTime_[c] / 60;
        }
        // Recession and opportunity come from the containing cell, without interpolation.
        if (recTime_[c] >= 0) r.recession[j] = recTime_[c] / 60;
        r.infiltrated[j] = atStation(inf_, x) / in_.spacing * 1000;
        r.opportunity[j] = tau_[c] / 60;
    }
    if (wetTime_[n_ - 1] >= 0) r.tailArrival = wetTime_[n_ - 1] / 60;
    for (std::size_t i = n_; i-- > 0;) {
        if (wetTime_[i] >= 0) {
            // The furthest cell ever wetted, its downstream end held to L.
            r.frontReach = std::min(in_.L, static_cast<double>(i + 1) * dx_);
            break;
        }
    }
    if (recTime_[0] >= 0) r.depletionTime = recTime_[0] / 60;
    bool allReceded = true;
    double end = 0;
    for (std::size_t i = 0; i < n_; ++i) {
        if (wetTime_[i] < 0) continue;
        if (recTime_[i] < 0) allReceded = false;
        end = std::max(end, recTime_[i]);
    }
    // Set only when the head was wetted and every cell that was wetted has also receded; end is
    // the latest of those recession times.
    if (allReceded && wetTime_[0] >= 0) r.recessionEnd = end / 60;
    double infiltrated = 0;
    for (const double v : inf_) infiltrated += v;
    r.volumes = {applied_, infiltrated * dx_, runoff_, surfaceVolume()};
    r.balanceError = r.volumes.balanceError();
}

}  // namespace tarvinel::hydraulics::detail
