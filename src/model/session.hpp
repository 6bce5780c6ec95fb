// SPDX-License-Identifier: GPL-3.0-or-later
// The simulation as a whole: the one SimState and the chart the handlers
// draw on (SimulationCore), and, for running without a window, that core
// with a headless form and the handlers (HeadlessSession). The window keeps
// a SimulationCore and is its own form; the batch driver, the benchmarks,
// the soak, the fuzzer and the tests run a HeadlessSession.
#pragma once

#include "model/chart.hpp"
#include "model/form_port.hpp"
#include "model/sim_state.hpp"
#include "model/simulator.hpp"

namespace tarvinel {

// The state of one simulation and its chart. Neither can be copied: the
// handlers and the painted chart keep references to them.
struct SimulationCore {
    SimState state;
    Chart chart;
};

// The window without widgets: the core, a form of plain values that starts
// as the layout leaves the window (the default texts, the timer enabled, no
// mode button checked) and the very handlers the window runs. Nothing runs
// until the caller runs the start-up, `simulator.FormCreate()`.
struct HeadlessSession : SimulationCore {
    HeadlessSession() = default;
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    // Lets `periods` periods of the timer pass; each runs a tick while the
    // timer is on. A tick's error goes to the caller, ending the periods.
    void ticks(int periods);

    HeadlessForm form{state};
    Simulator simulator{state, chart, form};
};

}  // namespace tarvinel
