// SPDX-License-Identifier: GPL-3.0-or-later
// The batch driver's runs kept side by side (model/judging/kept_shelf.hpp).
//
// `keep NAME` keeps the current run -- the last tick that ran through, or
// the last event the engine computed (`simulate`, or INICIAR with engine
// zero-inertia), whichever came later -- under NAME; `forget NAME` forgets
// it. What cannot be done (no run yet, a fifth run, a name in use or
// unknown) prints one error line of kind EKeptRun with the reason in
// Portuguese, and the script goes on. `show` carries the runs under "kept":
//
//   "kept": [{"name": "...", "kind": "typed" | "event", "mode": "Sulco",
//             "evaluation": {"final": true, "Clock": null, "meanDepth": ..},
//             "waterBalance": {...} | null}, ...]
#pragma once

#include <ostream>
#include <string_view>

#include "batch/json_writer.hpp"
#include "model/judging/kept_shelf.hpp"
#include "model/lesson/session.hpp"

namespace tarvinel {

inline constexpr std::string_view kKeptRunErrorKind = "EKeptRun";

void keepCommand(Session& session, std::ostream& out, std::string_view name);
void forgetCommand(Session& session, std::ostream& out, std::string_view name);

// The runs as `show`'s "kept" array.
void writeKept(JsonWriter& json, const KeptShelf& shelf);

}  // namespace tarvinel
