// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.hpp"

#include <QApplication>
#include <QCheckBox>
#include <algorithm>
#include <stdexcept>
#include <optional>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>
#include <QLabel>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QShortcut>
#include <QTimer>

#include "app/app_identity.hpp"
#include "app/help_window.hpp"
#include "numeric/errors.hpp"
#include "model/run/chart.hpp"
#include "view/qt/chart_widget.hpp"
#include "view/qt/diagram_widget.hpp"
#include "view/core/error_report.hpp"
#include "app/evaluation_view.hpp"
#include "app/export_view.hpp"
#include "app/event_results_view.hpp"
#include "app/event_view.hpp"
#include "app/field_box_writer.hpp"
#include "app/inflow_view.hpp"
#include "app/operations_map_window.hpp"
#include "app/management_view.hpp"
#include "app/field_data_view.hpp"
#include "app/kept_runs_view.hpp"
#include "app/lesson_view.hpp"
#include "model/lesson/failure_hint.hpp"
#include "model/run/guard.hpp"
#include "model/parameters/parameter_table.hpp"
#include "app/form_layout.hpp"
#include "app/window_scaler.hpp"
#include "export/window_places.hpp"
#include "core/conversions.hpp"
#include "view/qt/layout_scaled_widget.hpp"

namespace tarvinel {

namespace {

QString utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

MainWindow::MainWindow(SimulationCore& core, ErrorReporter reporter, QWidget* parent)
    : MainWindow(
          core, [report = std::move(reporter)](const std::exception& error, const std::string&) { report(error); },
          parent)
{
}

MainWindow::MainWindow(SimulationCore& core, HintedReporter reporter, QWidget* parent)
    : QWidget(parent), core_(core), session_(core, *this), reporter_(std::move(reporter))
{
    buildLayout();
    wireEvents();
    installShortcuts();
    watchTyping();
    scaler_ = new WindowScaler(*this);
    scaler_->keepLayout();
}

void MainWindow::installShortcuts()
{
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] { showHelpWindow(this); });
    auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    connect(quit, &QShortcut::activated, this, &QWidget::close);
    // Ctrl++ is Ctrl+Shift+= on most keyboards; Ctrl+= takes it without
    // the shift, and the keypad's + and - come as Ctrl++ and Ctrl+-.
    for (const QKeySequence& keys : {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)}) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, [this] { scaler_->stepUp(); });
    }
    connect(new QShortcut(QKeySequence(QKeySequence::ZoomOut), this), &QShortcut::activated, this,
            [this] { scaler_->stepDown(); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), this), &QShortcut::activated, this,
            [this] { scaler_->reset(); });
}

void MainWindow::setScaleStep(int percent) { scaler_->setStep(percent); }

int MainWindow::scaleStep() const noexcept { return scaler_->step(); }

const Letterbox& MainWindow::shown() const noexcept { return scaler_->shown(); }

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (scaler_ != nullptr) scaler_->place();
}

MainWindow::~MainWindow()
{
    // Closing the window moves the application's focus while the QWidget
    // base is torn down; by then this object is no longer a MainWindow.
    disconnect(focusWatch_);
}

template <class Handler>
bool MainWindow::guarded(Handler handler, Origin origin)
{
    const bool ran = runGuarded(handler, [this, origin](const std::exception& error) { failed(error, origin); });
    if (ran) {
        // A tick that succeeds, or anything the user does, ends the silence
        // about a repeated failure of the tick.
        lastTickFailure_.reset();
        // A tick or a start-up that ran through read every box.
        if (origin != Origin::User) {
            holdBack_->drop();
            marks_->clearAll();
        }
    } else if (origin != Origin::User) {
        // The boxes read before the refused one converted.
        marks_->refresh();
    }
    return ran;
}

void MainWindow::failed(const std::exception& error, Origin origin)
{
    const auto* own = dynamic_cast<const Error*>(&error);
    const std::optional<EditBox> refused = origin == Origin::User ? std::nullopt : session_.simulator().refusedBox();
    failure_ = {core_.state, refused, origin == Origin::User ? TickStage::Other : session_.simulator().stage()};
    QLineEdit* refusedEdit = refused ? edits_[static_cast<std::size_t>(*refused)] : nullptr;
    if (own != nullptr && refused) marks_->mark(*refused, QString::fromStdString(reportMessage(error)));
    // While the user types in a parameter box, a box opened now would take
    // the next keystrokes, whatever the tick failed at: half a number can
    // be refused, or be a number the chart or the arithmetic refuses. The
    // report waits for a pause, and the ticks go on failing meanwhile.
    if (origin == Origin::Timer && own != nullptr && !reporting_ && holdBack_->typing()) {
        holdBack_->hold(*own, refusedEdit);
        return;
    }
    holdBack_->drop();
    report(error, origin);
}

void MainWindow::watchTyping()
{
    std::array<QString, kEditBoxCount> tooltips;
    for (std::size_t i = 0; i < kEditBoxCount; ++i) tooltips[i] = edits_[i]->toolTip();
    marks_ = std::make_unique<RefusedBoxMarks>(edits_, tooltips);
    // A held refusal is reported when its time comes if the box's text is
    // still refused then: the timer may have stopped meanwhile.
    holdBack_ = new ReportHoldBack(
        [this](const Error& error, const QLineEdit* refused) {
            if (refused != nullptr && !readRefusal(refused->text().toStdString())) return;
            report(error, Origin::Timer);
        },
        this);
    for (std::size_t i = 0; i < kParameterBoxCount; ++i) {
        const auto box = static_cast<EditBox>(i);
        QLineEdit* edit = edits_[i];
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { holdBack_->typed(edit); });
        connect(edit, &QLineEdit::textChanged, this, [this, box] {
            if (marks_->isMarked(box)) marks_->refresh();
        });
    }
    focusWatch_ =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) { holdBack_->left(old); });
}

// The reporting policy, all of it here: one box at a time, and a tick that
// keeps failing for the same reason reported once.
void MainWindow::report(const std::exception& error, Origin origin)
{
    // The box runs its own event loop and ticks go on meanwhile: while one
    // report is open, the errors raised meanwhile are not reported, so at
    // most one box is ever open.
    if (reporting_) return;
    // A tick that keeps failing for the same reason is reported once, not
    // every 50 ms: otherwise a new box would open as soon as the last one
    // closed and the user could never reach the boxes or "PARAR".
    const std::string message = reportMessage(error);
    if (origin == Origin::Timer) {
        if (lastTickFailure_ == message) return;
        lastTickFailure_ = message;
    } else {
        lastTickFailure_.reset();
    }
    reporting_ = true;
    const auto done = qScopeGuard([this] { reporting_ = false; });
    // The likely cause, in Portuguese, below the message; the box it names
    // is tinted as a refused one is (a refused box is marked already).
    const FailureHint hint = explainFailure(error, failure_.state, failure_.refused, failure_.stage);
    if (hint.box && hint.box != failure_.refused) {
        marks_->markCause(*hint.box, QString::fromStdString(message + "\n" + hint.text));
    }
    reporter_(error, hint.text);
}

void MainWindow::buildLayout()
{
    setObjectName("Form1");
    setWindowTitle("Tarvinel");
    resize(window_places::kLayout);
    // The window is drawn in the button-face colour of the system.
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);

    const FormControls controls = buildFormControls(*this, core_.chart);
    edits_ = controls.edits;
    button1_ = controls.button1;
    button2_ = controls.button2;
    button3_ = controls.button3;
    radioButton1_ = controls.radioButton1;
    radioButton2_ = controls.radioButton2;
    chart1_ = controls.chart1;

    // The additions, their tab stop after the layout's last.
    evaluation_ = new EvaluationView(session_, *chart1_, *this, controls.lastTabStop);
    export_ = new ExportView(session_, *chart1_, *this, &evaluation_->keepButton());
    inflow_ = new InflowView(session_, *this, findChild<QPushButton*>("ReportButton"));
    // The two-point page takes Q0 and w as typed in the inflow window, and A0
    // at Manning's normal depth of that inflow.
    fieldData_ = new FieldDataView(session_, *this, *this, findChild<QPushButton*>("InflowButton"));
    fieldData_->setInflowInput([this](ParameterId id) { return &inflow_->input(id); });
    lessons_ = new LessonView(
        *this, findChild<QWidget*>(QStringLiteral("FieldDataButton")),
        [this](const LessonDocument& document) { return openLesson(document); }, [this] { return lessonSnapshot(); });
    keptRuns_ = new KeptRunsView(session_, *this, findChild<QWidget*>(QStringLiteral("LessonMenuButton")));
    chart1_->setShelf(&core_.shelf);
    evaluation_->diagram().setShelf(&core_.shelf);
    events_ = new EventView(
        session_, *this, core_.chart,
        [this](const std::string& reason) {
            reporting_ = true;
            const auto done = qScopeGuard([this] { reporting_ = false; });
            reporter_(std::runtime_error(reason), std::string());
        },
        this);
    eventResults_ = new EventResultsView(*this, inflow_->eventColumn());
    inflow_->eventColumn().layout()->addWidget(&eventResults_->box());
    export_->setShownEvent([this] { return events_->active() ? &events_->animation() : nullptr; });
    operationsMap_ = new OperationsMapWindow(session_, *this, *inflow_, *this);
    export_->setLessonWords([this] { return std::pair{lessons_->lessonTitle(), lessons_->lessonNote()}; });
    setAcceptDrops(true);
    for (QLineEdit* box : edits_) box->installEventFilter(this);

    // The timer is enabled as the window is built; the creation handler
    // stops it before any tick can run.
    timer1_ = new QTimer(this);
    timer1_->setObjectName("Timer1");
    timer1_->setInterval(50);
    timer1_->setTimerType(Qt::CoarseTimer);
    timer1_->start();
}

void MainWindow::wireEvents()
{
    // What the user changes of the lesson marks it changed; the boxes that
    // an opened lesson fills, the ticks and the output boxes do not.
    for (std::size_t i = 0; i < kParameterBoxCount; ++i)
        connect(edits_[i], &QLineEdit::textEdited, this, [this] { lessons_->markModified(); });
    connect(radioButton1_, &QRadioButton::clicked, this, [this] { lessons_->markModified(); });
    connect(radioButton2_, &QRadioButton::clicked, this, [this] { lessons_->markModified(); });
    connect(&evaluation_->keepButton(), &QPushButton::clicked, this, [this] { lessons_->markModified(); });
    // The inflow inputs are the lesson's too, and so are the p and r that
    // the inflow window and the field window write into their boxes, and
    // the field readings.
    for (const ParameterSpec& spec : kInflowParameters)
        connect(&inflow_->input(spec.id), &QLineEdit::textEdited, this, [this] { lessons_->markModified(); });
    connect(findChild<QPushButton*>(QStringLiteral("ApplyPrediction")), &QPushButton::clicked, this,
            [this] { lessons_->markModified(); });
    connect(findChild<QCheckBox*>(QStringLiteral("FollowInflow")), &QCheckBox::clicked, this,
            [this] { lessons_->markModified(); });
    connect(&inflow_->management(), &ManagementView::edited, this, [this] { lessons_->markModified(); });
    connect(&eventResults_->writer(), &FieldBoxWriter::boxesWritten, this, [this] { lessons_->markModified(); });
    // The operations map follows the lesson's inputs: out of date when its
    // field changes, its cross on the lesson's inflow and cut-off.
    connect(operationsMap_, &OperationsMapWindow::inputsWritten, this, [this] { lessons_->markModified(); });
    for (std::size_t i = 0; i < kParameterBoxCount; ++i)
        connect(edits_[i], &QLineEdit::textChanged, operationsMap_, &OperationsMapWindow::lessonChanged);
    for (const ParameterSpec& spec : kInflowParameters)
        connect(&inflow_->input(spec.id), &QLineEdit::textChanged, operationsMap_, &OperationsMapWindow::lessonChanged);
    connect(&inflow_->management(), &ManagementView::edited, operationsMap_, &OperationsMapWindow::lessonChanged);
    for (QRadioButton* mode : {radioButton1_, radioButton2_})
        connect(mode, &QRadioButton::toggled, operationsMap_, &OperationsMapWindow::lessonChanged);
    fieldData_->setChangeListener([this] { lessons_->markModified(); });
    connect(keptRuns_, &KeptRunsView::shelfChanged, this, [this] {
        lessons_->markModified();
        chart1_->update();
        evaluation_->diagram().update();
    });
    connect(evaluation_, &EvaluationView::shelved, this, [this](const QString& problem) {
        if (!problem.isEmpty()) {
            QMessageBox::information(this, QStringLiteral("Tarvinel"), problem);
            return;
        }
        keptRuns_->refresh();
        emit keptRuns_->shelfChanged();
    });
    connect(events_, &EventView::computed, this, [this] { eventResults_->show(events_->animation().run()); });
    connect(events_, &EventView::frameShown, this, [this] {
        chart1_->setComputedAdvance(true);
        evaluation_->showEvent(events_->animation());
    });
    // With the advance computed from the inflow, INICIAR computes and
    // animates the event; PARAR and NOVA SIMULAÇÃO act on both ways.
    connect(button1_, &QPushButton::clicked, this, [this] {
        if (events_->wanted())
            guarded([this] { events_->start(); });
        else
            guarded([this] {
                chart1_->setComputedAdvance(false);
                session_.Button1Click();
            });
    });
    connect(button2_, &QPushButton::clicked, this, [this] {
        events_->stop();
        guarded([this] { session_.Button2Click(); });
    });
    connect(button3_, &QPushButton::clicked, this, [this] {
        events_->reset();
        eventResults_->show(nullptr);
        chart1_->setComputedAdvance(false);
        guarded([this] {
            session_.Button3Click();
            evaluation_->show();
            inflow_->show();
        });
    });
    // A mode button's handler runs when it becomes checked, by the user or from code.
    connect(radioButton1_, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) guarded([this] { session_.RadioButton1Click(); });
        chart1_->setIrrigation(core_.state.IrrigationMode);
    });
    connect(radioButton2_, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) guarded([this] { session_.RadioButton2Click(); });
        chart1_->setIrrigation(core_.state.IrrigationMode);
    });
    connect(edits_[static_cast<std::size_t>(EditBox::Edit3)], &QLineEdit::textChanged, this,
            [this] { guarded([this] { session_.Edit3Change(); }); });
    connect(timer1_, &QTimer::timeout, this, &MainWindow::runTick);
    // The prediction reads the parameter boxes and the mode as they stand:
    // connected after the mode's handlers, so that it reads the mode set.
    for (QLineEdit* edit : edits_) connect(edit, &QLineEdit::textChanged, inflow_, &InflowView::parametersChanged);
    for (QRadioButton* mode : {radioButton1_, radioButton2_}) {
        connect(mode, &QRadioButton::toggled, inflow_, [this] {
            inflow_->show();
            inflow_->parametersChanged();
        });
    }
    connect(&evaluation_->keepButton(), &QPushButton::clicked, inflow_, &InflowView::show);
    // Choosing the other way forgets the event, its water off the chart.
    connect(&inflow_->management(), &ManagementView::engineChanged, this, [this] {
        if (!events_->active()) return;
        events_->reset();
        chart1_->setComputedAdvance(false);
        eventResults_->show(nullptr);
        evaluation_->show();
        setTimerEnabled(false);
        core_.chart.Series1.Clear();
        core_.chart.Series2.Clear();
    });
}

void MainWindow::create()
{
    guarded(
        [this] {
            session_.FormCreate();
            evaluation_->show();
            inflow_->show();
        },
        Origin::Create);
}

void MainWindow::runTick()
{
    // The computed event's period, while it is held.
    if (events_->active()) {
        guarded([this] { events_->tick(); }, Origin::User);
        return;
    }
    // A tick moves the clock on before it reads the length and the curves.
    // When it then fails at what the user is typing, its report is held
    // back until the typing pauses (failed()), and the run waits with it:
    // the clock and its box are put back where they stood, so that the run
    // goes on from there once the text reads again, and the advance the
    // class was watching is not skipped.
    const double clock = core_.state.Clock;
    const std::string shownClock = text(kBoxTempo);
    const bool ran = guarded(
        [this] {
            session_.Timer1Timer();
            evaluation_->show();
            inflow_->show();
        },
        Origin::Timer);
    if (!ran && holdBack_->holding()) {
        core_.state.Clock = clock;
        setText(kBoxTempo, shownClock);
    }
}

std::string MainWindow::text(EditBox box) const { return edits_[static_cast<std::size_t>(box)]->text().toStdString(); }

void MainWindow::setText(EditBox box, std::string_view text)
{
    QLineEdit* edit = edits_[static_cast<std::size_t>(box)];
    const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    edit->setText(shown);
    edit->home(false);  // a long number shows from its first digit
    if (isOutputBox(box)) {
        edit->setToolTip(utf8(boxMeaning(box)) + QStringLiteral(": ") + shown);
    }
}

bool MainWindow::openLesson(const LessonDocument& document)
{
    const bool ran = guarded([this, &document] {
        openLessonDocument(session_, *this, document);
        fieldData_->setSheets(fieldSheetsOf(document));
        evaluation_->show();
    });
    // The runs the lesson keeps side by side, in the table and the pictures.
    keptRuns_->refresh();
    chart1_->update();
    evaluation_->diagram().update();
    // The inflow window shows what the session now holds, even when a
    // handler failed part of the way.
    inflow_->lessonOpened();
    operationsMap_->lessonChanged();
    return ran;
}

LessonDocument MainWindow::lessonSnapshot() const
{
    LessonDocument document;
    // The management inputs as the session holds them (those a lesson
    // opened), so that saving keeps them.
    document.lesson = lessonOfBoxes(*this, session_.inflow(), session_.management(),
                                    radioButton2_->isChecked() ? Irrigation::Border : Irrigation::Furrow);
    if (const KeptRun* kept = core_.evaluation.kept()) {
        try {
            document.kept = lessonOfTexts(kept->parameterTexts, kept->mode);
        } catch (const LessonFileError&) {
            // A kept run's texts that no longer read (the number format
            // changed since) leave it out of the file.
        }
    }
    document.keptRuns = core_.shelf.runs();
    setFieldSheets(document, fieldData_->sheets());
    return document;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (lessons_->maySwitch()) {
        event->accept();
    } else {
        event->ignore();
    }
}

namespace {

// The local lesson file among what is dragged, if any.
QString droppedLesson(const QMimeData* data)
{
    if (data == nullptr || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && url.toLocalFile().endsWith(QStringLiteral(".tarvinel"), Qt::CaseInsensitive))
            return url.toLocalFile();
    }
    return {};
}

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!droppedLesson(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!droppedLesson(drag->mimeData()).isEmpty()) {
            drag->acceptProposedAction();
            return true;
        }
    } else if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!droppedLesson(drop->mimeData()).isEmpty()) {
            dropEvent(drop);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QString path = droppedLesson(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    lessons_->openFile(path);
}

bool MainWindow::timerEnabled() const { return timer1_->isActive(); }

void MainWindow::setTimerEnabled(bool enabled)
{
    if (enabled == timer1_->isActive()) return;
    if (!enabled) {
        timer1_->stop();
        return;
    }
    timer1_->start();
    if (!timer1_->isActive()) throw Error(ErrorKind::EOutOfResources, "Not enough timers available");
}

void MainWindow::checkModeButton(Irrigation mode)
{
    (mode == Irrigation::Furrow ? radioButton1_ : radioButton2_)->setChecked(true);
}

// Enter clicks the focused push button, and "INICIAR" from anywhere else.
void MainWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
        button->click();
    } else {
        // Enter also ends the typing: a report held back comes now, once,
        // after the click, which would otherwise let the ticks that go on
        // failing for the same reason report it a second time.
        button1_->click();
        holdBack_->flush();
    }
}

}  // namespace tarvinel
