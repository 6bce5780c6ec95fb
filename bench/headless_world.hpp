// SPDX-License-Identifier: GPL-3.0-or-later
// A headless session for the benchmarks and the soak, under the decimal
// comma that the layout's default texts are written with.
#pragma once

#include <initializer_list>
#include <utility>

#include "core/number_format.hpp"
#include "model/lesson/session.hpp"

namespace tarvinel::bench {

struct HeadlessWorld : HeadlessSession {
    HeadlessWorld() { numberFormat() = NumberFormat{U',', U'.'}; }

    // Types the texts into their boxes, then starts the window up and runs
    // "INICIAR".
    void startWith(std::initializer_list<std::pair<EditBox, const char*>> texts)
    {
        for (const auto& [box, text] : texts) form.setText(box, text);
        simulator.FormCreate();
        simulator.Button1Click();
    }
};

}  // namespace tarvinel::bench
