// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson file: what a teacher keeps of a lesson between classes, as a
// `.tarvinel` file of UTF-8 JSON.
//
//   {
//     "format": "tarvinel-lesson",
//     "version": 1,
//     "title": "Sulco de referência",
//     "note": "Two lines for the students.",
//     "mode": "Sulco",
//     "parameters": {"k": 5.5, "a": 0.2, "TIE": 0.348, "p": 29, "r": 0.87, "L": 300, "IRN": 25, "v": 100},
//     "kept": {"mode": "Faixa", "parameters": {...}},
//     "fieldReadings": {...}
//   }
//
// The parameters are numbers under the stable ids of the parameter table
// (kParameters[].key), written without any locale: a lesson written under a
// decimal comma opens under a decimal point. The reader and the writer loop
// over the table, so a row added to it is read and written without a change
// here; a row whose ParameterSpec says `optional` may be missing from a
// file. "kept" is the run kept for comparison, by its mode and parameters;
// "fieldReadings" is the place of the field readings, an object kept as it
// is read and written back unchanged. Both are optional.
//
// Reading checks everything before it returns: a file that cannot be read,
// bad JSON, another format or an unknown version (a newer one refused), a
// value that is not a number, a missing parameter -- each raises
// LessonFileError with a Portuguese message that names the file and the
// place (a JSON pointer, "/parameters/k"). A key the reader does not know is
// neither refused nor dropped: it is kept, written back when the lesson is
// saved, and reported in `notices`. Writing is whole or not at all.
#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/parameters/form_port.hpp"
#include "model/judging/kept_run.hpp"
#include "model/water/inflow.hpp"
#include "model/field/field_fits.hpp"
#include "model/parameters/parameter_table.hpp"
#include "model/lesson/management.hpp"
#include "model/lesson/session.hpp"
#include "model/parameters/sim_state.hpp"

namespace tarvinel {

inline constexpr std::string_view kLessonFormatName = "tarvinel-lesson";
inline constexpr int kLessonFormatVersion = 1;
inline constexpr std::string_view kLessonFileExtension = ".tarvinel";
// A lesson is a few hundred bytes; a file beyond this is no lesson.
inline constexpr std::size_t kLessonFileMaxBytes = 1U << 20U;

// A mode and the parameters, by the table's rows; a row left empty is an
// optional one the file does not give.
struct LessonValues {
    Irrigation mode = Irrigation::Furrow;
    std::array<std::optional<double>, kLessonParameterCount> values{};  // by ParameterId; empty for management rows
    // The management inputs, by managementIndex: the word, or the number with
    // a decimal point ("95.5"), or empty; each starts at its row's default.
    ManagementTexts management;

    [[nodiscard]] std::optional<double>& operator[](ParameterId id) noexcept
    {
        return values[static_cast<std::size_t>(id)];
    }
    [[nodiscard]] const std::optional<double>& operator[](ParameterId id) const noexcept
    {
        return values[static_cast<std::size_t>(id)];
    }
    friend bool operator==(const LessonValues&, const LessonValues&) = default;
};

// A key the reader does not know, kept to be written back: where it stood
// (a JSON pointer) and its value as compact JSON text.
struct KeptMember {
    std::string pointer;
    std::string json;
    friend bool operator==(const KeptMember&, const KeptMember&) = default;
};

struct LessonDocument {
    std::string title;  // UTF-8
    std::string note;   // UTF-8, a few lines for the students
    LessonValues lesson;
    std::optional<LessonValues> kept;          // the run kept for comparison
    std::optional<std::string> fieldReadings;  // a JSON object, compact, as read
    std::vector<KeptMember> unknown;           // written back as they were read
    // What the reader reports without refusing (the unknown keys), in
    // Portuguese; not written.
    std::vector<std::string> notices;

    friend bool operator==(const LessonDocument& a, const LessonDocument& b)
    {
        return a.title == b.title && a.note == b.note && a.lesson == b.lesson && a.kept == b.kept &&
               a.fieldReadings == b.fieldReadings && a.unknown == b.unknown;
    }
};

// The field readings a lesson carries (its "fieldReadings" object): the
// infiltrometer's sheet, [[t min, Z mm], ...], under "infiltration", and the
// advance's, [[x m, t min], ...], under "advance". Both are checked as the
// file is read: a reading is two finite numbers.
struct FieldSheets {
    std::vector<FieldReading> infiltration;
    std::vector<FieldReading> advance;
    friend bool operator==(const FieldSheets&, const FieldSheets&) = default;
};
[[nodiscard]] FieldSheets fieldSheetsOf(const LessonDocument& document);
// Puts `sheets` into the document's readings, the other keys of the object
// kept; no readings at all leaves none.
void setFieldSheets(LessonDocument& document, const FieldSheets& sheets);

// A lesson file that cannot be read or written; what() is the Portuguese
// message, which names the file and the place.
class LessonFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a lesson from the bytes of the file `fileName` (named in messages).
[[nodiscard]] LessonDocument parseLesson(std::string_view bytes, std::string_view fileName);
// The lesson as the file's text: UTF-8 JSON, indented, ending in a newline.
[[nodiscard]] std::string lessonJson(const LessonDocument& document);

// Reads the file at `path`.
[[nodiscard]] LessonDocument readLessonFile(const std::string& path);
// Writes the file at `path` whole or not at all: into a temporary file
// beside it, then renamed over it; what stood there before stays when
// anything fails.
void writeLessonFile(const std::string& path, const LessonDocument& document);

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
// The run of `values` from NOVA SIMULAÇÃO to the end of its recession, on a
// session of its own, as FIXAR PARA COMPARAR would keep it at its end; its
// texts are written in the number format in force. Nothing when a tick of
// it fails or it does not end within a million periods.
[[nodiscard]] std::optional<KeptRun> keptRunOf(const LessonValues& values);
// Opens a whole lesson: applyLesson, then the kept run of the file, run to
// its end, kept, or none kept when the file has none.
void openLessonDocument(Session& session, FormPort& form, const LessonDocument& document);
// The lesson the window opens with: the default texts and the furrow.
[[nodiscard]] LessonValues defaultLesson();

}  // namespace tarvinel
