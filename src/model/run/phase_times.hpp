// SPDX-License-Identifier: GPL-3.0-or-later
// The advance of the water front and the three phase times of an irrigation:
//
//   Ti  inflow cut-off
//   Td  depletion: the water has left the head of the run
//   Tr  end of recession: the water has left the whole run
//
// In furrow mode the recession takes (L / 80)^(2/3) minutes whatever the soil.
// In border mode it depends on the mean infiltration rate of the run, and Td
// is found by a fixed-point iteration (the depletion iteration); when the
// head would then receive less than IRN, the head is kept under water for
// exactly ReqTime instead (the fallback).
#pragma once

#include <cstdint>

#include "model/parameters/sim_state.hpp"

namespace tarvinel {

// Bounds on the two loops that nothing else ends. A search of 300,000 steps
// of 0.05 min reaches more than ten days of infiltration, so that any
// ordinary requirement is found within one tick (2000 mm on the default
// soil takes about 113,000 steps, a bare Kostiakov curve, TIE = 0, 38,808);
// the depletion iteration settles in a few dozen passes. Reaching a bound
// raises ELimitExceeded and ends the tick, which even then returns within
// about 20 ms, well inside the timer's 50 ms period.
inline constexpr std::int32_t kMaxSearchSteps = 300000;
inline constexpr std::int32_t kMaxDepletionPasses = 5000;

// FrontPos := p * Clock^r; AdvanceTime := (L / p)^(1 / r).
void UpdateAdvance(SimState& s);

// Steps the search for ReqTime on from where the last call left it (from 0
// when k, a, TIE or IRN differ from those it last ran with), then derives
// Tr, Td and Ti by the rule of the current mode. Expects the
// parameters re-read and AdvanceTime computed by UpdateAdvance in the same tick.
void UpdatePhaseTimes(SimState& s);

}  // namespace tarvinel
