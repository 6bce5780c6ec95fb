// SPDX-License-Identifier: GPL-3.0-or-later
// The advance computed from the inflow, in the window: the choice and the
// event's inputs in the inflow window, typed and kept by the lesson.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "model/judging/kept_shelf.hpp"
#include "app/inflow_view.hpp"
#include "app/lesson_view.hpp"
#include "app/main_window.hpp"
#include "app/management_view.hpp"
#include "app/refused_text.hpp"
#include "app/event_view.hpp"
#include "view/qt/diagram_widget.hpp"
#include "view/qt/evaluation_panel_widget.hpp"
#include "core/number_format.hpp"
#include "model/run/chart.hpp"
#include "model/water/inflow.hpp"
#include "model/lesson/lesson_file.hpp"
#include "support/named_child.hpp"
#include "support/window_test.hpp"

namespace tarvinel {
namespace {

class EventViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        numberFormat() = NumberFormat{U',', U'.'};
        window.create();
        window.show();
    }
    void TearDown() override { numberFormat() = NumberFormat{}; }

    template <class W>
    W& find(const char* name)
    {
        return test_support::namedChild<W>(window, name);
    }
    ManagementView& management() { return window.inflowView().management(); }
    void type(QLineEdit& edit, const char* text)
    {
        edit.clear();
        QTest::keyClicks(&edit, QString::fromUtf8(text));
    }
    void typeInflow(ParameterId id, const char* text) { type(window.inflowView().input(id), text); }
    const std::string& managed(ParameterId id) { return core.management.text(id); }

    test_support::CommaFormat comma;
    SimulationCore core;
    std::vector<std::string> reports;
    MainWindow window{core, [this](const std::exception& e) { reports.emplace_back(e.what()); }};
};

// The choice and the inputs typed reach the session and mark the lesson
// changed; a refused text is tinted with its reason; the lesson saved and
// opened again shows them as typed, and a lesson without them the defaults.
TEST_F(EventViewTest, TheManagementInputsAreTypedAndKeptByTheLesson)
{
    EXPECT_TRUE(management().typedChoice().isChecked());
    EXPECT_EQ(managed(ParameterId::engine), "power-law");
    EXPECT_FALSE(window.lessonView().modified());
    EXPECT_EQ(management().input(ParameterId::cutoff).placeholderText(),
              QString::fromUtf8("até a lâmina requerida no pé"));
    EXPECT_TRUE(management().input(ParameterId::surgeOn).toolTip().contains(QStringLiteral("relógio")));

    QTest::mouseClick(&management().inflowChoice(), Qt::LeftButton);
    EXPECT_EQ(managed(ParameterId::engine), "zero-inertia");
    EXPECT_TRUE(window.lessonView().modified());
    type(management().input(ParameterId::cutoff), "150");
    type(management().input(ParameterId::cutbackAt), "tail");
    type(management().input(ParameterId::cutbackRatio), "0,6");
    type(management().input(ParameterId::surgeOn), "abc");
    QComboBox& tail = management().choice(ParameterId::tailEnd);
    tail.setCurrentIndex(tail.findData(QStringLiteral("blocked")));
    EXPECT_EQ(managed(ParameterId::cutoff), "150");
    EXPECT_EQ(managed(ParameterId::cutbackAt), "tail");
    EXPECT_EQ(managed(ParameterId::cutbackRatio), "0,6");
    EXPECT_EQ(managed(ParameterId::tailEnd), "blocked");

    // "abc" is refused, tinted, its reason in the tooltip.
    QLineEdit& surge = management().input(ParameterId::surgeOn);
    EXPECT_EQ(surge.palette().color(QPalette::Base), RefusedBoxMarks::kTint);
    EXPECT_EQ(surge.toolTip().toStdString(), managementProblem(ParameterId::surgeOn, "abc", numberFormat()));
    // A surge with its on-time alone is refused below the boxes.
    type(surge, "10");
    EXPECT_NE(surge.palette().color(QPalette::Base), RefusedBoxMarks::kTint);
    EXPECT_FALSE(find<QLabel>("ManagementReason").text().isEmpty());
    type(management().input(ParameterId::surgeOff), "5");
    EXPECT_TRUE(find<QLabel>("ManagementReason").text().isEmpty());

    const LessonDocument saved = window.lessonSnapshot();
    LessonDocument plain;
    plain.lesson = defaultLesson();
    ASSERT_TRUE(window.openLesson(plain));
    EXPECT_TRUE(management().typedChoice().isChecked());
    EXPECT_EQ(managed(ParameterId::engine), "power-law");
    EXPECT_TRUE(management().input(ParameterId::cutoff).text().isEmpty());
    EXPECT_TRUE(managed(ParameterId::cutoff).empty());
    EXPECT_EQ(tail.currentData().toString(), QStringLiteral("open"));

    ASSERT_TRUE(window.openLesson(saved));
    EXPECT_TRUE(management().inflowChoice().isChecked());
    EXPECT_EQ(management().input(ParameterId::cutoff).text(), QStringLiteral("150"));
    EXPECT_EQ(management().input(ParameterId::cutbackAt).text(), QStringLiteral("tail"));
    EXPECT_EQ(management().input(ParameterId::cutbackRatio).text(), QStringLiteral("0,6"));
    EXPECT_EQ(management().input(ParameterId::surgeOn).text(), QStringLiteral("10"));
    EXPECT_EQ(management().input(ParameterId::surgeOff).text(), QStringLiteral("5"));
    EXPECT_EQ(tail.currentData().toString(), QStringLiteral("blocked"));
    EXPECT_EQ(management().choice(ParameterId::intakeWidth).currentData().toString(), QStringLiteral("spacing"));
    EXPECT_EQ(window.lessonSnapshot().lesson, saved.lesson);
    EXPECT_TRUE(reports.empty());
}

// The reference furrow (2 L/s, b = 0,1 m, z = 1, w = 0,75 m, S0 = 0,005,
// n = 0,04) on the window's default soil, cut off at 150 min, animated by
// the timer to its end: the time boxes hold the event's Ti, Td and Tr, the
// clock box its end, and the chart the event's last snapshot with the
// required depth line at IRN = 25 mm.
TEST_F(EventViewTest, INICIARComputesTheEventAndAnimatesItToItsEnd)
{
    typeInflow(ParameterId::Q0, "2");
    typeInflow(ParameterId::spacing, "0,75");
    typeInflow(ParameterId::S0, "0,005");
    typeInflow(ParameterId::manning, "0,04");
    typeInflow(ParameterId::bottomWidth, "0,1");
    typeInflow(ParameterId::sideSlope, "1");
    QTest::mouseClick(&management().inflowChoice(), Qt::LeftButton);
    type(management().input(ParameterId::cutoff), "150");

    QTest::mouseClick(&find<QPushButton>("Button1"), Qt::LeftButton);
    window.eventView().waitForComputation();
    const EventRun* run = window.eventView().animation().run();
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(run->ok) << run->reason;
    ASSERT_TRUE(window.timerEnabled());
    window.timer().stop();  // the test runs the periods itself
    // PARAR stops it, INICIAR goes on from there.
    window.runTick();
    const double stoppedAt = window.eventView().animation().clock();
    QTest::mouseClick(&find<QPushButton>("Button2"), Qt::LeftButton);
    EXPECT_FALSE(window.eventView().animation().running());
    QTest::mouseClick(&find<QPushButton>("Button1"), Qt::LeftButton);
    EXPECT_EQ(window.eventView().animation().run(), run);
    EXPECT_EQ(window.eventView().animation().clock(), stoppedAt);
    window.timer().stop();
    for (int i = 0; i < 100000 && window.eventView().animation().running(); ++i) window.runTick();
    EXPECT_TRUE(window.eventView().animation().ended());
    EXPECT_FALSE(window.timerEnabled());

    const auto box = [this](const char* name) {
        return readBoxNumber(find<QLineEdit>(name).text().toStdString(), numberFormat());
    };
    EXPECT_EQ(box("Edit10"), 150.0);  // Ti, the cut-off typed
    ASSERT_TRUE(run->result.depletionTime && run->result.recessionEnd);
    // Td and Tr, as the box's 15 significant digits hold them.
    EXPECT_NEAR(box("Edit12").value_or(-1), *run->result.depletionTime, 1e-12 * *run->result.depletionTime);
    EXPECT_NEAR(box("Edit11").value_or(-1), *run->result.recessionEnd, 1e-12 * *run->result.recessionEnd);
    EXPECT_EQ(box("Edit9"), std::round(run->result.endTime));  // the clock at the end

    // The chart: the last snapshot's infiltrated depths, station by station,
    // below the ground line; no water left on the surface; IRN drawn.
    const hydraulics::Snapshots& snaps = run->result.snapshots;
    const std::size_t last = snaps.frameCount() - 1;
    const auto profile = core.chart.Series2.points();
    ASSERT_EQ(profile.size(), run->result.stations.size());
    for (std::size_t i = 0; i < profile.size(); ++i) {
        EXPECT_EQ(profile[i].x, run->result.stations[i]);
        EXPECT_EQ(profile[i].y, -static_cast<double>(snaps.infiltrated[last * snaps.stationCount + i]));
    }
    EXPECT_EQ(core.chart.Series1.Count(), 0u);
    ASSERT_EQ(core.chart.Series3.Count(), 2u);
    EXPECT_EQ(core.chart.Series3.points()[0].y, -25.0);
    EXPECT_EQ(core.chart.Series3.points()[1].x, 300.0);
    EXPECT_TRUE(reports.empty());

    // The diagram draws the computed fronts with the event's phase times, and
    // the panel judges the event's final profile.
    auto& diagram = find<DiagramWidget>("AdvanceRecessionDiagram");
    ASSERT_TRUE(diagram.input().computed.has_value());
    EXPECT_EQ(diagram.input().computed->advance, run->result.advance);
    EXPECT_EQ(diagram.input().computed->recession, run->result.recession);
    (void)diagram.grab();  // painted, laid out
    const DiagramGeometry& drawn = diagram.layout().geometry();
    EXPECT_GT(drawn.advance.pieceCount(), 0u);
    EXPECT_GT(drawn.recession.pieceCount(), 0u);
    EXPECT_FALSE(drawn.water.empty());
    ASSERT_EQ(drawn.phases.size(), 3u);
    EXPECT_EQ(drawn.phases[0].time, 150.0);
    EXPECT_EQ(drawn.phases[2].time, *run->result.recessionEnd);
    const EvaluationPanelContent& judged = find<EvaluationPanelWidget>("EvaluationPanel").content();
    EXPECT_TRUE(judged.final);
    EXPECT_EQ(judged.current, run->evaluation.values());

    // The tail's hydrograph, a row a minute; the fitted p and r written into
    // their boxes by the button and put back by DESFAZER.
    EXPECT_EQ(find<QTableWidget>("EventOutflow").rowCount(), static_cast<int>(run->result.outflow.size()));
    ASSERT_TRUE(run->fittedAdvance.valid);
    QTest::mouseClick(&find<QPushButton>("EventApplyFit"), Qt::LeftButton);
    EXPECT_NEAR(box("Edit7").value_or(0), run->fittedAdvance.p, 1e-3 * run->fittedAdvance.p);
    EXPECT_NEAR(box("Edit1").value_or(0), run->fittedAdvance.r, 1e-3 * run->fittedAdvance.r);
    QTest::mouseClick(&find<QPushButton>("EventUndoFit"), Qt::LeftButton);
    EXPECT_EQ(find<QLineEdit>("Edit7").text(), QStringLiteral("29"));
    EXPECT_EQ(find<QLineEdit>("Edit1").text(), QStringLiteral("0,87"));

    // FIXAR PARA COMPARAR keeps the event among the runs kept side by side,
    // where the next run of either way is drawn beside it: its final
    // profile, as the chart showed it, and its fronts.
    auto& keep = find<QPushButton>("KeepRunButton");
    ASSERT_TRUE(keep.isEnabled());
    QTest::mouseClick(&keep, Qt::LeftButton);
    ASSERT_EQ(core.shelf.runs().size(), 1u);
    const ShelvedRun& shelved = core.shelf.runs().front();
    EXPECT_EQ(shelved.kind, ShelvedKind::Event);
    ASSERT_FALSE(shelved.infiltrated.empty());
    EXPECT_EQ(shelved.infiltrated.back().first, 300.0);
    EXPECT_NEAR(shelved.infiltrated.back().second, -profile.back().y, 1e-3);
    EXPECT_EQ(core.evaluation.kept(), nullptr);  // the typed advance's slot is left as it was
    EXPECT_TRUE(reports.empty());

    // NOVA SIMULAÇÃO forgets the event, not the run kept.
    QTest::mouseClick(&find<QPushButton>("Button3"), Qt::LeftButton);
    EXPECT_FALSE(window.eventView().active());
    EXPECT_EQ(core.shelf.runs().size(), 1u);
}

// A run of the typed advance kept for comparison stays beside the event:
// its numbers in the panel's second column, its fronts in the diagram;
// FIXAR PARA COMPARAR, LIMPAR meanwhile, clears it as before.
TEST_F(EventViewTest, ARunOfTheTypedAdvanceKeptStaysBesideTheEvent)
{
    typeInflow(ParameterId::Q0, "2");
    typeInflow(ParameterId::spacing, "0,75");
    typeInflow(ParameterId::S0, "0,005");
    typeInflow(ParameterId::manning, "0,04");
    typeInflow(ParameterId::bottomWidth, "0,1");
    typeInflow(ParameterId::sideSlope, "1");
    type(management().input(ParameterId::cutoff), "150");
    QTest::mouseClick(&find<QPushButton>("Button1"), Qt::LeftButton);
    window.timer().stop();
    for (int i = 0; i < 100; ++i) window.runTick();
    auto& keep = find<QPushButton>("KeepRunButton");
    QTest::mouseClick(&keep, Qt::LeftButton);
    ASSERT_NE(core.evaluation.kept(), nullptr);

    QTest::mouseClick(&management().inflowChoice(), Qt::LeftButton);
    QTest::mouseClick(&find<QPushButton>("Button1"), Qt::LeftButton);
    window.eventView().waitForComputation();
    ASSERT_TRUE(window.eventView().animation().run() != nullptr && window.eventView().animation().run()->ok);
    window.timer().stop();
    for (int i = 0; i < 100000 && window.eventView().animation().running(); ++i) window.runTick();
    EXPECT_TRUE(find<EvaluationPanelWidget>("EvaluationPanel").content().kept.has_value());
    EXPECT_TRUE(find<DiagramWidget>("AdvanceRecessionDiagram").input().kept.has_value());
    EXPECT_TRUE(find<DiagramWidget>("AdvanceRecessionDiagram").input().computed.has_value());

    QTest::mouseClick(&keep, Qt::LeftButton);
    EXPECT_EQ(core.evaluation.kept(), nullptr);
    EXPECT_TRUE(core.shelf.runs().empty());
    // The event is still what the panel and the diagram show.
    EXPECT_FALSE(find<EvaluationPanelWidget>("EvaluationPanel").content().kept.has_value());
    EXPECT_TRUE(find<DiagramWidget>("AdvanceRecessionDiagram").input().computed.has_value());
    EXPECT_EQ(keep.text(), QStringLiteral("FIXAR PARA COMPARAR"));
    EXPECT_TRUE(reports.empty());
}

// An event that cannot be computed says why, in Portuguese, and nothing runs.
TEST_F(EventViewTest, AnEventWithoutItsInflowIsReportedWithItsReason)
{
    QTest::mouseClick(&management().inflowChoice(), Qt::LeftButton);
    QTest::mouseClick(&find<QPushButton>("Button1"), Qt::LeftButton);
    window.eventView().waitForComputation();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("Q₀"), std::string::npos) << reports[0];
    EXPECT_FALSE(window.timerEnabled());
    EXPECT_FALSE(window.eventView().active());
}

}  // namespace
}  // namespace tarvinel
