// SPDX-License-Identifier: GPL-3.0-or-later
// The window without a display: a headless session (the one SimState, the
// chart, a headless form and the very handlers the window runs), driven by a
// script. Every handler runs inside the handlers' guard, as in the window:
// an error that escapes it is printed as one JSON line instead of shown in a
// box, and the script goes on. Files are written by a LessonWriter, the
// window's own; a file that cannot be written is printed as an EWriteError
// line, and the script goes on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "model/judging/evaluation.hpp"
#include "model/judging/evaluation_tracker.hpp"
#include "model/field/field_fits.hpp"
#include "model/lesson/lesson_file.hpp"
#include "model/lesson/session.hpp"
#include "model/lesson/lesson_source.hpp"
#include "batch/event_animation.hpp"
#include "batch/result_json.hpp"
#include "batch/script.hpp"
#include "model/lesson/session.hpp"

namespace tarvinel {

class BatchRunner {
public:
    // The form starts as the layout leaves the window: the default texts,
    // the timer enabled, no mode button checked. Nothing runs yet. `save`
    // and `record` write through `writer`, which must outlive the runner;
    // without one they print an EWriteError line.
    explicit BatchRunner(std::ostream& out, LessonWriter* writer = nullptr) : out_(out), writer_(writer) {}
    BatchRunner(const BatchRunner&) = delete;
    BatchRunner& operator=(const BatchRunner&) = delete;

    // The window's creation: FormCreate, guarded.
    void start();
    // Runs the script; at its end, says how many ticks a failure that was
    // still repeating had ended.
    void run(std::span<const ScriptCommand> commands);
    void execute(const ScriptCommand& command);
    // `open`: reads the lesson file whole, then opens it as the window's
    // Abrir does; a file that cannot be read prints one error line of kind
    // ELessonFile and changes nothing. A key the reader kept and reports
    // prints a notice line.
    bool open(const std::string& path);
    // Opens a lesson read already (the command line's --lesson).
    void openLesson(const LessonDocument& document);
    // `save FILE.tarvinel`: the boxes, the mode and the kept run into a
    // lesson file, with the title, the note and what else the last lesson
    // opened held; an error line of kind ELessonFile when it cannot.
    bool saveLesson(const std::string& path);

    [[nodiscard]] const SimState& state() const noexcept { return session_.state; }
    [[nodiscard]] const Chart& chart() const noexcept { return session_.chart; }
    [[nodiscard]] const HeadlessForm& form() const noexcept { return session_.form; }
    // The evaluation as the window shows it: of the last tick that ran through.
    [[nodiscard]] const EvaluationTracker& evaluation() const noexcept { return session_.evaluation; }
    [[nodiscard]] const Session& session() const noexcept { return session_.session; }

private:
    template <class Handler>
    void guarded(Handler handler);
    void click(ClickTarget target);
    void predictAdvance();
    void wait(std::uint32_t periods);
    void tick();
    void tickFailed(const std::exception& error);
    void endTickFailure();
    // Writes the window as it stands; false, with the error printed, when
    // the file could not be written.
    bool save(const std::string& path, ExportFormat format);
    void record(const std::optional<std::string>& folder);
    // Fits field readings, prints the fits as JSON lines and, when asked,
    // writes the chosen fit into the boxes. A file that cannot be read, a
    // bad cell, readings that cannot be fitted or missing inputs print one
    // error line, and no box changes.
    void fit(const FitCommand& command);
    void fitTwoPoint(const FitCommand& command);
    void recordFrame();

    std::ostream& out_;
    LessonWriter* writer_;
    HeadlessSession session_;
    LessonDocument lesson_;  // the lesson opened or saved last
    // A tick that keeps failing for the same reason is printed once, as the
    // window shows it once: the line printed, and how many consecutive
    // ticks have failed so since.
    struct TickFailure {
        std::string kind;
        std::string message;
        std::uint64_t ticks = 0;
    };
    std::optional<TickFailure> tickFailure_;
    // While recording: the folder and the number of the last frame.
    struct Recording {
        std::filesystem::path folder;
        std::uint64_t frames = 0;
    };
    std::optional<Recording> recording_;
    // The computed event animated instead of the run (batch/event_animation.hpp).
    EventAnimation animation_;
};

// The name of a recording's frame: frame-00001.png for the first.
[[nodiscard]] std::string frameName(std::uint64_t number);

}  // namespace tarvinel
