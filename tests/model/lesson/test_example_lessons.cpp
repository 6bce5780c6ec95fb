// SPDX-License-Identifier: GPL-3.0-or-later
// The example lessons that ship with the program: each reads, has a title
// and a two-line note, and runs headless from NOVA SIMULAÇÃO to the end of
// its recession without an error, under either decimal mark.
#include <algorithm>
#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/number_format.hpp"
#include "model/lesson/lesson_file.hpp"
#include "model/lesson/session.hpp"
#include "model/judging/water_balance.hpp"

namespace tarvinel {
namespace {

std::vector<std::filesystem::path> exampleFiles()
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(TARVINEL_EXAMPLE_LESSONS)) {
        if (entry.path().extension() == ".tarvinel") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(ExampleLessons, EachOpensAndRunsToItsEnd)
{
    const auto files = exampleFiles();
    ASSERT_EQ(files.size(), 11U);
    for (const NumberFormat format : {NumberFormat{U',', U'.'}, NumberFormat{U'.', U','}}) {
        numberFormat() = format;
        for (const auto& file : files) {
            SCOPED_TRACE(file.filename().string());
            const LessonDocument lesson = readLessonFile(file.string());
            EXPECT_FALSE(lesson.title.empty());
            EXPECT_EQ(std::count(lesson.note.begin(), lesson.note.end(), '\n'), 1) << "two lines";
            EXPECT_TRUE(lesson.notices.empty());
            HeadlessSession session;
            session.simulator.FormCreate();
            applyLesson(session.session, session.form, lesson.lesson);
            EXPECT_EQ(
                lessonOfBoxes(session.form, session.session.inflow(), session.session.management(), lesson.lesson.mode),
                lesson.lesson);
            session.simulator.Button1Click();
            // Every tick through the session, as the window runs them.
            int ticks = 0;
            while (session.form.timerEnabled() && ticks < 100000) {
                session.session.Timer1Timer();
                ++ticks;
            }
            EXPECT_FALSE(session.form.timerEnabled()) << "the run ends by itself";
            EXPECT_GE(session.state.Clock, session.state.Tr);
        }
    }
    numberFormat() = NumberFormat{};
}

// The lessons whose notes tell how their runs end, checked against them.
TEST(ExampleLessons, TheNotesTellTheRunsAsTheyEnd)
{
    numberFormat() = NumberFormat{U',', U'.'};
    const auto endOf = [](const char* name, Irrigation expectedMode) {
        const LessonDocument lesson = readLessonFile((std::filesystem::path(TARVINEL_EXAMPLE_LESSONS) / name).string());
        EXPECT_EQ(lesson.lesson.mode, expectedMode);
        HeadlessSession session;
        session.simulator.FormCreate();
        applyLesson(session.session, session.form, lesson.lesson);
        session.simulator.Button1Click();
        session.ticks(100000);
        return session.state.Tr;
    };
    EXPECT_NEAR(endOf("01-sulco-padrao.tarvinel", Irrigation::Furrow), 53.67, 0.01);
    EXPECT_NEAR(endOf("03-lamina-leve.tarvinel", Irrigation::Furrow), 30.37, 0.01);
    EXPECT_NEAR(endOf("02-faixa-mesmo-solo.tarvinel", Irrigation::Border), 55.89, 0.01);
    EXPECT_NEAR(endOf("04-lamina-pesada.tarvinel", Irrigation::Furrow), 118.37, 0.01);
    EXPECT_NEAR(endOf("06-solo-argiloso.tarvinel", Irrigation::Furrow), 363.95, 0.01);
    numberFormat() = NumberFormat{};
}

// The furrow at three inflow rates: the smallest cannot feed the advance the
// boxes hold, the middle one crawls to the tail and loses water below the
// roots, the largest runs much of it off the tail.
TEST(ExampleLessons, TheThreeInflowsShowTheTradeOff)
{
    numberFormat() = NumberFormat{U',', U'.'};
    struct End {
        std::optional<WaterBalance> balance;
        double Tr = 0;
    };
    const auto endOf = [](const char* name) {
        const LessonDocument lesson = readLessonFile((std::filesystem::path(TARVINEL_EXAMPLE_LESSONS) / name).string());
        HeadlessSession session;
        session.session.FormCreate();
        applyLesson(session.session, session.form, lesson.lesson);
        session.session.Button1Click();
        for (int i = 0; i < 100000 && session.form.timerEnabled(); ++i) session.session.Timer1Timer();
        return End{session.evaluation.balance(), session.state.Tr};
    };
    const End small = endOf("07-sulco-vazao-pequena.tarvinel");
    const End middle = endOf("08-sulco-vazao-media.tarvinel");
    const End large = endOf("09-sulco-vazao-grande.tarvinel");
    ASSERT_TRUE(small.balance && middle.balance && large.balance);
    EXPECT_FALSE(small.balance->tailwaterRatio) << "more infiltrates than 0,8 L/s applies: no runoff to show";
    ASSERT_TRUE(middle.balance->tailwaterRatio && large.balance->tailwaterRatio);
    EXPECT_LT(*middle.balance->tailwaterRatio, 0.1);
    EXPECT_GT(*large.balance->tailwaterRatio, 0.4);
    ASSERT_TRUE(middle.balance->deepPercolationRatio && large.balance->deepPercolationRatio);
    EXPECT_GT(*middle.balance->deepPercolationRatio, 3 * *large.balance->deepPercolationRatio);
    EXPECT_GT(middle.Tr, 2 * large.Tr) << "the slow advance makes a long irrigation";
    numberFormat() = NumberFormat{};
}

}  // namespace
}  // namespace tarvinel
