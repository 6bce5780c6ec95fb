// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/lesson.hpp"

namespace tarvinel {

Lesson lessonOf(const SimState& s) noexcept
{
    Lesson lesson;
    lesson.mode = s.IrrigationMode;
    for (const ParameterSpec& spec : kParameters) lesson[spec.id] = s.*spec.field;
    return lesson;
}

}  // namespace tarvinel
