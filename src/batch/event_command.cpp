// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/event_command.hpp"

#include <optional>
#include <vector>

#include "batch/json_writer.hpp"
#include "batch/result_json.hpp"
#include "batch/runner.hpp"
#include "core/evaluation_text.hpp"

namespace tarvinel {

namespace {

// [[x, t], ...] leaving out the stations without a time.
void writeTimes(JsonWriter& json, const std::vector<double>& stations, const std::vector<std::optional<double>>& times)
{
    json.beginArray();
    for (std::size_t i = 0; i < stations.size() && i < times.size(); ++i) {
        if (times[i]) json.beginArray().number(stations[i]).number(*times[i]).endArray();
    }
    json.endArray();
}

}  // namespace

void setManagementInput(Session& session, std::ostream& out, ParameterId id, std::string_view text)
{
    session.setManagementText(id, text);
    const std::string problem = managementProblem(id, text, numberFormat());
    if (!problem.empty()) out << errorLine(kInvalidInputKind, problem) << '\n';
}

EventLesson eventLessonOf(const Session& session, const FormPort& form, Irrigation mode)
{
    return eventLessonOf(form, mode, session.inflow(), session.management());
}

std::string eventLine(const EventRun& run)
{
    JsonWriter json;
    json.beginObject();
    json.key("event").beginObject();
    if (!run.ok) {
        json.key("reason").string(run.reason);
        json.endObject();
        json.endObject();
        return json.text();
    }
    const hydraulics::EventResult& r = run.result;
    json.key("engine").string("zero-inertia");
    json.key("cutoff").number(r.cutoff);
    if (!run.inputs.cutoff) json.key("cutoffSearchRuns").integer(r.cutoffSearchRuns);
    optionalNumber(json, "tailArrival", r.tailArrival);
    json.key("Ti").number(run.Ti);
    optionalNumber(json, "Td", run.Td);
    optionalNumber(json, "Tr", run.Tr);
    json.key("ponded").boolean(r.ponded);
    json.key("advance");
    writeTimes(json, r.stations, r.advance);
    json.key("recession");
    writeTimes(json, r.stations, r.recession);
    json.key("infiltrated").beginArray();
    for (std::size_t i = 0; i < r.stations.size() && i < r.infiltrated.size(); ++i)
        json.beginArray().number(r.stations[i]).number(r.infiltrated[i]).endArray();
    json.endArray();
    json.key("outflow").beginArray();
    for (const hydraulics::HydrographPoint& p : r.outflow) json.beginArray().number(p.time).number(p.flow).endArray();
    json.endArray();
    json.key("volumes").beginObject();
    json.key("applied").number(r.volumes.applied);
    json.key("infiltrated").number(r.volumes.infiltrated);
    json.key("runoff").number(r.volumes.runoff);
    json.key("surface").number(r.volumes.surface);
    json.key("balanceError").number(r.volumes.balanceError());
    json.endObject();
    json.key("fittedAdvance");
    if (run.fittedAdvance.valid) {
        json.beginObject();
        json.key("p").number(run.fittedAdvance.p);
        json.key("r").number(run.fittedAdvance.r);
        json.endObject();
    } else {
        json.null();
    }
    json.key("note");
    if (r.reason.empty())
        json.null();
    else
        json.string(r.reason);
    json.key("waterBalance");
    writeBalance(json, run.waterBalance, std::nullopt);
    // The evaluation last, as in `show`: a reader may cut the line there.
    json.key("evaluation");
    writeEvaluation(json, run.evaluation, r.endTime);
    json.endObject();
    json.endObject();
    return json.text();
}

}  // namespace tarvinel
