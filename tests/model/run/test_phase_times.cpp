// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/run/phase_times.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <string_view>

#include "numeric/errors.hpp"
#include "core/conversions.hpp"
#include "core/number_format.hpp"

namespace tarvinel {
namespace {

// The parameters of the window's default texts, in furrow mode, one clock
// step after the start: what the first tick after a reset computes with.
class PhaseTimes : public testing::Test {
protected:
    void SetUp() override
    {
        s.k = 5.5;
        s.a = 0.2;
        s.TIE = 0.348;
        s.p = 29;
        s.r = 0.87;
        s.L = 300;
        s.IRN = 25;
        s.v = 100;
        s.Clock = 1.0 / 12.0;
        RadioButton1Click(s);
    }

    void compute()
    {
        UpdateAdvance(s);
        UpdatePhaseTimes(s);
    }
    void border() { RadioButton2Click(s); }
    void reset()
    {
        s.ReqTime = 0;
        s.ReqTimeDepth = 0;
    }
    // The three output boxes, Ti, Td and Tr, as the window shows them.
    [[nodiscard]] std::array<std::string, 3> boxes() const
    {
        constexpr NumberFormat kComma{U',', U'.'};
        return {FloatToStr(s.Ti, kComma), FloatToStr(s.Td, kComma), FloatToStr(s.Tr, kComma)};
    }
    static std::array<std::string, 3> texts(const char* ti, const char* td, const char* tr) { return {ti, td, tr}; }
    ErrorKind faultOf()
    {
        try {
            compute();
        } catch (const Error& e) {
            return e.kind();
        }
        ADD_FAILURE() << "no error raised";
        return ErrorKind::ELimitExceeded;
    }

    SimState s;
};

// A test name made of the words of a case's description: its letters and
// digits, each word capitalised, "<", ">" and a minus sign spelt out
// ("IRN 16, settled" gives "IRN16Settled", "IRN -1" "IRNMinus1").
std::string testName(std::string_view description)
{
    std::string name;
    bool wordStart = true;
    for (std::size_t i = 0; i < description.size(); ++i) {
        const char c = description[i];
        const bool digitNext = i + 1 < description.size() && description[i + 1] >= '0' && description[i + 1] <= '9';
        if (c == '<' || c == '>' || (c == '-' && digitNext)) {
            name += c == '<' ? "Below" : c == '>' ? "Above" : "Minus";
            wordStart = true;
            continue;
        }
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) {
            wordStart = true;
            continue;
        }
        name += wordStart && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        wordStart = false;
    }
    return name;
}

// The fixture with one case of a table as the parameter.
template <class Case>
class PhaseTimesCase : public PhaseTimes, public testing::WithParamInterface<Case> {
};

template <class Case>
std::string caseName(const testing::TestParamInfo<Case>& info)
{
    return testName(info.param.name);
}

TEST_F(PhaseTimes, DefaultsFurrowSearchAccumulatesRounding)
{
    compute();
    EXPECT_EQ(s.ReqTime, 38.99999999999992);  // 780 stored steps of 0.05
    EXPECT_NEAR(s.ReqTimeDepth, 25.0159410209, 1e-10);
    EXPECT_NEAR(s.AdvanceTime, 14.6672458311, 1e-10);
    EXPECT_NEAR(s.FrontPos, 3.33818432755, 1e-11);
    EXPECT_EQ(boxes(), texts("47,5035223695729", "51,2535223695729", "53,667245831087"));
    const SimState before = s;
    compute();  // same inputs: no step, same times
    EXPECT_EQ(s.ReqTime, before.ReqTime);
    EXPECT_EQ(boxes(), texts("47,5035223695729", "51,2535223695729", "53,667245831087"));
}

TEST_F(PhaseTimes, DefaultsBorderIterationAndFallback)
{
    border();
    compute();
    EXPECT_NEAR(s.EstimateChange, 0.002704, 1e-6);  // the fourth pass
    EXPECT_NEAR(s.DepletionEstimate, 36.77834, 1e-5);
    EXPECT_NEAR(s.MeanInfiltrationRate, 0.42496289791, 1e-11);
    EXPECT_NEAR(s.RecessionCoef, 4.3223403129, 1e-10);
    EXPECT_NEAR(s.DepletionDepth, 24.1093440757, 1e-10);
    EXPECT_EQ(s.Td, s.ReqTime);  // below IRN: the fallback keeps the head wet for ReqTime
    EXPECT_EQ(s.CutoffLead, 2.4);
    EXPECT_EQ(boxes(), texts("28,9999999999999", "38,9999999999999", "55,8889065064189"));
}

struct BorderCase {
    const char* name;
    std::function<void(SimState&)> change;
    std::array<std::string, 3> expected;
    friend void PrintTo(const BorderCase& c, std::ostream* os) { *os << c.name; }
};
using BorderWorkedCases = PhaseTimesCase<BorderCase>;

TEST_P(BorderWorkedCases, GiveTheirTimes)
{
    const BorderCase& c = GetParam();
    reset();
    border();
    c.change(s);
    compute();
    EXPECT_EQ(boxes(), c.expected);
    EXPECT_GE(s.DepletionDepth, s.IRN);
}

INSTANTIATE_TEST_SUITE_P(PhaseTimes, BorderWorkedCases,
                         testing::Values(BorderCase{"IRN 16, settled without fallback",
                                                    [](SimState& st) { st.IRN = 16; },
                                                    {"8,76453630241321", "18,7645363024132", "32,5672458310872"}},
                                         BorderCase{"a = 1, two passes",
                                                    [](SimState& st) { st.a = 1; },
                                                    {"5,9143782313232", "15,9143782313232", "18,967245831087"}}),
                         caseName<BorderCase>);

TEST_F(PhaseTimes, BorderLightIrrigationTakesThePowerOfANegative)
{
    border();
    s.IRN = 15;
    EXPECT_EQ(faultOf(), ErrorKind::EInvalidOp);
    EXPECT_LT(s.DepletionEstimate, s.AdvanceTime);  // left by the first pass
}

struct LightCase {
    const char* name;
    double irn;
    bool completes;
    friend void PrintTo(const LightCase& c, std::ostream* os) { *os << c.name; }
};
using BorderModeFailsForLightIrrigations = PhaseTimesCase<LightCase>;

TEST_P(BorderModeFailsForLightIrrigations, ButCompletesFromAboutFifteenAndAHalf)
{
    const LightCase& c = GetParam();
    reset();
    border();
    s.IRN = c.irn;
    if (c.completes) {
        EXPECT_NO_THROW(compute());
        EXPECT_LT(s.EstimateChange, 0.01);
        EXPECT_LT(s.Ti, s.Td);
    } else {
        EXPECT_EQ(faultOf(), ErrorKind::EInvalidOp);
    }
}

INSTANTIATE_TEST_SUITE_P(PhaseTimes, BorderModeFailsForLightIrrigations,
                         testing::Values(LightCase{"IRN 0", 0, false}, LightCase{"IRN 5", 5, false},
                                         LightCase{"IRN 10", 10, false}, LightCase{"IRN 15", 15, false},
                                         LightCase{"IRN 15.35", 15.35, false}, LightCase{"IRN 15.4", 15.4, true},
                                         LightCase{"IRN 16", 16, true}, LightCase{"IRN 17", 17, true},
                                         LightCase{"IRN 25", 25, true}, LightCase{"IRN 50", 50, true},
                                         LightCase{"IRN 100", 100, true}),
                         caseName<LightCase>);

// The depth that the default curve with the inputs of `s` has infiltrated
// after t minutes, computed apart from the model in plain double arithmetic.
double plainInfiltration(const SimState& s, double t) { return s.k * std::pow(t, s.a) + s.TIE * t; }

// A change of the soil or of the requirement during a run: the search starts
// again from 0, and the times are those of a fresh run with the new inputs.
struct ChangeCase {
    const char* name;
    std::function<void(SimState&)> change;
    double reqTime;                    // 0 where only the fresh run and the curve tell
    std::array<std::string, 3> boxes;  // empty texts where only the fresh run tells
    double trNear;                     // hand-computed Tr, or 0
    friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
};
using SearchFollowsEveryChange = PhaseTimesCase<ChangeCase>;

TEST_P(SearchFollowsEveryChange, AsAFreshSearchWould)
{
    const ChangeCase& c = GetParam();
    compute();  // the defaults: ReqTime 38.99999999999992
    c.change(s);
    compute();
    // A second state that only ever saw the new inputs.
    SimState fresh = s;
    fresh.ReqTime = 0;
    fresh.ReqTimeDepth = 0;
    UpdateAdvance(fresh);
    UpdatePhaseTimes(fresh);
    EXPECT_EQ(s.ReqTime, fresh.ReqTime);
    EXPECT_EQ(s.Ti, fresh.Ti);
    EXPECT_EQ(s.Td, fresh.Td);
    EXPECT_EQ(s.Tr, fresh.Tr);
    // The first stored step of 0.05 min past the crossing of the new curve
    // with the new requirement.
    EXPECT_GT(plainInfiltration(s, s.ReqTime), s.IRN);
    EXPECT_LE(plainInfiltration(s, s.ReqTime - 0.05), s.IRN);
    if (c.reqTime != 0) {
        EXPECT_EQ(s.ReqTime, c.reqTime);
    }
    if (!c.boxes[0].empty()) {
        EXPECT_EQ(boxes(), c.boxes);
    }
    if (c.trNear != 0) {
        EXPECT_NEAR(s.Tr, c.trNear, 0.005);
    }
}

INSTANTIATE_TEST_SUITE_P(PhaseTimes, SearchFollowsEveryChange,
                         testing::Values(
                             // Raising IRN ends where it always did, to the last bit.
                             ChangeCase{"IRN raised 25 to 30",
                                        [](SimState& st) { st.IRN = 30; },
                                        51.449999999999214,
                                        {"59,9535223695722", "63,7035223695722", "66,1172458310863"},
                                        0},
                             // Lowered afterwards: the times of a fresh search to 20 (539 steps).
                             ChangeCase{"IRN raised to 30 then lowered to 20",
                                        [](SimState& st) {
                                            st.IRN = 30;
                                            UpdatePhaseTimes(st);
                                            st.IRN = 20;
                                        },
                                        26.950000000000248,
                                        {"35,4535223695732", "39,2035223695732", "41,6172458310873"},
                                        0},
                             // 5.5 t^0.2 + 0.348 t reaches 15 mm at t = 15.693 min, so the first
                             // step past it is t = 15.70: Tr = 15.70 + 14.6672 = 30.37 min.
                             ChangeCase{"IRN lowered 25 to 15", [](SimState& st) { st.IRN = 15; }, 0, {}, 30.367},
                             // 7 t^0.2 + 0.348 t reaches 25 mm at t = 31.688 min: ReqTime 31.70.
                             ChangeCase{"k raised 5.5 to 7", [](SimState& st) { st.k = 7; }, 0, {}, 31.70 + 14.6672},
                             ChangeCase{"a raised 0.2 to 0.3", [](SimState& st) { st.a = 0.3; }, 0, {}, 0},
                             ChangeCase{"TIE raised 0.348 to 0.5", [](SimState& st) { st.TIE = 0.5; }, 0, {}, 0},
                             ChangeCase{"k lowered 5.5 to 4", [](SimState& st) { st.k = 4; }, 0, {}, 0}),
                         caseName<ChangeCase>);

// A search that needs more steps than one call may make goes on at the next
// call with the same inputs, and does not start again.
TEST_F(PhaseTimes, SearchCutByTheBoundGoesOnAtTheNextCall)
{
    // A bare Kostiakov curve: 5.5 t^0.2 = 40 at t = (40 / 5.5)^5 = 20,346.35
    // min, some 406,927 steps, more than one call makes.
    s.TIE = 0;
    s.IRN = 40;
    EXPECT_EQ(faultOf(), ErrorKind::ELimitExceeded);
    EXPECT_NEAR(s.ReqTime, 15000.0, 1e-5);
    ASSERT_NO_THROW(compute());
    EXPECT_NEAR(s.ReqTime, 20346.35, 0.06);
    EXPECT_GT(plainInfiltration(s, s.ReqTime), 40.0);
    EXPECT_LE(plainInfiltration(s, s.ReqTime - 0.05), 40.0);
}

TEST_F(PhaseTimes, FreshSearchToThirtyEndsAtTheSameBits)
{
    s.IRN = 30;
    compute();
    EXPECT_EQ(s.ReqTime, 51.449999999999214);
}

struct FurrowCase {
    const char* name;
    std::function<void(SimState&)> change;
    double reqTime;
    std::array<std::string, 3> expected;
    friend void PrintTo(const FurrowCase& c, std::ostream* os) { *os << c.name; }
};
using FurrowWorkedCases = PhaseTimesCase<FurrowCase>;

TEST_P(FurrowWorkedCases, GiveTheirTimes)
{
    const FurrowCase& c = GetParam();
    reset();
    c.change(s);
    compute();
    EXPECT_EQ(s.ReqTime, c.reqTime);
    EXPECT_EQ(boxes(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(PhaseTimes, FurrowWorkedCases,
                         testing::Values(FurrowCase{"IRN 0: exactly one step",
                                                    [](SimState& st) { st.IRN = 0; },
                                                    0.05,
                                                    {"8,55352236957297", "12,303522369573", "14,717245831087"}},
                                         FurrowCase{"IRN -1: no step",
                                                    [](SimState& st) { st.IRN = -1; },
                                                    0.0,
                                                    {"8,50352236957297", "12,253522369573", "14,667245831087"}},
                                         FurrowCase{"p 1000: negative times shown as they are",
                                                    [](SimState& st) {
                                                        st.p = 1000;
                                                        st.IRN = 0;
                                                    },
                                                    0.05,
                                                    {"-5,86311833670705", "-2,11311833670705", "0,300605124807022"}},
                                         FurrowCase{"L 0: all three at ReqTime",
                                                    [](SimState& st) { st.L = 0; },
                                                    38.99999999999992,
                                                    {"38,9999999999999", "38,9999999999999", "38,9999999999999"}}),
                         caseName<FurrowCase>);

TEST_F(PhaseTimes, WholeExponentOneGivesTheQuotientItself)
{
    s.r = 1;
    compute();
    EXPECT_EQ(s.AdvanceTime, store(Real(300.0) / 29.0));
    EXPECT_NEAR(s.AdvanceTime, 10.3448275862, 1e-10);
}

TEST_F(PhaseTimes, BareKostiakovCurveNeedsThirtyEightThousandSteps)
{
    s.TIE = 0;
    compute();
    EXPECT_NEAR(s.ReqTime, 1940.4, 1e-6);  // 38,808 steps
}

TEST_F(PhaseTimes, ModeChangeKeepsReqTime)
{
    compute();
    border();
    compute();
    EXPECT_EQ(s.ReqTime, 38.99999999999992);
    EXPECT_EQ(boxes(), texts("28,9999999999999", "38,9999999999999", "55,8889065064189"));
}

struct FaultCase {
    const char* name;
    std::function<void(SimState&)> change;
    ErrorKind kind;
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};
using FaultsAtTheirSteps = PhaseTimesCase<FaultCase>;

TEST_P(FaultsAtTheirSteps, RaiseTheirKind)
{
    const FaultCase& c = GetParam();
    reset();
    c.change(s);
    EXPECT_EQ(faultOf(), c.kind);
}

INSTANTIATE_TEST_SUITE_P(PhaseTimes, FaultsAtTheirSteps,
                         testing::Values(FaultCase{"r = 0", [](SimState& st) { st.r = 0; }, ErrorKind::EZeroDivide},
                                         FaultCase{"p = 0", [](SimState& st) { st.p = 0; }, ErrorKind::EZeroDivide},
                                         FaultCase{"p = 0 and L = 0",
                                                   [](SimState& st) {
                                                       st.p = 0;
                                                       st.L = 0;
                                                   },
                                                   ErrorKind::EInvalidOp},
                                         FaultCase{"p = 0 and r = 0: the quotient L / p comes first",
                                                   [](SimState& st) {
                                                       st.p = 0;
                                                       st.r = 0;
                                                       st.L = 0;
                                                   },
                                                   ErrorKind::EInvalidOp},
                                         FaultCase{"p < 0 with a fractional 1 / r", [](SimState& st) { st.p = -29; },
                                                   ErrorKind::EInvalidOp},
                                         FaultCase{"Clock < 0 with a fractional r",
                                                   [](SimState& st) { st.Clock = -1.0 / 12; }, ErrorKind::EInvalidOp},
                                         FaultCase{"Clock = 0 with a negative whole r",
                                                   [](SimState& st) {
                                                       st.Clock = 0;
                                                       st.r = -1;
                                                   },
                                                   ErrorKind::EZeroDivide},
                                         FaultCase{"AdvanceTime beyond the double range",
                                                   [](SimState& st) { st.r = 0.001; }, ErrorKind::EOverflow},
                                         FaultCase{"border, L = 0: 0 / 0 in the recession coefficient",
                                                   [](SimState& st) {
                                                       st.L = 0;
                                                       RadioButton2Click(st);
                                                   },
                                                   ErrorKind::EInvalidOp},
                                         FaultCase{"border, tail base exactly 0 with a - 1 = -1",
                                                   [](SimState& st) {
                                                       st.a = 0;
                                                       st.IRN = -1;
                                                       RadioButton2Click(st);
                                                   },
                                                   ErrorKind::EZeroDivide},
                                         FaultCase{"border, negative mean rate",
                                                   [](SimState& st) {
                                                       st.k = -5.5;
                                                       st.IRN = -1;
                                                       RadioButton2Click(st);
                                                   },
                                                   ErrorKind::EInvalidOp},
                                         FaultCase{"border, zero mean rate",
                                                   [](SimState& st) {
                                                       st.k = 0;
                                                       st.TIE = 0;
                                                       st.IRN = -1;
                                                       RadioButton2Click(st);
                                                   },
                                                   ErrorKind::EZeroDivide}),
                         caseName<FaultCase>);

TEST_F(PhaseTimes, FaultMessagesAreTheFixedTexts)
{
    s.r = 0;
    try {
        compute();
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Floating point division by zero");
    }
    EXPECT_EQ(s.FrontPos, 29);  // step 1 ran: Power(x, 0) = 1
}

TEST_F(PhaseTimes, SearchThatNeverEndsIsBounded)
{
    s.k = 0;
    s.TIE = 0;  // nothing ever infiltrates
    try {
        compute();
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::ELimitExceeded);
        EXPECT_STREQ(e.what(), "Required depth not reached within 300000 search steps");
    }
    // The progress made is kept, and the next call goes on from it.
    EXPECT_NEAR(s.ReqTime, 15000.0, 1e-5);
}

// Requirements of up to a few days of infiltration are found in one call.
TEST_F(PhaseTimes, HeavyRequirementsAreFoundWithinOneCall)
{
    struct Case {
        const char* name;
        double k, a, TIE, IRN;
        double reqTimeNear;  // min
    };
    const std::array<Case, 2> cases{{
        {"2000 mm on the default soil", 5.5, 0.2, 0.348, 2000, 5658.15},
        {"200 mm on a slow soil", 1, 0.3, 0.05, 200, 3763.6},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.ReqTime = 0;
        s.ReqTimeDepth = 0;
        s.k = c.k;
        s.a = c.a;
        s.TIE = c.TIE;
        s.IRN = c.IRN;
        ASSERT_NO_THROW(compute());
        // The first step of 0.05 min past the crossing of the curve with IRN.
        EXPECT_GT(s.ReqTimeDepth, c.IRN);
        EXPECT_LE(c.k * std::pow(s.ReqTime - 0.05, c.a) + c.TIE * (s.ReqTime - 0.05), c.IRN);
        EXPECT_NEAR(s.ReqTime, c.reqTimeNear, 0.05);
        EXPECT_EQ(s.Tr, s.ReqTime + s.AdvanceTime);
    }
}

TEST_F(PhaseTimes, DepletionIterationThatNeverSettlesIsBounded)
{
    // An advance so slow that Tr lies far beyond what 0.01 min can resolve.
    border();
    s.k = 118.73743879764353;
    s.a = 0.060409356068810212;
    s.TIE = 47.526239396481365;
    s.p = 0.29732633041620926;
    s.r = 0.09249466579719258;
    s.L = 9.522630917123994;
    s.IRN = 0.26307337495406685;
    try {
        compute();
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::ELimitExceeded);
        EXPECT_STREQ(e.what(), "Depletion time not settled within 5000 passes");
    }
    EXPECT_GE(s.EstimateChange, 0.01);
}

}  // namespace
}  // namespace tarvinel
