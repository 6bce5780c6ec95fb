// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/core/evaluation_panel_layout.hpp"
#include "support/fixed_metrics.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <vector>

namespace tarvinel {
namespace {

using test_support::FixedMetrics;

constexpr int kWidth = 630;
constexpr int kHeight = 135;

// The figures of a furrow at the end of a default run.
FigureValues furrowAtTheEnd()
{
    return {27.7729, 25.7647, 0.927692, 0.95362, 1.0, 1.0, 2.7729, 0.0998420, 0.0, 3.23875};
}

bool inside(PixelRect inner, PixelRect outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}
bool overlap(PixelRect a, PixelRect b)
{
    return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

EvaluationPanelGeometry layOut(const EvaluationPanelContent& content, const NumberFormat& format = {U',', U'.'})
{
    EvaluationPanelGeometry g;
    layoutEvaluationPanel(content, kWidth, kHeight, FixedMetrics(), format, g);
    return g;
}

EvaluationPanelContent withKept()
{
    EvaluationPanelContent c;
    c.current = furrowAtTheEnd();
    c.final = false;
    c.kept = KeptFigures{furrowAtTheEnd(), true, "Sulco", 53.75};
    c.kept->values[2] = std::nullopt;
    c.kept->Ti = 47.5035;
    c.kept->Td = 51.2535;
    c.kept->Tr = 53.6672;
    return c;
}

TEST(EvaluationPanelLayout, TwoBlocksOfFiveRowsInThePanelsOrderAndNothingOverlaps)
{
    const EvaluationPanelGeometry g = layOut(withKept());
    const PixelRect panel{0, 0, kWidth, kHeight};
    std::vector<PixelRect> boxes{g.title.box, g.status.box, g.keptCaption.box, g.keptTimes.box};
    for (std::size_t b = 0; b < 2; ++b) {
        boxes.push_back(g.currentHeaders[b].box);
        boxes.push_back(g.keptHeaders[b].box);
        EXPECT_TRUE(inside(g.currentColumns[b], panel));
        EXPECT_TRUE(inside(g.keptColumns[b], panel));
        EXPECT_FALSE(overlap(g.currentColumns[b], g.keptColumns[b]));
    }
    for (std::size_t i = 0; i < kFigureCount; ++i) {
        const PanelRow& row = g.rows[i];
        SCOPED_TRACE(figureKey(row.figure));
        EXPECT_EQ(row.figure, kFigures[i]);
        // The first five in the left block, top to bottom, the others in the right one.
        const std::size_t block = i / 5;
        EXPECT_EQ(row.current.box.right(), g.currentColumns[block].right());
        EXPECT_EQ(row.kept.box.right(), g.keptColumns[block].right());
        EXPECT_LT(row.label.right(), g.currentColumns[block].left);
        if (i % 5 != 0) {
            EXPECT_GT(row.label.top, g.rows[i - 1].label.bottom());
            EXPECT_EQ(row.label.left, g.rows[i - 1].label.left);
        }
        boxes.push_back(row.label);
        boxes.push_back(row.current.box);
        boxes.push_back(row.kept.box);
        EXPECT_EQ(g.figureAt(row.label.left + 1, row.label.top + 1), row.figure);
        EXPECT_EQ(g.figureAt(row.kept.box.right() - 1, row.label.top + 1), row.figure);
    }
    EXPECT_LT(g.rows[0].label.right(), g.divider.left);
    EXPECT_GT(g.rows[5].label.left, g.divider.left);
    EXPECT_FALSE(g.figureAt(g.title.box.left + 1, g.title.box.top + 1));
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_TRUE(inside(boxes[i], panel)) << i;
        for (std::size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(overlap(boxes[i], boxes[j])) << i << ", " << j;
    }
}

TEST(EvaluationPanelLayout, TextsInTheNumberFormatWithTheStateAndTheKeptRun)
{
    const EvaluationPanelGeometry comma = layOut(withKept());
    EXPECT_EQ(comma.title.text, "Avaliação da irrigação:");
    EXPECT_EQ(comma.status.text, "parcial");
    EXPECT_FALSE(comma.final);
    EXPECT_EQ(comma.keptCaption.text, "fixada: Sulco, 54 min, final");
    EXPECT_EQ(comma.keptCaption.box.right(), kWidth - panel_look::kPadding);
    // The kept run's times just before its caption, to a tenth of a minute.
    EXPECT_EQ(comma.keptTimes.text, "Ti 47,5 \u00B7 Td 51,3 \u00B7 Tr 53,7");
    EXPECT_EQ(comma.keptTimes.box.top, comma.keptCaption.box.top);
    EXPECT_EQ(comma.keptTimes.box.right() + panel_look::kColumnGap, comma.keptCaption.box.left);
    EXPECT_GT(comma.keptTimes.box.left, comma.status.box.right());
    EXPECT_EQ(comma.currentHeaders[0].text, "atual");
    EXPECT_EQ(comma.keptHeaders[1].text, "fixada");
    EXPECT_EQ(comma.rows[0].current.text, "27,8 mm");
    EXPECT_EQ(comma.rows[2].current.text, "92,8 %");
    EXPECT_EQ(comma.rows[2].kept.text, "\u2014");  // undefined in the kept run
    EXPECT_EQ(comma.rows[9].current.text, "3,24");

    EvaluationPanelContent ended = withKept();
    ended.final = true;
    const EvaluationPanelGeometry point = layOut(ended, NumberFormat{U'.', U','});
    EXPECT_EQ(point.status.text, "final");
    EXPECT_TRUE(point.final);
    EXPECT_EQ(point.rows[2].current.text, "92.8 %");
    EXPECT_EQ(point.keptTimes.text, "Ti 47.5 \u00B7 Td 51.3 \u00B7 Tr 53.7");
}

TEST(EvaluationPanelLayout, KeptTimesToATenthOrADash)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        double Ti, Td, Tr;
        const char* comma;
    };
    for (const Case& c : {
             Case{29, 39, 55.8889, "Ti 29,0 \u00B7 Td 39,0 \u00B7 Tr 55,9"},
             Case{0.04, 0.05, 0.06, "Ti 0,0 \u00B7 Td 0,1 \u00B7 Tr 0,1"},  // the double of 0.05 lies above it
             Case{1234.25, kNaN, kInf, "Ti 1234,2 \u00B7 Td \u2014 \u00B7 Tr \u2014"},  // halves to even
             Case{1e15, -2.5, 3, "Ti \u2014 \u00B7 Td -2,5 \u00B7 Tr 3,0"},
         }) {
        KeptFigures kept;
        kept.Ti = c.Ti;
        kept.Td = c.Td;
        kept.Tr = c.Tr;
        EXPECT_EQ(keptTimes(kept, NumberFormat{U',', U'.'}), c.comma);
    }
}

// Keeping a run or clearing it moves nothing: the kept column is there all
// along, empty.
TEST(EvaluationPanelLayout, KeepingOrClearingARunMovesNothing)
{
    EvaluationPanelContent none = withKept();
    none.kept.reset();
    const EvaluationPanelGeometry without = layOut(none);
    const EvaluationPanelGeometry with = layOut(withKept());
    EXPECT_EQ(without.keptCaption.text, "nenhuma irrigação fixada para comparar");
    EXPECT_TRUE(without.keptTimes.text.empty());
    EXPECT_EQ(without.keptCaption.box.right(), with.keptCaption.box.right());
    for (std::size_t b = 0; b < 2; ++b) {
        EXPECT_TRUE(without.keptHeaders[b].text.empty());
        EXPECT_EQ(without.currentColumns[b], with.currentColumns[b]);
        EXPECT_EQ(without.keptColumns[b], with.keptColumns[b]);
    }
    for (std::size_t i = 0; i < kFigureCount; ++i) {
        EXPECT_TRUE(without.rows[i].kept.text.empty());
        EXPECT_EQ(without.rows[i].label, with.rows[i].label);
        EXPECT_EQ(without.rows[i].current.box, with.rows[i].current.box);
    }
}

// The value columns are as wide as their widest text, from 46 pixels up to
// 72: a wider value (an exponent) overflows to the left instead of squeezing
// the labels out of the panel.
TEST(EvaluationPanelLayout, TheValueColumnsGrowWithTheirTextsUpTo72Pixels)
{
    struct Case {
        const char* name;
        std::optional<double> value;  // the mean depth, in both columns
        int columnWidth;              // by hand, 7 pixels a character
    };
    const std::array<Case, 3> cases{{
        {"the widest of the furrow's texts, \"27,8 mm\" and \"100,0 %\"", 27.7729, 7 * 7},
        {"\"12345,6 mm\"", 12345.6, 7 * 10},
        {"\"1,50e+300 mm\", 84 pixels: capped", 1.5e300, 72},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EvaluationPanelContent content = withKept();
        content.current[0] = c.value;
        content.kept->values[0] = c.value;
        const EvaluationPanelGeometry g = layOut(content);
        for (std::size_t b = 0; b < 2; ++b) {
            EXPECT_EQ(g.currentColumns[b].width, c.columnWidth) << g.rows[0].current.text;
            EXPECT_EQ(g.keptColumns[b].width, c.columnWidth);
        }
        // A block is (630 - 2 * 6 - 17) / 2 = 300 pixels wide; the label
        // takes what two columns and their gaps of 8 leave.
        EXPECT_EQ(g.rows[0].label.width, 300 - 2 * (8 + c.columnWidth));
    }
}

// A tick that left no figure that can be formed (a run shorter than a
// metre): every figure is undefined.
TEST(EvaluationPanelLayout, AnEmptyEvaluationShowsDashes)
{
    const EvaluationPanelGeometry g = layOut(EvaluationPanelContent{});
    for (const PanelRow& row : g.rows) EXPECT_EQ(row.current.text, kUndefinedFigure);
    EXPECT_EQ(g.status.text, "parcial");
}

// Before the run's first tick there is nothing to judge: no figure, no
// dash, no state; a kept run's column and times stay, and no row moves.
TEST(EvaluationPanelLayout, BeforeTheFirstTickTheCurrentColumnIsBlank)
{
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept);
        EvaluationPanelContent content = withKept();
        if (!kept) content.kept.reset();
        EvaluationPanelContent before = content;
        before.hasRun = false;
        const EvaluationPanelGeometry g = layOut(before);
        const EvaluationPanelGeometry ran = layOut(content);
        EXPECT_TRUE(g.status.text.empty());
        EXPECT_EQ(g.title.text, "Avaliação da irrigação:");
        EXPECT_EQ(g.currentHeaders[0].text, "atual");
        EXPECT_EQ(g.keptTimes.text, ran.keptTimes.text);
        for (std::size_t i = 0; i < kFigureCount; ++i) {
            EXPECT_TRUE(g.rows[i].current.text.empty()) << i;
            EXPECT_EQ(g.rows[i].kept.text, ran.rows[i].kept.text) << i;
            EXPECT_EQ(g.rows[i].label.top, ran.rows[i].label.top) << i;
        }
    }
}

}  // namespace
}  // namespace tarvinel
