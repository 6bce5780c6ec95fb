// SPDX-License-Identifier: GPL-3.0-or-later
// The axis ticker: how many labels fit along an axis, the step between
// them and the text of each, as plain functions of numbers.
#pragma once

#include <string>

#include "core/number_format.hpp"

namespace tarvinel {

// How many labels fit along an axis `axisLengthPx` long when the largest is
// `largestLabelPx` in the axis's direction (its width on the horizontal
// axis, its height on the vertical one), each kept 10 % of its size apart.
[[nodiscard]] int labelsThatFit(int axisLengthPx, int largestLabelPx) noexcept;

// The step between labels: from the axis Increment 1 up through 2, 5, 10,
// 20, 50, ... until the range divided by the step, rounded, is no more than
// the number that fit.
[[nodiscard]] double labelStep(double range, int labelsFit) noexcept;

// The label text of a value, "#,##0.###": thousands grouped with the
// ThousandSeparator, at most three decimals after the DecimalSeparator
// (halves rounded away from zero on the value's 15 significant digits),
// trailing zeros dropped, no "-" on a value that rounds to zero. UTF-8.
[[nodiscard]] std::string formatAxisLabel(double value, const NumberFormat& format);
// The same with the process-wide number format, read at this call.
[[nodiscard]] std::string formatAxisLabel(double value);

}  // namespace tarvinel
