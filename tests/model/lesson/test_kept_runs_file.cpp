// SPDX-License-Identifier: GPL-3.0-or-later
// The runs kept side by side: as the shelf takes them from either way of
// running a lesson, through the lesson file, and through the session.
#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "core/number_format.hpp"
#include "model/lesson/lesson_apply.hpp"
#include "model/lesson/lesson_format.hpp"
#include "model/lesson/session.hpp"
#include "model/lesson/shelved_runs.hpp"

namespace tarvinel {
namespace {

class KeptRunsFile : public testing::Test {
protected:
    // Resets the shared number format after each test, even one whose assertion failed, because
    // some tests here switch to a comma for the decimal mark and the next test must start from the
    // default.
    void TearDown() override { numberFormat() = NumberFormat{}; }
};

// A typed advance's run made by hand: x = 10 t^0.5 over L = 100 m, and a
// recession 80 (t - 50)^1.5.
KeptRun handTypedRun()
{
    KeptRun run;
    run.fronts.p = 10;
    run.fronts.r = 0.5;
    run.fronts.RecessionCoef = 80;
    run.fronts.RecessionExp = 1.5;
    run.fronts.L = 100;
    run.fronts.Ti = 40;
    run.fronts.Td = 50;
    // Tr is when the recession 80 (t - 50)^1.5 reaches the far end L = 100: 80 (t - 50)^1.5 = 100
    // gives t = 50 + (100/80)^(1/1.5), about 51.16 min.
    run.fronts.Tr = 50 + std::pow(100.0 / 80.0, 1 / 1.5);
    // Depths are held below zero here; the shelved run below gives them back as positive
    // infiltrated depths, so {10, -25.5} becomes {10, 25.5}.
    run.depths = {{0, -30}, {10, -25.5}, {100, -12}};
    run.parameterTexts.at(static_cast<std::size_t>(kBoxP)) = "10";
    run.parameterTexts.at(static_cast<std::size_t>(kBoxR)) = "0,5";
    run.parameterTexts.at(static_cast<std::size_t>(kBoxIRN)) = "25";
    run.mode = Irrigation::Border;
    run.figures.stations = 100;
    run.figures.meanDepth = 20;
    return run;
}

TEST_F(KeptRunsFile, ATypedRunGivesDepthsAndItsFrontsSampledAlongTheRun)
{
    const KeptRun run = handTypedRun();
    EXPECT_EQ(defaultTypedName(run), "p 10, r 0,5, IRN 25");
    const ShelvedRun shelved = shelvedTypedRun(run, "a");
    EXPECT_EQ(shelved.kind, ShelvedKind::TypedAdvance);
    EXPECT_EQ(shelved.mode, Irrigation::Border);
    // One infiltrated point for each of the three depth points, in the same order.
    ASSERT_EQ(shelved.infiltrated.size(), 3U);
    EXPECT_EQ(shelved.infiltrated[1], (ShelvedPoint{10, 25.5}));
    // 101 samples a metre apart; the front reaches 30 m after (30/10)^2 =
    // 9 min, and leaves 80 m at 50 + (80/80)^(1/1.5) = 51 min.
    ASSERT_EQ(shelved.advance.size(), 101U);
    ASSERT_EQ(shelved.recession.size(), 101U);
    EXPECT_DOUBLE_EQ(shelved.advance[30].first, 30);
    EXPECT_NEAR(shelved.advance[30].second, 9, 1e-12);
    // The advance x = 10 t^0.5 reaches 100 m at (100/10)^2 = 100 min.
    EXPECT_NEAR(shelved.advance[100].second, 100, 1e-12);
    EXPECT_DOUBLE_EQ(shelved.recession[80].first, 80);
    EXPECT_NEAR(shelved.recession[80].second, 51, 1e-12);
    // At 0 m the recession term is (0/80)^(1/1.5) = 0, so the front leaves the head at Td = 50
    // min.
    EXPECT_DOUBLE_EQ(shelved.recession[0].second, 50);
    EXPECT_EQ(shelved.figures.meanDepth, 20);
}

TEST_F(KeptRunsFile, AnEventKeepsItsStationsAndLeavesOutTheFrontsThatNeverCame)
{
    EventRun event;
    event.ok = true;
    event.inputs.Q0 = 1.4;
    event.Ti = 90;
    event.result.stations = {0, 50, 100};
    // A station whose advance or recession time is nullopt was never reached; the shelved lists
    // below skip it, while the infiltrated list keeps all three stations.
    event.result.advance = {0.0, 20.0, std::nullopt};
    event.result.recession = {95.0, std::nullopt, std::nullopt};
    event.result.infiltrated = {30, 20, 0};
    event.evaluation.meanDepth = 16.5;
    event.waterBalance.applied = 7.56;
    // With a comma as the decimal mark, Q0 = 1.4 is written "1,4" in the default event name.
    numberFormat() = NumberFormat{U',', U'.'};
    EXPECT_EQ(defaultEventName(event, numberFormat()), "1,4 L/s, corte 90 min");
    const ShelvedRun shelved = shelvedEventRun(event, "e");
    EXPECT_EQ(shelved.kind, ShelvedKind::Event);
    EXPECT_EQ(shelved.infiltrated, (std::vector<ShelvedPoint>{{0, 30}, {50, 20}, {100, 0}}));
    EXPECT_EQ(shelved.advance, (std::vector<ShelvedPoint>{{0, 0}, {50, 20}}));
    EXPECT_EQ(shelved.recession, (std::vector<ShelvedPoint>{{0, 95}}));
    ASSERT_TRUE(shelved.balance.has_value());
    EXPECT_EQ(shelved.balance->applied, 7.56);
}

LessonDocument documentWithRuns()
{
    // A minimal furrow lesson is parsed first so that the document has valid parameters; the two
    // runs are then put beside it.
    LessonDocument document = parseLesson(R"({"format":"tarvinel-lesson","version":1,"title":"t","note":"n",
        "mode":"Sulco","parameters":{"k":5.5,"a":0.2,"TIE":0.348,"p":29,"r":0.87,"L":300,"IRN":25,"v":100}})",
                                          "a.tarvinel");
    // The name holds non-ASCII text (an em dash and "à"), which the file must carry through
    // unchanged.
    ShelvedRun typed = shelvedTypedRun(handTypedRun(), "p 10, r 0,5 — à tarde");
    typed.figures.final = true;
    // 0.1 + 0.2 is 0.30000000000000004 in double precision, so a writer that rounds it to fewer
    // digits would read back a different number.
    typed.figures.CUC = 0.1 + 0.2;  // a number that needs all its digits
    ShelvedRun event;
    event.name = "1,4 L/s, corte 90 min";
    event.kind = ShelvedKind::Event;
    // 1e-9 makes the writer print a very small number that must still read back exactly.
    event.infiltrated = {{0, 31.25}, {300, 1e-9}};
    event.advance = {{0, 0}, {300, 140.5}};
    WaterBalance balance;
    balance.final = true;
    balance.applied = 7.56;
    balance.runoff = 0;
    balance.reason = "sem escoamento";
    // The balance carries its flags and reason text, not only numbers, so the round trip covers
    // each kind of field.
    balance.inconsistent = true;
    event.balance = balance;
    document.keptRuns = {typed, event};
    return document;
}

TEST_F(KeptRunsFile, RoundTripsTheRunsWhole)
{
    const LessonDocument written = documentWithRuns();
    const std::string text = lessonJson(written);
    EXPECT_NE(text.find("\"keptRuns\""), std::string::npos);
    const LessonDocument read = parseLesson(text, "a.tarvinel");
    // The runs are compared on their own first, so that a failure points at them before the whole
    // document is compared.
    EXPECT_EQ(read.keptRuns, written.keptRuns);
    EXPECT_EQ(read, written);
    EXPECT_TRUE(read.notices.empty());
    // Written again, byte for byte the same.
    EXPECT_EQ(lessonJson(read), text);
}

TEST_F(KeptRunsFile, AFileWithoutRunsOpensWithNoneAndIsWrittenWithoutTheKey)
{
    const char* old = R"({"format":"tarvinel-lesson","version":1,"title":"t","note":"n","mode":"Sulco",
        "parameters":{"k":5.5,"a":0.2,"TIE":0.348,"p":29,"r":0.87,"L":300,"IRN":25,"v":100}})";
    const LessonDocument read = parseLesson(old, "velha.tarvinel");
    EXPECT_TRUE(read.keptRuns.empty());
    EXPECT_TRUE(read.notices.empty());
    // An empty list of runs is written with no "keptRuns" key at all, so such a file keeps the
    // layout of a file from before kept runs.
    EXPECT_EQ(lessonJson(read).find("keptRuns"), std::string::npos);

    // Opening it forgets the runs kept before; opening one with runs keeps
    // its runs.
    HeadlessSession run;
    run.session.FormCreate();
    // Opening a document puts its runs on the session's shelf; opening one with none empties the
    // shelf and keeps nothing from before.
    openLessonDocument(run.session, run.form, documentWithRuns());
    EXPECT_EQ(run.session.shelf().runs().size(), 2U);
    openLessonDocument(run.session, run.form, read);
    EXPECT_TRUE(run.session.shelf().runs().empty());
}

// The text of the document with runs, one substring replaced.
std::string edited(const std::string& from, const std::string& to)
{
    std::string text = lessonJson(documentWithRuns());
    // Only the first match is replaced; if the substring is missing, the failure names it and the
    // text is returned unchanged.
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST_F(KeptRunsFile, RefusesABadRunWithItsPlace)
{
    struct Case {
        std::string text;
        const char* message;
    };
    const std::string base = lessonJson(documentWithRuns());
    std::string five = base;
    {
        // Five copies of the first run under five names.
        const auto start = five.find("\"keptRuns\": [") + std::string("\"keptRuns\": [").size();
        const auto end = five.find("\n    },", start) + std::string("\n    }").size();
        const std::string entry = five.substr(start, end - start);
        std::string runs;
        for (int i = 0; i < 5; ++i) {
            std::string copy = entry;
            // Each copy gets its own name, so the duplicate-name check cannot refuse the file
            // before the count check does.
            copy.replace(copy.find("à tarde"), std::string("à tarde").size(), std::to_string(i));
            runs += (i == 0 ? "" : ",") + copy;
        }
        // The first run is replaced by five copies and the event run stays, giving six runs
        // against the limit of four.
        five.replace(start, end - start, runs);
    }
    const Case cases[] = {
        {edited("\"keptRuns\": [", "\"keptRuns\": 3, \"x\": ["), "espera-se uma lista em '/keptRuns'"},
        {five, "há 6 execuções guardadas em '/keptRuns'; uma aula guarda até 4"},
        {edited("\"1,4 L/s, corte 90 min\"", "\"p 10, r 0,5 — à tarde\""), "Já há uma execução guardada com o nome"},
        {edited("\"1,4 L/s, corte 90 min\"", "\"\""), "'/keptRuns/1/name': Dê um nome"},
        {edited("\"kind\": \"event\"", "\"kind\": \"evento\""), "o tipo em '/keptRuns/1/kind'"},
        {edited("\"kind\": \"event\"", "\"kind\": \"event\", \"cor\": 1"), "chave desconhecida '/keptRuns/1/cor'"},
        {edited("\"advance\": [", "\"advance\": [[1], "), "'/keptRuns/0/advance/0' não é um par de números"},
        {edited("\"meanDepth\": 20.0", "\"meanDepth\": \"20\""), "'/keptRuns/0/figures/meanDepth' deve ser um número"},
        {edited("\"reason\": \"sem escoamento\"", "\"razao\": 1"), "'/keptRuns/1/balance/razao' é desconhecida"},
        {edited("\"mode\": \"Faixa\",\n      \"name\"", "\"name\""), "falta '/keptRuns/0/mode'"},
    };
    // Checks the layout that the slicing above expects: the list opens and its first object starts
    // on the next line.
    ASSERT_EQ(base.find("\"keptRuns\": [\n    {"), base.find("\"keptRuns\""));
    for (const Case& c : cases) {
        try {
            (void)parseLesson(c.text, "ruim.tarvinel");
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const LessonFileError& error) {
            const std::string what = error.what();
            EXPECT_NE(what.find("A aula 'ruim.tarvinel' não pode ser aberta"), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

TEST_F(KeptRunsFile, TheCurrentRunIsTheLaterOfTheLastTickAndTheLastEvent)
{
    HeadlessSession run;
    run.session.FormCreate();
    // Before any run there is nothing to shelve, and the answer is an error message rather than an
    // empty string.
    EXPECT_NE(run.session.shelveCurrent("x").find("Não há execução para guardar"), std::string::npos);

    run.session.Button1Click();
    // Ticks until the timer stops, with a cap so that a run that never ends cannot hang the test.
    for (int i = 0; i < 100000 && run.form.timerEnabled(); ++i) run.session.Timer1Timer();
    // The default name from the boxes as they were typed.
    EXPECT_EQ(run.session.shelveCurrent(""), "");
    // The same run shelved again with the same default name gets " (2)" added, so the names on the
    // shelf stay distinct.
    EXPECT_EQ(run.session.shelveCurrent(""), "");
    ASSERT_EQ(run.session.shelf().runs().size(), 2U);
    // The default format uses a point, so the boxes hold "0.87" and the name keeps it.
    EXPECT_EQ(run.session.shelf().runs()[0].name, "p 29, r 0.87, IRN 25");
    EXPECT_EQ(run.session.shelf().runs()[1].name, "p 29, r 0.87, IRN 25 (2)");
    EXPECT_EQ(run.session.shelf().runs()[0].kind, ShelvedKind::TypedAdvance);
    // The figures kept are those the window shows for the run.
    EXPECT_EQ(run.session.shelf().runs()[0].figures, run.session.evaluation().figures());

    EventRun event;
    event.ok = true;
    event.inputs.Q0 = 2;
    event.Ti = 60;
    // A successful event noted after the ticks becomes the current run, so the next shelve takes
    // the event.
    run.session.noteEvent(event);
    EXPECT_EQ(run.session.shelveCurrent(""), "");
    EXPECT_EQ(run.session.shelf().runs()[2].kind, ShelvedKind::Event);
    EXPECT_EQ(run.session.shelf().runs()[2].name, "2 L/s, corte 60 min");

    // An event that did not run is not the current run; a tick after the
    // event is.
    EventRun failed;
    // The event's ok flag is not set here; the test expects the current run to stay the earlier
    // event.
    failed.inputs.Q0 = 3;
    run.session.noteEvent(failed);
    EXPECT_EQ(run.session.currentRun()->name, "2 L/s, corte 60 min");
    run.session.Button3Click();
    run.session.Button1Click();
    run.session.Timer1Timer();
    // A single tick after the event makes the typed advance the current run again.
    EXPECT_EQ(run.session.currentRun()->kind, ShelvedKind::TypedAdvance);
    EXPECT_EQ(run.session.shelveCurrent("quarta"), "");
    // The fifth run is refused with a message, and the shelf keeps four, the same limit the file
    // enforces.
    EXPECT_NE(run.session.shelveCurrent("quinta").find("Já há 4"), std::string::npos);
    EXPECT_EQ(run.session.shelf().runs().size(), 4U);
}

}  // namespace
}  // namespace tarvinel
