// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/evaluation_text.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <limits>
#include <set>
#include <string>

namespace tarvinel {
namespace {

constexpr NumberFormat kComma{U',', U'.'};
constexpr NumberFormat kPoint{U'.', U','};

TEST(FigureText, ValuesReadInTheirUnitWithTheFormatsSeparator)
{
    struct Case {
        std::optional<double> value;
        FigureUnit unit;
        NumberFormat format;
        const char* expected;
    };
    const std::array<Case, 16> cases{{
        {24.94, FigureUnit::Millimetres, kComma, "24,9 mm"},
        {24.96, FigureUnit::Millimetres, kComma, "25,0 mm"},  // one decimal, even when it is 0
        {24.94, FigureUnit::Millimetres, kPoint, "24.9 mm"},
        {1234.5678, FigureUnit::Millimetres, kComma, "1234,6 mm"},  // never grouped
        {0.928, FigureUnit::Fraction, kComma, "92,8 %"},            // fractions as percentages
        {1, FigureUnit::Fraction, kComma, "100,0 %"},
        {-0.4, FigureUnit::Fraction, kComma, "-40,0 %"},     // a CUC below zero is shown as it is
        {3.2517, FigureUnit::Ratio, kComma, "3,25"},         // the ratio with two decimals
        {0.875, FigureUnit::Ratio, kPoint, "0.88"},          // 0.875 is exact: the tie goes to even
        {-0.01, FigureUnit::Millimetres, kComma, "0,0 mm"},  // no "-0,0"
        {-0.0001, FigureUnit::Fraction, kComma, "0,0 %"},
        {1.234e20, FigureUnit::Millimetres, kComma, "1,23e+20 mm"},
        {std::nullopt, FigureUnit::Millimetres, kComma, "\u2014"},
        {std::nullopt, FigureUnit::Ratio, kPoint, "\u2014"},
        {DBL_MAX, FigureUnit::Fraction, kComma, "\u2014"},  // a percentage beyond any double
        {std::numeric_limits<double>::infinity(), FigureUnit::Ratio, kComma, "\u2014"},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(formatFigure(c.value, c.unit, c.format), c.expected);
    }
}

TEST(FigureText, ASeparatorBeyondAsciiIsWrittenInUtf8AndTheBufferIsReused)
{
    const NumberFormat arabic{U'\u066B', U'\u066C'};
    std::string out = "left over from before";
    formatFigure(0.5, FigureUnit::Ratio, arabic, out);
    EXPECT_EQ(out, "0\u066B50");
    formatFigure(std::nullopt, FigureUnit::Ratio, arabic, out);
    EXPECT_EQ(out, "\u2014");
}

TEST(FigureText, EveryFigureHasItsKeyLabelAndUnit)
{
    const std::array<const char*, kFigureCount> keys{
        "meanDepth",       "lowQuarterDepth",      "DUlq",    "CUC",        "requirementEfficiency", "adequacy",
        "deepPercolation", "deepPercolationShare", "deficit", "cutoffRatio"};
    const std::array<FigureUnit, kFigureCount> units{
        FigureUnit::Millimetres, FigureUnit::Millimetres, FigureUnit::Fraction,    FigureUnit::Fraction,
        FigureUnit::Fraction,    FigureUnit::Fraction,    FigureUnit::Millimetres, FigureUnit::Fraction,
        FigureUnit::Millimetres, FigureUnit::Ratio};
    std::set<std::string_view> labels;
    for (std::size_t i = 0; i < kFigureCount; ++i) {
        const Figure f = kFigures[i];
        EXPECT_EQ(static_cast<std::size_t>(f), i);
        EXPECT_EQ(figureKey(f), keys[i]);
        EXPECT_EQ(figureUnit(f), units[i]) << keys[i];
        EXPECT_FALSE(figureLabel(f).empty());
        labels.insert(figureLabel(f));
    }
    EXPECT_EQ(labels.size(), kFigureCount);
    EXPECT_EQ(figureLabel(Figure::MeanDepth), "lâmina média");
    EXPECT_EQ(figureLabel(Figure::Deficit), "déficit");
}

TEST(FigureText, AColumnOfThePanelShowsEachFigureInItsUnit)
{
    FigureValues values;
    values[static_cast<std::size_t>(Figure::MeanDepth)] = 27.46;
    values[static_cast<std::size_t>(Figure::DUlq)] = 0.9132;
    values[static_cast<std::size_t>(Figure::CutoffRatio)] = 3.2449;
    std::array<std::string, kFigureCount> texts;
    texts.fill("stale");
    formatFigures(values, kComma, texts);
    EXPECT_EQ(texts[static_cast<std::size_t>(Figure::MeanDepth)], "27,5 mm");
    EXPECT_EQ(texts[static_cast<std::size_t>(Figure::DUlq)], "91,3 %");
    EXPECT_EQ(texts[static_cast<std::size_t>(Figure::CutoffRatio)], "3,24");
    EXPECT_EQ(texts[static_cast<std::size_t>(Figure::Deficit)], "\u2014");
}

TEST(FigureText, TheStateOfTheFigures)
{
    EXPECT_EQ(evaluationStatus(false), "parcial");
    EXPECT_EQ(evaluationStatus(true), "final");
}

}  // namespace
}  // namespace tarvinel
