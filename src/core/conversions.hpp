// SPDX-License-Identifier: GPL-3.0-or-later
// The conversions between the text of the edit boxes and numbers. Each takes
// the number format it works under; the overload without one reads the
// process-wide format (number_format.hpp) at the call. Texts are UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/number_format.hpp"
#include "numeric/real.hpp"

namespace tarvinel {

// Reads a decimal number with the format's DecimalSeparator: spaces, a sign,
// digits with an optional decimal part, an optional exponent, spaces. The
// result has a 64-bit significand; storing it into a double can overflow.
// A refused text raises EConvertError "'<text>' is not a valid floating
// point value".
[[nodiscard]] Real StrToFloat(std::string_view text, const NumberFormat& format);
[[nodiscard]] Real StrToFloat(std::string_view text);

// Reads a 32-bit signed integer, decimal or hexadecimal ("$", "x", "0x").
// A refused text raises EConvertError "''<text>'' is not a valid integer value".
[[nodiscard]] std::int32_t StrToInt(std::string_view text);

// General format with at most 15 significant digits and the format's
// DecimalSeparator, as the output boxes show a value.
[[nodiscard]] std::string FloatToStr(long double value, const NumberFormat& format);
[[nodiscard]] std::string FloatToStr(long double value);
// The same into `out`, whose storage is reused: the tick writes its boxes
// without allocating.
void FloatToStr(long double value, std::string& out, const NumberFormat& format);
void FloatToStr(long double value, std::string& out);

// The text of `value` with `decimals` digits after the format's decimal
// mark ("1,25" for 1.25 and 2 decimals, "0,80"); a value that rounds to zero
// has no minus sign. Beyond 10^15 in magnitude, or not finite, the general
// form of FloatToStr. For the texts of the water balance.
[[nodiscard]] std::string decimalText(double value, int decimals, const NumberFormat& format);
// `value` to `digits` significant digits (1 to 15), as a person types a
// number into a box: no exponent, no zeros after the last significant
// digit, the format's decimal mark ("31,27", "0,6412", "300"). Beyond 10^15
// in magnitude, or not finite, the general form of FloatToStr.
[[nodiscard]] std::string typedText(double value, int digits, const NumberFormat& format);

// `value` rounded to `digits` significant digits (1 to 17) in decimal, as
// printf's "%.*g" rounds it, whatever the C library's locale: the digits
// are written and read back by std::to_chars and std::from_chars, which
// know no locale. Not finite values come back as they are.
[[nodiscard]] double roundedToSignificant(double value, int digits) noexcept;
// The same digits as a text with the format's decimal mark, in "%g"'s
// general form ("3,74735", "1,5e-07"): for the numbers of a message.
[[nodiscard]] std::string significantText(double value, int digits, const NumberFormat& format);

// The nearest integer, ties to even; EInvalidOp outside the 64-bit range.
[[nodiscard]] std::int64_t Round(long double value);

}  // namespace tarvinel
