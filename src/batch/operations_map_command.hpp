// SPDX-License-Identifier: GPL-3.0-or-later
// The batch driver's operations map:
//
//   operations-map [Q0=FROM:TO:STEP] [cutoff=FROM:TO:STEP]
//
// runs the lesson's field over a grid of inflows Q0 (L/s) by cut-offs (min)
// (model/operations/operations_map.hpp), each point one event of the
// zero-inertia engine, and prints one line
//
//   {"operationsMap": {"Q0": [...], "cutoff": [...],
//     "figures": {"applicationEfficiency": [[...], ...], "requirementEfficiency": ..., "DUlq": ...,
//                 "deepPercolationRatio": ..., "tailwaterRatio": ..., "lowQuarterDepth": ...},
//     "meetsRequirement": [[true, ...], ...],
//     "best": {"Q0": .., "cutoff": .., "applicationEfficiency": ..} or null}}
//
// each row of a figure one inflow, each column one cut-off, null where the
// event could not be computed. An axis left out takes the default around the
// lesson's inflow and its cut-off (given, or searched for IRN). Numbers take
// a point or a comma as the decimal mark. A line whose keys or numbers do
// not read is refused with the script; a range that gives no values (FROM
// above TO, a step not above zero, more than 200 values) prints an error
// line of kind EInvalidInput and the script goes on; a lesson whose event
// cannot be read prints {"operationsMap": {"reason": "..."}}.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

#include "model/lesson/event_run.hpp"
#include "model/operations/operations_map.hpp"

namespace tarvinel {

struct OperationsMapCommand {
    std::optional<MapAxis> Q0;      // L/s; empty: the default
    std::optional<MapAxis> cutoff;  // min; empty: the default
    friend bool operator==(const OperationsMapCommand& x, const OperationsMapCommand& y)
    {
        const auto same = [](const std::optional<MapAxis>& p, const std::optional<MapAxis>& q) {
            if (p.has_value() != q.has_value()) return false;
            return !p || (p->from == q->from && p->to == q->to && p->step == q->step);
        };
        return same(x.Q0, y.Q0) && same(x.cutoff, y.cutoff);
    }
};

// The words after "operations-map", or what is wrong with them (English, as
// the script's other problems).
[[nodiscard]] std::variant<OperationsMapCommand, std::string> parseOperationsMap(std::string_view rest);

// Runs the command on the lesson and writes its line(s) to `out`.
void runOperationsMap(std::ostream& out, const EventLesson& lesson, const OperationsMapCommand& command);

// The map's line (without the newline).
[[nodiscard]] std::string operationsMapLine(const OperationsMap& map);

}  // namespace tarvinel
