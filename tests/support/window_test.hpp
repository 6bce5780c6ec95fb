// SPDX-License-Identifier: GPL-3.0-or-later
// The window as the window's tests drive it: a main window over a core of
// its own, built and started up under the Brazilian number format of its
// default texts, its error reports collected instead of shown in a box.
// Ticks are run directly, one handler call each, as the timer would.
#pragma once

#include <exception>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/main_window.hpp"
#include "core/number_format.hpp"
#include "model/lesson/session.hpp"
#include "support/named_child.hpp"

namespace tarvinel::test_support {

// Sets the Brazilian number format as it is built: a member declared
// before the window, so that the window's boxes get their default texts
// with a decimal comma.
struct CommaFormat {
    CommaFormat() { numberFormat() = NumberFormat{U',', U'.'}; }
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        numberFormat() = NumberFormat{U',', U'.'};
        window.create();
    }
    void TearDown() override { numberFormat() = NumberFormat{}; }

    // A control by its object name; a name that no control has ends the test.
    template <class W>
    W& find(const char* name)
    {
        return namedChild<W>(window, name);
    }
    // Up to `n` ticks, while the timer is on.
    void ticks(int n)
    {
        for (int i = 0; i < n && window.timerEnabled(); ++i) window.runTick();
    }

    CommaFormat commaFormat;
    SimulationCore core;
    std::vector<std::string> reports;  // what the error box would have shown, in order
    MainWindow window{core, [this](const std::exception& e) { reports.emplace_back(e.what()); }};
};

}  // namespace tarvinel::test_support
