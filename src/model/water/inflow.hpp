// SPDX-License-Identifier: GPL-3.0-or-later
// The optional inflow inputs of a lesson: the inflow rate Q0 into one furrow
// or border strip, the width w it waters, the slope S0, Manning's n and the
// furrow's bottom width b and side slope z (the rows of kInflowParameters in
// lesson.hpp). They are typed as texts, in boxes of their own in the window
// or by a script's `set`, and read here into numbers in the user's number
// format. Nothing of the simulation reads them: they feed the water balance
// of the run and the advance predicted by the volume balance, which never
// raise the model's errors. A text that cannot be used is reported as a
// value, with a reason in Portuguese that names the input.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/number_format.hpp"
#include "model/parameters/parameter_table.hpp"

namespace tarvinel {

// The six texts as typed; empty where nothing was typed.
class InflowTexts {
public:
    [[nodiscard]] const std::string& text(ParameterId id) const { return texts_.at(inflowIndex(id)); }
    void setText(ParameterId id, std::string_view text) { texts_.at(inflowIndex(id)) = text; }
    // Whether the inflow is given: Q0 and w both typed. Until they are,
    // nothing of the balance or the prediction shows.
    [[nodiscard]] bool given() const noexcept
    {
        return !texts_[inflowIndex(ParameterId::Q0)].empty() && !texts_[inflowIndex(ParameterId::spacing)].empty();
    }
    friend bool operator==(const InflowTexts&, const InflowTexts&) = default;

private:
    std::array<std::string, kInflowParameterCount> texts_;
};

// One input as read: its value when it can be used; otherwise, when text
// was typed, why not.
struct InputReading {
    std::optional<double> value;
    std::string problem;  // Portuguese, UTF-8, naming the input; empty when usable or not typed

    [[nodiscard]] bool usable() const noexcept { return value.has_value(); }
    friend bool operator==(const InputReading&, const InputReading&) = default;
};

// What each input must be: Q0, w and n above zero; S0, b and z not below
// zero (a level run has S0 = 0, which the balance takes but Manning's
// equation cannot; a V-shaped furrow has b = 0, a rectangular one z = 0).
// A text that is not a number in `format`, or is beyond a double, is
// refused.
[[nodiscard]] InputReading readInflowInput(ParameterId id, std::string_view text, const NumberFormat& format);

// The six inputs read.
struct InflowInputs {
    std::array<InputReading, kInflowParameterCount> readings{};
    bool given = false;  // Q0 and w typed (whether or not they can be used)

    [[nodiscard]] const InputReading& operator[](ParameterId id) const { return readings.at(inflowIndex(id)); }
    [[nodiscard]] std::optional<double> value(ParameterId id) const { return (*this)[id].value; }
    // The first problem of an input, in the table's order, or empty.
    [[nodiscard]] std::string firstProblem() const;
    friend bool operator==(const InflowInputs&, const InflowInputs&) = default;
};

[[nodiscard]] InflowInputs readInflow(const InflowTexts& texts, const NumberFormat& format);

// A number read from a box's text the way the tick reads it, or empty when
// the tick would refuse it: for the predictions, which read the simulation
// parameters as typed and must not raise the tick's errors.
[[nodiscard]] std::optional<double> readBoxNumber(std::string_view text, const NumberFormat& format) noexcept;

}  // namespace tarvinel
