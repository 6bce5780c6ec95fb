// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/operations/operations_map.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <exception>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "core/conversions.hpp"
#include "core/text.hpp"
#include "model/lesson/event_run.hpp"
#include "model/run/profile_table.hpp"

namespace tarvinel {

std::string_view mapFigureKey(MapFigure figure) noexcept
{
    switch (figure) {
    case MapFigure::ApplicationEfficiency: return "applicationEfficiency";
    case MapFigure::RequirementEfficiency: return "requirementEfficiency";
    case MapFigure::DUlq: return "DUlq";
    case MapFigure::DeepPercolationRatio: return "deepPercolationRatio";
    case MapFigure::TailwaterRatio: return "tailwaterRatio";
    case MapFigure::LowQuarterDepth: return "lowQuarterDepth";
    }
    return {};
}

std::string_view mapFigureLabel(MapFigure figure) noexcept
{
    switch (figure) {
    case MapFigure::ApplicationEfficiency: return "Eficiência de aplicação";
    case MapFigure::RequirementEfficiency: return "Eficiência de requerimento";
    case MapFigure::DUlq: return "Uniformidade do quarto inferior (DUlq)";
    case MapFigure::DeepPercolationRatio: return "Razão de percolação profunda";
    case MapFigure::TailwaterRatio: return "Razão de escoamento no fim";
    case MapFigure::LowQuarterDepth: return "Lâmina do quarto inferior";
    }
    return {};
}

bool mapFigureIsFraction(MapFigure figure) noexcept { return figure != MapFigure::LowQuarterDepth; }

AxisValues axisValues(const MapAxis& axis, std::string_view what)
{
    AxisValues out;
    const auto fail = [&](std::string_view why) {
        out.reason = std::string(what) + ": " + std::string(why);
        return out;
    };
    if (!std::isfinite(axis.from) || !std::isfinite(axis.to) || !std::isfinite(axis.step))
        return fail("os limites e o passo devem ser números finitos");
    if (!(axis.from > 0)) return fail("o início deve ser maior que zero");
    if (axis.to < axis.from) return fail("o fim não pode ser menor que o início");
    if (!(axis.step > 0)) return fail("o passo deve ser maior que zero");
    // The count within a relative 1e-9 of a step, so that 0.5:1.5:0.1
    // reaches 1.5 although 1.0 / 0.1 is 9.999999999999998 in doubles.
    const double steps = std::floor((axis.to - axis.from) / axis.step + 1e-9);
    if (steps + 1 > static_cast<double>(kMaxAxisPoints)) {
        static_assert(kMaxAxisPoints == 200, "the message names the limit");
        return fail("são pontos demais (no máximo 200 por eixo)");
    }
    const auto count = static_cast<std::size_t>(steps) + 1;
    out.values.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        out.values.push_back(roundedToSignificant(axis.from + static_cast<double>(i) * axis.step, 12));
    return out;
}

MapAxis defaultAxis(double centre)
{
    // A step of 1, 2, 2.5 or 5 times a power of ten, the nearest on a
    // logarithmic scale to a nineteenth of the width (20 values).
    const double width = centre;  // from 0.5 to 1.5 times the centre
    const double wanted = width / 19;
    const double decade = std::pow(10.0, std::floor(std::log10(wanted)));
    double step = decade;
    double bestDistance = INFINITY;
    for (const double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        const double distance = std::abs(std::log(m * decade / wanted));
        if (distance < bestDistance) bestDistance = distance, step = m * decade;
    }
    step = roundedToSignificant(step, 12);
    // The ends on whole steps, within a relative 1e-9 of one: 0.3 / 0.025 is
    // 11.999999999999998 in doubles and must give 12 steps, not 11.
    double from = roundedToSignificant(std::floor(0.5 * centre / step + 1e-9) * step, 12);
    if (!(from > 0)) from = step;
    const double to = roundedToSignificant(std::ceil(1.5 * centre / step - 1e-9) * step, 12);
    return {from, to, step};
}

DefaultGrid defaultGrid(const hydraulics::EventInputs& lesson, const std::atomic<bool>* cancel)
{
    DefaultGrid grid;
    if (std::string why = hydraulics::checkInputs(lesson); !why.empty()) {
        grid.reason = std::move(why);
        return grid;
    }
    if (lesson.cutoff) {
        grid.lessonCutoff = *lesson.cutoff;
    } else {
        const hydraulics::EventResult searched = hydraulics::simulateEvent(lesson, cancel);
        if (!searched.ok) {
            grid.reason = "o tempo de corte do evento não pôde ser buscado: " + searched.reason;
            return grid;
        }
        grid.lessonCutoff = searched.cutoff;
    }
    grid.Q0 = defaultAxis(lesson.Q0);
    grid.cutoff = defaultAxis(grid.lessonCutoff);
    return grid;
}

std::optional<double> OperationsMap::figure(std::size_t row, std::size_t column, MapFigure f) const
{
    const MapPoint& point = at(row, column);
    if (point.state != PointState::Computed) return std::nullopt;
    return point.figure(f);
}

MapPoint mapPointOf(const hydraulics::EventInputs& inputs, const std::atomic<bool>* cancel)
{
    MapPoint point;
    const auto start = std::chrono::steady_clock::now();
    EventRun run;
    try {
        run = runEvent(inputs, cancel);
    } catch (const std::exception& error) {
        // The engine throws nothing of its own; what can escape is the
        // library's (memory for a run of millions of stations): that point
        // fails, the others go on.
        point.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        point.state = PointState::Failed;
        point.reason = std::string("o evento não pôde ser calculado: ") + error.what();
        return point;
    }
    point.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (run.result.cancelled) return point;
    point.reason = run.reason;
    if (!run.ok) {
        point.state = PointState::Failed;
        return point;
    }
    point.state = PointState::Computed;
    const auto set = [&point](MapFigure f, std::optional<double> v) { point.figures[static_cast<std::size_t>(f)] = v; };
    set(MapFigure::ApplicationEfficiency, run.waterBalance.applicationEfficiency);
    set(MapFigure::RequirementEfficiency, run.evaluation.requirementEfficiency);
    set(MapFigure::DUlq, run.evaluation.DUlq);
    set(MapFigure::DeepPercolationRatio, run.waterBalance.deepPercolationRatio);
    set(MapFigure::TailwaterRatio, run.waterBalance.tailwaterRatio);
    set(MapFigure::LowQuarterDepth, run.evaluation.lowQuarterDepth);
    // The adequacy is a count of stations over their number: exactly 1 when
    // every one of them has received IRN.
    point.meetsRequirement = run.evaluation.adequacy && *run.evaluation.adequacy >= 1;
    point.lowQuarterMeets = run.evaluation.lowQuarterDepth && *run.evaluation.lowQuarterDepth >= run.inputs.IRN;
    return point;
}

OperationsMap computeOperationsMap(const hydraulics::EventInputs& lesson, const OperationsGrid& grid,
                                   MapControl* control)
{
    OperationsMap map;
    map.Q0 = grid.Q0;
    map.cutoff = grid.cutoff;
    const std::size_t total = map.Q0.size() * map.cutoff.size();
    map.points.resize(total);
    const std::atomic<bool>* cancel = control != nullptr ? &control->cancel : nullptr;
    const std::size_t columns = map.cutoff.size();
    // One point a task: the events differ in length (a long cut-off runs
    // longer), and an event costs milliseconds against the microsecond of a
    // task, so the finest grain balances the cores best.
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, total, 1), [&](const tbb::blocked_range<std::size_t>& range) {
        for (std::size_t k = range.begin(); k != range.end(); ++k) {
            if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) return;
            hydraulics::EventInputs inputs = lesson;
            inputs.Q0 = map.Q0[k / columns];
            inputs.cutoff = map.cutoff[k % columns];
            map.points[k] = mapPointOf(inputs, cancel);
            if (control != nullptr && map.points[k].state != PointState::Pending) {
                const std::size_t done = control->done.fetch_add(1, std::memory_order_relaxed) + 1;
                if (control->onProgress) control->onProgress(done, total);
            }
        }
    });
    for (const MapPoint& point : map.points) map.cancelled = map.cancelled || point.state == PointState::Pending;
    return map;
}

bool sameMapField(const hydraulics::EventInputs& a, const hydraulics::EventInputs& b) noexcept
{
    const auto sameCutback = [](const std::optional<hydraulics::Cutback>& x,
                                const std::optional<hydraulics::Cutback>& y) {
        if (x.has_value() != y.has_value()) return false;
        return !x || (x->trigger == y->trigger && x->time == y->time && x->ratio == y->ratio);
    };
    const auto sameSurge = [](const std::optional<hydraulics::Surge>& x, const std::optional<hydraulics::Surge>& y) {
        if (x.has_value() != y.has_value()) return false;
        return !x || (x->onTime == y->onTime && x->offTime == y->offTime);
    };
    const hydraulics::Resolution& r = a.resolution;
    const hydraulics::Resolution& q = b.resolution;
    return a.mode == b.mode && a.spacing == b.spacing && a.S0 == b.S0 && a.manning == b.manning &&
           a.bottomWidth == b.bottomWidth && a.sideSlope == b.sideSlope && a.k == b.k && a.a == b.a && a.TIE == b.TIE &&
           a.L == b.L && a.IRN == b.IRN && a.intake == b.intake && a.tail == b.tail &&
           sameCutback(a.cutback, b.cutback) && sameSurge(a.surge, b.surge) && r.cells == q.cells &&
           r.maxTimeStep == q.maxTimeStep && r.outputInterval == q.outputInterval &&
           r.stationSpacing == q.stationSpacing;
}

bool meetsRequirement(const MapPoint& point, RequirementBasis basis) noexcept
{
    if (point.state != PointState::Computed) return false;
    return basis == RequirementBasis::LowQuarter ? point.lowQuarterMeets : point.meetsRequirement;
}

std::optional<MapIndex> bestPoint(const OperationsMap& map, RequirementBasis basis)
{
    std::optional<MapIndex> best;
    double bestEa = 0;
    for (std::size_t i = 0; i < map.rows(); ++i) {
        for (std::size_t j = 0; j < map.columns(); ++j) {
            const MapPoint& point = map.at(i, j);
            if (!meetsRequirement(point, basis)) continue;
            const std::optional<double> ea = point.figure(MapFigure::ApplicationEfficiency);
            if (!ea) continue;
            if (!best || *ea > bestEa) best = MapIndex{i, j}, bestEa = *ea;
        }
    }
    return best;
}

MapSlice mapSlice(const OperationsMap& map, MapFigure figure, SliceAlong along, std::size_t index)
{
    MapSlice slice;
    if (along == SliceAlong::Inflow) {
        if (index >= map.columns()) return slice;
        slice.x = map.Q0;
        for (std::size_t i = 0; i < map.rows(); ++i) slice.value.push_back(map.figure(i, index, figure));
    } else {
        if (index >= map.rows()) return slice;
        slice.x = map.cutoff;
        for (std::size_t j = 0; j < map.columns(); ++j) slice.value.push_back(map.figure(index, j, figure));
    }
    return slice;
}

namespace {

// The shortest text that reads back to `value`, the point replaced by the
// format's decimal mark.
void appendCsvNumber(std::string& out, double value, const std::string& decimal)
{
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    for (const char* c = buffer.data(); c != result.ptr; ++c) {
        if (*c == '.')
            out += decimal;
        else
            out.push_back(*c);
    }
}

}  // namespace

std::string operationsMapCsv(const OperationsMap& map, const NumberFormat& format)
{
    const char sep = csvFieldSeparator(format);
    const std::string decimal = utf8(format.DecimalSeparator);
    std::string out = "\xEF\xBB\xBF";  // the byte-order mark, U+FEFF in UTF-8
    out += "vazão (L/s)";
    out.push_back(sep);
    out += "tempo de corte (min)";
    for (const char* title :
         {"eficiência de aplicação (fração)", "eficiência de requerimento (fração)", "DUlq (fração)",
          "razão de percolação profunda (fração)", "razão de escoamento no fim (fração)",
          "lâmina do quarto inferior (mm)", "atende a IRN"}) {
        out.push_back(sep);
        out += title;
    }
    out.push_back('\n');
    for (std::size_t i = 0; i < map.rows(); ++i) {
        for (std::size_t j = 0; j < map.columns(); ++j) {
            appendCsvNumber(out, map.Q0[i], decimal);
            out.push_back(sep);
            appendCsvNumber(out, map.cutoff[j], decimal);
            for (const MapFigure figure : kMapFigures) {
                out.push_back(sep);
                if (const auto value = map.figure(i, j, figure)) appendCsvNumber(out, *value, decimal);
            }
            out.push_back(sep);
            const MapPoint& point = map.at(i, j);
            if (point.state == PointState::Computed) out += point.meetsRequirement ? "sim" : "não";
            out.push_back('\n');
        }
    }
    return out;
}

}  // namespace tarvinel
