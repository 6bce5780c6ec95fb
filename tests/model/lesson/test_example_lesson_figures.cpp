// SPDX-License-Identifier: GPL-3.0-or-later
// The figures the documents give for the example lessons, read from their
// tables and checked against the lessons run headless to their ends, so
// that they cannot go stale; the two soils' lessons checked against the
// published intake families they come from and the advance their inflow
// predicts.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/number_format.hpp"
#include "model/lesson/lesson_file.hpp"
#include "model/lesson/session.hpp"
#include "model/judging/water_balance.hpp"
#include "model/water/volume_balance.hpp"

namespace tarvinel {
namespace {

const std::filesystem::path kLessons = TARVINEL_EXAMPLE_LESSONS;
const std::filesystem::path kDocs = TARVINEL_DOCS;

class ExampleLessonFigures : public ::testing::Test {
protected:
    void SetUp() override { numberFormat() = NumberFormat{U',', U'.'}; }
    void TearDown() override { numberFormat() = NumberFormat{}; }
};

// One row of a document's table of the example lessons.
struct DocumentedRow {
    std::string file;
    double Ti = 0;                        // min
    double Tr = 0;                        // min
    double DU = 0;                        // %
    std::optional<double> runoff;         // %, empty for "—"
    std::optional<double> belowTheRoots;  // %, empty for "—"
};

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "48", "93 %" or "—" (none).
std::optional<double> figure(const std::string& cell)
{
    const std::string text = trimmed(cell);
    if (text == "—") return std::nullopt;
    std::size_t used = 0;
    const double value = std::stod(text, &used);
    EXPECT_TRUE(used == text.size() || text.substr(used) == " %") << cell;
    return value;
}

// The rows "| `NN-name` | title | Ti | Tr | DU | runoff | below the roots | ... |".
std::vector<DocumentedRow> documentedRows(const std::filesystem::path& document)
{
    std::ifstream in(document);
    EXPECT_TRUE(in.good()) << document;
    std::vector<DocumentedRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.starts_with("| `") || line.find(".tarvinel") != std::string::npos) continue;
        std::vector<std::string> cells;
        std::stringstream stream(line.substr(1));
        std::string cell;
        while (std::getline(stream, cell, '|')) cells.push_back(cell);
        if (cells.size() < 8) continue;
        const std::string file = trimmed(cells[0]);
        if (file.size() < 5 || !std::isdigit(static_cast<unsigned char>(file[1]))) continue;
        DocumentedRow row;
        row.file = file.substr(1, file.size() - 2) + ".tarvinel";
        row.Ti = figure(cells[2]).value_or(-1);
        row.Tr = figure(cells[3]).value_or(-1);
        row.DU = figure(cells[4]).value_or(-1);
        row.runoff = figure(cells[5]);
        row.belowTheRoots = figure(cells[6]);
        rows.push_back(row);
    }
    return rows;
}

struct RunEnd {
    double Ti = 0;
    double Tr = 0;
    std::optional<double> DU;
    std::optional<WaterBalance> balance;
};

RunEnd runToItsEnd(const std::string& file)
{
    const LessonDocument lesson = readLessonFile((kLessons / file).string());
    HeadlessSession session;
    session.session.FormCreate();
    applyLesson(session.session, session.form, lesson.lesson);
    session.session.Button1Click();
    for (int i = 0; i < 100000 && session.form.timerEnabled(); ++i) session.session.Timer1Timer();
    EXPECT_FALSE(session.form.timerEnabled()) << file;
    return RunEnd{session.state.Ti, session.state.Tr, session.evaluation.figures().DUlq, session.evaluation.balance()};
}

// A rounded figure stands for the value when it is the value rounded.
void expectRounded(double documented, std::optional<double> value, const char* what)
{
    ASSERT_TRUE(value.has_value()) << what << ": the document gives " << documented << ", the run none";
    EXPECT_LE(std::abs(documented - *value), 0.5 + 1e-9)
        << what << ": the document gives " << documented << ", the run " << *value;
}

TEST_F(ExampleLessonFigures, TheDocumentsTablesAreTheRuns)
{
    for (const char* document : {"lesson-file.md", "guia-do-usuario.md"}) {
        SCOPED_TRACE(document);
        const std::vector<DocumentedRow> rows = documentedRows(kDocs / document);
        ASSERT_EQ(rows.size(), 11U) << "every example lesson, once";
        for (const DocumentedRow& row : rows) {
            SCOPED_TRACE(row.file);
            const RunEnd end = runToItsEnd(row.file);
            expectRounded(row.Ti, end.Ti, "Ti");
            expectRounded(row.Tr, end.Tr, "Tr");
            expectRounded(row.DU, end.DU ? std::optional(*end.DU * 100) : std::nullopt, "DU");
            const auto share = [&](std::optional<double> WaterBalance::*ratio) -> std::optional<double> {
                if (!end.balance || !(*end.balance.*ratio)) return std::nullopt;
                return *(*end.balance.*ratio) * 100;
            };
            if (row.runoff) {
                expectRounded(*row.runoff, share(&WaterBalance::tailwaterRatio), "runoff");
            } else {
                EXPECT_FALSE(share(&WaterBalance::tailwaterRatio)) << "the document gives no runoff";
            }
            if (row.belowTheRoots) {
                expectRounded(*row.belowTheRoots, share(&WaterBalance::deepPercolationRatio), "below the roots");
            } else {
                EXPECT_FALSE(share(&WaterBalance::deepPercolationRatio)) << "the document gives no deep percolation";
            }
        }
    }
}

// The NRCS intake families F = a T^b + c (inches, minutes, c = 0.275 in):
// the published a and b of families 2.0 and 0.1, a turned into millimetres.
TEST_F(ExampleLessonFigures, TheSoilsAreThePublishedFamilies)
{
    struct Family {
        const char* file;
        double a;  // in/min^b
        double b;
    };
    for (const Family family :
         {Family{"05-solo-arenoso.tarvinel", 0.1084, 0.808}, Family{"06-solo-argiloso.tarvinel", 0.0244, 0.661}}) {
        SCOPED_TRACE(family.file);
        const LessonDocument lesson = readLessonFile((kLessons / family.file).string());
        EXPECT_NEAR(*lesson.lesson[ParameterId::k], 25.4 * family.a, 0.00005) << "k = 25,4 a, to four decimals";
        EXPECT_EQ(*lesson.lesson[ParameterId::a], family.b);
        EXPECT_EQ(*lesson.lesson[ParameterId::TIE], 0.0);
    }
}

// Leaving c = 0.275 in = 6.985 mm out: the program's search for the time
// that infiltrates IRN, with IRN and with IRN - 6.985 mm (what the power
// term must give when c is kept), against the closed form
// t = (F / k)^(1 / a) and the figure the clay lesson's note gives.
TEST_F(ExampleLessonFigures, DroppingTheConstantTermLengthensTheInflow)
{
    struct Case {
        const char* file;
        double hand;   // min, (25 / k)^(1/a) - (18.015 / k)^(1/a)
        double noted;  // min, as the note and the documents say it
    };
    for (const Case c : {Case{"05-solo-arenoso.tarvinel", 5.113, 5}, Case{"06-solo-argiloso.tarvinel", 105.01, 105}}) {
        SCOPED_TRACE(c.file);
        const LessonDocument lesson = readLessonFile((kLessons / c.file).string());
        const auto requiredTime = [&](double IRN) {
            LessonValues values = lesson.lesson;
            values[ParameterId::IRN] = IRN;
            HeadlessSession session;
            session.session.FormCreate();
            applyLesson(session.session, session.form, values);
            session.session.Button1Click();
            session.session.Timer1Timer();
            return std::pair{session.state.ReqTime, session.state.Ti};
        };
        const auto [withoutC, TiWithoutC] = requiredTime(25.0);
        const auto [withC, TiWithC] = requiredTime(25.0 - 6.985);
        EXPECT_NEAR(withoutC - withC, c.hand, 0.1) << "the search steps 0,05 min";
        EXPECT_NEAR(TiWithoutC - TiWithC, withoutC - withC, 1e-9) << "the cut-off moves with the time";
        EXPECT_NEAR(withoutC - withC, c.noted, 0.5);
    }
}

// Each soil's p and r are the advance that the volume balance predicts for
// the inflow the lesson carries, to the four figures the file keeps.
TEST_F(ExampleLessonFigures, TheAdvanceIsTheInflowsPrediction)
{
    for (const char* file : {"05-solo-arenoso.tarvinel", "06-solo-argiloso.tarvinel", "08-sulco-vazao-media.tarvinel",
                             "09-sulco-vazao-grande.tarvinel"}) {
        SCOPED_TRACE(file);
        const LessonDocument lesson = readLessonFile((kLessons / file).string());
        HeadlessSession session;
        session.session.FormCreate();
        applyLesson(session.session, session.form, lesson.lesson);
        const std::optional<AdvancePrediction> prediction = session.session.predictedAdvance();
        ASSERT_TRUE(prediction && prediction->valid);
        const double p = *lesson.lesson[ParameterId::p];
        const double r = *lesson.lesson[ParameterId::r];
        EXPECT_NEAR(prediction->p, p, 0.005 + 1e-9);
        EXPECT_NEAR(prediction->r, r, 0.00005 + 1e-12);
    }
    // The two soils' lessons do not share one advance.
    const LessonDocument sand = readLessonFile((kLessons / "05-solo-arenoso.tarvinel").string());
    const LessonDocument clay = readLessonFile((kLessons / "06-solo-argiloso.tarvinel").string());
    EXPECT_NE(sand.lesson[ParameterId::p], clay.lesson[ParameterId::p]);
    EXPECT_NE(sand.lesson[ParameterId::r], clay.lesson[ParameterId::r]);
}

}  // namespace
}  // namespace tarvinel
