// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/run/profile_table.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "model/run/fronts.hpp"
#include "core/text.hpp"

namespace tarvinel {

namespace {

// The shortest text that reads back to `value`, with the format's decimal
// separator in place of the point.
void appendNumber(std::string& out, double value, const std::string& decimal)
{
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    for (const char* c = buffer.data(); c != result.ptr; ++c) {
        if (*c == '.') {
            out += decimal;
        } else {
            out.push_back(*c);
        }
    }
}

void appendField(std::string& out, const std::optional<double>& value, const std::string& decimal)
{
    if (value) appendNumber(out, *value, decimal);
}

}  // namespace

void profileRows(const SimState& s, const Profile& profile, std::vector<ProfileRow>& rows)
{
    const IrrigationFronts fronts = irrigationFronts(s);
    // The recession has begun once the clock has passed the depletion time.
    const bool receding = s.Clock >= s.Td;
    rows.clear();
    rows.reserve(profile.infiltrated.size());
    for (const ChartPoint& point : profile.infiltrated) {
        if (!(point.x <= s.L)) continue;  // the sweep's station beyond the run
        ProfileRow row;
        row.station = point.x;
        row.advance = advanceArrival(fronts, point.x);
        if (receding) row.recession = recessionArrival(fronts, point.x);
        row.opportunity = opportunityTime(fronts, point.x, s.Clock, receding);
        // The profile holds the depths below the ground line, as negative values;
        // a dry station's -0 is written as 0.
        row.depth = -point.y + 0.0;
        row.depthMinusIRN = row.depth - s.IRN;
        rows.push_back(row);
    }
}

char csvFieldSeparator(const NumberFormat& format) noexcept { return format.DecimalSeparator == U',' ? ';' : ','; }

std::string profileCsv(const SimState& s, const Profile& profile, const NumberFormat& format)
{
    std::vector<ProfileRow> rows;
    profileRows(s, profile, rows);
    const char sep = csvFieldSeparator(format);
    const std::string decimal = utf8(format.DecimalSeparator);

    std::string out;
    out.reserve(96 + rows.size() * 96);
    out += "\xEF\xBB\xBF";  // the byte-order mark, U+FEFF in UTF-8
    bool first = true;
    for (const char* title : {"estação (m)", "avanço (min)", "recessão (min)", "oportunidade (min)",
                              "lâmina infiltrada (mm)", "lâmina - IRN (mm)"}) {
        if (!first) out.push_back(sep);
        first = false;
        out += title;
    }
    out.push_back('\n');
    for (const ProfileRow& row : rows) {
        appendNumber(out, row.station, decimal);
        out.push_back(sep);
        appendField(out, row.advance, decimal);
        out.push_back(sep);
        appendField(out, row.recession, decimal);
        out.push_back(sep);
        appendField(out, row.opportunity, decimal);
        out.push_back(sep);
        appendNumber(out, row.depth, decimal);
        out.push_back(sep);
        appendNumber(out, row.depthMinusIRN, decimal);
        out.push_back('\n');
    }
    return out;
}

}  // namespace tarvinel
