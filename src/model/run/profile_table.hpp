// SPDX-License-Identifier: GPL-3.0-or-later
// The depth profile as a table, for a lesson's spreadsheet: one row for
// every station the sweep visited inside the run (every point of the
// infiltrated profile at x <= L; the station the sweep takes beyond the
// run's end, 301 when L is 300, is left out), with the times that made its
// depth.
//
//   station      x, m
//   advance      the time the advance front reached x, (x / p)^(1 / r), min
//   recession    the time the recession front reaches x, Td + (x /
//                RecessionCoef)^(1 / RecessionExp), min; empty while the
//                clock is before Td and the recession has not begun
//   opportunity  how long water has stood at x so far: from the advance to
//                the earlier of the recession and the clock, never
//                negative, min
//   depth        the infiltrated depth at x, mm
//   depthMinusIRN  depth - IRN, mm: a surplus that percolates below the
//                root zone, or a deficit when negative
//
// The times are the fronts' own (model/fronts.hpp), in the model's arithmetic
// stored into doubles, from what the state holds; they never raise the
// model's errors: a time that cannot be formed is empty. The depths are the
// profile's own numbers, unchanged.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/run/profile.hpp"
#include "core/number_format.hpp"
#include "model/parameters/sim_state.hpp"

namespace tarvinel {

struct ProfileRow {
    double station = 0;                 // m
    std::optional<double> advance;      // min
    std::optional<double> recession;    // min
    std::optional<double> opportunity;  // min
    double depth = 0;                   // mm
    double depthMinusIRN = 0;           // mm
};

// The rows of `profile` up to L, with the state's fronts, Clock and IRN,
// into `rows` (its storage reused).
void profileRows(const SimState& s, const Profile& profile, std::vector<ProfileRow>& rows);

// The profile as CSV text: a UTF-8 byte-order mark, so that a spreadsheet
// on Windows reads the accents of the header as UTF-8 rather than its
// regional code page; a header row, then one row per station, each
// number in its shortest form that reads back to the same double, with the
// decimal separator of `format`. The fields are separated by ";" where the
// decimal separator is a comma, as spreadsheets in such a locale expect,
// and by "," otherwise; an empty time is an empty field. Lines end in LF.
[[nodiscard]] std::string profileCsv(const SimState& s, const Profile& profile, const NumberFormat& format);

// The field separator that goes with a decimal separator.
[[nodiscard]] char csvFieldSeparator(const NumberFormat& format) noexcept;

}  // namespace tarvinel
