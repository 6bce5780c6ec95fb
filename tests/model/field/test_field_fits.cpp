// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/field/field_fits.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tarvinel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const std::vector<double> kTimes{1, 2, 5, 10, 15, 20, 30, 45, 60, 90, 120, 150, 180};

void expectRelative(double actual, double expected, double tolerance, const char* name)
{
    SCOPED_TRACE(name);
    EXPECT_NEAR(actual, expected, tolerance * std::fabs(expected));
}

bool anyNoteContains(const std::vector<std::string>& notes, const std::string& part)
{
    for (const std::string& note : notes) {
        if (note.find(part) != std::string::npos) return true;
    }
    return false;
}

// --- Exact curves ----------------------------------------------------------------

TEST(FieldFits, KostiakovGivesBackTheCurveItsReadingsLieOn)
{
    struct Case {
        double k, a;
    };
    constexpr std::array kCases{Case{5.5, 0.2}, Case{2.1, 0.65}, Case{11, 0.05}, Case{0.8, 1.0}, Case{30, 0.4}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "k " << c.k << " a " << c.a);
        std::vector<FieldReading> readings{{0, 0}};  // the start of the test, left out of the logarithms
        for (const double t : kTimes) readings.push_back({t, c.k * std::pow(t, c.a)});
        const auto fit = fitKostiakov(readings);
        ASSERT_TRUE(fit.ok()) << fit.reason;
        expectRelative(fit.value->k, c.k, 1e-9, "k");
        expectRelative(fit.value->a, c.a, 1e-9, "a");
        EXPECT_NEAR(fit.value->r2, 1, 1e-12);
        EXPECT_EQ(fit.value->points, kTimes.size());
        EXPECT_EQ(fit.value->leftOut, 1U);
        EXPECT_TRUE(anyNoteContains(fit.value->notes, "1 leitura com tempo ou lâmina 0"));
    }
}

TEST(FieldFits, KostiakovLewisGivesBackTheCurveItsReadingsLieOn)
{
    struct Case {
        double k, a, tie;
    };
    constexpr std::array kCases{Case{5.5, 0.2, 0.348}, Case{8, 0.45, 0.1},   Case{3, 0.7, 0.02},
                                Case{2.5, 0.33, 1.2},  Case{12, 0.12, 0.05}, Case{4, 0.6, 0.0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "k " << c.k << " a " << c.a << " TIE " << c.tie);
        std::vector<FieldReading> readings;
        for (const double t : kTimes) readings.push_back({t, c.k * std::pow(t, c.a) + c.tie * t});
        const auto fit = fitKostiakovLewis(readings);
        ASSERT_TRUE(fit.ok()) << fit.reason;
        expectRelative(fit.value->k, c.k, 1e-9, "k");
        expectRelative(fit.value->a, c.a, 1e-9, "a");
        EXPECT_NEAR(fit.value->TIE, c.tie, 1e-9 * std::max(c.tie, 1.0));
        EXPECT_NEAR(fit.value->r2, 1, 1e-12);
        EXPECT_LT(fit.value->rmse, 1e-9);
        EXPECT_EQ(fit.value->points, kTimes.size());
    }
}

TEST(FieldFits, AdvanceGivesBackTheCurveAndLeavesOutTheHead)
{
    struct Case {
        double p, r;
    };
    constexpr std::array kCases{Case{29, 0.87}, Case{12.5, 0.6}, Case{4, 0.95}, Case{60, 0.4}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "p " << c.p << " r " << c.r);
        std::vector<FieldReading> readings{{0, 0}};
        for (const double x : {25.0, 50.0, 75.0, 100.0, 150.0, 200.0, 300.0})
            readings.push_back({x, std::pow(x / c.p, 1 / c.r)});
        const auto fit = fitAdvance(readings);
        ASSERT_TRUE(fit.ok()) << fit.reason;
        expectRelative(fit.value->p, c.p, 1e-9, "p");
        expectRelative(fit.value->r, c.r, 1e-9, "r");
        EXPECT_NEAR(fit.value->r2, 1, 1e-12);
        EXPECT_EQ(fit.value->points, 7U);
        EXPECT_EQ(fit.value->leftOut, 1U);
        EXPECT_TRUE(anyNoteContains(fit.value->notes, "na distância 0 ficou de fora"));
    }
}

// --- A field sheet with the scatter of real readings ---------------------------------

// A double-ring infiltrometer read to the half millimetre over three hours
// (data/examples/infiltrometro.csv). The expected values were computed
// apart from this code, in plain Python: the logarithmic fit from its
// closed form with compensated sums, and the Kostiakov-Lewis fit by a scan
// of a in steps of 1e-5 with the exact 2 x 2 solve for k and TIE at each a,
// refined by a ternary search.
TEST(FieldFits, AFieldSheetFitsAsAnIndependentComputationDoes)
{
    const std::vector<double> depths{5.5, 7.5, 9.5, 12.0, 14.0, 15.5, 18.0, 21.0, 24.0, 29.5, 34.0, 38.5, 43.5};
    std::vector<FieldReading> readings;
    for (std::size_t i = 0; i < kTimes.size(); ++i) readings.push_back({kTimes[i], depths[i]});

    const auto kostiakov = fitKostiakov(readings);
    ASSERT_TRUE(kostiakov.ok());
    expectRelative(kostiakov.value->k, 5.19805141748, 1e-10, "k");
    expectRelative(kostiakov.value->a, 0.385751438019, 1e-10, "a");
    expectRelative(kostiakov.value->r2, 0.988658048567, 1e-10, "r2");

    const auto lewis = fitKostiakovLewis(readings);
    ASSERT_TRUE(lewis.ok());
    expectRelative(lewis.value->k, 5.84312441205, 1e-8, "k");
    expectRelative(lewis.value->a, 0.270538800653, 1e-8, "a");
    expectRelative(lewis.value->TIE, 0.107382910857, 1e-8, "TIE");
    expectRelative(lewis.value->sse, 0.695547088843, 1e-9, "sse");
    expectRelative(lewis.value->r2, 0.999610715223, 1e-10, "r2");
    expectRelative(lewis.value->rmse, std::sqrt(0.695547088843 / 13), 1e-9, "rmse");
}

// A published classroom worksheet: "Determinação da curva de infiltração
// pelo método do infiltrômetro de anel (dados de Klaus Reichardt)", a ring
// infiltrometer read at 5 to 240 min, cumulative infiltration in cm, fitted
// on logarithms (and by a spreadsheet's power trend line) as
// I = 0.372593046981·T^0.603057428585 with R² = 0.996991859274837
// (https://pt.scribd.com/document/488528391/Tales-Infiltrao-Kostiakov).
// In mm the readings are ten times as large, and so is k.
TEST(FieldFits, APublishedRingInfiltrometerSheetFitsAsItsWorksheetSays)
{
    const std::vector<double> times{5, 10, 20, 40, 80, 120, 160, 200, 240};
    const std::vector<double> centimetres{0.9, 1.6, 2.4, 3.5, 5.1, 6.6, 7.9, 9.0, 10.2};
    for (const double unit : {1.0, 10.0}) {
        SCOPED_TRACE(unit);
        std::vector<FieldReading> readings{{0, 0}};
        for (std::size_t i = 0; i < times.size(); ++i) readings.push_back({times[i], unit * centimetres[i]});
        const auto fit = fitKostiakov(readings);
        ASSERT_TRUE(fit.ok()) << fit.reason;
        expectRelative(fit.value->k, unit * 0.372593046981, 1e-11, "k");
        expectRelative(fit.value->a, 0.603057428585, 1e-11, "a");
        expectRelative(fit.value->r2, 0.996991859274837, 1e-13, "r2");
        EXPECT_EQ(fit.value->points, 9U);
    }
}

// --- The basic infiltration rate ------------------------------------------------------

TEST(FieldFits, BasicRateIsTheRateWhenItsHourlyChangeFallsToTenPercent)
{
    // a = 0.5: t = 600·0.5 = 300 min; 60·2·0.5·300^-0.5 = 30/√300 = √3 · 2 mm/h.
    KostiakovFit fit;
    fit.k = 2;
    fit.a = 0.5;
    const auto rate = basicRate(fit, 300);
    ASSERT_TRUE(rate.ok()) << rate.reason;
    EXPECT_DOUBLE_EQ(rate.value->time, 300);
    EXPECT_NEAR(rate.value->mmPerHour, 2 * std::sqrt(3.0), 1e-12);

    const auto early = basicRate(fit, 180);
    EXPECT_FALSE(early.ok());
    EXPECT_NE(early.reason.find("prolongue o ensaio"), std::string::npos) << early.reason;

    fit.a = 1;
    EXPECT_FALSE(basicRate(fit, 1000).ok());
}

// --- What cannot be fitted -------------------------------------------------------------

TEST(FieldFits, ReadingsThatCannotBeFittedAreRefusedWithTheReason)
{
    struct Case {
        const char* name;
        std::vector<FieldReading> readings;
        const char* infiltrationReason;  // part of the reason of both infiltration fits
        const char* advanceReason;       // part of the reason of the advance fit
    };
    const std::vector<Case> cases{
        {"nothing", {}, "ao menos duas leituras", "ao menos duas leituras"},
        {"one reading", {{10, 12}}, "ao menos duas leituras", "ao menos duas leituras"},
        {"one reading and the start", {{0, 0}, {10, 12}}, "ao menos duas leituras", "ao menos duas leituras"},
        {"all at one time and place", {{10, 12}, {10, 12}, {10, 12}}, "mesmo tempo", "mesmo tempo"},
        {"a negative time", {{5, 8}, {-10, 12}, {20, 14}}, "A leitura 2 é negativa", "A leitura 2 é negativa"},
        {"a negative depth", {{5, 8}, {10, -12}, {20, 14}}, "A leitura 2 é negativa", "A leitura 2 é negativa"},
        {"not a number", {{5, 8}, {10, kNaN}, {20, 14}}, "não é um número", "não é um número"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto kostiakov = fitKostiakov(c.readings);
        EXPECT_FALSE(kostiakov.ok());
        EXPECT_NE(kostiakov.reason.find(c.infiltrationReason), std::string::npos) << kostiakov.reason;
        const auto lewis = fitKostiakovLewis(c.readings);
        EXPECT_FALSE(lewis.ok());
        EXPECT_NE(lewis.reason.find(c.infiltrationReason), std::string::npos) << lewis.reason;
        const auto advance = fitAdvance(c.readings);
        EXPECT_FALSE(advance.ok());
        EXPECT_NE(advance.reason.find(c.advanceReason), std::string::npos) << advance.reason;
    }
    // Advance readings all at one time, and a front away from the head at time 0.
    const std::vector<FieldReading> oneTime{{50, 10}, {100, 10}};
    EXPECT_NE(fitAdvance(oneTime).reason.find("mesmo tempo"), std::string::npos);
    const std::vector<FieldReading> atZero{{50, 0}, {100, 10}};
    EXPECT_NE(fitAdvance(atZero).reason.find("tempo 0"), std::string::npos);
    // Kostiakov-Lewis has three parameters: two times do not settle them.
    const std::vector<FieldReading> twoTimes{{10, 12}, {20, 15}, {20, 15.5}};
    EXPECT_TRUE(fitKostiakov(twoTimes).ok());
    EXPECT_NE(fitKostiakovLewis(twoTimes).reason.find("três tempos"), std::string::npos);
}

// --- The two-point method --------------------------------------------------------------

TEST(FieldFits, SubsurfaceShapeFactorByHand)
{
    struct Case {
        double a, r, sigmaZ;
    };
    // (a + r(1 - a) + 1) / ((1 + a)(1 + r)), worked by hand.
    constexpr std::array kCases{Case{0.5, 0.5, 1.75 / 2.25}, Case{1, 1, 0.5}, Case{0, 1, 1},
                                Case{0.2, 0.87, 1.896 / 2.244}, Case{0.4, 0.6, 1.76 / 2.24}};
    for (const Case& c : kCases) EXPECT_NEAR(subsurfaceShapeFactor(c.a, c.r), c.sigmaZ, 1e-15);
}

TEST(FieldFits, TwoPointByHand)
{
    // x1 = 100 m at 10 min, x2 = 200 m at 15 min: r = ln 2 / ln 1.5, a front
    // that speeds up. Q0 = 1 L/s (0.06 m³/min), w = 1 m, A0 = 0.001 m², TIE = 0:
    // V1 = (0.06·10 - 0.77·0.001·100) / 100 = 0.00523 m³/m,
    // V2 = (0.06·15 - 0.77·0.001·200) / 200 = 0.00373 m³/m: the term falls,
    // and a = ln(0.00373/0.00523) / ln 1.5 is negative.
    TwoPointInputs in{100, 10, 200, 15, 1, 1, 0.001, 0};
    auto fit = fitTwoPoint(in);
    ASSERT_TRUE(fit.ok()) << fit.reason;
    const double r = std::log(2.0) / std::log(1.5);
    EXPECT_NEAR(fit.value->r, r, 1e-15);
    EXPECT_NEAR(fit.value->p, 200 / std::pow(15.0, r), 1e-12);
    EXPECT_NEAR(fit.value->term1, 0.00523, 1e-15);
    EXPECT_NEAR(fit.value->term2, 0.00373, 1e-15);
    EXPECT_NEAR(fit.value->a, std::log(0.00373 / 0.00523) / std::log(1.5), 1e-12);
    EXPECT_TRUE(anyNoteContains(fit.value->warnings, "≥ 1"));
    EXPECT_TRUE(anyNoteContains(fit.value->warnings, "não cresce"));
    EXPECT_TRUE(anyNoteContains(fit.value->warnings, "fora de (0, 1]"));

    // 200 m at 40 min instead: r = ln 2 / ln 4 = 0.5, p = 200 / √40; with
    // Q0 = 2 L/s, V1 = (1.2 - 0.077) / 100 = 0.01123, V2 = (4.8 - 0.154) / 200
    // = 0.02323; a = ln(V2/V1) / ln 4; σz from a and r; k = 1000·V2 / (σz·40^a).
    in.t2 = 40;
    in.Q0 = 2;
    fit = fitTwoPoint(in);
    ASSERT_TRUE(fit.ok()) << fit.reason;
    const double a = std::log(0.02323 / 0.01123) / std::log(4.0);
    const double sigmaZ = (a + 0.5 * (1 - a) + 1) / ((1 + a) * 1.5);
    EXPECT_NEAR(fit.value->r, 0.5, 1e-15);
    EXPECT_NEAR(fit.value->p, 200 / std::sqrt(40.0), 1e-12);
    EXPECT_NEAR(fit.value->a, a, 1e-12);
    EXPECT_NEAR(fit.value->sigmaZ, sigmaZ, 1e-12);
    EXPECT_NEAR(fit.value->k, 1000 * 0.02323 / (sigmaZ * std::pow(40.0, a)), 1e-9);
    EXPECT_TRUE(fit.value->warnings.empty());
}

// The advance time to station x of the volume balance, for a given r (the
// one σz and the steady term take), found by bisection: the forward problem
// that the two-point method inverts.
double advanceTime(double x, double r, double k, double a, double tie, double Q0, double w, double A0)
{
    const double sigmaZ = (a + r * (1 - a) + 1) / ((1 + a) * (1 + r));
    const auto excess = [&](double t) {
        return Q0 * 60 / 1000 * t - 0.77 * A0 * x - sigmaZ * w * k / 1000 * std::pow(t, a) * x -
               w * tie / 1000 * t * x / (1 + r);
    };
    double lo = 0;
    double hi = 1;
    while (excess(hi) < 0) hi *= 2;
    for (int i = 0; i < 200 && hi - lo > 1e-15 * hi; ++i) {
        const double mid = (lo + hi) / 2;
        (excess(mid) < 0 ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

TEST(FieldFits, TwoPointGivesBackTheInfiltrationThatPredictedTheAdvance)
{
    struct Case {
        double k, a, tie, Q0, w, A0, L;
    };
    constexpr std::array kCases{
        Case{5.5, 0.2, 0.348, 1.5, 0.8, 0.004, 200},
        Case{8, 0.45, 0.1, 2.0, 1.0, 0.006, 300},
        Case{3, 0.6, 0.0, 0.8, 0.75, 0.002, 150},
        Case{20, 0.3, 0.05, 10, 3.0, 0.05, 250},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "k " << c.k << " a " << c.a << " TIE " << c.tie);
        // The advance exponent that the two times imply, and the times that
        // the balance gives for it, settled together.
        double r = 0.7;
        double t1 = 0;
        double t2 = 0;
        for (int i = 0; i < 500; ++i) {
            t1 = advanceTime(c.L / 2, r, c.k, c.a, c.tie, c.Q0, c.w, c.A0);
            t2 = advanceTime(c.L, r, c.k, c.a, c.tie, c.Q0, c.w, c.A0);
            const double next = std::log(2.0) / std::log(t2 / t1);
            if (std::fabs(next - r) < 1e-15) break;
            r = next;
        }
        const auto fit = fitTwoPoint({c.L / 2, t1, c.L, t2, c.Q0, c.w, c.A0, c.tie});
        ASSERT_TRUE(fit.ok()) << fit.reason;
        expectRelative(fit.value->k, c.k, 1e-9, "k");
        expectRelative(fit.value->a, c.a, 1e-9, "a");
        expectRelative(fit.value->r, r, 1e-9, "r");
        EXPECT_DOUBLE_EQ(fit.value->TIE, c.tie);
        EXPECT_TRUE(fit.value->warnings.empty()) << fit.value->warnings.front();
    }
}

TEST(FieldFits, TwoPointRefusesWhatItCannotUse)
{
    struct Refused {
        const char* name;
        TwoPointInputs in;
        const char* reason;
    };
    const std::array kRefused{
        Refused{"no inflow", {100, 10, 200, 40, 0, 1, 0.01, 0}, "vazão Q0"},
        Refused{"inflow unknown", {100, 10, 200, 40, kNaN, 1, 0.01, 0}, "Falta a vazão Q0"},
        Refused{"negative TIE", {100, 10, 200, 40, 1, 1, 0.01, -0.1}, "TIE"},
        Refused{"times that fall", {100, 40, 200, 10, 1, 1, 0.01, 0}, "segundo tempo"},
        Refused{"stations that fall", {200, 10, 100, 40, 1, 1, 0.01, 0}, "segunda distância"},
        Refused{"too little inflow", {100, 10, 200, 40, 0.1, 1, 0.01, 0}, "nulo ou negativo"},
    };
    for (const Refused& c : kRefused) {
        SCOPED_TRACE(c.name);
        const auto fit = fitTwoPoint(c.in);
        EXPECT_FALSE(fit.ok());
        EXPECT_NE(fit.reason.find(c.reason), std::string::npos) << fit.reason;
    }
}

TEST(FieldFits, SteadyRateFromInflowAndOutflow)
{
    // (1.0 - 0.6) L/s · 60 / (0.8 m · 200 m) = 24 / 160 = 0.15 mm/min.
    const auto rate = steadyRateFromInflowOutflow(1.0, 0.6, 0.8, 200);
    ASSERT_TRUE(rate.ok());
    EXPECT_NEAR(*rate.value, 0.15, 1e-15);
    EXPECT_FALSE(steadyRateFromInflowOutflow(0.5, 0.6, 0.8, 200).ok());
    EXPECT_FALSE(steadyRateFromInflowOutflow(1, 0.6, 0, 200).ok());
}

}  // namespace
}  // namespace tarvinel
