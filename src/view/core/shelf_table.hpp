// SPDX-License-Identifier: GPL-3.0-or-later
// The runs kept side by side as the window's table and the report read
// them: a column a run, headed by its name; a row for how it was computed,
// its mode, every figure of the evaluation (the panel's labels and texts)
// and every line of the water balance (the balance window's) but the one
// that repeats a figure, an em dash
// where a value cannot be formed.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/number_format.hpp"
#include "model/judging/kept_shelf.hpp"

namespace tarvinel {

struct ShelfTable {
    std::vector<std::string> columns;             // the runs' names
    std::vector<std::string> rows;                // the rows' labels
    std::vector<std::vector<std::string>> cells;  // [row][column]
};

[[nodiscard]] ShelfTable shelfTable(std::span<const ShelvedRun> runs, const NumberFormat& format);

}  // namespace tarvinel
