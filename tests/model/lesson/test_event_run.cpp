// SPDX-License-Identifier: GPL-3.0-or-later
// The event of a lesson: its inputs read from the texts as typed, and the
// figures of the event run, against hand values and independent paths.
#include "model/lesson/event_run.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/number_format.hpp"

namespace tarvinel {
namespace {

using hydraulics::CutbackTrigger;
using hydraulics::IntakeConvention;
using hydraulics::Tail;

const NumberFormat kComma{U',', U'.'};

// The reference furrow of the engine as a lesson typed under a decimal
// comma, its cut-off given.
EventLesson referenceFurrow()
{
    EventLesson lesson;
    lesson.mode = Irrigation::Furrow;
    const auto set = [&](ParameterId id, const char* text) {
        lesson.parameters.at(static_cast<std::size_t>(id)) = text;
    };
    set(ParameterId::k, "5,5");
    set(ParameterId::a, "0,2");
    set(ParameterId::TIE, "0,348");
    set(ParameterId::p, "29");
    set(ParameterId::r, "0,87");
    set(ParameterId::L, "300");
    set(ParameterId::IRN, "25");
    set(ParameterId::v, "100");
    lesson.inflow.setText(ParameterId::Q0, "2");
    lesson.inflow.setText(ParameterId::spacing, "0,75");
    lesson.inflow.setText(ParameterId::S0, "0,005");
    lesson.inflow.setText(ParameterId::manning, "0,04");
    lesson.inflow.setText(ParameterId::bottomWidth, "0,1");
    lesson.inflow.setText(ParameterId::sideSlope, "1");
    lesson.management.setText(ParameterId::cutoff, "150");
    return lesson;
}

// Each management text alone: a word of its row, a number in range in the
// user's format, or empty, is taken; anything else is refused with a reason
// that names the input.
TEST(Management, EachTextIsTakenOrRefusedByName)
{
    struct Case {
        ParameterId id;
        const char* text;
        const char* problem;  // a piece of the reason; empty when taken
    };
    const std::vector<Case> cases{
        {ParameterId::engine, "power-law", ""},
        {ParameterId::engine, "zero-inertia", ""},
        {ParameterId::engine, "", ""},
        {ParameterId::engine, "Zero-Inertia",
         "engine: 'Zero-Inertia' não é uma opção (escreva power-law ou zero-inertia)"},
        {ParameterId::cutoff, "95,5", ""},
        {ParameterId::cutoff, "", ""},
        {ParameterId::cutoff, "95.5", "cutoff: '95.5' não é um número (escreva-o como 1,5)"},
        {ParameterId::cutoff, "0", "cutoff: o tempo de corte deve ser maior que zero"},
        {ParameterId::cutbackAt, "tail", ""},
        {ParameterId::cutbackAt, "40", ""},
        {ParameterId::cutbackAt, "cauda", "cutbackAt: 'cauda' não é um número (escreva-o como 1,5, ou tail)"},
        {ParameterId::cutbackAt, "-3", "cutbackAt: o tempo da redução deve ser maior que zero"},
        {ParameterId::cutbackRatio, "1", ""},
        {ParameterId::cutbackRatio, "0,4", ""},
        {ParameterId::cutbackRatio, "0", "cutbackRatio: a fração de Q₀ mantida deve ser maior que zero e no máximo 1"},
        {ParameterId::cutbackRatio, "1,2", "cutbackRatio: a fração de Q₀ mantida"},
        {ParameterId::surgeOn, "10", ""},
        {ParameterId::surgeOff, "0", "surgeOff: o tempo de um pulso deve ser maior que zero"},
        {ParameterId::tailEnd, "blocked", ""},
        {ParameterId::tailEnd, "fechado", "tailEnd: 'fechado' não é uma opção (escreva open ou blocked)"},
        {ParameterId::intakeWidth, "perimeter", ""},
        {ParameterId::intakeWidth, "tail", "intakeWidth: 'tail' não é uma opção (escreva spacing ou perimeter)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(parameter(c.id).key) + " = '" + c.text + "'");
        const std::string problem = managementProblem(c.id, c.text, kComma);
        if (std::string(c.problem).empty()) {
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        }
    }
}

// The texts together: the defaults, then every input given.
TEST(Management, TheTextsReadIntoTheEnginesChoices)
{
    ManagementTexts texts;
    ManagementReading reading = readManagement(texts, kComma);
    ASSERT_TRUE(reading.management) << reading.reason;
    EXPECT_EQ(reading.management->engine, EngineChoice::PowerLaw);
    EXPECT_FALSE(reading.management->cutoff);
    EXPECT_FALSE(reading.management->cutback);
    EXPECT_FALSE(reading.management->surge);
    EXPECT_EQ(reading.management->tail, Tail::Open);
    EXPECT_EQ(reading.management->intake, IntakeConvention::Spacing);

    texts.setText(ParameterId::engine, "zero-inertia");
    texts.setText(ParameterId::cutoff, "120,5");
    texts.setText(ParameterId::cutbackAt, "tail");
    texts.setText(ParameterId::cutbackRatio, "0,25");
    texts.setText(ParameterId::surgeOn, "15");
    texts.setText(ParameterId::surgeOff, "5");
    texts.setText(ParameterId::tailEnd, "blocked");
    texts.setText(ParameterId::intakeWidth, "perimeter");
    reading = readManagement(texts, kComma);
    ASSERT_TRUE(reading.management) << reading.reason;
    const Management& m = *reading.management;
    EXPECT_EQ(m.engine, EngineChoice::ZeroInertia);
    EXPECT_EQ(m.cutoff, 120.5);
    ASSERT_TRUE(m.cutback);
    EXPECT_EQ(m.cutback->trigger, CutbackTrigger::AtTailArrival);
    EXPECT_EQ(m.cutback->ratio, 0.25);
    ASSERT_TRUE(m.surge);
    EXPECT_EQ(m.surge->onTime, 15);
    EXPECT_EQ(m.surge->offTime, 5);
    EXPECT_EQ(m.tail, Tail::Blocked);
    EXPECT_EQ(m.intake, IntakeConvention::Perimeter);

    // A cutback at a time, its ratio left at the default.
    texts.setText(ParameterId::cutbackAt, "40");
    texts.setText(ParameterId::cutbackRatio, "");
    reading = readManagement(texts, kComma);
    ASSERT_TRUE(reading.management) << reading.reason;
    EXPECT_EQ(reading.management->cutback->trigger, CutbackTrigger::AtTime);
    EXPECT_EQ(reading.management->cutback->time, 40);
    EXPECT_EQ(reading.management->cutback->ratio, kDefaultCutbackRatio);

    // A surge needs both times.
    texts.setText(ParameterId::surgeOff, "");
    reading = readManagement(texts, kComma);
    EXPECT_FALSE(reading.management);
    EXPECT_NE(reading.reason.find("surgeOff: informe também"), std::string::npos) << reading.reason;
}

// The lesson read into the engine's inputs, or the first input that cannot
// be used, named.
TEST(EventInputsOfALesson, ReadTheTypedTextsOrNameWhatIsMissing)
{
    const EventInputsReading good = readEventInputs(referenceFurrow(), kComma);
    ASSERT_TRUE(good.inputs) << good.reason;
    const hydraulics::EventInputs& in = *good.inputs;
    const hydraulics::EventInputs reference = hydraulics::defaultFurrow();
    EXPECT_EQ(in.mode, hydraulics::Mode::Furrow);
    EXPECT_EQ(in.Q0, reference.Q0);
    EXPECT_EQ(in.spacing, reference.spacing);
    EXPECT_EQ(in.S0, reference.S0);
    EXPECT_EQ(in.manning, reference.manning);
    EXPECT_EQ(in.bottomWidth, reference.bottomWidth);
    EXPECT_EQ(in.sideSlope, reference.sideSlope);
    EXPECT_EQ(in.k, reference.k);
    EXPECT_EQ(in.a, reference.a);
    EXPECT_EQ(in.TIE, reference.TIE);
    EXPECT_EQ(in.L, reference.L);
    EXPECT_EQ(in.IRN, reference.IRN);
    EXPECT_EQ(in.cutoff, 150);
    EXPECT_FALSE(in.cutback);
    EXPECT_FALSE(in.surge);
    EXPECT_EQ(in.tail, Tail::Open);
    EXPECT_EQ(in.intake, IntakeConvention::Spacing);
    EXPECT_EQ(in.resolution.stationSpacing, 1);

    // The management carried over; a run of 120,5 m has a station every
    // 120.5 / 121 m, 0 and L among them.
    EventLesson managed = referenceFurrow();
    managed.parameters.at(static_cast<std::size_t>(ParameterId::L)) = "120,5";
    managed.management.setText(ParameterId::cutbackAt, "30");
    managed.management.setText(ParameterId::surgeOn, "10");
    managed.management.setText(ParameterId::surgeOff, "5");
    managed.management.setText(ParameterId::tailEnd, "blocked");
    managed.management.setText(ParameterId::intakeWidth, "perimeter");
    const EventInputsReading m = readEventInputs(managed, kComma);
    ASSERT_TRUE(m.inputs) << m.reason;
    EXPECT_EQ(m.inputs->L, 120.5);
    EXPECT_EQ(m.inputs->resolution.stationSpacing, 120.5 / 121);
    ASSERT_TRUE(m.inputs->cutback);
    EXPECT_EQ(m.inputs->cutback->time, 30);
    EXPECT_EQ(m.inputs->cutback->ratio, kDefaultCutbackRatio);
    ASSERT_TRUE(m.inputs->surge);
    EXPECT_EQ(m.inputs->surge->onTime, 10);
    EXPECT_EQ(m.inputs->tail, Tail::Blocked);
    EXPECT_EQ(m.inputs->intake, IntakeConvention::Perimeter);

    struct Case {
        const char* what;
        void (*change)(EventLesson&);
        const char* reason;
    };
    const std::vector<Case> cases{
        {"k not a number", [](EventLesson& l) { l.parameters[0] = "5.5"; }, "k: '5.5' não é um número"},
        {"Q0 missing", [](EventLesson& l) { l.inflow.setText(ParameterId::Q0, ""); }, "Q₀: o evento calculado precisa"},
        {"n refused", [](EventLesson& l) { l.inflow.setText(ParameterId::manning, "0"); }, "n: a rugosidade"},
        {"furrow without z", [](EventLesson& l) { l.inflow.setText(ParameterId::sideSlope, ""); }, "z: o evento"},
        {"a bad tail", [](EventLesson& l) { l.management.setText(ParameterId::tailEnd, "x"); }, "tailEnd: 'x'"},
        {"a beyond the engine", [](EventLesson& l) { l.parameters[1] = "1,5"; }, "o expoente a deve estar em [0, 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventLesson lesson = referenceFurrow();
        c.change(lesson);
        const EventInputsReading bad = readEventInputs(lesson, kComma);
        EXPECT_FALSE(bad.inputs);
        EXPECT_FALSE(bad.reason.empty());
        EXPECT_NE(bad.reason.find(c.reason), std::string::npos) << bad.reason;
        const EventRun run = runEvent(lesson, kComma);
        EXPECT_FALSE(run.ok);
        EXPECT_EQ(run.reason, bad.reason);
    }

    // A strip needs no furrow shape.
    EventLesson strip = referenceFurrow();
    strip.mode = Irrigation::Border;
    strip.inflow.setText(ParameterId::bottomWidth, "");
    strip.inflow.setText(ParameterId::sideSlope, "");
    const EventInputsReading stripReading = readEventInputs(strip, kComma);
    ASSERT_TRUE(stripReading.inputs) << stripReading.reason;
    EXPECT_EQ(stripReading.inputs->mode, hydraulics::Mode::Strip);
}

// Nothing infiltrates (k = TIE = 0): the final profile is dry, every depth
// figure 0, and all the water applied, Q0 Ti = 2 L/s for 60 min = 7.2 m3,
// either runs off an open tail (but for the film the recession leaves: TWR
// 1 within it, the water gone from the head and then from the run) or
// stays on the surface behind a blocked one (no runoff, no recession).
TEST(EventRun, WithoutInfiltrationAllTheWaterRunsOffOrStays)
{
    for (const char* tail : {"open", "blocked"}) {
        SCOPED_TRACE(tail);
        const bool open = std::string(tail) == "open";
        EventLesson lesson = referenceFurrow();
        lesson.parameters[0] = "0";
        lesson.parameters[2] = "0";
        lesson.management.setText(ParameterId::cutoff, "60");
        lesson.management.setText(ParameterId::tailEnd, tail);
        const EventRun run = runEvent(lesson, kComma);
        ASSERT_TRUE(run.ok) << run.reason;
        EXPECT_EQ(run.Ti, 60);
        EXPECT_EQ(run.result.ponded, !open);
        EXPECT_EQ(run.Tr.has_value(), open);
        if (open) {
            ASSERT_TRUE(run.Td);
            EXPECT_GT(*run.Td, run.Ti);
            EXPECT_GE(*run.Tr, *run.Td);
        }
        EXPECT_EQ(run.evaluation.meanDepth, 0.0);
        EXPECT_EQ(run.evaluation.adequacy, 0.0);
        EXPECT_EQ(run.evaluation.deficit, 25.0);
        const WaterBalance& b = run.waterBalance;
        EXPECT_NEAR(b.applied.value(), 7.2, 1e-9);
        EXPECT_EQ(b.infiltrated, 0.0);
        EXPECT_EQ(b.applicationEfficiency, 0.0);
        EXPECT_EQ(b.deepPercolationRatio, 0.0);
        const double surface = run.result.volumes.surface;
        EXPECT_NEAR(b.runoff.value() + surface, 7.2, 1e-3 * 7.2);
        if (open) {
            // What the recession leaves is the film below the wet depth of
            // 1 mm: at most A(1 mm) L = (0.1 0.001 + 0.001^2) 300 = 0.0303 m3.
            EXPECT_LE(surface, 0.0303);
            EXPECT_GE(b.tailwaterRatio.value(), 1 - 0.0303 / 7.2);
        } else {
            EXPECT_EQ(b.runoff, 0.0);
            EXPECT_EQ(b.tailwaterRatio, 0.0);
        }
    }
}

// The reference furrow: the evaluation is that of the chart's evaluation
// code on the engine's stations (whole metres on a 300 m run), Ti the
// cut-off, the advance time the tail arrival; the balance's infiltrated
// volume is the engine's own within the profile's resolution, and its
// runoff the engine's; the fit describes the computed advance.
TEST(EventRun, TheFiguresAreThoseOfTheFinalProfile)
{
    const EventRun run = runEvent(referenceFurrow(), kComma);
    ASSERT_TRUE(run.ok) << run.reason;
    const hydraulics::EventResult& r = run.result;
    ASSERT_TRUE(r.tailArrival);
    std::vector<ChartPoint> points;
    for (std::size_t i = 0; i < r.stations.size(); ++i) {
        ASSERT_EQ(r.stations[i], static_cast<double>(i));
        points.push_back({r.stations[i], -r.infiltrated[i]});
    }
    EXPECT_EQ(run.evaluation, evaluateProfile(points, EvaluationInputs{300, 25, 150, *r.tailArrival, true}));
    EXPECT_EQ(run.Ti, 150);
    EXPECT_EQ(run.Td, r.depletionTime);
    EXPECT_EQ(run.Tr, r.recessionEnd);

    const WaterBalance& b = run.waterBalance;
    EXPECT_EQ(b.applied, r.volumes.applied);
    EXPECT_EQ(b.runoff, r.volumes.runoff);
    EXPECT_NEAR(b.infiltrated.value(), r.volumes.infiltrated, 5e-3 * r.volumes.infiltrated);
    EXPECT_NEAR(b.applicationEfficiency.value() + b.deepPercolationRatio.value() + b.tailwaterRatio.value(), 1, 5e-3);

    ASSERT_TRUE(run.fittedAdvance.valid);
    EXPECT_GT(run.fittedAdvance.r, 0);
    EXPECT_LT(run.fittedAdvance.r, 1);
    // The fitted law puts the tail near the computed arrival.
    const double fittedArrival = std::pow(300 / run.fittedAdvance.p, 1 / run.fittedAdvance.r);
    EXPECT_NEAR(fittedArrival, *r.tailArrival, 0.1 * *r.tailArrival);
}

// With no cut-off typed, the one found waters every metre with IRN.
TEST(EventRun, TheSearchedCutoffMeetsTheRequirementEverywhere)
{
    EventLesson lesson = referenceFurrow();
    lesson.management.setText(ParameterId::cutoff, "");
    const EventRun run = runEvent(lesson, kComma);
    ASSERT_TRUE(run.ok) << run.reason;
    EXPECT_GT(run.result.cutoffSearchRuns, 1);
    EXPECT_EQ(run.Ti, run.result.cutoff);
    EXPECT_EQ(run.evaluation.adequacy, 1.0);
    EXPECT_GE(run.evaluation.lowQuarterDepth.value(), 25);
}

}  // namespace
}  // namespace tarvinel
