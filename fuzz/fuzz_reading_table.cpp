// SPDX-License-Identifier: GPL-3.0-or-later
// Any text read as a field sheet either gives a table or names one cell, by
// a line and a column that exist in the text, never both and never
// neither. A table holds only finite numbers, one line number a row, the
// line numbers rising. Written again with the separator it was read with
// (and under ";" or a tab with a decimal comma) at seventeen significant
// digits, the table reads back to the same numbers.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/reading_table.hpp"
#include "fuzz_support.hpp"

namespace tarvinel::fuzz {
namespace {

std::size_t lineCount(std::string_view text)
{
    std::size_t lines = text.empty() ? 0 : 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++lines;
    }
    return lines;
}

std::string written(double value, bool decimalComma)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    std::string text(buffer);
    if (decimalComma) {
        for (char& c : text) {
            if (c == '.') c = ',';
        }
    }
    return text;
}

}  // namespace
}  // namespace tarvinel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tarvinel;
    using namespace tarvinel::fuzz;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string name = "readReadingTable(\"" + printable(text) + "\")";
    const TableRead read = readReadingTable(text);
    if (read.table.has_value() == read.problem.has_value()) fail(name + ": a table and a problem, or neither");
    if (read.problem) {
        if (read.problem->line < 1 || read.problem->line > lineCount(text) + 1) fail(name + ": no such line");
        if (read.problem->column < 1) fail(name + ": no such column");
        if (read.problem->message.empty()) fail(name + ": a problem without a message");
        return 0;
    }
    const ReadingTable& table = *read.table;
    if (table.rows.size() != table.lines.size()) fail(name + ": a row without its line");
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        if (!std::isfinite(table.rows[i][0]) || !std::isfinite(table.rows[i][1])) fail(name + ": a number not finite");
        if (i > 0 && table.lines[i] <= table.lines[i - 1]) fail(name + ": lines not rising");
    }
    const bool decimalComma = table.separator != ',';
    std::string again;
    for (const auto& row : table.rows) {
        again += written(row[0], decimalComma) + table.separator + written(row[1], decimalComma) + "\n";
    }
    const TableRead back = readReadingTable(again);
    if (!back.table) fail(name + ": written again, refused: " + back.problem->message);
    if (back.table->rows != table.rows) fail(name + ": written again, read back different");
    return 0;
}
