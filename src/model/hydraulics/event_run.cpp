// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/hydraulics/event_run.hpp"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <system_error>

namespace tarvinel::hydraulics::detail {

namespace {

// `value` with `decimals` decimals and a decimal comma, whatever the C
// library's locale.
std::string decimal(double value, int decimals)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, error == std::errc{} ? end : buffer);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

}  // namespace

double EventRun::inflowAt(double t) const noexcept
{
    if (t >= cutoff_) return 0;
    if (!in_.inflow.empty()) return tableInflow(in_.inflow, t / 60) / 1000;
    if (in_.surge) {
        const double on = in_.surge->onTime * 60;
        const double period = on + in_.surge->offTime * 60;
        if (std::fmod(t, period) >= on) return 0;
    }
    if (cutbackStart_ >= 0 && t >= cutbackStart_) return q0_ * in_.cutback->ratio;
    return q0_;
}

double EventRun::nextEventAfter(double t, double nextOutput) const noexcept
{
    constexpr double kSlack = 1e-9;
    double next = std::min({nextOutput, kMaxEventTime, cutoff_ > t + kSlack ? cutoff_ : kMaxEventTime});
    if (in_.cutback && in_.cutback->trigger == CutbackTrigger::AtTime) {
        const double tc = in_.cutback->time * 60;
        if (tc > t + kSlack) next = std::min(next, tc);
    }
    // Steps end on the readings of an inflow table, so that the flow is
    // linear within each and its value at the step's middle is its mean.
    for (const HydrographPoint& p : in_.inflow) {
        const double tp = p.time * 60;
        if (tp > t + kSlack) {
            next = std::min(next, tp);
            break;
        }
    }
    if (in_.surge && t < cutoff_) {
        const double on = in_.surge->onTime * 60;
        const double period = on + in_.surge->offTime * 60;
        const double start = std::floor((t + kSlack) / period) * period;
        for (const double s : {start + on, start + period, start + period + on}) {
            if (s > t + kSlack) {
                next = std::min(next, s);
                break;
            }
        }
    }
    return next;
}

// Newton's method on cells 0..last; the depths start from and are left in
// hNew_. Returns the iterations taken, or -1.
// stood longer than that, the time since it last moved.
double EventRun::frontLimit(double t) const noexcept
{
    std::size_t f = n_;
    for (std::size_t i = n_; i-- > 0;) {
        if (h_[i] >= kWetDepth) {
            f = i;
            break;
        }
    }
    if (f + 1 >= n_ || lastWet_[f] < 0) return kMaxEventTime;
    std::size_t m = 0;
    while (m < 4 && m < f && lastWet_[f - m - 1] >= 0 && lastWet_[f - m - 1] <= lastWet_[f - m]) ++m;
    const double pace = m > 0 ? (lastWet_[f] - lastWet_[f - m]) / static_cast<double>(m) : 0.0;
    return std::max(kFrontCourant * std::max(pace, t - lastWet_[f]), kFirstTimeStep);
}

// Whether the water standing on every cell soaks in before kMaxEventTime.
bool EventRun::soaksInTime(double t) const noexcept
{
    const double left = kMaxEventTime - t;
    // What must soak in is the water above kWetDepth, through the width
    // the intake has at that depth (the least, on a wetted perimeter).
    const double width = intakeWidth(kWetDepth);
    const double shallow = sec_.area(kWetDepth);
    for (std::size_t i = 0; i < n_; ++i) {
        const double a = sec_.area(h_[i]) - shallow;
        if (a <= 0) continue;
        const double can = kostiakovLewis(in_.k, in_.a, in_.TIE, (tau_[i] + left) / 60) - curve_[i];
        if (!started_[i] || can * width / 1000 < a) return false;
    }
    return true;
}

// Why a step could not be solved, from what stood on the run then, and
// what to change.
std::string EventRun::stallReason(double t) const
{
    std::size_t deepest = 0;
    for (std::size_t i = 1; i < n_; ++i)
        if (h_[i] > h_[deepest]) deepest = i;
    std::string text = "o cálculo não convergiu aos ";
    text += decimal(t / 60, 1);
    text += " min";
    if (dx_ < kShortCell) {
        text += ": com L = ";
        text += decimal(in_.L, 2);
        text += " m as células têm ";
        text += decimal(dx_ * 100, 1);
        text += " cm, curtas demais para a água que entra; use um comprimento L de alguns metros ou mais";
    } else if (h_[deepest] > kDeepWater) {
        text += ": a água chegou a ";
        text += decimal(h_[deepest], 2);
        text += " m de profundidade a ";
        text += decimal((static_cast<double>(deepest) + 0.5) * dx_, 0);
        text += in_.mode == Mode::Furrow ? " m da cabeceira, mais do que o sulco comporta"
                                         : " m da cabeceira, mais do que a faixa comporta";
        text += "; diminua a vazão Q0 ou o tempo de corte";
        if (in_.tail == Tail::Blocked) text += ", ou abra o fim";
    } else {
        text += ", com a frente a ";
        text += decimal(frontPosition(), 0);
        text += " m da cabeceira; tente uma vazão Q0 ou um n de Manning um pouco diferentes";
    }
    return text;
}

EventResult EventRun::run()
{
    EventResult r;
    r.cutoff = cutoff_ / 60;
    const auto stationCount =
        static_cast<std::size_t>(std::max(2.0, std::round(in_.L / in_.resolution.stationSpacing) + 1));
    r.stations.resize(stationCount);
    for (std::size_t j = 0; j < stationCount; ++j)
        r.stations[j] = in_.L * static_cast<double>(j) / static_cast<double>(stationCount - 1);
    r.snapshots.stationCount = stationCount;
    const double interval = in_.resolution.outputInterval * 60;
    const auto expectedFrames = static_cast<std::size_t>(std::min(2 * cutoff_ / interval + 16, 4096.0));
    r.snapshots.time.reserve(expectedFrames);
    r.snapshots.front.reserve(expectedFrames);
    r.snapshots.volumes.reserve(expectedFrames);
    r.outflow.reserve(expectedFrames);
    r.snapshots.depth.reserve(expectedFrames * stationCount);
    r.snapshots.infiltrated.reserve(expectedFrames * stationCount);
    if (in_.cutback && in_.cutback->trigger == CutbackTrigger::AtTime) cutbackStart_ = in_.cutback->time * 60;

    double t = 0;
    double dt = std::min(kFirstTimeStep, in_.resolution.maxTimeStep);
    std::size_t outputs = 1;
    snapshot(r, 0);
    r.ok = true;
    for (;;) {
        if (cancel_ != nullptr && cancel_->load(std::memory_order_relaxed)) {
            r.ok = false;
            r.cancelled = true;
            break;
        }
        const double nextOutput = static_cast<double>(outputs) * interval;
        const double target = nextEventAfter(t, nextOutput);
        const bool lands = target - t <= dt * 1.01;
        // Two even steps rather than a full one and a sliver before an event.
        const double step = lands ? target - t : (target - t < 2 * dt ? 0.5 * (target - t) : dt);
        const double qIn = inflowAt(t + 0.5 * step);
        int iterations = 0;
        if (standing_) {
            infiltrate(step);
            tailFlux_ = 0;
        } else if (!tryStep(step, qIn, iterations)) {
            ++r.rejectedSteps;
            dt = 0.5 * step;
            if (dt < kMinTimeStep) {
                r.ok = false;
                r.reason = stallReason(t);
                break;
            }
            continue;
        }
        const double stepStart = t;
        commit(t, step, qIn);
        t = lands ? target : t + step;
        ++r.steps;
        if (iterations <= kEasyIterations) dt = std::min(std::max(dt, step) * kStepGrowth, in_.resolution.maxTimeStep);
        if (!standing_) dt = std::min(dt, frontLimit(t));
        if (!tailArrived_ && wetTime_[n_ - 1] >= 0) {
            tailArrived_ = true;
            if (in_.cutback && in_.cutback->trigger == CutbackTrigger::AtTailArrival) cutbackStart_ = t;
        }
        if (lands && std::abs(t - nextOutput) <= 1e-9 * std::max(1.0, t)) {
            snapshot(r, t);
            ++outputs;
        }
        if (t >= cutoff_) {
            bool anyWet = false;
            for (const double h : h_) anyWet = anyWet || h >= kWetDepth;
            if (!anyWet) {
                // The recession is complete: the film left on the ground
                // soaks in where it stands, and the last frame shows it so.
                soakFilm(t);
                if (r.snapshots.time.back() >= t / 60) dropLastFrame(r);
                break;
            }
            // Once no face carries more than a trickle, the water stands: it
            // soaks in where it is, without the flow being solved, and the
            // event ends when it has gone; water that cannot soak in within
            // the event's limit is left ponded. Only a step without inflow
            // counts: the one that ends on the cut-off may find a steady
            // stream.
            const bool still = largestFlux_ <= kStillFlux * q0_;
            if (!standing_ && stepStart >= cutoff_ && still) {
                if (!soaksInTime(t)) {
                    r.ponded = true;
                    break;
                }
                standing_ = true;
                dt = interval;
            }
        }
        if (t >= kMaxEventTime) {
            // After the cut-off, water still on the surface at the limit is
            // water that stays: the event ends with it ponded.
            if (t >= cutoff_) {
                r.ponded = true;
                break;
            }
            r.ok = false;
            r.reason = "o tempo de corte passa do limite de 48 h do evento";
            break;
        }
    }
    if (r.cancelled) {
        r.reason = kCancelledReason;
        return r;
    }
    if (r.snapshots.time.back() < t / 60) snapshot(r, t);
    finish(r, t);
    std::string notes;
    if (!r.tailArrival) {
        notes = in_.mode == Mode::Furrow ? "a água não chegou ao fim do sulco: a frente parou a "
                                         : "a água não chegou ao fim da faixa: a frente parou a ";
        notes += decimal(r.frontReach, 0);
        notes += " m";
    }
    if (r.ponded) {
        if (!notes.empty()) notes += "; ";
        notes += in_.S0 == 0 && in_.tail == Tail::Blocked
                     ? "a água nunca sai de uma bacia nivelada fechada: ficou empoçada na superfície"
                 : in_.tail == Tail::Blocked ? "a água ficou empoçada na superfície atrás do fim fechado"
                                             : "depois de 48 h ainda havia água parada na superfície";
    }
    if (!notes.empty()) r.reason = r.reason.empty() ? notes : r.reason + "; " + notes;
    return r;
}
}  // namespace tarvinel::hydraulics::detail
