// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/lesson/event_animation.hpp"

#include <algorithm>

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

}  // namespace tarvinel
