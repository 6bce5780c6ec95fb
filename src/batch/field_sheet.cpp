// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/field_sheet.hpp"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

#include "batch/result_json.hpp"
#include "core/reading_table.hpp"

namespace tarvinel {

std::variant<std::vector<FieldReading>, std::string> readFieldSheet(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return errorLine("EReadError", "Cannot read '" + path +
                                           "': " + std::error_code(errno, std::generic_category()).message() + ".");
    }
    // The file's bytes; the numbers in them are read by the table's reader,
    // which knows no C library locale.
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) return errorLine("EReadError", "Cannot read '" + path + "'.");
    const TableRead read = readReadingTable(text.str());
    if (!read.table) return errorLine("EReadError", "'" + path + "', " + read.problem->message);
    std::vector<FieldReading> readings;
    readings.reserve(read.table->rows.size());
    for (const auto& row : read.table->rows) readings.push_back({row[0], row[1]});
    return readings;
}

}  // namespace tarvinel
