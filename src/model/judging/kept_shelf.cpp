// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/judging/kept_shelf.hpp"

#include <algorithm>

namespace tarvinel {

std::string_view shelvedKindKey(ShelvedKind kind) noexcept { return kind == ShelvedKind::Event ? "event" : "typed"; }

std::string_view shelvedKindLabel(ShelvedKind kind) noexcept
{
    return kind == ShelvedKind::Event ? "Avanço pela vazão" : "Avanço digitado (p, r)";
}

std::string shelvedNameProblem(std::string_view name)
{
    const bool blank = std::all_of(name.begin(), name.end(), [](char c) { return c == ' ' || c == '\t'; });
    if (blank) return "Dê um nome à execução.";
    if (name.size() > kShelvedNameMaxBytes)
        return "O nome da execução é longo demais (até " + std::to_string(kShelvedNameMaxBytes) + " caracteres).";
    // Bytes below 0x20 are control characters; the bytes of UTF-8's other
    // characters are all 0x80 or above.
    const bool control =
        std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20U; });
    if (control) return "O nome da execução não pode ter quebras de linha nem tabulações.";
    return {};
}

const ShelvedRun* KeptShelf::find(std::string_view name) const noexcept
{
    const auto at = std::find_if(runs_.begin(), runs_.end(), [name](const ShelvedRun& r) { return r.name == name; });
    return at == runs_.end() ? nullptr : &*at;
}

std::string KeptShelf::freeName(std::string_view base) const
{
    std::string name(base);
    for (int n = 2; find(name) != nullptr; ++n) name = std::string(base) + " (" + std::to_string(n) + ")";
    return name;
}

std::string KeptShelf::add(ShelvedRun run)
{
    if (full()) {
        return "Já há " + std::to_string(kCapacity) + " execuções guardadas; remova uma para guardar \"" + run.name +
               "\".";
    }
    if (std::string problem = shelvedNameProblem(run.name); !problem.empty()) return problem;
    if (find(run.name) != nullptr) return "Já há uma execução guardada com o nome \"" + run.name + "\".";
    runs_.push_back(std::move(run));
    return {};
}

std::string KeptShelf::rename(std::string_view name, std::string_view newName)
{
    const auto at = std::find_if(runs_.begin(), runs_.end(), [name](const ShelvedRun& r) { return r.name == name; });
    if (at == runs_.end()) return "Não há execução guardada com o nome \"" + std::string(name) + "\".";
    if (std::string problem = shelvedNameProblem(newName); !problem.empty()) return problem;
    if (newName != name && find(newName) != nullptr)
        return "Já há uma execução guardada com o nome \"" + std::string(newName) + "\".";
    at->name = std::string(newName);
    return {};
}

std::string KeptShelf::remove(std::string_view name)
{
    const auto at = std::find_if(runs_.begin(), runs_.end(), [name](const ShelvedRun& r) { return r.name == name; });
    if (at == runs_.end()) return "Não há execução guardada com o nome \"" + std::string(name) + "\".";
    runs_.erase(at);
    return {};
}

}  // namespace tarvinel
