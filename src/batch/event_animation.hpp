// SPDX-License-Identifier: GPL-3.0-or-later
// The computed event in the batch driver's output.
//
// With `set engine zero-inertia`, `click INICIAR` computes the lesson's
// event and the timer's periods animate it (model/lesson/event_animation.hpp,
// the window's animation too). While an event is animated `show` carries it
// as its first member, "event": the clock, the snapshot's time and front,
// the phase times Ti, Td and Tr, the water on the surface and the
// infiltrated depth at every station, the volumes so far, and whether the
// event has ended; or only the reason when the event cannot be computed.
// The typed advance's run, its state, chart and evaluation are left as they
// were.
#pragma once

#include <string>

#include "model/lesson/event_animation.hpp"

namespace tarvinel {

// `show`'s line with the event of `animation` as its first member; the line
// as it is when no event is held.
[[nodiscard]] std::string withEvent(const EventAnimation& animation, const std::string& showLine);

}  // namespace tarvinel
