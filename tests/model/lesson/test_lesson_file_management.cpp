// SPDX-License-Identifier: GPL-3.0-or-later
// The management inputs in the lesson file: every row of the table round
// trips, an old file opens them at their defaults, a bad one is refused,
// and opening a lesson types them in the number format in force.
#include <gtest/gtest.h>
#include <string>

#include "core/number_format.hpp"
#include "model/lesson/lesson_file.hpp"
#include "model/lesson/session.hpp"

namespace tarvinel {
namespace {

class LessonFileManagement : public testing::Test {
protected:
    void TearDown() override { numberFormat() = NumberFormat{}; }
};

const char* const kOldLesson = R"({"format":"tarvinel-lesson","version":1,"title":"t","note":"n","mode":"Sulco",
 "parameters":{"k":5.5,"a":0.2,"TIE":0.348,"p":29,"r":0.87,"L":300,"IRN":25,"v":100,"Q0":2,"spacing":0.75}})";

// Every row of the table given a value of its own, off its default.
LessonValues everyRow()
{
    LessonValues values;
    values.mode = Irrigation::Border;
    double next = 0.125;
    for (const ParameterSpec& spec : kLessonParameters) {
        switch (spec.kind) {
        case ParameterKind::Simulation:
        case ParameterKind::Inflow:
            values[spec.id] = next;
            next = next * 3 + 0.1;
            break;
        case ParameterKind::Management: break;
        }
    }
    values.management.setText(ParameterId::engine, "zero-inertia");
    values.management.setText(ParameterId::cutoff, "95.5");
    values.management.setText(ParameterId::cutbackAt, "tail");
    values.management.setText(ParameterId::cutbackRatio, "0.4");
    values.management.setText(ParameterId::surgeOn, "12");
    values.management.setText(ParameterId::surgeOff, "7.25");
    values.management.setText(ParameterId::tailEnd, "blocked");
    values.management.setText(ParameterId::intakeWidth, "perimeter");
    return values;
}

TEST_F(LessonFileManagement, EveryRowOfTheTableRoundTrips)
{
    LessonDocument written;
    written.title = "Manejo";
    written.lesson = everyRow();
    for (const ParameterSpec& spec : kManagementParameters)
        ASSERT_NE(written.lesson.management.text(spec.id), spec.defaultText) << spec.key;
    const std::string json = lessonJson(written);
    // A number as a number, a word as a string.
    EXPECT_NE(json.find("\"cutoff\": 95.5"), std::string::npos) << json;
    EXPECT_NE(json.find("\"cutbackAt\": \"tail\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"tailEnd\": \"blocked\""), std::string::npos) << json;
    const LessonDocument read = parseLesson(json, "manejo.tarvinel");
    EXPECT_EQ(read, written);
    EXPECT_TRUE(read.notices.empty());

    // The defaults are left out of the file.
    LessonDocument plain;
    plain.lesson = defaultLesson();
    EXPECT_EQ(lessonJson(plain).find("engine"), std::string::npos);
}

TEST_F(LessonFileManagement, AnOldFileOpensTheManagementAtItsDefaults)
{
    const LessonDocument d = parseLesson(kOldLesson, "antiga.tarvinel");
    EXPECT_EQ(d.lesson.management, ManagementTexts{});
    EXPECT_TRUE(d.notices.empty());
    EXPECT_EQ(d.lesson[ParameterId::Q0], 2.0);
    EXPECT_FALSE(d.lesson[ParameterId::engine]);
}

TEST_F(LessonFileManagement, ABadValueIsRefusedNamingTheInputAndThePlace)
{
    struct Case {
        const char* member;
        const char* message;
    };
    const Case cases[] = {
        {R"("engine":"turbo")", "'/parameters/engine', engine: 'turbo' não é uma opção"},
        {R"("cutoff":-5)", "'/parameters/cutoff', cutoff: o tempo de corte deve ser maior que zero"},
        {R"("cutbackRatio":true)", "o valor de cutbackRatio em '/parameters/cutbackRatio' é true"},
        {R"("tailEnd":3)", "tailEnd: '3' não é uma opção"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        std::string text = kOldLesson;
        text.insert(text.rfind("}}"), std::string(",") + c.member);
        try {
            (void)parseLesson(text, "ruim.tarvinel");
            ADD_FAILURE() << "accepted";
        } catch (const LessonFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("ruim.tarvinel"), std::string::npos) << e.what();
        }
    }
}

// Opened under a decimal comma, a number is typed with a comma; saved back
// from the boxes it is the file's number again.
TEST_F(LessonFileManagement, OpeningTypesTheInputsInTheFormatInForceAndSavingReadsThemBack)
{
    numberFormat() = NumberFormat{U',', U'.'};
    HeadlessSession run;
    run.session.FormCreate();
    LessonValues values = defaultLesson();
    values.management = everyRow().management;
    applyLesson(run.session, run.form, values);
    EXPECT_EQ(run.session.management().text(ParameterId::cutoff), "95,5");
    EXPECT_EQ(run.session.management().text(ParameterId::surgeOff), "7,25");
    EXPECT_EQ(run.session.management().text(ParameterId::tailEnd), "blocked");

    const LessonValues saved =
        lessonOfBoxes(run.form, run.session.inflow(), run.session.management(), Irrigation::Furrow);
    EXPECT_EQ(saved.management, values.management);

    run.session.setManagementText(ParameterId::cutoff, "95.5");
    EXPECT_THROW((void)lessonOfBoxes(run.form, run.session.inflow(), run.session.management(), Irrigation::Furrow),
                 LessonFileError);
}

}  // namespace
}  // namespace tarvinel
