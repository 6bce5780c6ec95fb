// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reading_table.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace tarvinel {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trim(std::string_view cell)
{
    while (!cell.empty() && (cell.front() == ' ' || cell.front() == '\t')) cell.remove_prefix(1);
    while (!cell.empty() && (cell.back() == ' ' || cell.back() == '\t')) cell.remove_suffix(1);
    if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"') {
        cell.remove_prefix(1);
        cell.remove_suffix(1);
        return trim(cell);
    }
    return cell;
}

// The cell as the message quotes it: at most 40 bytes, cut at a character's
// start.
std::string quoted(std::string_view cell)
{
    std::size_t end = std::min<std::size_t>(cell.size(), 40);
    while (end < cell.size() && end > 0 && (static_cast<unsigned char>(cell[end]) & 0xC0) == 0x80) --end;
    std::string out = "'";
    out.append(cell.substr(0, end));
    if (end < cell.size()) out += "…";
    out += "'";
    return out;
}

std::vector<std::string_view> split(std::string_view line, char separator)
{
    std::vector<std::string_view> cells;
    while (true) {
        const auto at = line.find(separator);
        cells.push_back(line.substr(0, at));
        if (at == std::string_view::npos) break;
        line.remove_prefix(at + 1);
    }
    return cells;
}

std::string placed(std::size_t line, std::size_t column, const std::string& what)
{
    return "linha " + std::to_string(line) + ", coluna " + std::to_string(column) + ": " + what;
}

TableRead refuse(std::size_t line, std::size_t row, std::size_t column, const std::string& what)
{
    return {std::nullopt, TableProblem{line, row, column, placed(line, column, what), what}};
}

}  // namespace

std::optional<double> readTableNumber(std::string_view cell, bool decimalComma)
{
    std::string plain;
    std::size_t i = 0;
    if (i < cell.size() && (cell[i] == '+' || cell[i] == '-')) {
        if (cell[i] == '-') plain += '-';
        ++i;
    }
    std::size_t digits = 0;
    while (i < cell.size() && isDigit(cell[i])) {
        plain += cell[i++];
        ++digits;
    }
    if (i < cell.size() && (cell[i] == '.' || (decimalComma && cell[i] == ','))) {
        plain += '.';
        ++i;
        while (i < cell.size() && isDigit(cell[i])) {
            plain += cell[i++];
            ++digits;
        }
    }
    if (digits == 0) return std::nullopt;
    if (i < cell.size() && (cell[i] == 'e' || cell[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < cell.size() && (cell[i] == '+' || cell[i] == '-')) plain += cell[i++];
        std::size_t exponentDigits = 0;
        while (i < cell.size() && isDigit(cell[i])) {
            plain += cell[i++];
            ++exponentDigits;
        }
        if (exponentDigits == 0) return std::nullopt;
    }
    if (i != cell.size()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Beyond the range of a double: too large is refused, too small
        // reads as 0. The decimal magnitude of the first significant digit
        // tells which.
        const std::string_view mantissa = std::string_view(plain).substr(0, plain.find('e'));
        const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
        const std::size_t first = mantissa.find_first_of("123456789");
        if (first == std::string_view::npos) return plain.front() == '-' ? -0.0 : 0.0;
        long magnitude = first < point ? static_cast<long>(point - first) - 1 : -static_cast<long>(first - point);
        if (const auto e = plain.find('e'); e != std::string::npos) {
            long exponent = 0;
            std::string_view power = std::string_view(plain).substr(e + 1);
            const bool negative = power.starts_with('-');
            if (negative || power.starts_with('+')) power.remove_prefix(1);
            for (const char c : power) exponent = std::min(exponent * 10 + (c - '0'), 1'000'000L);
            magnitude += negative ? -exponent : exponent;
        }
        if (magnitude >= 0) return std::nullopt;
        return plain.front() == '-' ? -0.0 : 0.0;
    }
    if (error != std::errc{} || end != plain.data() + plain.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string rowMessage(const TableProblem& problem) { return placed(problem.row, problem.column, problem.reason); }

TableRead readReadingTable(std::string_view text)
{
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());

    ReadingTable table;
    table.separator = text.find('\t') != std::string_view::npos  ? '\t'
                      : text.find(';') != std::string_view::npos ? ';'
                                                                 : ',';
    const bool decimalComma = table.separator != ',';
    bool firstLine = true;
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const auto end = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, end);
        if (end == std::string_view::npos) {
            text = {};
        } else {
            text.remove_prefix(end + (text.substr(end, 2) == "\r\n" ? 2 : 1));
        }
        if (trim(line).empty()) continue;

        const std::vector<std::string_view> cells = split(line, table.separator);
        std::vector<std::optional<double>> values;
        values.reserve(cells.size());
        bool anyNumber = false;
        for (const std::string_view cell : cells) {
            values.push_back(readTableNumber(trim(cell), decimalComma));
            anyNumber = anyNumber || values.back().has_value();
        }
        if (firstLine) {
            firstLine = false;
            if (!anyNumber) {
                table.headerSkipped = true;
                continue;
            }
        }
        const std::size_t row = table.rows.size() + 1;
        // The cells that count: up to the last that is not empty.
        std::size_t used = cells.size();
        while (used > 0 && trim(cells[used - 1]).empty()) --used;
        for (std::size_t c = 0; c < std::min<std::size_t>(used, 2); ++c) {
            const std::string_view cell = trim(cells[c]);
            if (cell.empty()) return refuse(number, row, c + 1, "célula vazia");
            if (!values[c]) return refuse(number, row, c + 1, quoted(cell) + " não é um número");
        }
        if (used < 2) return refuse(number, row, used + 1, "falta o segundo número da linha");
        if (used > 2) {
            return refuse(number, row, 3,
                          "a tabela tem duas colunas, e esta linha tem mais: " + quoted(trim(cells[2])));
        }
        table.rows.push_back({*values[0], *values[1]});
        table.lines.push_back(number);
    }
    return {std::move(table), std::nullopt};
}

TableRead readTableCells(std::span<const std::array<std::string, 2>> cells)
{
    ReadingTable table;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::size_t row = i + 1;
        const std::array<std::string_view, 2> typed{trim(cells[i][0]), trim(cells[i][1])};
        if (typed[0].empty() && typed[1].empty()) continue;
        std::array<double, 2> values{};
        for (std::size_t c = 0; c < 2; ++c) {
            if (typed[c].empty()) return refuse(row, row, c + 1, "célula vazia");
            const auto value = readTableNumber(typed[c], true);
            if (!value) return refuse(row, row, c + 1, quoted(typed[c]) + " não é um número");
            values[c] = *value;
        }
        table.rows.push_back(values);
        table.lines.push_back(row);
    }
    return {std::move(table), std::nullopt};
}

}  // namespace tarvinel
