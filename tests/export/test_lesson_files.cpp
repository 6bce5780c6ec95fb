// SPDX-License-Identifier: GPL-3.0-or-later
// A lesson written to files: the picture, the report and the data hold what
// the simulation shows, and a file that cannot be written leaves nothing.
#include "export/lesson_files.hpp"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTime>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <system_error>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "export/window_places.hpp"
#include "core/evaluation_text.hpp"
#include "core/number_format.hpp"
#include "export/lesson_picture.hpp"
#include "model/judging/evaluation_tracker.hpp"
#include "model/run/profile_table.hpp"
#include "model/lesson/session.hpp"
#include "view/core/lesson_text.hpp"
#include "view/qt/window_font.hpp"

namespace tarvinel {
namespace {

// Where a piece of the window stands in the picture drawn at the window's places.
QPoint inPicture(const QRect& place) { return place.topLeft() - window_places::kPicture.area().topLeft(); }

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
    // Ticks while the timer is on, as the window's timer would, to the end of the run.
    void runToTheEnd()
    {
        while (session.form.timerEnabled()) ticks(1);
    }
    // "Sulco" or "Faixa", then NOVA SIMULAÇÃO and INICIAR.
    void newRun(Irrigation mode)
    {
        session.form.checkModeButton(mode);
        session.simulator.Button3Click();
        evaluation.afterReset();
        session.simulator.Button1Click();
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

// The texts of an SVG, one for each <text> element, and its root's viewBox.
struct SvgTexts {
    std::vector<std::string> texts;
    QString viewBox;
    [[nodiscard]] bool has(const std::string& text) const
    {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    [[nodiscard]] bool hasStartingWith(const std::string& start, const std::string& end) const
    {
        return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
            return t.size() >= start.size() + end.size() && t.starts_with(start) && t.ends_with(end);
        });
    }
};

SvgTexts readSvg(const std::string& file)
{
    SvgTexts svg;
    QFile f(QString::fromStdString(file));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file;
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("svg") && svg.viewBox.isNull())
            svg.viewBox = xml.attributes().value(QLatin1String("viewBox")).toString();
        if (xml.name() == QLatin1String("text")) svg.texts.push_back(xml.readElementText().toStdString());
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return svg;
}

// The text of a PDF as pdftotext reads it, every run of white space one
// space. The font's ligatures ("fi" as one glyph) come back as their own
// characters; a reader's search treats them as the letters.
// A phase time as the caption and the report show it: the box's text
// rounded to a tenth of a minute, with the box's decimal comma; a text that
// is no number as it is.
std::string tenth(std::string text)
{
    std::replace(text.begin(), text.end(), ',', '.');
    double minutes = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), minutes);
    if (error != std::errc{} || end != text.data() + text.size()) {
        std::replace(text.begin(), text.end(), '.', ',');
        return text;
    }
    std::array<char, 64> digits{};
    const auto written =
        std::to_chars(digits.data(), digits.data() + digits.size(), minutes, std::chars_format::fixed, 1);
    std::string out(digits.data(), written.ptr);
    std::replace(out.begin(), out.end(), '.', ',');
    return out;
}

std::string pdfText(const std::string& file)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), QString::fromStdString(file), QStringLiteral("-")});
    EXPECT_TRUE(pdftotext.waitForFinished(30000));
    EXPECT_EQ(pdftotext.exitCode(), 0) << pdftotext.readAllStandardError().toStdString();
    return QString::fromUtf8(pdftotext.readAllStandardOutput())
        .normalized(QString::NormalizationForm_KC)
        .simplified()
        .toStdString();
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
             "Ti = " + tenth(session.form.text(kBoxTi)) + " min",
             "Td = " + tenth(session.form.text(kBoxTd)) + " min",
             "Tr = " + tenth(session.form.text(kBoxTr)) + " min",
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
    const std::string keptTimes = "Ti = " + tenth(session.form.text(kBoxTi)) +
                                  " min   Td = " + tenth(session.form.text(kBoxTd)) +
                                  " min   Tr = " + tenth(session.form.text(kBoxTr)) + " min";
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

// The lesson's own words on the report: its title beside the date and the
// mode, its note wrapped below them, the longest of the example lessons'
// notes included; with a kept run and the water balance as well, the
// definitions of the figures go on a page of their own, so that every page
// ends inside its bottom margin.
TEST_F(LessonFilesTest, TheReportCarriesTheLessonsTitleAndNote)
{
    // With a kept run and the water balance of an inflow: the fullest page.
    InflowTexts inflow;
    for (const auto& [id, text] : {std::pair{ParameterId::Q0, "4"}, std::pair{ParameterId::spacing, "0,75"},
                                   std::pair{ParameterId::S0, "0,005"}, std::pair{ParameterId::manning, "0,04"},
                                   std::pair{ParameterId::bottomWidth, "0,1"}, std::pair{ParameterId::sideSlope, "1"}})
        inflow.setText(id, text);
    for (int i = 0; i < 700; ++i) {
        session.simulator.Timer1Timer();
        evaluation.afterTick(session.state, profileOf(session.chart), session.form, inflow);
    }
    evaluation.keep();
    LessonSource words = source();
    words.title = "Solo arenoso (família de infiltração 2,0)";
    words.note =
        "Família de infiltração 2,0 do NRCS (NEH seção 15, cap. 4, tabela das famílias): F = 0,1084 "
        "T^0,808 + 0,275 pol; k = 25,4 × 0,1084 = 2,7534 mm/min^0,808, a = 0,808, TIE 0.\nSem o c de "
        "0,275 pol (6,985 mm), que o Tarvinel não tem, a vazão corre cerca de 5 min a mais; com 4 L/s (p e r "
        "do balanço de volume) o avanço leva 82 min e a cabeceira recebe bem mais que o pé.";
    files.write(words, path("palavras.pdf"), ExportFormat::Pdf);
    const auto run = [this](const QStringList& options) {
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"),
                        options + QStringList{QString::fromStdString(path("palavras.pdf")), QStringLiteral("-")});
        EXPECT_TRUE(pdftotext.waitForFinished(30000));
        EXPECT_EQ(pdftotext.exitCode(), 0);
        return QString::fromUtf8(pdftotext.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    };
    const QString text = run({}).simplified();
    const auto has = [&text](const std::string& wanted) {
        return text.contains(QString::fromStdString(wanted).normalized(QString::NormalizationForm_KC).simplified());
    };
    EXPECT_TRUE(has("Aula: " + words.title)) << text.toStdString();
    for (const std::string& piece : {std::string("Família de infiltração 2,0 do NRCS"), std::string("TIE 0."),
                                     std::string("Sem o c de"), std::string("recebe bem mais que o pé.")})
        EXPECT_TRUE(has(piece)) << piece << "\n" << text.toStdString();
    EXPECT_TRUE(has("Vazão e balanço hídrico")) << text.toStdString();
    for (const std::string& line : figureDefinitionLines()) EXPECT_TRUE(has(line)) << line;
    EXPECT_LT(text.indexOf(QStringLiteral("Aula:")), text.indexOf(QStringLiteral("Parâmetros e tempos")));

    const QString boxes = run({QStringLiteral("-bbox")});
    const QRegularExpression word(QStringLiteral("yMax=\"([0-9.]+)\">"));
    double lowest = 0;
    for (auto it = word.globalMatch(boxes); it.hasNext();) lowest = std::max(lowest, it.next().captured(1).toDouble());
    EXPECT_LT(lowest, 842.0 - 36) << "every page inside its bottom margin";

    // Without words, nothing of them.
    write(path("sem-palavras.pdf"), ExportFormat::Pdf);
    QProcess bare;
    bare.start(QStringLiteral("pdftotext"), {QString::fromStdString(path("sem-palavras.pdf")), QStringLiteral("-")});
    ASSERT_TRUE(bare.waitForFinished(30000));
    EXPECT_FALSE(QString::fromUtf8(bare.readAllStandardOutput()).contains(QStringLiteral("Aula:")));
}

// Each run named by its own mode, and each run's figures said "final" only
// when that run had ended: the current run's in the picture's caption, the
// panel's title and the report's mode line, the kept run's in the panel and
// the report's lines of what was kept.
TEST_F(LessonFilesTest, EachRunIsNamedByItsModeAndSaysWhetherItHasEnded)
{
    struct Case {
        Irrigation kept;
        bool keptEnded;
        Irrigation current;
        bool currentEnded;
    };
    const std::array<Case, 2> cases{{
        {Irrigation::Border, true, Irrigation::Furrow, false},
        {Irrigation::Furrow, false, Irrigation::Border, true},
    }};
    const auto name = [](Irrigation mode) { return std::string(mode == Irrigation::Furrow ? "Sulco" : "Faixa"); };
    const auto status = [](bool ended) { return std::string(ended ? "final" : "parcial"); };
    for (const Case& c : cases) {
        SCOPED_TRACE("kept " + name(c.kept) + ", then " + name(c.current));
        evaluation.clearKept();
        newRun(c.kept);
        if (c.keptEnded)
            runToTheEnd();
        else
            ticks(120);
        evaluation.keep();
        newRun(c.current);
        if (c.currentEnded)
            runToTheEnd();
        else
            ticks(120);
        write(path("aula.svg"), ExportFormat::Svg);
        write(path("aula.pdf"), ExportFormat::Pdf);

        const SvgTexts svg = readSvg(path("aula.svg"));
        EXPECT_TRUE(svg.has("Tarvinel \u2014 " + name(c.current) + ", avanço pelos parâmetros p e r"));
        EXPECT_TRUE(svg.has(status(c.currentEnded))) << "the panel's title";
        EXPECT_FALSE(svg.has(status(!c.currentEnded)));
        EXPECT_TRUE(svg.hasStartingWith("fixada: " + name(c.kept) + ", ", " min, " + status(c.keptEnded)));

        const std::string report = pdfText(path("aula.pdf"));
        EXPECT_NE(report.find("Modo: " + name(c.current) + ", avanço pelos parâmetros p e r"), std::string::npos)
            << report;
        EXPECT_NE(report.find("Avaliação da irrigação: " + status(c.currentEnded)), std::string::npos) << report;
        const std::size_t kept = report.find("Irrigação fixada: " + name(c.kept) + ", ");
        ASSERT_NE(kept, std::string::npos) << report;
        EXPECT_NE(report.find(" min, " + status(c.keptEnded) + " k = ", kept), std::string::npos) << report;
    }
}

// The picture's corner says what it shows, as the boxes hold it, line by
// line from the top left: the mode, the parameters in two lines, the clock
// and the three phase times.
TEST_F(LessonFilesTest, ThePicturesCaptionNamesTheModeTheParametersAndTheTimes)
{
    session.form.setText(kBoxIRN, "30");
    session.form.setText(kBoxL, "250");
    ticks(60);
    write(path("aula.svg"), ExportFormat::Svg);
    write(path("aula.png"), ExportFormat::Png);
    const std::array<std::string, 7> caption{
        "Tarvinel \u2014 Sulco, avanço pelos parâmetros p e r",
        "k = 5,5 mm/min^a   a = 0,2   TIE = 0,348 mm/min   p = 29 m/min^r",
        "r = 0,87   L = 250 m   IRN = 30 mm   v = 100 %",
        "tempo = " + session.form.text(kBoxTempo) + " min",
        "Ti = " + tenth(session.form.text(kBoxTi)) + " min",
        "Td = " + tenth(session.form.text(kBoxTd)) + " min",
        "Tr = " + tenth(session.form.text(kBoxTr)) + " min",
    };
    const SvgTexts svg = readSvg(path("aula.svg"));
    for (const std::string& line : caption) EXPECT_TRUE(svg.has(line)) << line;
    EXPECT_EQ(svg.viewBox, QStringLiteral("0 0 1023 710")) << "the picture's own pixels, whatever the page size";

    // In the picture's corner, left of the panel: a line of dark text every
    // 16 pixels from the top, and nothing below the seventh.
    const QImage png(QString::fromStdString(path("aula.png")));
    const auto darkIn = [&png](int top, int height) {
        int n = 0;
        for (int y = top; y < top + height; ++y)
            for (int x = 0; x < inPicture(window_places::kPanel).x(); ++x) n += qGray(png.pixel(x, y)) < 100;
        return n;
    };
    for (int line = 0; line < 7; ++line) EXPECT_GT(darkIn(4 + 16 * line, 16), 20) << "caption line " << line;
    EXPECT_EQ(darkIn(4 + 16 * 7, inPicture(window_places::kChart).y() - 4 - 16 * 7), 0);
}

// What the report says of a kept run are its own parameters as they stood
// when it was kept, not the boxes' texts now.
TEST_F(LessonFilesTest, TheReportsKeptRunLinesAreItsOwnParameters)
{
    session.form.setText(kBoxP, "20");
    ticks(119);  // 10 minutes: the start-up's step and 119 of 1/12 min
    evaluation.keep();
    session.form.setText(kBoxP, "29");
    session.form.setText(kBoxV, "50");
    ticks(12);
    write(path("aula.pdf"), ExportFormat::Pdf);
    const std::string report = pdfText(path("aula.pdf"));
    EXPECT_NE(report.find("p = 29 m/min^r"), std::string::npos) << report;
    EXPECT_NE(report.find("Irrigação fixada: Sulco, 10 min, parcial "
                          "k = 5,5 mm/min^a a = 0,2 TIE = 0,348 mm/min p = 20 m/min^r "
                          "r = 0,87 L = 300 m IRN = 25 mm v = 100 %"),
              std::string::npos)
        << report;
}

// A colour clear of black, white and grey: a series, a front, the water, the clock.
bool chromatic(QRgb c)
{
    const int high = std::max({qRed(c), qGreen(c), qBlue(c)});
    const int low = std::min({qRed(c), qGreen(c), qBlue(c)});
    return high - low > 60;
}

// The share of the coloured pixels of `area` in `picture` that `page` has
// too, in the same colour, at `at` plus the pixel's place in the area, give
// or take a pixel.
double colouredAlike(const QImage& picture, QRect area, const QImage& page, QPoint at)
{
    int coloured = 0;
    int alike = 0;
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            const QRgb c = picture.pixel(area.left() + x, area.top() + y);
            if (!chromatic(c)) continue;
            ++coloured;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy) {
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const QPoint q = at + QPoint(x + dx, y + dy);
                    if (!page.rect().contains(q)) continue;
                    const QRgb d = page.pixel(q);
                    found =
                        std::abs(qRed(c) - qRed(d)) + std::abs(qGreen(c) - qGreen(d)) + std::abs(qBlue(c) - qBlue(d)) <
                        60;
                }
            }
            alike += found;
        }
    }
    EXPECT_GT(coloured, 1000) << "too few coloured pixels to compare";
    return coloured == 0 ? 0 : static_cast<double>(alike) / coloured;
}

// The report's chart with the diagram below it is the picture's, at three
// quarters of the window's size: the page is laid out in units of 1/96 inch,
// so rendered at 128 dots an inch a window pixel is one dot, and the two
// stand at their window sizes, the diagram's top 400 dots below the chart's
// as in the window, every coloured pixel where the picture has it.
TEST_F(LessonFilesTest, TheReportsChartAndDiagramAreThePicturesAtTheirPlaces)
{
    ticks(400);  // 33 minutes: water, both fronts and the clock in the diagram
    write(path("aula.pdf"), ExportFormat::Pdf);
    QProcess pdftoppm;
    pdftoppm.start(
        QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("128"), QStringLiteral("-aa"), QStringLiteral("no"),
         QStringLiteral("-aaVector"), QStringLiteral("no"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
         QString::fromStdString(path("aula.pdf")), QString::fromStdString(path("page"))});
    ASSERT_TRUE(pdftoppm.waitForFinished(30000));
    ASSERT_EQ(pdftoppm.exitCode(), 0) << pdftoppm.readAllStandardError().toStdString();
    const QImage page = QImage(QString::fromStdString(path("page.png"))).convertToFormat(QImage::Format_RGB32);
    // The picture as the report draws its pieces: in the report's font, which
    // prints its texts large enough to read.
    LessonPicture pieces(window_places::kPicture);
    const QImage picture =
        pieces.image(source(), reportPictureFont(windowFont())).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(page.isNull());

    // The frames' top and bottom borders: rows with a dark run of at least
    // 940 dots, where each run begins.
    std::vector<QPoint> borders;
    for (int y = 0; y < page.height(); ++y) {
        int run = 0;
        for (int x = 0; x < page.width(); ++x) {
            run = qGray(page.pixel(x, y)) < 80 ? run + 1 : 0;
            if (run == 940) {
                borders.emplace_back(x - 939, y);
                break;
            }
        }
    }
    ASSERT_GE(borders.size(), 4U);
    const QPoint chart = borders[0];
    const int diagramTop = window_places::kDiagram.top() - window_places::kChart.top();  // 400
    for (const int row : {389, diagramTop, diagramTop + 169}) {
        const bool found = std::any_of(borders.begin(), borders.end(), [&](QPoint b) {
            return std::abs(b.y() - (chart.y() + row)) <= 1 && std::abs(b.x() - chart.x()) <= 1;
        });
        EXPECT_TRUE(found) << "no frame border " << row << " dots below the chart's top";
    }
    EXPECT_GT(
        colouredAlike(picture, QRect(inPicture(window_places::kChart), window_places::kChart.size()), page, chart),
        0.9);
    EXPECT_GT(colouredAlike(picture, QRect(inPicture(window_places::kDiagram), window_places::kDiagram.size()), page,
                            chart + QPoint(0, diagramTop)),
              0.9);
}

// The report's date: day, month, year and the time to the minute, now.
TEST(ReportDate, IsTodayDayFirstAndTheTimeToTheMinute)
{
    const QDateTime before = QDateTime::currentDateTime();
    const QString date = reportDate();
    const QDateTime after = QDateTime::currentDateTime();
    ASSERT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d$")).match(date).hasMatch())
        << date.toStdString();
    // Read back by hand: dd/MM/yyyy HH:mm.
    const QDate day(date.mid(6, 4).toInt(), date.mid(3, 2).toInt(), date.mid(0, 2).toInt());
    const QTime time(date.mid(11, 2).toInt(), date.mid(14, 2).toInt());
    const QDateTime read(day, time);
    ASSERT_TRUE(read.isValid()) << date.toStdString();
    EXPECT_GE(read.secsTo(after), 0) << date.toStdString();
    EXPECT_LT(read.secsTo(before), 60) << date.toStdString();
    EXPECT_GE(read.secsTo(before), -60) << date.toStdString();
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
