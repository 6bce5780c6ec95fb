// SPDX-License-Identifier: GPL-3.0-or-later
// The batch driver's hydraulic fit:
//
//   fit hydraulic advance=FILE [runoff=VOLUME | outflow=FILE] [inflow=FILE] [recession=FILE]
//                 [fit=k,a | k,a,TIE | k,a,n] [apply]
//
// fits k and a (with TIE or Manning's n when `fit=` names them) so that
// the zero-inertia engine, run with the lesson's field, inflow and
// management inputs, advances as the readings of FILE (distance m, time
// min) say; the runoff volume (m3, a point or a comma) or the outflow of
// a second sheet (time min, flow L/s), and the times the water left the
// stations of a recession sheet (distance m, time min), join the advance
// when given; an inflow sheet (time min, flow L/s measured at the head)
// replaces the lesson's Q0, cutback and surge (model/lesson/
// hydraulic_fit.hpp). It prints one line
//
//   {"fit": {"kind": "hydraulic", "k": .., "a": .., "TIE": .., "manning": .., "rmse": .., "relativeRmse": ..,
//            "residuals": [[x, min], ...], "simulations": N, "iterations": N, "warnings": [...]}}
//
// with "recessionRmse" and "recessionResiduals" after "residuals" when a
// recession sheet was given, and "runoff" (m3, simulated) when a volume or
// an outflow sheet was;
// or {"fit": {"kind": "hydraulic", "reason": "..."}} when it cannot fit;
// with `apply`, k, a and TIE go into their boxes (and n into the inflow
// input `manning`) as typing would. A sheet that cannot be read prints an
// error line (EReadError) instead.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

#include "model/lesson/hydraulic_fit.hpp"
#include "model/lesson/session.hpp"
#include "model/parameters/form_port.hpp"

namespace tarvinel {

struct HydraulicFitCommand {
    std::string advance;                 // the advance sheet
    std::optional<double> runoffVolume;  // m3
    std::string outflow;                 // the outflow sheet, or empty
    std::string inflow;                  // the inflow sheet, or empty
    std::string recession;               // the recession sheet, or empty
    HydraulicFitParameters fitted = HydraulicFitParameters::KA;
    bool apply = false;
    friend bool operator==(const HydraulicFitCommand&, const HydraulicFitCommand&) = default;
};

// The words after "fit hydraulic", or why they cannot be read (English, as
// the script's other messages).
[[nodiscard]] std::variant<HydraulicFitCommand, std::string> parseHydraulicFit(std::string_view args);

// The fit's line.
[[nodiscard]] std::string hydraulicFitLine(const HydraulicFitResult& fit);
[[nodiscard]] std::string hydraulicFitReasonLine(std::string_view reason);

// Runs the command on the session whose boxes `form` holds and prints its
// line (and writes the boxes when asked).
void runHydraulicFit(const HydraulicFitCommand& command, Session& session, FormPort& form, Irrigation mode,
                     std::ostream& out);

}  // namespace tarvinel
