// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/run/simulator.hpp"

#include "model/run/phase_times.hpp"
#include "model/run/sweep.hpp"
#include "numeric/real.hpp"
#include "model/run/chart.hpp"
#include "core/conversions.hpp"
#include "model/run/guard.hpp"

namespace tarvinel {

double readNumber(std::string_view text) { return store(StrToFloat(text)); }

std::optional<Error> readRefusal(std::string_view text)
{
    std::optional<Error> refusal;
    runGuarded([&] { (void)readNumber(text); },
               [&](const std::exception& error) {
                   if (const auto* own = dynamic_cast<const Error*>(&error)) refusal = *own;
               });
    return refusal;
}

// Every read of a box names the box while it converts: a text that does not
// convert (or overflows a double) ends the handler with the box still named.
double Simulator::readFloat(EditBox box)
{
    reading_ = box;
    const double value = readNumber(form_.text(box));
    reading_.reset();
    return value;
}

std::int32_t Simulator::readInt(EditBox box)
{
    reading_ = box;
    const std::int32_t value = StrToInt(form_.text(box));
    reading_.reset();
    return value;
}

// The infiltration and advance curves, in the order of their boxes on the window.
void Simulator::readCurves()
{
    s_.k = readFloat(kBoxK);
    s_.a = readFloat(kBoxA);
    s_.TIE = readFloat(kBoxTIE);
    s_.p = readFloat(kBoxP);
    s_.r = readFloat(kBoxR);
}

// One clock step: v / 100 of 1/12 min, 5 s of irrigation at v = 100.
void Simulator::advanceClock() { s_.Clock = store((Real::exact(1.0L / 12.0L) * s_.v) / 100.0 + s_.Clock); }

// The required depth as a dotted line at -IRN across the run.
void Simulator::placeRequiredDepthLine()
{
    chart_.Series3.setYValue(0, -s_.IRN);
    chart_.Series3.setYValue(1, -s_.IRN);
    chart_.Series3.setXValue(0, 0.0);
    chart_.Series3.setXValue(1, s_.L);
}

// With the vertical axis from -2 IRN to 5, this share of its height lies
// below y = 0: the horizontal axis is drawn on the ground line.
void Simulator::placeGroundLine()
{
    chart_.BottomAxis.setPositionPercent(store(100.0_r - 500.0_r / (Real(2.0) * s_.IRN + 5.0)));
}

// Shows a number in an output box as the box's text.
void Simulator::show(EditBox box, long double value)
{
    FloatToStr(value, shown_);
    form_.setText(box, shown_);
}

void Simulator::FormCreate()
{
    stage_ = TickStage::Other;
    s_.IRN = readFloat(kBoxIRN);
    form_.checkModeButton(Irrigation::Furrow);
    form_.setTimerEnabled(false);
    chart_.Series1.Clear();
    chart_.Series2.Clear();
    chart_.Series3.AddXY(0.0, -s_.IRN);
    chart_.Series3.AddXY(readInt(kBoxL), -s_.IRN);
    stage_ = TickStage::Axes;
    chart_.BottomAxis.setMaximum(readInt(kBoxL));
    chart_.LeftAxis.setMinimum(store(Real(-2.0) * s_.IRN));
    stage_ = TickStage::Other;
    s_.Clock = 0.0;
    s_.ReqTime = 0.0;
    s_.ReqTimeDepth = 0.0;
    s_.RecessionPos = 0.0;
    s_.MarkerY = 4.0;
    // The marker starts left of the visible range, which begins at 0.
    chart_.Series4.AddXY(-2.0, s_.MarkerY);
    s_.IRN = readFloat(kBoxIRN);
    s_.v = readFloat(kBoxV);
    stage_ = TickStage::Clock;
    advanceClock();
    show(kBoxTempo, static_cast<long double>(Round(s_.Clock)));
    stage_ = TickStage::Other;
    s_.L = readFloat(kBoxL);
    chart_.Series1.Clear();
    chart_.Series2.Clear();
    stage_ = TickStage::Axes;
    chart_.BottomAxis.setMaximum(s_.L);
    stage_ = TickStage::Other;
    readCurves();
    stage_ = TickStage::Advance;
    UpdateAdvance(s_);
    stage_ = TickStage::Other;
    placeRequiredDepthLine();
    stage_ = TickStage::Axes;
    placeGroundLine();
    stage_ = TickStage::Other;
}

void Simulator::Timer1Timer()
{
    stage_ = TickStage::Other;
    s_.Station = 0;
    s_.StationOppTime = 0.0;
    s_.SurfaceLevel = 2.0;

    // The inflow marker falls 0.2 a tick at the head of the run, jumps back up
    // out of sight below 1 and is shown again when it is back at 4; after the
    // cut-off the sweep parks it at -3, where the fall no longer restarts.
    if (s_.MarkerY == 4.0 && s_.MarkerX > -3.0) s_.MarkerX = 2.0;
    s_.MarkerY = store(Real(s_.MarkerY) - 0.2_r);
    if (s_.MarkerY < 1.0) {
        s_.MarkerY = store(4.4_r);
        s_.MarkerX = -2.0;
    }
    chart_.Series4.setYValue(0, s_.MarkerY);
    chart_.Series4.setXValue(0, s_.MarkerX);

    s_.IRN = readFloat(kBoxIRN);
    s_.v = readFloat(kBoxV);
    stage_ = TickStage::Clock;
    advanceClock();
    show(kBoxTempo, static_cast<long double>(Round(s_.Clock)));
    stage_ = TickStage::Other;
    s_.L = readFloat(kBoxL);
    stage_ = TickStage::Axes;
    chart_.BottomAxis.setMaximum(s_.L);
    chart_.LeftAxis.setMinimum(store(Real(-2.0) * s_.IRN));
    placeGroundLine();
    stage_ = TickStage::Other;
    chart_.Series1.Clear();
    chart_.Series2.Clear();
    readCurves();
    stage_ = TickStage::Advance;
    UpdateAdvance(s_);
    stage_ = TickStage::Other;
    placeRequiredDepthLine();
    stage_ = TickStage::PhaseTimes;
    UpdatePhaseTimes(s_);
    stage_ = TickStage::Other;
    show(kBoxTi, s_.Ti);
    show(kBoxTd, s_.Td);
    show(kBoxTr, s_.Tr);
    stage_ = TickStage::Sweep;
    SweepProfiles(s_, chart_);
    stage_ = TickStage::Other;
    if (s_.Clock >= s_.Tr) {
        chart_.Series1.Clear();
        form_.setTimerEnabled(false);
    }
}

void Simulator::Button1Click()
{
    s_.MarkerX = 2.0;
    form_.setTimerEnabled(true);
}

void Simulator::Button2Click() { form_.setTimerEnabled(false); }

void Simulator::Button3Click()
{
    s_.Clock = 0.0;
    s_.ReqTime = 0.0;
    s_.ReqTimeDepth = 0.0;
    s_.RecessionPos = 0.0;
    s_.MarkerY = 4.0;
    chart_.Series1.Clear();
    chart_.Series2.Clear();
    chart_.Series4.setXValue(0, -2.0);
}

}  // namespace tarvinel
