// SPDX-License-Identifier: GPL-3.0-or-later
// The runs a lesson keeps side by side: besides the one run FIXAR PARA
// COMPARAR keeps, up to four named runs, each either a run of the typed
// advance (p, r) or an event the zero-inertia engine computed. A shelved
// run is what is left of a run once it is over, the same for both kinds:
//
//   infiltrated  the final infiltrated profile, (x m, depth mm), x ascending
//   advance      the minute the front reached x, (x m, t min), x ascending
//   recession    the minute the water left x, (x m, t min), x ascending;
//                the stations it never left are missing
//   figures      the evaluation of the final profile (evaluation.hpp)
//   balance      the water balance (water_balance.hpp), when there was one
//
// A run is named (by default from its inputs) and the names are unique:
// the name is how the user, the batch script and the lesson file point at
// a run. Nothing here reads the simulation or feeds back into it, and
// nothing raises the model's errors: what cannot be done comes back as a
// reason in Portuguese.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/judging/evaluation.hpp"
#include "model/judging/water_balance.hpp"
#include "model/parameters/sim_state.hpp"

namespace tarvinel {

// How a shelved run was computed.
enum class ShelvedKind : std::uint8_t {
    TypedAdvance,  // the tick's sweep of the advance typed as p and r
    Event,         // the zero-inertia engine's event ("Avanço pela vazão")
};
// The kind's id in files and JSON: "typed" or "event".
[[nodiscard]] std::string_view shelvedKindKey(ShelvedKind kind) noexcept;
// The kind as the window names it: "Avanço digitado (p, r)" or
// "Avanço pela vazão".
[[nodiscard]] std::string_view shelvedKindLabel(ShelvedKind kind) noexcept;

// A point of a curve: x in metres down the run, y in the curve's unit.
using ShelvedPoint = std::pair<double, double>;

struct ShelvedRun {
    std::string name;  // UTF-8, unique on its shelf, never empty
    ShelvedKind kind = ShelvedKind::TypedAdvance;
    Irrigation mode = Irrigation::Furrow;
    std::vector<ShelvedPoint> infiltrated;  // (m, mm)
    std::vector<ShelvedPoint> advance;      // (m, min)
    std::vector<ShelvedPoint> recession;    // (m, min)
    ProfileFigures figures;
    std::optional<WaterBalance> balance;
    friend bool operator==(const ShelvedRun&, const ShelvedRun&) = default;
};

// The longest name, in bytes: a column heading of the table, not a note.
inline constexpr std::size_t kShelvedNameMaxBytes = 80;

// Why `name` cannot name a run (empty, only blanks, too long, a control
// character), in Portuguese; empty when it can.
[[nodiscard]] std::string shelvedNameProblem(std::string_view name);

class KeptShelf {
public:
    // How many runs a lesson keeps side by side, besides the one FIXAR PARA
    // COMPARAR keeps: enough to compare, few enough for the chart to stay
    // readable.
    static constexpr std::size_t kCapacity = 4;

    // Each returns why not, in Portuguese, and then changes nothing; empty
    // when done.
    // Keeps `run` after the others, under its name.
    [[nodiscard]] std::string add(ShelvedRun run);
    [[nodiscard]] std::string rename(std::string_view name, std::string_view newName);
    [[nodiscard]] std::string remove(std::string_view name);
    // Replaces every run by `runs` (a lesson file's, checked as it was read).
    void assign(std::vector<ShelvedRun> runs) { runs_ = std::move(runs); }
    void clear() noexcept { runs_.clear(); }

    [[nodiscard]] const std::vector<ShelvedRun>& runs() const noexcept { return runs_; }
    [[nodiscard]] const ShelvedRun* find(std::string_view name) const noexcept;
    [[nodiscard]] bool full() const noexcept { return runs_.size() >= kCapacity; }
    // `base` when no run has it, otherwise `base (2)`, `base (3)`, ...: the
    // default name of a run kept twice.
    [[nodiscard]] std::string freeName(std::string_view base) const;

private:
    std::vector<ShelvedRun> runs_;
};

}  // namespace tarvinel
