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
#include "model/lesson_file.hpp"
#include "model/session.hpp"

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
    ASSERT_EQ(files.size(), 6U);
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
            EXPECT_EQ(lessonOfBoxes(session.form, lesson.lesson.mode), lesson.lesson);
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
    EXPECT_NEAR(endOf("06-solo-argiloso.tarvinel", Irrigation::Furrow), 283.32, 0.01);
    numberFormat() = NumberFormat{};
}

}  // namespace
}  // namespace tarvinel
