// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/hydraulics/engine.hpp"

#include <algorithm>
#include <cmath>

#include "model/hydraulics/event_run.hpp"

namespace tarvinel::hydraulics {

namespace {

using detail::EventRun;

double leastDepth(const EventResult& r)
{
    double least = r.infiltrated.empty() ? 0 : r.infiltrated[0];
    for (const double d : r.infiltrated) least = std::min(least, d);
    return least;
}

EventResult searchCutoff(const EventInputs& in, const std::atomic<bool>* cancel)
{
    // The opportunity time that gives IRN: a first guess no run can beat by much.
    double lo = 0, hi = 1;
    while (kostiakovLewis(in.k, in.a, in.TIE, hi) < in.IRN && hi < kMaxSearchedCutoff) hi *= 2;
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (lo + hi);
        (kostiakovLewis(in.k, in.a, in.TIE, mid) < in.IRN ? lo : hi) = mid;
    }
    int runs = 0;
    double cutLo = 0, fLo = -in.IRN;
    double cut = std::clamp(hi, 1.0, kMaxSearchedCutoff);
    EventResult best;
    double cutHi = 0, fHi = 0;
    for (;;) {
        EventResult r = EventRun(in, cut, cancel).run();
        ++runs;
        if (!r.ok) {
            r.cutoffSearchRuns = runs;
            return r;
        }
        const double f = leastDepth(r) - in.IRN;
        if (f >= 0) {
            best = std::move(r);
            cutHi = cut, fHi = f;
            break;
        }
        cutLo = cut, fLo = f;
        if (cut >= kMaxSearchedCutoff) {
            r.ok = false;
            r.reason = !r.tailArrival ? (in.mode == Mode::Furrow ? "a vazão não consegue molhar o sulco inteiro"
                                                                 : "a vazão não consegue molhar a faixa inteira")
                                      : "nem com o corte em 24 h todos os pontos recebem a IRN";
            r.cutoffSearchRuns = runs;
            return r;
        }
        cut = std::min(2 * cut, kMaxSearchedCutoff);
    }
    // Illinois: false position whose kept end has its value halved when the
    // same end is kept twice; each try stays a fraction inside the bracket.
    int kept = 0;
    while (cutHi - cutLo > kCutoffSearchTolerance && runs < 60) {
        const double width = cutHi - cutLo;
        double c = cutHi - fHi * width / (fHi - fLo);
        c = std::clamp(c, cutLo + 0.4 * kCutoffSearchTolerance, cutHi - 0.4 * kCutoffSearchTolerance);
        EventResult r = EventRun(in, c, cancel).run();
        ++runs;
        if (!r.ok) {
            r.cutoffSearchRuns = runs;
            return r;
        }
        const double f = leastDepth(r) - in.IRN;
        if (f >= 0) {
            best = std::move(r);
            cutHi = c, fHi = f;
            if (kept == 1) fLo *= 0.5;
            kept = 1;
        } else {
            cutLo = c, fLo = f;
            if (kept == -1) fHi *= 0.5;
            kept = -1;
        }
    }
    best.cutoffSearchRuns = runs;
    return best;
}

}  // namespace

EventResult simulateEvent(const EventInputs& inputs) { return simulateEvent(inputs, nullptr); }

EventResult simulateEvent(const EventInputs& inputs, const std::atomic<bool>* cancel)
{
    if (std::string why = checkInputs(inputs); !why.empty()) {
        EventResult r;
        r.reason = std::move(why);
        return r;
    }
    if (!inputs.cutoff) return searchCutoff(inputs, cancel);
    return EventRun(inputs, *inputs.cutoff, cancel).run();
}

PowerLawFit fitAdvance(const EventResult& result)
{
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    int count = 0;
    const double from = result.stations.empty() ? 0 : kAdvanceFitStart * result.stations.back();
    for (std::size_t j = 0; j < result.stations.size() && j < result.advance.size(); ++j) {
        const double x = result.stations[j];
        if (!result.advance[j] || !(*result.advance[j] > 0) || !(x > 0) || x < from) continue;
        const double lt = std::log(*result.advance[j]);
        const double lx = std::log(x);
        sx += lt, sy += lx, sxx += lt * lt, sxy += lt * lx;
        ++count;
    }
    if (count < 2) return {};
    const double c = count;
    const double denominator = c * sxx - sx * sx;
    if (!(std::abs(denominator) > 0)) return {};
    const double r = (c * sxy - sx * sy) / denominator;
    const double lnP = (sy - r * sx) / c;
    return {true, std::exp(lnP), r};
}

}  // namespace tarvinel::hydraulics
