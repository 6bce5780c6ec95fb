// SPDX-License-Identifier: GPL-3.0-or-later
// The fit by simulation's readings: the simulated event read where and
// when the class read the field (arrival, recession, outflow), the mean of
// a measured inflow, the checks of the sheets, and the two-point start.
// Used by hydraulic_fit.cpp alone.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/field/field_readings.hpp"
#include "model/hydraulics/engine.hpp"
#include "model/lesson/hydraulic_fit.hpp"

namespace tarvinel::fit_detail {

// A number as the fit's messages write it: four significant digits, a
// decimal comma.
[[nodiscard]] std::string fitNumber(double value);

// The simulated arrival at x from the engine's station times: linear
// between the stations around x; beyond the furthest station reached, the
// front's mean speed up to there.
[[nodiscard]] double arrivalAt(const hydraulics::EventResult& r, double x);
// The simulated recession at x: linear between the stations around x; a
// station the water never left in the event (ponded behind a blocked tail,
// or never reached) counts as left at the event's end.
[[nodiscard]] double recessionAt(const hydraulics::EventResult& r, double x);
// The mean of the inflow table (L/s) from 0 to t minutes, the table read
// as the engine reads it.
[[nodiscard]] double meanInflow(const std::vector<hydraulics::HydrographPoint>& table, double t);
// The simulated outflow (L/s) at t (min) from the hydrograph.
[[nodiscard]] double outflowAt(const hydraulics::EventResult& r, double t);

// The advance stations past the head and the recession stations, each by
// distance, from the inputs' sheets; or why the readings cannot be used.
[[nodiscard]] std::string readingsProblem(const HydraulicFitInputs& in, std::vector<FieldReading>& stations,
                                          std::vector<FieldReading>& recession);

// The start: the two-point method between the station nearest L/2 and the
// furthest one, with the area at the head at normal depth.
[[nodiscard]] std::optional<std::pair<double, double>> twoPointStart(const hydraulics::EventInputs& in,
                                                                     const std::vector<FieldReading>& stations);

}  // namespace tarvinel::fit_detail
