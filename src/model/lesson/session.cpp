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
}

void Session::setInflowText(ParameterId id, std::string_view text)
{
    core_.inflow.setText(id, text);
    core_.evaluation.inflowChanged(core_.inflow);
}

FieldInputsOrReason Session::fieldInputsAsTyped() const
{
    const NumberFormat& format = numberFormat();
    const auto typed = [&](ParameterId id) { return readBoxNumber(form_.text(*parameter(id).box), format); };
    return fieldInputs(readInflow(core_.inflow, format), core_.state.IrrigationMode, typed(ParameterId::k),
                       typed(ParameterId::a), typed(ParameterId::TIE), typed(ParameterId::L));
}

std::optional<AdvancePrediction> Session::predictedAdvance() const
{
    if (!core_.inflow.given()) return std::nullopt;
    const FieldInputsOrReason field = fieldInputsAsTyped();
    if (!field.inputs) {
        AdvancePrediction none;
        none.reason = field.reason;
        return none;
    }
    return predictAdvance(*field.inputs, numberFormat());
}

std::optional<InflowEstimate> Session::inflowNeeded() const
{
    if (!core_.inflow.given()) return std::nullopt;
    const FieldInputsOrReason field = fieldInputsAsTyped();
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
