// SPDX-License-Identifier: GPL-3.0-or-later
// The batch driver's inflow inputs, water balance and predicted advance:
// `set` of an inflow input, the keys of `show`, and `predict-advance`.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "batch/runner.hpp"
#include "batch/script.hpp"
#include "core/number_format.hpp"

namespace tarvinel {
namespace {

class WaterBatchTest : public testing::Test {
protected:
    void SetUp() override { numberFormat() = NumberFormat{U',', U'.'}; }
    void TearDown() override { numberFormat() = NumberFormat{}; }

    // Runs the script after start-up; every line printed, as JSON.
    std::vector<QJsonObject> run(std::string_view text)
    {
        const Script script = parseScript(text);
        EXPECT_TRUE(script.problems.empty()) << (script.problems.empty() ? "" : script.problems[0].message);
        std::ostringstream out;
        BatchRunner runner(out);
        runner.start();
        runner.run(script.commands);
        std::vector<QJsonObject> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) {
            raw.push_back(line);
            QJsonParseError error{};
            lines.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(line), &error).object());
            EXPECT_EQ(error.error, QJsonParseError::NoError) << line;
        }
        return lines;
    }
    std::vector<std::string> raw;
};

constexpr std::string_view kFurrowInputs =
    "set Q0 2\nset spacing 0,75\nset S0 0,005\nset manning 0,04\nset bottomWidth 0,1\nset sideSlope 1\n";

TEST(ParseScript, SetsAnInflowInputByItsId)
{
    const Script script = parseScript(
        "set Q0 0,5\nset spacing 0,75\nset S0 0,002\nset manning 0,04\nset bottomWidth 0,1\nset sideSlope 1,5\n"
        "set Q0\npredict-advance\n");
    ASSERT_TRUE(script.problems.empty());
    const std::vector<ScriptCommand> expected{
        SetInputCommand{ParameterId::Q0, "0,5"},
        SetInputCommand{ParameterId::spacing, "0,75"},
        SetInputCommand{ParameterId::S0, "0,002"},
        SetInputCommand{ParameterId::manning, "0,04"},
        SetInputCommand{ParameterId::bottomWidth, "0,1"},
        SetInputCommand{ParameterId::sideSlope, "1,5"},
        SetInputCommand{ParameterId::Q0, ""},
        PredictAdvanceCommand{},
    };
    EXPECT_EQ(script.commands, expected);
    // The simulation parameters keep their boxes.
    const std::vector<ScriptCommand> setK{SetCommand{kBoxK, "5,5"}};
    EXPECT_EQ(parseScript("set k 5,5").commands, setK);
    const Script bad = parseScript("set q0 1\npredict-advance now\n");
    ASSERT_EQ(bad.problems.size(), 2u);
    EXPECT_NE(bad.problems[0].message.find("Q0, spacing, S0, manning, bottomWidth, sideSlope, engine"),
              std::string::npos)
        << bad.problems[0].message;
    EXPECT_NE(bad.problems[1].message.find("'predict-advance' takes nothing"), std::string::npos);
}

TEST_F(WaterBatchTest, WithoutAnInflowBothAreNullAndTheEvaluationCarriesItsClock)
{
    const auto lines = run("show\nclick INICIAR\nwait 12\nshow\nset p abc\nwait 2\nshow\n");
    ASSERT_EQ(lines.size(), 5u);  // three shows, the refused text and its count
    const QJsonObject before = lines[0];
    const QJsonObject during = lines[1];
    const QJsonObject failing = lines[3];
    for (const QJsonObject& line : {before, during, failing}) {
        EXPECT_TRUE(line.contains("waterBalance") && line["waterBalance"].isNull());
        EXPECT_TRUE(line.contains("predictedAdvance") && line["predictedAdvance"].isNull());
    }
    EXPECT_TRUE(before["evaluation"].toObject()["Clock"].isNull());
    EXPECT_EQ(during["evaluation"].toObject()["Clock"].toDouble(), during["state"].toObject()["Clock"].toDouble());
    // After failing ticks the evaluation is the last good tick's, older than the state.
    EXPECT_EQ(failing["evaluation"].toObject()["Clock"].toDouble(), during["state"].toObject()["Clock"].toDouble());
    EXPECT_LT(failing["evaluation"].toObject()["Clock"].toDouble(), failing["state"].toObject()["Clock"].toDouble());
    // The new members stand before the evaluation, which stays the line's last.
    const std::string& line = raw[0];
    EXPECT_LT(line.find("\"axes\":"), line.find("\"waterBalance\":"));
    EXPECT_LT(line.find("\"waterBalance\":"), line.find("\"predictedAdvance\":"));
    EXPECT_LT(line.find("\"predictedAdvance\":"), line.find("\"evaluation\":"));
    EXPECT_LT(line.find("\"final\":", line.find("\"evaluation\":")),
              line.find("\"Clock\":", line.find("\"evaluation\":")));
}

TEST_F(WaterBatchTest, TheBalanceAndThePredictionByTheirKeys)
{
    const auto lines = run(std::string(kFurrowInputs) + "show\npredict-advance\nclick INICIAR\nwait 1000000\nshow\n");
    ASSERT_EQ(lines.size(), 2u) << raw[0];
    // Before the first tick: the balance with nothing in it.
    const QJsonObject start = lines[0]["waterBalance"].toObject();
    const std::vector<const char*> keys{"final",
                                        "applied",
                                        "infiltrated",
                                        "stored",
                                        "deepPercolation",
                                        "runoff",
                                        "notInfiltrated",
                                        "applicationEfficiency",
                                        "deepPercolationRatio",
                                        "tailwaterRatio",
                                        "balancingInflow",
                                        "stale",
                                        "reason"};
    EXPECT_EQ(start.keys().size(), static_cast<qsizetype>(keys.size()));
    for (const char* key : keys) EXPECT_TRUE(start.contains(key)) << key;
    EXPECT_FALSE(start["final"].toBool());
    EXPECT_FALSE(start["stale"].toBool(true));
    EXPECT_TRUE(start["applied"].isNull());

    // The prediction, written into the boxes before the run: p = 20.36,
    // r = 0.6392 (test_volume_balance), so the run is cut off later than
    // the defaults' 47.5 min.
    const QJsonObject end = lines[1];
    const QJsonObject predicted = end["predictedAdvance"].toObject();
    for (const char* key : {"p", "r", "advanceTime", "halfAdvanceTime", "headDepth", "headArea"})
        EXPECT_TRUE(predicted[key].isDouble()) << key;
    EXPECT_NEAR(predicted["p"].toDouble(), 20.361080832272453, 1e-6);
    EXPECT_NEAR(predicted["r"].toDouble(), 0.6391704928253304, 1e-9);
    EXPECT_NEAR(predicted["advanceTime"].toDouble(), 67.27748959980948, 1e-6);
    EXPECT_NEAR(predicted["headDepth"].toDouble(), 0.06279136338049535, 1e-12);
    EXPECT_EQ(end["state"].toObject()["p"].toDouble(), 20.36);
    EXPECT_EQ(end["state"].toObject()["r"].toDouble(), 0.6392);

    const QJsonObject inflow = end["inflow"].toObject();
    EXPECT_EQ(inflow["Q0"].toString(), "2");
    EXPECT_EQ(inflow["sideSlope"].toString(), "1");
    EXPECT_EQ(inflow.size(), 6);
    const QJsonObject b = end["waterBalance"].toObject();
    const QJsonObject state = end["state"].toObject();
    EXPECT_TRUE(b["final"].toBool());
    EXPECT_NEAR(b["applied"].toDouble(), 2 * 60 * state["Ti"].toDouble() / 1000, 1e-12);
    EXPECT_NEAR(b["infiltrated"].toDouble(), end["evaluation"].toObject()["meanDepth"].toDouble() * 0.75 * 300 / 1000,
                1e-12);
    EXPECT_NEAR(
        b["applicationEfficiency"].toDouble() + b["deepPercolationRatio"].toDouble() + b["tailwaterRatio"].toDouble(),
        1, 1e-12);
    EXPECT_EQ(b["runoff"].toDouble(), b["notInfiltrated"].toDouble());
    // The advance the run used is the one predicted for 2 L/s, to the
    // four digits typed: the inflow it needs is about 2 L/s.
    EXPECT_NEAR(b["balancingInflow"].toDouble(), 2, 1e-3);
    EXPECT_TRUE(b["reason"].isNull());
}

TEST_F(WaterBatchTest, PredictAdvanceSaysWhyWhenThereIsNoPrediction)
{
    const auto lines =
        run("predict-advance\nset Q0 0,8\nset spacing 0,75\npredict-advance\n" +
            std::string(kFurrowInputs.substr(kFurrowInputs.find("set S0"))) + "set Q0 0,8\npredict-advance\nshow\n");
    ASSERT_EQ(lines.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(lines[i]["error"].toObject()["kind"].toString(), "EPredictAdvance");
    EXPECT_TRUE(lines[0]["error"].toObject()["message"].toString().contains("Q0"));
    EXPECT_TRUE(lines[1]["error"].toObject()["message"].toString().contains("S₀"));
    EXPECT_TRUE(lines[2]["error"].toObject()["message"].toString().contains("não chega ao fim"));
    // The boxes keep what they had; the show line carries only the reason.
    EXPECT_EQ(lines[3]["boxes"].toObject().size(), 4);
    const QJsonObject predicted = lines[3]["predictedAdvance"].toObject();
    EXPECT_EQ(predicted.keys(), QStringList{"reason"});
    EXPECT_EQ(lines[3]["state"].toObject()["p"].toDouble(), 29);
}

// The lesson of docs/batch.md, the same furrow at three inflows: too little to reach
// the tail, a crawling advance that loses most below the roots, a quick one
// that runs much of its water off.
TEST_F(WaterBatchTest, TheReadmesLessonOfThreeInflows)
{
    std::ifstream file(TARVINEL_THREE_INFLOWS);
    const std::string script((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(script.empty());
    const auto lines = run(script);
    ASSERT_EQ(lines.size(), 4u);  // the refused prediction and three shows
    EXPECT_TRUE(lines[0]["error"].toObject()["message"].toString().contains("184 m"));
    const QJsonObject small = lines[1]["waterBalance"].toObject();
    EXPECT_TRUE(small["applicationEfficiency"].isNull());
    EXPECT_GT(small["infiltrated"].toDouble(), small["applied"].toDouble());
    const QJsonObject slow = lines[2]["waterBalance"].toObject();
    const QJsonObject fast = lines[3]["waterBalance"].toObject();
    EXPECT_GT(slow["deepPercolationRatio"].toDouble(), 0.5);
    EXPECT_LT(slow["tailwaterRatio"].toDouble(), 0.1);
    EXPECT_GT(fast["tailwaterRatio"].toDouble(), 0.4);
    EXPECT_LT(fast["deepPercolationRatio"].toDouble(), 0.2);
    EXPECT_GT(fast["applicationEfficiency"].toDouble(), slow["applicationEfficiency"].toDouble());
}

// `show` says whether the balance is that of the inputs as they stand:
// after a run at 2 L/s, 5 L/s typed leaves the balance of 2 L/s, "stale",
// with the reason; typed p and r other than the run's too; a new run is not.
TEST_F(WaterBatchTest, TheBalanceSaysWhenItIsOfAnotherInflowOrAdvance)
{
    const auto lines = run(std::string(kFurrowInputs) +
                           "predict-advance\nclick INICIAR\nwait 1000000\nshow\nset Q0 5\nshow\nset Q0 2\nshow\n"
                           "set p 30\nshow\nset p 22,5\nset Q0 5\nshow\n"
                           "click NOVA SIMULAÇÃO\nshow\nclick INICIAR\nwait 3\nshow\n");
    ASSERT_EQ(lines.size(), 7u);
    std::vector<QJsonObject> balance;
    for (const QJsonObject& line : lines) balance.push_back(line["waterBalance"].toObject());
    const QJsonObject ran = balance[0];
    EXPECT_FALSE(ran["stale"].toBool(true));
    EXPECT_TRUE(ran["reason"].isNull());
    // 5 L/s: the figures of 2 L/s, said to be so.
    EXPECT_TRUE(balance[1]["stale"].toBool());
    EXPECT_EQ(balance[1]["reason"].toString(),
              QString::fromUtf8("calculado para Q₀ = 2 L/s; reinicie para a nova vazão"));
    for (const char* key : {"applied", "stored", "runoff", "applicationEfficiency", "balancingInflow"})
        EXPECT_EQ(balance[1][key], ran[key]) << key;
    EXPECT_EQ(balance[2], ran);  // 2 L/s again
    EXPECT_TRUE(balance[3]["stale"].toBool());
    EXPECT_TRUE(balance[3]["reason"].toString().startsWith("calculado para p = "));
    EXPECT_TRUE(balance[3]["reason"].toString().endsWith("reinicie para o novo avanço"));
    EXPECT_TRUE(balance[4]["reason"].toString().startsWith(QString::fromUtf8("calculado para Q₀ = 2 L/s, p = ")))
        << balance[4]["reason"].toString().toStdString();
    EXPECT_TRUE(
        balance[4]["reason"].toString().endsWith(QString::fromUtf8("reinicie para a nova vazão e o novo avanço")));
    // A new run takes the inputs as they stand.
    EXPECT_FALSE(balance[5]["stale"].toBool(true));
    EXPECT_FALSE(balance[6]["stale"].toBool(true));
    EXPECT_DOUBLE_EQ(balance[6]["applied"].toDouble(),
                     5 * 60 * lines[6]["state"].toObject()["Clock"].toDouble() / 1000);
}

}  // namespace
}  // namespace tarvinel
