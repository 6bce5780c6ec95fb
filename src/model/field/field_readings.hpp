// SPDX-License-Identifier: GPL-3.0-or-later
// A field sheet as readings: the rows of a table read from a file, a paste
// or the cells of a table, and the depths of an infiltrometer read in
// centimetres brought to the millimetres every fit and every lesson file
// takes.
#pragma once

#include <cstdint>
#include <vector>

#include "core/reading_table.hpp"
#include "model/field/field_fits.hpp"

namespace tarvinel {

// The unit in which a class read the depths of its infiltrometer.
enum class DepthUnit : std::uint8_t { Millimetre, Centimetre };

// The rows of a table as readings, in order.
[[nodiscard]] std::vector<FieldReading> readingsOf(const ReadingTable& table);

// Infiltration readings (t min, Z in `unit`) with Z in mm: ten times the
// centimetres; the millimetres as they are. The times are untouched.
[[nodiscard]] std::vector<FieldReading> depthsInMillimetres(std::vector<FieldReading> readings, DepthUnit unit);

}  // namespace tarvinel
