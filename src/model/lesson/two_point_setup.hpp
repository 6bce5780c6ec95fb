// SPDX-License-Identifier: GPL-3.0-or-later
// The two-point method set up from the session, for the field window's page
// and the batch driver's `fit two-point` alike: the stations are L/2 and L
// with L as its box holds it (read as the tick reads it); Q0 and w are
// those given, or else the inflow inputs as typed; A0 is the one given, or
// else the flow area at the head at Manning's normal depth of that Q0 and w;
// TIE is the one given, or the steady rate from the outflow when one is
// given in its place (FAO 45, ch. 3), or 0.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/field/field_fits.hpp"
#include "model/lesson/session.hpp"
#include "model/parameters/form_port.hpp"

namespace tarvinel {

// What the user gives of a two-point fit.
struct TwoPointEntries {
    double tHalf = 0;            // advance time to L/2, min
    double tEnd = 0;             // advance time to L, min
    std::optional<double> Q0;    // inflow at the head, L/s
    std::optional<double> w;     // spacing of the furrows or width of the strip, m
    std::optional<double> A0;    // flow area at the head, m²
    std::optional<double> TIE;   // steady infiltration rate, mm/min
    std::optional<double> Qout;  // steady outflow, L/s: gives TIE in its place
};

struct TwoPointSetup {
    std::optional<TwoPointInputs> inputs;
    // The inflow inputs neither given nor found in the session, by the names
    // a script gives them ("Q0", "w", "A0"); L is not read while any is.
    std::vector<std::string> missing;
    std::string reason;  // the steady rate from the outflow refused, in Portuguese
    double L = 0;        // m, as read
};

// Q0 and A0 by their names in a script and on the page, w by the spacing's
// symbol in the parameter table.
[[nodiscard]] std::string twoPointInputName(ParameterId id);
inline constexpr const char* kHeadAreaName = "A0";

// The inputs of fitTwoPoint from `entries` and the session whose boxes
// `form` holds. Throws the error the tick raises when the box L cannot be
// read.
[[nodiscard]] TwoPointSetup twoPointSetup(const Session& session, const FormPort& form, const TwoPointEntries& entries);

}  // namespace tarvinel
