// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/event_animation.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "batch/json_writer.hpp"
#include "model/water/inflow.hpp"

namespace tarvinel {

namespace {

// The clock adds 1/12 min a period: after 360 periods it is 30 min less a
// few roundings, which must still show the snapshot of minute 30.
constexpr double kClockSlack = 1e-9;  // min

void optionalNumber(JsonWriter& json, std::string_view key, const std::optional<double>& value)
{
    json.key(key);
    if (value)
        json.number(*value);
    else
        json.null();
}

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

std::string EventAnimation::withEvent(const std::string& showLine) const
{
    if (!run_ || showLine.empty() || showLine.front() != '{') return showLine;
    JsonWriter json;
    json.beginObject();
    json.key("engine").string("zero-inertia");
    const EventRun& run = *run_;
    if (!run.ok) {
        json.key("reason").string(run.reason);
    } else {
        const hydraulics::EventResult& r = run.result;
        const hydraulics::Snapshots& s = r.snapshots;
        json.key("Clock").number(clock_);
        json.key("ended").boolean(clock_ >= r.endTime);
        json.key("Ti").number(run.Ti);
        optionalNumber(json, "Td", run.Td);
        optionalNumber(json, "Tr", run.Tr);
        // The last snapshot at or before the clock.
        std::size_t frame = 0;
        while (frame + 1 < s.frameCount() && s.time[frame + 1] <= clock_ + kClockSlack) ++frame;
        const std::size_t count = std::min(s.stationCount, r.stations.size());
        const bool whole = s.frameCount() > 0 && s.depth.size() >= (frame + 1) * s.stationCount &&
                           s.infiltrated.size() >= (frame + 1) * s.stationCount;
        if (whole) {
            json.key("time").number(s.time[frame]);
            json.key("front").number(s.front[frame]);
            json.key("depth").beginArray();
            for (std::size_t i = 0; i < count; ++i)
                json.beginArray().number(r.stations[i]).number(s.depth[frame * s.stationCount + i]).endArray();
            json.endArray();
            json.key("infiltrated").beginArray();
            for (std::size_t i = 0; i < count; ++i)
                json.beginArray().number(r.stations[i]).number(s.infiltrated[frame * s.stationCount + i]).endArray();
            json.endArray();
            if (frame < s.volumes.size()) {
                const hydraulics::Volumes& v = s.volumes[frame];
                json.key("volumes").beginObject();
                json.key("applied").number(v.applied);
                json.key("infiltrated").number(v.infiltrated);
                json.key("runoff").number(v.runoff);
                json.key("surface").number(v.surface);
                json.endObject();
            }
        }
    }
    json.endObject();
    std::string line = "{\"event\":" + json.text();
    if (showLine.size() > 2) line += ',';
    line.append(showLine, 1);
    return line;
}

}  // namespace tarvinel
