// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text.hpp"

#include <array>
#include <gtest/gtest.h>
#include <string>

namespace tarvinel {
namespace {

TEST(Utf8, AcceptsWellFormedTextOnly)
{
    struct Case {
        const char* name;
        std::string_view text;
        bool valid;
    };
    const std::array cases{
        Case{"empty", "", true},
        Case{"ascii", "INICIAR", true},
        Case{"two bytes", "NOVA SIMULA\xC3\x87\xC3\x83O", true},
        Case{"three bytes", "\xE2\x80\xAF", true},
        Case{"four bytes", "\xF0\x9F\x8C\xB1", true},
        Case{"highest code", "\xF4\x8F\xBF\xBF", true},
        Case{"stray continuation", "a\x80", false},
        Case{"truncated", "\xC3", false},
        Case{"truncated three", "\xE2\x80", false},
        Case{"overlong slash", "\xC0\xAF", false},
        Case{"overlong three", "\xE0\x80\xAF", false},
        Case{"surrogate", "\xED\xA0\x80", false},
        Case{"above U+10FFFF", "\xF4\x90\x80\x80", false},
        Case{"latin-1 cedilla", "SIMULA\xC7\xC3O", false},
        Case{"not a lead byte", "\xFF", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isValidUtf8(c.text), c.valid) << c.name;
}

TEST(Utf8, SingleCodePointTakesExactlyOneCharacter)
{
    struct Case {
        std::string_view text;
        std::optional<char32_t> code;
    };
    const std::array cases{
        Case{",", U','},
        Case{"\xD9\xAB", U'\u066B'},      // Arabic decimal separator
        Case{"\xE2\x80\xAF", U'\u202F'},  // narrow no-break space
        Case{"", std::nullopt},
        Case{",,", std::nullopt},
        Case{"\xC3", std::nullopt},
        Case{"\xC3\x87x", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(singleCodePoint(c.text), c.code) << c.text;
}

TEST(Utf8, EncodesEveryLengthAndDecodesBack)
{
    struct Case {
        char32_t code;
        std::string_view bytes;
    };
    const std::array cases{
        Case{U',', ","},
        Case{U'\u007F', "\x7F"},
        Case{U'\u0080', "\xC2\x80"},
        Case{U'\u066B', "\xD9\xAB"},  // Arabic decimal separator
        Case{U'\u07FF', "\xDF\xBF"},
        Case{U'\u0800', "\xE0\xA0\x80"},
        Case{U'\u202F', "\xE2\x80\xAF"},  // narrow no-break space
        Case{U'\uFFFF', "\xEF\xBF\xBF"},
        Case{U'\U00010000', "\xF0\x90\x80\x80"},
        Case{U'\U0010FFFF', "\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.code));
        EXPECT_EQ(utf8(c.code), c.bytes);
        std::string out = "x";
        appendUtf8(out, c.code);
        EXPECT_EQ(out, "x" + std::string(c.bytes));
        EXPECT_EQ(singleCodePoint(c.bytes), c.code);
    }
}

TEST(Utf8, SequenceLengthReadsTheLeadByteAlone)
{
    struct Case {
        unsigned char lead;
        std::size_t length;
    };
    const std::array cases{
        Case{'a', 1},  Case{0x7F, 1}, Case{0x80, 1},  // a stray continuation is stepped over alone
        Case{0xBF, 1}, Case{0xC0, 2}, Case{0xC3, 2}, Case{0xDF, 2}, Case{0xE0, 3},
        Case{0xEF, 3}, Case{0xF0, 4}, Case{0xF4, 4}, Case{0xFF, 4},
    };
    for (const Case& c : cases) EXPECT_EQ(sequenceLength(c.lead), c.length) << static_cast<unsigned>(c.lead);
}

TEST(DecimalDigits, IncrementCarriesToTheLeft)
{
    struct Case {
        const char* digits;
        const char* after;
        bool carriedOut;
    };
    const std::array
        cases{
            Case{"123", "124", false}, Case{"129", "130", false}, Case{"1999", "2000", false},
            Case{"099", "100", false}, Case{"999", "000", true},  Case{"9", "0", true},
            Case{"", "", true},  // no digit at all: the unit is carried straight out
        };
    for (const Case& c : cases) {
        std::string digits = c.digits;
        EXPECT_EQ(incrementDecimal(digits), c.carriedOut) << c.digits;
        EXPECT_EQ(digits, c.after) << c.digits;
    }
}

}  // namespace
}  // namespace tarvinel
