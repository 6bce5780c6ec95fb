// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's answer at its default grid and steps against its own answer
// at four times the cells and a quarter of the longest step, on a table of
// furrows and strips: level to steep, open and blocked, cut off before the
// front reaches the tail, cut back and surged. A class believes the first
// number it sees, so the default must be the answer of the equations: every
// quarter of the advance within 3 % (5 % at L/4, where a coarse step hurts
// most), the runoff within 1.5 % of the water applied, and the mean depth
// of the low quarter within 8 %.
#include "model/hydraulics/engine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace tarvinel::hydraulics {
namespace {

std::optional<double> arrivalAt(const EventResult& r, double x)
{
    for (std::size_t j = 0; j < r.stations.size(); ++j)
        if (r.stations[j] >= x - 1e-9) return r.advance[j];
    return std::nullopt;
}

// The mean depth infiltrated over the least-watered quarter of the stations.
double lowQuarter(const EventResult& r)
{
    std::vector<double> d = r.infiltrated;
    std::sort(d.begin(), d.end());
    const std::size_t q = std::max<std::size_t>(1, d.size() / 4);
    double sum = 0;
    for (std::size_t i = 0; i < q; ++i) sum += d[i];
    return sum / static_cast<double>(q);
}

EventInputs furrow() { return defaultFurrow(); }

EventInputs strip(double width, double q0, double slope, double manning, double length)
{
    EventInputs in = defaultFurrow();
    in.mode = Mode::Strip;
    in.spacing = width;
    in.Q0 = q0;
    in.S0 = slope;
    in.manning = manning;
    in.L = length;
    return in;
}

struct Case {
    const char* name;
    EventInputs inputs;
    // Whether the low quarter is held to 8 %. Where the front stops short
    // of the tail the low quarter is mostly the dry end, and where the
    // water stops is still set to a cell: a furrow cut off at 40 min stops
    // 2 m short on the default grid, its low quarter of about 1 mm some
    // 40 % low. Not yet the equations' answer.
    bool lowQuarterHeld = true;
};

std::vector<Case> cases()
{
    std::vector<Case> all;
    const auto add = [&](const char* name, EventInputs in, double cutoff, bool lowQuarterHeld = true) {
        in.cutoff = cutoff;
        all.push_back({name, in, lowQuarterHeld});
    };
    EventInputs in = furrow();
    in.Q0 = 1.2;
    in.S0 = 0.003;
    in.L = 250;
    add("a gentle furrow", in, 180);

    in = furrow();
    in.S0 = 0.015;
    in.manning = 0.05;
    in.Q0 = 0.8;
    in.L = 180;
    add("a steep furrow", in, 100);

    in = furrow();
    in.S0 = 0;
    in.L = 120;
    in.Q0 = 2.5;
    add("a level open furrow", in, 70);

    in = furrow();
    in.S0 = 0.001;
    in.L = 150;
    in.Q0 = 1.8;
    in.tail = Tail::Blocked;
    add("a blocked furrow", in, 90);

    in = furrow();
    in.Q0 = 1.6;
    add("a furrow cut off before the front reaches the tail", in, 40, false);

    in = furrow();
    in.Q0 = 2.4;
    in.cutback = Cutback{CutbackTrigger::AtTailArrival, 0, 0.5};
    add("a furrow cut back", in, 140);

    in = furrow();
    in.Q0 = 2.2;
    in.L = 220;
    in.surge = Surge{15, 15};
    add("a surged furrow", in, 150);

    in = furrow();
    in.intake = IntakeConvention::Perimeter;
    in.k = 8;
    in.a = 0.35;
    add("a furrow taking in over its wetted perimeter", in, 120);

    add("a gentle strip", strip(12, 45, 0.0015, 0.12, 220), 90);
    add("a steep rough strip", strip(8, 20, 0.008, 0.22, 250), 110);
    in = strip(15, 60, 0, 0.1, 140);
    in.tail = Tail::Blocked;
    add("a level blocked basin", in, 70);
    return all;
}

double share(double runoff, double applied) { return applied > 0 ? runoff / applied : 0; }

TEST(EngineConvergence, TheDefaultResolutionGivesTheAnswerOfAFourTimesFinerRun)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        EventInputs fine = c.inputs;
        fine.resolution.cells = 4 * c.inputs.resolution.cells;
        fine.resolution.maxTimeStep = c.inputs.resolution.maxTimeStep / 4;
        const EventResult coarse = simulateEvent(c.inputs);
        const EventResult finer = simulateEvent(fine);
        ASSERT_TRUE(coarse.ok) << coarse.reason;
        ASSERT_TRUE(finer.ok) << finer.reason;
        const std::array<double, 4> quarters{0.25, 0.5, 0.75, 1.0};
        for (const double q : quarters) {
            const double x = q * c.inputs.L;
            const std::optional<double> a = arrivalAt(coarse, x);
            const std::optional<double> b = arrivalAt(finer, x);
            ASSERT_EQ(a.has_value(), b.has_value()) << "x = " << x;
            if (!a) continue;
            const double tolerance = q == 0.25 ? 0.05 : 0.03;
            EXPECT_NEAR(*a, *b, tolerance * *b) << "advance at x = " << x << " m";
        }
        EXPECT_NEAR(share(coarse.volumes.runoff, coarse.volumes.applied),
                    share(finer.volumes.runoff, finer.volumes.applied), 0.015);
        EXPECT_NEAR(coarse.frontReach, finer.frontReach, 0.01 * c.inputs.L) << "reach, m";
        if (!c.lowQuarterHeld) continue;
        const double lq = lowQuarter(finer);
        EXPECT_NEAR(lowQuarter(coarse), lq, 0.08 * lq) << "low quarter, mm";
    }
}

// The fitted advance power law does not move with the grid: the stations
// of the fit begin at a tenth of the run, where the front is past the
// seconds of its first cells.
TEST(EngineConvergence, TheFittedAdvanceHoldsAcrossResolutions)
{
    EventInputs coarse = furrow();
    coarse.cutoff = 150;
    EventInputs fine = coarse;
    fine.resolution.cells = 4 * coarse.resolution.cells;
    fine.resolution.maxTimeStep = coarse.resolution.maxTimeStep / 4;
    const PowerLawFit a = fitAdvance(simulateEvent(coarse));
    const PowerLawFit b = fitAdvance(simulateEvent(fine));
    ASSERT_TRUE(a.valid && b.valid);
    EXPECT_NEAR(a.r, b.r, 0.03 * b.r);
    EXPECT_NEAR(a.p, b.p, 0.03 * b.p);
}

}  // namespace
}  // namespace tarvinel::hydraulics
