// SPDX-License-Identifier: GPL-3.0-or-later
// What the lesson file's reader and its field sheets share: the refusal
// of a file and the checks of the sheets' JSON. Included by the lesson
// format's own files alone.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace tarvinel::lesson_detail {

using Json = nlohmann::json;

// Raises LessonFileError: the file named cannot be opened, for `what`.
[[noreturn]] void refuse(std::string_view fileName, const std::string& what);

// A field sheet: a list of readings, each a list of two finite numbers.
void checkSheet(std::string_view fileName, const Json& rows, const std::string& pointer);

// The settings of the fit by simulation: the volume run off, a finite
// number not below 0; the parameters fitted, by their names.
void checkHydraulicSettings(std::string_view fileName, const Json& readings, const std::string& pointer);

}  // namespace tarvinel::lesson_detail
