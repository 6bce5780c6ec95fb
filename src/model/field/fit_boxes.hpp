// SPDX-License-Identifier: GPL-3.0-or-later
// Fitted values into the parameter boxes, as a user would type them: each
// value rounded to six significant digits (more than any field reading
// carries) and written by FloatToStr with the boxes' number format, so
// that "5,49812" stands in the box under a decimal comma and "5.49812"
// under a point. The boxes are only written: the next tick reads them as
// it reads anything typed, and nothing of the fit reaches the model
// otherwise.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/number_format.hpp"
#include "model/field/field_fits.hpp"
#include "model/parameters/form_port.hpp"

namespace tarvinel {

struct BoxText {
    EditBox box;
    std::string text;
    friend bool operator==(const BoxText&, const BoxText&) = default;
};

// The digits a fitted value keeps in its box.
inline constexpr int kFittedDigits = 6;
// The text a fitted value is written as: rounded to kFittedDigits
// significant digits, in the format's decimal mark, whatever the C
// library's locale.
[[nodiscard]] std::string fittedText(double value, const NumberFormat& format);

// The boxes each fit fills: Kostiakov k, a and TIE = 0 (its curve has no
// steady term, and the box's old TIE would add one); Kostiakov-Lewis k, a,
// TIE; the advance p, r; the two-point method p, r, k, a, TIE.
[[nodiscard]] std::vector<BoxText> boxTexts(const KostiakovFit& fit, const NumberFormat& format);
[[nodiscard]] std::vector<BoxText> boxTexts(const KostiakovLewisFit& fit, const NumberFormat& format);
[[nodiscard]] std::vector<BoxText> boxTexts(const AdvanceFit& fit, const NumberFormat& format);
[[nodiscard]] std::vector<BoxText> boxTexts(const TwoPointFit& fit, const NumberFormat& format);

// Writes the texts into their boxes and returns what the boxes held
// before, in the same order: writing those back is the undo.
std::vector<BoxText> writeBoxTexts(FormPort& form, std::span<const BoxText> texts);

}  // namespace tarvinel
