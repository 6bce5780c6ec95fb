// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's advance against the volume balance of FAO 45 chapter 5, an
// independent method: where the flow is close to uniform (a steep slope, a
// long run, a deep normal flow at the head) the zero-inertia surface profile
// is the volume balance's, and the two advances agree.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "model/hydraulics/engine.hpp"
#include "model/water/volume_balance.hpp"

namespace tarvinel::hydraulics {
namespace {

TEST(EngineVsVolumeBalance, TheAdvanceOnASteepLongRunMatches)
{
    struct Case {
        const char* name;
        double Q0, S0, L;
    };
    const std::array<Case, 2> cases{{{"1000 m at 1 %", 5, 0.01, 1000}, {"600 m at 2 %", 3, 0.02, 600}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventInputs in = defaultFurrow();
        in.Q0 = c.Q0;
        in.S0 = c.S0;
        in.L = c.L;
        in.cutoff = 600;
        in.resolution.cells = 200;
        const EventResult r = simulateEvent(in);
        ASSERT_TRUE(r.ok) << r.reason;
        ASSERT_TRUE(r.tailArrival);

        FieldInputs field;
        field.mode = Irrigation::Furrow;
        field.Q0 = in.Q0;
        field.spacing = in.spacing;
        field.S0 = in.S0;
        field.manning = in.manning;
        field.bottomWidth = in.bottomWidth;
        field.sideSlope = in.sideSlope;
        field.k = in.k;
        field.a = in.a;
        field.TIE = in.TIE;
        field.L = in.L;
        const AdvancePrediction predicted = predictAdvance(field, NumberFormat{});
        ASSERT_TRUE(predicted.valid) << predicted.reason;
        EXPECT_NEAR(*r.tailArrival, predicted.advanceTime, 0.1 * predicted.advanceTime);
    }
}

}  // namespace
}  // namespace tarvinel::hydraulics
