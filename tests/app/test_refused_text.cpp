// SPDX-License-Identifier: GPL-3.0-or-later
// A student retypes a number during a run: no keystroke is lost to an error
// box, the failure is still reported once when the typing stops, and the
// refused box is marked until its text converts.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <array>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "app/main_window.hpp"
#include "core/number_format.hpp"
#include "app/refused_text.hpp"
#include "model/lesson/session.hpp"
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
    // Empty: the tick fails at the box and the box is marked; the run waits
    // where it stood while the user types.
    EXPECT_EQ(length->text(), "");
    EXPECT_EQ(core.state.Clock, clock);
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

// What starts the pause again: a keystroke, in the box held or in any other
// parameter box (the user is still typing), and nothing else -- not the
// same failure again.
TEST_F(RefusedText, OnlyAKeystrokePostponesTheReport)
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
        {"a keystroke in another box", [other](ReportHoldBack& h, const Error&) { h.typed(other); }, false},
        {"a keystroke in the box held", [held](ReportHoldBack& h, const Error&) { h.typed(held); }, false},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int shown = 0;
        ReportHoldBack holdBack([&shown](const Error&, const QLineEdit*) { ++shown; });
        holdBack.setPause(200ms);
        const Error error(ErrorKind::EConvertError, "'' is not a valid floating point value");
        holdBack.typed(held);  // the keystroke that made the text refused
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

// The same window with a clock of the test's own, which moves 50 ms with
// every tick, as the window's timer would: the pause of a second and a half
// is then 30 ticks after the last keystroke, exactly.
class TypingDuringARun : public RefusedText {
protected:
    void SetUp() override
    {
        RefusedText::SetUp();
        window.setReportPause(ReportHoldBack::kPause);
        window.setReportClock([this] { return now; });
    }
    void tick()
    {
        now += 50ms;
        window.runTick();
    }
    void type(QLineEdit* box, const char* text)
    {
        for (const char* c = text; *c != '\0'; ++c) {
            QTest::keyClicks(box, QString(QChar(*c)));
            tick();
        }
    }
    // Retypes the length during a run as "-300", one key a tick: it passes
    // through "-", which does not convert, and "-3", an axis end the chart
    // refuses.
    QLineEdit* typeMinus300()
    {
        for (int i = 0; i < 12; ++i) tick();
        QLineEdit* length = edit("Edit2");
        length->setFocus();
        length->selectAll();
        type(length, "-300");
        return length;
    }

    std::chrono::steady_clock::time_point now{};
};

TEST_F(TypingDuringARun, NoKeystrokeIsLostToAnyErrorAndTheReportComesOnceAtThePause)
{
    QLineEdit* length = typeMinus300();
    EXPECT_EQ(length->text(), "-300");
    EXPECT_TRUE(reports.empty());
    // The ticks go on failing at the axis; the last keystroke was one tick
    // ago, and the failing ticks do not restart the pause: 28 more ticks
    // are still inside it, the 29th ends it.
    for (int i = 0; i < 28; ++i) tick();
    EXPECT_TRUE(reports.empty());
    tick();
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_EQ(reports[0], "Axis Maximum Value must be >= Minimum");
    for (int i = 0; i < 40; ++i) tick();
    EXPECT_EQ(reports.size(), 1U);
    EXPECT_EQ(length->text(), "-300");
}

// However the typing stops, the failure of the moment is reported once.
TEST_F(TypingDuringARun, TheHeldReportComesOnThePauseOnLeavingTheBoxOrOnEnter)
{
    struct Case {
        const char* name;
        std::function<void(QLineEdit* box)> stop;
    };
    const std::array<Case, 3> cases{{
        {"the pause", [this](QLineEdit*) { now += ReportHoldBack::kPause; }},
        {"leaving the box", [this](QLineEdit*) { edit("Edit4")->setFocus(); }},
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
        type(length, "-3");
        tick();
        EXPECT_TRUE(reports.empty());
        c.stop(length);
        tick();
        ASSERT_EQ(reports.size(), 1U);
        EXPECT_EQ(reports[0], "Axis Maximum Value must be >= Minimum");
        for (int i = 0; i < 5; ++i) tick();
        EXPECT_EQ(reports.size(), 1U);
    }
}

// Typing in any parameter box holds a tick's report back, not only typing
// in the box that fails; leaving the box typed in lets it through.
TEST_F(TypingDuringARun, TypingInAnotherBoxHoldsTheReportUntilThatTypingStops)
{
    QLineEdit* k = edit("Edit4");
    k->setFocus();
    k->selectAll();
    QTest::keyClicks(k, "6");
    edit("Edit2")->setText("-5");  // say, pasted a moment before
    tick();
    EXPECT_TRUE(reports.empty());
    QTest::keyClicks(k, ",5");
    for (int i = 0; i < 29; ++i) tick();
    EXPECT_TRUE(reports.empty());
    edit("Edit3")->setFocus();  // leaves the box of k
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_EQ(reports[0], "Axis Maximum Value must be >= Minimum");
    EXPECT_EQ(k->text(), "6,5");
}

// With the window's own timer running and the real clock: the report held
// while the ticks fail comes after the pause, while the timer goes on.
TEST_F(RefusedText, TheHeldReportComesWhileTheTimerKeepsTicking)
{
    QLineEdit* length = edit("Edit2");
    length->setFocus();
    length->selectAll();
    QElapsedTimer since;
    since.start();
    QTest::keyClicks(length, "-3");
    window.timer().start();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !reports.empty(); }, 5000));
    const qint64 waited = since.elapsed();
    window.timer().stop();
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_EQ(reports[0], "Axis Maximum Value must be >= Minimum");
    EXPECT_GE(waited, 200);  // not before the pause
}

// Typing "-300" over the length during a run: every text on the way is
// refused, by the reading ("-") or by the chart ("-3", "-30", "-300"), and
// the run waits at the minute it stood at; once the length reads again the
// run goes on from there, one tick at a time.
TEST_F(RefusedText, TheRunWaitsWhileAReportIsHeldAndGoesOnFromWhereItStood)
{
    for (int i = 0; i < 12; ++i) tick();
    const double clock = core.state.Clock;
    const std::string minute = window.text(kBoxTempo);
    QLineEdit* length = edit("Edit2");
    length->setFocus();
    length->selectAll();
    type(length, "-300");
    for (int i = 0; i < 5; ++i) tick();
    EXPECT_EQ(core.state.Clock, clock);
    EXPECT_EQ(window.text(kBoxTempo), minute);
    EXPECT_TRUE(reports.empty()) << "the report waits for the pause";
    // Put right: the first tick runs on from where the run stood.
    length->selectAll();
    type(length, "300");
    const double afterOneTick = core.state.Clock;
    EXPECT_EQ(core.state.L, 300);
    tick();
    EXPECT_GT(core.state.Clock, afterOneTick);
    EXPECT_LT(core.state.Clock - clock, 5 * (core.state.Clock - afterOneTick)) << "no minutes skipped";
    QTest::qWait(300);
    EXPECT_TRUE(reports.empty());
}

// The window hands the Portuguese hint to its reporter with the error, and
// tints the box the hint names until a tick runs through.
TEST(ErrorHint, TheReportCarriesTheHintAndTheBoxItNamesIsTinted)
{
    numberFormat() = NumberFormat{U',', U'.'};
    SimulationCore core;
    std::vector<std::pair<std::string, std::string>> reports;
    MainWindow window{core, MainWindow::HintedReporter([&](const std::exception& e, const std::string& hint) {
                          reports.emplace_back(e.what(), hint);
                      })};
    window.create();
    window.simulator().Button1Click();
    window.timer().stop();
    auto* length = window.findChild<QLineEdit*>("Edit2");
    const auto tinted = [](const QLineEdit* box) {
        return box->palette().color(QPalette::Base) == RefusedBoxMarks::kTint;
    };
    length->setText("-5");
    window.runTick();
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_EQ(reports[0].first, "Axis Maximum Value must be >= Minimum");
    EXPECT_NE(reports[0].second.find("L = -5"), std::string::npos) << reports[0].second;
    EXPECT_TRUE(tinted(length));
    EXPECT_NE(length->toolTip().toStdString().find("maior que zero"), std::string::npos);
    // The text converts, and the tint stays while the ticks fail for it.
    window.runTick();
    EXPECT_TRUE(tinted(length));
    length->setText("300");
    window.runTick();
    EXPECT_FALSE(tinted(length));
    EXPECT_EQ(length->toolTip().toStdString(), "L — comprimento do sulco ou da faixa (m)");

    // A light border strip: IRN is named, with the smallest that works.
    window.findChild<QRadioButton*>("RadioButton2")->setChecked(true);
    auto* requirement = window.findChild<QLineEdit*>("Edit3");
    requirement->setText("15");
    window.runTick();
    ASSERT_EQ(reports.size(), 2U);
    EXPECT_EQ(reports[1].first, "Invalid floating point operation");
    EXPECT_NE(reports[1].second.find("o menor IRN"), std::string::npos) << reports[1].second;
    EXPECT_TRUE(tinted(requirement));
    EXPECT_FALSE(tinted(length));
    numberFormat() = NumberFormat{};
}

}  // namespace

// Under a decimal point a comma text in the box of k is refused at start-up:
// that box is marked, and only that one, until it is written with a point.
// (The default texts themselves carry the decimal mark in force.)
TEST(RefusedTextAtStartUp, TheBoxRefusedAtStartUpIsMarkedUntilItConverts)
{
    numberFormat() = NumberFormat{U'.', U','};
    SimulationCore core;
    std::vector<std::string> reports;
    MainWindow window{core, [&](const std::exception& e) { reports.emplace_back(e.what()); }};
    window.findChild<QLineEdit*>("Edit4")->setText("5,5");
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
