// SPDX-License-Identifier: GPL-3.0-or-later
// One simulation as a whole.
//
// SimulationCore holds what lives as long as the window: the one SimState,
// the chart the handlers draw on, and the evaluation tracker with the run
// kept for comparison. Session runs the handlers on it, each followed, when
// it runs through, by what brings the evaluation, the diagram's input and
// the run ready to be kept up to date: that glue is written here once, for
// the window and the batch driver alike. An error of a handler goes to the
// caller's guard with nothing after it run, so after a failing tick the
// evaluation stays that of the last good one.
//
// The window keeps a SimulationCore and a Session with itself as the form;
// the batch driver, the benchmarks, the soak, the fuzzer and the tests run
// a HeadlessSession, the same with a form of plain values.
#pragma once

#include <optional>
#include <string>

#include "model/run/chart.hpp"
#include "model/judging/evaluation_tracker.hpp"
#include "model/parameters/form_port.hpp"
#include "model/run/headless_form.hpp"
#include "model/water/inflow.hpp"
#include "model/lesson/lesson_source.hpp"
#include "model/lesson/management.hpp"
#include "model/lesson/shelved_runs.hpp"
#include "model/run/profile.hpp"
#include "model/parameters/sim_state.hpp"
#include "model/run/simulator.hpp"
#include "model/water/volume_balance.hpp"

namespace tarvinel {

// The state of one simulation, its chart and its evaluation, and the
// optional inflow inputs as typed (which the simulation never reads). None
// can be copied: the handlers, the painted chart and the views keep
// references.
struct SimulationCore {
    SimState state;
    Chart chart;
    EvaluationTracker evaluation;
    InflowTexts inflow;
    ManagementTexts management;  // the event's management inputs as typed (event_run.hpp)
    // The runs kept side by side (kept_shelf.hpp), and the last event the
    // engine computed, as the shelf would keep it; `eventLatest` says
    // whether it came after the last tick that ran through.
    KeptShelf shelf;
    std::optional<ShelvedRun> lastEvent;
    bool eventLatest = false;
};

// The digits with which a predicted p and r are written into their boxes:
// as a person would type them, well within the prediction's own accuracy.
inline constexpr int kPredictionDigits = 4;

class Session {
public:
    // `core` and `form` must outlive the session; nothing runs until the
    // caller runs the start-up, FormCreate().
    Session(SimulationCore& core, FormPort& form) : core_(core), form_(form), simulator_(core.state, core.chart, form)
    {
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The handlers. The start-up and "NOVA SIMULAÇÃO" clear the evaluation
    // (a kept run stays); a tick that runs through is evaluated.
    void FormCreate();
    void Timer1Timer();
    void Button1Click() { simulator_.Button1Click(); }
    void Button2Click() { simulator_.Button2Click(); }
    void Button3Click();
    void RadioButton1Click() { simulator_.RadioButton1Click(); }
    void RadioButton2Click() { simulator_.RadioButton2Click(); }
    void Edit3Change() { simulator_.Edit3Change(); }

    // "FIXAR PARA COMPARAR": keeps the last good tick's run, replacing a
    // kept one; nothing before a tick has run through. "LIMPAR
    // COMPARAÇÃO": forgets it.
    void keep() { core_.evaluation.keep(); }
    void clearKept() noexcept { core_.evaluation.clearKept(); }
    // Keeps a run formed elsewhere (a lesson file's, run to its end).
    void keep(KeptRun run) { core_.evaluation.keep(std::move(run)); }

    // The runs kept side by side. An event computed by the engine is noted
    // here (an event that did not run is not); the current run is the
    // later of that event and the last tick that ran through.
    void noteEvent(const EventRun& run);
    [[nodiscard]] std::optional<ShelvedRun> currentRun() const;
    // Keeps the current run on the shelf under `name`, or, when `name` is
    // empty, under its default name (made unique); why not in Portuguese,
    // empty when kept.
    [[nodiscard]] std::string shelveCurrent(std::string_view name);
    [[nodiscard]] KeptShelf& shelf() noexcept { return core_.shelf; }
    [[nodiscard]] const KeptShelf& shelf() const noexcept { return core_.shelf; }

    // Types `text` into the box of the inflow input `id` (an Inflow row of
    // the lesson table): the balance of the last good tick follows at once.
    // Nothing of the simulation changes.
    void setInflowText(ParameterId id, std::string_view text);
    [[nodiscard]] const InflowTexts& inflow() const noexcept { return core_.inflow; }
    // Why the balance shown is not that of the inflow inputs and the p and r
    // as they stand (EvaluationTracker::staleReason); empty while it is.
    [[nodiscard]] std::optional<std::string> balanceStale() const { return core_.evaluation.staleReason(form_); }
    // Types `text` into the box of the management input `id` (a Management
    // row of the lesson table). Nothing of the simulation changes.
    void setManagementText(ParameterId id, std::string_view text) { core_.management.setText(id, text); }
    [[nodiscard]] const ManagementTexts& management() const noexcept { return core_.management; }

    // The advance the volume balance predicts from the inflow inputs, the
    // mode and k, a, TIE and L as their boxes hold them now; empty while Q0
    // and w are not both given.
    [[nodiscard]] std::optional<AdvancePrediction> predictedAdvance() const;
    // The flow area at the head, m², at Manning's normal depth of the inflow
    // as the prediction takes it (A0 of predictedAdvance), or of `Q0` (L/s)
    // and `w` (m) where they are given in place of the inputs typed: the
    // two-point method's A0 for the inflow it is given. Empty while Q0 and w
    // are not both there or the inputs give no normal depth.
    [[nodiscard]] std::optional<double> headArea(std::optional<double> Q0 = std::nullopt,
                                                 std::optional<double> w = std::nullopt) const;
    // The inflow that p and r, as their boxes hold them, need; empty while
    // Q0 and w are not both given.
    [[nodiscard]] std::optional<InflowEstimate> inflowNeeded() const;
    // Writes the predicted p and r into their boxes, as text in the number
    // format to kPredictionDigits significant digits, as if typed: the next
    // tick reads them. Returns the prediction; nothing is written when it is
    // not valid.
    std::optional<AdvancePrediction> applyPredictedAdvance();

    [[nodiscard]] const SimulationCore& core() const noexcept { return core_; }
    [[nodiscard]] const EvaluationTracker& evaluation() const noexcept { return core_.evaluation; }
    [[nodiscard]] Profile profile() const noexcept { return profileOf(core_.chart); }
    // What an export shows: the simulation as it stands now.
    [[nodiscard]] LessonSource source() const noexcept
    {
        return LessonSource{core_.state,
                            core_.chart,
                            form_,
                            core_.evaluation,
                            {},
                            {},
                            core_.management.text(ParameterId::engine) == "zero-inertia",
                            nullptr,
                            core_.shelf.runs()};
    }
    [[nodiscard]] Simulator& simulator() noexcept { return simulator_; }
    [[nodiscard]] const Simulator& simulator() const noexcept { return simulator_; }

private:
    [[nodiscard]] FieldInputsOrReason fieldInputsAsTyped(const InflowInputs& inflow) const;

    SimulationCore& core_;
    FormPort& form_;
    Simulator simulator_;
};

// The window without widgets: the core, a form of plain values that starts
// as the layout leaves the window (the default texts, the timer enabled, no
// mode button checked) and the session that runs the very handlers the
// window runs.
struct HeadlessSession : SimulationCore {
    HeadlessSession() = default;
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    // Lets `periods` periods of the timer pass; each runs a bare tick while
    // the timer is on, without the evaluation. A tick's error goes to the
    // caller, ending the periods.
    void ticks(int periods);

    HeadlessForm form{state};
    Session session{*this, form};
    Simulator& simulator = session.simulator();  // the bare handlers
};

}  // namespace tarvinel
