// SPDX-License-Identifier: GPL-3.0-or-later
// The figures that judge an irrigation, as the evaluation panel names and
// shows them: each figure's key (the name it has in JSON), its Portuguese
// label and its unit, and the text of a value with the decimal separator of
// a number format. The figures themselves are computed by the model
// (evaluation.hpp); this is only how they read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/number_format.hpp"

namespace tarvinel {

// The figures of an infiltrated-depth profile against the requirement IRN,
// in the order the panel lists them.
enum class Figure : std::uint8_t {
    MeanDepth,              // mean infiltrated depth, mm
    LowQuarterDepth,        // mean of the lowest quarter of the depths, mm
    DUlq,                   // distribution uniformity of the low quarter, fraction
    CUC,                    // Christiansen's uniformity coefficient, fraction
    RequirementEfficiency,  // share of the requirement that was met, fraction
    Adequacy,               // share of the run that received at least IRN, fraction
    DeepPercolation,        // mean depth beyond IRN, lost below the roots, mm
    DeepPercolationShare,   // that loss as a share of the mean depth, fraction
    Deficit,                // mean depth missing to IRN, mm
    CutoffRatio,            // cut-off time over the advance time, a plain ratio
};
inline constexpr std::size_t kFigureCount = 10;
inline constexpr std::array<Figure, kFigureCount> kFigures{
    Figure::MeanDepth,
    Figure::LowQuarterDepth,
    Figure::DUlq,
    Figure::CUC,
    Figure::RequirementEfficiency,
    Figure::Adequacy,
    Figure::DeepPercolation,
    Figure::DeepPercolationShare,
    Figure::Deficit,
    Figure::CutoffRatio,
};

// How a figure's value is held and shown: depths in millimetres with one
// decimal ("24,9 mm"); fractions held as 0.928 and shown as percentages
// with one decimal ("92,8 %"); the ratio with two decimals ("0,87").
enum class FigureUnit : std::uint8_t { Millimetres, Fraction, Ratio };

[[nodiscard]] FigureUnit figureUnit(Figure figure) noexcept;
// The key in JSON: "meanDepth", "lowQuarterDepth", "DUlq", "CUC",
// "requirementEfficiency", "adequacy", "deepPercolation",
// "deepPercolationShare", "deficit", "cutoffRatio".
[[nodiscard]] std::string_view figureKey(Figure figure) noexcept;
// The panel's label, in Portuguese, UTF-8, without the unit (the value's
// text carries it).
[[nodiscard]] std::string_view figureLabel(Figure figure) noexcept;
// What the figure tells, in one sentence in Portuguese, UTF-8: the panel's
// tooltip.
[[nodiscard]] std::string_view figureExplanation(Figure figure) noexcept;

// The text of an undefined figure: an em dash.
inline constexpr std::string_view kUndefinedFigure = "\u2014";

// The text of a value in its unit, with the format's DecimalSeparator and
// no grouping; kUndefinedFigure when there is no value. A value that rounds
// to zero shows no minus sign. Values beyond 10^15 in magnitude are written
// with an exponent ("1,23e+20 mm"). UTF-8. The second form reuses `out`.
[[nodiscard]] std::string formatFigure(std::optional<double> value, FigureUnit unit, const NumberFormat& format);
void formatFigure(std::optional<double> value, FigureUnit unit, const NumberFormat& format, std::string& out);

// The values of every figure, in the order of kFigures; empty where a
// figure is undefined.
using FigureValues = std::array<std::optional<double>, kFigureCount>;
// The texts of a column of the panel: each value in its figure's unit.
// Reuses the strings of `out`.
void formatFigures(const FigureValues& values, const NumberFormat& format, std::array<std::string, kFigureCount>& out);

// The state of the figures: "parcial" while the run goes on, "final" once
// it has ended.
[[nodiscard]] std::string_view evaluationStatus(bool final) noexcept;

}  // namespace tarvinel
