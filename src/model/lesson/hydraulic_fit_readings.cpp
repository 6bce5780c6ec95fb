// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/lesson/hydraulic_fit_readings.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/conversions.hpp"
#include "model/field/field_fits.hpp"
#include "model/hydraulics/section.hpp"

namespace tarvinel::fit_detail {

std::string fitNumber(double value) { return significantText(value, 4, NumberFormat{U',', U'.'}); }

namespace {

// What a sheet of stations is called in the messages.
struct StationWords {
    const char* readings;  // "do avanço"
    const char* station;   // after "a estação X m": "" or " da recessão"
    const char* sheet;     // "no avanço"
};

// The readings of a sheet of stations (x m, t min) that lie on the run,
// by distance, in `out`; or why they cannot be used.
std::string stationsOf(const std::vector<FieldReading>& readings, double L, const StationWords& words,
                       std::vector<FieldReading>& out)
{
    for (const FieldReading& s : readings) {
        if (!std::isfinite(s.first) || !std::isfinite(s.second) || s.first < 0 || s.second < 0)
            return std::string("as leituras ") + words.readings + " devem ser números finitos, sem negativos.";
        if (s.first > L * (1 + 1e-9)) {
            return "a estação " + fitNumber(s.first) + " m" + words.station +
                   " fica além do comprimento L = " + fitNumber(L) + " m.";
        }
        out.push_back(s);
    }
    std::sort(out.begin(), out.end(), [](const FieldReading& p, const FieldReading& q) { return p.first < q.first; });
    for (std::size_t i = 1; i < out.size(); ++i) {
        if (out[i].first == out[i - 1].first)
            return "a estação " + fitNumber(out[i].first) + " m aparece duas vezes " + words.sheet + ".";
    }
    return {};
}

}  // namespace

// The simulated arrival at x from the engine's station times: linear
// between the stations around x; beyond the furthest station reached, the
// front's mean speed up to there.
double arrivalAt(const hydraulics::EventResult& r, double x)
{
    double reach = 0;
    double reachTime = 0;
    for (std::size_t i = 0; i < r.stations.size() && i < r.advance.size(); ++i) {
        if (!r.advance[i]) break;
        const double xi = r.stations[i];
        const double ti = *r.advance[i];
        if (xi >= x) {
            if (i == 0 || xi <= reach) return ti;
            return reachTime + (ti - reachTime) * (x - reach) / (xi - reach);
        }
        reach = xi;
        reachTime = ti;
    }
    if (reach <= 0) return std::max(r.endTime, 1.0) * 10;  // the water never left the head
    return reachTime * x / reach;
}

// The simulated recession at x: linear between the stations around x; a
// station the water never left in the event (ponded behind a blocked tail,
// or never reached) counts as left at the event's end.
double recessionAt(const hydraulics::EventResult& r, double x)
{
    const auto at = [&r](std::size_t i) { return r.recession[i].value_or(r.endTime); };
    const std::size_t count = std::min(r.stations.size(), r.recession.size());
    if (count == 0) return r.endTime;
    for (std::size_t i = 0; i < count; ++i) {
        if (r.stations[i] >= x) {
            if (i == 0) return at(0);
            const double x0 = r.stations[i - 1];
            const double x1 = r.stations[i];
            return at(i - 1) + (at(i) - at(i - 1)) * (x - x0) / (x1 - x0);
        }
    }
    return at(count - 1);
}

// The mean of the inflow table (L/s) from 0 to t minutes, the table read
// as the engine reads it.
double meanInflow(const std::vector<hydraulics::HydrographPoint>& table, double t)
{
    if (!(t > 0)) return table.front().flow;
    // Trapezoids between the readings inside (0, t), exact for the linear
    // pieces.
    std::vector<double> knots{0};
    for (const auto& p : table) {
        if (p.time > 0 && p.time < t) knots.push_back(p.time);
    }
    knots.push_back(t);
    double volume = 0;
    for (std::size_t i = 1; i < knots.size(); ++i) {
        volume += 0.5 * (hydraulics::tableInflow(table, knots[i - 1]) + hydraulics::tableInflow(table, knots[i])) *
                  (knots[i] - knots[i - 1]);
    }
    return volume / t;
}

// The simulated outflow (L/s) at t (min) from the hydrograph.
double outflowAt(const hydraulics::EventResult& r, double t)
{
    const auto& h = r.outflow;
    if (h.empty() || t < h.front().time) return 0;
    for (std::size_t i = 1; i < h.size(); ++i) {
        if (h[i].time >= t) {
            const double span = h[i].time - h[i - 1].time;
            return span > 0 ? h[i - 1].flow + (h[i].flow - h[i - 1].flow) * (t - h[i - 1].time) / span : h[i].flow;
        }
    }
    return 0;  // after the event: no water leaves
}

std::string readingsProblem(const HydraulicFitInputs& in, std::vector<FieldReading>& stations,
                            std::vector<FieldReading>& recession)
{
    std::vector<FieldReading> advance;
    if (std::string why = stationsOf(in.advance, in.event.L, {"do avanço", "", "no avanço"}, advance); !why.empty())
        return why;
    for (const FieldReading& s : advance) {
        if (s.first == 0) continue;  // the head: reached at once
        if (s.second == 0) return "a estação " + fitNumber(s.first) + " m tem tempo de avanço 0.";
        if (!stations.empty() && s.second <= stations.back().second)
            return "o avanço deve chegar mais tarde às estações mais distantes (estação " + fitNumber(s.first) + " m).";
        stations.push_back(s);
    }
    if (in.runoffVolume && !(std::isfinite(*in.runoffVolume) && *in.runoffVolume >= 0))
        return "o volume escoado deve ser um número não negativo.";
    for (const FieldReading& q : in.outflow) {
        if (!std::isfinite(q.first) || !std::isfinite(q.second) || q.first < 0 || q.second < 0)
            return "as leituras da vazão de saída devem ser números finitos, sem negativos.";
    }
    return stationsOf(in.recession, in.event.L, {"da recessão", " da recessão", "na recessão"}, recession);
}

// The start: the two-point method between the station nearest L/2 and the
// furthest one, with the area at the head at normal depth.
std::optional<std::pair<double, double>> twoPointStart(const hydraulics::EventInputs& in,
                                                       const std::vector<FieldReading>& stations)
{
    if (stations.size() < 2) return std::nullopt;
    const FieldReading& last = stations.back();
    const FieldReading* half = &stations.front();
    for (const FieldReading& s : stations) {
        if (&s == &last) break;
        if (std::abs(s.first - last.first / 2) < std::abs(half->first - last.first / 2)) half = &s;
    }
    hydraulics::Section section;
    section.mode = in.mode;
    section.bottomWidth = in.bottomWidth;
    section.sideSlope = in.sideSlope;
    section.width = in.spacing;
    // With an inflow table, its mean up to the last reading stands for Q0.
    const double q0 = in.inflow.empty() ? in.Q0 : meanInflow(in.inflow, last.second);
    const std::optional<double> y0 = hydraulics::normalDepth(section, q0 / 1000, in.S0, in.manning);
    if (!y0) return std::nullopt;
    TwoPointInputs tp;
    tp.x1 = half->first;
    tp.t1 = half->second;
    tp.x2 = last.first;
    tp.t2 = last.second;
    tp.Q0 = q0;
    tp.w = in.spacing;
    tp.A0 = section.area(*y0);
    tp.TIE = in.TIE;
    const Fitted<TwoPointFit> fit = fitTwoPoint(tp);
    if (!fit.ok() || !(fit.value->k > 0) || !(fit.value->a > 0 && fit.value->a < 1)) return std::nullopt;
    return std::pair{fit.value->k, fit.value->a};
}

}  // namespace tarvinel::fit_detail
