// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reading_table.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tarvinel {
namespace {

using Rows = std::vector<std::array<double, 2>>;

TEST(ReadingTable, ReadsTheSheetsOfAClass)
{
    struct Case {
        const char* name;
        std::string text;
        Rows rows;
        std::vector<std::size_t> lines;
        bool header;
        char separator;
    };
    const std::vector<Case> cases{
        // A block of two columns copied from a spreadsheet in a Brazilian
        // locale: tabs, decimal commas, a header, the last line's end.
        {"spreadsheet paste with a decimal comma",
         "tempo (min)\tlâmina (mm)\n0\t0\n5\t9,5\n10\t12\n22,5\t15,25\n",
         {{0, 0}, {5, 9.5}, {10, 12}, {22.5, 15.25}},
         {2, 3, 4, 5},
         true,
         '\t'},
        {"CSV of a decimal-comma locale, CR LF and a byte-order mark",
         "\xEF\xBB\xBF"
         "distância (m);tempo (min)\r\n0;0\r\n50;6,2\r\n100;14,8\r\n",
         {{0, 0}, {50, 6.2}, {100, 14.8}},
         {2, 3, 4},
         true,
         ';'},
        {"CSV of a decimal-point locale, no header, blank lines",
         "\n5,9.5\n\n10,12.25\n  \n",
         {{5, 9.5}, {10, 12.25}},
         {2, 4},
         false,
         ','},
        {"point decimals under tabs, trailing tabs, quotes and spaces",
         "1.5\t\"2.5\"\t\t\n 3 \t 4e1 \t\n",
         {{1.5, 2.5}, {3, 40}},
         {1, 2},
         false,
         '\t'},
        {"old Mac line ends, signs and a leading decimal mark",
         "+1;,5\r-0;2,\r",
         {{1, 0.5}, {0, 2}},
         {1, 2},
         false,
         ';'},
        {"only a header", "t;Z\n", {}, {}, true, ';'},
        {"nothing", "", {}, {}, false, ','},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TableRead read = readReadingTable(c.text);
        ASSERT_TRUE(read.table.has_value()) << read.problem->message;
        EXPECT_FALSE(read.problem.has_value());
        EXPECT_EQ(read.table->rows, c.rows);
        EXPECT_EQ(read.table->lines, c.lines);
        EXPECT_EQ(read.table->headerSkipped, c.header);
        EXPECT_EQ(read.table->separator, c.separator);
    }
}

// The line counts every line of the text; the row only the readings, as
// the field window's table shows them after a paste.
TEST(ReadingTable, NamesTheFirstBadCellByLineRowAndColumn)
{
    struct Case {
        const char* name;
        std::string text;
        std::size_t line, row, column;
        const char* message;
    };
    const std::vector<Case> cases{
        {"a letter", "t;Z\n5;9,5\n10;1O\n", 3, 2, 2, "linha 3, coluna 2: '1O' não é um número"},
        {"a thousands separator", "t\tZ\n1.000,5\t3\n", 2, 1, 1, "linha 2, coluna 1: '1.000,5' não é um número"},
        {"a comma decimal under the comma separator", "5,9.5\n10,12,5\n", 2, 2, 3,
         "linha 2, coluna 3: a tabela tem duas colunas, e esta linha tem mais: '5'"},
        {"an empty cell", "5;9\n;12\n", 2, 2, 1, "linha 2, coluna 1: célula vazia"},
        {"one number", "t;Z\n\n5\n", 3, 1, 2, "linha 3, coluna 2: falta o segundo número da linha"},
        {"a header in the middle", "5;9\nt;Z\n", 2, 2, 1, "linha 2, coluna 1: 't' não é um número"},
        {"a blank line and a header before the third reading", "t;Z\n5;9\n\n10;12\n20;x\n", 5, 3, 2,
         "linha 5, coluna 2: 'x' não é um número"},
        {"beyond a double", "5;1e400\n", 1, 1, 2, "linha 1, coluna 2: '1e400' não é um número"},
        {"an exponent without digits", "5;1e\n", 1, 1, 2, "linha 1, coluna 2: '1e' não é um número"},
        {"a long cell, cut", "5;abcdefghijabcdefghijabcdefghijabcdefghijXYZ\n", 1, 1, 2,
         "linha 1, coluna 2: 'abcdefghijabcdefghijabcdefghijabcdefghij…' não é um número"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TableRead read = readReadingTable(c.text);
        EXPECT_FALSE(read.table.has_value());
        ASSERT_TRUE(read.problem.has_value());
        EXPECT_EQ(read.problem->line, c.line);
        EXPECT_EQ(read.problem->row, c.row);
        EXPECT_EQ(read.problem->column, c.column);
        EXPECT_EQ(read.problem->message, c.message);
        // By the row: the same words after "linha <row>".
        const std::string place = "linha " + std::to_string(c.line) + ",";
        const std::string byRow = "linha " + std::to_string(c.row) + "," + std::string(c.message).substr(place.size());
        EXPECT_EQ(rowMessage(*read.problem), byRow);
    }
}

// A table typed cell by cell: blank rows skipped but counted, the cells
// read with a comma or a point, a half-filled row refused by its row.
TEST(ReadingTable, ReadsTheCellsOfATableByItsRows)
{
    using Cells = std::vector<std::array<std::string, 2>>;
    const Cells good{{"", ""}, {" 5 ", "9,5"}, {"10", "12.25"}, {"", " "}, {"2e1", "-1"}};
    const TableRead read = readTableCells(good);
    ASSERT_TRUE(read.table.has_value()) << read.problem->message;
    EXPECT_EQ(read.table->rows, (Rows{{5, 9.5}, {10, 12.25}, {20, -1}}));
    EXPECT_EQ(read.table->lines, (std::vector<std::size_t>{2, 3, 5}));
    EXPECT_TRUE(readTableCells(Cells{}).table->rows.empty());

    struct Case {
        const char* name;
        Cells cells;
        std::size_t row, column;
        const char* message;
    };
    const std::vector<Case> cases{
        {"a word", {{"5", "9"}, {"", ""}, {"vinte", "3"}}, 3, 1, "linha 3, coluna 1: 'vinte' não é um número"},
        {"an empty cell", {{"5", ""}}, 1, 2, "linha 1, coluna 2: célula vazia"},
        {"a letter O for a zero", {{"5", "9"}, {"10", "1O"}}, 2, 2, "linha 2, coluna 2: '1O' não é um número"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TableRead bad = readTableCells(c.cells);
        EXPECT_FALSE(bad.table.has_value());
        ASSERT_TRUE(bad.problem.has_value());
        EXPECT_EQ(bad.problem->row, c.row);
        EXPECT_EQ(bad.problem->line, c.row);
        EXPECT_EQ(bad.problem->column, c.column);
        EXPECT_EQ(bad.problem->message, c.message);
        EXPECT_EQ(rowMessage(*bad.problem), c.message);
    }
}

TEST(ReadingTable, NumbersByTheRulesOfASheet)
{
    struct Case {
        const char* text;
        bool decimalComma;
        std::optional<double> value;
    };
    constexpr std::array kCases{
        Case{"12", true, 12},
        Case{"12,5", true, 12.5},
        Case{"12,5", false, std::nullopt},
        Case{"12.5", false, 12.5},
        Case{"-0,25", true, -0.25},
        Case{"1e-3", true, 0.001},
        Case{"1E+2", true, 100},
        Case{".5", false, 0.5},
        Case{"", true, std::nullopt},
        Case{"-", true, std::nullopt},
        Case{",", true, std::nullopt},
        Case{"1,2,3", true, std::nullopt},
        Case{"1e-400", true, 0},
        Case{"0e999999", true, 0},
        Case{"1e99999999999", true, std::nullopt},
        Case{"inf", true, std::nullopt},
        Case{"nan", true, std::nullopt},
        Case{"0x10", true, std::nullopt},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readTableNumber(c.text, c.decimalComma), c.value);
    }
}

}  // namespace
}  // namespace tarvinel
