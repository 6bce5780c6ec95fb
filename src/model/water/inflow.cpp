// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/water/inflow.hpp"

#include <cmath>
#include <exception>

#include "core/conversions.hpp"
#include "core/text.hpp"

namespace tarvinel {

namespace {

// The text of a number with the format's decimal mark: "1,5" or "1.5".
std::string example(const NumberFormat& format)
{
    std::string out = "1";
    appendUtf8(out, format.DecimalSeparator);
    out += '5';
    return out;
}

std::string named(ParameterId id, std::string_view what)
{
    std::string out(parameter(id).symbol);
    out += ": ";
    out += what;
    return out;
}

}  // namespace

std::optional<double> readBoxNumber(std::string_view text, const NumberFormat& format) noexcept
{
    try {
        const double value = static_cast<double>(StrToFloat(text, format).value());
        if (!std::isfinite(value)) return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

InputReading readInflowInput(ParameterId id, std::string_view text, const NumberFormat& format)
{
    InputReading reading;
    if (text.empty()) return reading;
    const std::optional<double> value = readBoxNumber(text, format);
    if (!value) {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about
        // the temporaries of a chain of + at -O3.
        std::string what;
        what.append("'").append(text).append("' não é um número (escreva-o como ").append(example(format)).append(").");
        reading.problem = named(id, what);
        return reading;
    }
    const double v = *value;
    switch (id) {
    case ParameterId::Q0:
        if (!(v > 0)) reading.problem = named(id, "a vazão deve ser maior que zero.");
        break;
    case ParameterId::spacing:
        if (!(v > 0)) reading.problem = named(id, "a largura molhada deve ser maior que zero.");
        break;
    case ParameterId::S0:
        if (v < 0)
            reading.problem = named(id, "a declividade não pode ser negativa (a água corre da cabeceira ao pé).");
        break;
    case ParameterId::manning:
        if (!(v > 0)) reading.problem = named(id, "a rugosidade de Manning deve ser maior que zero.");
        break;
    case ParameterId::bottomWidth:
        if (v < 0) reading.problem = named(id, "a largura do fundo não pode ser negativa (0 é um sulco em V).");
        break;
    case ParameterId::sideSlope:
        if (v < 0)
            reading.problem = named(id, "a inclinação dos taludes não pode ser negativa (0 é um sulco retangular).");
        break;
    default: break;
    }
    if (reading.problem.empty()) reading.value = v;
    return reading;
}

std::string InflowInputs::firstProblem() const
{
    for (const InputReading& reading : readings) {
        if (!reading.problem.empty()) return reading.problem;
    }
    return {};
}

InflowInputs readInflow(const InflowTexts& texts, const NumberFormat& format)
{
    InflowInputs inputs;
    for (const ParameterSpec& spec : kInflowParameters) {
        inputs.readings.at(inflowIndex(spec.id)) = readInflowInput(spec.id, texts.text(spec.id), format);
    }
    inputs.given = texts.given();
    return inputs;
}

}  // namespace tarvinel
