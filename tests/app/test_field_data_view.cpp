// SPDX-License-Identifier: GPL-3.0-or-later
// The field window: where its button stands, a spreadsheet block pasted
// with decimal commas, the fits written into the parameter boxes as typed
// and undone in one click, a bad cell that changes nothing, a CSV file read
// from the examples, and the two-point page.
#include "app/field_data_view.hpp"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QTabWidget>
#include <QDialog>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/fit_plot.hpp"
#include "app/inflow_view.hpp"
#include "app/main_window.hpp"
#include "model/parameters/parameter_table.hpp"
#include "model/lesson/lesson_file.hpp"
#include "support/window_test.hpp"

namespace tarvinel {
namespace {

class FieldDataViewTest : public test_support::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        window.timer().stop();
    }
    FieldDataView& view() { return window.fieldDataView(); }
    template <class W>
    W& inDialog(const char* name)
    {
        return test_support::namedChild<W>(view().dialog(), name);
    }
    void click(const char* name) { QTest::mouseClick(&inDialog<QPushButton>(name), Qt::LeftButton); }
    std::vector<std::string> parameterTexts()
    {
        std::vector<std::string> texts;
        for (const ParameterSpec& spec : kParameters) texts.push_back(window.text(*spec.box));
        return texts;
    }
    QString cell(QTableWidget& table, int row, int column)
    {
        const QTableWidgetItem* item = table.item(row, column);
        return item != nullptr ? item->text() : QString();
    }
};

TEST_F(FieldDataViewTest, TheButtonStandsBelowTheExportButtonsAndFollowsTheirTabStop)
{
    QPushButton& button = find<QPushButton>("FieldDataButton");
    EXPECT_EQ(button.geometry(), QRect(8, 615, 193, 25));
    EXPECT_EQ(button.text(), QString::fromUtf8("DADOS DE CAMPO…"));
    for (const QObject* child : window.children()) {
        const auto* control = qobject_cast<const QWidget*>(child);
        if (control == nullptr || control == &button || !control->isVisibleTo(&window)) continue;
        EXPECT_FALSE(control->geometry().intersects(button.geometry())) << control->objectName().toStdString();
    }
    // Below the inflow's button, the row under the export buttons, and its
    // tab stop next after it.
    EXPECT_EQ(find<QPushButton>("InflowButton").geometry(), QRect(8, 584, 193, 25));
    EXPECT_GE(button.geometry().top(), 584 + 25 + 6);
    QWidget* next = find<QWidget>("InflowButton").nextInFocusChain();
    while ((next->focusPolicy() & Qt::TabFocus) == 0) next = next->nextInFocusChain();
    EXPECT_EQ(next, &button);

    QTest::mouseClick(&button, Qt::LeftButton);
    QDialog& dialog = view().dialog();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.isModal());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Dados de campo"));
}

// A block copied from a spreadsheet in a Brazilian locale: a header, tabs,
// decimal commas. The readings lie on Z = 4·t^0.5 + 0.2·t, so the
// Kostiakov-Lewis fit writes "4", "0,5" and "0,2"; DESFAZER brings the
// texts back that were there.
TEST_F(FieldDataViewTest, APastedBlockIsFittedWrittenIntoTheBoxesAndUndone)
{
    const QString block = QString::fromUtf8(
        "tempo (min)\tlâmina (mm)\n"
        "1\t4,2\n4\t8,8\n9\t13,8\n16\t19,2\n25\t25\n36\t31,2\n64\t44,8\n100\t60\n");
    QApplication::clipboard()->setText(block);
    QTest::mouseClick(&find<QPushButton>("FieldDataButton"), Qt::LeftButton);
    auto& table = inDialog<QTableWidget>("InfiltrationTable");
    table.setFocus();
    QTest::keySequence(&table, QKeySequence::Paste);
    EXPECT_EQ(cell(table, 0, 0), "1");
    EXPECT_EQ(cell(table, 0, 1), "4,2");
    EXPECT_EQ(cell(table, 7, 1), "60");
    EXPECT_EQ(inDialog<FitPlot>("InfiltrationPlot").readings().size(), 8U);
    EXPECT_EQ(inDialog<FitPlot>("InfiltrationPlot").curves().size(), 2U);
    EXPECT_TRUE(inDialog<QLabel>("InfiltrationResult").text().contains("R²"));

    const std::vector<std::string> before = parameterTexts();
    EXPECT_FALSE(inDialog<QPushButton>("UndoInfiltrationButton").isEnabled());
    click("ApplyKostiakovLewisButton");
    EXPECT_EQ(window.text(kBoxK), "4");
    EXPECT_EQ(window.text(kBoxA), "0,5");
    EXPECT_EQ(window.text(kBoxTIE), "0,2");
    EXPECT_EQ(window.text(kBoxP), before[3]);  // nothing else changes
    EXPECT_TRUE(inDialog<QPushButton>("UndoInfiltrationButton").isEnabled());
    click("UndoInfiltrationButton");
    EXPECT_EQ(parameterTexts(), before);
    EXPECT_FALSE(inDialog<QPushButton>("UndoInfiltrationButton").isEnabled());

    // Kostiakov alone: its k and a, and TIE 0.
    click("ApplyKostiakovButton");
    EXPECT_EQ(window.text(kBoxTIE), "0");
    EXPECT_NE(window.text(kBoxK), before[0]);
    click("UndoInfiltrationButton");
    EXPECT_EQ(parameterTexts(), before);
}

// A ring infiltrometer read in cm (the published worksheet of the model's
// tests: I = 0.372593046981·T^0.603057428585 in cm): with "lâmina em cm"
// chosen, the boxes get k in mm/min^a, ten times as large.
TEST_F(FieldDataViewTest, DepthsReadInCentimetresGoIntoTheBoxesInMillimetres)
{
    ASSERT_TRUE(view().paste(FieldDataView::Sheet::Infiltration,
                             "tempo (min);I (cm)\n5;0,9\n10;1,6\n20;2,4\n40;3,5\n80;5,1\n120;6,6\n160;7,9\n"
                             "200;9\n240;10,2\n"));
    inDialog<QComboBox>("DepthUnit").setCurrentIndex(1);
    click("ApplyKostiakovButton");
    EXPECT_EQ(window.text(kBoxK), "3,72593");
    EXPECT_EQ(window.text(kBoxA), "0,603057");
    EXPECT_EQ(window.text(kBoxTIE), "0");
}

// The advance plot draws time up and distance across, as the main window's
// advance-recession diagram does. The readings lie on x = 100·√t: (100 m,
// 1 min), (200 m, 4 min), (300 m, 9 min), (400 m, 16 min); the axes end at
// 400 m and 20 min, so the last reading stands at the right end of the
// distance axis and at 80 % of the time axis, well below the frame's top
// (drawn the other way it would stand at the top).
TEST_F(FieldDataViewTest, TheAdvancePlotDrawsTimeUpAndDistanceAcross)
{
    ASSERT_TRUE(view().paste(FieldDataView::Sheet::Advance, "x;t\n100;1\n200;4\n300;9\n400;16\n"));
    FitPlot& plot = inDialog<FitPlot>("AdvancePlot");
    ASSERT_EQ(plot.readings().size(), 4U);
    EXPECT_EQ(plot.readings().back(), QPointF(400, 16));
    ASSERT_EQ(plot.curves().size(), 1U);
    // The curve, t = (x/100)², at 400 m: 16 min.
    const std::vector<QPointF>& curve = plot.curves().front().points;
    EXPECT_NEAR(curve.back().y(), 16, 1e-9);
    EXPECT_NEAR(curve.back().x(), 400, 1e-9);

    plot.resize(600, 400);
    QImage image(plot.size(), QImage::Format_RGB32);
    plot.render(&image);
    const QRgb dot = QColor(230, 120, 20).rgb();
    // The columns the dots cover, in runs: one run a dot.
    std::vector<bool> covered(static_cast<std::size_t>(image.width()), false);
    int top = image.height();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != dot) continue;
            covered[static_cast<std::size_t>(x)] = true;
            top = std::min(top, y);
        }
    }
    std::vector<double> centres;
    for (int x = 0; x < image.width(); ++x) {
        if (!covered[static_cast<std::size_t>(x)]) continue;
        const int from = x;
        while (x + 1 < image.width() && covered[static_cast<std::size_t>(x + 1)]) ++x;
        centres.push_back(0.5 * (from + x));
    }
    ASSERT_EQ(centres.size(), 4U) << "a dot a reading";
    // 100 m apart across: evenly spaced (the times, 1, 4, 9 and 16 min,
    // would not be).
    const double spacing = centres[1] - centres[0];
    EXPECT_GT(spacing, 20);
    for (std::size_t i = 2; i < centres.size(); ++i) EXPECT_NEAR(centres[i] - centres[i - 1], spacing, 2);
    EXPECT_GT(top, image.height() / 8) << "the last reading at 80 % of the time axis, below its top";
}

// Opening a lesson brings the depth unit back to mm, the unit of the
// lesson's readings, whatever was chosen before: a lesson with readings and
// one without.
TEST_F(FieldDataViewTest, OpeningALessonResetsTheDepthUnit)
{
    view().open();
    auto& unit = inDialog<QComboBox>("DepthUnit");
    const LessonDocument withReadings = readLessonFile(TARVINEL_EXAMPLE_LESSONS "/10-aula-de-campo.tarvinel");
    for (const LessonDocument& document : {withReadings, LessonDocument{{}, {}, defaultLesson(), {}, {}, {}, {}}}) {
        ASSERT_TRUE(view().paste(FieldDataView::Sheet::Infiltration, "1;0,5\n4;1\n"));
        unit.setCurrentIndex(1);
        ASSERT_TRUE(window.openLesson(document));
        EXPECT_EQ(unit.currentIndex(), 0);
        EXPECT_EQ(view().sheets(), fieldSheetsOf(document));
    }
}

// The plot draws what it was given: the readings as orange dots, the
// Kostiakov-Lewis curve in blue and its residuals as blue bars below the
// plot's frame; with nothing to fit, neither.
TEST_F(FieldDataViewTest, ThePlotShowsTheReadingsTheCurveAndTheResiduals)
{
    const auto count = [](const QImage& image, QRgb colour, int fromY, int toY) {
        int n = 0;
        for (int y = fromY; y < toY; ++y) {
            for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour ? 1 : 0;
        }
        return n;
    };
    FitPlot& plot = inDialog<FitPlot>("InfiltrationPlot");
    // Rendered once for the dialog's layout to settle the plot's size,
    // then into an image of that size.
    const auto rendered = [&plot] {
        QImage settle(plot.size(), QImage::Format_RGB32);
        plot.render(&settle);
        QImage image(plot.size(), QImage::Format_RGB32);
        plot.render(&image);
        return image;
    };
    const QRgb dot = QColor(230, 120, 20).rgb();
    const QRgb blue = QColor(20, 90, 200).rgb();
    const QRgb bar = QColor(30, 90, 200).rgb();
    const QImage empty = rendered();
    EXPECT_EQ(count(empty, dot, 0, empty.height()), 0);
    EXPECT_EQ(count(empty, blue, 0, empty.height()), 0);

    ASSERT_TRUE(
        view().load(FieldDataView::Sheet::Infiltration, QStringLiteral(TARVINEL_EXAMPLES "/infiltrometro.csv")));
    EXPECT_EQ(plot.readings().size(), 13U);
    EXPECT_EQ(plot.residuals().size(), 13U);
    const QImage drawn = rendered();
    // The residuals take the lowest quarter of the plot (at least 50
    // pixels), below a line of labels; the plot above them.
    const int h = drawn.height();
    const int split = h - std::max(50, h / 4) - 2 * QFontMetrics(plot.font()).height();
    EXPECT_GT(count(drawn, dot, 0, split), 13 * 10);  // thirteen dots of a few pixels each
    EXPECT_GT(count(drawn, blue, 0, split), 100);     // the curve
    EXPECT_GT(count(drawn, bar, split, h), 13);       // the residuals' bars
    EXPECT_EQ(count(drawn, bar, 0, split), 0);
}

TEST_F(FieldDataViewTest, ABadCellChangesNothingAndIsNamed)
{
    ASSERT_TRUE(view().paste(FieldDataView::Sheet::Infiltration, "t;Z\n5;9,5\n10;12\n20;15\n"));
    auto& table = inDialog<QTableWidget>("InfiltrationTable");
    const std::vector<std::string> boxes = parameterTexts();

    // The bad cell of the third reading is named by the table's row 3, not
    // by the line 4 of the text with its header.
    EXPECT_FALSE(view().paste(FieldDataView::Sheet::Infiltration, "t;Z\n5;9,5\n10;12\n20;1O\n"));
    EXPECT_EQ(cell(table, 1, 1), "12");  // the table as it was
    EXPECT_TRUE(inDialog<QLabel>("InfiltrationResult").text().contains("linha 3, coluna 2: '1O' não é um número"))
        << inDialog<QLabel>("InfiltrationResult").text().toStdString();

    // A cell typed wrong: no fit, nothing to apply.
    table.setItem(2, 0, new QTableWidgetItem("vinte"));
    EXPECT_TRUE(inDialog<QLabel>("InfiltrationResult").text().contains("linha 3, coluna 1: 'vinte' não é um número"));
    EXPECT_FALSE(inDialog<QPushButton>("ApplyKostiakovButton").isEnabled());
    EXPECT_FALSE(inDialog<QPushButton>("ApplyKostiakovLewisButton").isEnabled());
    // A negative reading and one reading: the reason, no fit.
    table.setItem(2, 0, new QTableWidgetItem("-20"));
    EXPECT_TRUE(inDialog<QLabel>("InfiltrationResult").text().contains("negativa"));
    EXPECT_FALSE(inDialog<QPushButton>("ApplyKostiakovButton").isEnabled());
    ASSERT_TRUE(view().paste(FieldDataView::Sheet::Infiltration, "5;9,5\n"));
    EXPECT_TRUE(inDialog<QLabel>("InfiltrationResult").text().contains("ao menos duas leituras"));
    EXPECT_FALSE(inDialog<QPushButton>("ApplyKostiakovButton").isEnabled());
    EXPECT_EQ(parameterTexts(), boxes);
}

TEST_F(FieldDataViewTest, TheAdvanceSheetOfTheExamplesFromItsFile)
{
    view().setFileChooser([](FieldDataView::Sheet sheet) {
        EXPECT_EQ(sheet, FieldDataView::Sheet::Advance);
        return QStringLiteral(TARVINEL_EXAMPLES "/avanco.csv");
    });
    view().open();
    click("OpenAdvanceButton");
    auto& table = inDialog<QTableWidget>("AdvanceTable");
    EXPECT_EQ(cell(table, 10, 0), "300");
    EXPECT_EQ(cell(table, 10, 1), "26,5");
    EXPECT_TRUE(inDialog<QLabel>("AdvanceResult").text().contains("na distância 0 ficou de fora"));
    const std::vector<std::string> before = parameterTexts();
    click("ApplyAdvanceButton");
    // The fit of the example on logarithms, computed apart in Python:
    // p = 24.4290733145, r = 0.774092114228.
    EXPECT_EQ(window.text(kBoxP), "24,4291");
    EXPECT_EQ(window.text(kBoxR), "0,774092");
    click("UndoAdvanceButton");
    EXPECT_EQ(parameterTexts(), before);

    // A file that is not there changes nothing.
    EXPECT_FALSE(view().load(FieldDataView::Sheet::Advance, QStringLiteral(TARVINEL_EXAMPLES "/nada.csv")));
    EXPECT_EQ(cell(table, 10, 0), "300");
}

// The hand-worked case of the model's tests, with L typed as 200: stations
// 100 m at 10 min and 200 m at 40 min, Q0 = 2 L/s, w = 1 m, A0 = 0.001 m²
// give r = 0.5 and p = 200/√40.
TEST_F(FieldDataViewTest, TheTwoPointPageReadsLFromItsBox)
{
    window.setText(kBoxL, "200");
    view().open();
    const std::array<std::pair<const char*, const char*>, 6> inputs{{{"TwoPointTHalf", "10"},
                                                                     {"TwoPointTEnd", "40"},
                                                                     {"TwoPointQ0", "2"},
                                                                     {"TwoPointW", "1"},
                                                                     {"TwoPointA0", "0,001"},
                                                                     {"TwoPointTIE", "0"}}};
    EXPECT_FALSE(inDialog<QPushButton>("ApplyTwoPointButton").isEnabled());
    for (const auto& [name, text] : inputs) inDialog<QLineEdit>(name).setText(QString::fromUtf8(text));
    ASSERT_TRUE(inDialog<QPushButton>("ApplyTwoPointButton").isEnabled())
        << inDialog<QLabel>("TwoPointResult").text().toStdString();
    const std::vector<std::string> before = parameterTexts();
    click("ApplyTwoPointButton");
    EXPECT_EQ(window.text(kBoxR), "0,5");
    EXPECT_EQ(window.text(kBoxP), "31,6228");
    EXPECT_EQ(window.text(kBoxTIE), "0");
    click("UndoTwoPointButton");
    EXPECT_EQ(parameterTexts(), before);

    // TIE from the steady outflow: (2 - 1.6)·60 / (1·200) = 0.12 mm/min.
    inDialog<QLineEdit>("TwoPointQout").setText("1,6");
    EXPECT_FALSE(inDialog<QLineEdit>("TwoPointTIE").isEnabled());
    click("ApplyTwoPointButton");
    EXPECT_EQ(window.text(kBoxTIE), "0,12");
    click("UndoTwoPointButton");
    inDialog<QLineEdit>("TwoPointQout").setText("2,5");
    EXPECT_TRUE(inDialog<QLabel>("TwoPointResult").text().contains("saída não pode passar"));
    EXPECT_FALSE(inDialog<QPushButton>("ApplyTwoPointButton").isEnabled());
    inDialog<QLineEdit>("TwoPointQout").setText("");

    inDialog<QLineEdit>("TwoPointQ0").setText("");
    EXPECT_FALSE(inDialog<QPushButton>("ApplyTwoPointButton").isEnabled());
    EXPECT_TRUE(inDialog<QLabel>("TwoPointResult").text().contains("Falta"));
}

// A lesson's field readings open in the field window's tables, and the
// tables as they stand are what a saved lesson carries.
TEST_F(FieldDataViewTest, ALessonsReadingsFillTheTablesAndAreSavedWithIt)
{
    const LessonDocument lesson = readLessonFile(TARVINEL_EXAMPLE_LESSONS "/10-aula-de-campo.tarvinel");
    const FieldSheets sheets = fieldSheetsOf(lesson);
    ASSERT_EQ(sheets.infiltration.size(), 13U);
    ASSERT_EQ(sheets.advance.size(), 11U);
    EXPECT_EQ(sheets.infiltration.front(), (FieldReading{1, 5.5}));  // the first row of the CSV sheet
    ASSERT_TRUE(window.openLesson(lesson));
    EXPECT_EQ(view().sheets(), sheets);
    EXPECT_EQ(fieldSheetsOf(window.lessonSnapshot()), sheets);

    // The table in centimetres is saved in millimetres.
    find<QComboBox>("DepthUnit").setCurrentIndex(1);
    EXPECT_EQ(view().sheets().infiltration.front(), (FieldReading{1, 55}));

    // A lesson without readings empties the tables.
    ASSERT_TRUE(window.openLesson(LessonDocument{{}, {}, defaultLesson(), {}, {}, {}, {}}));
    EXPECT_EQ(view().sheets(), FieldSheets{});
}

// A lesson's readings are shown where they are: a lesson whose only
// readings are the fit by simulation's turns the window to that page; one
// with the infiltrometer's turns it back; a page on show that has readings
// stays on show.
TEST_F(FieldDataViewTest, ALessonOpensOnThePageOfItsReadings)
{
    view().open();
    auto& tabs = inDialog<QTabWidget>("FieldDataTabs");
    ASSERT_EQ(tabs.currentIndex(), 0);
    const LessonDocument evaluation = readLessonFile(TARVINEL_EXAMPLE_LESSONS "/11-avaliacao-de-sulco.tarvinel");
    const LessonDocument field = readLessonFile(TARVINEL_EXAMPLE_LESSONS "/10-aula-de-campo.tarvinel");
    ASSERT_TRUE(window.openLesson(evaluation));
    EXPECT_EQ(tabs.tabText(tabs.currentIndex()), QStringLiteral("Avanço e vazão (simulação)"));
    ASSERT_TRUE(window.openLesson(field));
    EXPECT_EQ(tabs.tabText(tabs.currentIndex()), QStringLiteral("Infiltração"));
    tabs.setCurrentIndex(1);  // the advance, which the field lesson has
    ASSERT_TRUE(window.openLesson(field));
    EXPECT_EQ(tabs.tabText(tabs.currentIndex()), QStringLiteral("Avanço"));
}

// The two-point page takes the inflow as the inflow window has it: Q0 and
// w as typed, A0 the flow area at the head at Manning's normal depth; a box
// the user has filled keeps its text.
TEST_F(FieldDataViewTest, TheTwoPointPageTakesTheInflowInputs)
{
    const std::array<std::pair<ParameterId, const char*>, 6> inflow{{{ParameterId::Q0, "3"},
                                                                     {ParameterId::spacing, "0,75"},
                                                                     {ParameterId::S0, "0,005"},
                                                                     {ParameterId::manning, "0,04"},
                                                                     {ParameterId::bottomWidth, "0,1"},
                                                                     {ParameterId::sideSlope, "1"}}};
    for (const auto& [id, text] : inflow) window.inflowView().input(id).setText(QString::fromUtf8(text));
    view().open();
    EXPECT_EQ(find<QLineEdit>("TwoPointQ0").text(), "3");
    EXPECT_EQ(find<QLineEdit>("TwoPointW").text(), "0,75");
    // The trapezoid at normal depth y: A = y (b + z y) with b = 0,1, z = 1,
    // and Manning's Q = A R^(2/3) S^(1/2) / n for 3 L/s: A ≈ 0,0138 m².
    // Shown to four significant digits, as a person would type it.
    EXPECT_EQ(find<QLineEdit>("TwoPointA0").text(), "0,01379");

    // Q0 changed on the page: A0 follows it, the area of 2 L/s (solved
    // apart by bisection: 0,0102219 m²), and the fit has all it needs.
    find<QLineEdit>("TwoPointTHalf").setText("10");
    find<QLineEdit>("TwoPointTEnd").setText("40");
    find<QLineEdit>("TwoPointQ0").setText("2");
    EXPECT_EQ(find<QLineEdit>("TwoPointA0").text(), "0,01022");
    EXPECT_FALSE(find<QLabel>("TwoPointResult").text().contains("Falta"));
    view().dialog().hide();
    view().open();
    EXPECT_EQ(find<QLineEdit>("TwoPointQ0").text(), "2") << "typed on the page: kept";

    // An A0 the user types stays when Q0 changes.
    QLineEdit& a0 = find<QLineEdit>("TwoPointA0");
    a0.selectAll();
    QTest::keyClicks(&a0, "0,02");
    find<QLineEdit>("TwoPointQ0").setText("3");
    EXPECT_EQ(a0.text(), "0,02");
}

}  // namespace
}  // namespace tarvinel
