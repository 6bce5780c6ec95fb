// SPDX-License-Identifier: GPL-3.0-or-later
// The texts that an exported lesson prints beside its pictures, in
// Portuguese: the mode, the eight parameters and the times exactly as the
// boxes hold them (as typed, in the user's number format), with their units.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/lesson/event_run.hpp"

#include "model/parameters/form_port.hpp"
#include "model/parameters/parameter_table.hpp"
#include "model/lesson/lesson_source.hpp"

namespace tarvinel {

// "k = 5,5 mm/min^a": a parameter with the text given and its unit.
[[nodiscard]] std::string parameterLine(const ParameterSpec& parameter, std::string_view text);

// The times of the output boxes to a tenth of a minute: "tempo = 53 min",
// "Ti = 72,7 min", "Td = 76,5 min", "Tr = 78,9 min".
// The digits of a time of the run in the caption and the report: a tenth
// of a minute.
inline constexpr int kMinuteDecimals = 1;
[[nodiscard]] std::string minutesText(double minutes);
[[nodiscard]] std::array<std::string, 4> timeLines(const FormPort& form);

// How the run's advance was computed, as the caption and the report say it:
// "avanço pelos parâmetros p e r" or "avanço pela vazão (modelo de inércia
// nula)".
[[nodiscard]] std::string_view advanceWay(bool computedAdvance) noexcept;

// The few lines in the corner of a picture: the mode and the way the
// advance was computed, the parameters in
// two lines, the clock and the three phase times; when an inflow is given,
// the inflow inputs in two lines and the water balance in one.
[[nodiscard]] std::vector<std::string> pictureCaption(const LessonSource& source);

// What the report says of a kept run: "Irrigação fixada: Faixa, 57 min,
// final", then its parameters as they stood, in two lines, and its times
// as the boxes showed them ("Ti = 28,9999999999999 min   Td = ..."). Empty
// when no run is kept.
[[nodiscard]] std::vector<std::string> keptRunLines(const EvaluationTracker& evaluation);

// What the report says of the water, when an inflow is given: the inflow
// inputs as typed, the balance of the current run and that of a kept run
// with its inputs. Empty while no inflow is given.
[[nodiscard]] std::vector<std::string> balanceReportLines(const EvaluationTracker& evaluation);
// The same of an event computed from the inflow: its inflow and cut-off,
// and where its water went by the event's end, with the runoff the engine
// measured.
[[nodiscard]] std::vector<std::string> eventBalanceReportLines(const EventRun& run);

// What each figure of the evaluation means, one line each in the panel's
// order: its label, then how it is formed from the infiltrated depths Z of
// the stations 1 to floor(L) and the requirement IRN.
[[nodiscard]] std::vector<std::string> figureDefinitionLines();

}  // namespace tarvinel
