// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text.hpp"

#include <cstdint>

namespace tarvinel {

namespace {

bool isContinuation(unsigned char c) noexcept { return (c & 0xC0) == 0x80; }

char byte(std::uint32_t bits) noexcept { return static_cast<char>(static_cast<unsigned char>(bits)); }

}  // namespace

void appendUtf8(std::string& out, char32_t c)
{
    const auto u = static_cast<std::uint32_t>(c);
    if (u < 0x80) {
        out.push_back(byte(u));
    } else if (u < 0x800) {
        out.push_back(byte(0xC0 | (u >> 6)));
        out.push_back(byte(0x80 | (u & 0x3F)));
    } else if (u < 0x10000) {
        out.push_back(byte(0xE0 | (u >> 12)));
        out.push_back(byte(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(byte(0x80 | (u & 0x3F)));
    } else {
        out.push_back(byte(0xF0 | (u >> 18)));
        out.push_back(byte(0x80 | ((u >> 12) & 0x3F)));
        out.push_back(byte(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(byte(0x80 | (u & 0x3F)));
    }
}

std::string utf8(char32_t c)
{
    std::string out;
    appendUtf8(out, c);
    return out;
}

std::optional<CodePoint> decodeAt(std::string_view text, std::size_t at) noexcept
{
    if (at >= text.size()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return CodePoint{lead, 1};

    std::size_t length = 0;
    char32_t code = 0;
    char32_t smallest = 0;  // below it the form is overlong
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1Fu;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0Fu;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07u;
        smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() - at < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[at + i]);
        if (!isContinuation(c)) return std::nullopt;
        code = (code << 6) | (c & 0x3Fu);
    }
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    return CodePoint{code, length};
}

bool isValidUtf8(std::string_view text) noexcept
{
    for (std::size_t i = 0; i < text.size();) {
        const auto decoded = decodeAt(text, i);
        if (!decoded) return false;
        i += decoded->length;
    }
    return true;
}

std::optional<char32_t> singleCodePoint(std::string_view text) noexcept
{
    const auto decoded = decodeAt(text, 0);
    if (!decoded || decoded->length != text.size()) return std::nullopt;
    return decoded->code;
}

std::size_t sequenceLength(unsigned char lead) noexcept
{
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

bool incrementDecimal(std::span<char> digits) noexcept
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    return true;
}

}  // namespace tarvinel
