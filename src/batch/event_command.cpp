// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/event_command.hpp"

#include <optional>
#include <vector>

#include "batch/json_writer.hpp"
#include "batch/runner.hpp"
#include "core/evaluation_text.hpp"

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

// The keys of `show`'s waterBalance.
void writeBalance(JsonWriter& json, const WaterBalance& b)
{
    json.beginObject();
    json.key("final").boolean(b.final);
    optionalNumber(json, "applied", b.applied);
    optionalNumber(json, "infiltrated", b.infiltrated);
    optionalNumber(json, "stored", b.stored);
    optionalNumber(json, "deepPercolation", b.deepPercolation);
    optionalNumber(json, "runoff", b.runoff);
    optionalNumber(json, "notInfiltrated", b.notInfiltrated);
    optionalNumber(json, "applicationEfficiency", b.applicationEfficiency);
    optionalNumber(json, "deepPercolationRatio", b.deepPercolationRatio);
    optionalNumber(json, "tailwaterRatio", b.tailwaterRatio);
    optionalNumber(json, "balancingInflow", b.balancingInflow);
    // The event's balance is formed from the inputs it was computed with:
    // never that of other inputs.
    json.key("stale").boolean(false);
    json.key("reason");
    if (b.reason.empty())
        json.null();
    else
        json.string(b.reason);
    json.endObject();
}

// The keys of `show`'s evaluation; Clock is the event's end.
void writeEvaluation(JsonWriter& json, const ProfileFigures& figures, double clock)
{
    json.beginObject();
    json.key("final").boolean(figures.final);
    json.key("Clock").number(clock);
    for (const Figure figure : kFigures) optionalNumber(json, figureKey(figure), figures.value(figure));
    json.endObject();
}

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
    writeBalance(json, run.waterBalance);
    // The evaluation last, as in `show`: a reader may cut the line there.
    json.key("evaluation");
    writeEvaluation(json, run.evaluation, r.endTime);
    json.endObject();
    json.endObject();
    return json.text();
}

}  // namespace tarvinel
