// SPDX-License-Identifier: GPL-3.0-or-later
// The infiltration fitted to an advance: advance times simulated with known
// k, a, TIE and n are fitted back; readings the fit cannot pin down, or
// that ask for a value outside the physical bounds, are warned about; what
// cannot be fitted is a reason.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "model/lesson/hydraulic_fit.hpp"

namespace tarvinel {
namespace {

// Coarse enough for a test to run in a second or so.
hydraulics::Resolution coarse()
{
    hydraulics::Resolution r;
    r.cells = 30;
    r.maxTimeStep = 5;
    r.stationSpacing = 10;
    return r;
}

// The reference furrow with a cut-off of 200 min.
hydraulics::EventInputs furrow()
{
    hydraulics::EventInputs in = hydraulics::defaultFurrow();
    in.cutoff = 200;
    in.resolution = coarse();
    return in;
}

// The engine's advance times at ten stations, L/10 apart; the readings of a
// class that watched the event.
std::vector<FieldReading> observedAdvance(const hydraulics::EventInputs& in)
{
    const hydraulics::EventResult r = hydraulics::simulateEvent(in);
    EXPECT_TRUE(r.ok) << r.reason;
    std::vector<FieldReading> readings;
    for (std::size_t i = 0; i < r.stations.size(); ++i) {
        const double x = r.stations[i];
        const double step = in.L / 10;
        if (x > 0 && std::abs(x / step - std::round(x / step)) < 1e-9 && r.advance[i])
            readings.push_back({x, *r.advance[i]});
    }
    EXPECT_EQ(readings.size(), 10u);
    return readings;
}

HydraulicFitOptions coarseOptions()
{
    HydraulicFitOptions o;
    o.resolution = coarse();
    return o;
}

// The readings with a deterministic scatter of up to `amplitude` minutes,
// as a stopwatch read by a class would leave them.
std::vector<FieldReading> withScatter(std::vector<FieldReading> readings, double amplitude)
{
    static constexpr std::array<double, 10> kScatter{0.6, -1.0, 0.3, 0.9, -0.4, -0.8, 1.0, -0.2, 0.5, -0.7};
    for (std::size_t i = 0; i < readings.size(); ++i) readings[i].second += amplitude * kScatter[i % kScatter.size()];
    return readings;
}

struct RoundTrip {
    const char* name;
    HydraulicFitParameters fitted;
    double k, a, TIE, manning;  // the truth
};

// The event run with known values, its advance fitted from a start far off
// (typed k = 3, a = 0.5, and TIE or n off by a factor of two when fitted):
// the values come back within 1 %.
TEST(HydraulicFit, FitsBackTheValuesTheAdvanceWasSimulatedWith)
{
    const std::array cases{
        RoundTrip{"k and a", HydraulicFitParameters::KA, 5.5, 0.2, 0.348, 0.04},
        RoundTrip{"a looser soil", HydraulicFitParameters::KA, 9, 0.35, 0.2, 0.04},
        RoundTrip{"k, a and TIE", HydraulicFitParameters::KATie, 5.5, 0.2, 0.348, 0.04},
        RoundTrip{"k, a and n", HydraulicFitParameters::KAManning, 5.5, 0.2, 0.348, 0.03},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        hydraulics::EventInputs truth = furrow();
        truth.k = c.k;
        truth.a = c.a;
        truth.TIE = c.TIE;
        truth.manning = c.manning;
        HydraulicFitInputs in;
        in.event = truth;
        in.advance = observedAdvance(truth);
        in.fitted = c.fitted;
        in.event.k = 3;
        in.event.a = 0.5;
        if (c.fitted == HydraulicFitParameters::KATie) in.event.TIE = c.TIE / 2;
        if (c.fitted == HydraulicFitParameters::KAManning) in.event.manning = c.manning * 2;
        const HydraulicFitResult fit = fitHydraulic(in, coarseOptions());
        ASSERT_TRUE(fit.ok) << fit.reason;
        EXPECT_NEAR(fit.k, c.k, 0.01 * c.k);
        EXPECT_NEAR(fit.a, c.a, 0.01 * c.a);
        EXPECT_NEAR(fit.TIE, c.TIE, 0.01 * c.TIE);
        EXPECT_NEAR(fit.manning, c.manning, 0.01 * c.manning);
        EXPECT_LT(fit.rmse, 0.01);
        EXPECT_LT(fit.relativeRmse, 0.01 / in.advance.back().second * 1.0001);
        ASSERT_EQ(fit.residuals.size(), in.advance.size());
        for (std::size_t i = 0; i < fit.residuals.size(); ++i) {
            EXPECT_EQ(fit.residuals[i].first, in.advance[i].first);
            EXPECT_NEAR(fit.residuals[i].second, 0, 0.03);
        }
        EXPECT_GT(fit.simulations, fit.iterations);
        EXPECT_TRUE(fit.warnings.empty()) << fit.warnings.front();
    }
}

// A scatter of up to half a minute on every reading: k and a move along
// the valley where they trade for each other, so what is checked is the
// advance they give, against the truth's advance, and the RMSE against the
// scatter itself.
TEST(HydraulicFit, ScatteredReadingsGiveAnAdvanceCloseToTheTruth)
{
    const hydraulics::EventInputs truth = furrow();
    const std::vector<FieldReading> exact = observedAdvance(truth);
    HydraulicFitInputs in;
    in.event = truth;
    in.advance = withScatter(exact, 0.5);
    const HydraulicFitResult fit = fitHydraulic(in, coarseOptions());
    ASSERT_TRUE(fit.ok) << fit.reason;
    double scatter = 0;  // the RMSE of the readings about the truth's own advance
    for (std::size_t i = 0; i < exact.size(); ++i) scatter += std::pow(in.advance[i].second - exact[i].second, 2);
    scatter = std::sqrt(scatter / static_cast<double>(exact.size()));
    EXPECT_LE(fit.rmse, scatter);  // the truth is one of the candidates
    EXPECT_GT(fit.rmse, 0.5 * scatter);
    EXPECT_NEAR(fit.k, truth.k, 0.1 * truth.k);
    EXPECT_NEAR(fit.a, truth.a, 0.1 * truth.a);
    hydraulics::EventInputs fitted = truth;
    fitted.k = fit.k;
    fitted.a = fit.a;
    const std::vector<FieldReading> again = observedAdvance(fitted);
    for (std::size_t i = 0; i < exact.size(); ++i)
        EXPECT_NEAR(again[i].second, exact[i].second, 0.02 * exact.back().second);
}

// The runoff volume joins the advance: an event cut off at 200 min whose
// runoff the engine measured is fitted back, and its runoff with it.
TEST(HydraulicFit, FitsTheRunoffVolumeWithTheAdvance)
{
    const hydraulics::EventInputs truth = furrow();
    const hydraulics::EventResult event = hydraulics::simulateEvent(truth);
    ASSERT_TRUE(event.ok);
    ASSERT_GT(event.volumes.runoff, 1);
    HydraulicFitInputs in;
    in.event = truth;
    in.advance = observedAdvance(truth);
    in.runoffVolume = event.volumes.runoff;
    in.fitted = HydraulicFitParameters::KATie;
    in.event.k = 3;
    in.event.a = 0.5;
    in.event.TIE = 0.2;
    const HydraulicFitResult fit = fitHydraulic(in, coarseOptions());
    ASSERT_TRUE(fit.ok) << fit.reason;
    EXPECT_NEAR(fit.k, truth.k, 0.01 * truth.k);
    EXPECT_NEAR(fit.a, truth.a, 0.01 * truth.a);
    EXPECT_NEAR(fit.TIE, truth.TIE, 0.01 * truth.TIE);
    ASSERT_TRUE(fit.simulatedRunoff);
    EXPECT_NEAR(*fit.simulatedRunoff, event.volumes.runoff, 0.01 * event.volumes.runoff);
}

// The outflow at the tail, read every 10 min from its start, in place of
// the volume: the same event comes back.
TEST(HydraulicFit, FitsTheOutflowWithTheAdvance)
{
    const hydraulics::EventInputs truth = furrow();
    const hydraulics::EventResult event = hydraulics::simulateEvent(truth);
    ASSERT_TRUE(event.ok);
    HydraulicFitInputs in;
    in.event = truth;
    in.advance = observedAdvance(truth);
    for (const hydraulics::HydrographPoint& q : event.outflow) {
        if (q.flow > 0 && std::fmod(q.time, 10) == 0) in.outflow.push_back({q.time, q.flow});
    }
    ASSERT_GE(in.outflow.size(), 10u);
    in.fitted = HydraulicFitParameters::KATie;
    in.event.k = 3;
    in.event.a = 0.5;
    in.event.TIE = 0.2;
    const HydraulicFitResult fit = fitHydraulic(in, coarseOptions());
    ASSERT_TRUE(fit.ok) << fit.reason;
    EXPECT_NEAR(fit.k, truth.k, 0.01 * truth.k);
    EXPECT_NEAR(fit.a, truth.a, 0.01 * truth.a);
    EXPECT_NEAR(fit.TIE, truth.TIE, 0.01 * truth.TIE);
    ASSERT_TRUE(fit.simulatedRunoff);
    EXPECT_NEAR(*fit.simulatedRunoff, event.volumes.runoff, 0.01 * event.volumes.runoff);
}

// The times the water left five stations, read as a class would from the
// same event, join the advance: k, a and n come back, and the recession
// with them.
TEST(HydraulicFit, FitsTheRecessionWithTheAdvance)
{
    hydraulics::EventInputs truth = furrow();
    truth.manning = 0.03;
    const hydraulics::EventResult event = hydraulics::simulateEvent(truth);
    ASSERT_TRUE(event.ok) << event.reason;
    HydraulicFitInputs in;
    in.event = truth;
    in.advance = observedAdvance(truth);
    for (std::size_t i = 0; i < event.stations.size(); i += 6) {
        ASSERT_TRUE(event.recession[i]);
        in.recession.push_back({event.stations[i], *event.recession[i]});
    }
    ASSERT_EQ(in.recession.size(), 6u);
    in.fitted = HydraulicFitParameters::KAManning;
    in.event.k = 3;
    in.event.a = 0.5;
    in.event.manning = 0.06;
    const HydraulicFitResult fit = fitHydraulic(in, coarseOptions());
    ASSERT_TRUE(fit.ok) << fit.reason;
    EXPECT_NEAR(fit.k, truth.k, 0.01 * truth.k);
    EXPECT_NEAR(fit.a, truth.a, 0.01 * truth.a);
    EXPECT_NEAR(fit.manning, truth.manning, 0.01 * truth.manning);
    ASSERT_TRUE(fit.recessionRmse);
    EXPECT_LT(*fit.recessionRmse, 0.05);
    ASSERT_EQ(fit.recessionResiduals.size(), in.recession.size());
    EXPECT_EQ(fit.recessionResiduals.back().first, truth.L);
}

// An inflow measured at the head, falling from 2.4 L/s to 1.8 L/s over
// two hours as the supply ditch drained, in place of a constant Q0 (typed
// 2 L/s, with a cutback the table overrides): the soil comes back.
TEST(HydraulicFit, FitsBackWithAMeasuredInflow)
{
    const std::vector<FieldReading> measured{{0, 2.4}, {40, 2.0}, {120, 1.8}};
    hydraulics::EventInputs truth = furrow();
    for (const FieldReading& q : measured) truth.inflow.push_back({q.first, q.second});
    hydraulics::EventInputs typed = furrow();
    typed.cutback = hydraulics::Cutback{hydraulics::CutbackTrigger::AtTime, 60, 0.5};
    HydraulicFitReadings readings;
    readings.advance = observedAdvance(truth);
    readings.inflow = measured;
    // As the lesson's setup puts the table in: the cutback gives way.
    HydraulicFitInputs in = hydraulicFitInputs(typed, readings);
    ASSERT_FALSE(in.event.cutback);
    ASSERT_EQ(in.event.inflow.size(), 3u);
    in.event.k = 3;
    in.event.a = 0.5;
    const HydraulicFitResult fit = fitHydraulic(in, coarseOptions());
    ASSERT_TRUE(fit.ok) << fit.reason;
    EXPECT_NEAR(fit.k, truth.k, 0.01 * truth.k);
    EXPECT_NEAR(fit.a, truth.a, 0.01 * truth.a);
}

// Three stations close to the head, where k, a and TIE trade for each
// other freely: the fit says the readings do not pin them down.
TEST(HydraulicFit, WarnsWhenTheReadingsDoNotPinAParameterDown)
{
    const hydraulics::EventInputs truth = furrow();
    std::vector<FieldReading> readings = withScatter(observedAdvance(truth), 0.3);
    readings.resize(5);
    HydraulicFitInputs in;
    in.event = truth;
    in.advance = readings;
    in.fitted = HydraulicFitParameters::KATie;
    const HydraulicFitResult fit = fitHydraulic(in, coarseOptions());
    ASSERT_TRUE(fit.ok) << fit.reason;
    ASSERT_FALSE(fit.warnings.empty());
    EXPECT_NE(fit.warnings.front().find("determinam"), std::string::npos) << fit.warnings.front();
}

// An advance twice as fast as the truth's, with TIE held at its 0.348
// mm/min: only a soil whose intake all but stops after the first minutes
// comes near it, and a runs to its upper bound; the fit says so.
TEST(HydraulicFit, StopsAtABoundAndSaysSo)
{
    hydraulics::EventInputs truth = furrow();
    std::vector<FieldReading> readings = observedAdvance(truth);
    for (FieldReading& r : readings) r.second *= 0.5;
    HydraulicFitInputs in;
    in.event = truth;
    in.advance = readings;
    HydraulicFitOptions options = coarseOptions();
    options.maxIterations = 15;
    const HydraulicFitResult fit = fitHydraulic(in, options);
    ASSERT_TRUE(fit.ok) << fit.reason;
    EXPECT_GE(fit.k, kBounds.k.lo);
    EXPECT_LE(fit.k, kBounds.k.hi);
    EXPECT_GE(fit.a, kBounds.a.lo);
    EXPECT_LE(fit.a, kBounds.a.hi);
    bool bound = false;
    for (const std::string& w : fit.warnings) bound = bound || w.find("limite") != std::string::npos;
    EXPECT_TRUE(bound);
}

struct Refused {
    const char* name;
    std::vector<FieldReading> advance;
    std::optional<double> runoff;
    bool withoutCutoff;
    const char* says;
};

TEST(HydraulicFit, RefusesWhatCannotBeFittedWithAReason)
{
    const std::array cases{
        Refused{"one station", {{0, 0}, {150, 20}}, std::nullopt, false, "ao menos 2"},
        Refused{"beyond the tail", {{150, 20}, {320, 70}}, std::nullopt, false, "além do comprimento"},
        Refused{"earlier further down", {{150, 20}, {300, 15}}, std::nullopt, false, "mais tarde"},
        Refused{"a negative time", {{150, -20}, {300, 60}}, std::nullopt, false, "negativos"},
        Refused{"runoff without a cut-off", {{150, 20}, {300, 60}}, 5.0, true, "tempo de corte"},
        Refused{"recession without a cut-off", {{150, 20}, {300, 60}}, std::nullopt, true, "recessão"},
        Refused{"recession beyond the tail", {{150, 20}, {300, 60}}, std::nullopt, false, "da recessão fica além"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        HydraulicFitInputs in;
        in.event = furrow();
        if (c.withoutCutoff) in.event.cutoff.reset();
        in.advance = c.advance;
        in.runoffVolume = c.runoff;
        if (std::string(c.name).starts_with("recession"))
            in.recession = {{0, 220}, {c.withoutCutoff ? 300.0 : 310.0, 240}};
        const HydraulicFitResult fit = fitHydraulic(in, coarseOptions());
        EXPECT_FALSE(fit.ok);
        EXPECT_NE(fit.reason.find(c.says), std::string::npos) << fit.reason;
    }
}

// The progress callback is asked before every run and stops the fit.
TEST(HydraulicFit, StopsWhenCancelled)
{
    HydraulicFitInputs in;
    in.event = furrow();
    in.advance = observedAdvance(in.event);
    HydraulicFitOptions options = coarseOptions();
    int asked = 0;
    options.progress = [&asked](int simulations) {
        EXPECT_EQ(simulations, asked);
        ++asked;
        return simulations < 3;
    };
    const HydraulicFitResult fit = fitHydraulic(in, options);
    EXPECT_FALSE(fit.ok);
    EXPECT_TRUE(fit.cancelled);
    EXPECT_EQ(fit.simulations, 3);
    EXPECT_EQ(fit.reason, "Ajuste cancelado.");
}

}  // namespace
}  // namespace tarvinel
