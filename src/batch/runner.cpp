// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/runner.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <variant>
#include <vector>
#include <exception>
#include <system_error>
#include <type_traits>

#include "batch/event_command.hpp"
#include "batch/field_sheet.hpp"
#include "batch/operations_map_command.hpp"
#include "batch/hydraulic_fit_command.hpp"
#include "batch/json_writer.hpp"
#include "batch/kept_command.hpp"
#include "core/conversions.hpp"
#include "core/number_format.hpp"
#include "core/reading_table.hpp"
#include "model/field/fit_boxes.hpp"
#include "model/lesson/two_point_setup.hpp"
#include "numeric/errors.hpp"
#include "view/core/error_report.hpp"
#include "model/run/guard.hpp"
#include "model/water/inflow.hpp"
#include "model/run/simulator.hpp"
#include "model/water/volume_balance.hpp"

namespace tarvinel {

namespace {

// Only the model's own errors carry a kind; anything else that escapes (an
// allocation failure, say) is reported under the plain name.
std::string_view kindOf(const std::exception& error)
{
    const auto* own = dynamic_cast<const Error*>(&error);
    return own != nullptr ? kindName(own->kind()) : "Exception";
}

}  // namespace

template <class Handler>
void BatchRunner::guarded(Handler handler)
{
    runGuarded(handler,
               [this](const std::exception& error) { out_ << errorLine(kindOf(error), reportMessage(error)) << '\n'; });
}

void BatchRunner::start()
{
    guarded([this] { session_.session.FormCreate(); });
}

void BatchRunner::run(std::span<const ScriptCommand> commands)
{
    for (const ScriptCommand& command : commands) execute(command);
    endTickFailure();
}

void BatchRunner::execute(const ScriptCommand& command)
{
    struct Visitor {
        BatchRunner& runner;
        // Typing into a box runs no handler: Edit3Change does nothing, and
        // the tick reads every box afresh.
        void operator()(const SetCommand& c) const { runner.session_.form.setText(c.box, c.text); }
        void operator()(const ClickCommand& c) const { runner.click(c.target); }
        void operator()(const WaitCommand& c) const { runner.wait(c.periods); }
        void operator()(const ShowCommand&) const
        {
            runner.out_ << withEvent(runner.animation_,
                                     showLine(runner.state(), runner.chart(), runner.form(), runner.evaluation(),
                                              runner.session().predictedAdvance(), &runner.session().shelf()))
                        << '\n';
        }
        // The inflow inputs are read by the balance at once, never by the
        // tick; the management inputs by `simulate`.
        void operator()(const SetInputCommand& c) const
        {
            if (parameter(c.id).kind == ParameterKind::Management)
                setManagementInput(runner.session_.session, runner.out_, c.id, c.text);
            else
                runner.session_.session.setInflowText(c.id, c.text);
        }
        // The event, always by the zero-inertia engine (batch/event_command.hpp).
        void operator()(const SimulateCommand&) const
        {
            const EventLesson lesson =
                eventLessonOf(runner.session_.session, runner.session_.form, runner.session_.state.IrrigationMode);
            const EventRun run = runEvent(lesson, numberFormat());
            runner.session_.session.noteEvent(run);
            runner.out_ << eventLine(run) << '\n';
        }
        // The lesson's event over a grid of inflows and cut-offs
        // (batch/operations_map_command.hpp).
        void operator()(const OperationsMapCommand& c) const
        {
            runOperationsMap(
                runner.out_,
                eventLessonOf(runner.session_.session, runner.session_.form, runner.session_.state.IrrigationMode), c);
        }
        // The runs kept side by side (batch/kept_command.hpp).
        void operator()(const KeepCommand& c) const { keepCommand(runner.session_.session, runner.out_, c.name); }
        void operator()(const ForgetCommand& c) const { forgetCommand(runner.session_.session, runner.out_, c.name); }
        void operator()(const PredictAdvanceCommand&) const { runner.predictAdvance(); }
        void operator()(const SaveCommand& c) const { runner.save(c.path, c.format); }
        void operator()(const RecordCommand& c) const { runner.record(c.folder); }
        void operator()(const FitCommand& c) const { runner.fit(c); }
        // The infiltration fitted to an observed advance (batch/hydraulic_fit_command.hpp).
        void operator()(const HydraulicFitCommand& c) const
        {
            runHydraulicFit(c, runner.session_.session, runner.session_.form, runner.session_.state.IrrigationMode,
                            runner.out_);
        }
        void operator()(const SaveLessonCommand& c) const { runner.saveLesson(c.path); }
        void operator()(const OpenCommand& c) const { runner.open(c.path); }
    };
    std::visit(Visitor{*this}, command);
}

bool BatchRunner::open(const std::string& path)
{
    try {
        openLesson(readLessonFile(path));
        return true;
    } catch (const LessonFileError& error) {
        out_ << errorLine(kLessonFileErrorKind, error.what()) << '\n';
        return false;
    }
}

void BatchRunner::openLesson(const LessonDocument& document)
{
    lesson_ = document;
    for (const std::string& notice : document.notices) out_ << noticeLine(notice) << '\n';
    guarded([this] { openLessonDocument(session_.session, session_.form, lesson_); });
}

bool BatchRunner::saveLesson(const std::string& path)
{
    try {
        LessonDocument document = lesson_;
        document.lesson = lessonOfBoxes(session_.form, session_.session.inflow(), session_.session.management(),
                                        session_.state.IrrigationMode);
        document.kept.reset();
        document.keptRuns = session_.session.shelf().runs();
        if (const KeptRun* kept = session_.evaluation.kept()) {
            try {
                document.kept = lessonOfTexts(kept->parameterTexts, kept->mode);
            } catch (const LessonFileError&) {
                // Texts that no longer read leave the kept run out.
            }
        }
        writeLessonFile(path, document);
        lesson_ = document;
        return true;
    } catch (const LessonFileError& error) {
        out_ << errorLine(kLessonFileErrorKind, error.what()) << '\n';
        return false;
    }
}

void BatchRunner::click(ClickTarget target)
{
    // With engine zero-inertia the buttons drive the computed event.
    if (target == ClickTarget::Iniciar && EventAnimation::wanted(session_.session.management())) {
        animation_.start(eventLessonOf(session_.session, session_.form, session_.state.IrrigationMode), numberFormat());
        // The boxes and the chart show the event as the window's do.
        if (const EventRun* run = animation_.run(); run != nullptr && run->ok) {
            showEventTimes(*run, session_.form);
            showEventClock(animation_, session_.form, session_.chart);
        }
        if (const EventRun* run = animation_.run()) session_.session.noteEvent(*run);
        return;
    }
    if (target == ClickTarget::Parar) animation_.stop();
    if (target == ClickTarget::NovaSimulacao) animation_.reset();
    switch (target) {
    case ClickTarget::Iniciar: guarded([this] { session_.session.Button1Click(); }); break;
    case ClickTarget::Parar: guarded([this] { session_.session.Button2Click(); }); break;
    case ClickTarget::NovaSimulacao: guarded([this] { session_.session.Button3Click(); }); break;
    // The mode buttons run their handlers only when they become checked.
    case ClickTarget::Sulco: guarded([this] { session_.form.checkModeButton(Irrigation::Furrow); }); break;
    case ClickTarget::Faixa: guarded([this] { session_.form.checkModeButton(Irrigation::Border); }); break;
    // The window's button that keeps a run: it keeps the run shown (nothing
    // before a tick has run, when the window's button is disabled), and a
    // script may keep another without clearing first.
    case ClickTarget::Fixar: session_.session.keep(); break;
    case ClickTarget::Limpar: session_.session.clearKept(); break;
    }
}

// The window's button: the predicted p and r into their boxes, or, when
// there is no prediction, why not, as an error line; the script goes on.
void BatchRunner::predictAdvance()
{
    const std::optional<AdvancePrediction> prediction = session_.session.applyPredictedAdvance();
    if (!prediction) {
        out_ << errorLine("EPredictAdvance", "Informe Q0 e spacing (a vazão e a largura molhada) para prever o avanço.")
             << '\n';
    } else if (!prediction->valid) {
        out_ << errorLine("EPredictAdvance", prediction->reason) << '\n';
    }
}

void BatchRunner::wait(std::uint32_t periods)
{
    if (animation_.running()) {
        for (std::uint32_t i = 0; i < periods && animation_.running(); ++i) {
            animation_.tick(session_.form.text(kBoxV), numberFormat());
            showEventClock(animation_, session_.form, session_.chart);
            if (recording_) recordFrame();
        }
        return;
    }
    // A disabled timer runs no tick, and nothing but a click enables it
    // again, so the periods left after the run stops would pass unseen.
    for (std::uint32_t i = 0; i < periods && session_.form.timerEnabled(); ++i) {
        const bool ran = runGuarded([this] { tick(); }, [this](const std::exception& error) { tickFailed(error); });
        if (ran) endTickFailure();
        // A frame shows what the window shows after the tick, whether it
        // ran through or not.
        if (recording_) recordFrame();
    }
}

bool BatchRunner::save(const std::string& path, ExportFormat format)
{
    try {
        if (writer_ == nullptr) throw ExportError(path, "this driver writes no files");
        LessonSource source = session_.session.source();
        source.title = lesson_.title;  // the words of the lesson opened last, as `save` of a lesson keeps them
        source.note = lesson_.note;
        if (animation_.active()) source.event = &animation_;
        writer_->write(source, path, format);
        return true;
    } catch (const ExportError& error) {
        out_ << errorLine("EWriteError", error.what()) << '\n';
        return false;
    }
}

void BatchRunner::record(const std::optional<std::string>& folder)
{
    recording_.reset();
    if (!folder) return;
    std::error_code error;
    std::filesystem::create_directories(*folder, error);
    if (error) {
        out_ << errorLine("EWriteError", ExportError(*folder, error.message()).what()) << '\n';
        return;
    }
    recording_ = Recording{*folder, 0};
}

// A frame that cannot be written ends the recording: its error is printed
// once, not once a tick.
void BatchRunner::recordFrame()
{
    ++recording_->frames;
    if (!save((recording_->folder / frameName(recording_->frames)).string(), ExportFormat::Png)) recording_.reset();
}

namespace {

std::string fitError(const std::string& path, const std::string& reason)
{
    return errorLine("EFitError", path.empty() ? reason : "'" + path + "': " + reason);
}

}  // namespace

void BatchRunner::fit(const FitCommand& command)
{
    if (command.kind == FitKind::TwoPoint) {
        fitTwoPoint(command);
        return;
    }
    auto sheet = readFieldSheet(command.file);
    if (const auto* error = std::get_if<std::string>(&sheet)) {
        out_ << *error << '\n';
        return;
    }
    const auto& readings = std::get<std::vector<FieldReading>>(sheet);
    std::vector<BoxText> texts;
    if (command.kind == FitKind::Advance) {
        const auto advance = fitAdvance(readings);
        if (!advance.ok()) {
            out_ << fitError(command.file, advance.reason) << '\n';
            return;
        }
        out_ << fitLine(*advance.value) << '\n';
        if (command.apply == FitApply::Advance) texts = boxTexts(*advance.value, numberFormat());
    } else {
        const auto kostiakov = fitKostiakov(readings);
        const auto lewis = fitKostiakovLewis(readings);
        if (!kostiakov.ok()) {
            out_ << fitError(command.file, kostiakov.reason) << '\n';
            return;
        }
        double lastTime = 0;
        for (const FieldReading& r : readings) lastTime = std::max(lastTime, r.first);
        out_ << fitLine(*kostiakov.value, basicRate(*kostiakov.value, lastTime)) << '\n';
        if (lewis.ok()) {
            out_ << fitLine(*lewis.value) << '\n';
        } else {
            out_ << fitError(command.file, lewis.reason) << '\n';
        }
        if (command.apply == FitApply::Kostiakov) texts = boxTexts(*kostiakov.value, numberFormat());
        if (command.apply == FitApply::KostiakovLewis) {
            if (!lewis.ok()) return;  // said above
            texts = boxTexts(*lewis.value, numberFormat());
        }
    }
    writeBoxTexts(session_.form, texts);
}

void BatchRunner::fitTwoPoint(const FitCommand& command)
{
    // What the line leaves out comes from the session, as the window's page
    // takes it: Q0 and w as typed, A0 the flow area at the head at Manning's
    // normal depth of Q0, L as its box holds it.
    TwoPointSetup setup;
    try {
        setup =
            twoPointSetup(session_.session, session_.form,
                          {command.tHalf, command.tEnd, command.Q0, command.w, command.A0, command.TIE, command.Qout});
    } catch (const std::exception& error) {
        out_ << errorLine(kindOf(error), reportMessage(error)) << '\n';
        return;
    }
    if (!setup.missing.empty()) {
        std::string missing;
        for (const std::string& name : setup.missing) missing += missing.empty() ? name : ", " + name;
        out_ << fitError({}, "Faltam as entradas de vazão do método dos dois pontos: " + missing +
                                 " (as entradas de vazão Q0, spacing, S0, manning e, num sulco, bottomWidth e "
                                 "sideSlope, ou fit two-point T_MEIO T_FIM Q0=N w=N A0=N).")
             << '\n';
        return;
    }
    if (!setup.inputs) {
        out_ << fitError({}, setup.reason) << '\n';
        return;
    }
    const auto fitted = tarvinel::fitTwoPoint(*setup.inputs);
    if (!fitted.ok()) {
        out_ << fitError({}, fitted.reason) << '\n';
        return;
    }
    out_ << fitLine(*fitted.value) << '\n';
    if (command.apply == FitApply::TwoPoint) writeBoxTexts(session_.form, boxTexts(*fitted.value, numberFormat()));
}

std::string frameName(std::uint64_t number)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame-%05llu.png", static_cast<unsigned long long>(number));
    return name;
}

// The tick, and the evaluation of what it left when it ran through.
void BatchRunner::tick() { session_.session.Timer1Timer(); }

// A failing tick leaves the timer on, and a text left wrong makes every
// later tick fail the same way: a wait of a million periods would print a
// million equal lines. The first is printed; the rest are counted.
void BatchRunner::tickFailed(const std::exception& error)
{
    const std::string_view kind = kindOf(error);
    std::string message = reportMessage(error);
    if (tickFailure_ && tickFailure_->kind == kind && tickFailure_->message == message) {
        ++tickFailure_->ticks;
        return;
    }
    endTickFailure();
    out_ << errorLine(kind, message) << '\n';
    tickFailure_ = TickFailure{std::string(kind), std::move(message), 1};
}

// A tick ran through, another failure came, or the script ended: the count
// of a failure that repeated is printed.
void BatchRunner::endTickFailure()
{
    if (tickFailure_ && tickFailure_->ticks > 1)
        out_ << repeatedLine(tickFailure_->kind, tickFailure_->message, tickFailure_->ticks) << '\n';
    tickFailure_.reset();
}

}  // namespace tarvinel
