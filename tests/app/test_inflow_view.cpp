// SPDX-License-Identifier: GPL-3.0-or-later
// The inflow in the window: the button and the summary in the main
// window's empty areas, the inputs with their refusal marks, the balance
// live with the clock and in the kept run's column, and the predicted p and
// r written into their boxes.
#include "app/inflow_view.hpp"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/main_window.hpp"
#include "model/lesson/lesson_file.hpp"
#include "app/refused_text.hpp"
#include "core/conversions.hpp"
#include "core/number_format.hpp"
#include "support/named_child.hpp"
#include "support/window_test.hpp"
#include "view/core/balance_text.hpp"
#include "view/qt/balance_bar.hpp"

namespace tarvinel {
namespace {

class InflowViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        numberFormat().DecimalSeparator = U',';
        numberFormat().ThousandSeparator = U'.';
        window.create();
        window.show();
    }
    void TearDown() override { numberFormat() = NumberFormat{}; }

    template <class W>
    W& find(const char* name)
    {
        return test_support::namedChild<W>(window, name);
    }
    QLineEdit& input(ParameterId id) { return window.inflowView().input(id); }
    void type(ParameterId id, const char* text)
    {
        input(id).clear();
        QTest::keyClicks(&input(id), QString::fromUtf8(text));
    }
    void typeFurrow(const char* Q0)
    {
        type(ParameterId::Q0, Q0);
        type(ParameterId::spacing, "0,75");
        type(ParameterId::S0, "0,005");
        type(ParameterId::manning, "0,04");
        type(ParameterId::bottomWidth, "0,1");
        type(ParameterId::sideSlope, "1");
    }
    // A new run, its ticks run by hand: the window's timer is stopped so
    // that nothing ticks behind the test's back.
    void start()
    {
        QTest::mouseClick(&find<QPushButton>("Button3"), Qt::LeftButton);
        QTest::mouseClick(&find<QPushButton>("Button1"), Qt::LeftButton);
        window.timer().stop();
    }
    void ticks(int n)
    {
        for (int i = 0; i < n && !core.evaluation.figures().final; ++i) window.runTick();
    }
    QString text(const char* name) { return find<QLabel>(name).text(); }

    test_support::CommaFormat comma;  // before the window: its boxes get their texts with a decimal comma
    SimulationCore core;
    std::vector<std::string> reports;
    MainWindow window{core, [this](const std::exception& e) { reports.emplace_back(e.what()); }};
};

TEST_F(InflowViewTest, TheButtonAndTheSummaryStandInEmptyAreas)
{
    EXPECT_EQ(window.size(), QSize(1234, 786));
    const std::array<std::pair<const char*, QRect>, 2> additions{{
        {"InflowButton", QRect(8, 584, 193, 25)},
        {"BalanceSummary", QRect(345, 101, 250, 38)},
    }};
    for (const auto& [name, place] : additions) {
        SCOPED_TRACE(name);
        QWidget& added = find<QWidget>(name);
        EXPECT_EQ(added.geometry(), place);
        for (const QObject* child : window.children()) {
            const auto* control = qobject_cast<const QWidget*>(child);
            if (control == nullptr || control == &added || control->isWindow()) continue;
            EXPECT_FALSE(control->geometry().intersects(place)) << control->objectName().toStdString();
        }
    }
    EXPECT_LT(find<QWidget>("InflowButton").geometry().bottom(), find<QWidget>("Label13").y());
    // Its tab stop follows the export's last.
    QWidget* next = find<QWidget>("ReportButton").nextInFocusChain();
    while ((next->focusPolicy() & Qt::TabFocus) == 0) next = next->nextInFocusChain();
    EXPECT_EQ(next, &find<QWidget>("InflowButton"));
    // No inflow: no summary; the button opens the window.
    EXPECT_FALSE(find<QWidget>("BalanceSummary").isVisible());
    EXPECT_FALSE(window.inflowView().inflowWindow().isVisible());
    QTest::mouseClick(&find<QPushButton>("InflowButton"), Qt::LeftButton);
    EXPECT_TRUE(window.inflowView().inflowWindow().isVisible());
    EXPECT_FALSE(window.inflowView().inflowWindow().isModal());
}

TEST_F(InflowViewTest, TheInputsTakeTheirLabelsAndTooltipsAndMarkARefusedText)
{
    for (const ParameterSpec& spec : kInflowParameters) {
        SCOPED_TRACE(spec.key);
        EXPECT_EQ(input(spec.id).toolTip().toStdString(), spec.meaning);
        EXPECT_TRUE(input(spec.id).text().isEmpty());
    }
    type(ParameterId::Q0, "-1");
    EXPECT_EQ(input(ParameterId::Q0).palette().color(QPalette::Base), RefusedBoxMarks::kTint);
    EXPECT_TRUE(input(ParameterId::Q0).toolTip().startsWith(QString::fromUtf8("Q₀: a vazão deve")));
    type(ParameterId::Q0, "2");
    EXPECT_NE(input(ParameterId::Q0).palette().color(QPalette::Base), RefusedBoxMarks::kTint);
    EXPECT_EQ(core.inflow.text(ParameterId::Q0), "2");
    // The furrow's shape is for furrows.
    QTest::mouseClick(&find<QWidget>("RadioButton2"), Qt::LeftButton, {}, QPoint(8, 12));
    EXPECT_FALSE(input(ParameterId::bottomWidth).isEnabled());
    EXPECT_FALSE(input(ParameterId::sideSlope).isEnabled());
    EXPECT_TRUE(reports.empty());
}

// The default furrow with 8 L/s, 0.75 m apart: the summary and the balance
// follow the clock; kept, the run stays in the second column.
TEST_F(InflowViewTest, TheBalanceFollowsTheClockAndTheKeptRun)
{
    type(ParameterId::Q0, "8");
    type(ParameterId::spacing, "0,75");
    start();
    ticks(120);  // ten minutes in
    const NumberFormat& f = numberFormat();
    EXPECT_TRUE(find<QWidget>("BalanceSummary").isVisible());
    EXPECT_TRUE(text("BalanceSummary").contains("(parcial)"));
    // Applied: 8 L/s for the clock's minutes, worked out here.
    EXPECT_EQ(text("BalanceCurrent_0").toStdString(), decimalText(8 * 60 * core.state.Clock / 1000, 2, f) + " m³");
    EXPECT_EQ(text("BalanceStatus"), "parcial");
    EXPECT_EQ(text("BalanceLabel_4").toStdString(), "na superfície ou já escoada");

    ticks(1000000);
    EXPECT_EQ(text("BalanceStatus"), "final");
    EXPECT_EQ(text("BalanceCurrent_0").toStdString(), decimalText(8 * 60 * core.state.Ti / 1000, 2, f) + " m³");
    EXPECT_EQ(text("BalanceLabel_4").toStdString(), "escoamento superficial");
    const WaterBalance b = *core.evaluation.balance();
    EXPECT_TRUE(text("BalanceSummary")
                    .contains(QString::fromStdString(formatFigure(*b.tailwaterRatio, FigureUnit::Fraction, f))));
    EXPECT_TRUE(text("BalanceKept_0").isEmpty());

    // The stacked bar: stored (green) from its left end, runoff (orange) at
    // its right end.
    auto& bar = find<BalanceBarWidget>("BalanceBar");
    window.inflowView().inflowWindow().show();
    const QImage image = bar.grab().toImage();
    const QRect area = bar.barRect(0);
    const Rgb stored = balance_look::kStored;
    const Rgb runoff = balance_look::kRunoff;
    EXPECT_EQ(image.pixelColor(area.left() + 2, area.center().y()), QColor(stored.r, stored.g, stored.b));
    EXPECT_EQ(image.pixelColor(area.right() - 2, area.center().y()), QColor(runoff.r, runoff.g, runoff.b));

    QTest::mouseClick(&find<QPushButton>("KeepRunButton"), Qt::LeftButton);
    EXPECT_EQ(text("BalanceKept_0"), text("BalanceCurrent_0"));
    start();
    ticks(12);
    EXPECT_NE(text("BalanceKept_0"), text("BalanceCurrent_0"));
    EXPECT_TRUE(reports.empty());
}

TEST_F(InflowViewTest, TheButtonWritesThePredictedPAndRAndTheOptionKeepsThemFollowing)
{
    typeFurrow("2");
    auto& apply = find<QPushButton>("ApplyPrediction");
    ASSERT_TRUE(apply.isEnabled());
    EXPECT_TRUE(text("PredictionText").contains("p = 20,36"));
    EXPECT_TRUE(text("InflowNeeded").contains("L/s"));
    QTest::mouseClick(&apply, Qt::LeftButton);
    // p = 20.3611, r = 0.639170 (test_volume_balance), to four digits.
    EXPECT_EQ(find<QLineEdit>("Edit7").text(), "20,36");
    EXPECT_EQ(find<QLineEdit>("Edit1").text(), "0,6392");
    // The next tick reads them.
    start();
    ticks(1);
    EXPECT_EQ(core.state.p, 20.36);
    EXPECT_EQ(core.state.r, 0.6392);
    // The typed advance now needs about the inflow it was predicted from.
    EXPECT_TRUE(text("InflowNeeded").contains("2,00 L/s")) << text("InflowNeeded").toStdString();

    find<QCheckBox>("FollowInflow").setChecked(true);
    type(ParameterId::Q0, "3");
    EXPECT_EQ(find<QLineEdit>("Edit7").text(), "18,48");
    EXPECT_EQ(find<QLineEdit>("Edit1").text(), "0,7561");

    // An inflow that cannot reach the tail: said, the button off, the boxes kept.
    type(ParameterId::Q0, "0,8");
    EXPECT_FALSE(apply.isEnabled());
    EXPECT_TRUE(text("PredictionText").contains(QString::fromUtf8("não chega ao fim")));
    EXPECT_EQ(find<QLineEdit>("Edit7").text(), "18,48");
    EXPECT_TRUE(reports.empty());
}

// The furrow of the example lessons with 3 L/s, its p and r those the
// volume balance predicts for that inflow.
LessonDocument threeLitres()
{
    LessonDocument document;
    document.lesson = defaultLesson();
    document.lesson[ParameterId::p] = 18.48;
    document.lesson[ParameterId::r] = 0.7561;
    const std::array<std::pair<ParameterId, double>, 6> inflow{{{ParameterId::Q0, 3},
                                                                {ParameterId::spacing, 0.75},
                                                                {ParameterId::S0, 0.005},
                                                                {ParameterId::manning, 0.04},
                                                                {ParameterId::bottomWidth, 0.1},
                                                                {ParameterId::sideSlope, 1}}};
    for (const auto& [id, value] : inflow) document.lesson[id] = value;
    return document;
}

// One operation after another: inputs typed and followed, a run; a lesson
// with an inflow opened over them; one typed input; a lesson without an
// inflow. Each lesson leaves the six inputs, the option and every line that
// depends on them as it gives them, nothing of what came before.
TEST_F(InflowViewTest, OpeningALessonSetsEveryInputTheOptionAndTheLines)
{
    typeFurrow("8");
    find<QCheckBox>("FollowInflow").setChecked(true);
    start();
    ticks(1000000);
    ASSERT_TRUE(find<QWidget>("BalanceSummary").isVisible());
    ASSERT_TRUE(core.evaluation.balance()->applicationEfficiency);
    const QString oldRun = text("BalanceSummary");

    ASSERT_TRUE(window.openLesson(threeLitres()));
    const std::array<const char*, 6> typed{"3", "0,75", "0,005", "0,04", "0,1", "1"};
    for (std::size_t i = 0; i < kInflowParameters.size(); ++i) {
        SCOPED_TRACE(kInflowParameters[i].key);
        EXPECT_EQ(input(kInflowParameters[i].id).text().toStdString(), typed.at(i));
        EXPECT_EQ(core.inflow.text(kInflowParameters[i].id), typed.at(i));
    }
    EXPECT_FALSE(find<QCheckBox>("FollowInflow").isChecked());
    EXPECT_EQ(find<QLineEdit>("Edit7").text(), "18,48");  // the lesson's p, not rewritten
    // The old run's lines are gone: the lesson's balance waits for its run.
    EXPECT_EQ(text("BalanceStatus"), QString::fromUtf8("à espera do primeiro passo"));
    EXPECT_NE(text("BalanceSummary"), oldRun);
    EXPECT_TRUE(text("BalanceSummary").contains(QString::fromUtf8("balanço hídrico após o primeiro passo")));
    EXPECT_TRUE(text("PredictionText").contains("p = 18,48")) << text("PredictionText").toStdString();

    // Q0 typed: the others are those shown, and the boxes stay.
    type(ParameterId::Q0, "2");
    for (const ParameterSpec& spec : kInflowParameters)
        EXPECT_EQ(core.inflow.text(spec.id), input(spec.id).text().toStdString()) << spec.key;
    EXPECT_EQ(find<QLineEdit>("Edit7").text(), "18,48");

    find<QCheckBox>("FollowInflow").setChecked(true);
    LessonDocument none;
    none.lesson = defaultLesson();
    ASSERT_TRUE(window.openLesson(none));
    for (const ParameterSpec& spec : kInflowParameters) {
        EXPECT_TRUE(input(spec.id).text().isEmpty()) << spec.key;
        EXPECT_TRUE(core.inflow.text(spec.id).empty()) << spec.key;
    }
    EXPECT_FALSE(find<QCheckBox>("FollowInflow").isChecked());
    EXPECT_FALSE(find<QWidget>("BalanceSummary").isVisible());
    EXPECT_EQ(text("BalanceStatus"), QString::fromUtf8("informe Q₀ e w"));
    EXPECT_TRUE(text("BalanceCurrent_0").isEmpty());
    EXPECT_TRUE(text("InflowNeeded").isEmpty());
    EXPECT_FALSE(find<QPushButton>("ApplyPrediction").isEnabled());
    EXPECT_EQ(window.lessonSnapshot().lesson, none.lesson);
    EXPECT_TRUE(reports.empty());
}

// NOVA SIMULAÇÃO keeps the inputs as typed and clears only the old run's lines.
TEST_F(InflowViewTest, ANewSimulationKeepsTheInputsAndClearsTheOldRunsLines)
{
    typeFurrow("3");
    start();
    ticks(1000000);
    ASSERT_EQ(text("BalanceStatus"), "final");
    QTest::mouseClick(&find<QPushButton>("Button3"), Qt::LeftButton);
    const std::array<const char*, 6> typed{"3", "0,75", "0,005", "0,04", "0,1", "1"};
    for (std::size_t i = 0; i < kInflowParameters.size(); ++i)
        EXPECT_EQ(input(kInflowParameters[i].id).text().toStdString(), typed.at(i)) << kInflowParameters[i].key;
    EXPECT_EQ(text("BalanceStatus"), QString::fromUtf8("à espera do primeiro passo"));
    EXPECT_TRUE(text("BalanceSummary").contains(QString::fromUtf8("balanço hídrico após o primeiro passo")))
        << text("BalanceSummary").toStdString();
    EXPECT_TRUE(reports.empty());
}

// A balance is that of the run's inflow and advance. The default advance
// (p = 29, r = 0,87) needs far more than 1,5 L/s: ESCREVER p E r types the
// advance of 1,5 L/s, which the run did not have; a new run takes it; 5 L/s
// typed after it is not balanced against the advance of 1,5 L/s. Each time
// both windows say the same, and a new run brings the balance back.
TEST_F(InflowViewTest, ABalanceOfAnotherInflowOrAdvanceSaysSoInBothWindows)
{
    const auto says = [this](const char* what) {
        const QString line = QString::fromUtf8(what);
        EXPECT_TRUE(text("BalanceSummary").contains(line)) << text("BalanceSummary").toStdString();
        EXPECT_TRUE(text("BalanceReason").contains(line)) << text("BalanceReason").toStdString();
    };
    typeFurrow("1,5");
    start();
    ticks(1000000);
    ASSERT_TRUE(core.evaluation.balance()->inconsistent);
    EXPECT_TRUE(text("BalanceSummary").contains(QString::fromUtf8("o avanço digitado pede Q₀")));
    EXPECT_EQ(text("BalanceStatus"), "final");

    QTest::mouseClick(&find<QPushButton>("ApplyPrediction"), Qt::LeftButton);
    EXPECT_TRUE(text("InflowNeeded").contains("1,50 L/s")) << text("InflowNeeded").toStdString();
    EXPECT_FALSE(text("BalanceSummary").contains(QString::fromUtf8("o avanço digitado pede")));
    says("calculado para p = 29 e r = 0,87; reinicie para o novo avanço");
    EXPECT_EQ(text("BalanceStatus"), "final (desatualizado)");

    start();
    ticks(1000000);
    const WaterBalance ofOneAndAHalf = *core.evaluation.balance();
    ASSERT_TRUE(ofOneAndAHalf.applicationEfficiency);
    EXPECT_EQ(text("BalanceStatus"), "final");
    EXPECT_FALSE(text("BalanceSummary").contains("reinicie"));
    EXPECT_TRUE(text("BalanceReason").isEmpty());

    type(ParameterId::Q0, "5");
    EXPECT_EQ(*core.evaluation.balance(), ofOneAndAHalf);  // not against 5 L/s
    says("calculado para Q₀ = 1,5 L/s; reinicie para a nova vazão");
    type(ParameterId::Q0, "1,5");  // back to the run's: nothing to say
    EXPECT_FALSE(text("BalanceSummary").contains("reinicie"));
    type(ParameterId::Q0, "5");

    // A new run at 5 L/s: its own balance, worked out here for its applied volume.
    start();
    ticks(1000000);
    EXPECT_FALSE(text("BalanceSummary").contains("reinicie"));
    EXPECT_EQ(text("BalanceCurrent_0").toStdString(),
              decimalText(5 * 60 * core.state.Ti / 1000, 2, numberFormat()) + " m³");
    EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace tarvinel
