#include "evaluation_text.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "text.hpp"

namespace tarvinel {

namespace {

struct FigureText {
    std::string_view key;
    std::string_view label;
    FigureUnit unit;
};

// In the order of the enumeration.
constexpr std::array<FigureText, kFigureCount> kTexts{{
    {"meanDepth", "lâmina média", FigureUnit::Millimetres},
    {"lowQuarterDepth", "lâmina do quarto inferior", FigureUnit::Millimetres},
    {"DUlq", "uniformidade de distribuição, DU", FigureUnit::Fraction},
    {"CUC", "coeficiente de uniformidade de Christiansen, CUC", FigureUnit::Fraction},
    {"requirementEfficiency", "eficiência de requerimento", FigureUnit::Fraction},
    {"adequacy", "adequação: área com lâmina ≥ IRN", FigureUnit::Fraction},
    {"deepPercolation", "percolação profunda", FigureUnit::Millimetres},
    {"deepPercolationShare", "percolação profunda, parte da lâmina média", FigureUnit::Fraction},
    {"deficit", "déficit", FigureUnit::Millimetres},
    {"cutoffRatio", "razão de corte Ti / tempo de avanço", FigureUnit::Ratio},
}};

const FigureText& textOf(Figure figure) noexcept { return kTexts[static_cast<std::size_t>(figure)]; }

// Beyond this magnitude a fixed-point text would run to dozens of digits.
constexpr double kLargestFixed = 1e15;

}  // namespace

FigureUnit figureUnit(Figure figure) noexcept { return textOf(figure).unit; }
std::string_view figureKey(Figure figure) noexcept { return textOf(figure).key; }
std::string_view figureLabel(Figure figure) noexcept { return textOf(figure).label; }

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
