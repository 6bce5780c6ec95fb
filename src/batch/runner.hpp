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

// {"fit":{"kind":"kostiakov","k":…,"a":…,"r2":…,"points":…,"VIB":…}} and
// the like, without a line end: the fits as `fit` prints them (VIB in mm/h,
// null where the readings do not reach it; rmse in mm; leftOut the readings
// left out of the logarithms).
[[nodiscard]] std::string fitLine(const KostiakovFit& fit, const Fitted<BasicRate>& vib);
[[nodiscard]] std::string fitLine(const KostiakovLewisFit& fit);
[[nodiscard]] std::string fitLine(const AdvanceFit& fit);
[[nodiscard]] std::string fitLine(const TwoPointFit& fit);
// The kind of the error line of a lesson file that cannot be read or written.
inline constexpr std::string_view kLessonFileErrorKind = "ELessonFile";

// {"notice":{"message":MESSAGE}}, without a line end: what the lesson file's
// reader reports without refusing the file (a key it does not know).
[[nodiscard]] std::string noticeLine(std::string_view message);

// {"error":{"kind":KIND,"message":MESSAGE}}, without a line end.
[[nodiscard]] std::string errorLine(std::string_view kind, std::string_view message);

// {"repeated":{"kind":KIND,"message":MESSAGE,"ticks":N}}, without a line
// end: the error printed before ended N consecutive ticks in all.
[[nodiscard]] std::string repeatedLine(std::string_view kind, std::string_view message, std::uint64_t ticks);

// What `show` prints, without a line end: the output boxes, whether Timer1
// runs, the checked mode button (null before start-up checked one), every
// field of SimState, the points of Series1 to Series4, the axis ends; the
// texts of the six inflow inputs ("inflow", by their ids); the water balance of the last good tick ("waterBalance": volumes in m3,
// ratios as fractions, the balancing inflow in L/s, null where undefined)
// and the advance predicted from the inflow inputs ("predictedAdvance": p,
// r, the advance times in min, the head's depth in m and area in m2, or only
// a "reason"), both null while no inflow is given; and last the evaluation:
// "final", the "Clock" of the profile it judged (null before the run's
// first tick), then every figure by its key, in the panel's order,
// fractions as fractions and null where a figure is undefined.
[[nodiscard]] std::string showLine(const SimState& state, const Chart& chart, const HeadlessForm& form,
                                   const EvaluationTracker& evaluation,
                                   const std::optional<AdvancePrediction>& prediction);
// The same without the evaluation.
[[nodiscard]] std::string showLine(const SimState& state, const Chart& chart, const HeadlessForm& form);

}  // namespace tarvinel
