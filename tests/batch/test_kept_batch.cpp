// SPDX-License-Identifier: GPL-3.0-or-later
// The batch driver's runs kept side by side: keep NAME, forget NAME, and
// show's "kept".
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "batch/runner.hpp"
#include "batch/script.hpp"
#include "core/number_format.hpp"

namespace tarvinel {
namespace {

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Const, so that [] reads and never inserts.
const QJsonObject objectOf(const std::string& line)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
}

std::string run(BatchRunner& runner, std::ostringstream& out, const std::string& text)
{
    const Script script = parseScript(text);
    EXPECT_TRUE(script.problems.empty()) << text;
    out.str("");
    runner.run(script.commands);
    return out.str();
}

// The furrow of the engine's lesson: 2 L/s for 150 min.
const char* const kEvent =
    "set Q0 2\nset spacing 0.75\nset S0 0.005\nset manning 0.04\nset bottomWidth 0.1\nset sideSlope 1\n"
    "set cutoff 150\nsimulate\n";

TEST(KeptBatch, ParsesKeepAndForgetWithTheNameAsTyped)
{
    const Script script = parseScript("keep p 29, r 0,87\nforget 1,4 L/s, corte 90 min\nkeep\nforget\n");
    ASSERT_EQ(script.commands.size(), 2U);
    EXPECT_EQ(script.commands[0], ScriptCommand(KeepCommand{"p 29, r 0,87"}));
    EXPECT_EQ(script.commands[1], ScriptCommand(ForgetCommand{"1,4 L/s, corte 90 min"}));
    ASSERT_EQ(script.problems.size(), 2U);
    EXPECT_NE(script.problems[0].message.find("'keep' needs the name"), std::string::npos);
    EXPECT_NE(script.problems[1].message.find("'forget' needs the name"), std::string::npos);
}

TEST(KeptBatch, KeepsTheTypedRunAndTheEventAndShowCarriesThem)
{
    std::ostringstream out;
    BatchRunner runner(out);
    runner.start();
    EXPECT_NE(run(runner, out, "keep cedo\n").find("\"kind\":\"EKeptRun\""), std::string::npos);

    const auto shown = linesOf(run(runner, out, "click INICIAR\nwait 100000\nkeep digitado\nshow\n"));
    ASSERT_EQ(shown.size(), 1U) << out.str();
    const QJsonObject typedShow = objectOf(shown[0]);
    const std::string eventLines = run(runner, out, std::string(kEvent) + "keep evento\nshow\n");
    const auto lines = linesOf(eventLines);
    ASSERT_EQ(lines.size(), 2U) << eventLines;
    const QJsonObject show = objectOf(lines[1]);
    const QJsonArray kept = show["kept"].toArray();
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0]["name"].toString(), "digitado");
    EXPECT_EQ(kept[0]["kind"].toString(), "typed");
    EXPECT_EQ(kept[0]["mode"].toString(), "Sulco");
    // The typed run's figures are those the panel showed when it was kept.
    for (const char* key : {"meanDepth", "DUlq", "CUC", "adequacy", "cutoffRatio"})
        EXPECT_EQ(kept[0]["evaluation"][key], typedShow["evaluation"][key]) << key;
    EXPECT_TRUE(kept[0]["waterBalance"].isNull());
    EXPECT_EQ(kept[1]["name"].toString(), "evento");
    EXPECT_EQ(kept[1]["kind"].toString(), "event");
    // 2 L/s for 150 min: 2 x 60 x 150 / 1000 = 18 m3 applied.
    EXPECT_NEAR(kept[1]["waterBalance"]["applied"].toDouble(), 18, 1e-9);
    EXPECT_TRUE(kept[1]["evaluation"]["final"].toBool());
    // "kept" comes before the evaluation, which stays last.
    EXPECT_LT(lines[1].find("\"kept\""), lines[1].find("\"evaluation\""));
}

TEST(KeptBatch, RefusesAFifthARepeatedAndAnUnknownNameAndTheLessonKeepsThem)
{
    std::ostringstream out;
    BatchRunner runner(out);
    runner.start();
    const auto errors = linesOf(run(runner, out,
                                    "click INICIAR\nwait 100000\nkeep a\nkeep b\nkeep c\nkeep d\nkeep e\nkeep a\n"
                                    "forget x\nforget b\n"));
    ASSERT_EQ(errors.size(), 3U) << out.str();
    EXPECT_EQ(objectOf(errors[0])["error"].toObject()["message"].toString(),
              QString::fromUtf8("Já há 4 execuções guardadas; remova uma para guardar \"e\"."));
    EXPECT_EQ(objectOf(errors[1])["error"].toObject()["message"].toString(),
              QString::fromUtf8("Já há 4 execuções guardadas; remova uma para guardar \"a\"."));
    EXPECT_EQ(objectOf(errors[2])["error"].toObject()["message"].toString(),
              QString::fromUtf8("Não há execução guardada com o nome \"x\"."));
    EXPECT_EQ(objectOf(errors[2])["error"].toObject()["kind"].toString(), "EKeptRun");

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.filePath("aula.tarvinel").toStdString();
    EXPECT_EQ(run(runner, out, "keep f\nsave " + path + "\n"), "");
    // Another driver opens the lesson with the four runs, in their order.
    std::ostringstream out2;
    BatchRunner other(out2);
    other.start();
    const auto shown = linesOf(run(other, out2, "open " + path + "\nshow\n"));
    ASSERT_EQ(shown.size(), 1U) << out2.str();
    const QJsonArray kept = objectOf(shown[0])["kept"].toArray();
    ASSERT_EQ(kept.size(), 4);
    EXPECT_EQ(kept[0]["name"].toString(), "a");
    EXPECT_EQ(kept[1]["name"].toString(), "c");
    EXPECT_EQ(kept[2]["name"].toString(), "d");
    EXPECT_EQ(kept[3]["name"].toString(), "f");
}

}  // namespace
}  // namespace tarvinel
