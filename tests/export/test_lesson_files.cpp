// SPDX-License-Identifier: GPL-3.0-or-later
// A lesson written to files: the picture, the report and the data hold what
// the simulation shows, and a file that cannot be written leaves nothing.
#include "export/lesson_files.hpp"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "app/window_geometry.hpp"
#include "core/evaluation_text.hpp"
#include "core/number_format.hpp"
#include "export/lesson_picture.hpp"
#include "model/evaluation_tracker.hpp"
#include "model/profile_table.hpp"
#include "model/session.hpp"
#include "view/core/lesson_text.hpp"
#include "view/qt/window_font.hpp"

namespace tarvinel {
namespace {

class LessonFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        numberFormat() = NumberFormat{U',', U'.'};
        ASSERT_TRUE(folder.isValid());
        session.simulator.FormCreate();
        evaluation.afterReset();
        session.simulator.Button1Click();
    }
    void TearDown() override { numberFormat() = NumberFormat{}; }

    void ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            session.simulator.Timer1Timer();
            evaluation.afterTick(session.state, profileOf(session.chart), session.form);
        }
    }
    [[nodiscard]] LessonSource source() const { return {session.state, session.chart, session.form, evaluation}; }
    [[nodiscard]] std::string path(const char* name) const
    {
        return folder.filePath(QString::fromUtf8(name)).toStdString();
    }
    void write(const std::string& file, ExportFormat format) { files.write(source(), file, format); }

    QTemporaryDir folder;
    HeadlessSession session;
    EvaluationTracker evaluation;
    LessonFiles files{windowFont(), window_places::kPicture};
};

QByteArray readAll(const std::string& file)
{
    QFile f(QString::fromStdString(file));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file;
    return f.readAll();
}

TEST_F(LessonFilesTest, ThePngIsThePictureAtTheWindowsSize)
{
    ticks(300);
    write(path("aula.png"), ExportFormat::Png);
    const QImage png(QString::fromStdString(path("aula.png")));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), QSize(1023, 710));
    LessonPicture picture(window_places::kPicture);
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), picture.image(source(), windowFont()));
    // The infiltrated depth's orange stands in the chart, below its place's top.
    const QPoint chart = picture.inPicture(window_places::kChart);
    int orange = 0;
    for (int y = chart.y(); y < chart.y() + 390; ++y)
        orange += png.pixelColor(chart.x() + 400, y) == QColor(243, 156, 53);
    EXPECT_GE(orange, 3) << "the 3-pixel line of Series2";
}

TEST_F(LessonFilesTest, TheSvgParsesAndDrawsTheFourSeries)
{
    ticks(60);  // 5 minutes: water on the run, the marker at the head
    write(path("aula.svg"), ExportFormat::Svg);
    QFile file(QString::fromStdString(path("aula.svg")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    std::set<QString> colours;
    int texts = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("text")) ++texts;
        for (const char* attribute : {"fill", "stroke"}) {
            const QString value = xml.attributes().value(QLatin1String(attribute)).toString();
            if (!value.isEmpty()) colours.insert(value.toLower());
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    for (const SeriesLook& look : kSeriesLooks) {
        const Rgb c = look.colour;
        EXPECT_TRUE(colours.contains(QColor(c.r, c.g, c.b).name())) << look.title;
    }
    EXPECT_GT(texts, 20) << "the labels, the legend and the figures are text";
}

TEST_F(LessonFilesTest, TheReportsTextHoldsTheModeParametersAndTimesAsTheBoxesShowThem)
{
    session.form.setText(kBoxIRN, "30");
    ticks(700);  // 58 minutes in
    evaluation.keep();
    write(path("relatório.pdf"), ExportFormat::Pdf);
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), QString::fromStdString(path("relatório.pdf")), QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    ASSERT_EQ(pdftotext.exitCode(), 0) << pdftotext.readAllStandardError().toStdString();
    // The font's ligatures ("fi" as one glyph) come back as their own
    // characters; a reader's search treats them as the letters.
    const std::string text =
        QString::fromUtf8(pdftotext.readAllStandardOutput()).normalized(QString::NormalizationForm_KC).toStdString();
    for (const std::string& expected : {
             std::string("relatório da simulação"),
             std::string("Modo: Sulco"),
             std::string("k = 5,5 mm/min^a"),
             std::string("TIE = 0,348 mm/min"),
             std::string("r = 0,87"),
             std::string("IRN = 30 mm"),
             std::string("v = 100 %"),
             "tempo = " + session.form.text(kBoxTempo) + " min",
             "Ti = " + session.form.text(kBoxTi) + " min",
             "Td = " + session.form.text(kBoxTd) + " min",
             "Tr = " + session.form.text(kBoxTr) + " min",
             std::string("Avaliação da irrigação"),
             std::string("Irrigação fixada: Sulco"),
         }) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
}

// The report as a class reads it: one heading for the figures, the axes'
// texts large enough to print, the kept run's times, and the definitions of
// the figures one line each at the foot of the page.
TEST_F(LessonFilesTest, TheReportReadsOnPaper)
{
    ticks(700);  // 58 minutes in
    evaluation.keep();
    const std::string keptTimes = "Ti = " + session.form.text(kBoxTi) + " min   Td = " + session.form.text(kBoxTd) +
                                  " min   Tr = " + session.form.text(kBoxTr) + " min";
    write(path("relatório.pdf"), ExportFormat::Pdf);
    const auto run = [this](const QString& option) {
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"),
                        {option, QString::fromStdString(path("relatório.pdf")), QStringLiteral("-")});
        EXPECT_TRUE(pdftotext.waitForFinished(30000));
        EXPECT_EQ(pdftotext.exitCode(), 0);
        return QString::fromUtf8(pdftotext.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    };
    const QString text = run(QStringLiteral("-layout"));
    EXPECT_EQ(text.count(QString::fromUtf8("Avaliação da irrigação")), 1) << text.toStdString();
    const QStringList lines = text.split(QLatin1Char('\n'));
    const auto onOneLine = [&lines](const std::string& wanted) {
        const QString w = QString::fromStdString(wanted).normalized(QString::NormalizationForm_KC);
        for (const QString& line : lines)
            if (line.simplified() == w.simplified()) return true;
        return false;
    };
    EXPECT_TRUE(onOneLine(keptTimes)) << keptTimes;
    const std::vector<std::string> definitions = figureDefinitionLines();
    ASSERT_EQ(definitions.size(), kFigureCount);
    for (const std::string& line : definitions) EXPECT_TRUE(onOneLine(line)) << line << "\n" << text.toStdString();

    // Words with their boxes, in points on a page 842 high.
    const QString boxes = run(QStringLiteral("-bbox"));
    const QRegularExpression word(QStringLiteral("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">([^<]*)<"));
    double lowest = 0;
    double axisTitleHeight = 0;
    for (auto it = word.globalMatch(boxes); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const double top = m.captured(1).toDouble();
        const double bottom = m.captured(2).toDouble();
        lowest = std::max(lowest, bottom);
        if (m.captured(3) == QString::fromUtf8("distância")) axisTitleHeight = bottom - top;
    }
    EXPECT_GT(lowest, 842.0 * 2 / 3) << "the bottom third of the page holds text";
    EXPECT_LT(lowest, 842.0 - 36) << "inside the bottom margin";
    // pdftotext's box of a word is about as high as its font's size: 7.3 pt
    // for the diagram's texts (6.2 pt at the window's size would be 6.0).
    EXPECT_GE(axisTitleHeight, 6.9);
}

TEST_F(LessonFilesTest, TheCsvIsTheProfileTable)
{
    ticks(300);
    write(path("dados.CSV"), ExportFormat::Csv);
    EXPECT_EQ(readAll(path("dados.CSV")).toStdString(),
              profileCsv(session.state, profileOf(session.chart), numberFormat()));
}

TEST_F(LessonFilesTest, AFileThatCannotBeWrittenNamesItsReasonAndLeavesNothing)
{
    ticks(60);
    // A folder where the file should be, and a regular file where a folder
    // should be: both refused even to root.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("taken.png")));
    QFile plain(folder.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    for (const ExportFormat format : {ExportFormat::Png, ExportFormat::Svg, ExportFormat::Pdf, ExportFormat::Csv}) {
        for (const std::string& file : {path("taken.png"), path("plain/aula.png"), path("gone/aula.png")}) {
            try {
                write(file, format);
                ADD_FAILURE() << file << " was written";
            } catch (const ExportError& error) {
                EXPECT_EQ(error.file(), file);
                EXPECT_FALSE(error.reason().empty());
            }
        }
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before)
        << "no temporary file is left behind";
    EXPECT_TRUE(QDir(folder.filePath(QStringLiteral("taken.png"))).isEmpty());
}

}  // namespace
}  // namespace tarvinel
