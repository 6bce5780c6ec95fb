// SPDX-License-Identifier: GPL-3.0-or-later
// The runs kept side by side as a table for a spreadsheet: one row a run,
// with its name, its kind ("typed" or "event"), its mode, every figure of
// the evaluation under its key (evaluation.hpp; fractions as fractions,
// depths in mm) and the water balance (volumes in m3, ratios as
// fractions):
//
//   name;kind;mode;meanDepth;...;cutoffRatio;applied;infiltrated;stored;deepPercolation;notInfiltrated;runoff;
//   applicationEfficiency;deepPercolationRatio;tailwaterRatio;balancingInflow
//
// Written as the depth profile's CSV is (profile_table.hpp): a UTF-8
// byte-order mark, the fields separated by ";" where the decimal separator
// is a comma and by "," otherwise, each number in its shortest form that
// reads back to the same double with the format's decimal separator, an
// empty field where a value cannot be formed, lines ending in LF. A name is
// always quoted, a quote in it doubled, so that any name reads back.
#pragma once

#include <span>
#include <string>

#include "core/number_format.hpp"
#include "model/judging/kept_shelf.hpp"

namespace tarvinel {

[[nodiscard]] std::string shelfCsv(std::span<const ShelvedRun> runs, const NumberFormat& format);

}  // namespace tarvinel
