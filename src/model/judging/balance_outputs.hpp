// SPDX-License-Identifier: GPL-3.0-or-later
// The outputs of the water balance (water_balance.hpp), declared once: each
// with its id, the key the batch driver's JSON gives it, its Portuguese
// label in the balance window, its name in the one-line summary of the
// caption and the report, its unit and the member of WaterBalance that holds
// it. The JSON, the window's rows and the summary line are loops over this
// table, in its order.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "model/judging/water_balance.hpp"

namespace tarvinel {

enum class BalanceOutput {
    Applied,
    Infiltrated,
    Stored,
    DeepPercolation,
    Runoff,
    NotInfiltrated,
    ApplicationEfficiency,
    DeepPercolationRatio,
    TailwaterRatio,
    BalancingInflow,
};

enum class BalanceUnit {
    CubicMetre,      // m3
    Fraction,        // of the applied volume, shown as a percentage
    LitresPerSecond  // L/s
};

struct BalanceOutputSpec {
    BalanceOutput id;
    std::string_view key;  // the batch driver's JSON key
    // The label once the run has ended, and while it runs (the water not
    // soaked in is the runoff only at the end).
    std::string_view label;
    std::string_view labelDuringRun;
    // The name in the one-line summary ("Ea 46,8 % · percolação ...") of a
    // part of the applied water, ended and during the run; empty for an
    // output the line does not show as a share.
    std::string_view lineName;
    std::string_view lineNameDuringRun;
    BalanceUnit unit;
    std::string_view unitText;  // as the texts write it after a number; empty for a fraction
    std::optional<double> WaterBalance::*value;
    bool inWindow;  // a row of the balance window
};

// In the order of the JSON object. The balance window shows the rows marked
// inWindow in this order (with the evaluation's requirement efficiency after
// the application efficiency); the summary line the three parts that have a
// lineName, the parts of the stacked bar.
inline constexpr std::array<BalanceOutputSpec, 10> kBalanceOutputs{{
    {BalanceOutput::Applied, "applied", "volume aplicado", "volume aplicado", "", "", BalanceUnit::CubicMetre, "m³",
     &WaterBalance::applied, true},
    {BalanceOutput::Infiltrated, "infiltrated", "volume infiltrado", "volume infiltrado", "", "",
     BalanceUnit::CubicMetre, "m³", &WaterBalance::infiltrated, true},
    {BalanceOutput::Stored, "stored", "armazenada na zona radicular", "armazenada na zona radicular", "Ea", "Ea",
     BalanceUnit::CubicMetre, "m³", &WaterBalance::stored, true},
    {BalanceOutput::DeepPercolation, "deepPercolation", "percolação profunda", "percolação profunda", "percolação",
     "percolação", BalanceUnit::CubicMetre, "m³", &WaterBalance::deepPercolation, true},
    {BalanceOutput::Runoff, "runoff", "escoamento superficial", "escoamento superficial", "", "",
     BalanceUnit::CubicMetre, "m³", &WaterBalance::runoff, false},
    {BalanceOutput::NotInfiltrated, "notInfiltrated", "escoamento superficial", "na superfície ou já escoada",
     "escoamento", "na superfície", BalanceUnit::CubicMetre, "m³", &WaterBalance::notInfiltrated, true},
    {BalanceOutput::ApplicationEfficiency, "applicationEfficiency", "eficiência de aplicação (Ea)",
     "eficiência de aplicação (Ea)", "", "", BalanceUnit::Fraction, "", &WaterBalance::applicationEfficiency, true},
    {BalanceOutput::DeepPercolationRatio, "deepPercolationRatio", "razão de percolação profunda (DPR)",
     "razão de percolação profunda (DPR)", "", "", BalanceUnit::Fraction, "", &WaterBalance::deepPercolationRatio,
     false},
    {BalanceOutput::TailwaterRatio, "tailwaterRatio", "razão de escoamento superficial (TWR)",
     "razão de escoamento superficial (TWR)", "", "", BalanceUnit::Fraction, "", &WaterBalance::tailwaterRatio, false},
    {BalanceOutput::BalancingInflow, "balancingInflow", "vazão que o avanço digitado pede",
     "vazão que o avanço digitado pede", "", "", BalanceUnit::LitresPerSecond, "L/s", &WaterBalance::balancingInflow,
     true},
}};

[[nodiscard]] constexpr const BalanceOutputSpec& balanceOutput(BalanceOutput id) noexcept
{
    return kBalanceOutputs[static_cast<std::size_t>(id)];
}

// The label of an output as the window shows it, `final` when the run has
// ended.
[[nodiscard]] constexpr std::string_view balanceOutputLabel(const BalanceOutputSpec& spec, bool final) noexcept
{
    return final ? spec.label : spec.labelDuringRun;
}

// Its name in the summary line.
[[nodiscard]] constexpr std::string_view balanceOutputLineName(const BalanceOutputSpec& spec, bool final) noexcept
{
    return final ? spec.lineName : spec.lineNameDuringRun;
}

// The table is in the order of the enumeration, so that balanceOutput finds
// an output by its place.
static_assert([] {
    for (std::size_t i = 0; i < kBalanceOutputs.size(); ++i) {
        if (static_cast<std::size_t>(kBalanceOutputs[i].id) != i) return false;
    }
    return true;
}());

}  // namespace tarvinel
