// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/event_animation.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "batch/json_writer.hpp"

namespace tarvinel {

namespace {

void optionalNumber(JsonWriter& json, std::string_view key, const std::optional<double>& value)
{
    json.key(key);
    if (value)
        json.number(*value);
    else
        json.null();
}

}  // namespace

std::string withEvent(const EventAnimation& animation, const std::string& showLine)
{
    const EventRun* held = animation.run();
    if (held == nullptr || showLine.empty() || showLine.front() != '{') return showLine;
    const double clock = animation.clock();
    JsonWriter json;
    json.beginObject();
    json.key("engine").string("zero-inertia");
    const EventRun& run = *held;
    if (!run.ok) {
        json.key("reason").string(run.reason);
    } else {
        const hydraulics::EventResult& r = run.result;
        const hydraulics::Snapshots& s = r.snapshots;
        json.key("Clock").number(clock);
        json.key("ended").boolean(animation.ended());
        json.key("Ti").number(run.Ti);
        optionalNumber(json, "Td", run.Td);
        optionalNumber(json, "Tr", run.Tr);
        // The last snapshot at or before the clock.
        const std::optional<std::size_t> shown = animation.frame();
        const std::size_t count = std::min(s.stationCount, r.stations.size());
        if (shown) {
            const std::size_t frame = *shown;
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
