// SPDX-License-Identifier: GPL-3.0-or-later
// A control of the window by its object name, for the window's tests; a
// name that no control has ends the test with an exception that says so.
#pragma once

#include <QWidget>
#include <stdexcept>
#include <string>

namespace tarvinel::test_support {

template <class W>
W& namedChild(const QWidget& window, const char* name)
{
    auto* widget = window.findChild<W*>(name);
    if (widget == nullptr) throw std::runtime_error(std::string("no ") + name);
    return *widget;
}

}  // namespace tarvinel::test_support
