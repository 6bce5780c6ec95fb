// SPDX-License-Identifier: GPL-3.0-or-later
// The depth profile as a table and as CSV: the rows follow Series2, the
// times follow the fronts, and the text reads back to the same depths.
#include "model/run/profile_table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "model/run/curves.hpp"
#include "numeric/real.hpp"
#include "support/simulator_fixture.hpp"
#include "support/text_lines.hpp"

namespace tarvinel {
namespace {

using ProfileTableTest = testing::SimulatorTest;
using test_support::textLines;

std::vector<std::string> split(const std::string& line, char sep)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, sep)) fields.push_back(field);
    if (!line.empty() && line.back() == sep) fields.emplace_back();
    return fields;
}

double readNumber(std::string text, char decimal)
{
    for (char& c : text) {
        if (c == decimal) c = '.';
    }
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    EXPECT_EQ(*end, '\0') << text;
    return value;
}

TEST_F(ProfileTableTest, DuringTheAdvanceTheRowsFollowSeries2AndTheAdvanceFront)
{
    newRun();
    ticks(120);  // Clock 10: the front near station 133, no recession yet
    std::vector<ProfileRow> rows;
    profileRows(s, profileOf(chart), rows);

    ASSERT_EQ(rows.size(), chart.Series2.Count());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].station, chart.Series2.points()[i].x);
        EXPECT_EQ(rows[i].depth, -chart.Series2.points()[i].y);
        EXPECT_EQ(rows[i].depthMinusIRN, rows[i].depth - 25);
        EXPECT_FALSE(rows[i].recession) << "the recession has not begun";
    }
    // (x / 29)^(1 / 0.87) minutes after the start.
    EXPECT_NEAR(*rows[0].advance, 0.020848881505509557, 1e-12);
    EXPECT_NEAR(*rows[99].advance, 4.148903520306683, 1e-12);
    EXPECT_NEAR(*rows[99].opportunity, 10 - 4.148903520306683, 1e-9);
    // The sweep ends at the first station the front has not reached: it
    // has had no water yet.
    ASSERT_LT(rows.size(), 300U);
    const ProfileRow& dry = rows.back();
    EXPECT_GT(*dry.advance, s.Clock);
    EXPECT_EQ(*dry.opportunity, 0);
    EXPECT_EQ(dry.depth, 0);
    EXPECT_FALSE(std::signbit(dry.depth));
}

TEST_F(ProfileTableTest, DuringTheRecessionTheWaterStandsUntilTheEarlierOfRecessionAndClock)
{
    newRun();
    ticks(630);  // Clock 52.5: past Td 51.25, before Tr 53.67
    ASSERT_GT(s.Clock, s.Td);
    ASSERT_LT(s.Clock, s.Tr);
    std::vector<ProfileRow> rows;
    profileRows(s, profileOf(chart), rows);
    ASSERT_GE(rows.size(), 300U);

    // Near the head the water has gone: its time ends at the recession.
    const ProfileRow& head = rows[9];
    ASSERT_TRUE(head.recession);
    EXPECT_LT(*head.recession, s.Clock);
    EXPECT_NEAR(*head.opportunity, *head.recession - *head.advance, 1e-12);
    // At the tail it still stands: its time ends at the clock.
    const ProfileRow& tail = rows[299];
    ASSERT_TRUE(tail.recession);
    EXPECT_GT(*tail.recession, s.Clock);
    EXPECT_NEAR(*tail.opportunity, s.Clock - *tail.advance, 1e-12);
}

TEST_F(ProfileTableTest, CsvReadsBackIntoTheDepthsOfSeries2UnderEitherSeparator)
{
    newRun();
    ticks(300);  // Clock 25: every station reached, 301 visited
    ASSERT_EQ(chart.Series2.Count(), 301U);
    struct Case {
        char32_t decimal;
        char decimalChar;
        char field;
    };
    for (const Case c : {Case{U',', ',', ';'}, Case{U'.', '.', ','}}) {
        SCOPED_TRACE(c.field);
        const NumberFormat format{c.decimal, c.decimal == U',' ? U'.' : U','};
        const std::vector<std::string> text = textLines(profileCsv(s, profileOf(chart), format));
        // Stations 1 to 300: the sweep's 301st lies beyond the run.
        ASSERT_EQ(text.size(), chart.Series2.Count());
        EXPECT_EQ(split(text[0], c.field).size(), 6U);
        EXPECT_TRUE(
            text[0].starts_with("\xEF\xBB\xBF"
                                "estação (m)"))
            << text[0];
        for (std::size_t i = 1; i < text.size(); ++i) {
            const std::vector<std::string> fields = split(text[i], c.field);
            ASSERT_EQ(fields.size(), 6U) << text[i];
            const ChartPoint point = chart.Series2.points()[i - 1];
            EXPECT_EQ(readNumber(fields[0], c.decimalChar), point.x);
            EXPECT_TRUE(fields[2].empty()) << "no recession at 25 minutes";
            EXPECT_EQ(readNumber(fields[4], c.decimalChar), -point.y) << text[i];
            EXPECT_EQ(readNumber(fields[5], c.decimalChar), -point.y - 25);
        }
    }
    // The decimal comma appears in the text where the numbers have fractions.
    const std::string csv = profileCsv(s, profileOf(chart), NumberFormat{U',', U'.'});
    EXPECT_NE(textLines(csv)[1].find(','), std::string::npos);
    EXPECT_EQ(textLines(csv)[1].find('.'), std::string::npos);
}

// Every column of the CSV against the times worked out by hand from the
// fronts (the default furrow: advance 29 t^0.87, recession 80 (t - Td)^1.5)
// during the recession, when every time has a value: a column swapped for
// another, or a time formed from the wrong front, shows at once.
TEST_F(ProfileTableTest, EveryCsvColumnHoldsItsOwnQuantity)
{
    newRun();
    ticks(630);  // Clock 52.5: past Td, the tail still wet
    ASSERT_EQ(s.p, 29);
    ASSERT_EQ(s.r, 0.87);
    ASSERT_EQ(s.RecessionCoef, 80);
    ASSERT_EQ(s.RecessionExp, 1.5);
    ASSERT_GT(s.Clock, s.Td);
    const std::vector<std::string> text = textLines(profileCsv(s, profileOf(chart), NumberFormat{U'.', U','}));
    EXPECT_EQ(text[0],
              "\xEF\xBB\xBF"
              "estação (m),avanço (min),recessão (min),oportunidade (min),lâmina infiltrada (mm),lâmina - IRN (mm)");
    // A header and the stations 1 to 300; the sweep's 301st lies beyond the run.
    ASSERT_EQ(chart.Series2.Count(), 301U);
    ASSERT_EQ(text.size(), 301U);
    int headDried = 0;
    int tailWet = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const std::vector<std::string> f = split(text[i], ',');
        ASSERT_EQ(f.size(), 6U) << text[i];
        const ChartPoint point = chart.Series2.points()[i - 1];
        const double x = point.x;
        const double advance = std::pow(x / 29, 1 / 0.87);
        const double recession = s.Td + std::pow(x / 80, 1 / 1.5);
        const double opportunity = std::max(std::min(recession, s.Clock) - advance, 0.0);
        (recession < s.Clock ? headDried : tailWet) += 1;
        SCOPED_TRACE(text[i]);
        EXPECT_EQ(readNumber(f[0], '.'), x);
        EXPECT_NEAR(readNumber(f[1], '.'), advance, 1e-9);
        EXPECT_NEAR(readNumber(f[2], '.'), recession, 1e-9);
        EXPECT_NEAR(readNumber(f[3], '.'), opportunity, 1e-9);
        EXPECT_EQ(readNumber(f[4], '.'), -point.y);
        EXPECT_EQ(readNumber(f[5], '.'), -point.y - 25);
        // The depth is the infiltration of exactly the opportunity time the
        // table gives, to the last bit, as the sweep formed both.
        const double standing = readNumber(f[3], '.');
        EXPECT_EQ(-point.y, standing > 0 ? store(Infiltration(s, standing)) : 0.0);
    }
    // Both ends of the opportunity time are met: the head has dried, the tail not yet.
    EXPECT_GT(headDried, 10);
    EXPECT_GT(tailWet, 10);
}

TEST_F(ProfileTableTest, AnEmptyProfileIsTheHeaderAlone)
{
    // After the start-up no tick has drawn a profile.
    EXPECT_EQ(profileCsv(s, profileOf(chart), NumberFormat{U',', U'.'}),
              "\xEF\xBB\xBF"
              "estação (m);avanço (min);recessão (min);oportunidade (min);lâmina infiltrada (mm);"
              "lâmina - IRN (mm)\n");
}

TEST_F(ProfileTableTest, TheRowsStopAtTheLastWholeStationInsideTheRun)
{
    // Once the front has reached the tail the sweep visits every station
    // up to one beyond the run; the table stops at the whole metres of L.
    struct Case {
        const char* L;
        double lastStation;  // the largest whole metre <= L
    };
    for (const Case c : {Case{"300", 300}, Case{"300,5", 300}, Case{"120,25", 120}, Case{"7", 7}}) {
        SCOPED_TRACE(c.L);
        set(kBoxL, c.L);
        newRun();
        ticks(300);  // 25 minutes: the front is at the tail of each run
        ASSERT_GT(chart.Series2.points().back().x, s.L) << "the sweep went beyond the run";
        std::vector<ProfileRow> rows;
        profileRows(s, profileOf(chart), rows);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.lastStation));
        EXPECT_EQ(rows.front().station, 1);
        EXPECT_EQ(rows.back().station, c.lastStation);

        const std::vector<std::string> text = textLines(profileCsv(s, profileOf(chart), NumberFormat{U',', U'.'}));
        ASSERT_EQ(text.size(), rows.size() + 1);
        EXPECT_EQ(split(text.back(), ';').front(), std::to_string(static_cast<int>(c.lastStation)));
    }
}

TEST_F(ProfileTableTest, TheCsvStartsWithOneByteOrderMark)
{
    newRun();
    ticks(60);
    const std::string csv = profileCsv(s, profileOf(chart), NumberFormat{U'.', U','});
    // U+FEFF in UTF-8, once, then the header.
    ASSERT_GE(csv.size(), 4U);
    EXPECT_EQ(static_cast<unsigned char>(csv[0]), 0xEFU);
    EXPECT_EQ(static_cast<unsigned char>(csv[1]), 0xBBU);
    EXPECT_EQ(static_cast<unsigned char>(csv[2]), 0xBFU);
    EXPECT_EQ(csv[3], 'e');
    EXPECT_EQ(csv.find("\xEF\xBB\xBF", 1), std::string::npos);
}

}  // namespace
}  // namespace tarvinel
