// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/water/volume_balance.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tarvinel {
namespace {

constexpr NumberFormat kComma{U',', U'.'};

// --- Manning's normal depth at the head ----------------------------------------

// Each case's inflow was worked out forward from the depth by Manning's
// equation, Q = A (A / P)^(2/3) S0^(1/2) / n, by hand (with a calculator):
// the solver must find that depth again.
TEST(NormalFlow, FindsTheDepthThatCarriesTheInflow)
{
    struct Case {
        const char* name;
        CrossSection section;
        double inflow, slope, manning;  // m3/s, m/m, s/m^(1/3)
        double depth, area;             // m, m2
    };
    const Case cases[] = {
        // A = 0.05 (0.1 + 0.05) = 0.0075; P = 0.1 + 0.1 sqrt 2 = 0.241421;
        // R = 0.031066; Q = 0.0075 * 0.098769 * 0.070711 / 0.04
        {"trapezoid b = 0.1, z = 1",
         {Irrigation::Furrow, 0.1, 1.0, 0},
         0.001310217290182223,
         0.005,
         0.04,
         0.05,
         0.0075},
        // A = 1.5 * 0.08^2 = 0.0096; P = 0.16 sqrt 3.25 = 0.288444
        {"V furrow b = 0, z = 1.5",
         {Irrigation::Furrow, 0.0, 1.5, 0},
         0.0014807145914270416,
         0.002,
         0.03,
         0.08,
         0.0096},
        // A = 0.3 * 0.06 = 0.018; P = 0.3 + 0.12 = 0.42
        {"rectangle b = 0.3, z = 0", {Irrigation::Furrow, 0.3, 0.0, 0}, 0.008817550850379493, 0.01, 0.025, 0.06, 0.018},
        // A wide strip: y = (q n / sqrt S0)^(3/5), q = 0.02 / 10 = 0.002:
        // (0.002 * 0.15 / 0.0316228)^0.6 = 0.0094868^0.6 = 0.0611326
        {"border strip w = 10",
         {Irrigation::Border, 0, 0, 10.0},
         0.02,
         0.001,
         0.15,
         0.06113258393726338,
         0.6113258393726339},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto flow = normalFlow(c.section, c.inflow, c.slope, c.manning);
        ASSERT_TRUE(flow);
        EXPECT_NEAR(flow->depth, c.depth, 1e-13 * c.depth);
        EXPECT_NEAR(flow->area, c.area, 1e-12 * c.area);
    }
}

TEST(NormalFlow, IsEmptyWhereManningCannotGiveADepth)
{
    const CrossSection furrow{Irrigation::Furrow, 0.1, 1.0, 0};
    EXPECT_FALSE(normalFlow(furrow, 0.001, 0.0, 0.04));                                   // level: no slope
    EXPECT_FALSE(normalFlow(furrow, 0.001, -0.01, 0.04));                                 // uphill
    EXPECT_FALSE(normalFlow(furrow, 0.0, 0.005, 0.04));                                   // no inflow
    EXPECT_FALSE(normalFlow(furrow, 0.001, 0.005, 0.0));                                  // no roughness
    EXPECT_FALSE(normalFlow({Irrigation::Furrow, 0, 0, 0}, 0.001, 0.005, 0.04));          // no section
    EXPECT_FALSE(normalFlow({Irrigation::Border, 0, 0, 0}, 0.001, 0.005, 0.04));          // no width
    EXPECT_FALSE(normalFlow(furrow, std::nan(""), 0.005, 0.04));                          // not a number
    EXPECT_FALSE(normalFlow(furrow, 0.001, std::numeric_limits<double>::infinity(), 1));  // not finite
}

// --- The advance predicted by the volume balance ------------------------------------

// The default soil (k = 5.5 mm/min^a, a = 0.2, TIE = 0.348 mm/min) in a
// 300 m furrow, 0.75 m apart, trapezoidal (b = 0.1 m, z = 1), S0 = 0.005,
// n = 0.04.
FieldInputs defaultFurrow(double Q0)
{
    return FieldInputs{Irrigation::Furrow, Q0, 0.75, 0.005, 0.04, 0.1, 1.0, 5.5, 0.2, 0.348, 300};
}

// The balance Q t = sy A0 x + sz k' t^a x + f0' t x / (1 + r), written out
// again here: what is left of it at (x, t), m3.
double residual(const FieldInputs& in, double A0, double r, double x, double t)
{
    const double sz = (in.a + r * (1 - in.a) + 1) / ((1 + in.a) * (1 + r));
    const double Q = in.Q0 * 0.06;
    return Q * t - 0.77 * A0 * x - sz * (in.spacing * in.k / 1000) * std::pow(t, in.a) * x -
           (in.spacing * in.TIE / 1000) * t * x / (1 + r);
}

TEST(PredictAdvance, AgreesWithAnIndependentSolutionOfTheBalance)
{
    struct Case {
        const char* name;
        FieldInputs in;
        // From a separate program: the same balance solved by bisection and
        // the plain fixed-point iteration on r, to |dr| < 1e-12.
        double p, r, advanceTime, halfTime, depth, area;
    };
    const Case cases[] = {
        {"furrow, 2 L/s", defaultFurrow(2), 20.361080832272453, 0.6391704928253304, 67.27748959980948,
         22.745735428871143, 0.06279136338049535, 0.010221891653230947},
        {"furrow, 3 L/s", defaultFurrow(3), 18.479993743038897, 0.7561057918796824, 39.88961917032228,
         15.948791418203914, 0.07764517840075694, 0.013793291568961065},
        {"border strip 5 m wide, 10 L/s, 100 m",
         {Irrigation::Border, 10, 5, 0.002, 0.15, 0, 0, 5.5, 0.2, 0.348, 100},
         3.7149883748133488,
         0.8517470778638944,
         47.74766027079578,
         21.16048350614262,
         0.04965508779849089,
         0.24827543899245447},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AdvancePrediction got = predictAdvance(c.in, kComma);
        ASSERT_TRUE(got.valid) << got.reason;
        EXPECT_TRUE(got.reason.empty());
        EXPECT_NEAR(got.r, c.r, 1e-9);
        EXPECT_NEAR(got.p, c.p, 1e-8 * c.p);
        EXPECT_NEAR(got.advanceTime, c.advanceTime, 1e-8 * c.advanceTime);
        EXPECT_NEAR(got.halfAdvanceTime, c.halfTime, 1e-8 * c.halfTime);
        EXPECT_NEAR(got.headDepth, c.depth, 1e-12 * c.depth);
        EXPECT_NEAR(got.headArea, c.area, 1e-12 * c.area);
        // The times close the balance, and p and r pass through them.
        const double volume = c.in.Q0 * 0.06 * got.advanceTime;
        EXPECT_NEAR(residual(c.in, got.headArea, got.r, c.in.L, got.advanceTime), 0, 1e-12 * volume);
        EXPECT_NEAR(residual(c.in, got.headArea, got.r, c.in.L / 2, got.halfAdvanceTime), 0, 1e-12 * volume);
        EXPECT_NEAR(got.p * std::pow(got.advanceTime, got.r), c.in.L, 1e-9 * c.in.L);
        EXPECT_NEAR(got.p * std::pow(got.halfAdvanceTime, got.r), c.in.L / 2, 1e-8 * c.in.L);
    }
}

// With nothing infiltrating the front moves at the speed the surface
// storage allows: t = sy A0 x / Q, so r = 1 and p = Q / (sy A0).
TEST(PredictAdvance, WithoutInfiltrationTheAdvanceIsLinear)
{
    FieldInputs in{Irrigation::Border, 10, 5, 0.002, 0.15, 0, 0, 0, 0.2, 0, 100};
    const AdvancePrediction got = predictAdvance(in, kComma);
    ASSERT_TRUE(got.valid) << got.reason;
    // A0 = 5 (0.002 / 5 * 0.15 / sqrt 0.002)^0.6, by hand 0.248275; Q = 0.6 m3/min.
    const double A0 = 5 * std::pow(0.002 * 0.15 / std::sqrt(0.002), 0.6);
    EXPECT_EQ(got.r, 1.0);
    EXPECT_NEAR(got.p, 0.6 / (0.77 * A0), 1e-13);
    EXPECT_NEAR(got.advanceTime, 0.77 * A0 * 100 / 0.6, 1e-12);
}

// 1 L/s = 0.06 m3/min; the run's steady intake once wet is f0' L =
// 0.75 * 0.348 / 1000 * 300 = 0.0783 m3/min: the front never gets to the
// tail, and stalls short of Q / f0' = 0.06 / 0.000261 = 229.885 m.
TEST(PredictAdvance, AnInflowThatCannotReachTheTailIsSaidSo)
{
    const AdvancePrediction got = predictAdvance(defaultFurrow(1.0), kComma);
    EXPECT_FALSE(got.valid);
    ASSERT_TRUE(got.reach);
    EXPECT_NEAR(*got.reach, 229.88505747126436, 1e-9);
    EXPECT_NE(got.reason.find("não chega ao fim"), std::string::npos) << got.reason;
    EXPECT_NE(got.reason.find("230 m"), std::string::npos) << got.reason;
    EXPECT_NE(got.reason.find("1,00 L/s"), std::string::npos) << got.reason;

    // A shorter run the same inflow does reach.
    FieldInputs shorter = defaultFurrow(1.0);
    shorter.L = 200;
    EXPECT_TRUE(predictAdvance(shorter, kComma).valid);
}

// The two-point method of Elliott and Walker (FAO 45, chapter 5), written
// here from the textbook: from the times to L/2 and L and the inflow, r from
// the two times, then a and k from the subsurface volumes at the two points.
struct TwoPoint {
    double r, a, k;
};
TwoPoint twoPoint(const FieldInputs& in, double A0, double tHalf, double tL)
{
    const double Q = in.Q0 * 60 / 1000;
    const double f0 = in.spacing * in.TIE / 1000;
    const double r = std::log(2.0) / std::log(tL / tHalf);
    // Volume infiltrated per metre by the Kostiakov term, m3/m.
    const auto V = [&](double x, double t) { return Q * t / x - 0.77 * A0 - f0 * t / (1 + r); };
    const double Vhalf = V(in.L / 2, tHalf);
    const double VL = V(in.L, tL);
    const double a = std::log(VL / Vhalf) / std::log(tL / tHalf);
    const double sz = (a + r * (1 - a) + 1) / ((1 + a) * (1 + r));
    const double kPrime = VL / (sz * std::pow(tL, a));
    return {r, a, kPrime * 1000 / in.spacing};
}

TEST(PredictAdvance, TheTwoPointMethodOnThePredictedTimesGivesBackTheSoil)
{
    const FieldInputs cases[] = {
        defaultFurrow(1.5),
        defaultFurrow(2),
        defaultFurrow(4),
        {Irrigation::Furrow, 0.8, 1.0, 0.01, 0.03, 0.0, 1.0, 12, 0.45, 0.1, 150},
        {Irrigation::Border, 10, 5, 0.002, 0.15, 0, 0, 5.5, 0.2, 0.348, 100},
    };
    for (const FieldInputs& in : cases) {
        SCOPED_TRACE(testing::Message() << in.Q0 << " L/s, k " << in.k << ", a " << in.a);
        const AdvancePrediction got = predictAdvance(in, kComma);
        ASSERT_TRUE(got.valid) << got.reason;
        const TwoPoint back = twoPoint(in, got.headArea, got.halfAdvanceTime, got.advanceTime);
        EXPECT_NEAR(back.r, got.r, 1e-12);
        EXPECT_NEAR(back.a, in.a, 1e-7);
        EXPECT_NEAR(back.k, in.k, 1e-6 * in.k);
    }
}

// The inverse: the inflow that the predicted p and r need is the inflow
// they were predicted from.
TEST(InflowForAdvance, GivesBackTheInflowOfAPrediction)
{
    for (const double Q0 : {1.5, 2.0, 3.0, 6.0}) {
        SCOPED_TRACE(Q0);
        const FieldInputs in = defaultFurrow(Q0);
        const AdvancePrediction prediction = predictAdvance(in, kComma);
        ASSERT_TRUE(prediction.valid);
        FieldInputs other = in;
        other.Q0 = 99;  // not read
        const InflowEstimate back = inflowForAdvance(other, prediction.p, prediction.r);
        ASSERT_TRUE(back.Q0) << back.reason;
        EXPECT_NEAR(*back.Q0, Q0, 1e-7 * Q0);
    }
}

// Without infiltration on a wide strip, Q tL = sy A0(Q) L with
// A0 = w (Q n / (w sqrt S0))^0.6 and tL = L / p (r = 1) solves by hand to
// Q = (sy p w (n / (w sqrt S0))^0.6)^2.5, in m3/s when p is in m/s.
TEST(InflowForAdvance, MatchesTheClosedFormOfALinearAdvanceOnAStrip)
{
    const FieldInputs in{Irrigation::Border, 0, 5, 0.002, 0.15, 0, 0, 0, 0.2, 0, 100};
    const double p = 2.0;  // m/min
    const double expected = std::pow(0.77 * (p / 60) * 5 * std::pow(0.15 / (5 * std::sqrt(0.002)), 0.6), 2.5) * 1000;
    const InflowEstimate got = inflowForAdvance(in, p, 1.0);
    ASSERT_TRUE(got.Q0) << got.reason;
    EXPECT_NEAR(*got.Q0, expected, 1e-12 * expected);
    EXPECT_FALSE(inflowForAdvance(in, 0, 1).Q0);
    EXPECT_FALSE(inflowForAdvance(in, 2, -1).Q0);
}

// --- The inputs of the prediction ---------------------------------------------------

InflowInputs typed(std::initializer_list<std::pair<ParameterId, const char*>> texts)
{
    InflowTexts t;
    for (const auto& [id, text] : texts) t.setText(id, text);
    return readInflow(t, kComma);
}

TEST(FieldInputs, NameTheInputThatStopsThePrediction)
{
    struct Case {
        const char* name;
        InflowInputs inflow;
        Irrigation mode;
        std::optional<double> a;
        const char* says;  // a part of the reason; empty when the inputs serve
    };
    using enum ParameterId;
    const auto all = [](const char* S0, const char* b, const char* z) {
        return typed(
            {{Q0, "2"}, {spacing, "0,75"}, {ParameterId::S0, S0}, {manning, "0,04"}, {bottomWidth, b}, {sideSlope, z}});
    };
    const Case cases[] = {
        {"all given", all("0,005", "0,1", "1"), Irrigation::Furrow, 0.2, ""},
        {"a border strip needs no furrow shape", typed({{Q0, "2"}, {spacing, "5"}, {S0, "0,005"}, {manning, "0,1"}}),
         Irrigation::Border, 0.2, ""},
        {"slope missing", typed({{Q0, "2"}, {spacing, "0,75"}, {manning, "0,04"}}), Irrigation::Furrow, 0.2, "S₀"},
        {"a level run", all("0", "0,1", "1"), Irrigation::Furrow, 0.2, "S₀ = 0"},
        {"negative inflow", typed({{Q0, "-2"}, {spacing, "0,75"}}), Irrigation::Furrow, 0.2, "Q₀: a vazão deve"},
        {"zero spacing", typed({{Q0, "2"}, {spacing, "0"}}), Irrigation::Furrow, 0.2, "w: a largura"},
        {"a letter", typed({{Q0, "2x"}, {spacing, "0,75"}}), Irrigation::Furrow, 0.2, "não é um número"},
        {"a furrow without a section", all("0,005", "0", "0"), Irrigation::Furrow, 0.2, "o sulco não tem seção"},
        {"a = 1", all("0,005", "0,1", "1"), Irrigation::Furrow, 1.0, "a:"},
        {"a refused", all("0,005", "0,1", "1"), Irrigation::Furrow, std::nullopt, "precisam ser números"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FieldInputsOrReason got = fieldInputs(c.inflow, c.mode, 5.5, c.a, 0.348, 300.0);
        if (std::string(c.says).empty()) {
            EXPECT_TRUE(got.inputs) << got.reason;
        } else {
            EXPECT_FALSE(got.inputs);
            EXPECT_NE(got.reason.find(c.says), std::string::npos) << got.reason;
        }
    }
}

}  // namespace
}  // namespace tarvinel
