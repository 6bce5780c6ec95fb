// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/parameters/parameter_table.hpp"

#include "core/number_format.hpp"
#include "core/text.hpp"

namespace tarvinel {

std::string defaultText(EditBox box)
{
    std::string_view written;
    if (const ParameterSpec* spec = parameterInBox(box)) written = spec->defaultText;
    if (const OutputSpec* spec = outputInBox(box)) written = spec->defaultText;
    std::string text;
    for (const char c : written) {
        if (c == '.') {
            appendUtf8(text, numberFormat().DecimalSeparator);
        } else {
            text += c;
        }
    }
    return text;
}

Lesson lessonOf(const SimState& s) noexcept
{
    Lesson lesson;
    lesson.mode = s.IrrigationMode;
    for (const ParameterSpec& spec : kParameters) lesson[spec.id] = s.*spec.field;
    return lesson;
}

}  // namespace tarvinel
