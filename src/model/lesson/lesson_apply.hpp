// SPDX-License-Identifier: GPL-3.0-or-later
// A lesson and the session: the lesson the boxes hold, read as the next
// tick would read them, and a lesson opened as the user would open it --
// typed into the boxes and the inflow inputs, its mode checked, NOVA
// SIMULAÇÃO.
#pragma once

#include <array>
#include <string>

#include "model/lesson/lesson_format.hpp"
#include "model/lesson/session.hpp"
#include "model/parameters/form_port.hpp"
#include "model/water/inflow.hpp"

namespace tarvinel {

// The lesson the boxes hold: every parameter box's text read as the next
// tick would read it, and the checked mode. A text that does not convert
// raises LessonFileError naming its parameter.
[[nodiscard]] LessonValues lessonOfBoxes(const FormPort& form, Irrigation mode);
// The same with the optional inflow inputs as typed: each one given is read
// as the boxes are, an empty one is left out.
[[nodiscard]] LessonValues lessonOfBoxes(const FormPort& form, const InflowTexts& inflow, Irrigation mode);
// The same with the management inputs as typed, each in its form for the
// file (canonicalManagementText); a text that cannot be used raises
// LessonFileError naming its input.
[[nodiscard]] LessonValues lessonOfBoxes(const FormPort& form, const InflowTexts& inflow,
                                         const ManagementTexts& management, Irrigation mode);
// The lesson of parameter texts as a kept run holds them.
[[nodiscard]] LessonValues lessonOfTexts(const std::array<std::string, kParameterBoxCount>& texts, Irrigation mode);
// The text a box gets for `value`: FloatToStr, in the number format in force.
[[nodiscard]] std::string boxText(double value);
// Opens `values` as the user would: PARAR, every parameter typed into its
// box in the number format in force (an optional row the lesson does not
// give leaves its box empty), the mode's button checked, NOVA SIMULAÇÃO.
// `form` is the session's form. An error of a handler goes to the caller.
void applyLesson(Session& session, FormPort& form, const LessonValues& values);
// Opens a whole lesson: applyLesson, then the kept run of the file, run to
// its end, kept, or none kept when the file has none; the runs kept side by
// side become the file's (none when it has none).
void openLessonDocument(Session& session, FormPort& form, const LessonDocument& document);
// The lesson the window opens with: the default texts and the furrow.
[[nodiscard]] LessonValues defaultLesson();

}  // namespace tarvinel
