// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/hydraulics/engine.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/hydraulics/tridiagonal.hpp"

namespace tarvinel::hydraulics {

double Volumes::balanceError() const noexcept
{
    if (applied <= 0) return 0;
    return (applied - infiltrated - runoff - surface) / applied;
}

double kostiakovLewis(double k, double a, double TIE, double tau) noexcept
{
    if (tau <= 0) return 0;
    return k * std::pow(tau, a) + TIE * tau;
}

EventInputs defaultFurrow()
{
    EventInputs in;
    in.mode = Mode::Furrow;
    in.Q0 = 2.0;
    in.spacing = 0.75;
    in.S0 = 0.005;
    in.manning = 0.04;
    in.bottomWidth = 0.1;
    in.sideSlope = 1.0;
    in.k = 5.5;
    in.a = 0.2;
    in.TIE = 0.348;
    in.L = 300;
    in.IRN = 25;
    return in;
}

double tableInflow(const std::vector<HydrographPoint>& table, double minutes) noexcept
{
    if (minutes <= table.front().time) return table.front().flow;
    for (std::size_t i = 1; i < table.size(); ++i) {
        if (minutes <= table[i].time) {
            const HydrographPoint& p = table[i - 1];
            const HydrographPoint& q = table[i];
            return p.flow + (q.flow - p.flow) * (minutes - p.time) / (q.time - p.time);
        }
    }
    return table.back().flow;
}

double largestInflow(const EventInputs& in) noexcept
{
    if (in.inflow.empty()) return in.Q0;
    double largest = 0;
    for (const HydrographPoint& p : in.inflow) largest = std::max(largest, p.flow);
    return largest;
}

std::string checkInputs(const EventInputs& in)
{
    const auto positive = [](double v) { return std::isfinite(v) && v > 0; };
    const auto nonNegative = [](double v) { return std::isfinite(v) && v >= 0; };
    if (in.inflow.empty() && !positive(in.Q0)) return "a vazão Q0 deve ser maior que zero";
    if (!in.inflow.empty()) {
        bool flows = false;
        for (std::size_t i = 0; i < in.inflow.size(); ++i) {
            const HydrographPoint& p = in.inflow[i];
            if (!nonNegative(p.time) || !nonNegative(p.flow))
                return "a tabela da vazão de entrada deve ter tempos e vazões finitos, sem negativos";
            if (i > 0 && p.time <= in.inflow[i - 1].time)
                return "os tempos da tabela da vazão de entrada devem crescer de uma linha à outra";
            flows = flows || p.flow > 0;
        }
        if (!flows) return "a tabela da vazão de entrada não tem vazão maior que zero";
        if (in.cutback || in.surge)
            return "a tabela da vazão de entrada já traz a vazão medida: não se combina com redução nem com surto";
    }
    if (!positive(in.spacing)) return "o espaçamento w deve ser maior que zero";
    if (!nonNegative(in.S0)) return "a declividade S0 não pode ser negativa";
    if (!positive(in.manning)) return "o n de Manning deve ser maior que zero";
    if (in.mode == Mode::Furrow) {
        if (!nonNegative(in.bottomWidth) || !nonNegative(in.sideSlope))
            return "a base b e o talude z do sulco não podem ser negativos";
        if (in.bottomWidth <= 0 && in.sideSlope <= 0) return "um sulco com b = 0 e z = 0 não tem seção";
    }
    if (!nonNegative(in.k) || !nonNegative(in.TIE)) return "k e TIE não podem ser negativos";
    if (!std::isfinite(in.a) || in.a < 0 || in.a >= 1) return "o expoente a deve estar em [0, 1)";
    if (!positive(in.L)) return "o comprimento L deve ser maior que zero";
    if (in.resolution.cells < 2) return "a malha precisa de pelo menos duas células";
    if (!positive(in.resolution.maxTimeStep) || !positive(in.resolution.outputInterval) ||
        !positive(in.resolution.stationSpacing))
        return "o passo, o intervalo de saída e o espaçamento das estações devem ser maiores que zero";
    if (in.cutoff && !positive(*in.cutoff)) return "o tempo de corte deve ser maior que zero";
    if (!in.cutoff && !positive(in.IRN)) return "sem tempo de corte, a IRN deve ser maior que zero para buscá-lo";
    if (in.cutback) {
        if (!(in.cutback->ratio > 0 && in.cutback->ratio <= 1)) return "a razão da redução deve estar em (0, 1]";
        if (in.cutback->trigger == CutbackTrigger::AtTime && !positive(in.cutback->time))
            return "o instante da redução deve ser maior que zero";
    }
    if (in.surge && (!positive(in.surge->onTime) || !positive(in.surge->offTime)))
        return "os tempos ligado e desligado do surto devem ser maiores que zero";
    return {};
}

namespace {

constexpr double kNone = -1;  // an instant not reached

struct Face {
    double flux = 0;
    double dLeft = 0;   // d flux / d depth of the cell upstream of the face
    double dRight = 0;  // d flux / d depth of the cell downstream
};

class EventRun {
public:
    EventRun(const EventInputs& in, double cutoffMinutes, const std::atomic<bool>* cancel)
        : in_(in), cancel_(cancel), sec_{in.mode, in.bottomWidth, in.sideSlope, in.spacing},
          n_(static_cast<std::size_t>(in.resolution.cells)), dx_(in.L / static_cast<double>(n_)),
          q0_(largestInflow(in) / 1000), invN_(1 / in.manning), cutoff_(cutoffMinutes * 60), h_(n_, 0.0), inf_(n_, 0.0),
          tau_(n_, 0.0), curve_(n_, 0.0), wetTime_(n_, kNone), recTime_(n_, kNone), started_(n_, 0), hNew_(n_),
          residual_(n_), hStart_(n_), trend_(n_, 0.0), trendNew_(n_, 0.0), aStar_(n_), infNew_(n_), tauNew_(n_),
          curveNew_(n_), lower_(n_), diag_(n_), upper_(n_), rhs_(n_), faces_(n_ + 1)
    {
    }

    EventResult run();

private:
    [[nodiscard]] Face interiorFace(double hl, double hr) const noexcept;
    [[nodiscard]] Face tailFace() const noexcept;
    [[nodiscard]] double inflowAt(double t) const noexcept;
    [[nodiscard]] double intakeWidth(double y) const noexcept
    {
        return in_.intake == IntakeConvention::Spacing ? in_.spacing : sec_.wettedPerimeter(y);
    }
    [[nodiscard]] double nextEventAfter(double t, double nextOutput) const noexcept;
    [[nodiscard]] int solve(double dt, double qIn, std::size_t last);
    bool tryStep(double dt, double qIn, int& iterations);
    void commit(double t, double dt, double qIn);
    void snapshot(EventResult& r, double t) const;
    [[nodiscard]] double surfaceVolume() const noexcept;
    [[nodiscard]] double atStation(const std::vector<double>& cells, double x) const noexcept;
    [[nodiscard]] std::size_t cellOf(double x) const noexcept;
    void finish(EventResult& r, double t) const;

    const EventInputs& in_;
    const std::atomic<bool>* cancel_;  // the caller's flag to stop at the next step, or null
    Section sec_;
    std::size_t n_;
    double dx_, q0_, invN_, cutoff_;  // q0_: Q0, or an inflow table's largest flow, m3/s
    std::vector<double> h_, inf_, tau_, curve_, wetTime_,
        recTime_;                         // depth m, infiltrated m2/m, tau s, Z taken mm, instants s
    std::vector<unsigned char> started_;  // the cell has held more than the film
    std::vector<double> hNew_, residual_, hStart_, trend_, trendNew_, aStar_, infNew_, tauNew_, curveNew_, lower_,
        diag_, upper_, rhs_;
    std::vector<Face> faces_;  // faces_[j] between cells j-1 and j; faces_[n] the tail
    double applied_ = 0, runoff_ = 0, tailFlux_ = 0;
    bool tailArrived_ = false;
    double cutbackStart_ = -1;  // s, when the cutback began
};

Face EventRun::interiorFace(double hl, double hr) const noexcept
{
    const double s = in_.S0 + (hl - hr) / dx_;
    const bool leftUp = s >= 0;
    const double d = (leftUp ? hl : hr) - kFilmDepth;
    if (d <= 0) return {};
    const ConveyanceAndSlope c = conveyanceWithSlope(sec_, d);
    const double as = std::abs(s);
    const double root = std::sqrt(as + kSlopeRegularization);
    const double g = s / root;
    const double gSlope = (0.5 * as + kSlopeRegularization) / (root * root * root);
    const double k = c.value * invN_;
    const double dk = c.slope * invN_ * g;
    const double dfds = k * gSlope / dx_;
    return {k * g, dfds + (leftUp ? dk : 0), -dfds + (leftUp ? 0 : dk)};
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
    const double s = (hNew_[n_ - 2] - hLast) / dx_;
    if (s <= 0) return {};
    const double root = std::sqrt(s + kSlopeRegularization);
    const double g = s / root;
    const double dfds = k * (0.5 * s + kSlopeRegularization) / (root * root * root) / dx_;
    return {k * g, c.slope * invN_ * g - dfds, dfds};
}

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
            worst = std::max(worst, std::abs(rhs_[i]));
        }
        if (m == n_) lower_[n_ - 1] += faces_[n_].dRight;
        if (!std::isfinite(worst)) return -1;
        if (worst <= tolerance) {
            tailFlux_ = faces_[n_].flux;
            if (m < n_) tailFlux_ = 0;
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

bool EventRun::tryStep(double dt, double qIn, int& iterations)
{
    // The soil drinks first, from the water at the start of the step: a
    // point takes what the curve says is due by the end of the step,
    // Z(tau + dt), less what it has taken so far, as far as its water goes.
    std::size_t last = 0;
    bool any = false;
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
        if (started_[i] || hNew_[i] > 0) last = i, any = true;
    }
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

double EventRun::surfaceVolume() const noexcept
{
    double v = 0;
    for (const double h : h_) v += sec_.area(h);
    return v * dx_;
}

std::size_t EventRun::cellOf(double x) const noexcept
{
    return std::min(n_ - 1, static_cast<std::size_t>(std::max(x / dx_, 0.0)));
}

double EventRun::atStation(const std::vector<double>& cells, double x) const noexcept
{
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
    double front = 0;
    for (std::size_t i = n_; i-- > 0;) {
        if (h_[i] >= kWetDepth) {
            front = static_cast<double>(i + 1) * dx_;
            break;
        }
    }
    s.front.push_back(front);
    for (const double x : r.stations) {
        s.depth.push_back(static_cast<float>(atStation(h_, x) * 1000));
        s.infiltrated.push_back(static_cast<float>(atStation(inf_, x) / in_.spacing * 1000));
    }
    double infiltrated = 0;
    for (const double v : inf_) infiltrated += v;
    s.volumes.push_back({applied_, infiltrated * dx_, runoff_, surfaceVolume()});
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
        if (j == 0) {
            r.advance[j] = 0.0;
        } else if (x <= firstCentre) {
            if (wetTime_[0] >= 0) r.advance[j] = wetTime_[0] * x / firstCentre / 60;
        } else if (x >= lastCentre) {
            if (wetTime_[n_ - 1] >= 0) r.advance[j] = wetTime_[n_ - 1] / 60;
        } else {
            const auto i = static_cast<std::size_t>(x / dx_ - 0.5);
            const double f = x / dx_ - 0.5 - static_cast<double>(i);
            if (wetTime_[i] >= 0 && wetTime_[i + 1] >= 0)
                r.advance[j] = (wetTime_[i] + f * (wetTime_[i + 1] - wetTime_[i])) / 60;
            else if (wetTime_[c] >= 0)
                r.advance[j] = wetTime_[c] / 60;
        }
        if (recTime_[c] >= 0) r.recession[j] = recTime_[c] / 60;
        r.infiltrated[j] = atStation(inf_, x) / in_.spacing * 1000;
        r.opportunity[j] = tau_[c] / 60;
    }
    if (wetTime_[n_ - 1] >= 0) r.tailArrival = wetTime_[n_ - 1] / 60;
    for (std::size_t i = n_; i-- > 0;) {
        if (wetTime_[i] >= 0) {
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
    if (allReceded && wetTime_[0] >= 0) r.recessionEnd = end / 60;
    double infiltrated = 0;
    for (const double v : inf_) infiltrated += v;
    r.volumes = {applied_, infiltrated * dx_, runoff_, surfaceVolume()};
    r.balanceError = r.volumes.balanceError();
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
        if (!tryStep(step, qIn, iterations)) {
            ++r.rejectedSteps;
            dt = 0.5 * step;
            if (dt < kMinTimeStep) {
                r.ok = false;
                r.reason = "um passo não convergiu";
                break;
            }
            continue;
        }
        const double stepStart = t;
        double change = 0;
        for (std::size_t i = 0; i < n_; ++i) change = std::max(change, std::abs(hNew_[i] - h_[i]));
        commit(t, step, qIn);
        t = lands ? target : t + step;
        ++r.steps;
        if (iterations <= kEasyIterations) dt = std::min(std::max(dt, step) * kStepGrowth, in_.resolution.maxTimeStep);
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
            if (!anyWet) break;
            // Still water counts only in a step without inflow: the step that
            // ends on the cut-off may find a steady stream, which is no pond.
            if (stepStart >= cutoff_ && change <= kPondedRate * step) {
                r.ponded = true;
                break;
            }
        }
        if (t >= kMaxEventTime) {
            r.ok = false;
            r.reason = "o evento passou de 48 h sem a água sair da superfície";
            break;
        }
    }
    if (r.cancelled) {
        r.reason = kCancelledReason;
        return r;
    }
    if (r.snapshots.time.back() < t / 60) snapshot(r, t);
    finish(r, t);
    const char* run = in_.mode == Mode::Furrow ? "do sulco" : "da faixa";
    std::string notes;
    if (!r.tailArrival) {
        char text[160];
        std::snprintf(text, sizeof text, "a água não chegou ao fim %s: a frente parou a %.0f m", run, r.frontReach);
        notes = text;
    }
    if (r.ponded) {
        if (!notes.empty()) notes += "; ";
        notes += in_.S0 == 0 && in_.tail == Tail::Blocked
                     ? "a água nunca sai de uma bacia nivelada fechada: ficou empoçada na superfície"
                     : "a água ficou empoçada na superfície atrás do fim fechado";
    }
    if (!notes.empty()) r.reason = r.reason.empty() ? notes : r.reason + "; " + notes;
    return r;
}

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
    for (std::size_t j = 0; j < result.stations.size() && j < result.advance.size(); ++j) {
        const double x = result.stations[j];
        if (!result.advance[j] || !(*result.advance[j] > 0) || !(x > 0)) continue;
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
