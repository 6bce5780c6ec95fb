// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.hpp"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "model/run/chart.hpp"
#include "view/qt/chart_widget.hpp"
#include "view/qt/error_box.hpp"
#include "core/number_format.hpp"
#include "support/window_test.hpp"
#include "view/qt/system_locale.hpp"

namespace tarvinel {
namespace {

class MainWindowTest : public test_support::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        window.show();
    }

    // A control by its name, or null with a failure.
    template <class W>
    W* find(const char* name)
    {
        auto* widget = window.findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit* edit(const char* name) { return find<QLineEdit>(name); }

    SimState& state = core.state;
    Chart& chart = core.chart;
};

TEST_F(MainWindowTest, LayoutOfEveryControl)
{
    struct Control {
        const char* name;
        const char* className;
        QRect geometry;
        const char* text;
    };
    const std::array controls{
        Control{"Button1", "QPushButton", {8, 65, 98, 25}, "INICIAR"},
        Control{"Button2", "QPushButton", {117, 65, 84, 25}, "PARAR"},
        Control{"Button3", "QPushButton", {208, 64, 113, 25}, "NOVA SIMULAÇÃO"},
        Control{"RadioButton2", "QRadioButton", {65, 108, 136, 25}, "Faixa"},
        Control{"RadioButton1", "QRadioButton", {63, 139, 138, 25}, "Sulco"},
        Control{"Edit4", "QLineEdit", {65, 237, 121, 21}, "5,5"},
        Control{"Edit5", "QLineEdit", {64, 264, 121, 21}, "0,2"},
        Control{"Edit6", "QLineEdit", {64, 287, 121, 21}, "0,348"},
        Control{"Edit7", "QLineEdit", {64, 309, 121, 21}, "29"},
        Control{"Edit1", "QLineEdit", {72, 336, 113, 21}, "0,87"},
        Control{"Edit2", "QLineEdit", {72, 368, 113, 21}, "300"},
        Control{"Edit3", "QLineEdit", {72, 392, 113, 21}, "25"},
        Control{"Edit8", "QLineEdit", {72, 419, 113, 21}, "100"},
        Control{"Edit9", "QLineEdit", {408, 47, 57, 21}, "0"},
        Control{"Edit10", "QLineEdit", {408, 74, 57, 21}, ""},
        Control{"Edit12", "QLineEdit", {520, 47, 57, 21}, "0"},
        Control{"Edit11", "QLineEdit", {520, 74, 57, 21}, ""},
        Control{"Chart1", "tarvinel::ChartWidget", {207, 145, 951, 390}, ""},
    };
    for (const auto& c : controls) {
        auto* widget = find<QWidget>(c.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_STREQ(widget->metaObject()->className(), c.className) << c.name;
        EXPECT_EQ(widget->geometry(), c.geometry) << c.name;
        QString text;
        if (auto* line = qobject_cast<QLineEdit*>(widget)) text = line->text();
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text();
        EXPECT_EQ(text.toStdString(), c.text) << c.name;
    }

    struct Label {
        const char* name;
        const char* caption;
        QPoint at;
    };
    const std::array labels{
        Label{"Label7", "k", {33, 238}},
        Label{"Label3", "a", {31, 268}},
        Label{"Label4", "TIE", {33, 289}},
        Label{"Label5", "p", {31, 308}},
        Label{"Label1", "r", {33, 339}},
        Label{"Label2", "L (m)", {31, 371}},
        Label{"Label6", "IRN (mm)", {21, 395}},
        Label{"Label8", "v (%)", {21, 422}},
        Label{"Label9", "tempo (min)", {345, 50}},
        Label{"Label10", "Ti (min)", {345, 82}},
        Label{"Label12", "Td", {489, 50}},
        Label{"Label11", "Tr", {489, 82}},
        Label{"Label13",
              "OBS: ESTE PROGRAMA NÃO TEM A FUNÇÃO DE DIMENSIONAMENTO, SOMENTE SIMULAÇÃO DAS FASES DA IRRIGAÇÃO  ",
              {45, 723}},
    };
    for (const auto& l : labels) {
        auto* label = find<QLabel>(l.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text().toStdString(), l.caption) << l.name;
        EXPECT_EQ(label->pos(), l.at) << l.name;
        EXPECT_EQ(label->focusPolicy(), Qt::NoFocus) << l.name;
    }

    EXPECT_EQ(window.windowTitle(), "Tarvinel");
    EXPECT_EQ(window.size(), QSize(1234, 786));
    EXPECT_TRUE(find<QPushButton>("Button1")->isDefault());
    EXPECT_EQ(window.timer().interval(), 50);
}

TEST_F(MainWindowTest, TabOrder)
{
    const std::array order{"Button1", "Edit4",  "Edit5",   "Edit6",   "RadioButton1", "RadioButton2",
                           "Edit7",   "Chart1", "Button2", "Edit1",   "Edit2",        "Edit3",
                           "Edit8",   "Edit9",  "Edit10",  "Button3", "Edit11",       "Edit12"};
    // The next widget in the focus chain that Tab can reach.
    const auto nextTabStop = [](QWidget* w) {
        do {
            w = w->nextInFocusChain();
        } while ((w->focusPolicy() & Qt::TabFocus) == 0);
        return w;
    };
    for (std::size_t i = 1; i < order.size(); ++i) {
        EXPECT_EQ(nextTabStop(find<QWidget>(order[i - 1]))->objectName().toStdString(), order[i])
            << "after " << order[i - 1];
    }
}

TEST_F(MainWindowTest, StartsStoppedInFurrowMode)
{
    EXPECT_TRUE(find<QRadioButton>("RadioButton1")->isChecked());
    EXPECT_FALSE(find<QRadioButton>("RadioButton2")->isChecked());
    EXPECT_FALSE(window.timerEnabled());
    EXPECT_EQ(edit("Edit9")->text(), "0");
    EXPECT_EQ(edit("Edit12")->text(), "0");
    EXPECT_TRUE(reports.empty());
}

TEST_F(MainWindowTest, EnterInTheLengthBoxStartsAndTheButtonsControlTheRun)
{
    auto* length = edit("Edit2");
    length->setFocus();
    length->setText("200");
    QTest::keyClick(length, Qt::Key_Return);
    EXPECT_TRUE(window.timerEnabled());
    ticks(12);
    EXPECT_EQ(chart.BottomAxis.Maximum(), 200);

    auto* stop = find<QPushButton>("Button2");
    stop->setFocus();
    QTest::keyClick(stop, Qt::Key_Return);  // Enter on "PARAR" clicks "PARAR"
    EXPECT_FALSE(window.timerEnabled());
    const double clock = state.Clock;
    QTest::mouseClick(find<QPushButton>("Button1"), Qt::LeftButton);
    EXPECT_TRUE(window.timerEnabled());
    QTest::mouseClick(find<QPushButton>("Button1"), Qt::LeftButton);  // twice: one timer
    ticks(1);
    EXPECT_EQ(state.Clock, clock + 1.0 / 12);

    ticks(2000);  // the run ends by itself at Tr
    EXPECT_FALSE(window.timerEnabled());
    EXPECT_GE(state.Clock, state.Tr);
    EXPECT_EQ(chart.Series1.Count(), 0U);
    EXPECT_TRUE(reports.empty());
}

TEST_F(MainWindowTest, EnterOnAModeButtonStartsTheRun)
{
    auto* border = find<QRadioButton>("RadioButton2");
    border->setFocus();
    QTest::keyClick(border, Qt::Key_Enter);
    EXPECT_TRUE(window.timerEnabled());
}

TEST_F(MainWindowTest, ModeButtonsRunTheirHandlerOnlyWhenTheyBecomeChecked)
{
    auto* furrow = find<QRadioButton>("RadioButton1");
    auto* border = find<QRadioButton>("RadioButton2");
    const QPoint onTheCaption(10, 12);
    QTest::mouseClick(border, Qt::LeftButton, {}, onTheCaption);
    EXPECT_EQ(state.IrrigationMode, Irrigation::Border);
    window.simulator().Button1Click();
    ticks(1);
    EXPECT_NEAR(state.RecessionCoef, 4.3223403129, 1e-10);
    state.RecessionCoef = 1.25;
    QTest::mouseClick(border, Qt::LeftButton, {}, onTheCaption);  // already checked: nothing runs
    EXPECT_EQ(state.RecessionCoef, 1.25);
    QTest::mouseClick(furrow, Qt::LeftButton, {}, onTheCaption);
    EXPECT_EQ(state.RecessionCoef, 80);
    EXPECT_TRUE(furrow->isChecked());
    EXPECT_FALSE(border->isChecked());
}

// A long number in a narrow output box shows from its first digit: after
// each text a handler writes, the box scrolls back to its start.
TEST_F(MainWindowTest, OutputBoxesShowTheirNumbersFromTheFirstDigit)
{
    window.simulator().Button1Click();
    ticks(1);
    ASSERT_EQ(edit("Edit10")->text(), "47,5035223695729");  // wider than its 57 pixels
    for (const char* name : {"Edit9", "Edit10", "Edit11", "Edit12"}) {
        EXPECT_EQ(edit(name)->cursorPosition(), 0) << name;
    }
    // Scrolled away by the user, and written again by the next tick.
    edit("Edit11")->end(false);
    ticks(1);
    EXPECT_EQ(edit("Edit11")->cursorPosition(), 0);
}

TEST_F(MainWindowTest, ResizingMovesNoControl)
{
    const QRect chartPlace = find<QWidget>("Chart1")->geometry();
    window.resize(800, 500);
    EXPECT_EQ(find<QWidget>("Chart1")->geometry(), chartPlace);
    EXPECT_EQ(find<QWidget>("Edit2")->geometry(), QRect(72, 368, 113, 21));
}

TEST_F(MainWindowTest, ATickThatKeepsFailingIsReportedOnce)
{
    window.simulator().Button1Click();
    ticks(3);
    edit("Edit4")->setText("abc");
    ticks(10);
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_EQ(reports[0], "'abc' is not a valid floating point value");
    EXPECT_TRUE(window.timerEnabled());

    edit("Edit4")->setText("abd");  // another cause: reported
    ticks(10);
    ASSERT_EQ(reports.size(), 2U);

    QTest::mouseClick(find<QPushButton>("Button3"), Qt::LeftButton);  // the user acts: reported again
    ticks(10);
    ASSERT_EQ(reports.size(), 3U);

    edit("Edit4")->setText("5,5");  // a tick succeeds: the next failure is news
    ticks(1);
    edit("Edit4")->setText("abd");
    ticks(10);
    ASSERT_EQ(reports.size(), 4U);
}

// The real error box: one box at a time, while ticks keep failing.
TEST(MainWindowErrors, ALetterInTheBoxOfKDuringARunReportsOneBox)
{
    numberFormat().DecimalSeparator = U',';
    SimulationCore core;
    const Chart& chart = core.chart;
    MainWindow window(core, &reportError);
    window.create();
    window.show();
    window.simulator().Button3Click();
    window.simulator().Button1Click();
    for (int i = 0; i < 12; ++i) window.runTick();
    window.findChild<QLineEdit*>("Edit4")->setText("5,5x");

    int boxesSeen = 0;
    QString text;
    QString title;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        ++boxesSeen;
        text = box->text();
        title = box->windowTitle();
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        // Ticks go on while the box is open and fail again: no second box.
        for (int i = 0; i < 3; ++i) window.runTick();
        EXPECT_EQ(QApplication::activeModalWidget(), box);
        box->accept();
    });
    window.runTick();
    EXPECT_EQ(boxesSeen, 1);
    EXPECT_EQ(text.toStdString(), "'5,5x' is not a valid floating point value.");
    EXPECT_EQ(title, "Test_main_window");  // the executable's name, capitalised as a program's name
    EXPECT_EQ(chart.Series2.Count(), 0U);  // the profiles vanish while the text is wrong

    window.findChild<QLineEdit*>("Edit4")->setText("5,5");
    window.runTick();
    EXPECT_GT(chart.Series2.Count(), 0U);
    numberFormat() = NumberFormat{};
}

}  // namespace
}  // namespace tarvinel

namespace tarvinel {
namespace {

// What a student or a screen reader learns of the boxes without typing.
TEST_F(MainWindowTest, BoxesExplainThemselvesAndLabelsNameThem)
{
    // Every parameter box says what it holds and in which unit.
    EXPECT_EQ(edit("Edit4")->toolTip().toStdString(), "k — coeficiente de infiltração (mm/min^a)");
    for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit5", "Edit6", "Edit7", "Edit8"})
        EXPECT_FALSE(edit(name)->toolTip().isEmpty()) << name;
    // Every label is the buddy of the box it stands beside.
    const std::array<std::pair<const char*, const char*>, 12> buddies{{
        {"Label7", "Edit4"},
        {"Label3", "Edit5"},
        {"Label4", "Edit6"},
        {"Label5", "Edit7"},
        {"Label1", "Edit1"},
        {"Label2", "Edit2"},
        {"Label6", "Edit3"},
        {"Label8", "Edit8"},
        {"Label9", "Edit9"},
        {"Label10", "Edit10"},
        {"Label12", "Edit12"},
        {"Label11", "Edit11"},
    }};
    for (const auto& [label, box] : buddies) EXPECT_EQ(find<QLabel>(label)->buddy(), edit(box)) << label;

    // An output box's tooltip carries the whole value the narrow box cuts off.
    window.simulator().Button1Click();
    ticks(1);
    EXPECT_EQ(edit("Edit10")->text().toStdString(), "47,5035223695729");
    EXPECT_TRUE(edit("Edit10")->toolTip().endsWith(QStringLiteral(": 47,5035223695729")))
        << edit("Edit10")->toolTip().toStdString();
    EXPECT_TRUE(edit("Edit11")->toolTip().endsWith(QStringLiteral(": 53,667245831087")));
}

// The chart shows when the keyboard is on it.
TEST_F(MainWindowTest, ChartShowsItsFocus)
{
    auto* chart1 = find<ChartWidget>("Chart1");
    const auto framed = [&] {
        const QImage image = chart1->grab().toImage();
        const QColor highlight = chart1->palette().color(QPalette::Highlight);
        int n = 0;
        for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, 2) == highlight;
        return n;
    };
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit("Edit4")->setFocus();
    EXPECT_EQ(framed(), 0);
    chart1->setFocus();
    ASSERT_TRUE(chart1->hasFocus());
    EXPECT_GT(framed(), 100);
}

// The child's side of the test below: the program's start with the number
// format of the environment, the window built and created, the number of
// reports and the boxes' texts on stderr.
[[noreturn]] void openWithTheSystemsFormat()
{
    loadSystemNumberFormat();
    int reports = 0;
    {
        SimulationCore core;
        MainWindow window(core, [&reports](const std::exception&) { ++reports; });
        window.create();
        window.show();
        window.simulator().Button1Click();
        for (int i = 0; i < 24; ++i) window.runTick();
        window.timer().stop();
        std::fprintf(stderr, "decimal=%u reports=%d k=%s TIE=%s r=%s clock=%s\n",
                     static_cast<unsigned>(numberFormat().DecimalSeparator), reports, window.text(kBoxK).c_str(),
                     window.text(kBoxTIE).c_str(), window.text(kBoxR).c_str(), window.text(kBoxTempo).c_str());
    }
    // Out of the child at once, as a process that has said what it shows:
    // no teardown, so no leak checker reports what Qt's font library keeps.
    std::fflush(stderr);
    std::_Exit(0);
}

// Under a decimal point the window opens with no error box, its default
// texts written with a point, and runs; under a comma nothing changed. Qt
// reads the locale once per process, so each case runs in a child started
// afresh with that environment.
TEST(StartInAnyLocale, TheWindowOpensWithNoErrorBox)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* lcNumeric;
        const char* shown;
    };
    const std::array cases{
        Case{"en_US.UTF-8", "decimal=46 reports=0 k=5.5 TIE=0.348 r=0.87 clock=2\n"},
        Case{"pt_BR.UTF-8", "decimal=44 reports=0 k=5,5 TIE=0,348 r=0,87 clock=2\n"},
    };
    const char* lcAll = std::getenv("LC_ALL");
    const std::string savedAll = lcAll != nullptr ? lcAll : "";
    const char* lcNumeric = std::getenv("LC_NUMERIC");
    const std::string savedNumeric = lcNumeric != nullptr ? lcNumeric : "";
    unsetenv("LC_ALL");
    for (const Case& c : cases) {
        setenv("LC_NUMERIC", c.lcNumeric, 1);
        EXPECT_EXIT(openWithTheSystemsFormat(), testing::ExitedWithCode(0), c.shown) << c.lcNumeric;
    }
    if (lcAll != nullptr) setenv("LC_ALL", savedAll.c_str(), 1);
    if (lcNumeric != nullptr) {
        setenv("LC_NUMERIC", savedNumeric.c_str(), 1);
    } else {
        unsetenv("LC_NUMERIC");
    }
}

}  // namespace
}  // namespace tarvinel
