// SPDX-License-Identifier: GPL-3.0-or-later
// A field sheet of two columns of numbers, as a CSV file holds it or as a
// block copied from a spreadsheet pastes it: the readings of an
// infiltrometer (time, depth) or of an advance (distance, time).
//
// * Lines end in LF, CR LF or CR; a UTF-8 byte-order mark is skipped;
//   blank lines are skipped.
// * The cells are separated by tabs when the text holds a tab (a paste from
//   a spreadsheet), otherwise by ";" when it holds one (a CSV of a
//   decimal-comma locale), otherwise by ",".
// * A number has an optional sign, digits with an optional decimal part
//   and an optional exponent ("1,5", "1.5", "-2", "3e-2", ",5"). Its
//   decimal mark is a comma or a point; under the "," separator only the
//   point. No thousands separators. Spaces around a cell and double quotes
//   around it are dropped.
// * The first line that is not blank is a header, and is skipped, when
//   none of its cells is a number ("tempo (min);lâmina (mm)").
// * Every other line holds exactly two numbers; empty cells after them (a
//   spreadsheet's trailing tabs) are ignored.
//
// Anything else is refused as a whole, naming the first bad cell by its
// line (1 for the first line of the text, blank lines and header counted)
// and its column (1 for the first), so that nothing is half read. It also
// says the row of the readings the cell falls in (1 for the first reading,
// blank lines and header not counted): the row a table that shows the
// readings gives it.
//
// The readings typed into a table of two columns read by the same rules of
// a number, a row by its cells: a row with both cells blank is skipped,
// one with a single blank cell is refused. Its rows are those the table
// shows, blank ones counted.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvinel {

struct ReadingTable {
    std::vector<std::array<double, 2>> rows;  // the numbers of each data line, in order
    std::vector<std::size_t> lines;           // the line each row came from, 1 for the first
    bool headerSkipped = false;
    char separator = ',';  // '\t', ';' or ','
};

struct TableProblem {
    std::size_t line = 0;    // 1 for the first line of the text
    std::size_t row = 0;     // 1 for the first reading: the row of the table the cell falls in
    std::size_t column = 0;  // 1 for the first cell
    std::string message;     // in Portuguese, by the line: "linha 4, coluna 2: 'abc' não é um número"
    std::string reason;      // the same without its place: "'abc' não é um número"
};

// The problem placed by the table's row: "linha 3, coluna 2: 'abc' não é um
// número" for the line 4 of a text with a header.
[[nodiscard]] std::string rowMessage(const TableProblem& problem);

struct TableRead {
    std::optional<ReadingTable> table;
    std::optional<TableProblem> problem;  // set exactly when table is not
};

[[nodiscard]] TableRead readReadingTable(std::string_view text);

// The cells of a table of two columns, row by row as the table shows them;
// `lines` and the problem's line and row are the table's rows, 1 for the
// first. The separator is left ','; the decimal mark is a comma or a point.
[[nodiscard]] TableRead readTableCells(std::span<const std::array<std::string, 2>> cells);

// One cell read as a number by the rules above (decimalComma: whether a
// comma may be the decimal mark); nothing when it is not one, or when it
// lies beyond the range of a double.
[[nodiscard]] std::optional<double> readTableNumber(std::string_view cell, bool decimalComma);

}  // namespace tarvinel
