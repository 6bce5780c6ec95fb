// SPDX-License-Identifier: GPL-3.0-or-later
// The warning a lesson opens with when the simulation would refuse its
// numbers. A file may hold numbers that read well (L = -300 is a number)
// but that the tick cannot run with; the lesson still opens, as the boxes
// would take the same numbers typed, and the warning says which of them the
// tick refuses, in Portuguese, before a class presses INICIAR.
//
// Which numbers: the lesson is opened on a session of its own and its first
// tick run, as INICIAR would run it. When that tick fails, each simulation
// parameter that differs from the value the window opens with is tried
// alone among those values: a number with which that tick fails too is
// named. When none fails alone, each is in turn put back to the window's
// value, the others kept, and one whose putting back lets the tick run is
// named. When neither names one, the warning gives the tick's error.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/lesson/lesson_file.hpp"

namespace tarvinel {

struct LessonRefusal {
    std::vector<ParameterId> parameters;  // the numbers the tick refuses, in the table's order
    std::string error;                    // the first tick's error message
};

// Whether the first tick of `values` fails, and for which of its numbers;
// empty when it runs through. Never throws.
[[nodiscard]] std::optional<LessonRefusal> refusedNumbers(const LessonValues& values) noexcept;

// The warning for the lesson file `fileName`, its numbers written in the
// number format in force: "A aula 'x.tarvinel' abriu, mas a simulação
// recusa L = -300: ..."; empty when the tick takes them.
[[nodiscard]] std::optional<std::string> refusedNumbersWarning(const LessonValues& values, std::string_view fileName);

}  // namespace tarvinel
