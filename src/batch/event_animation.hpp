// SPDX-License-Identifier: GPL-3.0-or-later
// The computed event animated by the batch driver's clock.
//
// With `set engine zero-inertia`, `click INICIAR` computes the lesson's
// event (event_run.hpp) instead of starting the typed advance's run, and
// the timer's periods move a clock of its own over the event's snapshots:
// each period moves it as a tick moves the simulation's, v / 100 / 12 min,
// v as its box holds it, until the event's end. `click PARAR` stops it,
// `click INICIAR` goes on from where it stopped (or computes the event
// again after NOVA SIMULAÇÃO, which forgets it). While an event is animated
// `show` carries it as its first member, "event": the clock, the
// snapshot's time and front, the phase times Ti, Td and Tr, the water on
// the surface and the infiltrated depth at every station, the volumes so
// far, and whether the event has ended; or only the reason when the event
// cannot be computed. The typed advance's run, its state, chart and
// evaluation are left as they were.
#pragma once

#include <optional>
#include <string>

#include "core/number_format.hpp"
#include "model/lesson/event_run.hpp"

namespace tarvinel {

class EventAnimation {
public:
    // Whether `engine` asks for the computed event.
    [[nodiscard]] static bool wanted(const ManagementTexts& management);

    // INICIAR: computes the event unless one is held already, and runs.
    void start(const EventLesson& lesson, const NumberFormat& format);
    // PARAR.
    void stop() noexcept { running_ = false; }
    // NOVA SIMULAÇÃO: forgets the event.
    void reset() noexcept;
    [[nodiscard]] bool active() const noexcept { return run_.has_value(); }
    [[nodiscard]] bool running() const noexcept { return running_; }
    // One period of the timer at the speed `vText` (the box's text).
    void tick(const std::string& vText, const NumberFormat& format);
    [[nodiscard]] double clock() const noexcept { return clock_; }

    // `show`'s line with the event as its first member.
    [[nodiscard]] std::string withEvent(const std::string& showLine) const;

private:
    std::optional<EventRun> run_;
    double clock_ = 0;  // min
    bool running_ = false;
};

}  // namespace tarvinel
