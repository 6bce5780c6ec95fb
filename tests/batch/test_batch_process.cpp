// SPDX-License-Identifier: GPL-3.0-or-later
// tarvinel-batch as a user runs it: a script in, JSON lines out, an exit
// status. Each run starts the executable afresh, under a named locale so
// that the user's own settings do not leak into the results.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <sys/wait.h>
#include <vector>

#include "support/text_lines.hpp"
#include "tarvinel_version.hpp"

namespace {

using tarvinel::test_support::textLines;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string shellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class BatchProcess : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // A file for this test, in a folder of its own that goes with it: two
    // users of one machine, or two runs at once, never share a name.
    std::string file(const std::string& name) const
    {
        return folder.filePath(QString::fromStdString(name)).toStdString();
    }

    // The script on standard input, or named on the command line when
    // `viaFile` is set.
    Outcome run(const std::string& script, std::vector<std::string> args = {}, bool viaFile = false,
                const std::string& locale = "C") const
    {
        const std::string scriptPath = file("script.txt");
        const std::string outPath = file("out.txt");
        const std::string errPath = file("err.txt");
        writeFile(scriptPath, script);
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about
        // " " + quoted temporaries at -O3.
        std::string command = "env LC_ALL=";
        const auto add = [&command](std::string_view separator, const std::string& word) {
            command.append(separator);
            command.append(shellQuoted(word));
        };
        command.append(shellQuoted(locale));
        add(" ", TARVINEL_BATCH_EXECUTABLE);
        for (const std::string& arg : args) add(" ", arg);
        if (viaFile) {
            add(" ", scriptPath);
            command.append(" </dev/null");
        } else {
            add(" <", scriptPath);
        }
        add(" >", outPath);
        add(" 2>", errPath);
        const int raw = std::system(command.c_str());
        Outcome result;
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = readFile(outPath);
        result.err = readFile(errPath);
        return result;
    }

    QTemporaryDir folder;
};

QJsonObject parseObject(const std::string& line)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line;
    EXPECT_TRUE(doc.isObject()) << line;
    return doc.object();
}

const std::string kFirstTick = "click NOVA SIMULAÇÃO\nclick INICIAR\nwait 1\nshow\n";

TEST_F(BatchProcess, AFirstTickGivesTheWorkedValues)
{
    const Outcome r = run(kFirstTick, {"--decimal-separator", ","}, true);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto out = textLines(r.out);
    ASSERT_EQ(out.size(), 1U) << r.out;
    // The shortest form that reads back as the same double, as written.
    EXPECT_NE(out[0].find(R"("Clock":0.08333333333333333,)"), std::string::npos) << out[0];

    const QJsonObject shown = parseObject(out[0]);
    const QJsonObject boxes = shown["boxes"].toObject();
    EXPECT_EQ(boxes["tempo"].toString(), "0");
    EXPECT_EQ(boxes["Ti"].toString(), "47,5035223695729");
    EXPECT_EQ(boxes["Td"].toString(), "51,2535223695729");
    EXPECT_EQ(boxes["Tr"].toString(), "53,667245831087");
    EXPECT_TRUE(shown["running"].toBool());
    EXPECT_EQ(shown["mode"].toString(), "Sulco");

    const QJsonObject state = shown["state"].toObject();
    EXPECT_EQ(state["Clock"].toDouble(), 1.0 / 12.0);
    EXPECT_EQ(state["IrrigationMode"].toString(), "Furrow");
    EXPECT_EQ(state["RecessionCoef"].toDouble(), 80.0);
    EXPECT_EQ(state["MarkerX"].toDouble(), 2.0);
    EXPECT_EQ(state["MarkerY"].toDouble(), 3.8);

    const QJsonArray series = shown["series"].toArray();
    ASSERT_EQ(series.size(), 4);
    EXPECT_EQ(series[0].toArray().size(), 4);
    EXPECT_EQ(series[2].toArray(), (QJsonArray{QJsonArray{0, -25}, QJsonArray{300, -25}}));
    EXPECT_EQ(series[3].toArray(), (QJsonArray{QJsonArray{2, 3.8}}));

    const QJsonObject axes = shown["axes"].toObject();
    EXPECT_EQ(axes["bottom"].toObject(), (QJsonObject{{"min", 0}, {"max", 300}, {"position", 90.9090909090909}}));
    EXPECT_EQ(axes["left"].toObject(), (QJsonObject{{"min", -50}, {"max", 5}}));
}

TEST_F(BatchProcess, StandardInputGivesWhatTheFileGives)
{
    const Outcome fromFile = run(kFirstTick, {"--decimal-separator", ","}, true);
    const Outcome fromStdin = run(kFirstTick, {"--decimal-separator", ","}, false);
    const Outcome fromDash = run(kFirstTick, {"--decimal-separator", ",", "-"}, false);
    EXPECT_EQ(fromStdin.status, 0);
    EXPECT_EQ(fromDash.status, 0);
    EXPECT_FALSE(fromFile.out.empty());
    EXPECT_EQ(fromStdin.out, fromFile.out);
    EXPECT_EQ(fromDash.out, fromFile.out);
}

TEST_F(BatchProcess, HandlerErrorsArePrintedAndTheScriptGoesOn)
{
    struct Case {
        const char* name;
        std::string script;
        std::string error;
    };
    const std::array cases{
        Case{"bad box text", "set k abc\nclick INICIAR\nwait 1\nshow\n",
             R"({"error":{"kind":"EConvertError","message":"'abc' is not a valid floating point value."}})"},
        Case{"refused axis", "set L -1\nclick INICIAR\nwait 1\nshow\n",
             R"({"error":{"kind":"AxisException","message":"Axis Maximum Value must be >= Minimum."}})"},
        Case{"refused axis minimum", "set IRN -3\nclick INICIAR\nwait 1\nshow\n",
             R"({"error":{"kind":"AxisException","message":"Axis Minimum Value must be <= Maximum."}})"},
        Case{"division by zero", "set IRN -2,5\nclick INICIAR\nwait 1\nshow\n",
             R"({"error":{"kind":"EZeroDivide","message":"Floating point division by zero."}})"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.script, {"--decimal-separator", ","});
        EXPECT_EQ(r.status, 0) << c.name;
        const auto out = textLines(r.out);
        ASSERT_EQ(out.size(), 2U) << c.name << "\n" << r.out;
        EXPECT_EQ(out[0], c.error) << c.name;
        // A failing tick leaves the timer on.
        EXPECT_TRUE(parseObject(out[1])["running"].toBool()) << c.name;
    }
}

TEST_F(BatchProcess, MessagesKeepTheTextAsTyped)
{
    for (const std::string text : {R"("5" \ 5)", "ção", " 25 mm", "\t5"}) {
        const Outcome r = run("set k " + text + "\nclick INICIAR\nwait 1\n", {"--decimal-separator", ","});
        EXPECT_EQ(r.status, 0) << text;
        const QJsonObject error = parseObject(textLines(r.out).at(0))["error"].toObject();
        EXPECT_EQ(error["kind"].toString(), "EConvertError");
        EXPECT_EQ(error["message"].toString().toStdString(), "'" + text + "' is not a valid floating point value.");
    }
}

TEST_F(BatchProcess, TheSeparatorsDefaultToTheRegionalSettings)
{
    const std::string error =
        R"({"error":{"kind":"EConvertError","message":"'5,5' is not a valid floating point value."}})";
    // The default texts follow the separator, so the start-up runs in every
    // case; a text typed with a comma converts only under a comma.
    struct Case {
        const char* locale;
        std::vector<std::string> args;
        bool commaRefused;
    };
    const std::array cases{
        Case{"pt_BR.UTF-8", {}, false},
        Case{"C", {}, true},
        Case{"en_US.UTF-8", {}, true},
        Case{"C", {"--decimal-separator", ","}, false},
        Case{"pt_BR.UTF-8", {"--decimal-separator", "."}, true},
    };
    for (const Case& c : cases) {
        const Outcome r = run("show\nset k 5,5\nclick INICIAR\nwait 1\nshow\n", c.args, false, c.locale);
        EXPECT_EQ(r.status, 0) << c.locale;
        const auto out = textLines(r.out);
        ASSERT_EQ(out.size(), c.commaRefused ? 3U : 2U) << c.locale << "\n" << r.out;
        // The start-up read every default text.
        EXPECT_EQ(parseObject(out[0])["state"].toObject()["k"].toDouble(), 5.5) << c.locale;
        EXPECT_EQ(parseObject(out[0])["state"].toObject()["r"].toDouble(), 0.87) << c.locale;
        if (c.commaRefused) {
            EXPECT_EQ(out[1], error) << c.locale;
        }
    }
}

TEST_F(BatchProcess, ARunToItsEndStopsTheWait)
{
    const Outcome r = run("click INICIAR\nwait 1000000\nshow\n", {"--decimal-separator", ","});
    ASSERT_EQ(r.status, 0) << r.err;
    const QJsonObject shown = parseObject(textLines(r.out).at(0));
    EXPECT_FALSE(shown["running"].toBool());
    EXPECT_EQ(shown["boxes"].toObject()["tempo"].toString(), "54");
    EXPECT_TRUE(shown["series"].toArray()[0].toArray().isEmpty());
}

TEST_F(BatchProcess, ABadScriptLineRunsNothing)
{
    // The first tick would print the refusal of "x" and the show its line:
    // nothing at all means that none of the script ran.
    const Outcome r = run("set k x\nclick INICIAR\nwait 1\nshow\n\nclik PARAR\nwait 2000000\n", {}, true);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("line 6: unknown command 'clik'"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("line 7: 'wait' takes at most 1000000"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(file("script.txt")), std::string::npos) << r.err;
}

TEST_F(BatchProcess, TheCommandLineIsCheckedFirst)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string inOut;
        std::string inErr;
    };
    const std::array cases{
        Case{{"--help"},
             0,
             "Usage: tarvinel-batch [--decimal-separator C] [--thousand-separator C] [--lesson FILE] [SCRIPT]",
             ""},
        Case{{"--bogus"}, 2, "", "unknown option '--bogus'"},
        Case{{"--decimal-separator", ",,"}, 2, "", "exactly one character"},
        Case{{"a.txt", "b.txt"}, 2, "", "only one script"},
        Case{{"/nonexistent/lesson.txt"}, 2, "", "cannot read the script '/nonexistent/lesson.txt'"},
        Case{{"/nonexistent/lesson.txt"}, 2, "", "'/nonexistent/lesson.txt': No such file or directory\n"},
        Case{{"/"}, 2, "", "cannot read the script '/': Is a directory\n"},
        Case{{"--version"}, 0, std::string("tarvinel-batch ") + tarvinel::kVersion + "\n", ""},
        Case{{"x.txt", "--version", "--bogus"}, 0, std::string("tarvinel-batch ") + tarvinel::kVersion + "\n", ""},
    };
    for (const Case& c : cases) {
        const Outcome r = run("show\n", c.args);
        EXPECT_EQ(r.status, c.status) << c.args.front();
        if (c.inOut.empty()) {
            EXPECT_EQ(r.out, "") << c.args.front();
        } else {
            EXPECT_NE(r.out.find(c.inOut), std::string::npos) << r.out;
        }
        EXPECT_NE(r.err.find(c.inErr), std::string::npos) << r.err;
    }
}

}  // namespace

namespace {

// The lesson of docs/batch.md run under a decimal point without the option that
// makes its commas read: every one of its two million ticks fails at the
// same text, and the output says so in a few lines, not in millions.
TEST_F(BatchProcess, TheLessonUnderADecimalPointPrintsAFewLines)
{
    const Outcome result = run(readFile(TARVINEL_LESSON), {"--decimal-separator", "."});
    EXPECT_EQ(result.status, 0);
    const std::vector<std::string> out = textLines(result.out);
    // The start-up reads the default texts, written with a point, and runs
    // clean; the lesson's own texts carry a comma.
    ASSERT_EQ(out.size(), 6U) << result.out.substr(0, 2000);
    const std::string refused =
        R"({"error":{"kind":"EConvertError","message":"'5,5' is not a valid floating point value."}})";
    EXPECT_EQ(out[0], refused);  // the first tick, and every tick after it
    for (std::size_t i = 1; i < 5; ++i) EXPECT_TRUE(parseObject(out[i]).contains("boxes")) << out[i];
    // Two waits of a million periods and two of twelve, the first tick
    // printed above among them.
    EXPECT_EQ(out[5], R"({"repeated":{"kind":"EConvertError","message":"'5,5' is not a valid floating point value.",)"
                      R"("ticks":2000024}})");
}

// The field lesson of docs/batch.md: the fits it quotes, then the run with the
// fitted values in the boxes. The closed forms (the fits on logarithms and
// the two-point method) print what docs/batch.md quotes to the last digit; the
// same values come out of a plain Python computation of the logarithmic
// fits (k 5.19805141748, a 0.385751438019; p 24.4290733145, r 0.774092114228).
TEST_F(BatchProcess, TheFieldLessonPrintsTheFitsTheReadmeQuotes)
{
    std::string lesson = readFile(TARVINEL_EXAMPLES "/aula-de-campo.txt");
    for (const std::string sheet : {"infiltrometro.csv", "avanco.csv"}) {
        lesson.replace(lesson.find(" " + sheet), sheet.size() + 1, " " TARVINEL_EXAMPLES "/" + sheet);
    }
    const Outcome result = run(lesson, {"--decimal-separator", ","});
    EXPECT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> out = textLines(result.out);
    ASSERT_EQ(out.size(), 5U) << result.out.substr(0, 2000);
    EXPECT_EQ(out[0], R"({"fit":{"kind":"kostiakov","k":5.198051417475094,"a":0.3857514380185086,)"
                      R"("r2":0.9886580485671667,"points":13,"VIB":null}})");
    // The Kostiakov-Lewis fit ends where its sum of squares stops falling,
    // so its last digits are the search's: checked against the values
    // computed apart for the model's tests (a fine scan of a in Python).
    const QJsonObject lewis = parseObject(out[1])["fit"].toObject();
    EXPECT_EQ(lewis["kind"].toString(), "kostiakov-lewis");
    EXPECT_NEAR(lewis["k"].toDouble(), 5.84312441205, 1e-8 * 5.84);
    EXPECT_NEAR(lewis["a"].toDouble(), 0.270538800653, 1e-8 * 0.27);
    EXPECT_NEAR(lewis["TIE"].toDouble(), 0.107382910857, 1e-8 * 0.107);
    EXPECT_NEAR(lewis["r2"].toDouble(), 0.999610715223, 1e-11);
    EXPECT_EQ(lewis["points"].toInt(), 13);
    EXPECT_EQ(out[2], R"({"fit":{"kind":"advance","p":24.429073314528793,"r":0.7740921142279055,)"
                      R"("r2":0.9991878985621496,"points":10,"leftOut":1}})");
    EXPECT_EQ(out[3], R"({"fit":{"kind":"two-point","p":28.471336630022126,"r":0.7185781580050854,)"
                      R"("k":1.3532091450542336,"a":0.25178759477277995,"TIE":0.107,"warnings":[]}})");
    const QJsonObject shown = parseObject(out[4]);
    const QJsonObject state = shown["state"].toObject();
    EXPECT_EQ(state["k"].toDouble(), 5.84312);
    EXPECT_EQ(state["a"].toDouble(), 0.270539);
    EXPECT_EQ(state["TIE"].toDouble(), 0.107383);
    EXPECT_EQ(state["p"].toDouble(), 24.4291);
    EXPECT_EQ(state["r"].toDouble(), 0.774092);
    EXPECT_EQ(shown["boxes"].toObject()["Tr"].toString().left(5), "183,8");
    EXPECT_NEAR(shown["evaluation"].toObject()["DUlq"].toDouble(), 0.967, 5e-4);
}

// --- save and record -----------------------------------------------------------

// The width and height that a PNG file's header gives; 0 x 0 when the file
// is no PNG.
std::pair<std::uint32_t, std::uint32_t> pngSize(const std::string& bytes)
{
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    const auto big = [&bytes](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {big(16), big(20)};
}

// Saving and recording need no display: with none, and the environment
// naming the X11 platform, the driver still draws its pictures.
TEST_F(BatchProcess, SaveAndRecordWriteTheirFilesWithoutADisplay)
{
    const std::string frames = file("frames");
    const std::string png = file("aula.png");
    const std::string csv = file("dados.CSV");
    ASSERT_EQ(std::system(("rm -rf " + shellQuoted(frames) + " " + shellQuoted(png) + " " + shellQuoted(csv)).c_str()),
              0);
    const std::string script =
        "record " + frames + "\nclick INICIAR\nwait 3\nrecord off\nwait 2\nsave " + png + "\nsave " + csv + "\n";
    writeFile(file("script.txt"), script);
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb LC_ALL=C " +
                                shellQuoted(TARVINEL_BATCH_EXECUTABLE) + " --decimal-separator , <" +
                                shellQuoted(file("script.txt")) + " >" + shellQuoted(file("out.txt")) + " 2>" +
                                shellQuoted(file("err.txt"));
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    EXPECT_EQ(readFile(file("out.txt")), "");
    EXPECT_EQ(readFile(file("err.txt")), "") << "not even Qt's notes";

    for (const char* frame : {"/frame-00001.png", "/frame-00002.png", "/frame-00003.png"}) {
        EXPECT_EQ(pngSize(readFile(frames + frame)), std::make_pair(1023U, 710U)) << frame;
    }
    EXPECT_TRUE(readFile(frames + "/frame-00004.png").empty()) << "no frame after record off";
    EXPECT_EQ(pngSize(readFile(png)), std::make_pair(1023U, 710U));
    EXPECT_EQ(readFile(csv).substr(0, 16),
              "\xEF\xBB\xBF"
              "estação (m)");
}

// A file of an unknown kind refuses the script before anything runs or is
// written.
// --lesson opens the lesson after the start-up, and the script runs on it;
// a lesson that cannot be read runs nothing.
TEST_F(BatchProcess, TheLessonOfTheCommandLine)
{
    const Outcome r = run("click INICIAR\nwait 1000000\nshow\n",
                          {"--lesson", std::string(TARVINEL_EXAMPLE_LESSONS) + "/03-lamina-leve.tarvinel"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto out = textLines(r.out);
    ASSERT_EQ(out.size(), 1U) << r.out;
    const QJsonObject shown = parseObject(out[0]);
    EXPECT_EQ(shown["state"].toObject()["IRN"].toDouble(), 15.0);
    EXPECT_EQ(shown["boxes"].toObject()["tempo"].toString(), "30");  // Tr 30,37 min, rounded

    const Outcome missing = run("show\n", {"--lesson=" + file("nenhuma.tarvinel")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("nenhuma.tarvinel' não pode ser aberta"), std::string::npos) << missing.err;
}

TEST_F(BatchProcess, AnUnknownExtensionRunsNothing)
{
    const std::string png = file("antes.png");
    std::remove(png.c_str());
    const Outcome r = run("click INICIAR\nsave " + png + "\nwait 2\nsave " + file("depois.jpg") + "\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(", line 4: cannot save '" + file("depois.jpg") +
                         "': the file name must end in .png, .svg, "
                         ".pdf, .csv or .tarvinel\n"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(readFile(png).empty()) << "nothing was run";
}

// A file that cannot be written is one line; the script goes on.
TEST_F(BatchProcess, AFileThatCannotBeWrittenIsOneLine)
{
    const Outcome r = run("save " + file("sem-pasta") + "/aula.pdf\nshow\n", {"--decimal-separator", ","});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto out = textLines(r.out);
    ASSERT_EQ(out.size(), 2U) << r.out;
    EXPECT_EQ(out[0], "{\"error\":{\"kind\":\"EWriteError\",\"message\":\"Cannot write '" + file("sem-pasta") +
                          "/aula.pdf': No such file or directory.\"}}");
    EXPECT_TRUE(parseObject(out[1]).contains("boxes"));
}

}  // namespace
