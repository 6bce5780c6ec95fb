// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/runner.hpp"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <system_error>
#include <type_traits>

#include "batch/json_writer.hpp"
#include "numeric/errors.hpp"
#include "view/core/error_report.hpp"
#include "model/guard.hpp"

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
            runner.out_ << showLine(runner.state(), runner.chart(), runner.form(), runner.evaluation().figures())
                        << '\n';
        }
        void operator()(const SaveCommand& c) const { runner.save(c.path, c.format); }
        void operator()(const RecordCommand& c) const { runner.record(c.folder); }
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
        document.lesson = lessonOfBoxes(session_.form, session_.state.IrrigationMode);
        document.kept.reset();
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

void BatchRunner::wait(std::uint32_t periods)
{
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
        writer_->write(session_.session.source(), path, format);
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

std::string noticeLine(std::string_view message)
{
    JsonWriter json;
    json.beginObject().key("notice").beginObject();
    json.key("message").string(message);
    json.endObject().endObject();
    return json.text();
}

std::string errorLine(std::string_view kind, std::string_view message)
{
    JsonWriter json;
    json.beginObject().key("error").beginObject();
    json.key("kind").string(kind);
    json.key("message").string(message);
    json.endObject().endObject();
    return json.text();
}

std::string repeatedLine(std::string_view kind, std::string_view message, std::uint64_t ticks)
{
    JsonWriter json;
    json.beginObject().key("repeated").beginObject();
    json.key("kind").string(kind);
    json.key("message").string(message);
    json.key("ticks").integer(static_cast<std::int64_t>(ticks));
    json.endObject().endObject();
    return json.text();
}

namespace {

// Every field by its name, in the order of declaration: reals as numbers,
// the station as an integer, the mode as "Furrow" or "Border".
void writeState(JsonWriter& json, const SimState& s)
{
    json.beginObject();
    forEachField(s, [&json](std::string_view name, const auto& value) {
        json.key(name);
        using Value = std::remove_cvref_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, double>) {
            json.number(value);
        } else if constexpr (std::is_same_v<Value, std::int32_t>) {
            json.integer(value);
        } else {
            static_assert(std::is_same_v<Value, Irrigation>);
            json.string(irrigationName(value));
        }
    });
    json.endObject();
}

void writeAxis(JsonWriter& json, const Axis& axis, bool withPosition)
{
    json.beginObject();
    json.key("min").number(axis.Minimum());
    json.key("max").number(axis.Maximum());
    if (withPosition) json.key("position").number(axis.PositionPercent());
    json.endObject();
}

void writeEvaluation(JsonWriter& json, const ProfileFigures& figures)
{
    json.beginObject();
    json.key("final").boolean(figures.final);
    for (const Figure figure : kFigures) {
        json.key(figureKey(figure));
        if (const auto value = figures.value(figure)) {
            json.number(*value);
        } else {
            json.null();
        }
    }
    json.endObject();
}

// Every member of the line but the evaluation, the object left open.
void writeShown(JsonWriter& json, const SimState& state, const Chart& chart, const HeadlessForm& form)
{
    json.beginObject();

    json.key("boxes").beginObject();
    json.key("tempo").string(form.text(kBoxTempo));
    json.key("Ti").string(form.text(kBoxTi));
    json.key("Td").string(form.text(kBoxTd));
    json.key("Tr").string(form.text(kBoxTr));
    json.endObject();

    json.key("running").boolean(form.timerEnabled());
    json.key("mode");
    if (const auto mode = form.checkedMode()) {
        json.string(modeCaption(*mode));
    } else {
        json.null();
    }

    json.key("state");
    writeState(json, state);

    json.key("series").beginArray();
    for (const Series* series : chart.series()) {
        json.beginArray();
        for (const ChartPoint& point : series->points()) json.beginArray().number(point.x).number(point.y).endArray();
        json.endArray();
    }
    json.endArray();

    json.key("axes").beginObject();
    json.key("bottom");
    writeAxis(json, chart.BottomAxis, true);
    json.key("left");
    writeAxis(json, chart.LeftAxis, false);
    json.endObject();
}

}  // namespace

std::string showLine(const SimState& state, const Chart& chart, const HeadlessForm& form,
                     const ProfileFigures& evaluation)
{
    JsonWriter json;
    writeShown(json, state, chart, form);
    json.key("evaluation");
    writeEvaluation(json, evaluation);
    json.endObject();
    return json.text();
}

std::string showLine(const SimState& state, const Chart& chart, const HeadlessForm& form)
{
    JsonWriter json;
    writeShown(json, state, chart, form);
    json.endObject();
    return json.text();
}

}  // namespace tarvinel
