// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/lesson/session.hpp"

#include "core/conversions.hpp"

namespace tarvinel {

void Session::FormCreate()
{
    simulator_.FormCreate();
    core_.evaluation.afterReset();
}

void Session::Timer1Timer()
{
    simulator_.Timer1Timer();
    core_.evaluation.afterTick(core_.state, profile(), form_, core_.inflow);
    core_.eventLatest = false;
}

void Session::noteEvent(const EventRun& run)
{
    if (!run.ok) return;
    core_.lastEvent = shelvedEventRun(run, defaultEventName(run, numberFormat()));
    core_.eventLatest = true;
}

std::optional<ShelvedRun> Session::currentRun() const
{
    if (core_.eventLatest && core_.lastEvent) return core_.lastEvent;
    if (const KeptRun* run = core_.evaluation.current()) return shelvedTypedRun(*run, defaultTypedName(*run));
    return core_.lastEvent;
}

std::string Session::shelveCurrent(std::string_view name)
{
    std::optional<ShelvedRun> run = currentRun();
    if (!run) return "Não há execução para guardar: rode a simulação ou calcule o evento primeiro.";
    run->name = name.empty() ? core_.shelf.freeName(run->name) : std::string(name);
    return core_.shelf.add(std::move(*run));
}

void Session::setInflowText(ParameterId id, std::string_view text)
{
    core_.inflow.setText(id, text);
    core_.evaluation.inflowChanged(core_.inflow);
}

FieldInputsOrReason Session::fieldInputsAsTyped(const InflowInputs& inflow) const
{
    const NumberFormat& format = numberFormat();
    const auto typed = [&](ParameterId id) { return readBoxNumber(form_.text(*parameter(id).box), format); };
    return fieldInputs(inflow, core_.state.IrrigationMode, typed(ParameterId::k), typed(ParameterId::a),
                       typed(ParameterId::TIE), typed(ParameterId::L));
}

std::optional<AdvancePrediction> Session::predictedAdvance() const
{
    if (!core_.inflow.given()) return std::nullopt;
    const FieldInputsOrReason field = fieldInputsAsTyped(readInflow(core_.inflow, numberFormat()));
    if (!field.inputs) {
        AdvancePrediction none;
        none.reason = field.reason;
        return none;
    }
    return predictAdvance(*field.inputs, numberFormat());
}

std::optional<double> Session::headArea(std::optional<double> Q0, std::optional<double> w) const
{
    const NumberFormat& format = numberFormat();
    InflowInputs inflow = readInflow(core_.inflow, format);
    const auto given = [&](ParameterId id, std::optional<double> value) {
        if (value) inflow.readings.at(inflowIndex(id)) = InputReading{value, {}};
        return value.has_value() || !core_.inflow.text(id).empty();
    };
    const bool flowGiven = given(ParameterId::Q0, Q0);
    const bool widthGiven = given(ParameterId::spacing, w);
    if (!flowGiven || !widthGiven) return std::nullopt;
    const FieldInputsOrReason field = fieldInputsAsTyped(inflow);
    if (!field.inputs) return std::nullopt;
    // The area as the prediction finds it, before anything of the advance.
    const double area = predictAdvance(*field.inputs, format).headArea;
    if (!(area > 0)) return std::nullopt;
    return area;
}

std::optional<InflowEstimate> Session::inflowNeeded() const
{
    if (!core_.inflow.given()) return std::nullopt;
    const FieldInputsOrReason field = fieldInputsAsTyped(readInflow(core_.inflow, numberFormat()));
    if (!field.inputs) return InflowEstimate{std::nullopt, field.reason};
    const NumberFormat& format = numberFormat();
    const auto p = readBoxNumber(form_.text(kBoxP), format);
    const auto r = readBoxNumber(form_.text(kBoxR), format);
    if (!p || !r) return InflowEstimate{std::nullopt, "p e r precisam ser números para estimar a vazão necessária."};
    return inflowForAdvance(*field.inputs, *p, *r);
}

std::optional<AdvancePrediction> Session::applyPredictedAdvance()
{
    std::optional<AdvancePrediction> prediction = predictedAdvance();
    if (!prediction || !prediction->valid) return prediction;
    const NumberFormat& format = numberFormat();
    form_.setText(kBoxP, typedText(prediction->p, kPredictionDigits, format));
    form_.setText(kBoxR, typedText(prediction->r, kPredictionDigits, format));
    return prediction;
}

void Session::Button3Click()
{
    simulator_.Button3Click();
    core_.evaluation.afterReset();
}

void HeadlessSession::ticks(int periods)
{
    for (int i = 0; i < periods; ++i) {
        if (form.timerEnabled()) simulator.Timer1Timer();
    }
}

}  // namespace tarvinel
