// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson: the mode of the run and the parameters the user types, as
// numbers, and the one table that describes every parameter.
//
// Each parameter is declared once, in kLessonParameters: its stable id (the
// name that scripts, JSON and files use), its symbol and unit, the label and
// tooltip, the text its box holds when the window opens, and where it lives.
// Two kinds of rows share the table:
//
// - the eight simulation parameters, each in one of the boxes Edit1 to
//   Edit8 and read into its field of SimState at every tick;
// - the six optional inflow inputs (the inflow rate, the spacing, the slope,
//   the roughness and the furrow's shape), which live in boxes of their own
//   outside the main window's column and in no field of SimState: the
//   simulation never reads them. The water balance and the advance
//   predicted by the volume balance (water_balance.hpp,
//   volume_balance.hpp) do; until the inflow rate and the spacing are given
//   nothing of them shows;
// - the eight management inputs of an event (which engine runs the lesson,
//   the cut-off, the cutback, the surge, the tail and the width the water
//   soaks into), texts in boxes of their own, read by the event run
//   (model/lesson/event_run.hpp) and by nothing of the simulation.
//
// Everything that lists the simulation parameters -- the window's labels and
// tooltips, the default texts, the report, a kept run -- loops over
// kParameters, the table's simulation rows; what lists the inflow inputs
// loops over kInflowParameters; the batch driver's `set` looks an id up in
// the whole table. A row added without a box or a field of its kind, or with
// an id of another, stops the build (the static_asserts below).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/parameters/form_port.hpp"
#include "model/parameters/sim_state.hpp"

namespace tarvinel {

// The simulation parameters in the order of the window's column of boxes,
// top to bottom, then the inflow inputs, then the management inputs.
enum class ParameterId : std::uint8_t {
    k,
    a,
    TIE,
    p,
    r,
    L,
    IRN,
    v,
    Q0,
    spacing,
    S0,
    manning,
    bottomWidth,
    sideSlope,
    engine,
    cutoff,
    cutbackAt,
    cutbackRatio,
    surgeOn,
    surgeOff,
    tailEnd,
    intakeWidth,
};
inline constexpr std::size_t kParameterCount = 8;            // the simulation's, Edit1 to Edit8
inline constexpr std::size_t kInflowParameterCount = 6;      // the optional inflow inputs
inline constexpr std::size_t kManagementParameterCount = 8;  // the management inputs of an event
inline constexpr std::size_t kLessonParameterCount =
    kParameterCount + kInflowParameterCount + kManagementParameterCount;

// Where a parameter lives.
enum class ParameterKind : std::uint8_t {
    Simulation,  // a box of the main window and a field of SimState, read by every tick
    Inflow,      // an optional input in a box of its own, read by the water balance only
    Management,  // a text in a box of its own, read by the event run only: a word or a number
};

struct ParameterSpec {
    ParameterId id;
    ParameterKind kind;
    std::string_view key;      // the stable id: "k", "TIE", "IRN", "Q0"
    std::string_view symbol;   // as the lesson's texts write it
    std::string_view unit;     // "mm/min^a"; empty for a plain number
    std::string_view label;    // the label beside the box: "L (m)"
    std::string_view meaning;  // the box's tooltip, in Portuguese, with the unit
    // The box's text when the window opens, written with a decimal point;
    // defaultText(box) writes it with the decimal mark in force. An inflow
    // input starts empty; a management input holds its default word, or
    // nothing.
    std::string_view defaultText;
    std::optional<EditBox> box;  // the main window's box of a simulation parameter
    double SimState::*field;     // the field of a simulation parameter; null for an inflow input
};

inline constexpr std::array<ParameterSpec, kLessonParameterCount> kLessonParameters{{
    {ParameterId::k, ParameterKind::Simulation, "k", "k", "mm/min^a", "k", "k — coeficiente de infiltração (mm/min^a)",
     "5.5", kBoxK, &SimState::k},
    {ParameterId::a, ParameterKind::Simulation, "a", "a", "", "a", "a — expoente de infiltração (adimensional)", "0.2",
     kBoxA, &SimState::a},
    {ParameterId::TIE, ParameterKind::Simulation, "TIE", "TIE", "mm/min", "TIE",
     "TIE — velocidade de infiltração básica (VIB), a taxa de infiltração estável, em mm/min", "0.348", kBoxTIE,
     &SimState::TIE},
    {ParameterId::p, ParameterKind::Simulation, "p", "p", "m/min^r", "p",
     "p — coeficiente da curva de avanço (m/min^r)", "29", kBoxP, &SimState::p},
    {ParameterId::r, ParameterKind::Simulation, "r", "r", "", "r", "r — expoente da curva de avanço (adimensional)",
     "0.87", kBoxR, &SimState::r},
    {ParameterId::L, ParameterKind::Simulation, "L", "L", "m", "L (m)", "L — comprimento do sulco ou da faixa (m)",
     "300", kBoxL, &SimState::L},
    {ParameterId::IRN, ParameterKind::Simulation, "IRN", "IRN", "mm", "IRN (mm)",
     "IRN — irrigação real necessária, a lâmina a infiltrar (mm)", "25", kBoxIRN, &SimState::IRN},
    {ParameterId::v, ParameterKind::Simulation, "v", "v", "%", "v (%)", "v — velocidade da simulação (%)", "100", kBoxV,
     &SimState::v},
    {ParameterId::Q0, ParameterKind::Inflow, "Q0", "Q₀", "L/s", "Q₀ (L/s)",
     "Q₀ — vazão aplicada na cabeceira de um sulco ou de uma faixa (L/s)", "", std::nullopt, nullptr},
    {ParameterId::spacing, ParameterKind::Inflow, "spacing", "w", "m", "w (m)",
     "w — largura molhada por um sulco (espaçamento entre sulcos) ou largura da faixa (m)", "", std::nullopt, nullptr},
    {ParameterId::S0, ParameterKind::Inflow, "S0", "S₀", "m/m", "S₀ (m/m)",
     "S₀ — declividade do sulco ou da faixa, no sentido do escoamento (m/m)", "", std::nullopt, nullptr},
    {ParameterId::manning, ParameterKind::Inflow, "manning", "n", "s/m^(1/3)", "n (s/m^⅓)",
     "n — coeficiente de rugosidade de Manning (s/m^(1/3))", "", std::nullopt, nullptr},
    {ParameterId::bottomWidth, ParameterKind::Inflow, "bottomWidth", "b", "m", "b (m)",
     "b — largura do fundo do sulco (m); só para sulco", "", std::nullopt, nullptr},
    {ParameterId::sideSlope, ParameterKind::Inflow, "sideSlope", "z", "m/m", "z (H:V)",
     "z — inclinação dos taludes do sulco, horizontal por vertical (m/m; 0 é um sulco retangular); só para sulco", "",
     std::nullopt, nullptr},
    {ParameterId::engine, ParameterKind::Management, "engine", "motor", "", "motor",
     "motor — como a aula roda: power-law (o avanço digitado, p e r) ou zero-inertia (o evento calculado pela "
     "hidráulica de inércia nula)",
     "power-law", std::nullopt, nullptr},
    {ParameterId::cutoff, ParameterKind::Management, "cutoff", "Ti", "min", "corte (min)",
     "Ti — tempo de corte da vazão (min); vazio: o menor corte que dá a IRN em todo o comprimento", "", std::nullopt,
     nullptr},
    {ParameterId::cutbackAt, ParameterKind::Management, "cutbackAt", "Tc", "min", "redução (min)",
     "Tc — quando a vazão é reduzida (min), ou tail: quando a frente chega ao pé; vazio: sem redução", "", std::nullopt,
     nullptr},
    {ParameterId::cutbackRatio, ParameterKind::Management, "cutbackRatio", "Qr/Q₀", "", "Qr/Q₀",
     "Qr/Q₀ — fração de Q₀ mantida depois da redução, de 0 a 1; vazio: 0,5", "", std::nullopt, nullptr},
    {ParameterId::surgeOn, ParameterKind::Management, "surgeOn", "ton", "min", "pulso ligado (min)",
     "ton — tempo de cada pulso com a vazão ligada, na irrigação intermitente (min); vazio: sem pulsos", "",
     std::nullopt, nullptr},
    {ParameterId::surgeOff, ParameterKind::Management, "surgeOff", "toff", "min", "pulso desligado (min)",
     "toff — tempo de cada intervalo com a vazão desligada, na irrigação intermitente (min); vazio: sem pulsos", "",
     std::nullopt, nullptr},
    {ParameterId::tailEnd, ParameterKind::Management, "tailEnd", "pé", "", "pé",
     "pé — o fim do sulco ou da faixa: open (aberto, a água escoa) ou blocked (fechado, a água fica)", "open",
     std::nullopt, nullptr},
    {ParameterId::intakeWidth, ParameterKind::Management, "intakeWidth", "infiltra em", "", "infiltra em",
     "infiltra em — a largura por onde a água infiltra: spacing (o espaçamento w) ou perimeter (o perímetro molhado)",
     "spacing", std::nullopt, nullptr},
}};

namespace detail {

// The rows of one kind, in the table's order.
template <std::size_t N>
constexpr std::array<ParameterSpec, N> rowsOfKind(ParameterKind kind)
{
    std::array<ParameterSpec, N> rows{};
    std::size_t n = 0;
    for (const ParameterSpec& spec : kLessonParameters) {
        if (spec.kind == kind && n < N) rows[n++] = spec;
    }
    return rows;
}

}  // namespace detail

// The eight simulation parameters, in box order of the column (k first).
inline constexpr std::array<ParameterSpec, kParameterCount> kParameters =
    detail::rowsOfKind<kParameterCount>(ParameterKind::Simulation);
// The six inflow inputs.
inline constexpr std::array<ParameterSpec, kInflowParameterCount> kInflowParameters =
    detail::rowsOfKind<kInflowParameterCount>(ParameterKind::Inflow);
// The eight management inputs.
inline constexpr std::array<ParameterSpec, kManagementParameterCount> kManagementParameters =
    detail::rowsOfKind<kManagementParameterCount>(ParameterKind::Management);

// The place of an inflow input in kInflowParameters: 0 for Q0.
[[nodiscard]] constexpr std::size_t inflowIndex(ParameterId id) noexcept
{
    return static_cast<std::size_t>(id) - kParameterCount;
}
// The place of a management input in kManagementParameters: 0 for engine.
[[nodiscard]] constexpr std::size_t managementIndex(ParameterId id) noexcept
{
    return static_cast<std::size_t>(id) - kParameterCount - kInflowParameterCount;
}

[[nodiscard]] constexpr const ParameterSpec& parameter(ParameterId id) noexcept
{
    return kLessonParameters.at(static_cast<std::size_t>(id));
}
// The parameter or inflow input whose stable id is `key` (case matters), if
// any.
[[nodiscard]] constexpr const ParameterSpec* parameterByKey(std::string_view key) noexcept
{
    for (const ParameterSpec& spec : kLessonParameters) {
        if (spec.key == key) return &spec;
    }
    return nullptr;
}
// The parameter that lives in `box`, if any (the output boxes hold none).
[[nodiscard]] constexpr const ParameterSpec* parameterInBox(EditBox box) noexcept
{
    for (const ParameterSpec& spec : kLessonParameters) {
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
// The texts the boxes hold when the window opens, written with the decimal
// mark of the number format in force ("5,5" under a comma, "5.5" under a
// point), so that the start-up reads them in every locale.
[[nodiscard]] std::string defaultText(EditBox box);

[[nodiscard]] constexpr std::string_view modeCaption(Irrigation mode) noexcept
{
    return mode == Irrigation::Furrow ? "Sulco" : "Faixa";
}

// A lesson as numbers: the mode and every simulation parameter, by its id
// (the inflow inputs are optional and read apart: inflow.hpp).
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
    std::size_t simulation = 0;
    for (std::size_t i = 0; i < kLessonParameters.size(); ++i) {
        const ParameterSpec& spec = kLessonParameters[i];
        if (static_cast<std::size_t>(spec.id) != i) return false;  // the table is indexed by the id
        if (spec.key.empty()) return false;
        for (std::size_t j = i + 1; j < kLessonParameters.size(); ++j) {
            if (kLessonParameters[j].key == spec.key) return false;
        }
        switch (spec.kind) {
        case ParameterKind::Inflow:
        case ParameterKind::Management:
            // Outside the main window's boxes and the state: the simulation never reads it.
            if (spec.box || spec.field != nullptr) return false;
            if (i < kParameterCount) return false;  // the simulation's rows come first
            // The inflow rows next, the management rows last.
            if ((spec.kind == ParameterKind::Inflow) != (i < kParameterCount + kInflowParameterCount)) return false;
            continue;
        case ParameterKind::Simulation: break;
        }
        ++simulation;
        if (!spec.box || spec.field == nullptr) return false;
        const auto box = static_cast<std::size_t>(*spec.box);
        if (box >= kParameterBoxCount || boxTaken[box]) return false;  // one parameter box each
        boxTaken[box] = true;
        for (std::size_t j = i + 1; j < kLessonParameters.size(); ++j) {
            if (kLessonParameters[j].field == spec.field) return false;
        }
    }
    if (simulation != kParameterCount) return false;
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

// The two views hold exactly the rows of their kind.
constexpr bool viewsWellFormed()
{
    for (std::size_t i = 0; i < kParameters.size(); ++i) {
        if (kParameters[i].kind != ParameterKind::Simulation || kParameters[i].id != static_cast<ParameterId>(i))
            return false;
    }
    for (std::size_t i = 0; i < kInflowParameters.size(); ++i) {
        if (kInflowParameters[i].kind != ParameterKind::Inflow || inflowIndex(kInflowParameters[i].id) != i)
            return false;
    }
    for (std::size_t i = 0; i < kManagementParameters.size(); ++i) {
        if (kManagementParameters[i].kind != ParameterKind::Management ||
            managementIndex(kManagementParameters[i].id) != i)
            return false;
    }
    return true;
}

}  // namespace detail

static_assert(kParameters.size() == kParameterBoxCount, "every parameter box holds one parameter of kParameters");
static_assert(
    detail::parametersWellFormed(),
    "kLessonParameters: rows in id order, each with a key of its own; the eight simulation rows each with "
    "a field of their own and, with kOutputs, one row for every edit box; the inflow and management rows with neither");
static_assert(detail::viewsWellFormed(),
              "kParameters, kInflowParameters and kManagementParameters hold the rows of their kind in id order");

}  // namespace tarvinel
