// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/form_port.hpp"

#include "core/number_format.hpp"
#include "core/text.hpp"
#include "model/lesson.hpp"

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

HeadlessForm::HeadlessForm(SimState& state) : state_(state) {}

std::string HeadlessForm::text(EditBox box) const
{
    const std::optional<std::string>& written = texts_[static_cast<std::size_t>(box)];
    return written ? *written : defaultText(box);
}

void HeadlessForm::setText(EditBox box, std::string_view text)
{
    texts_[static_cast<std::size_t>(box)] = std::string(text);
}

void HeadlessForm::checkModeButton(Irrigation mode)
{
    if (checked_ == mode) return;
    checked_ = mode;
    if (mode == Irrigation::Furrow) {
        RadioButton1Click(state_);
    } else {
        RadioButton2Click(state_);
    }
}

}  // namespace tarvinel
