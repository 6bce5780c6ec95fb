// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/kept_command.hpp"

#include <string>

#include "batch/result_json.hpp"

namespace tarvinel {

void keepCommand(Session& session, std::ostream& out, std::string_view name)
{
    const std::string problem = session.shelveCurrent(name);
    if (!problem.empty()) out << errorLine(kKeptRunErrorKind, problem) << '\n';
}

void forgetCommand(Session& session, std::ostream& out, std::string_view name)
{
    const std::string problem = session.shelf().remove(name);
    if (!problem.empty()) out << errorLine(kKeptRunErrorKind, problem) << '\n';
}

void writeKept(JsonWriter& json, const KeptShelf& shelf)
{
    json.beginArray();
    for (const ShelvedRun& run : shelf.runs()) {
        json.beginObject();
        json.key("name").string(run.name);
        json.key("kind").string(shelvedKindKey(run.kind));
        json.key("mode").string(modeCaption(run.mode));
        json.key("evaluation");
        writeEvaluation(json, run.figures, std::nullopt);
        json.key("waterBalance");
        writeBalance(json, run.balance, std::nullopt);
        json.endObject();
    }
    json.endArray();
}

}  // namespace tarvinel
