// SPDX-License-Identifier: GPL-3.0-or-later
// The likely cause of a failed start-up or tick, told in Portuguese below
// the error's own message: which input to look at and what to do with it.
//
// The error box keeps the error's message as it is (the kind of failure is
// the arithmetic's or the chart's), and a student in a Brazilian classroom
// reads below it, for example, that a light irrigation cannot be carried by
// the border-strip rule and which IRN is the smallest that can. A cause is
// told only where it can be known from the error, the part of the tick that
// failed and the inputs; otherwise the hint is empty.
#pragma once

#include <exception>
#include <optional>
#include <string>

#include "model/parameters/form_port.hpp"
#include "model/parameters/sim_state.hpp"
#include "model/run/simulator.hpp"

namespace tarvinel {

struct FailureHint {
    std::string text;            // Portuguese, UTF-8; empty when the cause is not known
    std::optional<EditBox> box;  // the parameter box that holds the likely cause
};

// What the window knows of a failure: the error, the state the failing
// handler left, the box whose text it refused (if it failed at a read) and
// the part of the tick it was running.
// Never throws: the hint is worked out inside the error report.
[[nodiscard]] FailureHint explainFailure(const std::exception& error, const SimState& state,
                                         std::optional<EditBox> refused, TickStage stage) noexcept;

// The smallest IRN, to a hundredth of a millimetre and rounded up, with
// which the border-strip rule computes the phase times for the other inputs
// of `state` (its parameters and AdvanceTime as the last tick left them),
// found by running the model's own phase times on copies of the state; none
// when no IRN up to the search's bound makes it work. Never throws.
[[nodiscard]] std::optional<double> smallestBorderRequirement(const SimState& state) noexcept;

}  // namespace tarvinel
