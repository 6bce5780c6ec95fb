// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/form_port.hpp"

#include "model/lesson.hpp"

namespace tarvinel {

std::string_view defaultText(EditBox box) noexcept
{
    if (const ParameterSpec* spec = parameterInBox(box)) return spec->defaultText;
    if (const OutputSpec* spec = outputInBox(box)) return spec->defaultText;
    return "";
}

HeadlessForm::HeadlessForm(SimState& state) : state_(state)
{
    for (std::size_t i = 0; i < kEditBoxCount; ++i) texts_[i] = defaultText(static_cast<EditBox>(i));
}

std::string HeadlessForm::text(EditBox box) const { return texts_[static_cast<std::size_t>(box)]; }

void HeadlessForm::setText(EditBox box, std::string_view text) { texts_[static_cast<std::size_t>(box)] = text; }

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
