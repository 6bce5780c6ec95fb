// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of a text, for the tests that read what a program printed or
// wrote line by line.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace tarvinel::test_support {

// The lines of `text` without their line ends; a last line without one
// counts too.
inline std::vector<std::string> textLines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

}  // namespace tarvinel::test_support
