// SPDX-License-Identifier: GPL-3.0-or-later
// Where the water went: the water balance of one furrow or border strip,
// from the inflow Q0 and the width w it waters, and the infiltrated profile
// the evaluation judged (FAO Irrigation and Drainage Paper 45, chapter 4.2;
// W. R. Walker and G. V. Skogerboe, "Surface irrigation: theory and
// practice", 1987; USDA NEH Part 623, chapter 4).
//
// Depths are millimetres over the field, so the volume a depth stands for is
// the depth times the width w and the length L. With Z the mean infiltrated
// depth and DP the mean deep percolation of the evaluation (the stations 1
// to floor(L) of the same profile), volumes in m3:
//
//   applied          V_in  = Q0 60 min(Clock, Ti) / 1000   (Q0 in L/s, times in min)
//   infiltrated      V_inf = Z w L / 1000
//   deep percolation V_dp  = DP w L / 1000
//   stored           V_st  = V_inf - V_dp                  (in the root zone)
//   runoff           V_ro  = V_in - V_inf                  (free-draining tail, once Clock >= Tr)
//
//   application efficiency   Ea  = V_st / V_in
//   deep-percolation ratio   DPR = V_dp / V_in
//   tailwater ratio          TWR = V_ro / V_in,      Ea + DPR + TWR = 1
//
// During the run V_in - V_inf is the water applied and not yet soaked in:
// on the surface, or already run off the tail; Ea and DPR are the shares of
// the water applied so far, and there is no runoff nor TWR until the run has
// ended. When V_inf exceeds V_in the advance typed (p, r) soaks in more
// water than the inflow delivers: the balance says so, with the inflow that
// would balance it (volume_balance.hpp), and shows no runoff and no ratios
// rather than a negative runoff.
//
// Plain double arithmetic; nothing here raises an error or feeds back into
// the simulation. A volume that cannot be formed is empty.
#pragma once

#include <optional>
#include <string>

#include "core/number_format.hpp"
#include "model/judging/evaluation.hpp"

namespace tarvinel {

// What the balance reads besides the evaluation's figures: the tick's
// length, cut-off and clock, and the inflow inputs.
struct BalanceInputs {
    double L = 0;        // m
    double Ti = 0;       // inflow cut-off, min
    double Clock = 0;    // min, of the profile judged
    bool ended = false;  // Clock >= Tr: all water has left the surface
    double Q0 = 0;       // L/s
    double spacing = 0;  // w, m
    friend bool operator==(const BalanceInputs&, const BalanceInputs&) = default;
};

struct WaterBalance {
    bool final = false;                           // the run had ended: what is not infiltrated ran off
    std::optional<double> applied;                // V_in, m3
    std::optional<double> infiltrated;            // V_inf, m3
    std::optional<double> stored;                 // V_st, m3
    std::optional<double> deepPercolation;        // V_dp, m3
    std::optional<double> notInfiltrated;         // V_in - V_inf, m3: on the surface or run off; the runoff once final
    std::optional<double> runoff;                 // V_ro, m3, once final
    std::optional<double> applicationEfficiency;  // Ea, fraction of V_in
    std::optional<double> deepPercolationRatio;   // DPR, fraction of V_in
    std::optional<double> tailwaterRatio;         // TWR, fraction of V_in, once final
    std::optional<double> balancingInflow;        // L/s: the inflow the typed advance needs
    bool inconsistent = false;                    // V_inf > V_in
    std::string reason;  // Portuguese: what could not be formed, and why; empty when all went well
    friend bool operator==(const WaterBalance&, const WaterBalance&) = default;
};

// The balance of the profile judged by `figures`. `balancingInflow` is
// carried into the result (and named by the reason when the balance is
// inconsistent); `format` writes the reason's numbers.
[[nodiscard]] WaterBalance waterBalance(const ProfileFigures& figures, const BalanceInputs& inputs,
                                        std::optional<double> balancingInflow, const NumberFormat& format);

// What the balance of a computed event reads besides the evaluation's
// figures: the water that came in, ran off the tail and still stands on the
// surface, as the engine measured them.
struct EventBalanceInputs {
    double L = 0;        // m
    double spacing = 0;  // w, m
    double applied = 0;  // V_in, m3, into the head
    double runoff = 0;   // V_ro, m3, out of the tail
    double surface = 0;  // m3, still on the surface at the end (ponded behind a blocked tail)
    friend bool operator==(const EventBalanceInputs&, const EventBalanceInputs&) = default;
};

// The balance of a computed event: V_inf, V_dp and V_st from the figures as
// above, the applied water and the runoff as measured (not V_in - V_inf),
// Ea = V_st / V_in, DPR = V_dp / V_in, TWR = V_ro / V_in; notInfiltrated is
// V_in - V_inf, the runoff and the water left on the surface. Ea + DPR + TWR
// falls short of 1 by the surface water's share and by the difference
// between the profile at whole metres and the engine's own volume. Always
// final; `balancingInflow` empty; nothing when V_in is not above zero.
[[nodiscard]] WaterBalance waterBalance(const ProfileFigures& figures, const EventBalanceInputs& inputs);

}  // namespace tarvinel
