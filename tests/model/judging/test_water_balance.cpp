// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/judging/water_balance.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <string>

#include "model/water/inflow.hpp"
#include "model/lesson/session.hpp"

namespace tarvinel {
namespace {

constexpr NumberFormat kComma{U',', U'.'};

ProfileFigures judged(double meanDepth, double deepPercolation, bool final)
{
    ProfileFigures f;
    f.stations = 300;
    f.final = final;
    f.meanDepth = meanDepth;
    f.deepPercolation = deepPercolation;
    return f;
}

// By hand, for a run of L = 300 m watered w = 0.75 m wide (225 m2) with
// Q0 = 2 L/s cut off at Ti = 60 min: V_in = 2 * 60 * 60 / 1000 = 7.2 m3.
TEST(WaterBalance, HandWorkedCases)
{
    struct Case {
        const char* name;
        ProfileFigures figures;
        double clock;
        bool ended;
        // Expected, m3 and fractions; NAN where the value must be empty.
        double applied, infiltrated, stored, deep, notInfiltrated, runoff, Ea, DPR, TWR;
        bool inconsistent;
    };
    const double none = NAN;
    const Case cases[] = {
        // Z = 30 mm: 30 * 225 / 1000 = 6.75 m3; DP = 5 mm: 1.125 m3; stored
        // 5.625; runoff 7.2 - 6.75 = 0.45; Ea = 5.625 / 7.2 = 0.78125,
        // DPR = 0.15625, TWR = 0.0625.
        {"at the end of the run", judged(30, 5, true), 70, true, 7.2, 6.75, 5.625, 1.125, 0.45, 0.45, 0.78125, 0.15625,
         0.0625, false},
        // At minute 30, before the cut-off: 3.6 m3 applied; Z = 10 mm is
        // 2.25 m3, none deeper than IRN; 1.35 m3 on the surface or run off.
        {"during the run", judged(10, 0, false), 30, false, 3.6, 2.25, 2.25, 0, 1.35, none, 0.625, 0, none, false},
        // Past the cut-off the inflow stops counting: still 7.2 m3.
        {"after the cut-off", judged(20, 0, false), 65, false, 7.2, 4.5, 4.5, 0, 2.7, none, 0.625, 0, none, false},
        // Z = 40 mm is 9 m3, more than the 7.2 applied: no runoff, no ratios.
        {"more infiltrated than applied", judged(40, 12, true), 70, true, 7.2, 9, 6.3, 2.7, none, none, none, none,
         none, true},
        // No figures yet (no station judged): the applied volume only.
        {"no figures", ProfileFigures{}, 30, false, 3.6, none, none, none, none, none, none, none, none, false},
    };
    const auto expectValue = [](const std::optional<double>& got, double want, const char* what) {
        if (std::isnan(want)) {
            EXPECT_FALSE(got) << what << " = " << *got;
        } else {
            ASSERT_TRUE(got) << what;
            EXPECT_NEAR(*got, want, 1e-14) << what;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WaterBalance b = waterBalance(c.figures, {300, 60, c.clock, c.ended, 2, 0.75}, 2.5, kComma);
        EXPECT_EQ(b.final, c.ended);
        expectValue(b.applied, c.applied, "applied");
        expectValue(b.infiltrated, c.infiltrated, "infiltrated");
        expectValue(b.stored, c.stored, "stored");
        expectValue(b.deepPercolation, c.deep, "deepPercolation");
        expectValue(b.notInfiltrated, c.notInfiltrated, "notInfiltrated");
        expectValue(b.runoff, c.runoff, "runoff");
        expectValue(b.applicationEfficiency, c.Ea, "Ea");
        expectValue(b.deepPercolationRatio, c.DPR, "DPR");
        expectValue(b.tailwaterRatio, c.TWR, "TWR");
        EXPECT_EQ(b.inconsistent, c.inconsistent);
        EXPECT_EQ(b.balancingInflow, 2.5);
        if (c.inconsistent) {
            EXPECT_NE(b.reason.find("excede o volume aplicado (7,20 m³)"), std::string::npos) << b.reason;
            EXPECT_NE(b.reason.find("2,50 L/s"), std::string::npos) << b.reason;
        } else {
            EXPECT_TRUE(b.reason.empty()) << b.reason;
        }
    }
}

// Stored, deep percolation and runoff share out the applied water: the
// three ratios add up to 1, whatever the numbers.
TEST(WaterBalance, TheRatiosCloseToOne)
{
    const double depths[][2] = {{27.772903052325375, 2.772903052325395}, {25.1, 0}, {3.3e-3, 1e-4}, {61.5, 36.5}};
    for (const auto& [mean, deep] : depths) {
        for (const double Q0 : {0.37, 1.5, 2.9, 13.0}) {
            const WaterBalance b = waterBalance(judged(mean, deep, true),
                                                {287.5, 47.5035223695729, 53.67, true, Q0, 0.9}, std::nullopt, kComma);
            if (b.inconsistent) continue;
            ASSERT_TRUE(b.tailwaterRatio);
            EXPECT_NEAR(*b.applicationEfficiency + *b.deepPercolationRatio + *b.tailwaterRatio, 1.0, 1e-12);
            EXPECT_NEAR(*b.stored + *b.deepPercolation + *b.runoff, *b.applied, 1e-12 * *b.applied);
        }
    }
}

TEST(InflowInputs, ReadTextsInTheUsersNumberFormat)
{
    EXPECT_EQ(readInflowInput(ParameterId::Q0, "1,5", kComma).value, 1.5);
    EXPECT_EQ(readInflowInput(ParameterId::Q0, "1.5", NumberFormat{}).value, 1.5);
    const InputReading point = readInflowInput(ParameterId::Q0, "1.5", kComma);
    EXPECT_FALSE(point.value);
    EXPECT_EQ(point.problem, "Q₀: '1.5' não é um número (escreva-o como 1,5).");
    const InputReading empty = readInflowInput(ParameterId::spacing, "", kComma);
    EXPECT_FALSE(empty.value);
    EXPECT_TRUE(empty.problem.empty());
    EXPECT_EQ(readInflowInput(ParameterId::S0, "0", kComma).value, 0.0);  // a level run: the balance takes it
    EXPECT_EQ(readInflowInput(ParameterId::sideSlope, "0", kComma).value, 0.0);
    EXPECT_EQ(readInflowInput(ParameterId::bottomWidth, "0", kComma).value, 0.0);
    for (const auto& [id, text] : {std::pair{ParameterId::Q0, "-1"},
                                   {ParameterId::Q0, "0"},
                                   {ParameterId::spacing, "0"},
                                   {ParameterId::S0, "-0,01"},
                                   {ParameterId::manning, "0"},
                                   {ParameterId::bottomWidth, "-0,1"},
                                   {ParameterId::sideSlope, "-1"},
                                   {ParameterId::Q0, "1e999"}}) {
        SCOPED_TRACE(text);
        const InputReading reading = readInflowInput(id, text, kComma);
        EXPECT_FALSE(reading.value);
        EXPECT_TRUE(reading.problem.starts_with(std::string(parameter(id).symbol) + ": ")) << reading.problem;
    }
    InflowTexts texts;
    EXPECT_FALSE(texts.given());
    texts.setText(ParameterId::Q0, "2");
    EXPECT_FALSE(texts.given());
    texts.setText(ParameterId::spacing, "abc");
    EXPECT_TRUE(texts.given());  // typed, if not usable
}

// --- The session: the balance follows the ticks, and nothing else changes ---------

class SessionBalanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        numberFormat().DecimalSeparator = U',';
        w.session.FormCreate();
        w.session.Button1Click();
    }
    void TearDown() override { numberFormat() = NumberFormat{}; }
    void run(int ticks)
    {
        for (int i = 0; i < ticks && w.form.timerEnabled(); ++i) w.session.Timer1Timer();
    }
    HeadlessSession w;
};

TEST_F(SessionBalanceTest, NoInflowNoBalance)
{
    run(1000000);
    EXPECT_FALSE(w.evaluation.balance());
    EXPECT_FALSE(w.session.predictedAdvance());
    EXPECT_FALSE(w.session.inflowNeeded());
    w.session.setInflowText(ParameterId::Q0, "2");  // the spacing still missing
    EXPECT_FALSE(w.evaluation.balance());
}

TEST_F(SessionBalanceTest, TheInflowChangesNothingOfTheSimulation)
{
    HeadlessSession plain;
    plain.session.FormCreate();
    plain.session.Button1Click();
    w.session.setInflowText(ParameterId::Q0, "0,4");
    w.session.setInflowText(ParameterId::spacing, "0,75");
    w.session.setInflowText(ParameterId::S0, "0,005");
    w.session.setInflowText(ParameterId::manning, "0,04");
    w.session.setInflowText(ParameterId::bottomWidth, "0,1");
    w.session.setInflowText(ParameterId::sideSlope, "1");
    while (w.form.timerEnabled()) {
        w.session.Timer1Timer();
        plain.session.Timer1Timer();
        // Every field, to the bit.
        std::vector<double> with, without;
        const auto collect = [](std::vector<double>& out) {
            return [&out](std::string_view, const auto& value) { out.push_back(static_cast<double>(value)); };
        };
        forEachField(std::as_const(w.state), collect(with));
        forEachField(std::as_const(plain.state), collect(without));
        ASSERT_EQ(std::memcmp(with.data(), without.data(), with.size() * sizeof(double)), 0);
    }
    EXPECT_EQ(w.evaluation.figures(), plain.evaluation.figures());
    ASSERT_TRUE(w.evaluation.balance());
}

// The default furrow with 8 L/s, 0.75 m apart (the inflow its fast typed
// advance needs, and more): the run is cut off at Ti = 47.5035 min, so
// 8 * 60 * 47.5035 / 1000 = 22.8 m3 are applied.
TEST_F(SessionBalanceTest, TheBalanceFollowsTheClockAndEndsWithTheRun)
{
    w.session.setInflowText(ParameterId::Q0, "8");
    w.session.setInflowText(ParameterId::spacing, "0,75");
    ASSERT_TRUE(w.evaluation.balance());
    EXPECT_FALSE(w.evaluation.balance()->applied);  // no tick yet
    run(120);                                       // ten minutes in
    const WaterBalance mid = *w.evaluation.balance();
    EXPECT_FALSE(mid.final);
    EXPECT_NEAR(*mid.applied, 8 * 60 * w.state.Clock / 1000, 1e-12);
    EXPECT_FALSE(mid.inconsistent) << mid.reason;
    EXPECT_FALSE(mid.runoff);
    ASSERT_TRUE(mid.notInfiltrated);
    EXPECT_NEAR(*mid.infiltrated + *mid.notInfiltrated, *mid.applied, 1e-12);
    run(1000000);
    const WaterBalance end = *w.evaluation.balance();
    EXPECT_TRUE(end.final);
    EXPECT_NEAR(*end.applied, 8 * 60 * w.state.Ti / 1000, 1e-12);
    ASSERT_FALSE(end.inconsistent) << end.reason;
    ASSERT_TRUE(end.tailwaterRatio);
    EXPECT_NEAR(*end.infiltrated, *w.evaluation.figures().meanDepth * 0.75 * 300 / 1000, 1e-12);
    EXPECT_NEAR(*end.applicationEfficiency + *end.deepPercolationRatio + *end.tailwaterRatio, 1, 1e-12);
    // Without S0, n and the section the balancing inflow cannot be formed.
    EXPECT_FALSE(end.balancingInflow);

    // An inflow typed after the run is not balanced against the run's
    // advance: the balance stays the run's, and says what it is for.
    EXPECT_FALSE(w.session.balanceStale());
    w.session.setInflowText(ParameterId::Q0, "16");
    EXPECT_EQ(*w.evaluation.balance(), end);
    EXPECT_EQ(w.session.balanceStale(), "calculado para Q₀ = 8 L/s; reinicie para a nova vazão");
    w.session.setInflowText(ParameterId::Q0, "-4");
    EXPECT_EQ(*w.evaluation.balance(), end);
    w.session.setInflowText(ParameterId::Q0, "8");
    EXPECT_FALSE(w.session.balanceStale());

    // A kept run keeps its inflow and its balance.
    w.session.setInflowText(ParameterId::Q0, "8");
    w.session.keep();
    w.session.setInflowText(ParameterId::Q0, "3");
    ASSERT_TRUE(w.evaluation.kept()->balance);
    EXPECT_EQ(*w.evaluation.kept()->balance, end);
    EXPECT_EQ(w.evaluation.kept()->inflowTexts.text(ParameterId::Q0), "8");

    // NOVA SIMULAÇÃO: no volumes until the next tick, and nothing stale;
    // the next run is balanced with the inflow typed, 3 L/s.
    w.session.Button3Click();
    ASSERT_TRUE(w.evaluation.balance());
    EXPECT_FALSE(w.evaluation.balance()->applied);
    EXPECT_FALSE(w.session.balanceStale());
    w.session.Button1Click();
    run(1000000);
    EXPECT_NEAR(*w.evaluation.balance()->applied, 3 * 60 * w.state.Ti / 1000, 1e-12);
    EXPECT_FALSE(w.session.balanceStale());
}

// The typed furrow advance (p = 29, r = 0.87) with too little inflow soaks
// in more than is applied; the balance says so with the inflow it needs.
TEST_F(SessionBalanceTest, AnInflowTooSmallForTheTypedAdvanceIsInconsistent)
{
    for (const auto& [id, text] : {std::pair{ParameterId::Q0, "0,3"},
                                   {ParameterId::spacing, "0,75"},
                                   {ParameterId::S0, "0,005"},
                                   {ParameterId::manning, "0,04"},
                                   {ParameterId::bottomWidth, "0,1"},
                                   {ParameterId::sideSlope, "1"}})
        w.session.setInflowText(id, text);
    run(1000000);
    const WaterBalance b = *w.evaluation.balance();
    EXPECT_TRUE(b.inconsistent);
    EXPECT_FALSE(b.runoff);
    EXPECT_FALSE(b.applicationEfficiency);
    ASSERT_TRUE(b.balancingInflow);
    // The inflow the typed advance needs, by the inverse balance.
    const auto needed = w.session.inflowNeeded();
    ASSERT_TRUE(needed && needed->Q0);
    EXPECT_DOUBLE_EQ(*b.balancingInflow, *needed->Q0);
    EXPECT_GT(*b.balancingInflow, 0.3);
    EXPECT_NE(b.reason.find("L/s"), std::string::npos) << b.reason;
}

// The button's work: the predicted p and r go into their boxes as text in
// the number format, four significant digits.
TEST_F(SessionBalanceTest, ApplyingThePredictionTypesPAndRIntoTheirBoxes)
{
    for (const auto& [id, text] : {std::pair{ParameterId::Q0, "2"},
                                   {ParameterId::spacing, "0,75"},
                                   {ParameterId::S0, "0,005"},
                                   {ParameterId::manning, "0,04"},
                                   {ParameterId::bottomWidth, "0,1"},
                                   {ParameterId::sideSlope, "1"}})
        w.session.setInflowText(id, text);
    const auto prediction = w.session.applyPredictedAdvance();
    ASSERT_TRUE(prediction && prediction->valid) << prediction->reason;
    // p = 20.3611, r = 0.639170 (see test_volume_balance).
    EXPECT_EQ(w.form.text(kBoxP), "20,36");
    EXPECT_EQ(w.form.text(kBoxR), "0,6392");
    w.session.Timer1Timer();
    EXPECT_EQ(w.state.p, 20.36);
    EXPECT_EQ(w.state.r, 0.6392);

    // No prediction: nothing written.
    w.session.setInflowText(ParameterId::Q0, "0,5");  // cannot reach the tail
    const auto none = w.session.applyPredictedAdvance();
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->valid);
    EXPECT_EQ(w.form.text(kBoxP), "20,36");
}

}  // namespace
}  // namespace tarvinel
