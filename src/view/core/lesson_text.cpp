// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/core/lesson_text.hpp"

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
        parts.push_back(parameterLine(kParameters[i], textOf(kParameters[i].box)));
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

std::array<std::string, 4> timeLines(const FormPort& form)
{
    return {
        "tempo = " + form.text(kBoxTempo) + " min",
        "Ti = " + form.text(kBoxTi) + " min",
        "Td = " + form.text(kBoxTd) + " min",
        "Tr = " + form.text(kBoxTr) + " min",
    };
}

std::vector<std::string> pictureCaption(const LessonSource& source)
{
    std::vector<std::string> lines;
    lines.push_back("Tarvinel \u2014 " + std::string(modeCaption(source.state.IrrigationMode)));
    const auto typed = [&source](EditBox box) { return source.form.text(box); };
    lines.push_back(parameterRow(typed, 0, 4));
    lines.push_back(parameterRow(typed, 4, kParameters.size()));
    for (std::string& line : timeLines(source.form)) lines.push_back(std::move(line));
    return lines;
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
    return lines;
}

}  // namespace tarvinel
