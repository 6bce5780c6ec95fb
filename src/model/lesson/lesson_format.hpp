// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson file's format: what a teacher keeps of a lesson between
// classes, as a `.tarvinel` file of UTF-8 JSON, read from and written to
// its text.
//
//   {
//     "format": "tarvinel-lesson",
//     "version": 1,
//     "title": "Sulco de referência",
//     "note": "Two lines for the students.",
//     "mode": "Sulco",
//     "parameters": {"k": 5.5, "a": 0.2, "TIE": 0.348, "p": 29, "r": 0.87, "L": 300, "IRN": 25, "v": 100},
//     "kept": {"mode": "Faixa", "parameters": {...}},
//     "keptRuns": [{"name": "p 29, r 0,87, IRN 25", "kind": "typed", ...}],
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
// "keptRuns" (optional, absent when there is none) lists the runs kept side
// by side (kept_shelf.hpp), at most KeptShelf::kCapacity, each whole as it
// was kept -- not replayed, as an event takes the engine a while:
//
//   {"name": "...", "kind": "typed" | "event", "mode": "Sulco" | "Faixa",
//    "infiltrated": [[x m, Z mm], ...], "advance": [[x m, t min], ...],
//    "recession": [[x m, t min], ...],
//    "figures": {"stations": n, "final": true, "meanDepth": 31.2 | null, ...},
//    "balance": null | {"final": true, "applied": 4.5 | null, ..., "inconsistent": false, "reason": ""}}
//
// Unlike the lesson's other keys, a kept run's are all known: an entry with
// a key of its own, a name repeated or unusable, a point that is not two
// finite numbers, or a fifth run, refuses the file.
//
// Reading checks everything before it returns: a file that cannot be read,
// bad JSON, another format or an unknown version (a newer one refused), a
// value that is not a number, a missing parameter -- each raises
// LessonFileError with a Portuguese message that names the file and the
// place (a JSON pointer, "/parameters/k"). A key the reader does not know is
// neither refused nor dropped: it is kept, written back when the lesson is
// saved, and reported in `notices`.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/field/field_fits.hpp"
#include "model/lesson/hydraulic_fit_parameters.hpp"
#include "model/judging/kept_shelf.hpp"
#include "model/lesson/management.hpp"
#include "model/parameters/parameter_table.hpp"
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
    // The runs kept side by side ("keptRuns"); last, with its initializer,
    // so that a document built member by member may leave it out.
    std::vector<ShelvedRun> keptRuns{};

    friend bool operator==(const LessonDocument& a, const LessonDocument& b)
    {
        return a.title == b.title && a.note == b.note && a.lesson == b.lesson && a.kept == b.kept &&
               a.keptRuns == b.keptRuns && a.fieldReadings == b.fieldReadings && a.unknown == b.unknown;
    }
};

// The field readings a lesson carries (its "fieldReadings" object): the
// infiltrometer's sheet, [[t min, Z mm], ...], under "infiltration", the
// advance's, [[x m, t min], ...], under "advance", and what the page of the
// fit by simulation holds: its advance under "hydraulicAdvance", the inflow
// measured at the head, [[t min, q L/s], ...], under "hydraulicInflow", the
// outflow at the tail, [[t min, q L/s], ...], under "hydraulicOutflow", the
// recession, [[x m, t min], ...], under "hydraulicRecession", the volume
// run off (m3) under "runoffVolume" and the parameters fitted under
// "hydraulicParameters" ("k,a", "k,a,TIE" or "k,a,n"). All are checked as
// the file is read: a reading is two finite numbers, the volume a finite
// number not below 0. A file without them has none (and "k,a").
struct FieldSheets {
    std::vector<FieldReading> infiltration;
    std::vector<FieldReading> advance;
    std::vector<FieldReading> hydraulicAdvance = {};
    std::vector<FieldReading> hydraulicInflow = {};
    std::vector<FieldReading> hydraulicOutflow = {};
    std::vector<FieldReading> hydraulicRecession = {};
    std::optional<double> runoffVolume = {};
    HydraulicFitParameters hydraulicParameters = HydraulicFitParameters::KA;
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

}  // namespace tarvinel
