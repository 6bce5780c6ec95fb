// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/result_json.hpp"

#include "batch/json_writer.hpp"
#include "batch/kept_command.hpp"
#include "core/evaluation_text.hpp"
#include "model/judging/balance_outputs.hpp"

namespace tarvinel {

void optionalNumber(JsonWriter& json, std::string_view key, const std::optional<double>& value)
{
    json.key(key);
    if (value)
        json.number(*value);
    else
        json.null();
}

void writeBalance(JsonWriter& json, const std::optional<WaterBalance>& balance, const std::optional<std::string>& stale)
{
    if (!balance) {
        json.null();
        return;
    }
    const WaterBalance& b = *balance;
    json.beginObject();
    json.key("final").boolean(b.final);
    for (const BalanceOutputSpec& spec : kBalanceOutputs) optionalNumber(json, spec.key, b.*spec.value);
    json.key("stale").boolean(stale.has_value());
    json.key("reason");
    if (stale)
        json.string(*stale + (b.reason.empty() ? std::string() : ". " + b.reason));
    else if (b.reason.empty())
        json.null();
    else
        json.string(b.reason);
    json.endObject();
}

void writeEvaluation(JsonWriter& json, const ProfileFigures& figures, std::optional<double> clock)
{
    json.beginObject();
    json.key("final").boolean(figures.final);
    optionalNumber(json, "Clock", clock);
    for (const Figure figure : kFigures) {
        json.key(figureKey(figure));
        if (const auto value = figures.value(figure)) {
            json.number(*value);
        } else {
            json.null();
        }
    }
    json.endObject();
}

namespace {

// Every field by its name, in the order of declaration: reals as numbers,
// the station as an integer, the mode as "Furrow" or "Border".
void writeState(JsonWriter& json, const SimState& s)
{
    json.beginObject();
    forEachField(s, [&json](std::string_view name, const auto& value) {
        json.key(name);
        using Value = std::remove_cvref_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, double>) {
            json.number(value);
        } else if constexpr (std::is_same_v<Value, std::int32_t>) {
            json.integer(value);
        } else {
            static_assert(std::is_same_v<Value, Irrigation>);
            json.string(irrigationName(value));
        }
    });
    json.endObject();
}

void writeAxis(JsonWriter& json, const Axis& axis, bool withPosition)
{
    json.beginObject();
    json.key("min").number(axis.Minimum());
    json.key("max").number(axis.Maximum());
    if (withPosition) json.key("position").number(axis.PositionPercent());
    json.endObject();
}

void writePrediction(JsonWriter& json, const std::optional<AdvancePrediction>& prediction)
{
    if (!prediction) {
        json.null();
        return;
    }
    json.beginObject();
    if (prediction->valid) {
        json.key("p").number(prediction->p);
        json.key("r").number(prediction->r);
        json.key("advanceTime").number(prediction->advanceTime);
        json.key("halfAdvanceTime").number(prediction->halfAdvanceTime);
        json.key("headDepth").number(prediction->headDepth);
        json.key("headArea").number(prediction->headArea);
    } else {
        json.key("reason").string(prediction->reason);
    }
    json.endObject();
}

// Every member of the line but the evaluation, the object left open.
void writeShown(JsonWriter& json, const SimState& state, const Chart& chart, const HeadlessForm& form)
{
    json.beginObject();

    json.key("boxes").beginObject();
    json.key("tempo").string(form.text(kBoxTempo));
    json.key("Ti").string(form.text(kBoxTi));
    json.key("Td").string(form.text(kBoxTd));
    json.key("Tr").string(form.text(kBoxTr));
    json.endObject();

    json.key("running").boolean(form.timerEnabled());
    json.key("mode");
    if (const auto mode = form.checkedMode()) {
        json.string(modeCaption(*mode));
    } else {
        json.null();
    }

    json.key("state");
    writeState(json, state);

    json.key("series").beginArray();
    for (const Series* series : chart.series()) {
        json.beginArray();
        for (const ChartPoint& point : series->points()) json.beginArray().number(point.x).number(point.y).endArray();
        json.endArray();
    }
    json.endArray();

    json.key("axes").beginObject();
    json.key("bottom");
    writeAxis(json, chart.BottomAxis, true);
    json.key("left");
    writeAxis(json, chart.LeftAxis, false);
    json.endObject();
}

}  // namespace

std::string fitLine(const KostiakovFit& fit, const Fitted<BasicRate>& vib)
{
    JsonWriter json;
    json.beginObject().key("fit").beginObject();
    json.key("kind").string("kostiakov");
    json.key("k").number(fit.k);
    json.key("a").number(fit.a);
    json.key("r2").number(fit.r2);
    json.key("points").integer(static_cast<std::int64_t>(fit.points));
    json.key("VIB");
    if (vib.ok()) {
        json.number(vib.value->mmPerHour);
    } else {
        json.null();
    }
    json.endObject().endObject();
    return json.text();
}

std::string fitLine(const KostiakovLewisFit& fit)
{
    JsonWriter json;
    json.beginObject().key("fit").beginObject();
    json.key("kind").string("kostiakov-lewis");
    json.key("k").number(fit.k);
    json.key("a").number(fit.a);
    json.key("TIE").number(fit.TIE);
    json.key("r2").number(fit.r2);
    json.key("points").integer(static_cast<std::int64_t>(fit.points));
    json.key("rmse").number(fit.rmse);
    json.endObject().endObject();
    return json.text();
}

std::string fitLine(const AdvanceFit& fit)
{
    JsonWriter json;
    json.beginObject().key("fit").beginObject();
    json.key("kind").string("advance");
    json.key("p").number(fit.p);
    json.key("r").number(fit.r);
    json.key("r2").number(fit.r2);
    json.key("points").integer(static_cast<std::int64_t>(fit.points));
    json.key("leftOut").integer(static_cast<std::int64_t>(fit.leftOut));
    json.endObject().endObject();
    return json.text();
}

std::string fitLine(const TwoPointFit& fit)
{
    JsonWriter json;
    json.beginObject().key("fit").beginObject();
    json.key("kind").string("two-point");
    json.key("p").number(fit.p);
    json.key("r").number(fit.r);
    json.key("k").number(fit.k);
    json.key("a").number(fit.a);
    json.key("TIE").number(fit.TIE);
    json.key("warnings").beginArray();
    for (const std::string& warning : fit.warnings) json.string(warning);
    json.endArray();
    json.endObject().endObject();
    return json.text();
}

std::string noticeLine(std::string_view message)
{
    JsonWriter json;
    json.beginObject().key("notice").beginObject();
    json.key("message").string(message);
    json.endObject().endObject();
    return json.text();
}

std::string errorLine(std::string_view kind, std::string_view message)
{
    JsonWriter json;
    json.beginObject().key("error").beginObject();
    json.key("kind").string(kind);
    json.key("message").string(message);
    json.endObject().endObject();
    return json.text();
}

std::string repeatedLine(std::string_view kind, std::string_view message, std::uint64_t ticks)
{
    JsonWriter json;
    json.beginObject().key("repeated").beginObject();
    json.key("kind").string(kind);
    json.key("message").string(message);
    json.key("ticks").integer(static_cast<std::int64_t>(ticks));
    json.endObject().endObject();
    return json.text();
}

std::string showLine(const SimState& state, const Chart& chart, const HeadlessForm& form,
                     const EvaluationTracker& evaluation, const std::optional<AdvancePrediction>& prediction,
                     const KeptShelf* kept)
{
    JsonWriter json;
    writeShown(json, state, chart, form);
    // The inflow inputs as typed, by their ids.
    json.key("inflow").beginObject();
    for (const ParameterSpec& spec : kInflowParameters)
        json.key(spec.key).string(evaluation.inflowTexts().text(spec.id));
    json.endObject();
    json.key("waterBalance");
    writeBalance(json, evaluation.balance(), evaluation.staleReason(form));
    json.key("predictedAdvance");
    writePrediction(json, prediction);
    if (kept != nullptr) {
        json.key("kept");
        writeKept(json, *kept);
    }
    // The evaluation last: a reader may cut the line there.
    json.key("evaluation");
    writeEvaluation(json, evaluation.figures(), evaluation.judgedClock());
    json.endObject();
    return json.text();
}

std::string showLine(const SimState& state, const Chart& chart, const HeadlessForm& form)
{
    JsonWriter json;
    writeShown(json, state, chart, form);
    json.endObject();
    return json.text();
}

}  // namespace tarvinel
