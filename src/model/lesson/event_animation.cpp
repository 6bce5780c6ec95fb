// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/lesson/event_animation.hpp"

#include <algorithm>
#include <cmath>

#include "model/lesson/lesson_apply.hpp"
#include "model/run/chart.hpp"
#include "model/water/inflow.hpp"

namespace tarvinel {

namespace {

// The clock adds 1/12 min a period: after 360 periods it is 30 min less a
// few roundings, which must still show the snapshot of minute 30.
constexpr double kClockSlack = 1e-9;  // min

}  // namespace

bool EventAnimation::wanted(const ManagementTexts& management)
{
    return management.text(ParameterId::engine) == "zero-inertia";
}

void EventAnimation::start(const EventLesson& lesson, const NumberFormat& format)
{
    if (!run_) {
        run_ = runEvent(lesson, format);
        clock_ = 0;
    }
    running_ = run_->ok && clock_ < run_->result.endTime;
}

void EventAnimation::start(EventRun run)
{
    run_ = std::move(run);
    clock_ = 0;
    running_ = run_->ok && clock_ < run_->result.endTime;
}

void EventAnimation::resume() noexcept { running_ = run_ && run_->ok && clock_ < run_->result.endTime; }

void EventAnimation::reset() noexcept
{
    run_.reset();
    clock_ = 0;
    running_ = false;
}

void EventAnimation::tick(const std::string& vText, const NumberFormat& format)
{
    if (!running_ || !run_) return;
    const double v = readBoxNumber(vText, format).value_or(0);
    const double step = std::max(0.0, v) / 100 / 12;
    clock_ = std::min(clock_ + step, run_->result.endTime);
    if (clock_ >= run_->result.endTime) running_ = false;
}

bool EventAnimation::ended() const noexcept { return run_ && run_->ok && clock_ >= run_->result.endTime; }

std::optional<std::size_t> EventAnimation::frame() const noexcept
{
    if (!run_ || !run_->ok) return std::nullopt;
    const hydraulics::Snapshots& s = run_->result.snapshots;
    std::size_t frame = 0;
    while (frame + 1 < s.frameCount() && s.time[frame + 1] <= clock_ + kClockSlack) ++frame;
    const bool whole = s.frameCount() > 0 && s.depth.size() >= (frame + 1) * s.stationCount &&
                       s.infiltrated.size() >= (frame + 1) * s.stationCount;
    if (!whole) return std::nullopt;
    return frame;
}

void showEventFrame(Chart& chart, const EventRun& run, std::size_t frame)
{
    const hydraulics::EventResult& r = run.result;
    const hydraulics::Snapshots& s = r.snapshots;
    chart.Series1.Clear();
    chart.Series2.Clear();
    const std::size_t count = std::min(s.stationCount, r.stations.size());
    if (s.depth.size() < (frame + 1) * s.stationCount || s.infiltrated.size() < (frame + 1) * s.stationCount) return;
    for (std::size_t i = 0; i < count; ++i) {
        const double x = r.stations[i];
        const double depth = static_cast<double>(s.depth[frame * s.stationCount + i]);
        if (depth > 0) chart.Series1.AddXY(x, depth);
        chart.Series2.AddXY(x, -static_cast<double>(s.infiltrated[frame * s.stationCount + i]));
    }
    const double L = run.inputs.L;
    const double IRN = run.inputs.IRN;
    if (chart.Series3.Count() >= 2) {
        chart.Series3.setXValue(0, 0.0);
        chart.Series3.setYValue(0, -IRN);
        chart.Series3.setXValue(1, L);
        chart.Series3.setYValue(1, -IRN);
    } else {
        chart.Series3.Clear();
        chart.Series3.AddXY(0.0, -IRN);
        chart.Series3.AddXY(L, -IRN);
    }
    if (L > chart.BottomAxis.Minimum()) chart.BottomAxis.setMaximum(L);
    if (-2 * IRN < chart.LeftAxis.Maximum()) chart.LeftAxis.setMinimum(-2 * IRN);
}

void showEventTimes(const EventRun& run, FormPort& form)
{
    form.setText(kBoxTi, boxText(run.Ti));
    form.setText(kBoxTd, run.Td ? boxText(*run.Td) : std::string());
    form.setText(kBoxTr, run.Tr ? boxText(*run.Tr) : std::string());
}

void showEventClock(const EventAnimation& animation, FormPort& form, Chart& chart)
{
    const EventRun* run = animation.run();
    if (run == nullptr) return;
    form.setText(kBoxTempo, boxText(std::round(animation.clock())));
    if (const std::optional<std::size_t> frame = animation.frame()) showEventFrame(chart, *run, *frame);
}

DiagramInput eventDiagram(const EventAnimation& animation)
{
    DiagramInput input;
    const EventRun* run = animation.run();
    if (run == nullptr || !run->ok) return input;
    const hydraulics::EventResult& r = run->result;
    input.valid = true;
    input.run.L = run->inputs.L;
    input.run.Ti = run->Ti;
    input.run.Td = run->Td.value_or(r.endTime);
    input.run.Tr = run->Tr.value_or(r.endTime);
    input.run.p = run->fittedAdvance.p;
    input.run.r = run->fittedAdvance.r;
    input.Clock = animation.clock();
    input.computed = StationFronts{r.stations, r.advance, r.recession};
    return input;
}

}  // namespace tarvinel
