// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/field/fit_boxes.hpp"

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <string>
#include <vector>

#include "core/number_format.hpp"
#include "model/parameters/parameter_table.hpp"
#include "model/parameters/sim_state.hpp"
#include "model/run/headless_form.hpp"

namespace tarvinel {
namespace {

// The tests that change the process-wide number format or the C library's
// locale leave both as they found them, even when an assertion fails.
class FitBoxes : public testing::Test {
protected:
    void TearDown() override
    {
        numberFormat() = NumberFormat{};
        std::setlocale(LC_ALL, "C");
    }
};

TEST_F(FitBoxes, AFittedValueIsWrittenAsAUserWouldTypeIt)
{
    struct Case {
        double value;
        char32_t decimal;
        const char* text;
    };
    constexpr std::array kCases{
        Case{5.498123456, U',', "5,49812"}, Case{5.498123456, U'.', "5.49812"}, Case{0.1, U',', "0,1"},
        Case{0.27053880, U',', "0,270539"}, Case{1234567.8, U',', "1234570"},   Case{0, U',', "0"},
        Case{2.5e-7, U'.', "2.5E-7"},       Case{31.6227766, U',', "31,6228"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fittedText(c.value, NumberFormat{c.decimal, U' '}), c.text);
    }
}

// On a Brazilian machine the C library writes and reads a decimal comma:
// the fitted values keep their digits all the same (they once came out as
// whole numbers, "k = 3, a = 0", and a run with them failed).
TEST_F(FitBoxes, AFittedValueKeepsItsDigitsUnderABrazilianLocale)
{
    ASSERT_NE(std::setlocale(LC_ALL, "pt_BR.UTF-8"), nullptr)
        << "the locale pt_BR.UTF-8 is missing: scripts/ensure-locales.sh generates it";
    const NumberFormat comma{U',', U'.'};
    EXPECT_EQ(fittedText(3.747349871, comma), "3,74735");
    EXPECT_EQ(fittedText(0.5963791234, comma), "0,596379");
    EXPECT_EQ(fittedText(0.9995814, NumberFormat{}), "0.999581");
    KostiakovLewisFit fit;
    fit.k = 3.747349871;
    fit.a = 0.5963791234;
    fit.TIE = 0.0415;
    EXPECT_EQ(boxTexts(fit, comma),
              (std::vector<BoxText>{{kBoxK, "3,74735"}, {kBoxA, "0,596379"}, {kBoxTIE, "0,0415"}}));
}

TEST_F(FitBoxes, EachFitFillsItsBoxesAndTheOldTextsComeBack)
{
    const NumberFormat comma{U',', U'.'};
    KostiakovFit kostiakov;
    kostiakov.k = 6.25;
    kostiakov.a = 0.375;
    EXPECT_EQ(boxTexts(kostiakov, comma), (std::vector<BoxText>{{kBoxK, "6,25"}, {kBoxA, "0,375"}, {kBoxTIE, "0"}}));
    AdvanceFit advance;
    advance.p = 24.5;
    advance.r = 0.75;
    EXPECT_EQ(boxTexts(advance, comma), (std::vector<BoxText>{{kBoxP, "24,5"}, {kBoxR, "0,75"}}));

    // The boxes' default texts under a decimal comma.
    numberFormat() = comma;
    SimState state;
    HeadlessForm form(state);
    const std::vector<BoxText> before = writeBoxTexts(form, boxTexts(kostiakov, comma));
    EXPECT_EQ(before, (std::vector<BoxText>{{kBoxK, "5,5"}, {kBoxA, "0,2"}, {kBoxTIE, "0,348"}}));
    EXPECT_EQ(form.text(kBoxK), "6,25");
    EXPECT_EQ(form.text(kBoxTIE), "0");
    writeBoxTexts(form, before);
    EXPECT_EQ(form.text(kBoxK), "5,5");
    EXPECT_EQ(form.text(kBoxA), "0,2");
    EXPECT_EQ(form.text(kBoxTIE), "0,348");
}

}  // namespace
}  // namespace tarvinel
