// SPDX-License-Identifier: GPL-3.0-or-later
// The likely cause of a failing tick, told in Portuguese: for each cause a
// tick that fails for it, the box the hint names and what it says.
#include "model/lesson/failure_hint.hpp"

#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/conversions.hpp"
#include "support/simulator_fixture.hpp"

namespace tarvinel::testing {
namespace {

class FailureHintTest : public SimulatorTest {
protected:
    // Types `texts` into their boxes, starts a new run in `mode` and runs
    // ticks until one fails; explains that failure.
    FailureHint failAndExplain(Irrigation mode, const std::vector<std::pair<EditBox, const char*>>& texts)
    {
        form.checkModeButton(mode);
        for (const auto& [box, text] : texts) set(box, text);
        newRun();
        for (int i = 0; i < 5; ++i) {
            try {
                sim.Timer1Timer();
            } catch (const Error& e) {
                message = e.message();
                return explainFailure(e, s, sim.refusedBox(), sim.stage());
            }
        }
        ADD_FAILURE() << "no tick failed";
        return {};
    }
    std::string message;
};

struct HintCase {
    const char* name;
    Irrigation mode;
    std::vector<std::pair<EditBox, const char*>> texts;
    const char* message;                // the error's own message
    std::optional<EditBox> box;         // the box the hint names
    std::vector<const char*> mentions;  // what the hint says, among other words
};

TEST_F(FailureHintTest, EachCauseNamesItsBoxAndWhatToDo)
{
    const std::array<HintCase, 10> cases{{
        {"a letter in k",
         Irrigation::Furrow,
         {{kBoxK, "5,5x"}},
         "'5,5x' is not a valid floating point value",
         kBoxK,
         {"“k”", "não é um número", "\",\"", "0,87"}},
        {"an empty length",
         Irrigation::Furrow,
         {{kBoxL, ""}},
         "'' is not a valid floating point value",
         kBoxL,
         {"“L (m)”", "não é um número"}},
        {"a number too large for a double",
         Irrigation::Furrow,
         {{kBoxTIE, "1E400"}},
         "Floating point overflow",
         kBoxTIE,
         {"“TIE”", "grande demais"}},
        {"a negative length",
         Irrigation::Furrow,
         {{kBoxL, "-5"}},
         "Axis Maximum Value must be >= Minimum",
         kBoxL,
         {"L = -5", "maior que zero", "“L (m)”"}},
        {"a zero length on a border strip",
         Irrigation::Border,
         {{kBoxL, "0"}},
         "Invalid floating point operation",
         kBoxL,
         {"L = 0", "maior que zero"}},
        {"IRN below the vertical axis",
         Irrigation::Furrow,
         {{kBoxIRN, "-3"}},
         "Axis Minimum Value must be <= Maximum",
         kBoxIRN,
         {"IRN = -3", "eixo vertical", "“IRN (mm)”"}},
        {"IRN too large for the vertical axis",
         Irrigation::Furrow,
         {{kBoxIRN, "1E308"}},
         "Floating point overflow",
         kBoxIRN,
         {"eixo vertical"}},
        {"p zero",
         Irrigation::Furrow,
         {{kBoxP, "0"}},
         "Floating point division by zero",
         kBoxP,
         {"p = 0", "maior que zero", "“p”"}},
        {"p negative",
         Irrigation::Border,
         {{kBoxP, "-29"}},
         "Invalid floating point operation",
         kBoxP,
         {"p = -29", "“p”"}},
        {"r zero",
         Irrigation::Furrow,
         {{kBoxR, "0"}},
         "Floating point division by zero",
         kBoxR,
         {"r = 0", "maior que zero", "“r”"}},
    }};
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FailureHint hint = failAndExplain(c.mode, c.texts);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(hint.box, c.box);
        for (const char* words : c.mentions) EXPECT_NE(hint.text.find(words), std::string::npos) << words;
        for (const auto& [box, text] : c.texts) set(box, std::string(defaultText(box)).c_str());
    }
}

// 5.5 t^0.2 + 0.348 t: with TIE = 0 and IRN = 40 the crossing lies at
// (40 / 5.5)^5 = 20,346 min, beyond what one tick's search reaches; with
// k = TIE = 0 the soil takes nothing in at all.
TEST_F(FailureHintTest, TheSearchBoundNamesTheSoilOrTheRequirement)
{
    FailureHint hint = failAndExplain(Irrigation::Furrow, {{kBoxTIE, "0"}, {kBoxIRN, "40"}});
    EXPECT_EQ(message, "Required depth not reached within 300000 search steps");
    EXPECT_EQ(hint.box, kBoxIRN);
    EXPECT_NE(hint.text.find("continua no próximo passo"), std::string::npos);
    hint = failAndExplain(Irrigation::Furrow, {{kBoxK, "0"}, {kBoxTIE, "0"}, {kBoxIRN, "25"}});
    EXPECT_EQ(hint.box, kBoxK);
    EXPECT_NE(hint.text.find("nunca infiltra"), std::string::npos);
}

// With the other inputs at their defaults the border rule fails for IRN
// 15.35 and below and completes from 15.4: the smallest IRN lies between.
TEST_F(FailureHintTest, ALightBorderIrrigationIsToldTheSmallestIRNThatWorks)
{
    const FailureHint hint = failAndExplain(Irrigation::Border, {{kBoxIRN, "15"}});
    EXPECT_EQ(message, "Invalid floating point operation");
    EXPECT_EQ(hint.box, kBoxIRN);
    const std::optional<double> smallest = smallestBorderRequirement(s);
    ASSERT_TRUE(smallest.has_value());
    EXPECT_GT(*smallest, 15.35);
    EXPECT_LE(*smallest, 15.4);
    EXPECT_NE(hint.text.find("o menor IRN que a regra da faixa aceita é " + FloatToStr(*smallest) + " mm"),
              std::string::npos)
        << hint.text;
    EXPECT_NE(hint.text.find("“IRN (mm)”"), std::string::npos);
    // Typed into the box, it runs the tick through; a hundredth less fails.
    const std::string typed = FloatToStr(*smallest);
    set(kBoxIRN, typed.c_str());
    EXPECT_NO_THROW(sim.Timer1Timer());
    const std::string less = FloatToStr(*smallest - 0.01);
    set(kBoxIRN, less.c_str());
    EXPECT_EQ(failingTick().kind(), ErrorKind::EInvalidOp);
    // The state the hint was worked out from is left as it was.
    set(kBoxIRN, "25");
}

TEST_F(FailureHintTest, CausesThatCannotBeKnownGiveNoHintAndNothingThrows)
{
    const FailureHint foreign = explainFailure(std::runtime_error("bad"), s, std::nullopt, TickStage::PhaseTimes);
    EXPECT_TRUE(foreign.text.empty());
    EXPECT_FALSE(foreign.box.has_value());
    const Error timers(ErrorKind::EOutOfResources, "Not enough timers available");
    const FailureHint none = explainFailure(timers, s, std::nullopt, TickStage::Other);
    EXPECT_TRUE(none.text.empty());
    EXPECT_FALSE(none.box.has_value());
}

}  // namespace
}  // namespace tarvinel::testing
