// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/judging/kept_shelf_csv.hpp"

#include <array>
#include <charconv>
#include <optional>

#include "core/evaluation_text.hpp"
#include "core/text.hpp"
#include "model/parameters/parameter_table.hpp"
#include "model/run/profile_table.hpp"

namespace tarvinel {

namespace {

// The shortest text that reads back to `value`, the point replaced by the
// format's decimal separator; to_chars ignores the C library's locale.
void appendNumber(std::string& out, const std::optional<double>& value, const std::string& decimal)
{
    if (!value) return;
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), *value);
    for (const char* c = buffer.data(); c != result.ptr; ++c) {
        if (*c == '.') {
            out += decimal;
        } else {
            out.push_back(*c);
        }
    }
}

void appendQuoted(std::string& out, std::string_view text)
{
    out.push_back('"');
    for (const char c : text) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

using BalanceField = std::optional<double> WaterBalance::*;
constexpr std::array<std::pair<const char*, BalanceField>, 10> kBalanceFields{{
    {"applied", &WaterBalance::applied},
    {"infiltrated", &WaterBalance::infiltrated},
    {"stored", &WaterBalance::stored},
    {"deepPercolation", &WaterBalance::deepPercolation},
    {"notInfiltrated", &WaterBalance::notInfiltrated},
    {"runoff", &WaterBalance::runoff},
    {"applicationEfficiency", &WaterBalance::applicationEfficiency},
    {"deepPercolationRatio", &WaterBalance::deepPercolationRatio},
    {"tailwaterRatio", &WaterBalance::tailwaterRatio},
    {"balancingInflow", &WaterBalance::balancingInflow},
}};

}  // namespace

std::string shelfCsv(std::span<const ShelvedRun> runs, const NumberFormat& format)
{
    const char separator = csvFieldSeparator(format);
    std::string decimal;
    appendUtf8(decimal, format.DecimalSeparator);
    std::string out = "\xEF\xBB\xBF";
    out += "name";
    out.push_back(separator);
    out += "kind";
    out.push_back(separator);
    out += "mode";
    for (const Figure figure : kFigures) {
        out.push_back(separator);
        out += figureKey(figure);
    }
    for (const auto& [key, field] : kBalanceFields) {
        out.push_back(separator);
        out += key;
    }
    out.push_back('\n');
    for (const ShelvedRun& run : runs) {
        appendQuoted(out, run.name);
        out.push_back(separator);
        out += shelvedKindKey(run.kind);
        out.push_back(separator);
        out += modeCaption(run.mode);
        for (const Figure figure : kFigures) {
            out.push_back(separator);
            appendNumber(out, run.figures.value(figure), decimal);
        }
        for (const auto& [key, field] : kBalanceFields) {
            out.push_back(separator);
            if (run.balance) appendNumber(out, (*run.balance).*field, decimal);
        }
        out.push_back('\n');
    }
    return out;
}

}  // namespace tarvinel
