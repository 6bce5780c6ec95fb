// SPDX-License-Identifier: GPL-3.0-or-later
// Form1, the one window of Tarvinel: eight parameter boxes, four output
// boxes, three buttons, the two mode buttons, the chart and the timer, at
// fixed pixel positions; beside them, the evaluation of the irrigation
// (evaluation_view.hpp). It implements the FormPort that the handlers use,
// wires every control event to its handler, and runs every handler inside
// the handlers' guard, reporting an escaping error in a modal box.
//
// The positions are the layout's pixels. The window shows the layout at a
// scale: the user's step (Ctrl++, Ctrl+-, Ctrl+0 for 100 %), or larger when
// the window is made larger than its step, as large as it fits, centred.
// Every control is placed through that scale, the controls' font scaled
// with it; the chart, the diagram and the panel are laid out at their
// layout size and drawn through it. At 100 % the window is the layout.
#pragma once

#include <QWidget>
#include <array>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/parameters/form_port.hpp"
#include "model/lesson/lesson_file.hpp"
#include "app/refused_text.hpp"
#include "model/lesson/session.hpp"
#include "model/run/simulator.hpp"
#include "view/core/window_scale.hpp"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace tarvinel {

class ChartWidget;
class EvaluationView;
class EventView;
class EventResultsView;
class ExportView;
class WindowScaler;
class InflowView;
class OperationsMapWindow;
class FieldDataView;
class LessonView;

class MainWindow final : public QWidget, public FormPort {
    Q_OBJECT

public:
    using ErrorReporter = std::function<void(const std::exception&)>;
    // A reporter that also shows the likely cause, in Portuguese (UTF-8,
    // empty when it cannot be known).
    using HintedReporter = std::function<void(const std::exception&, const std::string& hint)>;

    // The window runs the handlers on `core`, which must outlive it, and
    // hands every error they raise to `reporter`, one at a time.
    MainWindow(SimulationCore& core, ErrorReporter reporter, QWidget* parent = nullptr);
    MainWindow(SimulationCore& core, HintedReporter reporter, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Runs the creation handler; called once, before the window is shown.
    void create();
    // One period of the timer: the tick, inside the guard.
    void runTick();

    // FormPort
    [[nodiscard]] std::string text(EditBox box) const override;
    void setText(EditBox box, std::string_view text) override;
    [[nodiscard]] bool timerEnabled() const override;
    void setTimerEnabled(bool enabled) override;
    void checkModeButton(Irrigation mode) override;

    [[nodiscard]] Simulator& simulator() noexcept { return session_.simulator(); }
    // How long a pause in typing lets a held report through (tests shorten it).
    void setReportPause(std::chrono::milliseconds pause) { holdBack_->setPause(pause); }
    // The clock that times that pause (tests drive one of their own).
    void setReportClock(ReportHoldBack::Clock clock) { holdBack_->setClock(std::move(clock)); }
    [[nodiscard]] QTimer& timer() noexcept { return *timer1_; }
    [[nodiscard]] ExportView& exportView() noexcept { return *export_; }
    [[nodiscard]] InflowView& inflowView() noexcept { return *inflow_; }
    // The advance computed from the inflow, when it is chosen.
    [[nodiscard]] EventView& eventView() noexcept { return *events_; }
    [[nodiscard]] EventResultsView& eventResults() noexcept { return *eventResults_; }
    // The operations map, opened from the inflow window.
    [[nodiscard]] OperationsMapWindow& operationsMap() noexcept { return *operationsMap_; }

    // The user's step, in per cent (kScaleSteps): sets it and gives the
    // window the step's size, a maximised window made normal again first;
    // the rest of the program takes the step too (window_scaler.hpp).
    void setScaleStep(int percent);
    [[nodiscard]] int scaleStep() const noexcept;
    // The scale the layout is shown at, and where it stands in the window.
    [[nodiscard]] const Letterbox& shown() const noexcept;
    // The window's scale, which Ctrl++, Ctrl+- and Ctrl+0 step.
    [[nodiscard]] WindowScaler& scaler() noexcept { return *scaler_; }
    [[nodiscard]] FieldDataView& fieldDataView() noexcept { return *fieldData_; }

    [[nodiscard]] LessonView& lessonView() noexcept { return *lessons_; }

    // Opens a lesson as the user would: PARAR, its values typed into the
    // boxes in the number format in force, its mode, NOVA SIMULAÇÃO; inside
    // the guard. The file's kept run, run to its end, is kept beside it (or
    // none, when the file has none). False when a handler failed (and was
    // reported).
    bool openLesson(const LessonDocument& document);
    // The lesson the window holds: the boxes as numbers, the checked mode,
    // the kept run's parameters. Raises LessonFileError for a box that
    // cannot be read.
    [[nodiscard]] LessonDocument lessonSnapshot() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Closing asks about unsaved changes to the lesson.
    void closeEvent(QCloseEvent* event) override;
    // A lesson file dropped on the window opens.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // A lesson file dragged over an edit box is the window's to open, not a
    // text for the box.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void wireEvents();
    // F1 opens the help window, Ctrl+Q closes the window, Ctrl++, Ctrl+- and
    // Ctrl+0 scale it; none is a control of the layout nor runs a handler
    // of the simulation.
    void installShortcuts();
    // Where a handler's run comes from: what the user did, the creation of
    // the window, or the timer.
    enum class Origin { User, Create, Timer };
    // Runs one handler inside the handlers' guard; an error that escapes it
    // is reported as the policy of `report` says.
    template <class Handler>
    bool guarded(Handler handler, Origin origin = Origin::User);
    void report(const std::exception& error, Origin origin);
    // A handler failed: marks a refused box, then reports the error, or
    // holds a tick's report back while the user types in a parameter box.
    void failed(const std::exception& error, Origin origin);
    void watchTyping();

    SimulationCore& core_;
    Session session_;
    HintedReporter reporter_;
    // What the last failure left to explain it by: the state, the refused
    // box and the part of the handler that failed.
    struct Failure {
        SimState state;
        std::optional<EditBox> refused;
        TickStage stage = TickStage::Other;
    };
    Failure failure_;
    bool reporting_ = false;                      // an error box is open
    std::optional<std::string> lastTickFailure_;  // the report of the failing tick, shown once
    std::unique_ptr<RefusedBoxMarks> marks_;      // boxes whose text was refused
    ReportHoldBack* holdBack_ = nullptr;          // a tick's report held while the user types
    QMetaObject::Connection focusWatch_;          // leaving a box lets its held report through

    std::array<QLineEdit*, kEditBoxCount> edits_{};
    QPushButton* button1_ = nullptr;
    QPushButton* button2_ = nullptr;
    QPushButton* button3_ = nullptr;
    QRadioButton* radioButton1_ = nullptr;
    QRadioButton* radioButton2_ = nullptr;
    ChartWidget* chart1_ = nullptr;
    QTimer* timer1_ = nullptr;
    // The diagram, the evaluation panel and the button that keeps a run,
    // beside the controls of the layout.
    EvaluationView* evaluation_ = nullptr;
    // Export for lessons: the picture, the data and the report.
    ExportView* export_ = nullptr;

    // The window's scale and the program's with it.
    WindowScaler* scaler_ = nullptr;
    // The inflow, the water balance and the predicted advance.
    InflowView* inflow_ = nullptr;
    // Field readings fitted into the parameter boxes.
    FieldDataView* fieldData_ = nullptr;
    // Lesson files: the menu AULA, the title, the unsaved changes.
    LessonView* lessons_ = nullptr;
    // The event computed from the inflow and animated by the timer.
    EventView* events_ = nullptr;
    // What it gives, in the inflow window.
    EventResultsView* eventResults_ = nullptr;
    // The figures over a grid of inflows and cut-offs, in a window of its own.
    OperationsMapWindow* operationsMap_ = nullptr;
};

}  // namespace tarvinel
