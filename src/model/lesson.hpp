// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson: the mode of the run and the eight parameters the user types,
// as numbers, and the one table that describes the parameters.
//
// Each parameter is declared once, in kParameters: its stable id (the name
// that scripts, JSON and files use), its symbol and unit, the window's label
// and tooltip, the text its box holds when the window opens, the box it
// lives in and the field of SimState it is read into. Everything that lists
// the parameters -- the window's labels and tooltips, the default texts, the
// batch driver's `set`, the report, a kept run -- loops over this table. A
// parameter added here and not given a box, a field or a distinct id stops
// the build (the static_asserts below).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "model/form_port.hpp"
#include "model/sim_state.hpp"

namespace tarvinel {

// The parameters in the order of the window's column of boxes, top to bottom.
enum class ParameterId : std::uint8_t { k, a, TIE, p, r, L, IRN, v };
inline constexpr std::size_t kParameterCount = 8;

struct ParameterSpec {
    ParameterId id;
    std::string_view key;      // the stable id: "k", "TIE", "IRN"
    std::string_view symbol;   // as the lesson's texts write it
    std::string_view unit;     // "mm/min^a"; empty for a plain number
    std::string_view label;    // the window's label: "L (m)"
    std::string_view meaning;  // the box's tooltip, in Portuguese, with the unit
    // The box's text when the window opens, written with a decimal point;
    // defaultText(box) writes it with the decimal mark in force.
    std::string_view defaultText;
    EditBox box;
    double SimState::*field;
};

inline constexpr std::array<ParameterSpec, kParameterCount> kParameters{{
    {ParameterId::k, "k", "k", "mm/min^a", "k", "k — coeficiente de infiltração (mm/min^a)", "5.5", kBoxK,
     &SimState::k},
    {ParameterId::a, "a", "a", "", "a", "a — expoente de infiltração (adimensional)", "0.2", kBoxA, &SimState::a},
    {ParameterId::TIE, "TIE", "TIE", "mm/min", "TIE",
     "TIE — velocidade de infiltração básica (VIB), a taxa de infiltração estável, em mm/min", "0.348", kBoxTIE,
     &SimState::TIE},
    {ParameterId::p, "p", "p", "m/min^r", "p", "p — coeficiente da curva de avanço (m/min^r)", "29", kBoxP,
     &SimState::p},
    {ParameterId::r, "r", "r", "", "r", "r — expoente da curva de avanço (adimensional)", "0.87", kBoxR, &SimState::r},
    {ParameterId::L, "L", "L", "m", "L (m)", "L — comprimento do sulco ou da faixa (m)", "300", kBoxL, &SimState::L},
    {ParameterId::IRN, "IRN", "IRN", "mm", "IRN (mm)", "IRN — irrigação real necessária, a lâmina a infiltrar (mm)",
     "25", kBoxIRN, &SimState::IRN},
    {ParameterId::v, "v", "v", "%", "v (%)", "v — velocidade da simulação (%)", "100", kBoxV, &SimState::v},
}};

[[nodiscard]] constexpr const ParameterSpec& parameter(ParameterId id) noexcept
{
    return kParameters.at(static_cast<std::size_t>(id));
}
// The parameter whose stable id is `key` (case matters), if any.
[[nodiscard]] constexpr const ParameterSpec* parameterByKey(std::string_view key) noexcept
{
    for (const ParameterSpec& spec : kParameters) {
        if (spec.key == key) return &spec;
    }
    return nullptr;
}
// The parameter that lives in `box`, if any (the output boxes hold none).
[[nodiscard]] constexpr const ParameterSpec* parameterInBox(EditBox box) noexcept
{
    for (const ParameterSpec& spec : kParameters) {
        if (spec.box == box) return &spec;
    }
    return nullptr;
}

// The four boxes that show the clock and the phase times.
struct OutputSpec {
    std::string_view label;        // the window's label: "Ti (min)"
    std::string_view meaning;      // the box's tooltip, in Portuguese, with the unit
    std::string_view defaultText;  // the box's text when the window opens
    EditBox box;
};
inline constexpr std::array<OutputSpec, kEditBoxCount - kParameterBoxCount> kOutputs{{
    {"tempo (min)", "tempo desde o início da irrigação (min)", "0", kBoxTempo},
    {"Ti (min)", "Ti — tempo de corte da vazão (min)", "", kBoxTi},
    {"Td", "Td — tempo de depleção, a água some da cabeceira (min)", "0", kBoxTd},
    {"Tr", "Tr — tempo de fim da recessão (min)", "", kBoxTr},
}};
[[nodiscard]] constexpr const OutputSpec* outputInBox(EditBox box) noexcept
{
    for (const OutputSpec& spec : kOutputs) {
        if (spec.box == box) return &spec;
    }
    return nullptr;
}

// The label and the tooltip of any edit box, from the table of its parameter
// or output.
[[nodiscard]] constexpr std::string_view boxLabel(EditBox box) noexcept
{
    if (const ParameterSpec* spec = parameterInBox(box)) return spec->label;
    if (const OutputSpec* spec = outputInBox(box)) return spec->label;
    return {};
}
[[nodiscard]] constexpr std::string_view boxMeaning(EditBox box) noexcept
{
    if (const ParameterSpec* spec = parameterInBox(box)) return spec->meaning;
    if (const OutputSpec* spec = outputInBox(box)) return spec->meaning;
    return {};
}

// The caption of a mode's button: "Sulco" or "Faixa".
[[nodiscard]] constexpr std::string_view modeCaption(Irrigation mode) noexcept
{
    return mode == Irrigation::Furrow ? "Sulco" : "Faixa";
}

// A lesson as numbers: the mode and every parameter, by its id.
struct Lesson {
    Irrigation mode = Irrigation::Furrow;
    std::array<double, kParameterCount> values{};

    [[nodiscard]] constexpr double& operator[](ParameterId id) noexcept { return values[static_cast<std::size_t>(id)]; }
    [[nodiscard]] constexpr double operator[](ParameterId id) const noexcept
    {
        return values[static_cast<std::size_t>(id)];
    }
    friend constexpr bool operator==(const Lesson&, const Lesson&) = default;
};

// The lesson that the state holds: its mode and the parameters as the last
// handler read them.
[[nodiscard]] Lesson lessonOf(const SimState& s) noexcept;

namespace detail {

constexpr bool parametersWellFormed()
{
    std::array<bool, kEditBoxCount> boxTaken{};
    for (std::size_t i = 0; i < kParameters.size(); ++i) {
        const ParameterSpec& spec = kParameters[i];
        if (static_cast<std::size_t>(spec.id) != i) return false;  // the table is indexed by the id
        const auto box = static_cast<std::size_t>(spec.box);
        if (box >= kParameterBoxCount || boxTaken[box]) return false;  // one parameter box each
        boxTaken[box] = true;
        if (spec.key.empty() || spec.field == nullptr) return false;
        for (std::size_t j = i + 1; j < kParameters.size(); ++j) {
            if (kParameters[j].key == spec.key || kParameters[j].field == spec.field) return false;
        }
    }
    for (const OutputSpec& spec : kOutputs) {
        const auto box = static_cast<std::size_t>(spec.box);
        if (box < kParameterBoxCount || boxTaken[box]) return false;
        boxTaken[box] = true;
    }
    for (const bool taken : boxTaken) {
        if (!taken) return false;
    }
    return true;
}

}  // namespace detail

static_assert(kParameters.size() == kParameterBoxCount, "every parameter box holds one parameter of kParameters");
static_assert(detail::parametersWellFormed(),
              "kParameters: rows in id order, each with a key and a field of its own, and with kOutputs one row "
              "for every edit box");

}  // namespace tarvinel
