// SPDX-License-Identifier: GPL-3.0-or-later
// The batch driver's event: `set` of a management input and `simulate`,
// its keys, its stations, its volumes against hand values, and the example
// of docs/batch.md (the same furrow cut off too early, at the right time,
// too late and with a cutback).
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "batch/runner.hpp"
#include "batch/script.hpp"
#include "core/number_format.hpp"

namespace tarvinel {
namespace {

class EventBatchTest : public testing::Test {
protected:
    void SetUp() override { numberFormat() = NumberFormat{U',', U'.'}; }
    void TearDown() override { numberFormat() = NumberFormat{}; }

    // Runs the script after start-up; every line printed, as JSON.
    std::vector<QJsonObject> run(std::string_view text)
    {
        const Script script = parseScript(text);
        EXPECT_TRUE(script.problems.empty()) << (script.problems.empty() ? "" : script.problems[0].message);
        std::ostringstream out;
        BatchRunner runner(out);
        runner.start();
        runner.run(script.commands);
        std::vector<QJsonObject> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) {
            QJsonParseError error{};
            lines.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(line), &error).object());
            EXPECT_EQ(error.error, QJsonParseError::NoError) << line;
        }
        return lines;
    }
};

// The reference furrow cut off at 150 min (one literal: GCC 12 warns
// falsely, -Warray-bounds, about a chain of + on strings at -O1).
constexpr std::string_view kFurrowAt150 =
    "set Q0 2\nset spacing 0,75\nset S0 0,005\nset manning 0,04\nset bottomWidth 0,1\nset sideSlope 1\n"
    "set cutoff 150\nsimulate\nshow\n";

std::string readFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ParseScript, SetsAManagementInputAndSimulates)
{
    const Script script = parseScript("set engine zero-inertia\nset cutbackAt tail\nset cutoff\nsimulate\n");
    ASSERT_TRUE(script.problems.empty());
    const std::vector<ScriptCommand> expected{
        SetInputCommand{ParameterId::engine, "zero-inertia"},
        SetInputCommand{ParameterId::cutbackAt, "tail"},
        SetInputCommand{ParameterId::cutoff, ""},
        SimulateCommand{},
    };
    EXPECT_EQ(script.commands, expected);

    const Script bad = parseScript("simulate now\nset cutof 3\n");
    ASSERT_EQ(bad.problems.size(), 2u);
    EXPECT_NE(bad.problems[0].message.find("'simulate' takes nothing"), std::string::npos);
    EXPECT_NE(bad.problems[1].message.find("surgeOn, surgeOff, tailEnd or intakeWidth"), std::string::npos)
        << bad.problems[1].message;
}

// A text that cannot be used is typed all the same and says why, in
// Portuguese; an event that cannot be computed is only its reason.
TEST_F(EventBatchTest, ABadInputOrAMissingOneIsAReason)
{
    const auto lines =
        run("set Q0 2\nset spacing 0,75\nset S0 0,005\nset manning 0,04\nset bottomWidth 0,1\n"
            "set sideSlope 1\nset cutbackRatio 2\nset tailEnd aberto\nsimulate\n");
    ASSERT_EQ(lines.size(), 3u);
    const QJsonObject error = lines[0]["error"].toObject();
    EXPECT_EQ(error["kind"].toString(), "EInvalidInput");
    EXPECT_TRUE(error["message"].toString().startsWith("cutbackRatio: a fração de Q₀ mantida"))
        << error["message"].toString().toStdString();
    EXPECT_TRUE(lines[1]["error"].toObject()["message"].toString().contains("escreva open ou blocked"));
    const QJsonObject event = lines[2]["event"].toObject();
    EXPECT_EQ(event.keys(), QStringList{"reason"});
    EXPECT_TRUE(event["reason"].toString().startsWith("cutbackRatio:")) << event["reason"].toString().toStdString();

    const auto missing = run("set Q0 2\nsimulate\n");
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_TRUE(missing[0]["event"].toObject()["reason"].toString().startsWith("w: o evento calculado precisa"));
}

// The event line's keys; waterBalance and evaluation by the keys of show's;
// the advance and the profile at every metre from 0 to L; the volumes of
// Q0 = 2 L/s for 150 min, 18 m3, balanced.
TEST_F(EventBatchTest, TheEventByItsKeysStationsAndVolumes)
{
    const auto lines = run(kFurrowAt150);
    ASSERT_EQ(lines.size(), 2u);
    const QJsonObject event = lines[0]["event"].toObject();
    const QJsonObject show = lines[1];
    QStringList keys{"engine",        "cutoff",  "tailArrival",  "Ti",          "Td",      "Tr",
                     "ponded",        "advance", "recession",    "infiltrated", "outflow", "volumes",
                     "fittedAdvance", "note",    "waterBalance", "evaluation"};
    keys.sort();
    EXPECT_EQ(event.keys(), keys);
    EXPECT_EQ(event["engine"].toString(), "zero-inertia");
    EXPECT_EQ(event["cutoff"].toDouble(), 150);
    EXPECT_FALSE(event.contains("cutoffSearchRuns"));
    EXPECT_EQ(event["waterBalance"].toObject().keys(), show["waterBalance"].toObject().keys());
    EXPECT_EQ(event["evaluation"].toObject().keys(), show["evaluation"].toObject().keys());
    EXPECT_TRUE(event["evaluation"].toObject()["final"].toBool());

    const QJsonArray profile = event["infiltrated"].toArray();
    const QJsonArray advance = event["advance"].toArray();
    ASSERT_GE(profile.size(), 301);
    EXPECT_EQ(profile.first().toArray()[0].toDouble(), 0);
    EXPECT_EQ(profile.last().toArray()[0].toDouble(), 300);
    for (qsizetype i = 1; i < profile.size(); ++i) {
        const double step = profile[i].toArray()[0].toDouble() - profile[i - 1].toArray()[0].toDouble();
        ASSERT_GT(step, 0);
        ASSERT_LE(step, 1);
    }
    // The front reaches the tail: every station has its arrival, 0 at the head.
    ASSERT_EQ(advance.size(), profile.size());
    EXPECT_EQ(advance.first().toArray()[1].toDouble(), 0);
    EXPECT_EQ(advance.last().toArray()[0].toDouble(), 300);
    EXPECT_NEAR(advance.last().toArray()[1].toDouble(), event["tailArrival"].toDouble(), 1e-9);
    EXPECT_LE(event["Ti"].toDouble(), event["Td"].toDouble());
    EXPECT_LE(event["Td"].toDouble(), event["Tr"].toDouble());

    const QJsonObject v = event["volumes"].toObject();
    const double applied = v["applied"].toDouble();
    EXPECT_NEAR(applied, 2.0 * 150 * 60 / 1000, 1e-9);
    const double lost = applied - v["infiltrated"].toDouble() - v["runoff"].toDouble() - v["surface"].toDouble();
    EXPECT_NEAR(lost / applied, v["balanceError"].toDouble(), 1e-12);
    EXPECT_LT(std::abs(v["balanceError"].toDouble()), 1e-3);
    const QJsonObject balance = event["waterBalance"].toObject();
    EXPECT_EQ(balance["runoff"].toDouble(), v["runoff"].toDouble());
    EXPECT_GT(event["fittedAdvance"].toObject()["r"].toDouble(), 0);
    // The outflow starts once the front is at the tail.
    for (const QJsonValue point : event["outflow"].toArray()) {
        if (point.toArray()[1].toDouble() > 0) {
            EXPECT_GE(point.toArray()[0].toDouble(), event["tailArrival"].toDouble() - 1);
            break;
        }
    }
}

// The example of docs/batch.md: cut off at 60 min the tail is left short
// (adequacy below 1) and the water applied is Q0 60 min = 7.2 m3; the
// searched cut-off meets IRN everywhere; four hours run off more of the
// water than the right time; a cutback to 3/4 of Q0 at the tail arrival
// applies Q0 ta + 0.75 Q0 (Ti - ta) and runs off less than without it.
TEST_F(EventBatchTest, TheExampleCutsOffTooEarlyRightTooLateAndCutsBack)
{
    const auto lines = run(readFile(TARVINEL_EVENT_LESSON));
    ASSERT_EQ(lines.size(), 4u);
    std::vector<QJsonObject> events;
    for (const QJsonObject& line : lines) {
        events.push_back(line["event"].toObject());
        ASSERT_FALSE(events.back().contains("reason")) << events.back()["reason"].toString().toStdString();
    }
    const auto figure = [&](std::size_t i, const char* group, const char* key) {
        return events[i][group].toObject()[key].toDouble();
    };
    const QJsonObject &early = events[0], &right = events[1], &cutback = events[3];
    EXPECT_NEAR(figure(0, "volumes", "applied"), 7.2, 1e-9);
    EXPECT_LT(figure(0, "evaluation", "adequacy"), 1);
    EXPECT_GT(figure(0, "evaluation", "deficit"), 0);
    EXPECT_FALSE(early.contains("cutoffSearchRuns"));

    EXPECT_GE(right["cutoffSearchRuns"].toInt(), 2);
    EXPECT_GT(right["cutoff"].toDouble(), 60);
    EXPECT_LT(right["cutoff"].toDouble(), 240);
    EXPECT_EQ(figure(1, "evaluation", "adequacy"), 1);
    EXPECT_NEAR(figure(1, "volumes", "applied"), 2 * right["cutoff"].toDouble() * 60 / 1000, 1e-9);

    EXPECT_NEAR(figure(2, "volumes", "applied"), 28.8, 1e-9);
    EXPECT_GT(figure(2, "waterBalance", "tailwaterRatio"), figure(1, "waterBalance", "tailwaterRatio"));
    EXPECT_LT(figure(2, "waterBalance", "applicationEfficiency"), figure(1, "waterBalance", "applicationEfficiency"));

    EXPECT_EQ(figure(3, "evaluation", "adequacy"), 1);
    const double ta = cutback["tailArrival"].toDouble();
    const double ti = cutback["cutoff"].toDouble();
    const double expected = (2 * ta + 0.75 * 2 * (ti - ta)) * 60 / 1000;
    EXPECT_NEAR(figure(3, "volumes", "applied"), expected, 5e-3 * expected);
    EXPECT_LT(figure(3, "waterBalance", "tailwaterRatio"), figure(1, "waterBalance", "tailwaterRatio"));
}

// With engine zero-inertia, INICIAR, wait and show animate the event: 360
// periods at v = 100 are 360 / 12 = 30 min, the snapshot of minute 30;
// water applied so far Q0 30 min = 3.6 m3; at the end the volumes are
// simulate's; the typed advance's run never started; NOVA SIMULAÇÃO forgets
// the event. With the default engine show carries no event.
TEST_F(EventBatchTest, WithZeroInertiaTheClockAnimatesTheEvent)
{
    const auto lines =
        run("set Q0 2\nset spacing 0,75\nset S0 0,005\nset manning 0,04\nset bottomWidth 0,1\n"
            "set sideSlope 1\nset cutoff 150\nshow\nset engine zero-inertia\nclick INICIAR\nwait 360\n"
            "show\nwait 1000000\nshow\nsimulate\nclick NOVA SIMULAÇÃO\nshow\n");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_FALSE(lines[0].contains("event"));
    const QJsonObject at30 = lines[1]["event"].toObject();
    EXPECT_NEAR(at30["Clock"].toDouble(), 30, 1e-9);
    EXPECT_EQ(at30["time"].toDouble(), 30);
    EXPECT_FALSE(at30["ended"].toBool());
    EXPECT_NEAR(at30["volumes"].toObject()["applied"].toDouble(), 3.6, 1e-9);
    EXPECT_GT(at30["front"].toDouble(), 0);
    EXPECT_LT(at30["front"].toDouble(), 300);
    EXPECT_EQ(at30["depth"].toArray().size(), at30["infiltrated"].toArray().size());
    EXPECT_EQ(lines[1]["state"].toObject()["Clock"].toDouble(), lines[0]["state"].toObject()["Clock"].toDouble());
    EXPECT_TRUE(lines[1].contains("evaluation"));
    // The boxes and the chart show the event as the window's do, so that a
    // picture saved now is of the event: the clock, the cut-off, and the
    // snapshot of minute 30 (the water on the surface in mm, to scale, and
    // the infiltrated depth below the ground line at every station).
    const QJsonObject boxes = lines[1]["boxes"].toObject();
    EXPECT_EQ(boxes["tempo"].toString(), QStringLiteral("30"));
    EXPECT_EQ(boxes["Ti"].toString(), QStringLiteral("150"));
    const QJsonArray series = lines[1]["series"].toArray();
    const QJsonArray infiltrated30 = at30["infiltrated"].toArray();
    const QJsonArray below = series[1].toArray();
    ASSERT_EQ(below.size(), infiltrated30.size());
    for (qsizetype i = 0; i < below.size(); ++i)
        EXPECT_NEAR(below[i].toArray()[1].toDouble(), -infiltrated30[i].toArray()[1].toDouble(), 1e-6);
    const QJsonArray surface = series[0].toArray();
    ASSERT_FALSE(surface.isEmpty());
    // The front is where the water is 1 mm deep; a thinner film runs a
    // few cells (2 m each) ahead of it.
    for (const QJsonValue point : surface) {
        EXPECT_GT(point.toArray()[1].toDouble(), 0);
        EXPECT_LE(point.toArray()[0].toDouble(), at30["front"].toDouble() + 6);
    }

    const QJsonObject end = lines[2]["event"].toObject();
    const QJsonObject simulated = lines[3]["event"].toObject();
    EXPECT_TRUE(end["ended"].toBool());
    EXPECT_EQ(end["Ti"].toDouble(), 150);
    EXPECT_EQ(end["Tr"].toDouble(), simulated["Tr"].toDouble());
    EXPECT_EQ(end["volumes"].toObject()["runoff"].toDouble(), simulated["volumes"].toObject()["runoff"].toDouble());
    // The snapshots hold single precision.
    const QJsonArray shown = end["infiltrated"].toArray();
    const QJsonArray final = simulated["infiltrated"].toArray();
    ASSERT_EQ(shown.size(), final.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].toArray()[0].toDouble(), final[i].toArray()[0].toDouble());
        EXPECT_NEAR(shown[i].toArray()[1].toDouble(), final[i].toArray()[1].toDouble(), 1e-4);
    }
    EXPECT_FALSE(lines[4].contains("event"));
}

// `save FILE.tarvinel` keeps the management inputs and `open` types them
// back: the cut-off saved, 90,5 min, is the one simulated after another was
// typed in between.
TEST_F(EventBatchTest, TheLessonFileKeepsTheManagementInputs)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("tarvinel-event-" + std::to_string(::getpid()) + ".tarvinel");
    const std::string script =
        "set Q0 2\nset spacing 0,75\nset S0 0,005\nset manning 0,04\nset bottomWidth 0,1\n"
        "set sideSlope 1\nset cutoff 90,5\nsave " +
        file.string() + "\nset cutoff 30\nopen " + file.string() + "\nsimulate\n";
    const auto lines = run(script);
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"].toObject()["cutoff"].toDouble(), 90.5);
}

}  // namespace
}  // namespace tarvinel
