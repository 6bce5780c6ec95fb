// SPDX-License-Identifier: GPL-3.0-or-later
// A field sheet read from a file for the batch driver's fits: two columns
// of readings (as the field window reads them, core/reading_table.hpp), or
// the error line that says why not.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "model/field/field_fits.hpp"

namespace tarvinel {

// The readings of the sheet at `path`, or an "EReadError" line naming the
// file and the reason.
[[nodiscard]] std::variant<std::vector<FieldReading>, std::string> readFieldSheet(const std::string& path);

}  // namespace tarvinel
