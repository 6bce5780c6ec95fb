// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/lesson/lesson_apply.hpp"

#include <cmath>
#include <optional>
#include <utility>

#include "core/conversions.hpp"
#include "core/number_format.hpp"
#include "model/lesson/kept_run_replay.hpp"
#include "numeric/errors.hpp"

namespace tarvinel {

std::string boxText(double value) { return FloatToStr(static_cast<long double>(value)); }

namespace {

// A box's text as the number a lesson file holds, read as the tick reads it;
// a text that does not read is refused, naming the parameter.
double savedNumber(const ParameterSpec& spec, const std::string& text)
{
    try {
        const auto number = static_cast<double>(StrToFloat(text).value());
        if (!std::isfinite(number)) throw Error(ErrorKind::EOverflow, "Floating point overflow");
        return number;
    } catch (const Error&) {
        throw LessonFileError("O texto '" + text + "' de " + std::string(spec.symbol) +
                              " não é um número: corrija-o antes de salvar a aula.");
    }
}

}  // namespace

LessonValues lessonOfTexts(const std::array<std::string, kParameterBoxCount>& texts, Irrigation mode)
{
    LessonValues values;
    values.mode = mode;
    for (const ParameterSpec& spec : kParameters) {
        values[spec.id] = savedNumber(spec, texts.at(static_cast<std::size_t>(*spec.box)));
    }
    return values;
}

LessonValues lessonOfBoxes(const FormPort& form, Irrigation mode)
{
    std::array<std::string, kParameterBoxCount> texts;
    for (const ParameterSpec& spec : kParameters) texts.at(static_cast<std::size_t>(*spec.box)) = form.text(*spec.box);
    return lessonOfTexts(texts, mode);
}

LessonValues lessonOfBoxes(const FormPort& form, const InflowTexts& inflow, Irrigation mode)
{
    LessonValues values = lessonOfBoxes(form, mode);
    for (const ParameterSpec& spec : kInflowParameters) {
        const std::string& text = inflow.text(spec.id);
        if (!text.empty()) values[spec.id] = savedNumber(spec, text);
    }
    return values;
}

LessonValues lessonOfBoxes(const FormPort& form, const InflowTexts& inflow, const ManagementTexts& management,
                           Irrigation mode)
{
    LessonValues values = lessonOfBoxes(form, inflow, mode);
    for (const ParameterSpec& spec : kManagementParameters) {
        const std::string& text = management.text(spec.id);
        const std::optional<std::string> saved = canonicalManagementText(spec.id, text, numberFormat());
        if (!saved) {
            std::string problem = managementProblem(spec.id, text, numberFormat());
            problem.append(" Corrija-o antes de salvar a aula.");
            throw LessonFileError(problem);
        }
        values.management.setText(spec.id, *saved);
    }
    return values;
}

void applyLesson(Session& session, FormPort& form, const LessonValues& values)
{
    session.Button2Click();
    for (const ParameterSpec& spec : kParameters) {
        const std::optional<double>& value = values[spec.id];
        form.setText(*spec.box, value ? boxText(*value) : std::string());
    }
    // The inflow inputs as the lesson gives them; one it leaves out is empty.
    for (const ParameterSpec& spec : kInflowParameters) {
        const std::optional<double>& value = values[spec.id];
        session.setInflowText(spec.id, value ? boxText(*value) : std::string());
    }
    // The management inputs, a number in the number format in force.
    for (const ParameterSpec& spec : kManagementParameters) {
        const std::string& text = values.management.text(spec.id);
        const std::optional<double> number = readBoxNumber(text, NumberFormat{U'.', U','});
        session.setManagementText(spec.id, number ? boxText(*number) : text);
    }
    form.checkModeButton(values.mode);
    session.Button3Click();
}

void openLessonDocument(Session& session, FormPort& form, const LessonDocument& document)
{
    std::optional<KeptRun> kept;
    if (document.kept) kept = keptRunOf(*document.kept);
    if (kept) {
        session.keep(std::move(*kept));
    } else {
        session.clearKept();
    }
    session.shelf().assign(document.keptRuns);
    applyLesson(session, form, document.lesson);
}

LessonValues defaultLesson()
{
    LessonValues values;
    for (const ParameterSpec& spec : kParameters) {
        values[spec.id] = static_cast<double>(StrToFloat(spec.defaultText, NumberFormat{U'.', U','}).value());
    }
    return values;
}

}  // namespace tarvinel
