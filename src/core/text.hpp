// SPDX-License-Identifier: GPL-3.0-or-later
// Plain text helpers shared by the conversions, the axis labels, the error
// report and the batch driver: UTF-8 encoding and decoding, and the carry
// of a decimal rounding. Texts are UTF-8 byte strings throughout.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarvinel {

// --- UTF-8 -------------------------------------------------------------------

// Appends the UTF-8 bytes of one code point (a decimal separator may lie
// beyond ASCII, as U+066B, the Arabic decimal separator, does).
void appendUtf8(std::string& out, char32_t c);
// The UTF-8 bytes of one code point.
[[nodiscard]] std::string utf8(char32_t c);

struct CodePoint {
    char32_t code = 0;
    std::size_t length = 0;  // bytes taken, 1 to 4
};

// The code point whose encoding starts at text[at], or nothing when the bytes
// there are not a well-formed UTF-8 sequence: a stray continuation byte, a
// truncated sequence, an overlong form, a surrogate or a code above U+10FFFF.
[[nodiscard]] std::optional<CodePoint> decodeAt(std::string_view text, std::size_t at) noexcept;

[[nodiscard]] bool isValidUtf8(std::string_view text) noexcept;

// The one code point that the text spells, or nothing when it is empty,
// malformed or longer than one code point.
[[nodiscard]] std::optional<char32_t> singleCodePoint(std::string_view text) noexcept;

// The length in bytes that a sequence starting with `lead` claims, read from
// the lead byte alone and without checking the rest: 4 from 0xF0 up, 3 from
// 0xE0, 2 from 0xC0, otherwise 1. For stepping through a text character by
// character where a malformed byte only needs to be stepped over.
[[nodiscard]] std::size_t sequenceLength(unsigned char lead) noexcept;

// --- Decimal digits ------------------------------------------------------------

// Adds one unit in the last place to a string of decimal digits ('0' to
// '9'), carrying to the left: the round-up of a decimal rounding. Returns
// true when the carry runs out of the front, every digit having been a 9
// (they are all '0' now, and the caller puts a '1' before them or shifts
// the decimal exponent).
bool incrementDecimal(std::span<char> digits) noexcept;

}  // namespace tarvinel
