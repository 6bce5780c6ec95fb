// SPDX-License-Identifier: GPL-3.0-or-later
// The computed event animated by a clock of its own: the same for the
// window and the batch driver.
//
// With the engine `zero-inertia` chosen, INICIAR computes the lesson's
// event (event_run.hpp) instead of starting the typed advance's run, and
// the timer's periods move the animation's clock over the event's
// snapshots: each period moves it as a tick moves the simulation's,
// v / 100 / 12 min, v as its box holds it, until the event's end. PARAR
// stops it, INICIAR goes on from where it stopped (or computes the event
// again after NOVA SIMULAÇÃO, which forgets it). The typed advance's run,
// its state and its handlers are left as they were.
//
// The event may be computed elsewhere (the window computes it off its own
// thread) and handed over with `start(EventRun)`.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/number_format.hpp"
#include "model/lesson/event_run.hpp"
#include "model/parameters/form_port.hpp"
#include "model/run/fronts.hpp"

namespace tarvinel {

class Chart;

class EventAnimation {
public:
    // Whether `engine` asks for the computed event.
    [[nodiscard]] static bool wanted(const ManagementTexts& management);

    // INICIAR: computes the event unless one is held already, and runs.
    void start(const EventLesson& lesson, const NumberFormat& format);
    // INICIAR with the event computed elsewhere: holds it, the clock at 0,
    // and runs (unless it could not be computed).
    void start(EventRun run);
    // INICIAR after PARAR: runs on from the clock, while the event lasts.
    void resume() noexcept;
    // PARAR.
    void stop() noexcept { running_ = false; }
    // NOVA SIMULAÇÃO: forgets the event.
    void reset() noexcept;
    [[nodiscard]] bool active() const noexcept { return run_.has_value(); }
    [[nodiscard]] bool running() const noexcept { return running_; }
    // One period of the timer at the speed `vText` (the box's text).
    void tick(const std::string& vText, const NumberFormat& format);
    [[nodiscard]] double clock() const noexcept { return clock_; }
    // Whether the clock has reached the event's end.
    [[nodiscard]] bool ended() const noexcept;

    // The event held, or none.
    [[nodiscard]] const EventRun* run() const noexcept { return run_ ? &*run_ : nullptr; }
    // The last snapshot at or before the clock; none without a computed
    // event or a snapshot with every station.
    [[nodiscard]] std::optional<std::size_t> frame() const noexcept;

private:
    std::optional<EventRun> run_;
    double clock_ = 0;  // min
    bool running_ = false;
};

// The side view of snapshot `frame` of `run` in the chart's places: the
// water on the surface (mm, to scale) where Series1 draws the surface, the
// infiltrated depth (mm, below the ground line) where Series2 draws it,
// the required depth IRN as Series3, the run's length as the bottom axis.
// Only for the computed event: the typed advance's handlers fill the chart
// their own way.
void showEventFrame(Chart& chart, const EventRun& run, std::size_t frame);

// What the window shows of the event held, in the form's boxes and the
// chart, the same in the window and the batch driver: Ti, Td and Tr in
// their boxes (empty where the event has none), written once when the event
// is computed ...
void showEventTimes(const EventRun& run, FormPort& form);
// ... and at every period the clock in the time's box, in whole minutes,
// and the snapshot of the clock in the chart. Nothing without an event.
void showEventClock(const EventAnimation& animation, FormPort& form, Chart& chart);

// The advance-recession diagram of the event held at its clock: its
// stations' fronts, its phase times and its fitted power law; not valid
// without an event that was computed.
[[nodiscard]] DiagramInput eventDiagram(const EventAnimation& animation);

}  // namespace tarvinel
