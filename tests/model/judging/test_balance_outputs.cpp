// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/judging/balance_outputs.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tarvinel {
namespace {

// Every output reads the member its key names: a balance with a distinct
// value in each member, and the key each value must come back under.
TEST(BalanceOutputs, EachKeyReadsItsOwnMember)
{
    WaterBalance b;
    b.applied = 1;
    b.infiltrated = 2;
    b.stored = 3;
    b.deepPercolation = 4;
    b.runoff = 5;
    b.notInfiltrated = 6;
    b.applicationEfficiency = 7;
    b.deepPercolationRatio = 8;
    b.tailwaterRatio = 9;
    b.balancingInflow = 10;
    const std::pair<std::string_view, double> expected[] = {
        {"applied", 1},
        {"infiltrated", 2},
        {"stored", 3},
        {"deepPercolation", 4},
        {"runoff", 5},
        {"notInfiltrated", 6},
        {"applicationEfficiency", 7},
        {"deepPercolationRatio", 8},
        {"tailwaterRatio", 9},
        {"balancingInflow", 10},
    };
    ASSERT_EQ(std::size(expected), kBalanceOutputs.size());
    for (std::size_t i = 0; i < kBalanceOutputs.size(); ++i) {
        const BalanceOutputSpec& spec = kBalanceOutputs[i];
        EXPECT_EQ(spec.key, expected[i].first);
        ASSERT_TRUE((b.*spec.value).has_value()) << spec.key;
        EXPECT_EQ(*(b.*spec.value), expected[i].second) << spec.key;
        EXPECT_EQ(&balanceOutput(spec.id), &spec) << spec.key;
    }
}

TEST(BalanceOutputs, LabelsAreUniqueAndUnitsFitTheQuantities)
{
    for (const bool final : {true, false}) {
        std::set<std::string_view> windowLabels;
        for (const BalanceOutputSpec& spec : kBalanceOutputs) {
            EXPECT_FALSE(balanceOutputLabel(spec, final).empty()) << spec.key;
            // Runoff and the water not soaked in share a label once the run
            // has ended, but the window shows only the latter.
            if (spec.inWindow) {
                EXPECT_TRUE(windowLabels.insert(balanceOutputLabel(spec, final)).second) << spec.key;
            }
        }
    }
    EXPECT_EQ(balanceOutput(BalanceOutput::Applied).unitText, "m³");
    EXPECT_EQ(balanceOutput(BalanceOutput::TailwaterRatio).unit, BalanceUnit::Fraction);
    EXPECT_EQ(balanceOutput(BalanceOutput::BalancingInflow).unitText, "L/s");
    // The summary line names the three parts of the applied water.
    int named = 0;
    for (const BalanceOutputSpec& spec : kBalanceOutputs) named += spec.lineName.empty() ? 0 : 1;
    EXPECT_EQ(named, 3);
}

}  // namespace
}  // namespace tarvinel
