// SPDX-License-Identifier: GPL-3.0-or-later
// The one record of the simulation: the eight parameters the user types, the
// irrigation mode with its recession constants, the simulated clock, the
// phase times with their working values, the working values of the profile
// sweep and the inflow marker.
//
// Units: times in minutes, lengths along the run in metres, depths in
// millimetres. Every real field is an IEEE double; formulas are evaluated as
// `Real`s and rounded when stored (numeric/real.hpp). Every field is zero
// until the start-up set-up runs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <variant>

namespace tarvinel {

// The kind of field run: a furrow ("Sulco") or a border strip ("Faixa").
enum class Irrigation { Furrow, Border };

struct SimState {
    // Parameters, re-read from their edit boxes at start-up and at every tick.
    double k = 0;    // Kostiakov-Lewis coefficient, mm per min^a
    double a = 0;    // Kostiakov-Lewis exponent
    double TIE = 0;  // steady infiltration rate, mm/min
    double p = 0;    // advance coefficient, m per min^r
    double r = 0;    // advance exponent
    double L = 0;    // length of the run, m
    double IRN = 0;  // net irrigation requirement, mm
    double v = 0;    // simulation speed, % (a tick is v/100 of 1/12 min)

    // Mode of the run and the recession front RecessionCoef * (t - Td)^RecessionExp.
    Irrigation IrrigationMode = Irrigation::Furrow;
    double RecessionCoef = 0;  // m per min^RecessionExp
    double RecessionExp = 0;

    double Clock = 0;        // simulated time since the inflow started, min
    double FrontPos = 0;     // advance front at Clock, m (not limited to L)
    double AdvanceTime = 0;  // time the front needs to reach L, min

    // Search for the infiltration time after which IRN is exceeded; carried
    // from tick to tick, reset at start-up, by a new simulation and whenever
    // the soil or the requirement changes (below).
    double ReqTime = 0;       // min, a sum of steps of 0.05
    double ReqTimeDepth = 0;  // Infiltration(ReqTime), mm
    // The k, a, TIE and IRN the search last ran with. When any of them
    // differs at the next search, that search starts again from 0.
    double SearchK = 0;
    double SearchA = 0;
    double SearchTIE = 0;
    double SearchIRN = 0;

    double Ti = 0;  // inflow cut-off, min
    double Td = 0;  // depletion: water gone from the head of the run, min
    double Tr = 0;  // end of recession: water gone from the whole run, min

    double CutoffLead = 0;            // Td - Ti = CutoffLead * 1000 / 240
    double DepletionEstimate = 0;     // border mode: estimate of Td, min
    double EstimateChange = 0;        // border mode: last change of the estimate, min
    double MeanInfiltrationRate = 0;  // border mode: mean of head and tail rates, mm/min
    double DepletionDepth = 0;        // border mode: Infiltration(Td), mm

    // Working values of the station-by-station sweep of the run.
    std::int32_t Station = 0;   // station being visited, whole metres from the head
    double StationOppTime = 0;  // infiltration opportunity time there, min
    double StationDepth = 0;    // infiltrated depth there, mm
    double SurfaceLevel = 0;    // height of the surface-water bar (display value)
    double RecessionPos = 0;    // recession front, m; carried from tick to tick

    double MarkerX = 0;  // inflow marker: 2 shown, -2 between two falls, -3 after cut-off
    double MarkerY = 0;
};

// --- The table of the fields -------------------------------------------------

// Every field of SimState by its name, in the order of declaration: the one
// list that the batch driver's output, the checks of the soak and the
// fuzzer, and the tests walk. A field added to SimState and forgotten here
// stops the build (see the static_assert below).
struct SimStateField {
    using Member = std::variant<double SimState::*, std::int32_t SimState::*, Irrigation SimState::*>;
    std::string_view name;
    Member member;
};

inline constexpr std::array<SimStateField, 35> kSimStateFields{{
    {"k", &SimState::k},
    {"a", &SimState::a},
    {"TIE", &SimState::TIE},
    {"p", &SimState::p},
    {"r", &SimState::r},
    {"L", &SimState::L},
    {"IRN", &SimState::IRN},
    {"v", &SimState::v},
    {"IrrigationMode", &SimState::IrrigationMode},
    {"RecessionCoef", &SimState::RecessionCoef},
    {"RecessionExp", &SimState::RecessionExp},
    {"Clock", &SimState::Clock},
    {"FrontPos", &SimState::FrontPos},
    {"AdvanceTime", &SimState::AdvanceTime},
    {"ReqTime", &SimState::ReqTime},
    {"ReqTimeDepth", &SimState::ReqTimeDepth},
    {"SearchK", &SimState::SearchK},
    {"SearchA", &SimState::SearchA},
    {"SearchTIE", &SimState::SearchTIE},
    {"SearchIRN", &SimState::SearchIRN},
    {"Ti", &SimState::Ti},
    {"Td", &SimState::Td},
    {"Tr", &SimState::Tr},
    {"CutoffLead", &SimState::CutoffLead},
    {"DepletionEstimate", &SimState::DepletionEstimate},
    {"EstimateChange", &SimState::EstimateChange},
    {"MeanInfiltrationRate", &SimState::MeanInfiltrationRate},
    {"DepletionDepth", &SimState::DepletionDepth},
    {"Station", &SimState::Station},
    {"StationOppTime", &SimState::StationOppTime},
    {"StationDepth", &SimState::StationDepth},
    {"SurfaceLevel", &SimState::SurfaceLevel},
    {"RecessionPos", &SimState::RecessionPos},
    {"MarkerX", &SimState::MarkerX},
    {"MarkerY", &SimState::MarkerY},
}};

// Calls visit(name, value) for every field of `state`, in the table's order,
// with the field itself as a double, std::int32_t or Irrigation (const when
// `state` is).
template <class State, class Visit>
requires std::is_same_v<std::remove_const_t<State>, SimState>
constexpr void forEachField(State& state, Visit&& visit)
{
    for (const SimStateField& field : kSimStateFields) {
        std::visit([&](auto member) { visit(field.name, state.*member); }, field.member);
    }
}

namespace detail {

// Converts to any field's type: `SimState{AnyField{}, ...}` compiles for as
// many initialisers as SimState has fields, and for no more.
struct AnyField {
    template <class T>
    constexpr operator T() const noexcept;  // declared only: used unevaluated
};

template <class... Fields>
constexpr std::size_t fieldCount()
{
    if constexpr (requires { SimState{Fields{}..., AnyField{}}; }) {
        return fieldCount<Fields..., AnyField>();
    } else {
        return sizeof...(Fields);
    }
}

// Whether every entry of the table names a field of its own.
constexpr bool fieldsDistinct()
{
    for (std::size_t i = 0; i < kSimStateFields.size(); ++i) {
        for (std::size_t j = i + 1; j < kSimStateFields.size(); ++j) {
            if (kSimStateFields[i].member == kSimStateFields[j].member) return false;
            if (kSimStateFields[i].name == kSimStateFields[j].name) return false;
        }
    }
    return true;
}

}  // namespace detail

static_assert(detail::fieldCount() == kSimStateFields.size(),
              "kSimStateFields must list every field of SimState: a field was added or removed");
static_assert(detail::fieldsDistinct(), "kSimStateFields names a field twice");

// "Furrow" or "Border", as the field table's users write the mode.
[[nodiscard]] constexpr std::string_view irrigationName(Irrigation mode) noexcept
{
    return mode == Irrigation::Furrow ? "Furrow" : "Border";
}

// The mode buttons' handlers: "Sulco" (furrow) and "Faixa" (border strip).
// Each runs only when its button becomes checked, and touches nothing else.
void RadioButton1Click(SimState& s);
void RadioButton2Click(SimState& s);

}  // namespace tarvinel
