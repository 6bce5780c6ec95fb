// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/script.hpp"

#include <algorithm>

#include <charconv>
#include <cstdio>
#include <optional>

#include "core/reading_table.hpp"
#include "core/text.hpp"
#include "model/lesson/two_point_setup.hpp"
#include "model/parameters/parameter_table.hpp"

namespace tarvinel {

namespace {

struct Caption {
    std::string_view text;
    ClickTarget target;
};
// "NOVA SIMULAÇÃO" and "LIMPAR COMPARAÇÃO" are accepted composed (as
// keyboards type them) and decomposed (C + U+0327, A + U+0303, as some
// editors save them).
constexpr Caption kCaptions[] = {
    {"INICIAR", ClickTarget::Iniciar},
    {"PARAR", ClickTarget::Parar},
    {"NOVA SIMULA\u00C7\u00C3O", ClickTarget::NovaSimulacao},
    {"NOVA SIMULAC\u0327A\u0303O", ClickTarget::NovaSimulacao},
    {"Sulco", ClickTarget::Sulco},
    {"Faixa", ClickTarget::Faixa},
    {"FIXAR PARA COMPARAR", ClickTarget::Fixar},
    {"LIMPAR COMPARA\u00C7\u00C3O", ClickTarget::Limpar},
    {"LIMPAR COMPARAC\u0327A\u0303O", ClickTarget::Limpar},
};
constexpr std::string_view kCaptionList =
    "INICIAR, PARAR, NOVA SIMULA\u00C7\u00C3O, Sulco, Faixa, FIXAR PARA COMPARAR or LIMPAR COMPARA\u00C7\u00C3O";

std::string quoted(std::string_view text, std::string_view before = {})
{
    // Built by appending: GCC 12 warns falsely (-Wrestrict) about the
    // temporaries of "'" + text + "'" at -O3.
    std::string out;
    out.reserve(before.size() + text.size() + 2);
    out.push_back('\'');
    out.append(before);
    out.append(text);
    out.push_back('\'');
    return out;
}

bool isBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

// A control character other than the tab: nothing a person types into a box,
// and a carriage return inside a line means the file has old Mac line ends.
std::optional<std::string> controlCharacterProblem(std::string_view line)
{
    for (const char ch : line) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\r') return "a carriage return inside the line (the script must end its lines in LF or CR LF)";
        if (c < 0x20 && c != '\t') {
            char code[8];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            return std::string("a control character (") + code + ") in the line";
        }
    }
    return std::nullopt;
}

struct LineResult {
    std::optional<ScriptCommand> command;
    std::string problem;
};

LineResult fail(std::string message) { return {std::nullopt, std::move(message)}; }

// "k, a, TIE, p, r, L, IRN, v, Q0, ... or sideSlope": every parameter's and
// inflow input's id, in the table's order.
std::string parameterList()
{
    std::string list;
    for (std::size_t i = 0; i < kLessonParameters.size(); ++i) {
        if (i > 0) list += i + 1 == kLessonParameters.size() ? " or " : ", ";
        list += kLessonParameters[i].key;
    }
    return list;
}

LineResult parseSet(std::string_view rest, bool hasRest)
{
    if (!hasRest) return fail(std::string("'set' needs a parameter name: ") + parameterList());
    const auto space = rest.find(' ');
    const std::string_view name = rest.substr(0, space);
    // Everything after the one space that follows the name is the text.
    const std::string_view text = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
    if (const ParameterSpec* spec = parameterByKey(name)) {
        if (spec->box) return {SetCommand{*spec->box, std::string(text)}, {}};
        return {SetInputCommand{spec->id, std::string(text)}, {}};
    }
    return fail("unknown parameter " + quoted(name) + ": the parameters are " + parameterList());
}

LineResult parseClick(std::string_view rest, bool hasRest)
{
    if (!hasRest) return fail("'click' needs a caption: " + std::string(kCaptionList));
    for (const Caption& c : kCaptions) {
        if (c.text == rest) return {ClickCommand{c.target}, {}};
    }
    return fail("unknown caption " + quoted(rest) + ": the captions are " + std::string(kCaptionList));
}

LineResult parseWait(std::string_view rest, bool hasRest)
{
    if (!hasRest || rest.empty()) return fail("'wait' needs a number of timer periods");
    if (rest.find_first_not_of("0123456789") != std::string_view::npos) {
        return fail(quoted(rest) + " is not a whole number of timer periods");
    }
    std::uint64_t periods = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), periods);
    if (error != std::errc{} || end != rest.data() + rest.size() || periods > kMaxWaitPeriods) {
        return fail("'wait' takes at most " + std::to_string(kMaxWaitPeriods) + " timer periods, not " +
                    std::string(rest));
    }
    return {WaitCommand{static_cast<std::uint32_t>(periods)}, {}};
}

LineResult parseShow(std::string_view rest, bool hasRest)
{
    if (hasRest) return fail("'show' takes nothing after it, found " + quoted(rest, " "));
    return {ShowCommand{}, {}};
}

LineResult parsePredictAdvance(std::string_view rest, bool hasRest)
{
    if (hasRest) return fail("'predict-advance' takes nothing after it, found " + quoted(rest, " "));
    return {PredictAdvanceCommand{}, {}};
}

bool isLessonFile(std::string_view path) noexcept
{
    constexpr std::string_view kExtension = ".tarvinel";
    if (path.size() < kExtension.size()) return false;
    const std::string_view tail = path.substr(path.size() - kExtension.size());
    return std::equal(tail.begin(), tail.end(), kExtension.begin(), kExtension.end(), [](char x, char y) {
        return (x >= 'A' && x <= 'Z' ? static_cast<char>(x - 'A' + 'a') : x) == y;
    });
}

LineResult parseSave(std::string_view rest, bool hasRest)
{
    if (!hasRest || rest.empty()) return fail("'save' needs a file name ending in " + std::string(kSaveExtensions));
    if (isLessonFile(rest)) return {SaveLessonCommand{std::string(rest)}, {}};
    const auto format = exportFormatOf(rest);
    if (!format) {
        return fail("cannot save " + quoted(rest) + ": the file name must end in " + std::string(kSaveExtensions));
    }
    return {SaveCommand{std::string(rest), *format}, {}};
}

LineResult parseOpen(std::string_view rest, bool hasRest)
{
    if (!hasRest || rest.empty()) return fail("'open' needs a lesson file (.tarvinel)");
    return {OpenCommand{std::string(rest)}, {}};
}

LineResult parseRecord(std::string_view rest, bool hasRest)
{
    if (!hasRest || rest.empty()) return fail("'record' needs a folder for the frames, or 'off'");
    if (rest == "off") return {RecordCommand{std::nullopt}, {}};
    return {RecordCommand{std::string(rest)}, {}};
}

// The numbers of "fit two-point": a point or a comma as the decimal mark.
std::optional<double> scriptNumber(std::string_view text) { return readTableNumber(text, true); }

LineResult parseFit(std::string_view rest, bool hasRest)
{
    constexpr std::string_view kUsage =
        "'fit' needs 'infiltration FILE', 'advance FILE' or 'two-point T_HALF T_END [Q0=N] [w=N] [A0=N] "
        "[TIE=N|Qout=N]'";
    if (!hasRest) return fail(std::string(kUsage));
    const auto space = rest.find(' ');
    const std::string_view what = rest.substr(0, space);
    std::string_view args = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
    FitCommand command;
    if (what == "infiltration" || what == "advance") {
        const bool infiltration = what == "infiltration";
        command.kind = infiltration ? FitKind::Infiltration : FitKind::Advance;
        // The file is everything up to an "apply" at the end of the line.
        if (infiltration && args.ends_with(" apply kostiakov-lewis")) {
            command.apply = FitApply::KostiakovLewis;
            args.remove_suffix(std::string_view(" apply kostiakov-lewis").size());
        } else if (infiltration && args.ends_with(" apply kostiakov")) {
            command.apply = FitApply::Kostiakov;
            args.remove_suffix(std::string_view(" apply kostiakov").size());
        } else if (infiltration && args.ends_with(" apply")) {
            return fail(
                "'apply' after 'fit infiltration FILE' names the fit: 'apply kostiakov' or "
                "'apply kostiakov-lewis'");
        } else if (!infiltration && args.ends_with(" apply")) {
            command.apply = FitApply::Advance;
            args.remove_suffix(std::string_view(" apply").size());
        }
        if (args.empty()) return fail("'fit " + std::string(what) + "' needs the file of the readings");
        command.file = std::string(args);
        return {std::move(command), {}};
    }
    if (what != "two-point") return fail("unknown fit " + quoted(what) + ": " + std::string(kUsage));
    command.kind = FitKind::TwoPoint;
    std::vector<std::string_view> words;
    while (!args.empty()) {
        const auto at = args.find(' ');
        if (at != 0) words.push_back(args.substr(0, at));
        args.remove_prefix(at == std::string_view::npos ? args.size() : at + 1);
    }
    if (!words.empty() && words.back() == "apply") {
        command.apply = FitApply::TwoPoint;
        words.pop_back();
    }
    if (words.size() < 2) return fail("'fit two-point' needs the advance times to L/2 and to L, in minutes");
    const auto tHalf = scriptNumber(words[0]);
    const auto tEnd = scriptNumber(words[1]);
    if (!tHalf) return fail(quoted(words[0]) + " is not a time in minutes");
    if (!tEnd) return fail(quoted(words[1]) + " is not a time in minutes");
    command.tHalf = *tHalf;
    command.tEnd = *tEnd;
    for (std::size_t i = 2; i < words.size(); ++i) {
        const auto equals = words[i].find('=');
        const std::string_view name = words[i].substr(0, equals);
        // Q0, w and TIE by their names in the parameter table (w is the
        // spacing's symbol), as the field window's page and the missing
        // inputs' message name them.
        std::optional<double>* slot = name == twoPointInputName(ParameterId::Q0)        ? &command.Q0
                                      : name == twoPointInputName(ParameterId::spacing) ? &command.w
                                      : name == kHeadAreaName                           ? &command.A0
                                      : name == parameter(ParameterId::TIE).key         ? &command.TIE
                                      : name == "Qout"                                  ? &command.Qout
                                                                                        : nullptr;
        if (equals == std::string_view::npos || slot == nullptr) {
            return fail("unknown input " + quoted(words[i]) + " of 'fit two-point': Q0=N, w=N, A0=N, TIE=N or Qout=N");
        }
        const auto value = scriptNumber(words[i].substr(equals + 1));
        if (!value) return fail(quoted(words[i].substr(equals + 1)) + " is not a number, in " + quoted(words[i]));
        *slot = *value;
    }
    if (command.TIE && command.Qout) return fail("'fit two-point' takes TIE=N or Qout=N, not both");
    return {std::move(command), {}};
}

LineResult parseLine(std::string_view line)
{
    if (!isValidUtf8(line)) return fail("the line is not valid UTF-8 text");
    if (auto problem = controlCharacterProblem(line)) return fail(std::move(*problem));

    const auto space = line.find(' ');
    const std::string_view word = line.substr(0, space);
    const bool hasRest = space != std::string_view::npos;
    const std::string_view rest = hasRest ? line.substr(space + 1) : std::string_view{};

    if (word == "set") return parseSet(rest, hasRest);
    if (word == "click") return parseClick(rest, hasRest);
    if (word == "wait") return parseWait(rest, hasRest);
    if (word == "show") return parseShow(rest, hasRest);
    if (word == "save") return parseSave(rest, hasRest);
    if (word == "record") return parseRecord(rest, hasRest);
    if (word == "predict-advance") return parsePredictAdvance(rest, hasRest);
    if (word == "fit") return parseFit(rest, hasRest);
    if (word == "open") return parseOpen(rest, hasRest);
    if (word == "simulate") {
        if (hasRest) return fail("'simulate' takes nothing after it, found " + quoted(rest, " "));
        return {SimulateCommand{}, {}};
    }
    if (word == "operations-map") {
        auto parsed = parseOperationsMap(rest);
        if (auto* problem = std::get_if<std::string>(&parsed)) return fail(std::move(*problem));
        return {std::get<OperationsMapCommand>(std::move(parsed)), {}};
    }
    return fail("unknown command " + quoted(word) +
                ": the commands are set, click, wait, show, save, record, predict-advance, fit, open, simulate and "
                "operations-map");
}

}  // namespace

Script parseScript(std::string_view text)
{
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());

    Script script;
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const auto newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);

        if (isBlank(line) || line.starts_with('#')) continue;
        LineResult result = parseLine(line);
        if (result.command) {
            script.commands.push_back(std::move(*result.command));
        } else {
            script.problems.push_back({number, std::move(result.problem)});
        }
    }
    return script;
}

}  // namespace tarvinel
