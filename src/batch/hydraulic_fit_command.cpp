// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/hydraulic_fit_command.hpp"

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "batch/event_command.hpp"
#include "batch/field_sheet.hpp"
#include "batch/json_writer.hpp"
#include "batch/result_json.hpp"
#include "core/reading_table.hpp"

namespace tarvinel {

namespace {

std::string quoted(std::string_view text)
{
    // Built by appending: GCC 12 warns falsely (-Wrestrict) about the
    // temporaries of "'" + text + "'" at -O3.
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('\'');
    out.append(text);
    out.push_back('\'');
    return out;
}

}  // namespace

std::variant<HydraulicFitCommand, std::string> parseHydraulicFit(std::string_view args)
{
    constexpr std::string_view kUsage =
        "'fit hydraulic' takes advance=FILE [runoff=VOLUME | outflow=FILE] [inflow=FILE] [recession=FILE] "
        "[fit=k,a | k,a,TIE | k,a,n] [apply]";
    HydraulicFitCommand command;
    std::vector<std::string_view> words;
    while (!args.empty()) {
        const auto at = args.find(' ');
        if (at != 0) words.push_back(args.substr(0, at));
        args.remove_prefix(at == std::string_view::npos ? args.size() : at + 1);
    }
    if (!words.empty() && words.back() == "apply") {
        command.apply = true;
        words.pop_back();
    }
    for (const std::string_view word : words) {
        const auto equals = word.find('=');
        if (equals == std::string_view::npos) return "unknown word " + quoted(word) + ": " + std::string(kUsage);
        const std::string_view name = word.substr(0, equals);
        const std::string_view value = word.substr(equals + 1);
        if (value.empty()) return quoted(word) + " needs a value: " + std::string(kUsage);
        if (name == "advance") {
            command.advance = std::string(value);
        } else if (name == "outflow") {
            command.outflow = std::string(value);
        } else if (name == "inflow") {
            command.inflow = std::string(value);
        } else if (name == "recession") {
            command.recession = std::string(value);
        } else if (name == "runoff") {
            const std::optional<double> volume = readTableNumber(value, true);
            if (!volume || *volume < 0) return quoted(value) + " is not a volume in m3, in " + quoted(word);
            command.runoffVolume = volume;
        } else if (name == "fit") {
            const auto which = hydraulicFitParametersNamed(value);
            if (!which) return "'fit=' names k,a or k,a,TIE or k,a,n, not " + quoted(value);
            command.fitted = *which;
        } else {
            return "unknown input " + quoted(word) + ": " + std::string(kUsage);
        }
    }
    if (command.advance.empty()) return "'fit hydraulic' needs advance=FILE, the advance readings (m, min)";
    if (command.runoffVolume && !command.outflow.empty())
        return "'fit hydraulic' takes runoff=VOLUME or outflow=FILE, not both";
    return command;
}

std::string hydraulicFitReasonLine(std::string_view reason)
{
    JsonWriter json;
    json.beginObject().key("fit").beginObject();
    json.key("kind").string("hydraulic");
    json.key("reason").string(reason);
    json.endObject().endObject();
    return json.text();
}

std::string hydraulicFitLine(const HydraulicFitResult& fit)
{
    if (!fit.ok) return hydraulicFitReasonLine(fit.reason);
    JsonWriter json;
    json.beginObject().key("fit").beginObject();
    json.key("kind").string("hydraulic");
    json.key("k").number(fit.k);
    json.key("a").number(fit.a);
    json.key("TIE").number(fit.TIE);
    json.key("manning").number(fit.manning);
    json.key("rmse").number(fit.rmse);
    json.key("relativeRmse").number(fit.relativeRmse);
    json.key("residuals").beginArray();
    for (const FieldReading& r : fit.residuals) json.beginArray().number(r.first).number(r.second).endArray();
    json.endArray();
    if (fit.recessionRmse) {
        json.key("recessionRmse").number(*fit.recessionRmse);
        json.key("recessionResiduals").beginArray();
        for (const FieldReading& r : fit.recessionResiduals)
            json.beginArray().number(r.first).number(r.second).endArray();
        json.endArray();
    }
    optionalNumber(json, "runoff", fit.simulatedRunoff);
    json.key("simulations").integer(fit.simulations);
    json.key("iterations").integer(fit.iterations);
    json.key("warnings").beginArray();
    for (const std::string& warning : fit.warnings) json.string(warning);
    json.endArray();
    json.endObject().endObject();
    return json.text();
}

void runHydraulicFit(const HydraulicFitCommand& command, Session& session, FormPort& form, Irrigation mode,
                     std::ostream& out)
{
    HydraulicFitReadings readings;
    readings.fitted = command.fitted;
    readings.runoffVolume = command.runoffVolume;
    auto advance = readFieldSheet(command.advance);
    if (const auto* error = std::get_if<std::string>(&advance)) {
        out << *error << '\n';
        return;
    }
    readings.advance = std::get<std::vector<FieldReading>>(std::move(advance));
    // The optional sheets, each read whole before anything runs.
    const std::pair<const std::string*, std::vector<FieldReading>*> optional[] = {
        {&command.outflow, &readings.outflow},
        {&command.inflow, &readings.inflow},
        {&command.recession, &readings.recession},
    };
    for (const auto& [file, sheet] : optional) {
        if (file->empty()) continue;
        auto read = readFieldSheet(*file);
        if (const auto* error = std::get_if<std::string>(&read)) {
            out << *error << '\n';
            return;
        }
        *sheet = std::get<std::vector<FieldReading>>(std::move(read));
    }
    const HydraulicFitSetup setup = hydraulicFitSetup(eventLessonOf(session, form, mode), numberFormat(), readings);
    if (!setup.inputs) {
        out << hydraulicFitReasonLine(setup.reason) << '\n';
        return;
    }
    const HydraulicFitResult fit = fitHydraulic(*setup.inputs);
    out << hydraulicFitLine(fit) << '\n';
    if (!fit.ok || !command.apply) return;
    writeBoxTexts(form, boxTexts(fit, numberFormat()));
    if (const auto n = manningText(fit, command.fitted, numberFormat()))
        session.setInflowText(ParameterId::manning, *n);
}

}  // namespace tarvinel
