// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers of a lesson that the simulation refuses, named before a class
// presses INICIAR. Which values the first tick refuses was found
// independently, by the batch driver: `set L -300`, NOVA SIMULAÇÃO, INICIAR
// and one period print the tick's error (an axis without room for L < 0, a
// division by zero for p = 0, r = 0 or v = 0, an invalid power for p < 0);
// L = 0, a = 1,5 and k = 0 run.
#include "model/lesson/lesson_warning.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/number_format.hpp"

namespace tarvinel {
namespace {

class LessonWarning : public ::testing::Test {
protected:
    void SetUp() override { numberFormat() = NumberFormat{U',', U'.'}; }
    void TearDown() override { numberFormat() = NumberFormat{}; }
};

TEST_F(LessonWarning, NamesTheNumbersTheFirstTickRefuses)
{
    struct Case {
        std::vector<std::pair<ParameterId, double>> set;
        std::vector<ParameterId> named;  // empty: the tick runs, no warning
        const char* error;               // the start of the tick's error
    };
    const std::vector<Case> cases{
        {{}, {}, ""},
        {{{ParameterId::L, 0}}, {}, ""},
        {{{ParameterId::a, 1.5}}, {}, ""},
        {{{ParameterId::k, 0}}, {}, ""},
        {{{ParameterId::L, -300}}, {ParameterId::L}, "Axis Maximum Value"},
        {{{ParameterId::IRN, -5}}, {ParameterId::IRN}, "Axis Minimum Value"},
        {{{ParameterId::p, 0}}, {ParameterId::p}, "Floating point division by zero"},
        {{{ParameterId::p, -29}}, {ParameterId::p}, "Invalid floating point operation"},
        {{{ParameterId::r, 0}}, {ParameterId::r}, "Floating point division by zero"},
        {{{ParameterId::v, 0}}, {ParameterId::v}, "Floating point division by zero"},
        {{{ParameterId::L, -300}, {ParameterId::IRN, 40}}, {ParameterId::L}, "Axis Maximum Value"},
        {{{ParameterId::L, -300}, {ParameterId::p, 0}}, {ParameterId::p, ParameterId::L}, ""},
    };
    for (const Case& c : cases) {
        LessonValues values = defaultLesson();
        std::string trace;
        for (const auto& [id, value] : c.set) {
            values[id] = value;
            trace += std::string(parameter(id).key) + " = " + std::to_string(value) + " ";
        }
        SCOPED_TRACE(trace);
        const std::optional<LessonRefusal> refusal = refusedNumbers(values);
        if (c.named.empty()) {
            EXPECT_FALSE(refusal.has_value()) << refusal->error;
            EXPECT_FALSE(refusedNumbersWarning(values, "aula.tarvinel"));
            continue;
        }
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->parameters, c.named);
        EXPECT_TRUE(refusal->error.starts_with(c.error)) << refusal->error;
    }
}

TEST_F(LessonWarning, TheWarningNamesTheFileAndTheNumbersInTheDecimalMarkInForce)
{
    LessonValues values = defaultLesson();
    values[ParameterId::L] = -300.5;
    EXPECT_EQ(refusedNumbersWarning(values, "aula.tarvinel").value_or(""),
              "A aula 'aula.tarvinel' abriu, mas a simulação recusa o número L = -300,5: o primeiro passo falha "
              "(Axis Maximum Value must be >= Minimum). Corrija-o na sua caixa antes de INICIAR.");
    values[ParameterId::p] = 0;
    const std::string both = refusedNumbersWarning(values, "x.tarvinel").value_or("");
    EXPECT_NE(both.find("recusa os números p = 0 e L = -300,5:"), std::string::npos) << both;
}

}  // namespace
}  // namespace tarvinel
