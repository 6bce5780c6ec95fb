// SPDX-License-Identifier: GPL-3.0-or-later
// Text sizes that need no font, for the tests of the layouts: every
// character 7 pixels wide (a UTF-8 sequence counts once), every line 13
// pixels high, so that a test can work out by hand where a text stands.
#pragma once

#include <string_view>

#include "view/core/chart_layout.hpp"

namespace tarvinel::test_support {

class FixedMetrics final : public TextMetrics {
public:
    static constexpr int kCharWidth = 7;
    static constexpr int kLineHeight = 13;

    [[nodiscard]] int textWidth(std::string_view utf8) const override
    {
        int chars = 0;
        for (const char c : utf8)
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
        return kCharWidth * chars;
    }
    [[nodiscard]] int textHeight() const override { return kLineHeight; }
};

}  // namespace tarvinel::test_support
