// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/lesson/management.hpp"

#include <array>
#include <charconv>
#include <system_error>

#include "core/text.hpp"
#include "model/water/inflow.hpp"

namespace tarvinel {

namespace {

struct Word {
    ParameterId id;
    std::string_view word;
};
// The words each input takes; the first of a row is its default.
constexpr std::array<Word, 7> kWords{{
    {ParameterId::engine, "power-law"},
    {ParameterId::engine, "zero-inertia"},
    {ParameterId::cutbackAt, "tail"},
    {ParameterId::tailEnd, "open"},
    {ParameterId::tailEnd, "blocked"},
    {ParameterId::intakeWidth, "spacing"},
    {ParameterId::intakeWidth, "perimeter"},
}};

bool isWordOf(ParameterId id, std::string_view text) noexcept
{
    for (const Word& w : kWords) {
        if (w.id == id && w.word == text) return true;
    }
    return false;
}

// "power-law ou zero-inertia"
std::string wordsOf(ParameterId id)
{
    std::string out;
    for (const Word& w : kWords) {
        if (w.id != id) continue;
        if (!out.empty()) out += " ou ";
        out += w.word;
    }
    return out;
}

std::string named(ParameterId id, std::string_view what)
{
    std::string out(parameter(id).key);
    out += ": ";
    out += what;
    return out;
}

// A row that takes a number (cutbackAt takes a number or a word).
bool takesNumber(ParameterId id) noexcept
{
    return id == ParameterId::cutoff || id == ParameterId::cutbackAt || id == ParameterId::cutbackRatio ||
           id == ParameterId::surgeOn || id == ParameterId::surgeOff;
}

std::string example(const NumberFormat& format)
{
    std::string out = "1";
    appendUtf8(out, format.DecimalSeparator);
    out += '5';
    return out;
}

}  // namespace

ManagementTexts::ManagementTexts()
{
    for (const ParameterSpec& spec : kManagementParameters) texts_.at(managementIndex(spec.id)) = spec.defaultText;
}

std::string managementProblem(ParameterId id, std::string_view text, const NumberFormat& format)
{
    if (text.empty() || isWordOf(id, text)) return {};
    if (!takesNumber(id)) {
        std::string what;
        what.append("'").append(text).append("' não é uma opção (escreva ").append(wordsOf(id)).append(").");
        return named(id, what);
    }
    const std::optional<double> value = readBoxNumber(text, format);
    if (!value) {
        std::string what;
        what.append("'").append(text).append("' não é um número (escreva-o como ").append(example(format));
        if (id == ParameterId::cutbackAt) what.append(", ou tail");
        what.append(").");
        return named(id, what);
    }
    const double v = *value;
    switch (id) {
    case ParameterId::cutoff:
        if (!(v > 0)) return named(id, "o tempo de corte deve ser maior que zero.");
        break;
    case ParameterId::cutbackAt:
        if (!(v > 0)) return named(id, "o tempo da redução deve ser maior que zero.");
        break;
    case ParameterId::cutbackRatio:
        if (!(v > 0 && v <= 1))
            return named(id, "a fração de Q₀ mantida deve ser maior que zero e no máximo 1 (0 seria um corte).");
        break;
    case ParameterId::surgeOn:
    case ParameterId::surgeOff:
        if (!(v > 0)) return named(id, "o tempo de um pulso deve ser maior que zero.");
        break;
    default: break;
    }
    return {};
}

ManagementReading readManagement(const ManagementTexts& texts, const NumberFormat& format)
{
    ManagementReading out;
    for (const ParameterSpec& spec : kManagementParameters) {
        std::string problem = managementProblem(spec.id, texts.text(spec.id), format);
        if (!problem.empty()) {
            out.reason = std::move(problem);
            return out;
        }
    }
    const auto number = [&](ParameterId id) { return readBoxNumber(texts.text(id), format); };
    Management m;
    m.engine = texts.text(ParameterId::engine) == "zero-inertia" ? EngineChoice::ZeroInertia : EngineChoice::PowerLaw;
    m.cutoff = number(ParameterId::cutoff);
    const std::string& at = texts.text(ParameterId::cutbackAt);
    if (!at.empty()) {
        hydraulics::Cutback cutback;
        if (at == "tail") {
            cutback.trigger = hydraulics::CutbackTrigger::AtTailArrival;
        } else {
            cutback.trigger = hydraulics::CutbackTrigger::AtTime;
            cutback.time = number(ParameterId::cutbackAt).value_or(0);
        }
        cutback.ratio = number(ParameterId::cutbackRatio).value_or(kDefaultCutbackRatio);
        m.cutback = cutback;
    }
    const std::optional<double> on = number(ParameterId::surgeOn);
    const std::optional<double> off = number(ParameterId::surgeOff);
    if (on.has_value() != off.has_value()) {
        out.reason = on ? named(ParameterId::surgeOff,
                                "informe também o tempo desligado de cada pulso, ou apague "
                                "surgeOn para irrigar sem pulsos.")
                        : named(ParameterId::surgeOn,
                                "informe também o tempo ligado de cada pulso, ou apague "
                                "surgeOff para irrigar sem pulsos.");
        return out;
    }
    if (on && off) m.surge = hydraulics::Surge{*on, *off};
    m.tail = texts.text(ParameterId::tailEnd) == "blocked" ? hydraulics::Tail::Blocked : hydraulics::Tail::Open;
    m.intake = texts.text(ParameterId::intakeWidth) == "perimeter" ? hydraulics::IntakeConvention::Perimeter
                                                                   : hydraulics::IntakeConvention::Spacing;
    out.management = m;
    return out;
}

std::optional<std::string> canonicalManagementText(ParameterId id, std::string_view text, const NumberFormat& format)
{
    if (!managementProblem(id, text, format).empty()) return std::nullopt;
    if (text.empty() || isWordOf(id, text)) return std::string(text);
    const std::optional<double> value = readBoxNumber(text, format);
    if (!value) return std::nullopt;
    std::array<char, 32> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), *value);
    if (error != std::errc{}) return std::nullopt;
    return std::string(digits.data(), end);
}

}  // namespace tarvinel
