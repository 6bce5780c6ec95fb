// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/lesson/event_run.hpp"

#include <cmath>
#include <utility>

namespace tarvinel {

namespace {

std::string named(ParameterId id, std::string_view what)
{
    std::string out(parameter(id).symbol);
    out += ": ";
    out += what;
    return out;
}

}  // namespace

EventLesson eventLessonOf(const FormPort& form, Irrigation mode, const InflowTexts& inflow,
                          const ManagementTexts& management)
{
    EventLesson lesson;
    lesson.mode = mode;
    for (const ParameterSpec& spec : kParameters)
        lesson.parameters.at(static_cast<std::size_t>(spec.id)) = form.text(*spec.box);
    lesson.inflow = inflow;
    lesson.management = management;
    return lesson;
}

EventInputsReading readEventInputs(const EventLesson& lesson, const NumberFormat& format)
{
    EventInputsReading out;
    hydraulics::EventInputs in;
    in.mode = lesson.mode == Irrigation::Furrow ? hydraulics::Mode::Furrow : hydraulics::Mode::Strip;

    // The simulation parameters the event reads, as the tick would read them.
    for (const ParameterId id : {ParameterId::k, ParameterId::a, ParameterId::TIE, ParameterId::L, ParameterId::IRN}) {
        const std::string& text = lesson.parameters.at(static_cast<std::size_t>(id));
        const std::optional<double> value = readBoxNumber(text, format);
        if (!value) {
            out.reason = named(id, "'" + text + "' não é um número.");
            return out;
        }
        switch (id) {
        case ParameterId::k: in.k = *value; break;
        case ParameterId::a: in.a = *value; break;
        case ParameterId::TIE: in.TIE = *value; break;
        case ParameterId::L: in.L = *value; break;
        case ParameterId::IRN: in.IRN = *value; break;
        default: break;
        }
    }

    const InflowInputs inflow = readInflow(lesson.inflow, format);
    if (std::string problem = inflow.firstProblem(); !problem.empty()) {
        out.reason = std::move(problem);
        return out;
    }
    const bool furrow = lesson.mode == Irrigation::Furrow;
    for (const ParameterSpec& spec : kInflowParameters) {
        const bool needed = furrow || (spec.id != ParameterId::bottomWidth && spec.id != ParameterId::sideSlope);
        if (needed && !inflow.value(spec.id)) {
            out.reason = named(spec.id, furrow ? "o evento calculado precisa deste valor (Q₀, w, S₀, n, b e z)."
                                               : "o evento calculado precisa deste valor (Q₀, w, S₀ e n).");
            return out;
        }
    }
    in.Q0 = inflow.value(ParameterId::Q0).value_or(0);
    in.spacing = inflow.value(ParameterId::spacing).value_or(0);
    in.S0 = inflow.value(ParameterId::S0).value_or(0);
    in.manning = inflow.value(ParameterId::manning).value_or(0);
    if (furrow) {
        in.bottomWidth = inflow.value(ParameterId::bottomWidth).value_or(0);
        in.sideSlope = inflow.value(ParameterId::sideSlope).value_or(0);
    }

    ManagementReading management = readManagement(lesson.management, format);
    if (!management.management) {
        out.reason = std::move(management.reason);
        return out;
    }
    const Management& m = *management.management;
    in.cutoff = m.cutoff;
    in.cutback = m.cutback;
    in.surge = m.surge;
    in.tail = m.tail;
    in.intake = m.intake;

    // A station at least every metre, always at 0 and L.
    if (std::isfinite(in.L) && in.L >= 1 && in.L < 1e7) in.resolution.stationSpacing = in.L / std::ceil(in.L);

    if (std::string problem = hydraulics::checkInputs(in); !problem.empty()) {
        out.reason = std::move(problem);
        return out;
    }
    out.inputs = in;
    return out;
}

EventRun runEvent(const hydraulics::EventInputs& inputs) { return runEvent(inputs, nullptr); }

EventRun runEvent(const hydraulics::EventInputs& inputs, const std::atomic<bool>* cancel)
{
    EventRun run;
    run.inputs = inputs;
    run.result = hydraulics::simulateEvent(inputs, cancel);
    run.reason = run.result.reason;
    if (!run.result.ok) return run;
    const hydraulics::EventResult& r = run.result;
    run.ok = true;
    run.Ti = r.cutoff;
    run.Td = r.depletionTime;
    run.Tr = r.recessionEnd;
    run.fittedAdvance = hydraulics::fitAdvance(r);

    const EvaluationInputs judged{inputs.L, inputs.IRN, r.cutoff, r.tailArrival.value_or(0), true};
    run.evaluation = evaluateStations(r.stations, r.infiltrated, judged);
    run.waterBalance = waterBalance(run.evaluation, EventBalanceInputs{inputs.L, inputs.spacing, r.volumes.applied,
                                                                       r.volumes.runoff, r.volumes.surface});
    return run;
}

EventRun runEvent(const EventLesson& lesson, const NumberFormat& format)
{
    EventInputsReading reading = readEventInputs(lesson, format);
    if (!reading.inputs) {
        EventRun run;
        run.reason = std::move(reading.reason);
        return run;
    }
    return runEvent(*reading.inputs);
}

}  // namespace tarvinel
