// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/lesson/shelved_runs.hpp"

#include <cmath>
#include <cstddef>

#include "core/conversions.hpp"

namespace tarvinel {

std::string defaultTypedName(const KeptRun& run)
{
    return "p " + run.parameterText(kBoxP) + ", r " + run.parameterText(kBoxR) + ", IRN " + run.parameterText(kBoxIRN);
}

std::string defaultEventName(const EventRun& run, const NumberFormat& format)
{
    return typedText(run.inputs.Q0, 3, format) + " L/s, corte " + typedText(run.Ti, 3, format) + " min";
}

ShelvedRun shelvedTypedRun(const KeptRun& run, std::string name)
{
    ShelvedRun shelved;
    shelved.name = std::move(name);
    shelved.kind = ShelvedKind::TypedAdvance;
    shelved.mode = run.mode;
    shelved.infiltrated.reserve(run.depths.size());
    // The sweep writes a depth as minus its millimetres, to hang it below
    // the chart's surface line.
    for (const ChartPoint& point : run.depths) shelved.infiltrated.emplace_back(point.x, -point.y);
    const double L = run.fronts.L;
    if (std::isfinite(L) && L > 0) {
        for (int i = 0; i <= kShelvedFrontSamples; ++i) {
            const double x = L * i / kShelvedFrontSamples;
            if (const auto t = advanceArrival(run.fronts, x); t && std::isfinite(*t))
                shelved.advance.emplace_back(x, *t);
            if (const auto t = recessionArrival(run.fronts, x); t && std::isfinite(*t))
                shelved.recession.emplace_back(x, *t);
        }
    }
    shelved.figures = run.figures;
    shelved.balance = run.balance;
    return shelved;
}

ShelvedRun shelvedEventRun(const EventRun& run, std::string name)
{
    ShelvedRun shelved;
    shelved.name = std::move(name);
    shelved.kind = ShelvedKind::Event;
    shelved.mode = run.inputs.mode == hydraulics::Mode::Furrow ? Irrigation::Furrow : Irrigation::Border;
    const hydraulics::EventResult& r = run.result;
    for (std::size_t i = 0; i < r.stations.size(); ++i) {
        const double x = r.stations[i];
        if (i < r.infiltrated.size()) shelved.infiltrated.emplace_back(x, r.infiltrated[i]);
        if (i < r.advance.size() && r.advance[i]) shelved.advance.emplace_back(x, *r.advance[i]);
        if (i < r.recession.size() && r.recession[i]) shelved.recession.emplace_back(x, *r.recession[i]);
    }
    shelved.figures = run.evaluation;
    shelved.balance = run.waterBalance;
    return shelved;
}

}  // namespace tarvinel
