// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/evaluation_text.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "core/text.hpp"

namespace tarvinel {

namespace {

struct FigureText {
    std::string_view key;
    std::string_view label;
    FigureUnit unit;
    std::string_view explanation;
};

// In the order of the enumeration.
constexpr std::array<FigureText, kFigureCount> kTexts{{
    {"meanDepth", "lâmina média", FigureUnit::Millimetres, "A lâmina infiltrada média ao longo do comprimento, em mm."},
    {"lowQuarterDepth", "lâmina do quarto inferior", FigureUnit::Millimetres,
     "A média do quarto do comprimento que recebeu menos água, em mm."},
    {"DUlq", "uniformidade de distribuição (CUD)", FigureUnit::Fraction,
     "Coeficiente de uniformidade de distribuição: a lâmina do quarto inferior dividida pela lâmina média; "
     "100 % é uma irrigação perfeitamente uniforme."},
    {"CUC", "uniformidade de Christiansen, CUC", FigureUnit::Fraction,
     "Coeficiente de uniformidade de Christiansen: 100 % menos o desvio médio das lâminas em relação à média, "
     "em % da média."},
    {"requirementEfficiency", "eficiência de armazenamento", FigureUnit::Fraction,
     "A parte da lâmina requerida (IRN) que a irrigação de fato armazenou na zona das raízes, em média ao longo "
     "do comprimento."},
    {"adequacy", "adequação: área com lâmina ≥ IRN", FigureUnit::Fraction,
     "A parte do comprimento que recebeu pelo menos a lâmina requerida (IRN)."},
    {"deepPercolation", "percolação profunda", FigureUnit::Millimetres,
     "A lâmina média que passou além da requerida (IRN) e se perde abaixo das raízes, em mm."},
    {"deepPercolationShare", "percolação profunda / lâmina média", FigureUnit::Fraction,
     "A percolação profunda como parte da lâmina média infiltrada."},
    {"deficit", "déficit", FigureUnit::Millimetres, "A lâmina média que faltou para chegar à requerida (IRN), em mm."},
    {"cutoffRatio", "razão de corte Ti / tempo de avanço", FigureUnit::Ratio,
     "O tempo de corte Ti dividido pelo tempo que a frente de avanço leva para chegar ao fim do comprimento."},
}};

const FigureText& textOf(Figure figure) noexcept { return kTexts[static_cast<std::size_t>(figure)]; }

// Beyond this magnitude a fixed-point text would run to dozens of digits.
constexpr double kLargestFixed = 1e15;

}  // namespace

FigureUnit figureUnit(Figure figure) noexcept { return textOf(figure).unit; }
std::string_view figureKey(Figure figure) noexcept { return textOf(figure).key; }
std::string_view figureLabel(Figure figure) noexcept { return textOf(figure).label; }
std::string_view figureExplanation(Figure figure) noexcept { return textOf(figure).explanation; }

void formatFigure(std::optional<double> value, FigureUnit unit, const NumberFormat& format, std::string& out)
{
    out.clear();
    double v = value.value_or(0);
    int decimals = 1;
    std::string_view suffix;
    switch (unit) {
    case FigureUnit::Millimetres: suffix = " mm"; break;
    case FigureUnit::Fraction:
        v *= 100;
        suffix = " %";
        break;
    case FigureUnit::Ratio: decimals = 2; break;
    }
    if (!value || !std::isfinite(v)) {
        out = kUndefinedFigure;
        return;
    }

    // Correctly rounded, halves to even on the exact binary value.
    std::array<char, 48> buffer{};
    const bool fixed = std::fabs(v) < kLargestFixed;
    const auto [end, ec] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), v,
                      fixed ? std::chars_format::fixed : std::chars_format::scientific, fixed ? decimals : 2);
    (void)ec;  // 48 characters hold any of these forms
    const std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));

    // "-0,0" for a small negative value reads as a fault: drop the sign.
    const bool allZero = std::all_of(text.begin(), text.end(), [](char c) { return c < '1' || c > '9'; });
    std::size_t from = (text.front() == '-' && allZero) ? 1 : 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == '.')
            appendUtf8(out, format.DecimalSeparator);
        else
            out.push_back(text[i]);
    }
    out.append(suffix);
}

std::string formatFigure(std::optional<double> value, FigureUnit unit, const NumberFormat& format)
{
    std::string out;
    formatFigure(value, unit, format, out);
    return out;
}

void formatFigures(const FigureValues& values, const NumberFormat& format, std::array<std::string, kFigureCount>& out)
{
    for (std::size_t i = 0; i < kFigureCount; ++i) formatFigure(values[i], figureUnit(kFigures[i]), format, out[i]);
}

std::string_view evaluationStatus(bool final) noexcept { return final ? "final" : "parcial"; }

}  // namespace tarvinel
