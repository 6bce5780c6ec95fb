// SPDX-License-Identifier: GPL-3.0-or-later
// How the water balance reads, in Portuguese: the rows of the balance
// window (the current run's column and the kept run's), the main window's
// two-line summary, the shares of the stacked bar and its colours, and the
// lines of the report and the picture's caption. The balance itself is the
// model's (model/water_balance.hpp); this is only its text.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/number_format.hpp"
#include "model/judging/evaluation.hpp"
#include "model/water/inflow.hpp"
#include "model/water/volume_balance.hpp"
#include "model/judging/water_balance.hpp"
#include "view/core/chart_look.hpp"

namespace tarvinel {

// The parts of the stacked bar, left to right: what stayed in the root
// zone, what went below it, and what did not soak in -- the runoff once the
// run has ended, on the surface or already run off before.
enum class BalancePart { Stored, DeepPercolation, NotInfiltrated };
inline constexpr std::array<BalancePart, 3> kBalanceParts{BalancePart::Stored, BalancePart::DeepPercolation,
                                                          BalancePart::NotInfiltrated};

namespace balance_look {
inline constexpr Rgb kStored{0, 128, 0};              // the required depth's green: water the crop can use
inline constexpr Rgb kDeepPercolation{68, 102, 163};  // blue: lost below the roots
inline constexpr Rgb kRunoff{243, 156, 53};           // orange: run off the tail
inline constexpr Rgb kOnSurface{190, 215, 240};       // light blue: still on the surface, during the run
}  // namespace balance_look

// The name of a part: "armazenada na zona radicular", "percolação profunda",
// "escoamento superficial" (final) or "na superfície ou já escoada".
[[nodiscard]] std::string_view balancePartName(BalancePart part, bool final) noexcept;
[[nodiscard]] Rgb balancePartColour(BalancePart part, bool final) noexcept;

// The parts' shares of the applied volume, adding up to 1; empty when there
// is no applied volume yet or the balance is inconsistent.
[[nodiscard]] std::optional<std::array<double, 3>> balanceShares(const WaterBalance& balance) noexcept;

// One row of the balance window: a label, the current run's text and the
// kept run's.
struct BalanceRow {
    std::string label;
    std::string current;
    std::string kept;
};

// A run's balance as the window shows it, with the figures it came from
// (the requirement efficiency is the evaluation's).
struct BalanceColumn {
    std::optional<WaterBalance> balance;
    ProfileFigures figures;
};

// The rows: the applied, infiltrated, stored, deep-percolation and
// not-infiltrated volumes (m3, with their share of the applied volume), the
// application efficiency, the requirement efficiency and the balancing
// inflow (L/s). A value that cannot be formed is an em dash; a column
// without a balance is empty.
[[nodiscard]] std::vector<BalanceRow> balanceRows(const BalanceColumn& current,
                                                  const std::optional<BalanceColumn>& kept, const NumberFormat& format);

// The main window's two lines beside the evaluation: the application
// efficiency and the runoff's share (or what is still on the surface), or
// what is wrong.
[[nodiscard]] std::array<std::string, 2> balanceSummary(const WaterBalance& balance, const NumberFormat& format);

// The inflow inputs as typed, in two lines of three: "Q₀ = 2 L/s   w =
// 0,75 m   S₀ = 0,005 m/m", then n, b and z (an input not typed left out,
// a line left empty dropped); none when the inflow is not given.
[[nodiscard]] std::vector<std::string> inflowLines(const InflowTexts& texts);
// The balance in one line for a caption or a report: "Ea 46,8 % ·
// percolação 29,2 % · escoamento 24,0 % de 12,01 m³ (final)"; what is
// wrong when it cannot be formed.
[[nodiscard]] std::string balanceLine(const WaterBalance& balance, const NumberFormat& format);
// The prediction in one line: "avanço previsto (FAO 45): p = 20,36 m/min^r,
// r = 0,6392, até L em 67,3 min", or its reason.
[[nodiscard]] std::string predictionLine(const AdvancePrediction& prediction, const NumberFormat& format);

}  // namespace tarvinel
