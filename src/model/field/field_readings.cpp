// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/field/field_readings.hpp"

namespace tarvinel {

std::vector<FieldReading> readingsOf(const ReadingTable& table)
{
    std::vector<FieldReading> readings;
    readings.reserve(table.rows.size());
    for (const auto& row : table.rows) readings.push_back({row[0], row[1]});
    return readings;
}

std::vector<FieldReading> depthsInMillimetres(std::vector<FieldReading> readings, DepthUnit unit)
{
    if (unit == DepthUnit::Centimetre) {
        for (FieldReading& r : readings) r.second *= 10;
    }
    return readings;
}

}  // namespace tarvinel
