// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/core/shelf_overlay.hpp"

#include <algorithm>
#include <gtest/gtest.h>

#include "core/evaluation_text.hpp"
#include "support/fixed_metrics.hpp"
#include "view/core/shelf_table.hpp"

namespace tarvinel {
namespace {

using test_support::FixedMetrics;

std::vector<ShelvedRun> twoRuns()
{
    ShelvedRun a;
    a.name = "a";
    ShelvedRun b;
    b.name = "bb";
    b.kind = ShelvedKind::Event;
    return {a, b};
}

TEST(ShelfOverlay, EveryPlaceHasItsOwnColourAndDashPattern)
{
    for (std::size_t i = 0; i < kShelfLooks.size(); ++i) {
        EXPECT_GE(kShelfLooks[i].count, 2U);
        EXPECT_EQ(kShelfLooks[i].count % 2, 0U);  // dash and gap in pairs
        for (std::size_t j = i + 1; j < kShelfLooks.size(); ++j) {
            EXPECT_FALSE(kShelfLooks[i].colour == kShelfLooks[j].colour) << i << " " << j;
            const bool samePattern =
                kShelfLooks[i].count == kShelfLooks[j].count && kShelfLooks[i].dashes == kShelfLooks[j].dashes;
            EXPECT_FALSE(samePattern) << i << " " << j;
        }
    }
}

// The box at the plot's bottom right, 4 pixels in: a row of 13 pixels a
// run, 3 of padding around; the symbol 20 wide, 4 to the text. The texts
// "a (p, r)" and "bb (vazão)" are 8 and 10 characters of 7 pixels.
TEST(ShelfOverlay, TheChartLegendStandsAtThePlotsBottomRight)
{
    const FixedMetrics metrics;
    ShelfLegend legend;
    layoutShelfLegend(twoRuns(), PixelRect{100, 50, 600, 300}, metrics, legend);
    // width 3 + 20 + 4 + 70 + 3 = 100, height 3 + 26 + 3 = 32.
    EXPECT_EQ(legend.box, (PixelRect{596, 314, 100, 32}));
    ASSERT_EQ(legend.entries.size(), 2U);
    EXPECT_EQ(legend.entries[0].text, "a (p, r)");
    EXPECT_EQ(legend.entries[1].text, "bb (vazão)");
    EXPECT_EQ(legend.entries[0].symbol, (PixelRect{599, 317, 20, 13}));
    EXPECT_EQ(legend.entries[0].label, (PixelRect{623, 317, 56, 13}));
    EXPECT_EQ(legend.entries[1].symbol, (PixelRect{599, 330, 20, 13}));
    EXPECT_EQ(legend.entries[1].run, 1U);

    // A plot too small for it: the box stays at its top left, inside.
    layoutShelfLegend(twoRuns(), PixelRect{0, 0, 50, 20}, metrics, legend);
    EXPECT_EQ(legend.box.left, 4);
    EXPECT_EQ(legend.box.top, 4);
    // No run, no legend.
    layoutShelfLegend({}, PixelRect{0, 0, 600, 300}, metrics, legend);
    EXPECT_TRUE(legend.entries.empty());
    EXPECT_EQ(legend.box, PixelRect{});
}

TEST(ShelfOverlay, TheDiagramsRowLeavesOutWhatDoesNotFit)
{
    const FixedMetrics metrics;
    ShelfLegend legend;
    layoutShelfLegendRow(twoRuns(), 10, 2, 120, metrics, legend);
    ASSERT_EQ(legend.entries.size(), 2U);
    EXPECT_EQ(legend.entries[0].symbol, (PixelRect{10, 2, 20, 13}));
    EXPECT_EQ(legend.entries[0].label, (PixelRect{34, 2, 7, 13}));
    // 41 + the entries' gap of 10.
    EXPECT_EQ(legend.entries[1].symbol, (PixelRect{51, 2, 20, 13}));
    EXPECT_EQ(legend.entries[1].label, (PixelRect{75, 2, 14, 13}));
    EXPECT_EQ(legend.box.width, 0);
    layoutShelfLegendRow(twoRuns(), 10, 2, 88, metrics, legend);
    EXPECT_EQ(legend.entries.size(), 1U);
}

TEST(ShelfTable, AColumnARunAndADashWhereThereIsNoValue)
{
    std::vector<ShelvedRun> runs = twoRuns();
    runs[0].figures.meanDepth = 27.25;
    const ShelfTable table = shelfTable(runs, NumberFormat{U',', U'.'});
    EXPECT_EQ(table.columns, (std::vector<std::string>{"a", "bb"}));
    // How it was computed, the mode, ten figures and the seven lines of
    // the balance that are not figures too.
    ASSERT_EQ(table.rows.size(), 19U);
    ASSERT_EQ(table.cells.size(), 19U);
    EXPECT_EQ(std::count(table.rows.begin(), table.rows.end(), std::string(figureLabel(Figure::RequirementEfficiency))),
              1);
    EXPECT_EQ(table.cells[0][0], "Avanço digitado (p, r)");
    EXPECT_EQ(table.cells[0][1], "Avanço pela vazão");
    EXPECT_EQ(table.cells[1][1], "Sulco");
    EXPECT_EQ(table.rows[2], figureLabel(Figure::MeanDepth));
    EXPECT_EQ(table.cells[2][0], formatFigure(27.25, FigureUnit::Millimetres, NumberFormat{U',', U'.'}));
    EXPECT_EQ(table.cells[2][1], kUndefinedFigure);
    EXPECT_EQ(table.rows[12], "volume aplicado");
    EXPECT_EQ(table.cells[12][0], kUndefinedFigure);
}

}  // namespace
}  // namespace tarvinel
