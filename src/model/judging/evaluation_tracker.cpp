// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/judging/evaluation_tracker.hpp"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvinel {

namespace {

const InflowTexts kNoInflow{};

bool operator==(const FieldInputs& x, const FieldInputs& y) noexcept
{
    return x.mode == y.mode && x.Q0 == y.Q0 && x.spacing == y.spacing && x.S0 == y.S0 && x.manning == y.manning &&
           x.bottomWidth == y.bottomWidth && x.sideSlope == y.sideSlope && x.k == y.k && x.a == y.a && x.TIE == y.TIE &&
           x.L == y.L;
}

}  // namespace

void EvaluationTracker::afterTick(const SimState& state, const Profile& profile, const FormPort& form)
{
    afterTick(state, profile, form, kNoInflow);
}

void EvaluationTracker::afterTick(const SimState& state, const Profile& profile, const FormPort& form,
                                  const InflowTexts& inflow)
{
    // The tick's own end-of-run test, Clock >= Tr, makes the figures final.
    figures_ = evaluator_.evaluate(profile.infiltrated, evaluationInputs(state));
    keepRun(state, profile, form, figures_, current_);
    // The run's first tick takes the inflow the run is balanced with.
    if (!hasRun_) runInflow_ = inflow;
    hasRun_ = true;
    diagram_.valid = true;
    diagram_.run = current_.fronts;
    diagram_.Clock = current_.Clock;
    tick_.balance.L = state.L;
    tick_.balance.Ti = state.Ti;
    tick_.balance.Clock = state.Clock;
    tick_.balance.ended = figures_.final;
    tick_.mode = state.IrrigationMode;
    tick_.k = state.k;
    tick_.a = state.a;
    tick_.TIE = state.TIE;
    tick_.p = state.p;
    tick_.r = state.r;
    rebalance(inflow);
}

void EvaluationTracker::afterReset() noexcept
{
    figures_ = ProfileFigures{};
    hasRun_ = false;
    diagram_.valid = false;
    diagram_.run = IrrigationFronts{};
    diagram_.Clock = 0;
    // The new run's balance waits for its first tick, with the inputs typed.
    if (inflowTexts_.given()) {
        balance_ = WaterBalance{};
    } else {
        balance_.reset();
    }
}

void EvaluationTracker::inflowChanged(const InflowTexts& inflow) { rebalance(inflow); }

void EvaluationTracker::rebalance(const InflowTexts& inflow)
{
    const NumberFormat& format = numberFormat();
    inflowTexts_ = inflow;
    // A run begun with an inflow is balanced with that inflow, whatever is
    // typed since; otherwise the balance follows the inputs as typed.
    const InflowTexts& used = balancedInflowTexts();
    if (!(used == readTexts_) || format.DecimalSeparator != readFormat_.DecimalSeparator) {
        readTexts_ = used;
        readFormat_ = format;
        inflow_ = readInflow(readTexts_, readFormat_);
    }
    if (!inflow_.given) {
        balance_.reset();
    } else if (!hasRun_) {
        balance_ = WaterBalance{};
    } else {
        const std::optional<double> Q0 = inflow_.value(ParameterId::Q0);
        const std::optional<double> w = inflow_.value(ParameterId::spacing);
        if (!Q0 || !w) {
            balance_ = WaterBalance{};
            balance_->final = tick_.balance.ended;
            balance_->reason = !inflow_[ParameterId::Q0].problem.empty() ? inflow_[ParameterId::Q0].problem
                                                                         : inflow_[ParameterId::spacing].problem;
        } else {
            BalanceInputs in = tick_.balance;
            in.Q0 = *Q0;
            in.spacing = *w;
            balance_ = waterBalance(figures_, in, balancingInflow(), format);
        }
    }
    current_.inflowTexts = readTexts_;
    current_.balance = balance_;
}

std::optional<std::string> EvaluationTracker::staleReason(const FormPort& form) const
{
    if (!hasRun_ || !balance_) return std::nullopt;
    std::vector<std::string> given;  // the run's values the inputs no longer show
    const bool inflowMoved = runInflow_.given() && !(runInflow_ == inflowTexts_);
    if (inflowMoved) {
        for (const ParameterSpec& spec : kInflowParameters) {
            const std::string& text = runInflow_.text(spec.id);
            if (spec.id != ParameterId::Q0 && text == inflowTexts_.text(spec.id)) continue;
            // Appended, not a literal before a temporary, which GCC 12 at
            // -O3 takes for an overlapping copy (-Wrestrict).
            std::string value(spec.symbol);
            value += " = ";
            value += text.empty() ? std::string_view("(vazio)") : std::string_view(text);
            if (!spec.unit.empty()) {
                value += ' ';
                value += spec.unit;
            }
            given.push_back(std::move(value));
        }
    }
    const bool advanceMoved =
        form.text(kBoxP) != current_.parameterText(kBoxP) || form.text(kBoxR) != current_.parameterText(kBoxR);
    if (advanceMoved) {
        given.push_back("p = " + current_.parameterText(kBoxP));
        given.push_back("r = " + current_.parameterText(kBoxR));
    }
    if (given.empty()) return std::nullopt;
    std::string reason = "calculado para ";
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (i > 0) reason += i + 1 == given.size() ? " e " : ", ";
        reason += given[i];
    }
    reason += "; reinicie para ";
    if (inflowMoved) reason += "a nova vazão";
    if (inflowMoved && advanceMoved) reason += " e ";
    if (advanceMoved) reason += "o novo avanço";
    return reason;
}

std::optional<double> EvaluationTracker::balancingInflow()
{
    const FieldInputsOrReason field = fieldInputs(inflow_, tick_.mode, tick_.k, tick_.a, tick_.TIE, tick_.balance.L);
    if (!field.inputs) return std::nullopt;
    if (!balancing_ || !(balancing_->inputs == *field.inputs) || balancing_->p != tick_.p || balancing_->r != tick_.r) {
        balancing_ =
            BalancingCache{*field.inputs, tick_.p, tick_.r, inflowForAdvance(*field.inputs, tick_.p, tick_.r).Q0};
    }
    return balancing_->Q0;
}

void EvaluationTracker::keep()
{
    if (!hasRun_) return;
    kept_ = current_;
    diagram_.kept = kept_->fronts;
}

void EvaluationTracker::keep(KeptRun run)
{
    kept_ = std::move(run);
    diagram_.kept = kept_->fronts;
}

void EvaluationTracker::clearKept() noexcept
{
    kept_.reset();
    diagram_.kept.reset();
}

}  // namespace tarvinel
