// SPDX-License-Identifier: GPL-3.0-or-later
// The advance computed from the inflow, in the window: the choice and the
// event's inputs in the inflow window, typed and kept by the lesson.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/inflow_view.hpp"
#include "app/lesson_view.hpp"
#include "app/main_window.hpp"
#include "app/management_view.hpp"
#include "app/refused_text.hpp"
#include "core/number_format.hpp"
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

}  // namespace
}  // namespace tarvinel
