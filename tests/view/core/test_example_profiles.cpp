// SPDX-License-Identifier: GPL-3.0-or-later
// Every example lesson, run to the end of its recession, shows its whole
// depth profile in the painted chart: no point of it lies below the plot,
// however far below the required depth the head's water went.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "model/lesson/lesson_file.hpp"
#include "model/lesson/session.hpp"
#include "support/fixed_metrics.hpp"
#include "view/core/chart_layout.hpp"

namespace tarvinel {
namespace {

TEST(ExampleProfiles, EachLessonsProfileLiesInsideThePaintedChart)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(TARVINEL_EXAMPLE_LESSONS)) {
        if (entry.path().extension() == ".tarvinel") files.push_back(entry.path());
    }
    ASSERT_FALSE(files.empty());
    int deeperThanTheAxis = 0;
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const LessonDocument lesson = readLessonFile(file.string());
        HeadlessSession session;
        session.simulator.FormCreate();
        applyLesson(session.session, session.form, lesson.lesson);
        session.simulator.Button1Click();
        for (int ticks = 0; session.form.timerEnabled() && ticks < 100000; ++ticks) session.session.Timer1Timer();
        ASSERT_FALSE(session.form.timerEnabled()) << "the run ends by itself";

        const Chart& chart = session.chart;
        ChartLayout layout;
        layout.setFitDepth(true);
        layout.update(chart, 951, 390, test_support::FixedMetrics{});
        const ChartFrame& f = layout.frame();
        double deepest = 0;
        for (const ChartPoint& p : chart.Series2.points()) {
            if (p.x < chart.BottomAxis.Minimum() || p.x > chart.BottomAxis.Maximum()) continue;
            deepest = std::min(deepest, p.y);
            const int row = f.y.pixel(p.y);
            EXPECT_GE(row, f.plot.top) << "x = " << p.x;
            EXPECT_LE(row, f.plot.bottom()) << "x = " << p.x << ", " << p.y << " mm";
        }
        if (deepest < chart.LeftAxis.Minimum()) ++deeperThanTheAxis;
    }
    // The lessons of a generous inflow go deeper than the axis, so the
    // widening is what keeps them in view.
    EXPECT_GE(deeperThanTheAxis, 1);
}

}  // namespace
}  // namespace tarvinel
