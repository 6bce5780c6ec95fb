// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/core/balance_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/lesson/session.hpp"
#include "view/core/lesson_text.hpp"

namespace tarvinel {
namespace {

constexpr NumberFormat kComma{U',', U'.'};

// 2 L/s for 60 min: 7.2 m3; Z = 28 mm and DP = 4 mm over 0.75 m x 300 m:
// 6.3 m3 infiltrated, 0.9 m3 below the roots, 5.4 m3 stored, 0.9 m3 run off.
WaterBalance handCase()
{
    ProfileFigures f;
    f.stations = 300;
    f.final = true;
    f.meanDepth = 28;
    f.deepPercolation = 4;
    f.requirementEfficiency = 1;
    return waterBalance(f, {300, 60, 70, true, 2, 0.75}, 2.25, kComma);
}

TEST(BalanceText, TheRowsTheSummaryAndTheBarReadAsWorkedOutByHand)
{
    ProfileFigures figures;
    figures.requirementEfficiency = 0.9;
    const auto rows = balanceRows({handCase(), figures}, std::nullopt, kComma);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"volume aplicado", "7,20 m³"},
        {"volume infiltrado", "6,30 m³ (87,5 %)"},
        {"armazenada na zona radicular", "5,40 m³ (75,0 %)"},
        {"percolação profunda", "0,90 m³ (12,5 %)"},
        {"escoamento superficial", "0,90 m³ (12,5 %)"},
        {"eficiência de aplicação (Ea)", "75,0 %"},
        {"eficiência de armazenamento", "90,0 %"},
        {"vazão que o avanço digitado pede", "2,25 L/s"},
    };
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].label, expected[i].first);
        EXPECT_EQ(rows[i].current, expected[i].second);
        EXPECT_TRUE(rows[i].kept.empty());
    }
    const auto summary = balanceSummary(handCase(), kComma);
    EXPECT_EQ(summary[0], "eficiência de aplicação: 75,0 %");
    EXPECT_EQ(summary[1], "escoamento superficial: 12,5 % do aplicado");
    const auto shares = balanceShares(handCase());
    ASSERT_TRUE(shares);
    EXPECT_DOUBLE_EQ((*shares)[0], 0.75);
    EXPECT_DOUBLE_EQ((*shares)[1], 0.125);
    EXPECT_DOUBLE_EQ((*shares)[2], 0.125);
    EXPECT_EQ(balanceLine(handCase(), kComma), "Ea 75,0 % · percolação 12,5 % · escoamento 12,5 % de 7,20 m³ (final)");

    // More infiltrated than applied: no bar, and the summary says so.
    ProfileFigures heavy;
    heavy.meanDepth = 40;
    heavy.deepPercolation = 10;
    const WaterBalance inconsistent = waterBalance(heavy, {300, 60, 70, true, 2, 0.75}, 2.25, kComma);
    EXPECT_FALSE(balanceShares(inconsistent));
    EXPECT_EQ(balanceSummary(inconsistent, kComma)[1], "o avanço digitado pede Q₀ = 2,25 L/s");
}

TEST(BalanceText, TheCaptionAndTheReportCarryTheInflowWhenItIsGiven)
{
    numberFormat() = kComma;
    HeadlessSession w;
    w.session.FormCreate();
    w.session.Button1Click();
    for (int i = 0; i < 12; ++i) w.session.Timer1Timer();
    const std::vector<std::string> plain = pictureCaption(w.session.source());
    EXPECT_EQ(plain.size(), 7u);
    EXPECT_TRUE(balanceReportLines(w.evaluation).empty());

    w.session.setInflowText(ParameterId::Q0, "8");
    w.session.setInflowText(ParameterId::spacing, "0,75");
    w.session.setInflowText(ParameterId::manning, "0,04");
    const std::vector<std::string> caption = pictureCaption(w.session.source());
    ASSERT_EQ(caption.size(), 10u);
    for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(caption[i], plain[i]);
    EXPECT_EQ(caption[7], "Q₀ = 8 L/s   w = 0,75 m");
    EXPECT_EQ(caption[8], "n = 0,04 s/m^(1/3)");
    EXPECT_EQ(caption[9], balanceLine(*w.evaluation.balance(), kComma));
    EXPECT_TRUE(caption[9].starts_with("Ea ")) << caption[9];

    w.session.keep();
    w.session.setInflowText(ParameterId::Q0, "6");
    const std::vector<std::string> report = balanceReportLines(w.evaluation);
    ASSERT_EQ(report.size(), 4u);
    EXPECT_EQ(report[0], "Q₀ = 6 L/s   w = 0,75 m");
    EXPECT_TRUE(report[2].starts_with("atual: Ea ")) << report[2];
    EXPECT_TRUE(report[3].starts_with("fixada, Q₀ = 8 L/s: Ea ")) << report[3];
    numberFormat() = NumberFormat{};
}

}  // namespace
}  // namespace tarvinel
