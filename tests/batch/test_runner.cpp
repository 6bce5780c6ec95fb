// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/runner.hpp"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <sstream>
#include <type_traits>
#include <utility>
#include <string>
#include <vector>

#include "model/lesson/session.hpp"
#include "model/parameters/parameter_table.hpp"
#include "support/text_lines.hpp"
#include "core/evaluation_text.hpp"
#include "core/number_format.hpp"
#include "model/lesson/lesson_file.hpp"

namespace tarvinel {
namespace {

class BatchRunnerTest : public testing::Test {
protected:
    void SetUp() override
    {
        numberFormat() = NumberFormat{U',', U'.'};
        ASSERT_TRUE(temporary.isValid());
    }
    void TearDown() override { numberFormat() = NumberFormat{}; }

    // Runs the script's commands after start-up; it must parse.
    std::string runScript(BatchRunner& runner, std::string_view text)
    {
        const Script script = parseScript(text);
        EXPECT_TRUE(script.problems.empty()) << text;
        runner.run(script.commands);
        return out.str();
    }

    // A folder of this test's own, removed with it.
    [[nodiscard]] std::filesystem::path scratch() const { return temporary.path().toStdString(); }

    std::ostringstream out;
    QTemporaryDir temporary;
};

QJsonObject parseObject(const std::string& line)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line;
    return doc.object();
}

// The script and the same steps called on the handlers directly must leave
// the same state, chart and boxes: the driver adds nothing of its own.
TEST_F(BatchRunnerTest, RunsTheWindowsHandlersAndNothingElse)
{
    using Direct = HeadlessSession;
    struct Case {
        const char* script;
        std::function<void(Direct&)> steps;
    };
    const std::vector<Case> cases{
        {"click INICIAR\nwait 3\nclick PARAR\nwait 5\nclick INICIAR\nwait 2",
         [](Direct& d) {
             d.simulator.Button1Click();
             d.ticks(3);
             d.simulator.Button2Click();
             d.simulator.Button1Click();
             d.ticks(2);
         }},
        {"click Faixa\nset IRN 40\nclick INICIAR\nwait 30\nclick NOVA SIMULAÇÃO\nwait 4",
         [](Direct& d) {
             d.form.checkModeButton(Irrigation::Border);
             d.form.setText(kBoxIRN, "40");
             d.simulator.Button1Click();
             d.ticks(30);
             d.simulator.Button3Click();
             d.ticks(4);
         }},
        {"click Faixa\nclick INICIAR\nwait 10\nclick Sulco\nset L 150\nwait 10",
         [](Direct& d) {
             d.form.checkModeButton(Irrigation::Border);
             d.simulator.Button1Click();
             d.ticks(10);
             d.form.checkModeButton(Irrigation::Furrow);
             d.form.setText(kBoxL, "150");
             d.ticks(10);
         }},
    };
    for (const Case& c : cases) {
        BatchRunner runner(out);
        runner.start();
        runScript(runner, c.script);
        Direct direct;
        direct.simulator.FormCreate();
        c.steps(direct);
        EXPECT_EQ(showLine(runner.state(), runner.chart(), runner.form()),
                  showLine(direct.state, direct.chart, direct.form))
            << c.script;
        EXPECT_EQ(out.str(), "") << c.script;
    }
}

TEST_F(BatchRunnerTest, AWaitEndsWithTheRun)
{
    BatchRunner runner(out);
    runner.start();
    runScript(runner, "click INICIAR\nwait 1000000");
    EXPECT_FALSE(runner.form().timerEnabled());
    EXPECT_GE(runner.state().Clock, runner.state().Tr);
    EXPECT_EQ(runner.chart().Series1.Count(), 0U);  // an ended run shows no surface water
    const double clock = runner.state().Clock;
    runScript(runner, "wait 100");
    EXPECT_EQ(runner.state().Clock, clock);  // a stopped timer runs no tick
}

TEST_F(BatchRunnerTest, AFailingStartUpIsReportedAndTheScriptGoesOn)
{
    numberFormat().DecimalSeparator = U'.';
    BatchRunner runner(out);
    runner.execute(SetCommand{kBoxK, "5,5"});  // a comma under a point: the start-up refuses it
    runner.start();
    EXPECT_EQ(out.str(),
              "{\"error\":{\"kind\":\"EConvertError\",\"message\":\"'5,5' is not a valid floating point value.\"}}\n");
    out.str("");
    const std::string shown =
        runScript(runner, "set k 5.5\nset a 0.2\nset TIE 0.348\nset r 0.87\nclick INICIAR\nwait 1\nshow\n");
    const QJsonObject state = parseObject(shown)["state"].toObject();
    EXPECT_EQ(state["k"].toDouble(), 5.5);
    EXPECT_EQ(state["Clock"].toDouble(), 2.0 / 12.0);
}

// A tick that keeps failing for the same reason prints its error once, and
// how many ticks it ended once it stops: when a tick runs through, another
// failure comes, or the script ends.
TEST_F(BatchRunnerTest, ATickFailingAgainAndAgainPrintsOneErrorAndItsCount)
{
    const std::string x =
        "{\"error\":{\"kind\":\"EConvertError\",\"message\":\"'x' is not a valid floating point value.\"}}\n";
    const std::string y =
        "{\"error\":{\"kind\":\"EConvertError\",\"message\":\"'y' is not a valid floating point value.\"}}\n";
    const auto repeated = [](const char* text, int ticks) {
        return std::string("{\"repeated\":{\"kind\":\"EConvertError\",\"message\":\"'") + text +
               "' is not a valid floating point value.\",\"ticks\":" + std::to_string(ticks) + "}}\n";
    };
    struct Case {
        const char* name;
        const char* script;
        std::string expected;
    };
    const std::array<Case, 5> cases{{
        {"ended by a good tick", "set v x\nclick INICIAR\nwait 3\nset v 100\nwait 1\n", x + repeated("x", 3)},
        {"a single failure has no count", "set v x\nclick INICIAR\nwait 1\nset v 100\nwait 1\n", x},
        {"ended by the script's end", "set v x\nclick INICIAR\nwait 1000\n", x + repeated("x", 1000)},
        {"ended by another failure", "set v x\nclick INICIAR\nwait 2\nset v y\nwait 2\n",
         x + repeated("x", 2) + y + repeated("y", 2)},
        // A stop and a start are no tick that runs through.
        {"across PARAR and INICIAR", "set v x\nclick INICIAR\nwait 2\nclick PARAR\nclick INICIAR\nwait 2\n",
         x + repeated("x", 4)},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        out.str("");
        BatchRunner runner(out);
        runner.start();
        EXPECT_EQ(runScript(runner, c.script), c.expected);
    }
    BatchRunner runner(out);
    runner.start();
    runScript(runner, "set v x\nclick INICIAR\nwait 3\nset v 100\nwait 1\n");
    EXPECT_EQ(runner.state().Clock, 2.0 / 12.0);  // only the last tick advanced the clock
}

// The boxes start with the default texts in the number format in force: a
// decimal point starts up clean.
TEST_F(BatchRunnerTest, UnderADecimalPointTheStartUpRunsClean)
{
    numberFormat() = NumberFormat{U'.', U','};
    BatchRunner runner(out);
    runner.start();
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(runner.form().text(kBoxK), "5.5");
    EXPECT_EQ(runner.state().TIE, 0.348);
}

TEST(ShowLine, WritesEveryFieldAndNoModeBeforeStartUp)
{
    HeadlessSession session;
    SimState& s = session.state;
    const Chart& chart = session.chart;
    HeadlessForm& form = session.form;
    QJsonParseError error{};
    const QJsonObject shown =
        QJsonDocument::fromJson(QByteArray::fromStdString(showLine(s, chart, form)), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError);

    EXPECT_TRUE(shown["mode"].isNull());
    EXPECT_TRUE(shown["running"].toBool());  // the layout creates the timer enabled
    QStringList keys = shown["state"].toObject().keys();
    keys.sort();
    QStringList expected;
    for (const SimStateField& field : kSimStateFields)
        expected.append(QString::fromUtf8(field.name.data(), static_cast<qsizetype>(field.name.size())));
    expected.sort();
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(shown["series"].toArray().size(), 4);
    const QJsonObject boxes = shown["boxes"].toObject();
    EXPECT_EQ(boxes["tempo"].toString(), "0");
    EXPECT_EQ(boxes["Ti"].toString(), "");
    EXPECT_EQ(boxes["Td"].toString(), "0");
    EXPECT_EQ(boxes["Tr"].toString(), "");
}

// Each field is written under its own name, with its own value and type, in
// the order of the table.
TEST(ShowLine, WritesEachFieldUnderItsNameInTheTablesOrder)
{
    HeadlessSession session;
    SimState& s = session.state;
    double next = 0.5;
    forEachField(s, [&next](std::string_view, auto& value) {
        using Value = std::remove_cvref_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, double>) value = next++;
    });
    s.Station = 301;
    s.IrrigationMode = Irrigation::Border;
    const std::string line = showLine(s, session.chart, session.form);
    const QJsonObject state = parseObject(line)["state"].toObject();
    ASSERT_EQ(static_cast<std::size_t>(state.size()), kSimStateFields.size());

    std::size_t previous = 0;
    forEachField(std::as_const(s), [&](std::string_view name, const auto& value) {
        SCOPED_TRACE(std::string(name));
        const QJsonValue shown = state[QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))];
        using Value = std::remove_cvref_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, double>) {
            EXPECT_EQ(shown.toDouble(), value);
        } else if constexpr (std::is_same_v<Value, std::int32_t>) {
            EXPECT_EQ(shown.toVariant().toLongLong(), value);
        } else {
            EXPECT_EQ(shown.toString(), irrigationName(value).data());
        }
        const std::size_t at = line.find("\"" + std::string(name) + "\":", line.find("\"state\":"));
        ASSERT_NE(at, std::string::npos);
        EXPECT_GT(at, previous);
        previous = at;
    });
    // The two fields that are not reals, as the output spells them.
    EXPECT_NE(line.find("\"IrrigationMode\":\"Border\""), std::string::npos);
    EXPECT_NE(line.find("\"Station\":301,"), std::string::npos);
}

TEST(ShowLine, TellsTheBoxesApart)
{
    HeadlessSession session;
    SimState& s = session.state;
    const Chart& chart = session.chart;
    HeadlessForm& form = session.form;
    form.setText(kBoxTempo, "9");
    form.setText(kBoxTi, "10");
    form.setText(kBoxTr, "11");
    form.setText(kBoxTd, "12");
    const std::string line = showLine(s, chart, form);
    EXPECT_NE(line.find(R"("boxes":{"tempo":"9","Ti":"10","Td":"12","Tr":"11"})"), std::string::npos) << line;
}

}  // namespace
}  // namespace tarvinel

namespace tarvinel {
namespace {

// The evaluation of a `show` line, checked against the profile the same
// line shows: the mean and the deficit over stations 1 .. floor(L), worked
// out here from Series2's points.
void expectEvaluationOfItsProfile(const QJsonObject& shown)
{
    const QJsonObject evaluation = shown["evaluation"].toObject();
    const QJsonObject state = shown["state"].toObject();
    const double n = std::floor(state["L"].toDouble());
    const double irn = state["IRN"].toDouble();
    double sum = 0;
    double missing = 0;
    std::vector<double> seen(static_cast<std::size_t>(n) + 1, 0.0);
    for (const QJsonValue point : shown["series"].toArray()[1].toArray()) {
        const double x = point.toArray()[0].toDouble();
        if (x >= 1 && x <= n) seen[static_cast<std::size_t>(x)] = -point.toArray()[1].toDouble();
    }
    for (std::size_t s = 1; s < seen.size(); ++s) {
        sum += seen[s];
        missing += std::max(irn - seen[s], 0.0);
    }
    EXPECT_NEAR(evaluation["meanDepth"].toDouble(), sum / n, 1e-12);
    EXPECT_NEAR(evaluation["deficit"].toDouble(), missing / n, 1e-12);
}

TEST_F(BatchRunnerTest, EveryShowCarriesTheEvaluationOfTheLastGoodTick)
{
    struct Case {
        const char* name;
        const char* script;  // ends in `show`; a case with two compares them
        std::function<void(const std::vector<QJsonObject>&)> check;
    };
    const std::vector<Case> cases{
        {"before the first tick every figure is undefined", "show\nclick INICIAR\nwait 30\nclick NOVA SIMULAÇÃO\nshow",
         [](const std::vector<QJsonObject>& shown) {
             for (const QJsonObject& line : shown) {
                 const QJsonObject e = line["evaluation"].toObject();
                 EXPECT_FALSE(e["final"].toBool());
                 for (const Figure f : kFigures) {
                     const QString key = QString::fromUtf8(figureKey(f).data());
                     EXPECT_TRUE(e.contains(key) && e[key].isNull()) << figureKey(f);
                 }
             }
         }},
        {"a furrow at the defaults, mid-run and at the end", "click INICIAR\nwait 240\nshow\nwait 1000000\nshow",
         [](const std::vector<QJsonObject>& shown) {
             const QJsonObject mid = shown[0]["evaluation"].toObject();
             const QJsonObject end = shown[1]["evaluation"].toObject();
             EXPECT_FALSE(mid["final"].toBool());
             EXPECT_TRUE(end["final"].toBool());
             expectEvaluationOfItsProfile(shown[0]);
             expectEvaluationOfItsProfile(shown[1]);
             // At the end every station has more than IRN = 25 mm, the head most.
             EXPECT_EQ(end["adequacy"].toDouble(), 1.0);
             EXPECT_EQ(end["requirementEfficiency"].toDouble(), 1.0);
             EXPECT_EQ(end["deficit"].toDouble(), 0.0);
             EXPECT_GT(end["DUlq"].toDouble(), 0.8);
             EXPECT_LT(end["DUlq"].toDouble(), 1.0);
             EXPECT_NEAR(end["deepPercolationShare"].toDouble(),
                         end["deepPercolation"].toDouble() / end["meanDepth"].toDouble(), 1e-15);
             EXPECT_NEAR(
                 end["cutoffRatio"].toDouble(),
                 shown[1]["state"].toObject()["Ti"].toDouble() / shown[1]["state"].toObject()["AdvanceTime"].toDouble(),
                 1e-15);
         }},
        {"a border strip at the end", "click Faixa\nclick INICIAR\nwait 1000000\nshow",
         [](const std::vector<QJsonObject>& shown) {
             const QJsonObject e = shown[0]["evaluation"].toObject();
             EXPECT_EQ(shown[0]["mode"].toString(), "Faixa");
             EXPECT_TRUE(e["final"].toBool());
             expectEvaluationOfItsProfile(shown[0]);
             // The strip waters the run more evenly than the furrow, and loses
             // less below the roots.
             EXPECT_GT(e["DUlq"].toDouble(), 0.98);
             EXPECT_LT(e["deepPercolation"].toDouble(), 1.5);
             EXPECT_EQ(e["adequacy"].toDouble(), 1.0);
         }},
        {"failing ticks keep the last good evaluation",
         "click INICIAR\nwait 240\nshow\nset p abc\nwait 3\nshow\nset p 29\nwait 1\nshow",
         [](const std::vector<QJsonObject>& shown) {
             EXPECT_EQ(shown[1]["series"].toArray()[1].toArray().size(), 0);  // the failing tick emptied Series2
             EXPECT_GT(shown[1]["state"].toObject()["Clock"].toDouble(),
                       shown[0]["state"].toObject()["Clock"].toDouble());
             EXPECT_EQ(shown[1]["evaluation"], shown[0]["evaluation"]);
             EXPECT_NE(shown[2]["evaluation"], shown[0]["evaluation"]);
             expectEvaluationOfItsProfile(shown[2]);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        out.str("");
        BatchRunner runner(out);
        runner.start();
        std::istringstream lines(runScript(runner, c.script));
        std::vector<QJsonObject> shown;
        for (std::string line; std::getline(lines, line);) {
            if (line.find("\"boxes\":") == std::string::npos) continue;  // an error or its count
            shown.push_back(parseObject(line));
            // The evaluation is the line's last member, "final" its first,
            // then the figures in the panel's order.
            std::size_t at = line.find("\"axes\":");
            for (const std::string_view key : {std::string_view("evaluation"), std::string_view("final")}) {
                const std::size_t next = line.find("\"" + std::string(key) + "\":", at);
                ASSERT_NE(next, std::string::npos) << key;
                at = next;
            }
            for (const Figure f : kFigures) {
                const std::size_t next = line.find("\"" + std::string(figureKey(f)) + "\":", at);
                ASSERT_NE(next, std::string::npos) << figureKey(f);
                at = next;
            }
            EXPECT_EQ(line.find('}', at), line.size() - 2) << line.substr(at);
        }
        c.check(shown);
    }
}

// --- save and record -----------------------------------------------------------

using test_support::textLines;

// A writer that writes nothing: it notes what it was asked for, and fails
// where told to.
class NotingWriter final : public LessonWriter {
public:
    struct Call {
        std::string path;
        ExportFormat format;
        double clock;
        std::optional<double> keptClock;  // the clock of a kept run, when one is kept
    };
    void write(const LessonSource& source, const std::string& path, ExportFormat format) override
    {
        if (path.find(failOn) != std::string::npos && !failOn.empty()) throw ExportError(path, "Disk full");
        const KeptRun* kept = source.evaluation.kept();
        calls.push_back(
            {path, format, source.state.Clock, kept != nullptr ? std::optional(kept->Clock) : std::nullopt});
    }
    std::vector<Call> calls;
    std::string failOn;
};

// `save FILE.tarvinel` writes the boxes, the mode and the kept run; `open`
// brings them back as the window's Abrir would, under the other decimal mark.
TEST_F(BatchRunnerTest, SaveAndOpenALessonFile)
{
    const std::string lesson = (scratch() / "aula.tarvinel").string();
    {
        BatchRunner runner(out);
        runner.start();
        runScript(runner,
                  "click Faixa\nset IRN 40\nset TIE 0,25\nclick INICIAR\nwait 3\nclick FIXAR PARA "
                  "COMPARAR\nclick Sulco\nsave " +
                      lesson);
        EXPECT_EQ(out.str(), "");
    }
    const LessonDocument saved = readLessonFile(lesson);
    EXPECT_EQ(saved.lesson.mode, Irrigation::Furrow);
    EXPECT_EQ(saved.lesson[ParameterId::IRN], 40.0);
    EXPECT_EQ(saved.lesson[ParameterId::TIE], 0.25);
    ASSERT_TRUE(saved.kept);
    EXPECT_EQ(saved.kept->mode, Irrigation::Border);
    EXPECT_EQ((*saved.kept)[ParameterId::IRN], 40.0);

    numberFormat() = NumberFormat{U'.', U','};
    BatchRunner runner(out);
    runner.start();
    runScript(runner, "click INICIAR\nwait 5\nset k 9\nopen " + lesson);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(runner.form().text(kBoxTIE), "0.25");
    EXPECT_EQ(runner.form().text(kBoxIRN), "40");
    EXPECT_EQ(runner.form().text(kBoxK), "5.5");
    EXPECT_EQ(runner.form().checkedMode(), Irrigation::Furrow);
    EXPECT_FALSE(runner.form().timerEnabled());
    EXPECT_EQ(runner.state().Clock, 0.0);
    // The kept run, run again to its end, stands beside the lesson.
    ASSERT_NE(runner.evaluation().kept(), nullptr);
    EXPECT_EQ(runner.evaluation().kept()->mode, Irrigation::Border);
    EXPECT_EQ(runner.evaluation().kept()->parameterText(kBoxTIE), "0.25");
}

// A lesson that cannot be read is one line, and nothing changes.
TEST_F(BatchRunnerTest, ARefusedLessonIsOneLineAndChangesNothing)
{
    const std::string bad = (scratch() / "ruim.tarvinel").string();
    std::ofstream(bad) << R"({"format":"tarvinel-lesson","version":9})";
    BatchRunner runner(out);
    runner.start();
    runScript(runner, "set IRN 33\nclick INICIAR\nwait 4");
    const std::string before = showLine(runner.state(), runner.chart(), runner.form());
    out.str("");
    runScript(runner, "open " + bad + "\nopen " + (scratch() / "nenhuma.tarvinel").string());
    const auto lines = test_support::textLines(out.str());
    ASSERT_EQ(lines.size(), 2U) << out.str();
    const QJsonObject first = parseObject(lines[0])["error"].toObject();
    EXPECT_EQ(first["kind"].toString(), "ELessonFile");
    EXPECT_NE(first["message"].toString().toStdString().find("formato 9 em '/version'"), std::string::npos);
    EXPECT_EQ(parseObject(lines[1])["error"].toObject()["kind"].toString(), "ELessonFile");
    EXPECT_EQ(showLine(runner.state(), runner.chart(), runner.form()), before);
    EXPECT_TRUE(runner.form().timerEnabled());
}

TEST_F(BatchRunnerTest, SaveWritesTheWindowAsItStandsAndAFailureIsOneLine)
{
    NotingWriter writer;
    writer.failOn = "cheio";
    BatchRunner runner(out, &writer);
    runner.start();
    const std::string printed = runScript(runner,
                                          "click INICIAR\nwait 12\nsave aula.png\nsave disco-cheio/aula.svg\n"
                                          "wait 12\nsave relatorio.PDF\nsave dados.csv\nshow");
    ASSERT_EQ(writer.calls.size(), 3U);
    EXPECT_EQ(writer.calls[0].path, "aula.png");
    EXPECT_EQ(writer.calls[0].format, ExportFormat::Png);
    // The start-up's step and twelve ticks.
    EXPECT_NEAR(writer.calls[0].clock, 13.0 / 12, 1e-12);
    EXPECT_EQ(writer.calls[1].format, ExportFormat::Pdf);
    EXPECT_NEAR(writer.calls[1].clock, 25.0 / 12, 1e-12);
    EXPECT_EQ(writer.calls[2].format, ExportFormat::Csv);
    const std::vector<std::string> lines = textLines(printed);
    ASSERT_EQ(lines.size(), 2U) << printed;
    EXPECT_EQ(lines[0],
              R"({"error":{"kind":"EWriteError","message":"Cannot write 'disco-cheio/aula.svg': Disk full."}})");
    EXPECT_TRUE(parseObject(lines[1]).contains("boxes")) << "the script went on";
}

// The window's button that keeps a run is clicked by its captions: the
// pictures and the report then show the kept run beside the current one.
TEST_F(BatchRunnerTest, AKeptRunGoesIntoWhatIsSaved)
{
    NotingWriter writer;
    BatchRunner runner(out, &writer);
    runner.start();
    const std::string printed = runScript(runner,
                                          "click FIXAR PARA COMPARAR\nsave nada.png\n"  // no run yet: nothing kept
                                          "click Faixa\nclick INICIAR\nwait 1000000\nclick FIXAR PARA COMPARAR\n"
                                          "click Sulco\nclick NOVA SIMULAÇÃO\nclick INICIAR\nwait 24\nsave a.png\n"
                                          "click LIMPAR COMPARAÇÃO\nsave b.png");
    EXPECT_EQ(printed, "");
    ASSERT_EQ(writer.calls.size(), 3U);
    EXPECT_EQ(writer.calls[0].keptClock, std::nullopt);
    ASSERT_TRUE(writer.calls[1].keptClock.has_value());
    EXPECT_GT(*writer.calls[1].keptClock, 50) << "the border strip at its end";
    EXPECT_NEAR(writer.calls[1].clock, 2, 1e-12) << "24 ticks after the reset";
    EXPECT_EQ(writer.calls[2].keptClock, std::nullopt);
}

// FIXAR while a run is kept keeps the run shown in its place.
TEST_F(BatchRunnerTest, KeepingAgainReplacesTheKeptRun)
{
    NotingWriter writer;
    BatchRunner runner(out, &writer);
    runner.start();
    EXPECT_EQ(runScript(runner,
                        "click Faixa\nclick INICIAR\nwait 1000000\nclick FIXAR PARA COMPARAR\nsave a.png\n"
                        "click Sulco\nclick NOVA SIMULAÇÃO\nclick INICIAR\nwait 24\n"
                        "click FIXAR PARA COMPARAR\nsave b.png"),
              "");
    ASSERT_EQ(writer.calls.size(), 2U);
    ASSERT_TRUE(writer.calls[0].keptClock.has_value());
    EXPECT_GT(*writer.calls[0].keptClock, 50) << "the border strip at its end";
    ASSERT_TRUE(writer.calls[1].keptClock.has_value());
    EXPECT_NEAR(*writer.calls[1].keptClock, 2, 1e-12) << "the furrow 24 ticks after the reset";
}

TEST_F(BatchRunnerTest, WithoutAWriterSaveSaysSo)
{
    BatchRunner runner(out);
    runner.start();
    EXPECT_EQ(runScript(runner, "save aula.png"),
              "{\"error\":{\"kind\":\"EWriteError\",\"message\":\"Cannot write 'aula.png': this driver writes no "
              "files.\"}}\n");
}

TEST_F(BatchRunnerTest, RecordWritesAFrameAfterEveryTickThatRuns)
{
    const std::filesystem::path folder = scratch() / "record" / "a" / "b";
    NotingWriter writer;
    BatchRunner runner(out, &writer);
    runner.start();
    // Three ticks, one of them failing on a refused text; then a pause in
    // which no tick runs, then two more, and no more frames after "off".
    const std::string printed = runScript(runner, "record " + folder.string() +
                                                      "\nclick INICIAR\nwait 1\nset k x\nwait 1\nset k 5,5\nwait 1\n"
                                                      "click PARAR\nwait 5\nclick INICIAR\nwait 2\nrecord off\nwait 3");
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << "created with its parents";
    ASSERT_EQ(writer.calls.size(), 5U);
    for (std::size_t i = 0; i < writer.calls.size(); ++i) {
        EXPECT_EQ(writer.calls[i].path, (folder / frameName(i + 1)).string());
        EXPECT_EQ(writer.calls[i].format, ExportFormat::Png);
    }
    EXPECT_EQ(frameName(1), "frame-00001.png");
    EXPECT_EQ(frameName(123456), "frame-123456.png");
    EXPECT_NEAR(writer.calls[4].clock, 6.0 / 12, 1e-12) << "the start-up's step and five ticks";
    EXPECT_EQ(textLines(printed).size(), 1U) << "the refused k, once: " << printed;
}

TEST_F(BatchRunnerTest, AFrameThatCannotBeWrittenEndsTheRecordingWithOneLine)
{
    NotingWriter writer;
    writer.failOn = "frame-00003";
    BatchRunner runner(out, &writer);
    runner.start();
    const std::filesystem::path folder = scratch() / "record-fail";
    const std::string printed = runScript(runner, "record " + folder.string() + "\nclick INICIAR\nwait 100\nshow");
    EXPECT_EQ(writer.calls.size(), 2U);
    const std::vector<std::string> lines = textLines(printed);
    ASSERT_EQ(lines.size(), 2U) << printed;
    EXPECT_NE(lines[0].find("\"EWriteError\""), std::string::npos);
    EXPECT_NE(lines[0].find("frame-00003.png"), std::string::npos);
}

TEST_F(BatchRunnerTest, AFolderThatCannotBeMadeIsOneLineAndNoRecording)
{
    NotingWriter writer;
    BatchRunner runner(out, &writer);
    runner.start();
    const std::filesystem::path file = scratch() / "plain-file";
    {
        std::ofstream(file) << "x";
    }
    const std::string printed = runScript(runner, "record " + (file / "frames").string() + "\nclick INICIAR\nwait 3");
    EXPECT_TRUE(writer.calls.empty());
    const std::vector<std::string> lines = textLines(printed);
    ASSERT_EQ(lines.size(), 1U) << printed;
    EXPECT_NE(lines[0].find("\"EWriteError\""), std::string::npos);
    EXPECT_NE(lines[0].find((file / "frames").string()), std::string::npos);
}

}  // namespace
}  // namespace tarvinel

namespace tarvinel {
namespace {

// The texts of the parameter boxes, in the table's order.
std::vector<std::string> parameterTexts(const BatchRunner& runner)
{
    std::vector<std::string> texts;
    for (const ParameterSpec& spec : kParameters) texts.push_back(runner.form().text(*spec.box));
    return texts;
}

void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
}

// Points on Z = 4·t^0.5 + 0.2·t and x = 20·t^0.8: the fits give these
// parameters back, and apply writes them as typed, with the decimal comma.
TEST_F(BatchRunnerTest, FitPrintsTheFitsAndApplyWritesTheBoxes)
{
    std::string infiltration = "tempo (min);lâmina (mm)\n";
    std::string advance = "distância (m)\ttempo (min)\n0\t0\n";
    for (const double t : {1.0, 4.0, 9.0, 16.0, 25.0, 36.0, 64.0, 100.0}) {
        char line[64];
        std::snprintf(line, sizeof line, "%.17g;%.17g\n", t, 4 * std::sqrt(t) + 0.2 * t);
        infiltration += line;
        std::snprintf(line, sizeof line, "%.17g\t%.17g\n", 20 * std::pow(t, 0.8), t);
        advance += line;
    }
    writeFile(scratch() / "anel.csv", infiltration);
    writeFile(scratch() / "avanco.csv", advance);
    BatchRunner runner(out);
    runner.start();
    ASSERT_EQ(out.str(), "");
    const std::string printed = runScript(runner, "fit infiltration " + (scratch() / "anel.csv").string() +
                                                      " apply kostiakov-lewis\nfit advance " +
                                                      (scratch() / "avanco.csv").string() + " apply\n");
    const auto lines = test_support::textLines(printed);
    ASSERT_EQ(lines.size(), 3U) << printed;
    const QJsonObject kostiakov = parseObject(lines[0])["fit"].toObject();
    EXPECT_EQ(kostiakov["kind"].toString(), "kostiakov");
    EXPECT_EQ(kostiakov["points"].toInt(), 8);
    const QJsonObject lewis = parseObject(lines[1])["fit"].toObject();
    EXPECT_EQ(lewis["kind"].toString(), "kostiakov-lewis");
    EXPECT_NEAR(lewis["k"].toDouble(), 4, 1e-9);
    EXPECT_NEAR(lewis["a"].toDouble(), 0.5, 1e-9);
    EXPECT_NEAR(lewis["TIE"].toDouble(), 0.2, 1e-9);
    EXPECT_NEAR(lewis["r2"].toDouble(), 1, 1e-12);
    EXPECT_EQ(lewis["points"].toInt(), 8);
    const QJsonObject fitted = parseObject(lines[2])["fit"].toObject();
    EXPECT_EQ(fitted["kind"].toString(), "advance");
    EXPECT_NEAR(fitted["p"].toDouble(), 20, 1e-9);
    EXPECT_NEAR(fitted["r"].toDouble(), 0.8, 1e-9);
    EXPECT_EQ(fitted["points"].toInt(), 8);
    EXPECT_EQ(fitted["leftOut"].toInt(), 1);
    EXPECT_EQ(parameterTexts(runner), (std::vector<std::string>{"4", "0,5", "0,2", "20", "0,8", "300", "25", "100"}));
}

TEST_F(BatchRunnerTest, ABadSheetIsOneErrorLineAndNoBoxChanges)
{
    writeFile(scratch() / "ruim.csv", "t;Z\n5;9,5\n10;1O\n");
    writeFile(scratch() / "um.csv", "t;Z\n5;9,5\n");
    BatchRunner runner(out);
    runner.start();
    const std::vector<std::string> before = parameterTexts(runner);
    const std::string bad = (scratch() / "ruim.csv").string();
    const std::string one = (scratch() / "um.csv").string();
    const std::string missing = (scratch() / "nada.csv").string();
    const std::string printed =
        runScript(runner, "fit infiltration " + bad + " apply kostiakov\nfit advance " + one +
                              " apply\nfit infiltration " + missing + "\nfit two-point 8 26 apply\nshow\n");
    const auto lines = test_support::textLines(printed);
    ASSERT_EQ(lines.size(), 5U) << printed;
    EXPECT_EQ(lines[0], "{\"error\":{\"kind\":\"EReadError\",\"message\":\"'" + bad +
                            "', linha 3, coluna 2: '1O' não é um número\"}}");
    EXPECT_EQ(lines[1], "{\"error\":{\"kind\":\"EFitError\",\"message\":\"'" + one +
                            "': São necessárias ao menos duas leituras com distância acima de zero; há 1.\"}}");
    EXPECT_EQ(lines[2], "{\"error\":{\"kind\":\"EReadError\",\"message\":\"Cannot read '" + missing +
                            "': No such file or directory.\"}}");
    EXPECT_NE(lines[3].find("Faltam as entradas de vazão do método dos dois pontos: Q0, w, A0"), std::string::npos);
    EXPECT_TRUE(parseObject(lines[4]).contains("state"));  // the script went on
    EXPECT_EQ(parameterTexts(runner), before);
}

TEST_F(BatchRunnerTest, TwoPointTakesLFromItsBoxAndTheInflowFromTheLine)
{
    BatchRunner runner(out);
    runner.start();
    // L = 200: x1 = 100 m at 10 min, x2 = 200 m at 40 min, Q0 = 2 L/s,
    // w = 1 m, A0 = 0.001 m² (the hand-worked case of the model's tests):
    // r = 0.5, p = 200/√40.
    const std::string printed = runScript(runner, "set L 200\nfit two-point 10 40 Q0=2 w=1 A0=0,001 apply\n");
    const auto lines = test_support::textLines(printed);
    ASSERT_EQ(lines.size(), 1U) << printed;
    const QJsonObject fit = parseObject(lines[0])["fit"].toObject();
    EXPECT_EQ(fit["kind"].toString(), "two-point");
    EXPECT_NEAR(fit["r"].toDouble(), 0.5, 1e-15);
    EXPECT_NEAR(fit["p"].toDouble(), 200 / std::sqrt(40.0), 1e-12);
    EXPECT_EQ(fit["TIE"].toDouble(), 0);
    EXPECT_TRUE(fit["warnings"].toArray().isEmpty());
    EXPECT_EQ(runner.form().text(kBoxR), "0,5");
    EXPECT_EQ(runner.form().text(kBoxP), "31,6228");  // 200/√40 = 31.6227766…
    EXPECT_EQ(runner.form().text(kBoxTIE), "0");

    // TIE from a steady inflow and outflow: (2 - 1.6) L/s · 60 / (1 m · 200 m)
    // = 0.12 mm/min; an outflow above the inflow is refused.
    const auto steady = test_support::textLines(
        runScript(runner,
                  "fit two-point 10 40 Q0=2 w=1 A0=0,001 Qout=1,6 apply\nfit two-point 10 40 Q0=2 w=1 "
                  "A0=0,001 Qout=2,5 apply\n"));
    ASSERT_EQ(steady.size(), 3U);
    EXPECT_NEAR(parseObject(steady[1])["fit"].toObject()["TIE"].toDouble(), 0.12, 1e-15);
    EXPECT_EQ(runner.form().text(kBoxTIE), "0,12");
    EXPECT_NE(steady[2].find("EFitError"), std::string::npos) << steady[2];
}

// The round trip of the two textbook methods: the advance times that the
// volume balance predicts for an inflow, taken by the two-point method with
// the inflow inputs as typed (Q0, w, and A0 from Manning's normal depth),
// give back the k and a the prediction started from.
TEST_F(BatchRunnerTest, TwoPointOfThePredictedTimesGivesBackTheSoil)
{
    BatchRunner runner(out);
    runner.start();
    const std::string shown = runScript(runner,
                                        "set spacing 0,75\nset S0 0,005\nset manning 0,04\nset bottomWidth 0,1\n"
                                        "set sideSlope 1\nclick Sulco\nset Q0 3\nshow\n");
    const QJsonObject predicted = parseObject(test_support::textLines(shown).back())["predictedAdvance"].toObject();
    ASSERT_FALSE(predicted.isEmpty()) << shown;
    const auto decimal = [](double t) {
        std::string text = QString::number(t, 'g', 17).toStdString();
        std::replace(text.begin(), text.end(), '.', ',');
        return text;
    };
    out.str("");
    const std::string printed =
        runScript(runner, "fit two-point " + decimal(predicted["halfAdvanceTime"].toDouble()) + " " +
                              decimal(predicted["advanceTime"].toDouble()) + " TIE=0,348 apply\n");
    const auto lines = test_support::textLines(printed);
    ASSERT_EQ(lines.size(), 1U) << printed;
    const QJsonObject fit = parseObject(lines[0])["fit"].toObject();
    EXPECT_NEAR(fit["k"].toDouble(), 5.5, 1e-9);
    EXPECT_NEAR(fit["a"].toDouble(), 0.2, 1e-9);
    EXPECT_NEAR(fit["p"].toDouble(), predicted["p"].toDouble(), 1e-9);
    EXPECT_NEAR(fit["r"].toDouble(), predicted["r"].toDouble(), 1e-12);
    EXPECT_EQ(runner.form().text(kBoxK), "5,5");
    EXPECT_EQ(runner.form().text(kBoxA), "0,2");
}

}  // namespace
}  // namespace tarvinel
