// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/lesson/lesson_file.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "core/number_format.hpp"
#include "model/lesson/session.hpp"

namespace tarvinel {
namespace {

// A folder of the test's own, removed with it.
class Folder {
public:
    // mkdtemp replaces the X's with a unique suffix and creates the folder; if it fails, path_
    // stays empty and file() gives paths relative to the working directory.
    Folder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvinel-lesson-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~Folder()
    {
        // The error_code overload keeps the destructor from throwing when the removal fails.
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    // Copying is deleted so that two objects never remove the same folder.
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    [[nodiscard]] std::string file(const char* name) const { return (path_ / name).string(); }
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string readAll(const std::string& path)
{
    // Binary mode reads the bytes with no newline translation; a file that cannot be opened gives
    // an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Every field set, none left at its default.
LessonDocument fullDocument()
{
    LessonDocument d;
    d.title = "Solo arenoso — sulco";
    d.note = "Infiltração rápida.\nCompare com a faixa.";
    d.lesson.mode = Irrigation::Border;
    // Every row of the lesson table, the optional inflow inputs too; the
    // management inputs as their texts (words or numbers with a point).
    double next = 0.125;
    for (const ParameterSpec& spec : kLessonParameters) {
        if (spec.kind == ParameterKind::Management) continue;
        d.lesson[spec.id] = next;
        next = next * 3 + 0.1;
    }
    // The management inputs, each away from its default.
    const std::array<std::pair<ParameterId, const char*>, kManagementParameterCount> management{{
        {ParameterId::engine, "zero-inertia"},
        {ParameterId::cutoff, "95.5"},
        {ParameterId::cutbackAt, "tail"},
        {ParameterId::cutbackRatio, "0.625"},
        {ParameterId::surgeOn, "12"},
        {ParameterId::surgeOff, "8"},
        {ParameterId::tailEnd, "blocked"},
        {ParameterId::intakeWidth, "perimeter"},
    }};
    for (const auto& [id, text] : management) d.lesson.management.setText(id, text);
    LessonValues kept;
    kept.mode = Irrigation::Furrow;
    for (const ParameterSpec& spec : kLessonParameters) {
        // 1/(1 + id) gives a different value for each parameter id, starting at 1 for id 0.
        if (spec.kind != ParameterKind::Management) kept[spec.id] = 1.0 / (1.0 + static_cast<double>(spec.id));
    }
    d.kept = kept;
    // The field readings are kept as raw JSON text; the "note" key is not one of the sheets and
    // must survive the round trip.
    d.fieldReadings = R"({"advance":[[0,0],[100,12.5]],"note":"leituras"})";
    return d;
}

// The eight parameters here equal the default lesson, and "Sulco" is read as Furrow, as
// ReadsTheMinimalLessonByHand checks.
const char* const kMinimal = R"({"format":"tarvinel-lesson","version":1,"title":"t","note":"n","mode":"Sulco",
 "parameters":{"k":5.5,"a":0.2,"TIE":0.348,"p":29,"r":0.87,"L":300,"IRN":25,"v":100}})";

// The tests that choose a number format leave the default behind them,
// even when an assertion fails.
class LessonFile : public testing::Test {
protected:
    void TearDown() override { numberFormat() = NumberFormat{}; }
};

TEST_F(LessonFile, RoundTripsEveryFieldUnderBothDecimalMarks)
{
    // The same round trip runs under both decimal marks, so the file must not depend on the format
    // in force.
    for (const NumberFormat format : {NumberFormat{U',', U'.'}, NumberFormat{U'.', U','}}) {
        numberFormat() = format;
        // A new folder for each format, removed at the end of each pass.
        Folder folder;
        const LessonDocument written = fullDocument();
        const std::string path = folder.file("aula.tarvinel");
        writeLessonFile(path, written);
        const LessonDocument read = readLessonFile(path);
        EXPECT_EQ(read, written);
        EXPECT_EQ(read.lesson.management, written.lesson.management);
        for (const ParameterSpec& spec : kLessonParameters) {
            if (spec.kind == ParameterKind::Management) {
                EXPECT_EQ(read.lesson.management.text(spec.id), written.lesson.management.text(spec.id)) << spec.key;
                // No management text is at its default, so a reader that dropped a field and used
                // its default would fail here.
                EXPECT_NE(read.lesson.management.text(spec.id), spec.defaultText) << spec.key;
                continue;
            }
            EXPECT_TRUE(read.lesson[spec.id].has_value()) << spec.key;
            EXPECT_EQ(read.lesson[spec.id], written.lesson[spec.id]) << spec.key;
            EXPECT_EQ(read.kept->values, written.kept->values) << spec.key;
        }
        EXPECT_TRUE(read.notices.empty());
        // The numbers are written with a point whatever the format.
        const std::string text = readAll(path);
        // "k" is the first non-management parameter, so it gets 0.125, written with a point even
        // under a comma format.
        EXPECT_NE(text.find("\"k\": 0.125"), std::string::npos) << text;
        EXPECT_EQ(text.find("0,125"), std::string::npos) << text;
    }
    numberFormat() = NumberFormat{};
}

TEST_F(LessonFile, ReadsTheMinimalLessonByHand)
{
    const LessonDocument d = parseLesson(kMinimal, "a.tarvinel");
    EXPECT_EQ(d.title, "t");
    EXPECT_EQ(d.note, "n");
    EXPECT_EQ(d.lesson.mode, Irrigation::Furrow);
    EXPECT_EQ(d.lesson[ParameterId::k], 5.5);
    EXPECT_EQ(d.lesson[ParameterId::TIE], 0.348);
    EXPECT_EQ(d.lesson[ParameterId::L], 300);
    // When the optional keys are absent, kept and fieldReadings are empty rather than
    // default-filled.
    EXPECT_FALSE(d.kept);
    EXPECT_FALSE(d.fieldReadings);
    EXPECT_EQ(d.lesson, defaultLesson());
}

TEST_F(LessonFile, RefusesWithAMessageThatNamesTheFileAndThePlace)
{
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    // The title and note are left out of these cases; the expected messages show they are
    // optional, while "title not text" shows they are checked when present.
    const std::string start = R"({"format":"tarvinel-lesson","version":1,"mode":"Sulco","parameters":)";
    const std::string good = R"({"k":5.5,"a":0.2,"TIE":0.348,"p":29,"r":0.87,"L":300,"IRN":25,"v":100})";
    const std::string prefix = "A aula 'x.tarvinel' não pode ser aberta: ";
    const std::array cases{
        Case{"bad JSON", "{\"format\": \n  tarvinel", prefix + "não é um JSON válido (linha 2, coluna 4)."},
        Case{"empty file", "", prefix + "não é um JSON válido (linha 1, coluna 1)."},
        Case{"not an object", "[1,2]", prefix + "espera-se um objeto JSON em '/', e há uma lista."},
        Case{"another format", R"({"format":"x","version":1})",
             prefix + "não é uma aula do Tarvinel (falta \"format\": \"tarvinel-lesson\" em '/format')."},
        Case{"no version", R"({"format":"tarvinel-lesson"})", prefix + "falta a versão do formato em '/version'."},
        Case{"newer version", R"({"format":"tarvinel-lesson","version":2})",
             prefix + "foi gravada por uma versão mais nova do Tarvinel (formato 2 em '/version'; esta versão lê "
                      "até o formato 1). Atualize o Tarvinel para abri-la."},
        Case{"version zero", R"({"format":"tarvinel-lesson","version":0})",
             prefix + "a versão do formato 0 em '/version' não existe."},
        Case{"version not whole", R"({"format":"tarvinel-lesson","version":1.5})",
             prefix + "a versão do formato em '/version' deve ser um número inteiro, e há 1.5."},
        Case{"text for a number",
             start + R"({"k":"5,5","a":0.2,"TIE":0.348,"p":29,"r":0.87,"L":300,"IRN":25,"v":100}})",
             prefix + "o valor de k em '/parameters/k' é \"5,5\", que não é um número."},
        Case{"missing parameter", start + R"({"k":5.5,"a":0.2,"TIE":0.348,"p":29,"L":300,"IRN":25,"v":100}})",
             prefix + "falta o parâmetro r em '/parameters/r'."},
        Case{"number out of range",
             start + R"({"k":1e400,"a":0.2,"TIE":0.348,"p":29,"r":0.87,"L":300,"IRN":25,"v":100}})",
             prefix + "tem um número fora do alcance de um número real."},
        Case{"bad mode", R"({"format":"tarvinel-lesson","version":1,"mode":"sulco","parameters":)" + good + "}",
             prefix + "o modo em '/mode' deve ser \"Sulco\" ou \"Faixa\", e há \"sulco\"."},
        Case{"title not text", start + good + R"(,"title":3})",
             prefix + "espera-se um texto em '/title', e há um número."},
        Case{"kept without its mode", start + good + R"(,"kept":{"parameters":{}}})",
             prefix + "falta o modo em '/kept/mode'."},
        Case{"field readings not an object", start + good + R"(,"fieldReadings":[]})",
             prefix + "espera-se um objeto em '/fieldReadings', e há uma lista."},
        Case{"a reading that is not two numbers", start + good + R"(,"fieldReadings":{"advance":[[0,0],[30,"1,3"]]}})",
             prefix + "a leitura em '/fieldReadings/advance/1' não é um par de números: [30,\"1,3\"]."},
        Case{"a sheet that is not a list", start + good + R"(,"fieldReadings":{"infiltration":{}}})",
             prefix + "espera-se uma lista de leituras em '/fieldReadings/infiltration'."},
        Case{"a runoff volume below zero", start + good + R"(,"fieldReadings":{"runoffVolume":-1}})",
             prefix + "o volume escoado em '/fieldReadings/runoffVolume' deve ser um número não negativo, e é -1."},
        Case{"parameters of the fit unknown", start + good + R"(,"fieldReadings":{"hydraulicParameters":"k,n"}})",
             prefix + "os parâmetros do ajuste em '/fieldReadings/hydraulicParameters' devem ser \"k,a\", "
                      "\"k,a,TIE\" ou \"k,a,n\", e são \"k,n\"."},
        Case{"a hydraulic advance that is not a list", start + good + R"(,"fieldReadings":{"hydraulicAdvance":3}})",
             prefix + "espera-se uma lista de leituras em '/fieldReadings/hydraulicAdvance'."},
        Case{"a recession reading that is not two numbers",
             start + good + R"(,"fieldReadings":{"hydraulicRecession":[[0,150],[300]]}})",
             prefix + "a leitura em '/fieldReadings/hydraulicRecession/1' não é um par de números: [300]."},
        Case{"too deep", std::string(100, '[') + std::string(100, ']'),
             prefix + "o JSON está aninhado fundo demais para uma aula."},
    };
    for (const Case& c : cases) {
        try {
            (void)parseLesson(c.text, "x.tarvinel");
            ADD_FAILURE() << c.name << ": not refused";
        } catch (const LessonFileError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.name;
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.name << ": " << e.what();
        }
    }
}

TEST_F(LessonFile, AnUnknownKeyIsKeptReportedAndWrittenBack)
{
    std::string text = kMinimal;
    // Two characters before the end falls inside the "parameters" object, ahead of its closing
    // brace.
    text.insert(text.size() - 2, R"(,"Q":1.5)");  // inside "parameters"
    // One character before the end falls inside the top-level object.
    text.insert(text.size() - 1, R"(,"teacher":{"name":"Ana"})");
    const LessonDocument d = parseLesson(text, "x.tarvinel");
    // The unknown keys come top-level first, then those inside "parameters", each stored as a JSON
    // pointer and its value's compact text.
    ASSERT_EQ(d.unknown.size(), 2U);
    EXPECT_EQ(d.unknown[0].pointer, "/teacher");
    EXPECT_EQ(d.unknown[0].json, R"({"name":"Ana"})");
    EXPECT_EQ(d.unknown[1].pointer, "/parameters/Q");
    EXPECT_EQ(d.unknown[1].json, "1.5");
    ASSERT_EQ(d.notices.size(), 2U);
    EXPECT_EQ(d.notices[0],
              "A aula 'x.tarvinel' tem a chave desconhecida '/teacher', talvez de uma versão mais nova do Tarvinel: "
              "ela foi mantida e será gravada de volta ao salvar.");
    // The unknown keys are written back with the rest, so a second parse gives an equal document.
    const LessonDocument again = parseLesson(lessonJson(d), "y.tarvinel");
    EXPECT_EQ(again, d);
}

TEST_F(LessonFile, AMissingFileIsRefusedAndAFailedWriteLeavesTheOldFile)
{
    Folder folder;
    try {
        (void)readLessonFile(folder.file("nenhuma.tarvinel"));
        ADD_FAILURE() << "not refused";
    } catch (const LessonFileError& e) {
        EXPECT_EQ(std::string(e.what()), "A aula '" + folder.file("nenhuma.tarvinel") +
                                             "' não pode ser aberta: o arquivo ou a pasta não existe.");
    }
    // A folder that is gone: nothing written, nothing left behind.
    EXPECT_THROW(writeLessonFile(folder.file("sumiu/aula.tarvinel"), fullDocument()), LessonFileError);
    // Over an existing file that cannot be replaced (a folder of that name).
    std::filesystem::create_directory(folder.path() / "pasta.tarvinel");
    EXPECT_THROW(writeLessonFile(folder.file("pasta.tarvinel"), fullDocument()), LessonFileError);
    std::size_t files = 0;
    // The folder should hold only "pasta.tarvinel"; any extra entry would be a temporary file the
    // failed writes left behind.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++files;
    EXPECT_EQ(files, 1U) << "no temporary file is left behind";
    // A good write replaces the file whole.
    const std::string path = folder.file("aula.tarvinel");
    // A file with earlier content is replaced whole, and nothing of "old" remains.
    writeAll(path, "old");
    writeLessonFile(path, fullDocument());
    EXPECT_EQ(readLessonFile(path), fullDocument());
}

// Opening a lesson is PARAR, typing every box, the mode, NOVA SIMULAÇÃO.
TEST_F(LessonFile, ApplyingALessonTypesItsTextsInTheFormatInForce)
{
    numberFormat() = NumberFormat{U',', U'.'};
    HeadlessSession session;
    session.simulator.FormCreate();
    session.simulator.Button1Click();
    // The run advances the clock first, so that the reset to zero by applyLesson can be seen.
    session.ticks(30);
    ASSERT_GT(session.state.Clock, 1.0);
    LessonValues values = defaultLesson();
    values.mode = Irrigation::Border;
    values[ParameterId::IRN] = 40;
    values[ParameterId::TIE] = 0.25;
    applyLesson(session.session, session.form, values);
    EXPECT_FALSE(session.form.timerEnabled());
    EXPECT_EQ(session.state.Clock, 0.0);
    EXPECT_EQ(session.form.checkedMode(), Irrigation::Border);
    // Numbers are typed in the format in force, so 0.25 becomes "0,25" under a comma.
    EXPECT_EQ(session.form.text(kBoxTIE), "0,25");
    EXPECT_EQ(session.form.text(kBoxIRN), "40");
    EXPECT_EQ(session.form.text(kBoxK), "5,5");
    EXPECT_EQ(lessonOfBoxes(session.form, Irrigation::Border), values);
    numberFormat() = NumberFormat{U'.', U','};
    // With a point in force, "0,25" is no number, and reading the boxes throws rather than
    // guessing.
    EXPECT_THROW((void)lessonOfBoxes(session.form, Irrigation::Border), LessonFileError);  // "0,25" under a point
    numberFormat() = NumberFormat{};
}

// The file's kept run is run to its end and kept beside the lesson; a
// lesson without one clears the kept run.
TEST_F(LessonFile, OpeningALessonKeepsItsKeptRunRunToItsEnd)
{
    numberFormat() = NumberFormat{U',', U'.'};
    HeadlessSession session;
    session.simulator.FormCreate();
    LessonDocument document;
    document.lesson = defaultLesson();
    LessonValues kept = defaultLesson();
    kept.mode = Irrigation::Border;
    kept[ParameterId::IRN] = 30;
    document.kept = kept;
    openLessonDocument(session.session, session.form, document);
    const KeptRun* run = session.evaluation.kept();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->mode, Irrigation::Border);
    EXPECT_EQ(run->parameterText(kBoxIRN), "30");
    // The default TIE 0.348 appears as "0,348" because the kept run's texts follow the comma
    // format.
    EXPECT_EQ(run->parameterText(kBoxTIE), "0,348");
    // The kept run has been ticked past Tr, the end of its recession, and its figures are marked
    // final.
    EXPECT_GE(run->Clock, run->fronts.Tr);
    EXPECT_TRUE(run->figures.final);
    EXPECT_EQ(lessonOfTexts(run->parameterTexts, run->mode), kept);
    // The lesson itself opened beside it, as NOVA SIMULAÇÃO leaves it.
    EXPECT_EQ(session.form.checkedMode(), Irrigation::Furrow);
    EXPECT_EQ(session.state.Clock, 0.0);

    // Opening the same document without a kept run clears the one kept before.
    document.kept.reset();
    openLessonDocument(session.session, session.form, document);
    EXPECT_EQ(session.evaluation.kept(), nullptr);
    numberFormat() = NumberFormat{};
}

// The field sheets a lesson carries come back as they were given, the
// object's other keys kept; no readings leave no object.
TEST_F(LessonFile, TheFieldSheetsRoundTrip)
{
    LessonDocument document;
    document.lesson = defaultLesson();
    // A key that is not one of the sheets, which setFieldSheets must keep beside them.
    document.fieldReadings = R"({"note":"leituras de 12/03"})";
    const FieldSheets sheets{{{1, 5.5}, {2, 7.5}, {10, 12}}, {{0, 0}, {30, 1.3}, {60, 3.2}}};
    setFieldSheets(document, sheets);
    const LessonDocument read = parseLesson(lessonJson(document), "x.tarvinel");
    EXPECT_EQ(fieldSheetsOf(read), sheets);
    EXPECT_NE(read.fieldReadings->find("leituras de 12/03"), std::string::npos);

    // The page of the fit by simulation: its advance, inflow, outflow and
    // recession, the volume run off and the parameters chosen; a file of
    // before them has none of them.
    FieldSheets hydraulic = sheets;
    hydraulic.hydraulicAdvance = {{0, 0}, {150, 22.5}, {300, 63.25}};
    hydraulic.hydraulicInflow = {{0, 2.25}, {90, 1.875}};
    hydraulic.hydraulicOutflow = {{70, 0.5}, {150, 0.75}};
    hydraulic.hydraulicRecession = {{0, 152.5}, {300, 171}};
    hydraulic.runoffVolume = 0.125;
    hydraulic.hydraulicParameters = HydraulicFitParameters::KAManning;
    setFieldSheets(document, hydraulic);
    // setFieldSheets writes the readings as compact JSON, with KAManning written as "k,a,n".
    EXPECT_NE(document.fieldReadings->find(R"("hydraulicParameters":"k,a,n")"), std::string::npos);
    EXPECT_NE(document.fieldReadings->find(R"("runoffVolume":0.125)"), std::string::npos);
    EXPECT_EQ(fieldSheetsOf(parseLesson(lessonJson(document), "x.tarvinel")), hydraulic);
    // A file written before the hydraulic sheets gives empty lists, no runoff volume and the KA
    // fit.
    const FieldSheets before = fieldSheetsOf(read);
    EXPECT_TRUE(before.hydraulicAdvance.empty());
    EXPECT_TRUE(before.hydraulicInflow.empty() && before.hydraulicOutflow.empty() && before.hydraulicRecession.empty());
    EXPECT_FALSE(before.runoffVolume);
    EXPECT_EQ(before.hydraulicParameters, HydraulicFitParameters::KA);

    LessonDocument none;
    // Empty sheets leave fieldReadings absent instead of writing an empty object.
    setFieldSheets(none, FieldSheets{});
    EXPECT_FALSE(none.fieldReadings);
    EXPECT_EQ(fieldSheetsOf(none), FieldSheets{});
}

// One lesson after another, with a session between them: a lesson with an
// inflow, its run to the end, then a lesson without one. Nothing of the
// first remains: the inputs, the balance, the prediction and the inflow the
// advance needs are the second's (none), and the boxes give back the lesson.
TEST_F(LessonFile, ALessonWithoutAnInflowLeavesNothingOfTheOneBefore)
{
    numberFormat() = NumberFormat{U',', U'.'};
    HeadlessSession run;
    run.session.FormCreate();
    LessonDocument with;
    with.lesson = defaultLesson();
    const std::array<std::pair<ParameterId, double>, 6> inflow{{{ParameterId::Q0, 1.5},
                                                                {ParameterId::spacing, 0.75},
                                                                {ParameterId::S0, 0.005},
                                                                {ParameterId::manning, 0.04},
                                                                {ParameterId::bottomWidth, 0.1},
                                                                {ParameterId::sideSlope, 1}}};
    for (const auto& [id, value] : inflow) with.lesson[id] = value;
    openLessonDocument(run.session, run.form, with);
    // The inflow texts follow the comma format in force when the lesson is opened.
    EXPECT_EQ(run.session.inflow().text(ParameterId::Q0), "1,5");
    EXPECT_EQ(run.session.inflow().text(ParameterId::S0), "0,005");
    EXPECT_EQ(lessonOfBoxes(run.form, run.session.inflow(), Irrigation::Furrow), with.lesson);
    run.session.Button1Click();
    // Runs the lesson with an inflow to its end, with a cap on the ticks, so that it leaves a
    // balance and a predicted advance behind.
    for (int i = 0; i < 1'000'000 && run.form.timerEnabled(); ++i) run.session.Timer1Timer();
    ASSERT_TRUE(run.evaluation.balance() && run.evaluation.balance()->applied);
    ASSERT_TRUE(run.session.predictedAdvance());

    LessonDocument without;
    without.lesson = defaultLesson();
    openLessonDocument(run.session, run.form, without);
    // Every inflow text is emptied, not left from the lesson before.
    for (const ParameterSpec& spec : kInflowParameters) EXPECT_EQ(run.session.inflow().text(spec.id), "") << spec.key;
    EXPECT_FALSE(run.evaluation.balance());
    EXPECT_FALSE(run.session.predictedAdvance());
    EXPECT_FALSE(run.session.inflowNeeded());
    EXPECT_EQ(lessonOfBoxes(run.form, run.session.inflow(), Irrigation::Furrow), without.lesson);
    // Its run knows no inflow either.
    run.session.Button1Click();
    run.session.Timer1Timer();
    EXPECT_FALSE(run.evaluation.balance());
}

// The inflow is read in the decimal mark in force at each tick: "1.5" is
// 1,5 L/s under a point and no number under a comma.
TEST_F(LessonFile, AChangeOfDecimalMarkReadsTheInflowAgainAtTheNextTick)
{
    numberFormat() = NumberFormat{U'.', U','};
    HeadlessSession run;
    run.session.FormCreate();
    run.session.setInflowText(ParameterId::Q0, "1.5");
    run.session.setInflowText(ParameterId::spacing, "0.75");
    run.session.Button1Click();
    for (int i = 0; i < 40; ++i) run.session.Timer1Timer();
    ASSERT_TRUE(run.evaluation.balance());
    // The applied volume is Q0 in L/s times 60 times the minutes flowed, in thousandths (m³); the
    // minutes stop at Ti. For example, 10 min gives 1.5 × 60 × 10 / 1000 = 0.9.
    const double minutes = std::min(static_cast<double>(run.state.Clock), static_cast<double>(run.state.Ti));
    EXPECT_DOUBLE_EQ(*run.evaluation.balance()->applied, 1.5 * 60 * minutes / 1000);

    numberFormat() = NumberFormat{U',', U'.'};
    // The boxes as the comma reads them, so that the tick runs.
    for (const ParameterSpec& spec : kParameters) {
        std::string text = run.form.text(*spec.box);
        std::replace(text.begin(), text.end(), '.', ',');
        run.form.setText(*spec.box, text);
    }
    run.session.Timer1Timer();
    const std::optional<WaterBalance>& balance = run.evaluation.balance();
    ASSERT_TRUE(balance);
    EXPECT_FALSE(balance->applied);
    // Under a comma, "1.5" is no number, so there is no applied volume, and the reason names Q₀.
    EXPECT_NE(balance->reason.find("Q₀"), std::string::npos) << balance->reason;
    EXPECT_FALSE(run.evaluation.inflowInputs().value(ParameterId::Q0));
}

}  // namespace
}  // namespace tarvinel
