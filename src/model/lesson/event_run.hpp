// SPDX-License-Identifier: GPL-3.0-or-later
// The event of a lesson: the lesson's inputs -- the simulation parameters as
// their boxes hold them, the inflow inputs and the management inputs, all as
// typed -- read into the zero-inertia engine's inputs, the event run, and
// what the window and the batch driver show of it: the engine's result, the
// evaluation of its final infiltrated profile, the water balance with the
// runoff the engine measured, the power law fitted to its advance and the
// phase times.
//
// This is a second way to run a lesson beside the tick's sweep of the typed
// advance, which it neither reads nor changes. It never raises the model's
// errors: an input that cannot be used, or an event that cannot be
// computed, comes back as a reason in Portuguese. Everything here is a pure
// function of its arguments.
//
// What the event reads: k, a, TIE, L and IRN from their boxes (p, r and v
// are the sweep's); Q0, w, S0 and n, and for a furrow b and z, from the
// inflow inputs (each of them required); and the management inputs
// (management.hpp). The furrow of the lesson is the engine's furrow, the
// border its strip.
#pragma once

#include <array>
#include <atomic>
#include <optional>
#include <string>

#include "core/number_format.hpp"
#include "model/hydraulics/engine.hpp"
#include "model/judging/evaluation.hpp"
#include "model/judging/water_balance.hpp"
#include "model/lesson/management.hpp"
#include "model/parameters/form_port.hpp"
#include "model/parameters/parameter_table.hpp"
#include "model/parameters/sim_state.hpp"
#include "model/water/inflow.hpp"

namespace tarvinel {

// A lesson's inputs as typed.
struct EventLesson {
    Irrigation mode = Irrigation::Furrow;
    std::array<std::string, kParameterCount> parameters;  // the boxes' texts, by ParameterId
    InflowTexts inflow;
    ManagementTexts management;
};

// The lesson as a form's boxes and the texts beside them hold it.
[[nodiscard]] EventLesson eventLessonOf(const FormPort& form, Irrigation mode, const InflowTexts& inflow,
                                        const ManagementTexts& management);

struct EventInputsReading {
    std::optional<hydraulics::EventInputs> inputs;
    std::string reason;  // Portuguese, naming the input; empty when read
};
// The engine's inputs, or why not. The resolution is the engine's default
// (snapshots every minute) but for the stations: at least one every metre,
// L / ceil(L) apart, always at 0 and L. The engine's own
// check (checkInputs) is part of it: a reading with inputs can be run.
[[nodiscard]] EventInputsReading readEventInputs(const EventLesson& lesson, const NumberFormat& format);

struct EventRun {
    bool ok = false;
    std::string reason;              // Portuguese: why there is no event, or what went wrong in it
    hydraulics::EventInputs inputs;  // as run
    hydraulics::EventResult result;  // the engine's
    ProfileFigures evaluation;  // of the final infiltrated profile, Ti the cut-off, the advance time the tail arrival
    WaterBalance waterBalance;  // with the runoff the engine measured
    hydraulics::PowerLawFit fittedAdvance;  // x = p t^r on the computed advance
    double Ti = 0;                          // min, the cut-off given or found
    std::optional<double> Td;               // min, water gone from the head
    std::optional<double> Tr;               // min, water gone from the whole run
};

// Runs the event of `inputs` (as readEventInputs gives them).
[[nodiscard]] EventRun runEvent(const hydraulics::EventInputs& inputs);
// The same, stopped at the engine's next time step once `*cancel` is true
// (result.cancelled); with a null pointer, runEvent(inputs).
[[nodiscard]] EventRun runEvent(const hydraulics::EventInputs& inputs, const std::atomic<bool>* cancel);
// Reads the lesson and runs its event; with only a reason when it cannot
// be read.
[[nodiscard]] EventRun runEvent(const EventLesson& lesson, const NumberFormat& format);

}  // namespace tarvinel
