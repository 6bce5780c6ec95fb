// SPDX-License-Identifier: GPL-3.0-or-later
// A student retypes a number during a run: no keystroke is lost to an error
// box, the failure is still reported once when the typing stops, and the
// refused box is marked until its text converts.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <array>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/main_window.hpp"
#include "core/number_format.hpp"
#include "app/refused_text.hpp"
#include "model/session.hpp"
#include "support/window_test.hpp"

namespace tarvinel {
namespace {

using namespace std::chrono_literals;

class RefusedText : public test_support::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        window.setReportPause(200ms);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The run is driven tick by tick here, not by the timer.
        window.simulator().Button1Click();
        window.timer().stop();
    }

    QLineEdit* edit(const char* name) { return window.findChild<QLineEdit*>(name); }
    void tick() { window.runTick(); }
    // One key into the box with the focus, then a tick, as twenty ticks a
    // second fall between a student's keystrokes.
    void key(QLineEdit* box, Qt::Key k)
    {
        QTest::keyClick(box, k);
        tick();
    }
    void type(QLineEdit* box, const char* text)
    {
        for (const char* c = text; *c != '\0'; ++c) {
            QTest::keyClicks(box, QString(QChar(*c)));
            tick();
        }
    }
    bool tinted(QLineEdit* box) const { return box->palette().color(QPalette::Base) == RefusedBoxMarks::kTint; }
};

TEST_F(RefusedText, RetypingTheLengthDuringARunLosesNoKeystrokeAndOpensNoBox)
{
    for (int i = 0; i < 12; ++i) tick();
    QLineEdit* length = edit("Edit2");
    length->setFocus();
    length->end(false);
    key(length, Qt::Key_Backspace);
    key(length, Qt::Key_Backspace);
    const double clock = core.state.Clock;
    key(length, Qt::Key_Backspace);
    // Empty: the tick fails at the box, after the clock has moved on, and
    // the box is marked.
    EXPECT_EQ(length->text(), "");
    EXPECT_GT(core.state.Clock, clock);
    EXPECT_TRUE(tinted(length));
    EXPECT_EQ(length->toolTip().toStdString(), "'' is not a valid floating point value.");
    type(length, "250");
    EXPECT_EQ(length->text(), "250");
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(tinted(length));
    EXPECT_EQ(length->toolTip().toStdString(), "L — comprimento do sulco ou da faixa (m)");
    // The next tick runs on the new length.
    tick();
    EXPECT_EQ(core.state.L, 250);
    EXPECT_EQ(core.chart.BottomAxis.Maximum(), 250);
    // And the pause that would have let a report through passes in silence.
    QTest::qWait(300);
    EXPECT_TRUE(reports.empty());
}

// While the text stays refused, the report comes once, at whichever of the
// three comes first: a pause, leaving the box, Enter.
TEST_F(RefusedText, AnEmptyBoxIsReportedOnceWhenTheTypingStops)
{
    QLineEdit* other = edit("Edit4");
    struct Case {
        const char* name;
        std::function<void(QLineEdit* box)> stop;
    };
    const std::array<Case, 3> cases{{
        {"a pause", [](QLineEdit*) { QTest::qWait(300); }},
        {"leaving the box", [other](QLineEdit*) { other->setFocus(); }},
        {"Enter", [](QLineEdit* box) { QTest::keyClick(box, Qt::Key_Return); }},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        QLineEdit* length = edit("Edit2");
        length->setText("300");
        tick();
        length->setFocus();
        length->selectAll();
        key(length, Qt::Key_Delete);
        tick();
        EXPECT_TRUE(reports.empty());
        c.stop(length);
        ASSERT_EQ(reports.size(), 1U);
        EXPECT_EQ(reports[0], "'' is not a valid floating point value");
        // The failure goes on, and is not reported again.
        for (int i = 0; i < 5; ++i) tick();
        EXPECT_EQ(reports.size(), 1U);
        EXPECT_TRUE(tinted(length));
    }
}

// While a run goes on with the text still refused, the held report comes
// a pause after the last keystroke: the ticks that keep failing at the box
// do not start the pause again.
TEST_F(RefusedText, TheHeldReportComesWhileTheTicksGoOnFailing)
{
    QLineEdit* length = edit("Edit2");
    length->setFocus();
    length->selectAll();
    key(length, Qt::Key_Delete);
    ASSERT_TRUE(reports.empty());
    // A tick every 50 ms for 0.6 s, three times the pause of 200 ms.
    for (int i = 0; i < 12; ++i) {
        QTest::qWait(50);
        tick();
    }
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_EQ(reports[0], "'' is not a valid floating point value");
}

// What starts the pause again: a keystroke in the box held, and nothing
// else -- not the same failure again, nor a keystroke in another box.
TEST_F(RefusedText, OnlyAKeystrokeInTheHeldBoxPostponesTheReport)
{
    QLineEdit* held = edit("Edit2");
    QLineEdit* other = edit("Edit4");
    struct Case {
        const char* name;
        std::function<void(ReportHoldBack& holdBack, const Error& error)> every50ms;
        bool reported;  // within 0.6 s, three pauses of 200 ms
    };
    const std::array<Case, 3> cases{{
        // (Once reported, the window holds the same failure no more.)
        {"the tick fails again at the box",
         [held](ReportHoldBack& h, const Error& e) {
             if (h.holding()) h.hold(e, held);
         },
         true},
        {"a keystroke in another box", [other](ReportHoldBack& h, const Error&) { h.typed(other); }, true},
        {"a keystroke in the box held", [held](ReportHoldBack& h, const Error&) { h.typed(held); }, false},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int shown = 0;
        ReportHoldBack holdBack([&shown](const Error&, const QLineEdit*) { ++shown; });
        holdBack.setPause(200ms);
        const Error error(ErrorKind::EConvertError, "'' is not a valid floating point value");
        holdBack.hold(error, held);
        for (int i = 0; i < 12; ++i) {
            QTest::qWait(50);
            c.every50ms(holdBack, error);
        }
        EXPECT_EQ(shown, c.reported ? 1 : 0);
        EXPECT_EQ(holdBack.holding(), !c.reported);
    }
}

TEST_F(RefusedText, AFailureAtAnotherBoxIsReportedAtOnce)
{
    edit("Edit4")->setFocus();
    edit("Edit2")->setText("abc");
    tick();
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_EQ(reports[0], "'abc' is not a valid floating point value");
    EXPECT_TRUE(tinted(edit("Edit2")));
    EXPECT_FALSE(tinted(edit("Edit4")));
}

// A held report whose text was put right while the run stood still is
// never shown.
TEST_F(RefusedText, AHeldReportLapsesWhenTheTextIsPutRight)
{
    QLineEdit* k = edit("Edit4");
    k->setFocus();
    k->selectAll();
    key(k, Qt::Key_X);
    EXPECT_TRUE(tinted(k));
    window.simulator().Button2Click();  // PARAR: no tick reads the box again
    k->selectAll();
    QTest::keyClicks(k, "5,5");
    EXPECT_FALSE(tinted(k));
    QTest::qWait(300);
    EXPECT_TRUE(reports.empty());
}

}  // namespace

// Under a decimal point the window opens with its first comma text refused:
// that box is marked, and only that one, until it is written with a point.
TEST(RefusedTextAtStartUp, TheBoxRefusedAtStartUpIsMarkedUntilItConverts)
{
    numberFormat() = NumberFormat{U'.', U','};
    SimulationCore core;
    std::vector<std::string> reports;
    MainWindow window{core, [&](const std::exception& e) { reports.emplace_back(e.what()); }};
    window.create();
    ASSERT_EQ(reports.size(), 1U);
    auto* k = window.findChild<QLineEdit*>("Edit4");
    EXPECT_EQ(k->palette().color(QPalette::Base), RefusedBoxMarks::kTint);
    EXPECT_EQ(k->toolTip().toStdString(), "'5,5' is not a valid floating point value.");
    for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit5", "Edit6", "Edit7", "Edit8"})
        EXPECT_NE(window.findChild<QLineEdit*>(name)->palette().color(QPalette::Base), RefusedBoxMarks::kTint) << name;
    k->setText("5.5");
    EXPECT_NE(k->palette().color(QPalette::Base), RefusedBoxMarks::kTint);
    EXPECT_EQ(k->toolTip().toStdString(), "k — coeficiente de infiltração (mm/min^a)");
    numberFormat() = NumberFormat{};
}

}  // namespace tarvinel
