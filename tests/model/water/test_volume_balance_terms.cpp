// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/water/volume_balance_terms.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvinel {
namespace {

// Each value worked out by hand; relative tolerance 1e-15, a few roundings.
void expectClose(double actual, double expected, const char* what)
{
    EXPECT_NEAR(actual, expected, 1e-15 * std::fabs(expected)) << what;
}

TEST(VolumeBalanceTerms, TheUnitsConvertAsWorkedOutByHand)
{
    // 2 L/s = 120 L/min = 0.12 m3/min = 0.002 m3/s.
    expectClose(units::cubicMetresPerMinute(2), 0.12, "factor");
    expectClose(units::cubicMetresPerMinuteStepwise(2), 0.12, "stepwise");
    expectClose(units::litresPerSecond(0.12), 2, "back to L/s");
    expectClose(units::cubicMetresPerSecond(2), 0.002, "m3/s");
    expectClose(units::perSecond(0.12), 0.002, "per second");
    // 1.5 L/s for 40 min: 3600 L = 3.6 m3.
    expectClose(units::cubicMetresOver(1.5, 40), 3.6, "volume");
    // 28 mm over 0.75 m x 300 m = 225 m2: 6.3 m3; 0.1 mm/min over 0.8 m:
    // 8e-5 m2/min per metre of run.
    expectClose(units::depthOver(225, 28), 6.3, "depth over an area");
    expectClose(units::depthOver(0.8, 0.1), 8e-5, "depth over a width");
}

TEST(VolumeBalanceTerms, TheTermsOfTheBalanceAsWorkedOutByHand)
{
    using namespace volume_balance;
    // sy A0 x: 0.77 * 0.01 m2 * 100 m = 0.77 m3.
    expectClose(surfaceStorage(kSurfaceShapeFactor, 0.01, 100), 0.77, "surface");
    // sz k' t^a x: 0.8 * 0.004 * 16^0.5 * 100 = 1.28 m3.
    expectClose(kostiakovStorage(0.8, 0.004, 16, 0.5, 100), 1.28, "Kostiakov");
    // f0' t x / (1 + r): 1e-4 * 60 * 200 / 1.5 = 0.8 m3; its rate over
    // 60 min the same.
    expectClose(steadyIntake(1e-4, 60, 200, 0.5), 0.8, "steady intake");
    expectClose(steadyIntakeRate(1e-4, 200, 0.5) * 60, 0.8, "steady intake rate");
    // sz = (a + r (1 - a) + 1) / ((1 + a)(1 + r)): a = r = 0.5 gives
    // 1.75 / 2.25 = 7/9; a = 0 gives 1 whatever r (no Kostiakov curvature);
    // r = 1 gives 1 / (1 + a) (a linear advance).
    expectClose(subsurfaceShapeFactor(0.5, 0.5), 7.0 / 9.0, "sz a = r = 0.5");
    expectClose(subsurfaceShapeFactor(0, 0.7), 1, "sz a = 0");
    expectClose(subsurfaceShapeFactor(0.4, 1), 1 / 1.4, "sz r = 1");
}

}  // namespace
}  // namespace tarvinel
