// SPDX-License-Identifier: GPL-3.0-or-later
// One event of the engine on a fixed cut-off: the grid's state, the step
// and the frames. The numerical method is described in engine.hpp; this
// header is the engine's own and is included by nothing outside it.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "model/hydraulics/engine.hpp"

namespace tarvinel::hydraulics::detail {

inline constexpr double kNone = -1;       // an instant not reached
inline constexpr double kGravity = 9.81;  // m/s2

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
          curveNew_(n_), lower_(n_), diag_(n_), upper_(n_), rhs_(n_), faces_(n_ + 1), lastWet_(n_, kNone)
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
    [[nodiscard]] double frontPosition() const noexcept;  // m: the downstream end of the furthest cell under water
    [[nodiscard]] double frontLimit(double t) const noexcept;
    [[nodiscard]] bool soaksInTime(double t) const noexcept;
    [[nodiscard]] std::string stallReason(double t) const;
    void infiltrate(double dt);
    void soakFilm(double t);  // the film left below kWetDepth soaks in, as far as the soil takes it
    static void dropLastFrame(EventResult& r);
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
    std::vector<Face> faces_;      // faces_[j] between cells j-1 and j; faces_[n] the tail
    std::vector<double> lastWet_;  // s: when each cell last rose past kWetDepth
    double applied_ = 0, runoff_ = 0, tailFlux_ = 0;
    double largestFlux_ = 0;  // m3/s: the largest face flux of the last step solved
    bool standing_ = false;   // the water no longer flows: it soaks in where it stands
    bool tailArrived_ = false;
    double cutbackStart_ = -1;  // s, when the cutback began
};

}  // namespace tarvinel::hydraulics::detail
