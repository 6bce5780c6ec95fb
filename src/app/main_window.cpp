// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window.hpp"

#include <QApplication>
#include <algorithm>
#include <optional>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QTimer>

#include "app_identity.hpp"
#include "errors.hpp"
#include "chart.hpp"
#include "chart_widget.hpp"
#include "error_report.hpp"
#include "evaluation_view.hpp"
#include "export_view.hpp"
#include "guard.hpp"
#include "lesson_picture.hpp"

namespace tarvinel {

namespace {

struct Place {
    int left, top, width, height;
};

struct EditSpec {
    EditBox box;
    const char* name;
    Place place;
    const char* meaning;  // the tooltip: what the box holds, and its unit
};

// The boxes in the order of their names, so that a box's entry is found by
// its number.
constexpr std::array<EditSpec, kEditBoxCount> kEdits{{
    {EditBox::Edit1, "Edit1", {72, 336, 113, 21}, "r — expoente da curva de avanço (adimensional)"},
    {EditBox::Edit2, "Edit2", {72, 368, 113, 21}, "L — comprimento do sulco ou da faixa (m)"},
    {EditBox::Edit3, "Edit3", {72, 392, 113, 21}, "IRN — irrigação real necessária, a lâmina a infiltrar (mm)"},
    {EditBox::Edit4, "Edit4", {65, 237, 121, 21}, "k — coeficiente de infiltração (mm/min^a)"},
    {EditBox::Edit5, "Edit5", {64, 264, 121, 21}, "a — expoente de infiltração (adimensional)"},
    {EditBox::Edit6,
     "Edit6",
     {64, 287, 121, 21},
     "TIE — velocidade de infiltração básica (VIB), a taxa de infiltração estável, em mm/min"},
    {EditBox::Edit7, "Edit7", {64, 309, 121, 21}, "p — coeficiente da curva de avanço (m/min^r)"},
    {EditBox::Edit8, "Edit8", {72, 419, 113, 21}, "v — velocidade da simulação (%)"},
    {EditBox::Edit9, "Edit9", {408, 47, 57, 21}, "tempo desde o início da irrigação (min)"},
    {EditBox::Edit10, "Edit10", {408, 74, 57, 21}, "Ti — tempo de corte da vazão (min)"},
    {EditBox::Edit11, "Edit11", {520, 74, 57, 21}, "Tr — tempo de fim da recessão (min)"},
    {EditBox::Edit12, "Edit12", {520, 47, 57, 21}, "Td — tempo de depleção, a água some da cabeceira (min)"},
}};

static_assert(
    [] {
        for (std::size_t i = 0; i < kEdits.size(); ++i)
            if (kEdits[i].box != static_cast<EditBox>(i)) return false;
        return true;
    }(),
    "kEdits is indexed by the box");

// The output boxes show the clock and the phase times; their tooltips add
// the whole value, which a 57-pixel box cuts off.
constexpr bool isOutputBox(EditBox box) noexcept { return box >= EditBox::Edit9; }

struct LabelSpec {
    const char* name;
    const char* caption;
    int left, top;
    std::optional<EditBox> buddy;  // the box the label names, for screen readers
};

constexpr std::array<LabelSpec, 13> kLabels{{
    {"Label7", "k", 33, 238, EditBox::Edit4},
    {"Label3", "a", 31, 268, EditBox::Edit5},
    {"Label4", "TIE", 33, 289, EditBox::Edit6},
    {"Label5", "p", 31, 308, EditBox::Edit7},
    {"Label1", "r", 33, 339, EditBox::Edit1},
    {"Label2", "L (m)", 31, 371, EditBox::Edit2},
    {"Label6", "IRN (mm)", 21, 395, EditBox::Edit3},
    {"Label8", "v (%)", 21, 422, EditBox::Edit8},
    {"Label9", "tempo (min)", 345, 50, EditBox::Edit9},
    {"Label10", "Ti (min)", 345, 82, EditBox::Edit10},
    {"Label12", "Td", 489, 50, EditBox::Edit12},
    {"Label11", "Tr", 489, 82, EditBox::Edit11},
    {"Label13", "OBS: ESTE PROGRAMA NÃO TEM A FUNÇÃO DE DIMENSIONAMENTO, SOMENTE SIMULAÇÃO DAS FASES DA IRRIGAÇÃO  ",
     45, 723, std::nullopt},
}};

constexpr int kTextHeight = 13;

void place(QWidget* widget, const Place& p) { widget->setGeometry(p.left, p.top, p.width, p.height); }

}  // namespace

MainWindow::MainWindow(SimulationCore& core, ErrorReporter reporter, QWidget* parent)
    : QWidget(parent), core_(core), sim_(core.state, core.chart, *this), reporter_(std::move(reporter))
{
    buildLayout();
    wireEvents();
    installShortcuts();
    watchTyping();
}

void MainWindow::installShortcuts()
{
    auto* about = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(about, &QShortcut::activated, this, [this] { showAboutBox(this); });
    auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    connect(quit, &QShortcut::activated, this, &QWidget::close);
}

MainWindow::~MainWindow()
{
    // Closing the window moves the application's focus while the QWidget
    // base is torn down; by then this object is no longer a MainWindow.
    disconnect(focusWatch_);
}

template <class Handler>
void MainWindow::guarded(Handler handler, Origin origin)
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
}

void MainWindow::failed(const std::exception& error, Origin origin)
{
    const auto* own = dynamic_cast<const Error*>(&error);
    const std::optional<EditBox> refused = origin == Origin::User ? std::nullopt : sim_.refusedBox();
    if (own != nullptr && refused) {
        const std::string message = reportMessage(error);
        marks_->mark(*refused, QString::fromStdString(message));
        // While the user types in the very box refused, a box opened now
        // would take the next keystrokes: the report waits for a pause.
        QLineEdit* box = edits_[static_cast<std::size_t>(*refused)];
        if (origin == Origin::Timer && box->hasFocus() && !reporting_ && lastTickFailure_ != message) {
            holdBack_->hold(*own, box);
            return;
        }
    }
    holdBack_->drop();
    report(error, origin);
}

void MainWindow::watchTyping()
{
    std::array<QString, kEditBoxCount> tooltips;
    for (std::size_t i = 0; i < kEditBoxCount; ++i) tooltips[i] = edits_[i]->toolTip();
    marks_ = std::make_unique<RefusedBoxMarks>(edits_, tooltips);
    // A held failure is reported when its time comes if the box's text is
    // still refused then: the timer may have stopped meanwhile.
    holdBack_ = new ReportHoldBack(
        [this](const Error& error, const QLineEdit* box) {
            if (box != nullptr && !readRefusal(box->text().toStdString())) return;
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
    reporter_(error);
}

void MainWindow::buildLayout()
{
    setObjectName("Form1");
    setWindowTitle("Tarvinel");
    resize(1234, 786);
    // The window is drawn in the button-face colour of the system.
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);

    const auto makeButton = [this](const char* name, const char* caption, Place p) {
        auto* button = new QPushButton(QString::fromUtf8(caption), this);
        button->setObjectName(name);
        place(button, p);
        return button;
    };
    button1_ = makeButton("Button1", "INICIAR", {8, 65, 98, 25});
    button2_ = makeButton("Button2", "PARAR", {117, 65, 84, 25});
    button3_ = makeButton("Button3", "NOVA SIMULAÇÃO", {208, 64, 113, 25});
    button1_->setDefault(true);

    radioButton2_ = new QRadioButton("Faixa", this);
    radioButton2_->setObjectName("RadioButton2");
    place(radioButton2_, {65, 108, 136, 25});
    radioButton1_ = new QRadioButton("Sulco", this);
    radioButton1_->setObjectName("RadioButton1");
    place(radioButton1_, {63, 139, 138, 25});

    for (const auto& spec : kEdits) {
        auto* edit = new QLineEdit(QString::fromUtf8(defaultText(spec.box).data()), this);
        edit->setObjectName(spec.name);
        place(edit, spec.place);
        edit->setToolTip(QString::fromUtf8(spec.meaning));
        edit->setAccessibleDescription(QString::fromUtf8(spec.meaning));
        edits_[static_cast<std::size_t>(spec.box)] = edit;
    }

    for (const auto& spec : kLabels) {
        auto* label = new QLabel(QString::fromUtf8(spec.caption), this);
        label->setObjectName(spec.name);
        // A label takes the size of its caption, and at least the 13-pixel
        // height of a line of text, so that accents above capitals show.
        label->move(spec.left, spec.top);
        label->adjustSize();
        label->resize(label->width(), std::max(label->height(), kTextHeight));
        if (spec.buddy) label->setBuddy(edits_[static_cast<std::size_t>(*spec.buddy)]);
    }

    chart1_ = new ChartWidget(core_.chart, this);
    chart1_->setObjectName("Chart1");
    chart1_->setFocusPolicy(Qt::StrongFocus);
    chart1_->setGeometry(lesson_places::kChart);  // (207, 145), 951 x 390, where an exported picture puts it

    const auto edit = [this](EditBox box) -> QWidget* { return edits_[static_cast<std::size_t>(box)]; };
    const std::array<QWidget*, 18> tabOrder{
        button1_,
        edit(EditBox::Edit4),
        edit(EditBox::Edit5),
        edit(EditBox::Edit6),
        radioButton1_,
        radioButton2_,
        edit(EditBox::Edit7),
        chart1_,
        button2_,
        edit(EditBox::Edit1),
        edit(EditBox::Edit2),
        edit(EditBox::Edit3),
        edit(EditBox::Edit8),
        edit(EditBox::Edit9),
        edit(EditBox::Edit10),
        button3_,
        edit(EditBox::Edit11),
        edit(EditBox::Edit12),
    };
    for (std::size_t i = 1; i < tabOrder.size(); ++i) QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // The additions, their tab stop after the layout's last.
    evaluation_ = new EvaluationView(core_, *this, *chart1_, *this, tabOrder.back());
    export_ = new ExportView(core_, *this, evaluation_->tracker(), *chart1_, *this, &evaluation_->keepButton());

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
    connect(button1_, &QPushButton::clicked, this, [this] { guarded([this] { sim_.Button1Click(); }); });
    connect(button2_, &QPushButton::clicked, this, [this] { guarded([this] { sim_.Button2Click(); }); });
    connect(button3_, &QPushButton::clicked, this, [this] {
        guarded([this] {
            sim_.Button3Click();
            evaluation_->resetRanThrough();
        });
    });
    // A mode button's handler runs when it becomes checked, by the user or from code.
    connect(radioButton1_, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) guarded([this] { sim_.RadioButton1Click(); });
    });
    connect(radioButton2_, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) guarded([this] { sim_.RadioButton2Click(); });
    });
    connect(edits_[static_cast<std::size_t>(EditBox::Edit3)], &QLineEdit::textChanged, this,
            [this] { guarded([this] { sim_.Edit3Change(); }); });
    connect(timer1_, &QTimer::timeout, this, &MainWindow::runTick);
}

void MainWindow::create()
{
    guarded(
        [this] {
            sim_.FormCreate();
            evaluation_->resetRanThrough();
        },
        Origin::Create);
}

void MainWindow::runTick()
{
    guarded(
        [this] {
            sim_.Timer1Timer();
            evaluation_->tickRanThrough();
        },
        Origin::Timer);
}

std::string MainWindow::text(EditBox box) const { return edits_[static_cast<std::size_t>(box)]->text().toStdString(); }

void MainWindow::setText(EditBox box, std::string_view text)
{
    QLineEdit* edit = edits_[static_cast<std::size_t>(box)];
    const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    edit->setText(shown);
    edit->home(false);  // a long number shows from its first digit
    if (isOutputBox(box)) {
        const auto& spec = kEdits[static_cast<std::size_t>(box)];
        edit->setToolTip(QString::fromUtf8(spec.meaning) + QStringLiteral(": ") + shown);
    }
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
        // Enter in a box whose report is held back ends the wait first.
        holdBack_->flush();
        button1_->click();
    }
}

}  // namespace tarvinel
