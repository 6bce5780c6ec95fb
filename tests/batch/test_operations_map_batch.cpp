// SPDX-License-Identifier: GPL-3.0-or-later
// The batch driver's operations map: its words read, its refusals, its line
// against `simulate` of the same inflow and cut-off, the best point against
// the figures printed, and the error lines of a bad range and of a lesson
// that cannot run.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "batch/runner.hpp"
#include "batch/script.hpp"
#include "core/number_format.hpp"

namespace tarvinel {
namespace {

class OperationsMapBatchTest : public testing::Test {
protected:
    void SetUp() override { numberFormat() = NumberFormat{U',', U'.'}; }
    void TearDown() override { numberFormat() = NumberFormat{}; }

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
            QJsonParseError error{};
            lines.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(line), &error).object());
            EXPECT_EQ(error.error, QJsonParseError::NoError) << line;
        }
        return lines;
    }
};

// The reference furrow's inflow inputs, then `rest`. Built by appending:
// GCC 12 warns falsely (-Warray-bounds) about a + of strings at -O1.
std::string furrowThen(std::string_view rest)
{
    constexpr std::string_view kFurrow =
        "set Q0 2\nset spacing 0,75\nset S0 0,005\nset manning 0,04\nset bottomWidth 0,1\nset sideSlope 1\n";
    std::string out;
    out.reserve(kFurrow.size() + rest.size());
    out.append(kFurrow);
    out.append(rest);
    return out;
}

TEST(ParseOperationsMap, ReadsTheRangesAndRefusesWhatDoesNotRead)
{
    const Script script = parseScript(
        "operations-map Q0=1:2,5:0.5 cutoff=60:120:30\noperations-map\n"
        "operations-map cutoff=30:30:1\n");
    ASSERT_TRUE(script.problems.empty()) << script.problems[0].message;
    const std::vector<ScriptCommand> expected{
        OperationsMapCommand{MapAxis{1, 2.5, 0.5}, MapAxis{60, 120, 30}},
        OperationsMapCommand{},
        OperationsMapCommand{std::nullopt, MapAxis{30, 30, 1}},
    };
    EXPECT_EQ(script.commands, expected);

    struct Bad {
        const char* line;
        const char* says;
    };
    for (const Bad& bad :
         {Bad{"operations-map Q0=1:2", "is not FROM:TO:STEP"}, Bad{"operations-map Q0=1:x:1", "is not FROM:TO:STEP"},
          Bad{"operations-map flow=1:2:1", "unknown input 'flow=1:2:1'"},
          Bad{"operations-map Q0", "unknown input 'Q0'"},
          Bad{"operations-map Q0=1:2:1 Q0=1:3:1", "'Q0' given twice"}}) {
        const Script refused = parseScript(bad.line);
        ASSERT_EQ(refused.problems.size(), 1u) << bad.line;
        EXPECT_NE(refused.problems[0].message.find(bad.says), std::string::npos) << refused.problems[0].message;
    }
}

// Each point is what `simulate` prints for that inflow and cut-off.
TEST_F(OperationsMapBatchTest, PointsAreTheFiguresSimulatePrints)
{
    const std::string script = furrowThen(
        "operations-map Q0=1,5:2,5:1 cutoff=60:150:90\n"
        "set Q0 2,5\nset cutoff 150\nsimulate\nset Q0 1,5\nset cutoff 60\nsimulate\n");
    const std::vector<QJsonObject> lines = run(script);
    ASSERT_EQ(lines.size(), 3u);
    const QJsonObject map = lines[0]["operationsMap"].toObject();
    EXPECT_EQ(map["Q0"].toArray(), (QJsonArray{1.5, 2.5}));
    EXPECT_EQ(map["cutoff"].toArray(), (QJsonArray{60, 150}));
    const QJsonObject figures = map["figures"].toObject();
    struct Point {
        int row, column, line;
    };
    for (const Point p : {Point{1, 1, 1}, Point{0, 0, 2}}) {
        const QJsonObject event = lines[static_cast<std::size_t>(p.line)]["event"].toObject();
        const QJsonObject balance = event["waterBalance"].toObject();
        const QJsonObject evaluation = event["evaluation"].toObject();
        const auto at = [&](const char* key) -> QJsonValue {
            return figures[key].toArray()[p.row].toArray()[p.column];
        };
        EXPECT_EQ(at("applicationEfficiency"), balance["applicationEfficiency"]);
        EXPECT_EQ(at("deepPercolationRatio"), balance["deepPercolationRatio"]);
        EXPECT_EQ(at("tailwaterRatio"), balance["tailwaterRatio"]);
        EXPECT_EQ(at("requirementEfficiency"), evaluation["requirementEfficiency"]);
        EXPECT_EQ(at("DUlq"), evaluation["DUlq"]);
        EXPECT_EQ(at("lowQuarterDepth"), evaluation["lowQuarterDepth"]);
        EXPECT_TRUE(at("applicationEfficiency").isDouble());
        EXPECT_EQ(map["meetsRequirement"].toArray()[p.row].toArray()[p.column].toBool(),
                  evaluation["adequacy"].toDouble() == 1.0);
    }
    // The best point: the highest efficiency among the points the region
    // marks, found again from the arrays printed.
    double best = -1;
    QJsonObject expected;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            const double ea = figures["applicationEfficiency"].toArray()[i].toArray()[j].toDouble();
            if (map["meetsRequirement"].toArray()[i].toArray()[j].toBool() && ea > best) {
                best = ea;
                expected = {{"Q0", map["Q0"].toArray()[i]},
                            {"cutoff", map["cutoff"].toArray()[j]},
                            {"applicationEfficiency", ea}};
            }
        }
    }
    ASSERT_GT(best, 0) << "no point of this grid meets IRN: the test would not check the best point";
    EXPECT_EQ(map["best"].toObject(), expected);
}

TEST_F(OperationsMapBatchTest, ABadRangeOrALessonThatCannotRunSaysWhy)
{
    const std::string script = furrowThen(
        "operations-map Q0=2:1:0,5 cutoff=60:90:30\n"
        "operations-map Q0=1:2:1 cutoff=60:90:0\n"
        "set Q0\noperations-map Q0=1:2:1 cutoff=60:90:30\n");
    const std::vector<QJsonObject> lines = run(script);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["error"].toObject()["kind"].toString(), "EInvalidInput");
    EXPECT_EQ(lines[0]["error"].toObject()["message"].toString(), "Q0: o fim não pode ser menor que o início");
    EXPECT_EQ(lines[1]["error"].toObject()["message"].toString(), "cutoff: o passo deve ser maior que zero");
    EXPECT_TRUE(lines[2]["operationsMap"].toObject()["reason"].toString().startsWith("Q₀"))
        << lines[2]["operationsMap"].toObject()["reason"].toString().toStdString();
}

// A grid where no point meets IRN has no best point.
TEST_F(OperationsMapBatchTest, NoBestPointWhenNoPointMeetsTheRequirement)
{
    const std::vector<QJsonObject> lines = run(furrowThen("operations-map Q0=2:2:1 cutoff=10:10:1\n"));
    ASSERT_EQ(lines.size(), 1u);
    const QJsonObject map = lines[0]["operationsMap"].toObject();
    EXPECT_EQ(map["meetsRequirement"].toArray(), (QJsonArray{QJsonArray{false}}));
    EXPECT_TRUE(map["best"].isNull());
}

}  // namespace
}  // namespace tarvinel
