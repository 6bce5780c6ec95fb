// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/core/balance_text.hpp"

#include <cmath>

#include "core/conversions.hpp"
#include "core/evaluation_text.hpp"
#include "model/judging/balance_outputs.hpp"
#include "model/parameters/parameter_table.hpp"

namespace tarvinel {

namespace {

std::string percent(double share, const NumberFormat& format)
{
    return formatFigure(share, FigureUnit::Fraction, format);
}

// A quantity with two decimals and its unit: "7,20 m³", "2,25 L/s".
std::string quantity(const std::optional<double>& v, const BalanceOutputSpec& spec, const NumberFormat& format)
{
    if (!v) return std::string(kUndefinedFigure);
    return decimalText(*v, 2, format) + " " + std::string(spec.unitText);
}

std::string volume(const std::optional<double>& v, const NumberFormat& format)
{
    return quantity(v, balanceOutput(BalanceOutput::Applied), format);
}

// "5,63 m³ (46,8 %)": a volume with its share of the applied volume.
std::string share(const std::optional<double>& v, const WaterBalance& b, const NumberFormat& format)
{
    std::string out = volume(v, format);
    if (v && b.applied && *b.applied > 0) out += " (" + percent(*v / *b.applied, format) + ")";
    return out;
}

std::string ratio(const std::optional<double>& v, const NumberFormat& format)
{
    return v ? percent(*v, format) : std::string(kUndefinedFigure);
}

std::string inflow(const std::optional<double>& v, const NumberFormat& format)
{
    return quantity(v, balanceOutput(BalanceOutput::BalancingInflow), format);
}

// An output of the balance as its row in the window shows it: a volume with
// its share of the applied volume (the applied volume alone), a ratio as a
// percentage, an inflow in L/s.
std::string rowText(const BalanceOutputSpec& spec, const WaterBalance& b, const NumberFormat& format)
{
    const std::optional<double>& v = b.*spec.value;
    switch (spec.unit) {
    case BalanceUnit::CubicMetre: return spec.id == BalanceOutput::Applied ? volume(v, format) : share(v, b, format);
    case BalanceUnit::Fraction: return ratio(v, format);
    case BalanceUnit::LitresPerSecond: break;
    }
    return quantity(v, spec, format);
}

// The output a part of the stacked bar is.
constexpr BalanceOutput partOutput(BalancePart part) noexcept
{
    switch (part) {
    case BalancePart::Stored: return BalanceOutput::Stored;
    case BalancePart::DeepPercolation: return BalanceOutput::DeepPercolation;
    case BalancePart::NotInfiltrated: break;
    }
    return BalanceOutput::NotInfiltrated;
}

}  // namespace

std::string_view balancePartName(BalancePart part, bool final) noexcept
{
    return balanceOutputLabel(balanceOutput(partOutput(part)), final);
}

Rgb balancePartColour(BalancePart part, bool final) noexcept
{
    switch (part) {
    case BalancePart::Stored: return balance_look::kStored;
    case BalancePart::DeepPercolation: return balance_look::kDeepPercolation;
    case BalancePart::NotInfiltrated: break;
    }
    return final ? balance_look::kRunoff : balance_look::kOnSurface;
}

std::optional<std::array<double, 3>> balanceShares(const WaterBalance& b) noexcept
{
    if (b.inconsistent || !b.applied || !(*b.applied > 0) || !b.stored || !b.deepPercolation || !b.notInfiltrated)
        return std::nullopt;
    const double applied = *b.applied;
    return std::array<double, 3>{*b.stored / applied, *b.deepPercolation / applied, *b.notInfiltrated / applied};
}

std::vector<BalanceRow> balanceRows(const BalanceColumn& current, const std::optional<BalanceColumn>& kept,
                                    const NumberFormat& format)
{
    const bool final = current.balance && current.balance->final;
    std::vector<BalanceRow> rows;
    const auto add = [&](std::string label, const auto& text) {
        BalanceRow row{std::move(label), {}, {}};
        if (current.balance) row.current = text(current);
        if (kept && kept->balance) row.kept = text(*kept);
        rows.push_back(std::move(row));
    };
    for (const BalanceOutputSpec& spec : kBalanceOutputs) {
        if (!spec.inWindow) continue;
        add(std::string(balanceOutputLabel(spec, final)),
            [&](const BalanceColumn& c) { return rowText(spec, *c.balance, format); });
        // The evaluation's requirement efficiency beside the application
        // efficiency: how much of the requirement the water met.
        if (spec.id == BalanceOutput::ApplicationEfficiency) {
            add("eficiência de armazenamento",
                [&](const BalanceColumn& c) { return ratio(c.figures.requirementEfficiency, format); });
        }
    }
    return rows;
}

std::array<std::string, 2> balanceSummary(const WaterBalance& b, const NumberFormat& format)
{
    const std::string status = b.final ? "" : " (parcial)";
    if (b.inconsistent) {
        return {"eficiência de aplicação: — (Q₀ pequena demais)",
                b.balancingInflow ? "o avanço digitado pede Q₀ = " + inflow(b.balancingInflow, format)
                                  : std::string("a infiltração excede o volume aplicado")};
    }
    if (!b.applicationEfficiency) {
        return {"eficiência de aplicação: " + std::string(kUndefinedFigure),
                b.reason.empty() ? std::string("balanço hídrico após o primeiro passo") : b.reason};
    }
    std::string second;
    if (b.final && b.tailwaterRatio) {
        second = "escoamento superficial: " + percent(*b.tailwaterRatio, format) + " do aplicado";
    } else if (b.notInfiltrated && b.applied && *b.applied > 0) {
        second = "na superfície ou já escoada: " + percent(*b.notInfiltrated / *b.applied, format);
    }
    return {"eficiência de aplicação: " + percent(*b.applicationEfficiency, format) + status, second};
}

std::vector<std::string> inflowLines(const InflowTexts& texts)
{
    if (!texts.given()) return {};
    std::vector<std::string> lines;
    for (std::size_t first = 0; first < kInflowParameters.size(); first += 3) {
        std::string line;
        for (std::size_t i = first; i < first + 3 && i < kInflowParameters.size(); ++i) {
            const ParameterSpec& spec = kInflowParameters[i];
            const std::string& text = texts.text(spec.id);
            if (text.empty()) continue;
            if (!line.empty()) line += "   ";
            line += std::string(spec.symbol) + " = " + text + " " + std::string(spec.unit);
        }
        if (!line.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

std::string balanceLine(const WaterBalance& b, const NumberFormat& format)
{
    if (b.inconsistent) return b.reason;
    const auto shares = balanceShares(b);
    if (!shares) return "balanço hídrico: " + (b.reason.empty() ? std::string(kUndefinedFigure) : b.reason);
    std::string line;
    for (std::size_t i = 0; i < kBalanceParts.size(); ++i) {
        if (i > 0) line += " · ";
        line += std::string(balanceOutputLineName(balanceOutput(partOutput(kBalanceParts[i])), b.final)) + " " +
                percent((*shares)[i], format);
    }
    return line + " de " + volume(b.applied, format) + " (" + std::string(evaluationStatus(b.final)) + ")";
}

std::string predictionLine(const AdvancePrediction& prediction, const NumberFormat& format)
{
    if (!prediction.valid) return "avanço previsto: " + prediction.reason;
    return "avanço previsto (FAO 45): p = " + typedText(prediction.p, 4, format) +
           " m/min^r, r = " + typedText(prediction.r, 4, format) + ", até L em " +
           decimalText(prediction.advanceTime, 1, format) + " min";
}

}  // namespace tarvinel
