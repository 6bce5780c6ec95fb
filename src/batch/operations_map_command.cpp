// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/operations_map_command.hpp"

#include <vector>
#include <initializer_list>
#include <string>
#include <string_view>

#include "batch/json_writer.hpp"
#include "batch/result_json.hpp"
#include "core/number_format.hpp"
#include "core/reading_table.hpp"

namespace tarvinel {

namespace {

inline constexpr std::string_view kUsage = "'operations-map' takes Q0=FROM:TO:STEP and cutoff=FROM:TO:STEP";

std::optional<MapAxis> readAxis(std::string_view text)
{
    const auto first = text.find(':');
    if (first == std::string_view::npos) return std::nullopt;
    const auto second = text.find(':', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    // A point or a comma as the decimal mark, as the script's other numbers.
    const auto from = readTableNumber(text.substr(0, first), true);
    const auto to = readTableNumber(text.substr(first + 1, second - first - 1), true);
    const auto step = readTableNumber(text.substr(second + 1), true);
    if (!from || !to || !step) return std::nullopt;
    return MapAxis{*from, *to, *step};
}

}  // namespace

std::variant<OperationsMapCommand, std::string> parseOperationsMap(std::string_view rest)
{
    OperationsMapCommand command;
    while (!rest.empty()) {
        const auto space = rest.find(' ');
        const std::string_view word = rest.substr(0, space);
        rest.remove_prefix(space == std::string_view::npos ? rest.size() : space + 1);
        if (word.empty()) continue;
        const auto equals = word.find('=');
        const std::string_view name = word.substr(0, equals);
        std::optional<MapAxis>* slot = name == "Q0" ? &command.Q0 : name == "cutoff" ? &command.cutoff : nullptr;
        // The messages are built by appending: GCC 12 warns falsely
        // (-Wrestrict) about the temporaries of "'" + text + ... at -O3.
        const auto message = [](std::initializer_list<std::string_view> pieces) {
            std::string out;
            for (const std::string_view piece : pieces) out.append(piece);
            return out;
        };
        if (equals == std::string_view::npos || slot == nullptr)
            return message({"unknown input '", word, "': ", kUsage});
        if (slot->has_value()) return message({"'", name, "' given twice: ", kUsage});
        const std::optional<MapAxis> axis = readAxis(word.substr(equals + 1));
        if (!axis) {
            return message({"'", word.substr(equals + 1), "' is not FROM:TO:STEP (three numbers), in '", word, "'"});
        }
        *slot = axis;
    }
    return command;
}

std::string operationsMapLine(const OperationsMap& map)
{
    JsonWriter json;
    json.beginObject().key("operationsMap").beginObject();
    json.key("Q0").beginArray();
    for (const double q : map.Q0) json.number(q);
    json.endArray();
    json.key("cutoff").beginArray();
    for (const double c : map.cutoff) json.number(c);
    json.endArray();
    json.key("figures").beginObject();
    for (const MapFigure figure : kMapFigures) {
        json.key(mapFigureKey(figure)).beginArray();
        for (std::size_t i = 0; i < map.rows(); ++i) {
            json.beginArray();
            for (std::size_t j = 0; j < map.columns(); ++j) {
                if (const auto value = map.figure(i, j, figure))
                    json.number(*value);
                else
                    json.null();
            }
            json.endArray();
        }
        json.endArray();
    }
    json.endObject();
    json.key("meetsRequirement").beginArray();
    for (std::size_t i = 0; i < map.rows(); ++i) {
        json.beginArray();
        for (std::size_t j = 0; j < map.columns(); ++j) {
            const MapPoint& p = map.at(i, j);
            json.boolean(p.state == PointState::Computed && p.meetsRequirement);
        }
        json.endArray();
    }
    json.endArray();
    json.key("best");
    if (const auto best = bestPoint(map)) {
        json.beginObject();
        json.key("Q0").number(map.Q0[best->row]);
        json.key("cutoff").number(map.cutoff[best->column]);
        json.key("applicationEfficiency")
            .number(map.figure(best->row, best->column, MapFigure::ApplicationEfficiency).value_or(0));
        json.endObject();
    } else {
        json.null();
    }
    json.endObject().endObject();
    return json.text();
}

void runOperationsMap(std::ostream& out, const EventLesson& lesson, const OperationsMapCommand& command)
{
    const EventInputsReading reading = readEventInputs(lesson, numberFormat());
    const auto reasonLine = [&out](std::string_view reason) {
        JsonWriter json;
        json.beginObject().key("operationsMap").beginObject().key("reason").string(reason);
        json.endObject().endObject();
        out << json.text() << '\n';
    };
    if (!reading.inputs) {
        reasonLine(reading.reason);
        return;
    }
    const hydraulics::EventInputs& inputs = *reading.inputs;
    // The ranges given are checked before the default's search runs.
    OperationsGrid grid;
    const auto take = [&out](const MapAxis& axis, std::string_view what, std::vector<double>& values) {
        AxisValues read = axisValues(axis, what);
        if (!read.reason.empty()) {
            out << errorLine("EInvalidInput", read.reason) << '\n';
            return false;
        }
        values = std::move(read.values);
        return true;
    };
    if (command.Q0 && !take(*command.Q0, "Q0", grid.Q0)) return;
    if (command.cutoff && !take(*command.cutoff, "cutoff", grid.cutoff)) return;
    if (!command.Q0 || !command.cutoff) {
        const DefaultGrid defaults = defaultGrid(inputs);
        if (!defaults.ok()) {
            reasonLine(defaults.reason);
            return;
        }
        if (!command.Q0 && !take(defaults.Q0, "Q0", grid.Q0)) return;
        if (!command.cutoff && !take(defaults.cutoff, "cutoff", grid.cutoff)) return;
    }
    out << operationsMapLine(computeOperationsMap(inputs, grid)) << '\n';
}

}  // namespace tarvinel
