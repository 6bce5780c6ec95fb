// SPDX-License-Identifier: GPL-3.0-or-later
// The two-point method set up from a session, as the field window and the
// batch driver both take it: the stations from the box L, Q0 and w as
// typed unless given, A0 at Manning's normal depth of the inflow in use,
// TIE from the outflow. The areas were solved apart by bisection on
// Manning's equation for the trapezoid b = 0,1 m, z = 1, S0 = 0,005,
// n = 0,04: 3 L/s gives A = 0,0137933 m², 2 L/s gives 0,0102219 m².
#include "model/lesson/two_point_setup.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace tarvinel {
namespace {

class TwoPointSetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        headless.session.FormCreate();
        headless.form.setText(kBoxL, "200");
    }
    void typeInflow()
    {
        const std::array<std::pair<ParameterId, const char*>, 6> inflow{{{ParameterId::Q0, "3"},
                                                                         {ParameterId::spacing, "0.75"},
                                                                         {ParameterId::S0, "0.005"},
                                                                         {ParameterId::manning, "0.04"},
                                                                         {ParameterId::bottomWidth, "0.1"},
                                                                         {ParameterId::sideSlope, "1"}}};
        for (const auto& [id, text] : inflow) headless.session.setInflowText(id, text);
    }
    TwoPointSetup setUp(const TwoPointEntries& entries)
    {
        return twoPointSetup(headless.session, headless.form, entries);
    }
    HeadlessSession headless;
};

TEST_F(TwoPointSetupTest, WhatIsNotGivenComesFromTheSession)
{
    TwoPointEntries entries;
    entries.tHalf = 10;
    entries.tEnd = 40;
    // Nothing typed: the three inflow inputs are missing, by the names a
    // script gives them.
    EXPECT_EQ(setUp(entries).missing, (std::vector<std::string>{"Q0", "w", "A0"}));

    typeInflow();
    const TwoPointSetup typed = setUp(entries);
    ASSERT_TRUE(typed.inputs.has_value());
    EXPECT_TRUE(typed.missing.empty());
    EXPECT_EQ(typed.L, 200);
    EXPECT_EQ(typed.inputs->x1, 100);
    EXPECT_EQ(typed.inputs->x2, 200);
    EXPECT_EQ(typed.inputs->t1, 10);
    EXPECT_EQ(typed.inputs->t2, 40);
    EXPECT_EQ(typed.inputs->Q0, 3);
    EXPECT_EQ(typed.inputs->w, 0.75);
    EXPECT_NEAR(typed.inputs->A0, 0.0137933, 1e-7);
    EXPECT_EQ(typed.inputs->TIE, 0);

    // Q0 given: A0 is the area of that inflow, not of the one typed.
    entries.Q0 = 2;
    const TwoPointSetup given = setUp(entries);
    ASSERT_TRUE(given.inputs.has_value());
    EXPECT_EQ(given.inputs->Q0, 2);
    EXPECT_NEAR(given.inputs->A0, 0.0102219, 1e-7);
    // An A0 given is taken as it is.
    entries.A0 = 0.001;
    EXPECT_EQ(setUp(entries).inputs->A0, 0.001);

    // TIE from the outflow: (2 - 1,6)·60 / (0,75·200) = 0,16 mm/min.
    entries.Qout = 1.6;
    EXPECT_NEAR(setUp(entries).inputs->TIE, 0.16, 1e-15);
    entries.Qout = 2.5;
    const TwoPointSetup refused = setUp(entries);
    EXPECT_FALSE(refused.inputs.has_value());
    EXPECT_NE(refused.reason.find("saída não pode passar"), std::string::npos) << refused.reason;

    // L that the tick would refuse: its error.
    headless.form.setText(kBoxL, "duzentos");
    EXPECT_ANY_THROW((void)setUp(entries));
}

}  // namespace
}  // namespace tarvinel
