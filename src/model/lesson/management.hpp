// SPDX-License-Identifier: GPL-3.0-or-later
// The management inputs of an event: which engine runs the lesson, when the
// inflow is cut off, whether and when it is cut back and to what share,
// surge flow, the tail's end and the width the water soaks into (the
// Management rows of kLessonParameters). They are typed as texts, in boxes
// of their own or by a script's `set`, and read here in the user's number
// format. A word is one of the row's words exactly as written ("tail",
// "open", "perimeter"); an empty text is the row's default:
//
//   engine        power-law (default) | zero-inertia
//   cutoff        min > 0; empty: the shortest cut-off that gives IRN everywhere
//   cutbackAt     min > 0, or tail (when the front reaches the tail); empty: no cutback
//   cutbackRatio  the share of Q0 kept after the cutback, in (0, 1]; empty: 0.5
//   surgeOn/Off   min > 0, both or neither; empty: no surge
//   tailEnd       open (default) | blocked
//   intakeWidth   spacing (default) | perimeter
//
// Nothing here raises the model's errors: a text that cannot be used is a
// reason in Portuguese that names the input.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/number_format.hpp"
#include "model/hydraulics/engine.hpp"
#include "model/parameters/parameter_table.hpp"

namespace tarvinel {

// How a lesson is run: the advance typed (p, r) swept by the tick, or the
// event computed by the zero-inertia engine.
enum class EngineChoice { PowerLaw, ZeroInertia };

// The share of Q0 kept after a cutback when none is typed.
inline constexpr double kDefaultCutbackRatio = 0.5;

// The eight texts as typed; each starts as its row's default text.
class ManagementTexts {
public:
    ManagementTexts();
    [[nodiscard]] const std::string& text(ParameterId id) const { return texts_.at(managementIndex(id)); }
    void setText(ParameterId id, std::string_view text) { texts_.at(managementIndex(id)) = text; }
    friend bool operator==(const ManagementTexts&, const ManagementTexts&) = default;

private:
    std::array<std::string, kManagementParameterCount> texts_;
};

// Why the text of the management input `id` cannot be used, in Portuguese
// and naming the input; empty when it can. Each text is checked on its own
// (a surge with one time only is refused by readManagement).
[[nodiscard]] std::string managementProblem(ParameterId id, std::string_view text, const NumberFormat& format);

// The inputs read.
struct Management {
    EngineChoice engine = EngineChoice::PowerLaw;
    std::optional<double> cutoff;  // min; empty: searched
    std::optional<hydraulics::Cutback> cutback;
    std::optional<hydraulics::Surge> surge;
    hydraulics::Tail tail = hydraulics::Tail::Open;
    hydraulics::IntakeConvention intake = hydraulics::IntakeConvention::Spacing;
};

struct ManagementReading {
    std::optional<Management> management;
    std::string reason;  // Portuguese, the first input that cannot be used; empty when read
};
[[nodiscard]] ManagementReading readManagement(const ManagementTexts& texts, const NumberFormat& format);

// The text the file keeps for an input: the word, or the number written
// with a decimal point and the shortest digits that read back the same; an
// empty text stays empty. Empty when the text cannot be used.
[[nodiscard]] std::optional<std::string> canonicalManagementText(ParameterId id, std::string_view text,
                                                                 const NumberFormat& format);

}  // namespace tarvinel
