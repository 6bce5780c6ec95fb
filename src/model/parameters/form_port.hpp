// SPDX-License-Identifier: GPL-3.0-or-later
// What the handlers touch of the window, and nothing more: the texts of the
// edit boxes, the enabled flag of the timer and the two mode buttons. The
// main window implements it with widgets; HeadlessForm (below) with plain
// values, for the headless driver and the tests. Both run the same handlers.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/parameters/sim_state.hpp"

namespace tarvinel {

// The edit boxes of the window. Edit1 to Edit8 hold the parameters
// (r, L, IRN, k, a, TIE, p, v); Edit9 to Edit12 show the clock and the
// phase times (tempo, Ti, Tr, Td).
enum class EditBox { Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12 };
inline constexpr std::size_t kEditBoxCount = 12;

// Which box holds which parameter, and which shows which output.
inline constexpr EditBox kBoxR = EditBox::Edit1;      // advance exponent r
inline constexpr EditBox kBoxL = EditBox::Edit2;      // length of the run L, m
inline constexpr EditBox kBoxIRN = EditBox::Edit3;    // net irrigation requirement IRN, mm
inline constexpr EditBox kBoxK = EditBox::Edit4;      // Kostiakov-Lewis coefficient k
inline constexpr EditBox kBoxA = EditBox::Edit5;      // Kostiakov-Lewis exponent a
inline constexpr EditBox kBoxTIE = EditBox::Edit6;    // steady infiltration rate TIE
inline constexpr EditBox kBoxP = EditBox::Edit7;      // advance coefficient p
inline constexpr EditBox kBoxV = EditBox::Edit8;      // simulation speed v, %
inline constexpr EditBox kBoxTempo = EditBox::Edit9;  // the clock, whole minutes
inline constexpr EditBox kBoxTi = EditBox::Edit10;    // cut-off time Ti
inline constexpr EditBox kBoxTr = EditBox::Edit11;    // end of recession Tr
inline constexpr EditBox kBoxTd = EditBox::Edit12;    // depletion time Td
// The eight parameter boxes are Edit1 to Edit8, the first eight of EditBox.
inline constexpr std::size_t kParameterBoxCount = 8;

class FormPort {
public:
    FormPort() = default;
    FormPort(const FormPort&) = delete;
    FormPort& operator=(const FormPort&) = delete;
    virtual ~FormPort() = default;

    [[nodiscard]] virtual std::string text(EditBox box) const = 0;
    virtual void setText(EditBox box, std::string_view text) = 0;

    [[nodiscard]] virtual bool timerEnabled() const = 0;
    // Enabling an enabled timer or disabling a disabled one changes nothing;
    // a timer that cannot start raises EOutOfResources.
    virtual void setTimerEnabled(bool enabled) = 0;

    // Checks the mode button of `mode` ("Sulco" for Furrow, "Faixa" for
    // Border) and unchecks the other; when the button was not checked before,
    // its click handler runs once.
    virtual void checkModeButton(Irrigation mode) = 0;
};

}  // namespace tarvinel
