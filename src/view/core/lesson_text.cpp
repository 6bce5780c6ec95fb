// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/core/lesson_text.hpp"

#include "core/conversions.hpp"
#include "core/evaluation_text.hpp"
#include "model/water/inflow.hpp"
#include "view/core/balance_text.hpp"
#include "view/core/evaluation_panel_layout.hpp"

namespace tarvinel {

namespace {

std::string joined(const std::vector<std::string>& parts, std::string_view between)
{
    std::string out;
    for (const std::string& part : parts) {
        if (!out.empty()) out += between;
        out += part;
    }
    return out;
}

// The parameters from `first` to before `last` in one line, each with the
// text that `textOf` gives for its box.
template <class TextOf>
std::string parameterRow(TextOf textOf, std::size_t first, std::size_t last)
{
    std::vector<std::string> parts;
    for (std::size_t i = first; i < last; ++i)
        parts.push_back(parameterLine(kParameters[i], textOf(*kParameters[i].box)));
    return joined(parts, "   ");
}

}  // namespace

std::string parameterLine(const ParameterSpec& parameter, std::string_view text)
{
    std::string line(parameter.symbol);
    line += " = ";
    line += text;
    if (!parameter.unit.empty()) {
        line += ' ';
        line += parameter.unit;
    }
    return line;
}

std::string minutesText(double minutes) { return decimalText(minutes, kMinuteDecimals, numberFormat()); }

std::array<std::string, 4> timeLines(const FormPort& form)
{
    // The boxes show every digit of a phase time; a class reads it to a
    // tenth of a minute. A box that holds no number is shown as it is, and
    // so is the clock, a whole minute.
    const auto time = [&form](std::string_view name, EditBox box) {
        const std::string text = form.text(box);
        const std::optional<double> minutes = readBoxNumber(text, numberFormat());
        std::string line(name);
        line.append(" = ").append(minutes ? minutesText(*minutes) : text).append(" min");
        return line;
    };
    return {"tempo = " + form.text(kBoxTempo) + " min", time("Ti", kBoxTi), time("Td", kBoxTd), time("Tr", kBoxTr)};
}

std::string_view advanceWay(bool computedAdvance) noexcept
{
    return computedAdvance ? "avanço pela vazão (modelo de inércia nula)" : "avanço pelos parâmetros p e r";
}

std::vector<std::string> pictureCaption(const LessonSource& source)
{
    std::vector<std::string> lines;
    lines.push_back("Tarvinel \u2014 " + std::string(modeCaption(source.state.IrrigationMode)) + ", " +
                    std::string(advanceWay(source.computedAdvance)));
    const auto typed = [&source](EditBox box) { return source.form.text(box); };
    lines.push_back(parameterRow(typed, 0, 4));
    lines.push_back(parameterRow(typed, 4, kParameters.size()));
    for (std::string& line : timeLines(source.form)) lines.push_back(std::move(line));
    // The inflow and where its water went, when an inflow is given: the
    // inflow the balance is formed with.
    if (const auto& balance = source.evaluation.balance()) {
        for (std::string& line : inflowLines(source.evaluation.balancedInflowTexts())) lines.push_back(std::move(line));
        lines.push_back(balanceLine(*balance, numberFormat()));
    }
    return lines;
}

std::vector<std::string> balanceReportLines(const EvaluationTracker& evaluation)
{
    const auto& balance = evaluation.balance();
    if (!balance) return {};
    std::vector<std::string> lines = inflowLines(evaluation.balancedInflowTexts());
    lines.push_back("atual: " + balanceLine(*balance, numberFormat()));
    // A kept run named by its inflow, the input that most often differs.
    if (const KeptRun* kept = evaluation.kept(); kept != nullptr && kept->balance) {
        lines.push_back("fixada, Q₀ = " + kept->inflowTexts.text(ParameterId::Q0) +
                        " L/s: " + balanceLine(*kept->balance, numberFormat()));
    }
    return lines;
}

std::vector<std::string> eventBalanceReportLines(const EventRun& run)
{
    return {"Evento calculado pela vazão: Q₀ = " + typedText(run.inputs.Q0, 4, numberFormat()) + " L/s, corte aos " +
                minutesText(run.Ti) + " min",
            "ao fim do evento: " + balanceLine(run.waterBalance, numberFormat())};
}

std::vector<std::string> keptRunLines(const EvaluationTracker& evaluation)
{
    const KeptRun* kept = evaluation.kept();
    if (kept == nullptr) return {};
    std::vector<std::string> lines;
    // "Irrigação fixada: Faixa, 57 min, final", as the panel names it.
    lines.push_back("Irrigação " + keptCaption(keptFigures(*kept)));
    const auto typed = [kept](EditBox box) { return kept->parameterText(box); };
    lines.push_back(parameterRow(typed, 0, 4));
    lines.push_back(parameterRow(typed, 4, kParameters.size()));
    // Its times as the boxes showed them when it was kept.
    const auto time = [](std::string_view name, double value) {
        return std::string(name) + " = " + minutesText(value) + " min";
    };
    lines.push_back(time("Ti", kept->fronts.Ti) + "   " + time("Td", kept->fronts.Td) + "   " +
                    time("Tr", kept->fronts.Tr));
    return lines;
}

std::vector<std::string> figureDefinitionLines()
{
    // In the order of kFigures.
    static constexpr std::array<std::string_view, kFigureCount> kDefinitions{
        "média de Z nas estações 1 a ⌊L⌋, em mm (estação não alcançada pela água: 0 mm)",
        "média de Z no quarto das estações que recebeu menos água, em mm",
        "lâmina do quarto inferior / lâmina média",
        "1 − (média de |Z − lâmina média|) / lâmina média",
        "média de min(Z, IRN) / IRN: a parte da lâmina requerida que ficou na zona das raízes",
        "parte das estações com Z ≥ IRN",
        "média de max(Z − IRN, 0), em mm: a água perdida abaixo das raízes",
        "percolação profunda / lâmina média",
        "média de max(IRN − Z, 0), em mm: a água que faltou",
        "Ti / tempo que a frente de avanço leva até L",
    };
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < kFigureCount; ++i)
        lines.push_back(std::string(figureLabel(kFigures[i])) + ": " + std::string(kDefinitions[i]));
    return lines;
}

}  // namespace tarvinel
