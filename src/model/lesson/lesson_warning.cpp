// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/lesson/lesson_warning.hpp"

#include <exception>

#include "model/lesson/session.hpp"

namespace tarvinel {

namespace {

// The first tick of `values` on a session of its own: its error, or none.
std::optional<std::string> firstTickError(const LessonValues& values)
{
    try {
        HeadlessSession session;
        session.session.FormCreate();
        applyLesson(session.session, session.form, values);
        session.session.Button1Click();
        session.session.Timer1Timer();
        return std::nullopt;
    } catch (const std::exception& error) {
        return std::string(error.what());
    } catch (...) {
        return std::string("erro desconhecido");
    }
}

}  // namespace

std::optional<LessonRefusal> refusedNumbers(const LessonValues& values) noexcept
{
    try {
        std::optional<std::string> error = firstTickError(values);
        if (!error) return std::nullopt;
        LessonRefusal refusal;
        refusal.error = std::move(*error);
        const LessonValues defaults = defaultLesson();
        // A number refused on its own: with it alone among the defaults the tick fails.
        std::vector<ParameterId> differing;
        for (const ParameterSpec& row : kLessonParameters) {
            if (row.kind != ParameterKind::Simulation || !values[row.id]) continue;
            if (values[row.id] == defaults[row.id]) continue;
            differing.push_back(row.id);
            LessonValues alone = defaults;
            alone[row.id] = values[row.id];
            if (firstTickError(alone)) refusal.parameters.push_back(row.id);
        }
        if (!refusal.parameters.empty()) return refusal;
        // Refused together with the others: put back alone, the tick runs.
        for (const ParameterId id : differing) {
            LessonValues tried = values;
            tried[id] = defaults[id];
            if (!firstTickError(tried)) refusal.parameters.push_back(id);
        }
        return refusal;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::string> refusedNumbersWarning(const LessonValues& values, std::string_view fileName)
{
    const std::optional<LessonRefusal> refusal = refusedNumbers(values);
    if (!refusal) return std::nullopt;
    std::string text = "A aula '" + std::string(fileName) + "' abriu, mas a simulação ";
    if (refusal->parameters.empty()) {
        text += "não anda com os números dela: o primeiro passo falha (" + refusal->error + ").";
    } else {
        text += refusal->parameters.size() == 1 ? "recusa o número " : "recusa os números ";
        for (std::size_t i = 0; i < refusal->parameters.size(); ++i) {
            const ParameterSpec& row = parameter(refusal->parameters[i]);
            if (i > 0) text += i + 1 == refusal->parameters.size() ? " e " : ", ";
            text += std::string(row.symbol) + " = " + boxText(*values[row.id]);
        }
        text += ": o primeiro passo falha (" + refusal->error + ").";
    }
    text += refusal->parameters.size() == 1 ? " Corrija-o na sua caixa antes de INICIAR."
                                            : " Corrija-os nas caixas antes de INICIAR.";
    return text;
}

}  // namespace tarvinel
