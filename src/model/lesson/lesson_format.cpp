// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/lesson/lesson_format.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "core/evaluation_text.hpp"
#include "model/lesson/lesson_format_checks.hpp"
#include "model/water/inflow.hpp"

namespace tarvinel {

namespace {

using lesson_detail::checkHydraulicSettings;
using lesson_detail::checkSheet;
using lesson_detail::Json;
using lesson_detail::refuse;
using Pointer = nlohmann::json::json_pointer;

// Whether a row of the parameter table may be missing from a file: the
// optional inflow inputs and the management inputs may; every simulation
// parameter must be there.
constexpr bool optionalRow(const ParameterSpec& spec) noexcept
{
    switch (spec.kind) {
    case ParameterKind::Simulation: return false;
    case ParameterKind::Inflow:
    case ParameterKind::Management: return true;
    }
    return false;
}

// The file's numbers and the management texts it keeps have a decimal point.
constexpr NumberFormat kFileFormat{U'.', U','};

// JSON nested deeper than this is no lesson; the check also keeps the
// recursive parts of the JSON library off a deep stack.
constexpr int kMaxDepth = 64;

// Built by appending: GCC 12 at -O3 takes a literal put before a
// temporary string ("'" + std::string(...), which inserts at its front)
// for a copy of overlapping memory and warns (-Wrestrict).
std::string placeOf(std::string_view pointer)
{
    std::string place(1, '\'');
    place += pointer.empty() ? std::string_view("/") : pointer;
    place += '\'';
    return place;
}

// The deepest nesting of arrays and objects, strings skipped.
int nestingDepth(std::string_view bytes) noexcept
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : bytes) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// Line and column (from 1) of the byte at `offset`.
std::pair<std::size_t, std::size_t> lineAndColumn(std::string_view bytes, std::size_t offset) noexcept
{
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset && i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

std::string typeName(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "um valor lógico";
    case Json::value_t::string: return "um texto";
    case Json::value_t::array: return "uma lista";
    case Json::value_t::object: return "um objeto";
    default: return "um número";
    }
}

class Reader {
public:
    Reader(std::string_view fileName, LessonDocument& document) : fileName_(fileName), document_(document) {}

    void root(const Json& json)
    {
        if (!json.is_object()) refuse(fileName_, "espera-se um objeto JSON em '/', e há " + typeName(json) + ".");
        formatAndVersion(json);
        for (const auto& [key, value] : json.items()) {
            std::string pointer(1, '/');
            pointer += escape(key);
            if (key == "format" || key == "version") continue;
            if (key == "title") {
                document_.title = text(value, pointer);
            } else if (key == "note") {
                document_.note = text(value, pointer);
            } else if (key == "mode" || key == "parameters") {
                continue;  // read below, with the lesson
            } else if (key == "kept") {
                if (!value.is_object())
                    refuse(fileName_, "espera-se um objeto em " + placeOf(pointer) + ", e há " + typeName(value) + ".");
                document_.kept = lesson(value, pointer);
            } else if (key == "keptRuns") {
                keptRuns(value, pointer);
            } else if (key == "fieldReadings") {
                if (!value.is_object())
                    refuse(fileName_, "espera-se um objeto em " + placeOf(pointer) + ", e há " + typeName(value) + ".");
                for (const char* sheet : {"infiltration", "advance", "hydraulicAdvance", "hydraulicInflow",
                                          "hydraulicOutflow", "hydraulicRecession"}) {
                    const auto rows = value.find(sheet);
                    if (rows != value.end()) checkSheet(fileName_, *rows, pointer + "/" + sheet);
                }
                checkHydraulicSettings(fileName_, value, pointer);
                document_.fieldReadings = value.dump();
            } else {
                keep(pointer, value);
            }
        }
        document_.lesson = lesson(json, "");
    }

private:
    void formatAndVersion(const Json& json)
    {
        const auto format = json.find("format");
        if (format == json.end() || !format->is_string() || format->get<std::string>() != kLessonFormatName) {
            refuse(fileName_, "não é uma aula do Tarvinel (falta \"format\": \"" + std::string(kLessonFormatName) +
                                  "\" em '/format').");
        }
        const auto version = json.find("version");
        if (version == json.end()) refuse(fileName_, "falta a versão do formato em '/version'.");
        if (!version->is_number_integer()) {
            refuse(fileName_, "a versão do formato em '/version' deve ser um número inteiro, e há " +
                                  (version->is_number() ? version->dump() : typeName(*version)) + ".");
        }
        const auto number = version->get<long long>();
        if (number > kLessonFormatVersion) {
            refuse(fileName_, "foi gravada por uma versão mais nova do Tarvinel (formato " + std::to_string(number) +
                                  " em '/version'; esta versão lê até o formato " +
                                  std::to_string(kLessonFormatVersion) + "). Atualize o Tarvinel para abri-la.");
        }
        if (number < 1) {
            refuse(fileName_, "a versão do formato " + std::to_string(number) + " em '/version' não existe.");
        }
    }

    // The mode and the parameters of the object at `at`.
    LessonValues lesson(const Json& object, const std::string& at)
    {
        LessonValues values;
        const auto mode = object.find("mode");
        if (mode == object.end()) refuse(fileName_, "falta o modo em " + placeOf(at + "/mode") + ".");
        const std::string caption = mode->is_string() ? mode->get<std::string>() : std::string();
        if (caption != modeCaption(Irrigation::Furrow) && caption != modeCaption(Irrigation::Border))
            refuse(fileName_, "o modo em " + placeOf(at + "/mode") + " deve ser \"Sulco\" ou \"Faixa\", e há " +
                                  mode->dump() + ".");
        values.mode = caption == modeCaption(Irrigation::Furrow) ? Irrigation::Furrow : Irrigation::Border;

        const auto parameters = object.find("parameters");
        const std::string pointer = at + "/parameters";
        if (parameters == object.end()) refuse(fileName_, "faltam os parâmetros em " + placeOf(pointer) + ".");
        if (!parameters->is_object())
            refuse(fileName_, "espera-se um objeto em " + placeOf(pointer) + ", e há " + typeName(*parameters) + ".");
        for (const ParameterSpec& spec : kLessonParameters) {
            const std::string place = pointer + "/" + escape(std::string(spec.key));
            const auto value = parameters->find(std::string(spec.key));
            if (value == parameters->end()) {
                if (optionalRow(spec)) continue;
                refuse(fileName_, "falta o parâmetro " + std::string(spec.symbol) + " em " + placeOf(place) + ".");
            }
            if (spec.kind == ParameterKind::Management) {
                values.management.setText(spec.id, managementText(spec, *value, place));
                continue;
            }
            if (!value->is_number()) {
                refuse(fileName_, "o valor de " + std::string(spec.symbol) + " em " + placeOf(place) + " é " +
                                      value->dump() + ", que não é um número.");
            }
            const double number = value->get<double>();
            if (!std::isfinite(number)) {
                refuse(fileName_, "o valor de " + std::string(spec.symbol) + " em " + placeOf(place) +
                                      " está fora do alcance de um número real.");
            }
            values[spec.id] = number;
        }
        for (const auto& [key, value] : parameters->items()) {
            if (parameterByKey(key) == nullptr) keep(pointer + "/" + escape(key), value);
        }
        if (!at.empty()) {
            for (const auto& [key, value] : object.items()) {
                if (key != "mode" && key != "parameters") keep(at + "/" + escape(key), value);
            }
        }
        return values;
    }

    // A management input as the file gives it: a number, or a word of its
    // row; anything else is refused with the input's own reason.
    std::string managementText(const ParameterSpec& spec, const Json& value, const std::string& place)
    {
        std::string typed;
        if (value.is_number()) {
            const double number = value.get<double>();
            std::array<char, 32> digits{};
            const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), number);
            if (error == std::errc{}) typed.assign(digits.data(), end);
        } else if (value.is_string()) {
            typed = value.get<std::string>();
        } else {
            std::string what = "o valor de ";
            what.append(spec.key).append(" em ").append(placeOf(place)).append(" é ").append(value.dump());
            what.append(", que não é um número nem um texto.");
            refuse(fileName_, what);
        }
        const std::string problem = managementProblem(spec.id, typed, kFileFormat);
        if (!problem.empty()) {
            std::string what = "em ";
            what.append(placeOf(place)).append(", ").append(problem);
            refuse(fileName_, what);
        }
        return *canonicalManagementText(spec.id, typed, kFileFormat);
    }

    // The runs kept side by side: every entry checked whole.
    void keptRuns(const Json& value, const std::string& pointer)
    {
        if (!value.is_array())
            refuse(fileName_, "espera-se uma lista em " + placeOf(pointer) + ", e há " + typeName(value) + ".");
        if (value.size() > KeptShelf::kCapacity) {
            refuse(fileName_, "há " + std::to_string(value.size()) + " execuções guardadas em " + placeOf(pointer) +
                                  "; uma aula guarda até " + std::to_string(KeptShelf::kCapacity) + ".");
        }
        KeptShelf shelf;
        for (std::size_t i = 0; i < value.size(); ++i) {
            const std::string at = pointer + "/" + std::to_string(i);
            ShelvedRun run = shelvedRun(value[i], at);
            const std::string problem = shelf.add(std::move(run));
            if (!problem.empty()) refuse(fileName_, "em " + placeOf(at + "/name") + ": " + problem);
        }
        document_.keptRuns = shelf.runs();
    }

    ShelvedRun shelvedRun(const Json& entry, const std::string& at)
    {
        if (!entry.is_object())
            refuse(fileName_, "espera-se um objeto em " + placeOf(at) + ", e há " + typeName(entry) + ".");
        static constexpr std::array<std::string_view, 8> kKeys{"name",    "kind",      "mode",    "infiltrated",
                                                               "advance", "recession", "figures", "balance"};
        for (const auto& [key, member] : entry.items()) {
            if (std::find(kKeys.begin(), kKeys.end(), key) == kKeys.end())
                refuse(fileName_, "a execução guardada em " + placeOf(at) + " tem a chave desconhecida " +
                                      placeOf(at + "/" + escape(key)) + ".");
        }
        const auto member = [&](std::string_view key) -> const Json& {
            const auto found = entry.find(std::string(key));
            if (found == entry.end())
                refuse(fileName_, "falta " + placeOf(at + "/" + std::string(key)) + " na execução guardada.");
            return *found;
        };
        ShelvedRun run;
        run.name = text(member("name"), at + "/name");
        const std::string kind = text(member("kind"), at + "/kind");
        if (kind == shelvedKindKey(ShelvedKind::TypedAdvance)) {
            run.kind = ShelvedKind::TypedAdvance;
        } else if (kind == shelvedKindKey(ShelvedKind::Event)) {
            run.kind = ShelvedKind::Event;
        } else {
            refuse(fileName_,
                   "o tipo em " + placeOf(at + "/kind") + " deve ser \"typed\" ou \"event\", e há \"" + kind + "\".");
        }
        const std::string mode = text(member("mode"), at + "/mode");
        if (mode != modeCaption(Irrigation::Furrow) && mode != modeCaption(Irrigation::Border))
            refuse(fileName_, "o modo em " + placeOf(at + "/mode") + " deve ser \"Sulco\" ou \"Faixa\".");
        run.mode = mode == modeCaption(Irrigation::Furrow) ? Irrigation::Furrow : Irrigation::Border;
        run.infiltrated = points(member("infiltrated"), at + "/infiltrated");
        run.advance = points(member("advance"), at + "/advance");
        run.recession = points(member("recession"), at + "/recession");
        run.figures = figures(member("figures"), at + "/figures");
        const Json& balanceJson = member("balance");
        if (!balanceJson.is_null()) run.balance = balance(balanceJson, at + "/balance");
        return run;
    }

    std::vector<ShelvedPoint> points(const Json& rows, const std::string& at)
    {
        checkSheet(fileName_, rows, at);
        std::vector<ShelvedPoint> out;
        out.reserve(rows.size());
        for (const Json& row : rows) out.emplace_back(row[0].get<double>(), row[1].get<double>());
        return out;
    }

    // A finite number, or null for a value that could not be formed.
    std::optional<double> optionalNumber(const Json& object, const std::string& key, const std::string& at)
    {
        const auto value = object.find(key);
        const std::string place = at + "/" + key;
        if (value == object.end()) refuse(fileName_, "falta " + placeOf(place) + ".");
        if (value->is_null()) return std::nullopt;
        if (!value->is_number() || !std::isfinite(value->get<double>()))
            refuse(fileName_,
                   "o valor em " + placeOf(place) + " deve ser um número ou null, e há " + value->dump() + ".");
        return value->get<double>();
    }

    bool flag(const Json& object, const std::string& key, const std::string& at)
    {
        const auto value = object.find(key);
        if (value == object.end() || !value->is_boolean())
            refuse(fileName_, "espera-se true ou false em " + placeOf(at + "/" + key) + ".");
        return value->get<bool>();
    }

    void onlyKeys(const Json& object, const std::vector<std::string>& keys, const std::string& at)
    {
        for (const auto& [key, member] : object.items()) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end())
                refuse(fileName_, "a chave " + placeOf(at + "/" + escape(key)) + " é desconhecida.");
        }
    }

    ProfileFigures figures(const Json& object, const std::string& at)
    {
        if (!object.is_object())
            refuse(fileName_, "espera-se um objeto em " + placeOf(at) + ", e há " + typeName(object) + ".");
        std::vector<std::string> keys{"stations", "final"};
        for (const Figure figure : kFigures) keys.emplace_back(figureKey(figure));
        onlyKeys(object, keys, at);
        ProfileFigures f;
        const std::optional<double> stations = optionalNumber(object, "stations", at);
        if (!stations || *stations < 0 || *stations != std::floor(*stations))
            refuse(fileName_, "o número de estações em " + placeOf(at + "/stations") + " deve ser um inteiro >= 0.");
        f.stations = *stations;
        f.final = flag(object, "final", at);
        f.meanDepth = optionalNumber(object, "meanDepth", at);
        f.lowQuarterDepth = optionalNumber(object, "lowQuarterDepth", at);
        f.DUlq = optionalNumber(object, "DUlq", at);
        f.CUC = optionalNumber(object, "CUC", at);
        f.requirementEfficiency = optionalNumber(object, "requirementEfficiency", at);
        f.adequacy = optionalNumber(object, "adequacy", at);
        f.deepPercolation = optionalNumber(object, "deepPercolation", at);
        f.deepPercolationShare = optionalNumber(object, "deepPercolationShare", at);
        f.deficit = optionalNumber(object, "deficit", at);
        f.cutoffRatio = optionalNumber(object, "cutoffRatio", at);
        return f;
    }

    WaterBalance balance(const Json& object, const std::string& at)
    {
        if (!object.is_object())
            refuse(fileName_, "espera-se um objeto ou null em " + placeOf(at) + ", e há " + typeName(object) + ".");
        onlyKeys(object,
                 {"final", "applied", "infiltrated", "stored", "deepPercolation", "notInfiltrated", "runoff",
                  "applicationEfficiency", "deepPercolationRatio", "tailwaterRatio", "balancingInflow", "inconsistent",
                  "reason"},
                 at);
        WaterBalance b;
        b.final = flag(object, "final", at);
        b.applied = optionalNumber(object, "applied", at);
        b.infiltrated = optionalNumber(object, "infiltrated", at);
        b.stored = optionalNumber(object, "stored", at);
        b.deepPercolation = optionalNumber(object, "deepPercolation", at);
        b.notInfiltrated = optionalNumber(object, "notInfiltrated", at);
        b.runoff = optionalNumber(object, "runoff", at);
        b.applicationEfficiency = optionalNumber(object, "applicationEfficiency", at);
        b.deepPercolationRatio = optionalNumber(object, "deepPercolationRatio", at);
        b.tailwaterRatio = optionalNumber(object, "tailwaterRatio", at);
        b.balancingInflow = optionalNumber(object, "balancingInflow", at);
        b.inconsistent = flag(object, "inconsistent", at);
        const auto reason = object.find("reason");
        if (reason == object.end()) refuse(fileName_, "falta " + placeOf(at + "/reason") + ".");
        b.reason = text(*reason, at + "/reason");
        return b;
    }

    std::string text(const Json& value, const std::string& pointer)
    {
        if (!value.is_string())
            refuse(fileName_, "espera-se um texto em " + placeOf(pointer) + ", e há " + typeName(value) + ".");
        return value.get<std::string>();
    }

    void keep(const std::string& pointer, const Json& value)
    {
        document_.unknown.push_back({pointer, value.dump()});
        document_.notices.push_back("A aula '" + std::string(fileName_) + "' tem a chave desconhecida " +
                                    placeOf(pointer) +
                                    ", talvez de uma versão mais nova do Tarvinel: ela foi mantida e será gravada "
                                    "de volta ao salvar.");
    }

    static std::string escape(const std::string& key)
    {
        std::string out;
        for (const char c : key) {
            if (c == '~') {
                out += "~0";
            } else if (c == '/') {
                out += "~1";
            } else {
                out += c;
            }
        }
        return out;
    }

    std::string_view fileName_;
    LessonDocument& document_;
};

Json numberOrNull(const std::optional<double>& value) { return value ? Json(*value) : Json(nullptr); }

Json pointsJson(const std::vector<ShelvedPoint>& points)
{
    Json rows = Json::array();
    for (const auto& [x, y] : points) rows.push_back(Json::array({x, y}));
    return rows;
}

Json shelvedJson(const ShelvedRun& run)
{
    Json object = Json::object();
    object["name"] = run.name;
    object["kind"] = std::string(shelvedKindKey(run.kind));
    object["mode"] = std::string(modeCaption(run.mode));
    object["infiltrated"] = pointsJson(run.infiltrated);
    object["advance"] = pointsJson(run.advance);
    object["recession"] = pointsJson(run.recession);
    Json figures = Json::object();
    figures["stations"] = run.figures.stations;
    figures["final"] = run.figures.final;
    for (const Figure figure : kFigures)
        figures[std::string(figureKey(figure))] = numberOrNull(run.figures.value(figure));
    object["figures"] = figures;
    if (!run.balance) {
        object["balance"] = nullptr;
        return object;
    }
    const WaterBalance& b = *run.balance;
    Json balance = Json::object();
    balance["final"] = b.final;
    balance["applied"] = numberOrNull(b.applied);
    balance["infiltrated"] = numberOrNull(b.infiltrated);
    balance["stored"] = numberOrNull(b.stored);
    balance["deepPercolation"] = numberOrNull(b.deepPercolation);
    balance["notInfiltrated"] = numberOrNull(b.notInfiltrated);
    balance["runoff"] = numberOrNull(b.runoff);
    balance["applicationEfficiency"] = numberOrNull(b.applicationEfficiency);
    balance["deepPercolationRatio"] = numberOrNull(b.deepPercolationRatio);
    balance["tailwaterRatio"] = numberOrNull(b.tailwaterRatio);
    balance["balancingInflow"] = numberOrNull(b.balancingInflow);
    balance["inconsistent"] = b.inconsistent;
    balance["reason"] = b.reason;
    object["balance"] = balance;
    return object;
}

Json valuesJson(const LessonValues& values)
{
    Json object = Json::object();
    object["mode"] = std::string(modeCaption(values.mode));
    Json parameters = Json::object();
    for (const ParameterSpec& spec : kLessonParameters) {
        if (spec.kind == ParameterKind::Management) {
            const std::string& text = values.management.text(spec.id);
            if (text == spec.defaultText) continue;
            if (const std::optional<double> number = readBoxNumber(text, kFileFormat)) {
                parameters[std::string(spec.key)] = *number;
            } else {
                parameters[std::string(spec.key)] = text;
            }
            continue;
        }
        if (const std::optional<double>& value = values[spec.id]) parameters[std::string(spec.key)] = *value;
    }
    object["parameters"] = parameters;
    return object;
}

}  // namespace

LessonDocument parseLesson(std::string_view bytes, std::string_view fileName)
{
    if (bytes.size() > kLessonFileMaxBytes) refuse(fileName, "o arquivo é grande demais para uma aula.");
    if (nestingDepth(bytes) > kMaxDepth) refuse(fileName, "o JSON está aninhado fundo demais para uma aula.");
    Json json;
    try {
        json = Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::parse_error& e) {
        const std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
        const auto [line, column] = lineAndColumn(bytes, at);
        refuse(fileName,
               "não é um JSON válido (linha " + std::to_string(line) + ", coluna " + std::to_string(column) + ").");
    } catch (const Json::out_of_range&) {
        refuse(fileName, "tem um número fora do alcance de um número real.");
    } catch (const Json::exception&) {
        refuse(fileName, "não é um JSON válido.");
    }
    LessonDocument document;
    Reader(fileName, document).root(json);
    return document;
}

std::string lessonJson(const LessonDocument& document)
{
    Json json = Json::object();
    json["format"] = std::string(kLessonFormatName);
    json["version"] = kLessonFormatVersion;
    json["title"] = document.title;
    json["note"] = document.note;
    const Json lesson = valuesJson(document.lesson);
    json["mode"] = lesson["mode"];
    json["parameters"] = lesson["parameters"];
    if (document.kept) json["kept"] = valuesJson(*document.kept);
    if (!document.keptRuns.empty()) {
        Json runs = Json::array();
        for (const ShelvedRun& run : document.keptRuns) runs.push_back(shelvedJson(run));
        json["keptRuns"] = runs;
    }
    if (document.fieldReadings) json["fieldReadings"] = Json::parse(*document.fieldReadings);
    for (const KeptMember& member : document.unknown) json[Pointer(member.pointer)] = Json::parse(member.json);
    return json.dump(2) + "\n";
}

}  // namespace tarvinel
