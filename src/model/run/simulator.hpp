// SPDX-License-Identifier: GPL-3.0-or-later
// The event handlers of the main window, written once against FormPort so
// that the window and the headless driver run the very same code. They work
// on the one SimState and draw on the chart; an error ends a handler at the
// step that raised it, with every earlier step left done, and is reported by
// the guard around the handlers (the handlers catch nothing).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "numeric/errors.hpp"
#include "model/parameters/form_port.hpp"
#include "model/parameters/sim_state.hpp"

namespace tarvinel {

class Chart;

// The part of the start-up or the tick that was running when it failed, as
// far as telling the user the likely cause needs it.
enum class TickStage {
    Other,       // the marker, the reads of the boxes, the chart's lines
    Clock,       // the clock's step and its whole minutes
    Axes,        // the axes' ends and the ground line, from L and IRN
    Advance,     // the advance front and the advance time
    PhaseTimes,  // the search for ReqTime and the rule of the mode
    Sweep,       // the profile sweep
};

// A box's text as the handlers read a number: StrToFloat, then stored into a
// double, which can overflow.
[[nodiscard]] double readNumber(std::string_view text);

// The error that reading `text` as a number raises, or nothing when it
// converts. For the window, which marks a refused box until its text
// converts; the handlers themselves never ask.
[[nodiscard]] std::optional<Error> readRefusal(std::string_view text);

class Simulator {
public:
    Simulator(SimState& state, Chart& chart, FormPort& form) : s_(state), chart_(chart), form_(form) {}

    // Start-up: reads the parameters once, selects "Sulco", stops the timer,
    // places the required-depth line and the marker, sets the axes and
    // advances the clock by one step.
    void FormCreate();
    // The tick, every 50 ms while the timer runs: moves the marker, re-reads
    // the parameters, advances the clock, computes the phase times, redraws
    // both profiles and ends the run once the clock reaches Tr.
    void Timer1Timer();
    void Button1Click();  // "INICIAR": marker shown, timer on
    void Button2Click();  // "PARAR": timer off, nothing else changes
    void Button3Click();  // "NOVA SIMULAÇÃO": clock and carried values back to zero
    void RadioButton1Click() { tarvinel::RadioButton1Click(s_); }  // "Sulco"
    void RadioButton2Click() { tarvinel::RadioButton2Click(s_); }  // "Faixa"
    void Edit3Change() {}                                          // typing into IRN takes effect at the next tick

    // After FormCreate or the tick failed: the box whose text it was reading
    // then, when the text did not convert (or overflowed a double); empty
    // when it failed elsewhere. Nothing in the model reads it; the window
    // marks that box for the user.
    [[nodiscard]] std::optional<EditBox> refusedBox() const noexcept { return reading_; }
    // After FormCreate or the tick failed: the part it was running then.
    [[nodiscard]] TickStage stage() const noexcept { return stage_; }

private:
    [[nodiscard]] double readFloat(EditBox box);
    [[nodiscard]] std::int32_t readInt(EditBox box);
    void readCurves();
    void advanceClock();
    void placeRequiredDepthLine();
    void placeGroundLine();
    void show(EditBox box, long double value);

    SimState& s_;
    Chart& chart_;
    FormPort& form_;
    std::string shown_;               // the text of the last number shown, its storage reused
    std::optional<EditBox> reading_;  // the box being read, while it converts
    TickStage stage_ = TickStage::Other;
};

}  // namespace tarvinel
