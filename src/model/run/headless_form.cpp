// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/run/headless_form.hpp"

#include "model/parameters/parameter_table.hpp"
#include "model/run/simulator.hpp"

namespace tarvinel {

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
