// The window without a display: a headless session (the one SimState, the
// chart, a headless form and the very handlers the window runs), driven by a
// script. Every handler runs inside the handlers' guard, as in the window:
// an error that escapes it is printed as one JSON line instead of shown in a
// box, and the script goes on.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "evaluation.hpp"
#include "evaluation_tracker.hpp"
#include "script.hpp"
#include "session.hpp"

namespace tarvinel {

class BatchRunner {
public:
    // The form starts as the layout leaves the window: the default texts,
    // the timer enabled, no mode button checked. Nothing runs yet.
    explicit BatchRunner(std::ostream& out) : out_(out) {}
    BatchRunner(const BatchRunner&) = delete;
    BatchRunner& operator=(const BatchRunner&) = delete;

    // The window's creation: FormCreate, guarded.
    void start();
    // Runs the script; at its end, says how many ticks a failure that was
    // still repeating had ended.
    void run(std::span<const ScriptCommand> commands);
    void execute(const ScriptCommand& command);

    [[nodiscard]] const SimState& state() const noexcept { return session_.state; }
    [[nodiscard]] const Chart& chart() const noexcept { return session_.chart; }
    [[nodiscard]] const HeadlessForm& form() const noexcept { return session_.form; }
    // The evaluation as the window shows it: of the last tick that ran through.
    [[nodiscard]] const EvaluationTracker& evaluation() const noexcept { return evaluation_; }

private:
    template <class Handler>
    void guarded(Handler handler);
    void click(ClickTarget target);
    void wait(std::uint32_t periods);
    void tick();
    void tickFailed(const std::exception& error);
    void endTickFailure();

    std::ostream& out_;
    HeadlessSession session_;
    EvaluationTracker evaluation_;
    // A tick that keeps failing for the same reason is printed once, as the
    // window shows it once: the line printed, and how many consecutive
    // ticks have failed so since.
    struct TickFailure {
        std::string kind;
        std::string message;
        std::uint64_t ticks = 0;
    };
    std::optional<TickFailure> tickFailure_;
};

// {"error":{"kind":KIND,"message":MESSAGE}}, without a line end.
[[nodiscard]] std::string errorLine(std::string_view kind, std::string_view message);

// {"repeated":{"kind":KIND,"message":MESSAGE,"ticks":N}}, without a line
// end: the error printed before ended N consecutive ticks in all.
[[nodiscard]] std::string repeatedLine(std::string_view kind, std::string_view message, std::uint64_t ticks);

// What `show` prints, without a line end: the output boxes, whether Timer1
// runs, the checked mode button (null before start-up checked one), every
// field of SimState, the points of Series1 to Series4, the axis ends and the
// evaluation: "final", then every figure by its key, in the panel's order,
// fractions as fractions and null where a figure is undefined.
[[nodiscard]] std::string showLine(const SimState& state, const Chart& chart, const HeadlessForm& form,
                                   const ProfileFigures& evaluation);
// The same without the evaluation.
[[nodiscard]] std::string showLine(const SimState& state, const Chart& chart, const HeadlessForm& form);

}  // namespace tarvinel
