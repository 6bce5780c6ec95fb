// SPDX-License-Identifier: GPL-3.0-or-later
// The batch driver's hydraulic fit: the words of `fit hydraulic`, the line
// it prints with its keys, `apply` writing the boxes (and the inflow's n),
// and the reason line that leaves every box as it was.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "batch/runner.hpp"
#include "batch/script.hpp"
#include "core/number_format.hpp"
#include "core/conversions.hpp"
#include "core/reading_table.hpp"
#include "model/hydraulics/engine.hpp"
#include "model/lesson/hydraulic_fit.hpp"

namespace tarvinel {
namespace {

struct Parsed {
    const char* line;
    HydraulicFitCommand expected;
};

TEST(ParseHydraulicFit, ReadsItsWords)
{
    using P = HydraulicFitParameters;
    const std::array cases{
        Parsed{"fit hydraulic advance=a.csv", {"a.csv", std::nullopt, "", "", "", P::KA, false}},
        Parsed{"fit hydraulic advance=a.csv runoff=3,25 fit=k,a,TIE apply",
               {"a.csv", 3.25, "", "", "", P::KATie, true}},
        Parsed{"fit hydraulic outflow=q.csv  advance=a.csv fit=k,a,n",
               {"a.csv", std::nullopt, "q.csv", "", "", P::KAManning, false}},
        Parsed{"fit hydraulic advance=a.csv fit=k,a runoff=0.5", {"a.csv", 0.5, "", "", "", P::KA, false}},
        Parsed{"fit hydraulic recession=r.csv inflow=i.csv advance=a.csv",
               {"a.csv", std::nullopt, "", "i.csv", "r.csv", P::KA, false}},
    };
    for (const Parsed& c : cases) {
        SCOPED_TRACE(c.line);
        const Script script = parseScript(c.line);
        ASSERT_TRUE(script.problems.empty()) << script.problems[0].message;
        ASSERT_EQ(script.commands.size(), 1u);
        EXPECT_EQ(std::get<HydraulicFitCommand>(script.commands[0]), c.expected);
    }
}

TEST(ParseHydraulicFit, RefusesWhatItCannotRead)
{
    const std::array<std::array<const char*, 2>, 6> cases{{
        {"fit hydraulic", "needs advance=FILE"},
        {"fit hydraulic runoff=2", "needs advance=FILE"},
        {"fit hydraulic advance=a.csv runoff=2 outflow=q.csv", "not both"},
        {"fit hydraulic advance=a.csv runoff=dois", "not a volume"},
        {"fit hydraulic advance=a.csv fit=k,TIE", "'fit=' names"},
        {"fit hydraulic advance=a.csv Q0=2", "unknown input"},
    }};
    for (const auto& [line, says] : cases) {
        SCOPED_TRACE(line);
        const Script script = parseScript(line);
        ASSERT_EQ(script.problems.size(), 1u);
        EXPECT_NE(script.problems[0].message.find(says), std::string::npos) << script.problems[0].message;
    }
}

class HydraulicFitBatchTest : public testing::Test {
protected:
    void SetUp() override { numberFormat() = NumberFormat{U',', U'.'}; }
    void TearDown() override { numberFormat() = NumberFormat{}; }

    std::vector<QJsonObject> run(BatchRunner& runner, const std::string& text)
    {
        const Script script = parseScript(text);
        EXPECT_TRUE(script.problems.empty()) << (script.problems.empty() ? "" : script.problems[0].message);
        runner.run(script.commands);
        std::vector<QJsonObject> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) {
            QJsonParseError error{};
            lines.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(line), &error).object());
            EXPECT_EQ(error.error, QJsonParseError::NoError) << line;
        }
        return lines;
    }

    // The advance (or the recession) of the reference furrow (the window's
    // soil, k = 5.5, a = 0.2, TIE = 0.348) cut off at 150 min, as the
    // engine computes it at the fit's resolution, every 30 m, written as a
    // class's sheet.
    std::string advanceSheet(bool recession = false)
    {
        hydraulics::EventInputs in = hydraulics::defaultFurrow();
        in.cutoff = 150;
        in.resolution = fitResolution();
        in.resolution.stationSpacing = 30;
        const hydraulics::EventResult r = hydraulics::simulateEvent(in);
        EXPECT_TRUE(r.ok);
        std::vector<FieldReading> readings;
        for (std::size_t i = 0; i < r.stations.size(); ++i) {
            const auto& t = recession ? r.recession[i] : r.advance[i];
            if (t) readings.push_back({r.stations[i], *t});
        }
        return sheetFile(recession ? "recessao.csv" : "avanco.csv", "distância (m);tempo (min)", readings);
    }

    std::string sheetFile(const char* name, const char* header, const std::vector<FieldReading>& readings)
    {
        std::string sheet = std::string(header) + "\n";
        for (const FieldReading& r : readings) {
            sheet += significantText(r.first, 17, numberFormat()) + ";" +
                     significantText(r.second, 17, numberFormat()) + "\n";
        }
        const std::filesystem::path path = std::filesystem::path(temporary.path().toStdString()) / name;
        std::ofstream(path, std::ios::binary) << sheet;
        return path.string();
    }

    std::ostringstream out;
    QTemporaryDir temporary;
};

constexpr std::string_view kFurrow =
    "set Q0 2\nset spacing 0,75\nset S0 0,005\nset manning 0,04\nset bottomWidth 0,1\nset sideSlope 1\n"
    "set cutoff 150\n";

double boxNumber(const BatchRunner& runner, EditBox box)
{
    const auto value = readTableNumber(runner.form().text(box), true);
    EXPECT_TRUE(value) << runner.form().text(box);
    return value.value_or(0);
}

// Typed k = 3 and a = 0,5: the fit finds the window's soil again and
// `apply` writes it into the boxes with the decimal comma.
TEST_F(HydraulicFitBatchTest, FitsTheAdvanceAndAppliesIt)
{
    BatchRunner runner(out);
    runner.start();
    const std::string sheet = advanceSheet();
    const auto lines =
        run(runner, std::string(kFurrow) + "set k 3\nset a 0,5\nfit hydraulic advance=" + sheet + " apply\n");
    ASSERT_EQ(lines.size(), 1u) << out.str();
    const QJsonObject fit = lines[0]["fit"].toObject();
    EXPECT_EQ(fit["kind"].toString(), "hydraulic");
    EXPECT_NEAR(fit["k"].toDouble(), 5.5, 0.01 * 5.5);
    EXPECT_NEAR(fit["a"].toDouble(), 0.2, 0.01 * 0.2);
    EXPECT_EQ(fit["TIE"].toDouble(), 0.348);
    EXPECT_EQ(fit["manning"].toDouble(), 0.04);
    EXPECT_LT(fit["rmse"].toDouble(), 0.01);
    EXPECT_LT(fit["relativeRmse"].toDouble(), 0.01 / 60);  // the tail is reached near 63 min
    const QJsonArray residuals = fit["residuals"].toArray();
    ASSERT_EQ(residuals.size(), 10);  // the head is left out
    EXPECT_EQ(residuals[0].toArray()[0].toDouble(), 30);
    EXPECT_EQ(residuals[9].toArray()[0].toDouble(), 300);
    EXPECT_TRUE(fit["runoff"].isNull());
    EXPECT_GT(fit["simulations"].toInt(), fit["iterations"].toInt());
    EXPECT_TRUE(fit["warnings"].toArray().isEmpty());
    EXPECT_NEAR(boxNumber(runner, kBoxK), fit["k"].toDouble(), 1e-5 * 5.5);
    EXPECT_NEAR(boxNumber(runner, kBoxA), fit["a"].toDouble(), 1e-5 * 0.2);
    EXPECT_EQ(runner.form().text(kBoxTIE), "0,348");
    EXPECT_NE(runner.form().text(kBoxK).find(','), std::string::npos);
}

// The inflow measured at the head (2 L/s held: the typed Q0 of 1 L/s gives
// way to it) and the recession of the same event: the soil comes back, and
// the line carries the recession's RMSE and residuals.
TEST_F(HydraulicFitBatchTest, TakesTheMeasuredInflowAndTheRecession)
{
    BatchRunner runner(out);
    runner.start();
    const std::string advance = advanceSheet();
    const std::string recession = advanceSheet(true);
    const std::string inflow = sheetFile("entrada.csv", "tempo (min);vazão (L/s)", {{0, 2}});
    const auto lines =
        run(runner, std::string(kFurrow) + "set Q0 1\nset k 3\nset a 0,5\nfit hydraulic advance=" + advance +
                        " inflow=" + inflow + " recession=" + recession + "\n");
    ASSERT_EQ(lines.size(), 1u) << out.str();
    const QJsonObject fit = lines[0]["fit"].toObject();
    ASSERT_FALSE(fit.contains("reason")) << fit["reason"].toString().toStdString();
    EXPECT_NEAR(fit["k"].toDouble(), 5.5, 0.01 * 5.5);
    EXPECT_NEAR(fit["a"].toDouble(), 0.2, 0.01 * 0.2);
    EXPECT_LT(fit["recessionRmse"].toDouble(), 0.05);
    const QJsonArray residuals = fit["recessionResiduals"].toArray();
    ASSERT_EQ(residuals.size(), 11);  // the head's recession counts
    EXPECT_EQ(residuals[10].toArray()[0].toDouble(), 300);
}

// Without the inflow inputs the lesson has no event: one line with the
// reason, and no box changes; runoff without a cut-off is refused too.
TEST_F(HydraulicFitBatchTest, SaysWhyItCannotFitAndChangesNothing)
{
    BatchRunner runner(out);
    runner.start();
    const std::string sheet = advanceSheet();
    const std::string k = runner.form().text(kBoxK);
    const auto lines = run(runner, "fit hydraulic advance=" + sheet + " apply\n" + std::string(kFurrow) +
                                       "set cutoff\nfit hydraulic advance=" + sheet + " runoff=2 apply\n");
    ASSERT_EQ(lines.size(), 2u) << out.str();
    for (const QJsonObject& line : lines) {
        const QJsonObject fit = line["fit"].toObject();
        EXPECT_EQ(fit.keys(), (QStringList{"kind", "reason"}));
    }
    EXPECT_TRUE(lines[0]["fit"].toObject()["reason"].toString().startsWith("Q₀"));
    EXPECT_TRUE(lines[1]["fit"].toObject()["reason"].toString().contains("tempo de corte"));
    EXPECT_EQ(runner.form().text(kBoxK), k);
}

}  // namespace
}  // namespace tarvinel
