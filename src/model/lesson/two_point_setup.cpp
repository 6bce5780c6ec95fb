// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/lesson/two_point_setup.hpp"

#include <exception>

#include "core/conversions.hpp"
#include "model/parameters/parameter_table.hpp"
#include "model/run/guard.hpp"
#include "model/run/simulator.hpp"

namespace tarvinel {

namespace {

// An inflow input as a number, when it is typed and reads as one.
std::optional<double> typedInput(const InflowTexts& inflow, ParameterId id)
{
    const std::string& text = inflow.text(id);
    if (text.empty()) return std::nullopt;
    std::optional<double> value;
    runGuarded([&] { value = readNumber(text); }, [](const std::exception&) {});
    return value;
}

}  // namespace

std::string twoPointInputName(ParameterId id)
{
    return std::string(id == ParameterId::spacing ? parameter(id).symbol : parameter(id).key);
}

TwoPointSetup twoPointSetup(const Session& session, const FormPort& form, const TwoPointEntries& entries)
{
    TwoPointSetup setup;
    const InflowTexts& inflow = session.inflow();
    const std::optional<double> Q0 = entries.Q0 ? entries.Q0 : typedInput(inflow, ParameterId::Q0);
    const std::optional<double> w = entries.w ? entries.w : typedInput(inflow, ParameterId::spacing);
    // The area at the head for the inflow in use: the one given, else the
    // one typed, as the prediction takes it.
    const std::optional<double> A0 = entries.A0 ? entries.A0 : session.headArea(entries.Q0, entries.w);
    if (!Q0) setup.missing.push_back(twoPointInputName(ParameterId::Q0));
    if (!w) setup.missing.push_back(twoPointInputName(ParameterId::spacing));
    if (!A0) setup.missing.push_back(kHeadAreaName);
    if (!setup.missing.empty()) return setup;

    setup.L = store(StrToFloat(form.text(*parameter(ParameterId::L).box)));
    TwoPointInputs in;
    in.x1 = setup.L / 2;
    in.t1 = entries.tHalf;
    in.x2 = setup.L;
    in.t2 = entries.tEnd;
    in.Q0 = *Q0;
    in.w = *w;
    in.A0 = *A0;
    in.TIE = entries.TIE.value_or(0);
    if (entries.Qout) {
        const auto steady = steadyRateFromInflowOutflow(in.Q0, *entries.Qout, in.w, setup.L);
        if (!steady.ok()) {
            setup.reason = steady.reason;
            return setup;
        }
        in.TIE = *steady.value;
    }
    setup.inputs = in;
    return setup;
}

}  // namespace tarvinel
