// SPDX-License-Identifier: GPL-3.0-or-later
// The window's places of the additions: the column of buttons below the
// parameter boxes stands left of the chart and above the note, one button
// under the other, none over another place.
#include "export/window_places.hpp"

#include <QRect>
#include <array>
#include <gtest/gtest.h>

namespace tarvinel {
namespace {

using namespace window_places;

TEST(WindowPlaces, TheColumnOfButtonsStandsBetweenTheBoxesAndTheNote)
{
    const std::array column{kKeepButton,
                            columnButton(ColumnButton::SaveImage),
                            columnButton(ColumnButton::ExportData),
                            columnButton(ColumnButton::Report),
                            columnButton(ColumnButton::Inflow),
                            columnButton(ColumnButton::FieldData)};
    // By hand: 455, then 491 and every 31 pixels, 25 high.
    const std::array tops{455, 491, 522, 553, 584, 615};
    for (std::size_t i = 0; i < column.size(); ++i) {
        EXPECT_EQ(column[i].top(), tops[i]) << i;
        EXPECT_EQ(column[i].left(), 8) << i;
        EXPECT_EQ(column[i].size(), QSize(193, 25)) << i;
        // Below the last parameter box (Edit8, 419 + 21), left of the chart
        // and the diagram, above the note.
        EXPECT_GE(column[i].top(), 440) << i;
        EXPECT_LT(column[i].right(), kChart.left()) << i;
        EXPECT_LT(column[i].bottom(), kNote.top()) << i;
        if (i > 0) {
            EXPECT_GT(column[i].top(), column[i - 1].bottom() + 1) << i;
        }
    }
    const std::array others{kChart, kDiagram, kPanel, kLessonMenuButton, kLessonTitle, kNote, kInflowSummary};
    for (const QRect& button : column)
        for (const QRect& other : others) EXPECT_FALSE(button.intersects(other));
    for (std::size_t i = 0; i < others.size(); ++i)
        for (std::size_t j = i + 1; j < others.size(); ++j) EXPECT_FALSE(others[i].intersects(others[j])) << i << j;
    // All within the layout.
    for (const QRect& place : others) EXPECT_TRUE(QRect(QPoint(0, 0), kLayout).contains(place));
}

}  // namespace
}  // namespace tarvinel
