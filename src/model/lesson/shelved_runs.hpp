// SPDX-License-Identifier: GPL-3.0-or-later
// A run as the shelf keeps it (model/judging/kept_shelf.hpp), from either
// way of running a lesson, and the name it gets by default.
//
// A run of the typed advance leaves its profile as the sweep wrote it (x,
// minus the depth) and its fronts as curves, x = p t^r and the recession's
// power law after Td: the profile is turned into depths, and both fronts
// are sampled at kShelvedFrontSamples + 1 stations evenly spaced from 0 to
// L (a point where a front gives no finite time is left out). An event
// gives the engine's stations: its profile and fronts are taken as they
// are, a station the water never reached or never left left out.
#pragma once

#include <string>

#include "core/number_format.hpp"
#include "model/judging/kept_run.hpp"
#include "model/judging/kept_shelf.hpp"
#include "model/lesson/event_run.hpp"

namespace tarvinel {

// Intervals at which a typed advance's fronts are sampled: a step of L/100
// draws the power laws smoothly at the diagram's width.
inline constexpr int kShelvedFrontSamples = 100;

// The name a typed advance's run gets: "p 29, r 0,87, IRN 25", the texts of
// its boxes as they were typed.
[[nodiscard]] std::string defaultTypedName(const KeptRun& run);
// The name an event gets: "1,4 L/s, corte 90 min", Q0 and the cut-off
// written in `format` to three significant digits.
[[nodiscard]] std::string defaultEventName(const EventRun& run, const NumberFormat& format);

// The run of the typed advance, with its balance when there was one.
[[nodiscard]] ShelvedRun shelvedTypedRun(const KeptRun& run, std::string name);
// The event; meant for an event that ran (run.ok).
[[nodiscard]] ShelvedRun shelvedEventRun(const EventRun& run, std::string name);

}  // namespace tarvinel
