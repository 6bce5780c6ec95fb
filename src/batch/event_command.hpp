// SPDX-License-Identifier: GPL-3.0-or-later
// The batch driver's event: `set` of a management input and `simulate`.
//
// `set NAME TEXT` of a management input (engine, cutoff, cutbackAt,
// cutbackRatio, surgeOn, surgeOff, tailEnd, intakeWidth) types TEXT into
// its box as the window would; a text that cannot be used is kept all the
// same and prints one error line of kind EInvalidInput with the reason in
// Portuguese.
//
// `simulate` runs the lesson's event with the zero-inertia engine, whatever
// `engine` says, and prints one line
//
//   {"event": {"engine": "zero-inertia", "cutoff": 150, ..., "fittedAdvance": {"p": .., "r": ..}}}
//
// or {"event": {"reason": "..."}} when the event cannot be computed. The
// keys are listed in docs/batch.md.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "core/number_format.hpp"
#include "model/lesson/event_run.hpp"
#include "model/lesson/session.hpp"

namespace tarvinel {

inline constexpr std::string_view kInvalidInputKind = "EInvalidInput";

// Types `text` into the management input `id` and prints the error line
// when it cannot be used.
void setManagementInput(Session& session, std::ostream& out, ParameterId id, std::string_view text);

// The event line of a run.
[[nodiscard]] std::string eventLine(const EventRun& run);

// The lesson as the session holds it: the boxes, the mode of the state, the
// inflow and the management inputs.
[[nodiscard]] EventLesson eventLessonOf(const Session& session, const FormPort& form, Irrigation mode);

}  // namespace tarvinel
