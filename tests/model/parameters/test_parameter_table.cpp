// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/parameters/parameter_table.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/simulator_fixture.hpp"

namespace tarvinel::testing {
namespace {

// The window as it is laid out: which box holds which parameter, what its
// label says and which field of the state it fills, written out by hand.
struct Row {
    const char* key;
    EditBox box;
    const char* label;
    double SimState::*field;
    double startUp;  // the value the default text gives under a decimal comma
};
constexpr std::array<Row, 8> kWindow{{
    {"k", EditBox::Edit4, "k", &SimState::k, 5.5},
    {"a", EditBox::Edit5, "a", &SimState::a, 0.2},
    {"TIE", EditBox::Edit6, "TIE", &SimState::TIE, 0.348},
    {"p", EditBox::Edit7, "p", &SimState::p, 29},
    {"r", EditBox::Edit1, "r", &SimState::r, 0.87},
    {"L", EditBox::Edit2, "L (m)", &SimState::L, 300},
    {"IRN", EditBox::Edit3, "IRN (mm)", &SimState::IRN, 25},
    {"v", EditBox::Edit8, "v (%)", &SimState::v, 100},
}};

TEST(LessonTable, EachParameterHasTheBoxLabelAndFieldOfTheWindow)
{
    ASSERT_EQ(kParameters.size(), kWindow.size());
    for (const Row& row : kWindow) {
        SCOPED_TRACE(row.key);
        const ParameterSpec* spec = parameterByKey(row.key);
        ASSERT_NE(spec, nullptr);
        EXPECT_EQ(spec->box, row.box);
        EXPECT_EQ(spec->label, row.label);
        EXPECT_EQ(spec->field, row.field);
        EXPECT_EQ(parameterInBox(row.box), spec);
        EXPECT_EQ(boxLabel(row.box), row.label);
        EXPECT_FALSE(spec->meaning.empty());
    }
    EXPECT_EQ(parameterByKey("K"), nullptr);  // ids are case-sensitive
    EXPECT_EQ(parameterByKey("Ti"), nullptr);
    EXPECT_EQ(parameterInBox(EditBox::Edit10), nullptr);
}

TEST(LessonTable, TheOutputBoxesShowTheClockAndThePhaseTimes)
{
    const std::array<std::pair<EditBox, const char*>, 4> outputs{{
        {EditBox::Edit9, "tempo (min)"},
        {EditBox::Edit10, "Ti (min)"},
        {EditBox::Edit11, "Tr"},
        {EditBox::Edit12, "Td"},
    }};
    for (const auto& [box, label] : outputs) {
        SCOPED_TRACE(label);
        EXPECT_EQ(boxLabel(box), label);
        EXPECT_FALSE(boxMeaning(box).empty());
    }
}

using LessonTest = SimulatorTest;

// The default texts and the fields agree: after the start-up the lesson
// holds the values the window's texts say.
TEST_F(LessonTest, TheDefaultTextsStartTheLessonAtTheWindowsValues)
{
    const Lesson lesson = lessonOf(s);
    EXPECT_EQ(lesson.mode, Irrigation::Furrow);
    for (const Row& row : kWindow) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(lesson[parameterByKey(row.key)->id], row.startUp);
        EXPECT_EQ(s.*row.field, row.startUp);
    }
}

// A text typed into a parameter's box reaches that parameter and no other.
TEST_F(LessonTest, ATextInABoxReachesItsOwnParameter)
{
    for (const Row& row : kWindow) {
        SCOPED_TRACE(row.key);
        const Lesson before = lessonOf(s);
        const std::string original = text(row.box);
        // A value the parameter can run with, differing from its default.
        const double changed = row.startUp * 1.5;
        set(row.box, std::to_string(static_cast<int>(changed)).c_str());
        sim.Timer1Timer();
        const Lesson after = lessonOf(s);
        for (const ParameterSpec& spec : kParameters) {
            if (spec.box == row.box) {
                EXPECT_EQ(after[spec.id], static_cast<int>(changed));
            } else {
                EXPECT_EQ(after[spec.id], before[spec.id]) << spec.key;
            }
        }
        set(row.box, original.c_str());
        newRun();
        sim.Button2Click();
        sim.Timer1Timer();
    }
}

}  // namespace
}  // namespace tarvinel::testing

namespace tarvinel::testing {
namespace {

// The six optional inflow inputs are rows of the same table, outside the
// main window's boxes and the state.
TEST(LessonTable, TheInflowInputsLiveInNoBoxAndNoField)
{
    const std::array<const char*, 6> keys{"Q0", "spacing", "S0", "manning", "bottomWidth", "sideSlope"};
    ASSERT_EQ(kInflowParameters.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        const ParameterSpec* spec = parameterByKey(keys[i]);
        ASSERT_NE(spec, nullptr);
        EXPECT_EQ(spec->kind, ParameterKind::Inflow);
        EXPECT_EQ(&kInflowParameters[i], &kInflowParameters[inflowIndex(spec->id)]);
        EXPECT_EQ(kInflowParameters[i].key, keys[i]);
        EXPECT_FALSE(spec->box);
        EXPECT_EQ(spec->field, nullptr);
        EXPECT_TRUE(spec->defaultText.empty());
        EXPECT_FALSE(spec->meaning.empty());
        EXPECT_FALSE(spec->unit.empty());
    }
    for (const ParameterSpec& spec : kParameters) EXPECT_EQ(spec.kind, ParameterKind::Simulation);
    EXPECT_EQ(kLessonParameters.size(), kParameters.size() + kInflowParameters.size() + kManagementParameters.size());
}

// The eight management inputs of an event come last, after the inflow
// inputs (so that every earlier id keeps its place), in no box and no field.
TEST(LessonTable, TheManagementInputsComeLastInNoBoxAndNoField)
{
    const std::array<const char*, 8> keys{"engine",  "cutoff",   "cutbackAt", "cutbackRatio",
                                          "surgeOn", "surgeOff", "tailEnd",   "intakeWidth"};
    const std::array<const char*, 8> defaults{"power-law", "", "", "", "", "", "open", "spacing"};
    ASSERT_EQ(kManagementParameters.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        const ParameterSpec* spec = parameterByKey(keys[i]);
        ASSERT_NE(spec, nullptr);
        EXPECT_EQ(spec->kind, ParameterKind::Management);
        EXPECT_EQ(static_cast<std::size_t>(spec->id), kParameterCount + kInflowParameterCount + i);
        EXPECT_EQ(managementIndex(spec->id), i);
        EXPECT_FALSE(spec->box);
        EXPECT_EQ(spec->field, nullptr);
        EXPECT_EQ(spec->defaultText, defaults[i]);
        EXPECT_FALSE(spec->meaning.empty());
        EXPECT_FALSE(spec->label.empty());
    }
}

}  // namespace
}  // namespace tarvinel::testing
