// SPDX-License-Identifier: GPL-3.0-or-later
// The runs kept side by side written to a CSV file (kept_shelf_csv.hpp), as
// the lesson's other files are written: to a temporary file beside it,
// renamed over it only when complete, so that it is written whole or not
// at all; a failure raises ExportError with the file's name and the reason.
#pragma once

#include <span>
#include <string>

#include "core/export_format.hpp"
#include "core/number_format.hpp"
#include "model/judging/kept_shelf.hpp"

namespace tarvinel {

void writeShelfCsv(std::span<const ShelvedRun> runs, const std::string& path, const NumberFormat& format);

}  // namespace tarvinel
