// SPDX-License-Identifier: GPL-3.0-or-later
// The form without a window, for the headless driver and the tests: it
// runs the same handlers as the main window.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/parameters/form_port.hpp"
#include "model/parameters/sim_state.hpp"

namespace tarvinel {

// The form without a window: plain texts, a flag for the timer and the
// checked button. It starts as the layout leaves the window before start-up:
// the default texts, the timer enabled, neither mode button checked. A box
// that nothing has written yet holds its default text in the number format
// in force when it is read, so that a driver or a test may choose the format
// after building the form and before the start-up reads the boxes.
class HeadlessForm final : public FormPort {
public:
    explicit HeadlessForm(SimState& state);

    [[nodiscard]] std::string text(EditBox box) const override;
    void setText(EditBox box, std::string_view text) override;
    [[nodiscard]] bool timerEnabled() const override { return timerEnabled_; }
    void setTimerEnabled(bool enabled) override { timerEnabled_ = enabled; }
    void checkModeButton(Irrigation mode) override;

    // The checked mode button, if any.
    [[nodiscard]] std::optional<Irrigation> checkedMode() const noexcept { return checked_; }

private:
    SimState& state_;
    std::array<std::optional<std::string>, kEditBoxCount> texts_;  // empty: never written
    bool timerEnabled_ = true;
    std::optional<Irrigation> checked_;
};

}  // namespace tarvinel
