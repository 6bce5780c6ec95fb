// SPDX-License-Identifier: GPL-3.0-or-later
// The field window's page "Avanço e vazão (simulação)": an advance the
// engine computed with known k, a and n, pasted on the page, fitted back
// off the window's thread, written into the boxes and the inflow's n by
// APLICAR and put back by DESFAZER; CANCELAR; and the page's settings kept
// by a lesson. The sheets under the advance: the inflow at the head, the
// outflow at the tail and the recession of the same simulated event, fitted
// together; a bad cell named with its sheet; the outflow and the runoff
// volume refused together, their readings still drawn; every sheet an edit
// of the lesson that forgets the fit; the sheets saved and opened with the
// lesson.
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QImage>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "app/field_data_view.hpp"
#include "app/fit_plot.hpp"
#include "app/hydraulic_fit_page.hpp"
#include "app/inflow_view.hpp"
#include "app/lesson_view.hpp"
#include "app/main_window.hpp"
#include "app/management_view.hpp"
#include "app/reading_sheet.hpp"
#include "core/conversions.hpp"
#include "core/reading_table.hpp"
#include "model/hydraulics/engine.hpp"
#include "model/lesson/lesson_file.hpp"
#include "model/parameters/parameter_table.hpp"
#include "support/window_test.hpp"

namespace tarvinel {
namespace {

hydraulics::Resolution coarse()
{
    hydraulics::Resolution r;
    r.cells = 40;
    r.maxTimeStep = 5;
    r.stationSpacing = 30;
    return r;
}

class HydraulicFitPageTest : public test_support::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        window.timer().stop();
        // The reference furrow typed into the inflow window.
        const std::vector<std::pair<ParameterId, const char*>> inputs{
            {ParameterId::Q0, "2"},         {ParameterId::spacing, "0,75"},    {ParameterId::S0, "0,005"},
            {ParameterId::manning, "0,04"}, {ParameterId::bottomWidth, "0,1"}, {ParameterId::sideSlope, "1"}};
        for (const auto& [id, text] : inputs) window.inflowView().input(id).setText(QString::fromUtf8(text));
        page().setResolution(coarse());
    }
    FieldDataView& view() { return window.fieldDataView(); }
    HydraulicFitPage& page() { return view().hydraulicFitPage(); }
    template <class W>
    W& inDialog(const char* name)
    {
        return test_support::namedChild<W>(view().dialog(), name);
    }
    void click(const char* name) { QTest::mouseClick(&inDialog<QPushButton>(name), Qt::LeftButton); }

    // The engine's event of the reference furrow cut off at 150 min, with
    // k = 5.5, a = 0.2 and the n given, on the tests' coarse grid.
    static hydraulics::EventResult referenceEvent(double manning)
    {
        hydraulics::EventInputs in = hydraulics::defaultFurrow();
        in.cutoff = 150;
        in.manning = manning;
        in.resolution = coarse();
        hydraulics::EventResult r = hydraulics::simulateEvent(in);
        EXPECT_TRUE(r.ok) << r.reason;
        return r;
    }
    // Readings as a sheet pasted from a spreadsheet, with a header and
    // decimal commas.
    static QString sheetText(const char* header, const std::vector<FieldReading>& readings)
    {
        std::string sheet = header;
        sheet += "\n";
        const NumberFormat comma{U',', U'.'};
        for (const auto& [first, second] : readings) {
            sheet += significantText(first, 17, comma);
            sheet += "\t";
            sheet += significantText(second, 17, comma);
            sheet += "\n";
        }
        return QString::fromStdString(sheet);
    }
    // The station times of one front of `r` (its advance or recession).
    static std::vector<FieldReading> stationTimes(const hydraulics::EventResult& r,
                                                  const std::vector<std::optional<double>>& times)
    {
        std::vector<FieldReading> readings;
        for (std::size_t i = 0; i < r.stations.size(); ++i) {
            if (times[i]) readings.emplace_back(r.stations[i], *times[i]);
        }
        return readings;
    }
    // The engine's advance every 30 m with k = 5.5, a = 0.2 and the n
    // given, as a sheet pasted from a spreadsheet.
    static QString advanceSheet(double manning)
    {
        const hydraulics::EventResult r = referenceEvent(manning);
        return sheetText("distância (m)\ttempo (min)", stationTimes(r, r.advance));
    }
    // The result line as the user reads it (its refusals are rich text).
    QString resultText()
    {
        return QTextDocumentFragment::fromHtml(inDialog<QLabel>("HydraulicFitResult").text()).toPlainText();
    }
    static QString cell(const QTableWidget& table, int row, int column)
    {
        const QTableWidgetItem* item = table.item(row, column);
        return item != nullptr ? item->text() : QString();
    }

    // The sheets under the advance, by the names the user sees.
    struct OptionalSheet {
        FieldDataView::Sheet sheet;
        const char* table;
        const char* name;
    };
    static constexpr std::array<OptionalSheet, 3> kOptionalSheets{
        {{FieldDataView::Sheet::HydraulicInflow, "HydraulicInflowTable", "Vazão de entrada"},
         {FieldDataView::Sheet::HydraulicOutflow, "HydraulicOutflowTable", "Vazão no pé"},
         {FieldDataView::Sheet::HydraulicRecession, "HydraulicRecessionTable", "Recessão"}}};
    double number(const QString& text)
    {
        const auto value = readTableNumber(text.toStdString(), true);
        EXPECT_TRUE(value) << text.toStdString();
        return value.value_or(0);
    }
};

// Typed k = 3, a = 0,5 and n = 0,04 against an advance simulated with
// k = 5,5, a = 0,2 and n = 0,035: the fit of k, a and n finds them within
// 1 %; APLICAR writes the boxes and the inflow's n, DESFAZER puts all back.
TEST_F(HydraulicFitPageTest, FitsAppliesAndUndoes)
{
    view().open();
    auto& tabs = test_support::namedChild<QTabWidget>(view().dialog(), "FieldDataTabs");
    ASSERT_EQ(tabs.count(), 4);
    EXPECT_EQ(tabs.tabText(3), QString::fromUtf8("Avanço e vazão (simulação)"));
    window.setText(kBoxK, "3");
    window.setText(kBoxA, "0,5");
    ASSERT_TRUE(view().paste(FieldDataView::Sheet::HydraulicAdvance, advanceSheet(0.035)));
    EXPECT_FALSE(inDialog<QPushButton>("ApplyHydraulicFitButton").isEnabled());
    auto& which = inDialog<QComboBox>("HydraulicFitParameters");
    which.setCurrentIndex(2);
    click("HydraulicFitButton");
    EXPECT_TRUE(page().fitting());
    EXPECT_FALSE(inDialog<QPushButton>("HydraulicFitButton").isEnabled());
    EXPECT_TRUE(inDialog<QPushButton>("CancelHydraulicFitButton").isEnabled());
    page().waitForFit();
    EXPECT_FALSE(page().fitting());
    ASSERT_TRUE(page().result() && page().result()->ok) << inDialog<QLabel>("HydraulicFitResult").text().toStdString();
    const HydraulicFitResult& fit = *page().result();
    EXPECT_NEAR(fit.k, 5.5, 0.055);
    EXPECT_NEAR(fit.a, 0.2, 0.002);
    EXPECT_NEAR(fit.manning, 0.035, 0.00035);
    EXPECT_TRUE(inDialog<QLabel>("HydraulicFitResult").text().contains("RMSE"));
    const FitPlot& plot = inDialog<FitPlot>("HydraulicFitPlot");
    EXPECT_EQ(plot.readings().size(), 11u);
    ASSERT_EQ(plot.curves().size(), 1u);
    EXPECT_EQ(plot.residuals().size(), 10u);

    const QString manningBefore = window.inflowView().input(ParameterId::manning).text();
    const std::string tieBefore = window.text(kBoxTIE);
    click("ApplyHydraulicFitButton");
    EXPECT_NEAR(number(QString::fromStdString(window.text(kBoxK))), fit.k, 1e-5 * fit.k);
    EXPECT_NEAR(number(QString::fromStdString(window.text(kBoxA))), fit.a, 1e-5 * fit.a);
    EXPECT_EQ(window.text(kBoxTIE), tieBefore);  // held, written as it was
    EXPECT_NEAR(number(window.inflowView().input(ParameterId::manning).text()), fit.manning, 1e-5 * fit.manning);
    EXPECT_NE(window.inflowView().input(ParameterId::manning).text(), manningBefore);
    click("UndoHydraulicFitButton");
    EXPECT_EQ(window.text(kBoxK), "3");
    EXPECT_EQ(window.text(kBoxA), "0,5");
    EXPECT_EQ(window.inflowView().input(ParameterId::manning).text(), manningBefore);
}

// CANCELAR stops the fit between two runs: the page says so and offers
// nothing to apply; an edit of the readings forgets a fit.
TEST_F(HydraulicFitPageTest, CancelStopsTheFit)
{
    view().open();
    ASSERT_TRUE(view().paste(FieldDataView::Sheet::HydraulicAdvance, advanceSheet(0.04)));
    click("HydraulicFitButton");
    click("CancelHydraulicFitButton");
    EXPECT_FALSE(page().fitting());
    EXPECT_FALSE(page().result());
    EXPECT_TRUE(inDialog<QLabel>("HydraulicFitResult").text().contains("cancelado"));
    EXPECT_FALSE(inDialog<QPushButton>("ApplyHydraulicFitButton").isEnabled());
    EXPECT_TRUE(inDialog<QPushButton>("HydraulicFitButton").isEnabled());
}

// Without the inflow inputs there is no event to fit: the reason, at once.
TEST_F(HydraulicFitPageTest, SaysWhyItCannotFit)
{
    window.inflowView().input(ParameterId::Q0).setText("");
    view().open();
    ASSERT_TRUE(view().paste(FieldDataView::Sheet::HydraulicAdvance, advanceSheet(0.04)));
    click("HydraulicFitButton");
    EXPECT_FALSE(page().fitting());
    EXPECT_TRUE(inDialog<QLabel>("HydraulicFitResult").text().contains(QString::fromUtf8("Q₀")));
}

// The readings, the runoff volume and the parameters chosen go into the
// lesson and come back from it.
TEST_F(HydraulicFitPageTest, ALessonKeepsThePage)
{
    FieldSheets sheets;
    sheets.hydraulicAdvance = {{0, 0}, {150, 22.5}, {300, 63.25}};
    sheets.runoffVolume = 3.5;
    sheets.hydraulicParameters = HydraulicFitParameters::KATie;
    view().setSheets(sheets);
    EXPECT_EQ(inDialog<QLineEdit>("HydraulicRunoffVolume").text(), "3,5");
    EXPECT_EQ(inDialog<QComboBox>("HydraulicFitParameters").currentIndex(), 1);
    EXPECT_EQ(view().sheets(), sheets);
    view().setSheets({});
    EXPECT_EQ(view().sheets(), FieldSheets{});
}

// The reference event cut off at 150 min gives the sheets: its advance,
// its recession, its outflow every 10 min, and its inflow of 2 L/s as a
// table while the inflow window holds Q0 = 1 L/s. Only with every sheet
// taken, the inflow table in place of Q0, does the fit of k and a land on
// the event's 5.5 and 0.2. The recession is reported by its RMSE and drawn
// on the advance's axes, the simulated recession running through its
// readings; the simulated hydrograph runs through the outflow readings in
// the second plot.
TEST_F(HydraulicFitPageTest, FitsTheWholeEventFromItsSheets)
{
    const hydraulics::EventResult event = referenceEvent(0.04);
    const std::vector<FieldReading> recession = stationTimes(event, event.recession);
    ASSERT_GE(recession.size(), 5U);
    std::vector<FieldReading> outflow;
    for (std::size_t i = 0; i < event.outflow.size(); i += 10)
        outflow.emplace_back(event.outflow[i].time, event.outflow[i].flow);
    ASSERT_GE(outflow.size(), 10U);
    ASSERT_GT(outflow.back().second + outflow[outflow.size() / 2].second, 0) << "water ran off the tail";

    window.inflowView().input(ParameterId::Q0).setText("1");
    window.inflowView().management().input(ParameterId::cutoff).setText("150");
    window.setText(kBoxK, "3");
    window.setText(kBoxA, "0,5");
    view().open();
    ASSERT_TRUE(view().paste(FieldDataView::Sheet::HydraulicAdvance, advanceSheet(0.04)));
    ASSERT_TRUE(view().paste(FieldDataView::Sheet::HydraulicInflow, "tempo (min)\tvazão (L/s)\n0\t2\n150\t2\n"));
    ASSERT_TRUE(view().paste(FieldDataView::Sheet::HydraulicOutflow, sheetText("tempo\tvazão", outflow)));
    ASSERT_TRUE(view().paste(FieldDataView::Sheet::HydraulicRecession, sheetText("x\tt", recession)));
    click("HydraulicFitButton");
    page().waitForFit();
    ASSERT_TRUE(page().result() && page().result()->ok) << resultText().toStdString();
    const HydraulicFitResult& fit = *page().result();
    EXPECT_NEAR(fit.k, 5.5, 0.055);
    EXPECT_NEAR(fit.a, 0.2, 0.002);
    ASSERT_TRUE(fit.recessionRmse);
    EXPECT_LT(*fit.recessionRmse, 0.5);
    EXPECT_TRUE(resultText().contains(QString::fromUtf8("RMSE da recessão"))) << resultText().toStdString();
    EXPECT_TRUE(inDialog<QLabel>("HydraulicFitResult").toolTip().contains(QString::fromUtf8("Recessão")));

    // The recession on the advance's axes: its readings as dots of their
    // own, the simulated recession through them, the residuals of both.
    FitPlot& plot = inDialog<FitPlot>("HydraulicFitPlot");
    ASSERT_EQ(plot.moreReadings().size(), 1U);
    EXPECT_EQ(plot.moreReadings().front().points.size(), recession.size());
    EXPECT_EQ(plot.moreReadings().front().residuals.size(), fit.recessionResiduals.size());
    ASSERT_EQ(plot.curves().size(), 2U);
    const FitPlot::Curve& simulated = plot.curves()[1];
    EXPECT_EQ(simulated.name, QString::fromUtf8("recessão simulada"));
    for (const auto& [x, t] : recession) {
        const auto at = std::find_if(simulated.points.begin(), simulated.points.end(),
                                     [x = x](const QPointF& p) { return std::fabs(p.x() - x) < 1e-6; });
        ASSERT_NE(at, simulated.points.end()) << x << " m";
        EXPECT_NEAR(at->y(), t, 0.5) << x << " m";
    }
    // The hydrograph, time across and L/s up, through the outflow readings.
    FitPlot& outflowPlot = inDialog<FitPlot>("HydraulicOutflowPlot");
    EXPECT_FALSE(outflowPlot.isHidden());
    EXPECT_EQ(outflowPlot.readings().size(), outflow.size());
    ASSERT_EQ(outflowPlot.curves().size(), 1U);
    const std::vector<QPointF>& hydrograph = outflowPlot.curves().front().points;
    for (const auto& [t, q] : outflow) {
        const auto after = std::lower_bound(hydrograph.begin(), hydrograph.end(), t,
                                            [](const QPointF& p, double time) { return p.x() < time; });
        ASSERT_NE(after, hydrograph.end()) << t << " min";
        double simulatedFlow = after->y();
        if (after != hydrograph.begin() && after->x() > t) {
            const QPointF& before = *(after - 1);
            simulatedFlow = before.y() + (after->y() - before.y()) * (t - before.x()) / (after->x() - before.x());
        }
        EXPECT_NEAR(simulatedFlow, q, 0.02) << t << " min";
    }

    // Drawn: the recession's dots and curve in their colours.
    plot.resize(600, 400);
    QImage image(plot.size(), QImage::Format_RGB32);
    plot.render(&image);
    int dots = 0;
    int curve = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            dots += image.pixel(x, y) == HydraulicFitPage::kRecessionReadingColor.rgb() ? 1 : 0;
            curve += image.pixel(x, y) == HydraulicFitPage::kRecessionCurveColor.rgb() ? 1 : 0;
        }
    }
    EXPECT_GT(dots, static_cast<int>(recession.size()) * 10);
    EXPECT_GT(curve, 100);
}

// In any sheet under the advance, a paste with a bad cell changes nothing
// and is refused naming the sheet and the cell; a cell typed wrong is named
// with its sheet, and AJUSTAR runs nothing.
TEST_F(HydraulicFitPageTest, ABadCellIsRefusedNamingItsSheetAndNothingRuns)
{
    view().open();
    ASSERT_TRUE(view().paste(FieldDataView::Sheet::HydraulicAdvance, advanceSheet(0.04)));
    for (const OptionalSheet& s : kOptionalSheets) {
        const QString name = QString::fromUtf8(s.name);
        QTableWidget& table = inDialog<QTableWidget>(s.table);
        ASSERT_TRUE(view().paste(s.sheet, "a;b\n0;2\n30;1,5\n"));
        EXPECT_FALSE(view().paste(s.sheet, "a;b\n0;2\n30;1,S\n"));
        EXPECT_EQ(cell(table, 1, 1), "1,5") << s.name;
        EXPECT_TRUE(resultText().contains(
            QString::fromUtf8("Nada foi colado na tabela \"%1\": linha 2, coluna 2: '1,S' não é um número").arg(name)))
            << resultText().toStdString();

        table.setItem(1, 0, new QTableWidgetItem("trinta"));
        const QString named = QString::fromUtf8("Tabela \"%1\", linha 2, coluna 1: 'trinta' não é um número").arg(name);
        EXPECT_TRUE(resultText().contains(named)) << resultText().toStdString();
        click("HydraulicFitButton");
        EXPECT_FALSE(page().fitting()) << s.name;
        EXPECT_FALSE(page().result()) << s.name;
        EXPECT_TRUE(resultText().contains(named)) << resultText().toStdString();
        EXPECT_TRUE(inDialog<QPushButton>("HydraulicFitButton").isEnabled());
        table.setItem(1, 0, new QTableWidgetItem("30"));
        EXPECT_FALSE(resultText().contains(name)) << resultText().toStdString();
        ASSERT_TRUE(view().paste(s.sheet, "a;b\n"));
    }
}

// The outflow and the runoff volume measure the same water: with both, the
// page says to keep one, and AJUSTAR runs nothing; without the volume the
// fit may start. The outflow's plot stands under the advance's while there
// is an outflow sheet.
TEST_F(HydraulicFitPageTest, TheOutflowAndTheRunoffVolumeAreAlternatives)
{
    view().open();
    FitPlot& outflowPlot = inDialog<FitPlot>("HydraulicOutflowPlot");
    EXPECT_TRUE(outflowPlot.isHidden());
    ASSERT_TRUE(view().paste(FieldDataView::Sheet::HydraulicAdvance, advanceSheet(0.04)));
    ASSERT_TRUE(view().paste(FieldDataView::Sheet::HydraulicOutflow, "t;q\n60;0\n120;0,5\n"));
    EXPECT_FALSE(outflowPlot.isHidden());
    EXPECT_EQ(outflowPlot.readings(), (std::vector<QPointF>{{60, 0}, {120, 0.5}}));

    auto& runoff = inDialog<QLineEdit>("HydraulicRunoffVolume");
    runoff.setFocus();
    QTest::keyClicks(&runoff, "3,5");
    const QString both = QString::fromUtf8("não os dois");
    EXPECT_TRUE(resultText().contains(both)) << resultText().toStdString();
    click("HydraulicFitButton");
    EXPECT_FALSE(page().fitting());
    EXPECT_TRUE(resultText().contains(both)) << resultText().toStdString();
    // Refused, the readings still stand in the plots.
    EXPECT_EQ(outflowPlot.readings().size(), 2U);
    EXPECT_EQ(inDialog<FitPlot>("HydraulicFitPlot").readings().size(), 11U);

    runoff.selectAll();
    QTest::keyClick(&runoff, Qt::Key_Delete);
    EXPECT_FALSE(resultText().contains(both)) << resultText().toStdString();
    click("HydraulicFitButton");
    EXPECT_TRUE(page().fitting());
    page().cancelFit();

    ASSERT_TRUE(view().paste(FieldDataView::Sheet::HydraulicOutflow, "t;q\n"));
    EXPECT_TRUE(outflowPlot.isHidden());
}

// Each sheet under the advance belongs to the lesson: a file opened into
// any one (through its own ABRIR CSV…) cancels a fit under way and marks
// the lesson changed; the three, saved with the lesson through the window,
// come back when it is opened again, after a lesson without them has
// emptied them.
TEST_F(HydraulicFitPageTest, TheSheetsAreSavedAndOpenedWithTheLesson)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto file = [&folder](const char* name) { return folder.filePath(QString::fromUtf8(name)); };
    LessonView& lessons = window.lessonView();
    lessons.setSettings(std::make_unique<QSettings>(file("settings.ini"), QSettings::IniFormat));
    lessons.setUnsavedQuestion([] { return LessonView::Answer::Discard; });

    FieldSheets sheets;
    sheets.hydraulicAdvance = {{0, 0}, {150, 22.5}, {300, 63.25}};
    sheets.hydraulicInflow = {{0, 2.5}, {60, 2.25}, {120, 1.75}};
    sheets.hydraulicOutflow = {{70, 0}, {100, 0.5}, {160, 0.125}};
    sheets.hydraulicRecession = {{0, 151.5}, {150, 160}, {300, 171.25}};
    const std::array<const std::vector<FieldReading>*, 3> optional{&sheets.hydraulicInflow, &sheets.hydraulicOutflow,
                                                                   &sheets.hydraulicRecession};
    const std::array<const char*, 3> kOpenButtons{"OpenHydraulicInflowButton", "OpenHydraulicOutflowButton",
                                                  "OpenHydraulicRecessionButton"};
    view().open();
    ASSERT_TRUE(view().paste(FieldDataView::Sheet::HydraulicAdvance, sheetText("x\tt", sheets.hydraulicAdvance)));
    for (std::size_t i = 0; i < kOptionalSheets.size(); ++i) {
        ASSERT_TRUE(lessons.saveTo(file("antes.tarvinel")));
        ASSERT_FALSE(lessons.modified());
        click("HydraulicFitButton");
        ASSERT_TRUE(page().fitting()) << resultText().toStdString();
        // Read from a CSV file through the sheet's own ABRIR CSV…, the
        // window asking for the file of that sheet.
        const QString csv = file("folha.csv");
        QFile out(csv);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(sheetText("a;b", *optional[i]).replace('\t', ';').toUtf8());
        out.close();
        std::vector<FieldDataView::Sheet> asked;
        view().setFileChooser([&asked, &csv](FieldDataView::Sheet sheet) {
            asked.push_back(sheet);
            return csv;
        });
        click(kOpenButtons[i]);
        EXPECT_EQ(asked, std::vector<FieldDataView::Sheet>{kOptionalSheets[i].sheet});
        EXPECT_FALSE(page().fitting()) << kOptionalSheets[i].name;
        EXPECT_FALSE(page().result()) << kOptionalSheets[i].name;
        EXPECT_TRUE(lessons.modified()) << kOptionalSheets[i].name;
    }
    ASSERT_TRUE(lessons.saveTo(file("aula.tarvinel")));
    EXPECT_EQ(fieldSheetsOf(readLessonFile(file("aula.tarvinel").toStdString())), sheets);

    LessonDocument without;
    without.lesson = defaultLesson();
    writeLessonFile(file("sem.tarvinel").toStdString(), without);
    ASSERT_TRUE(lessons.openFile(file("sem.tarvinel")));
    for (const OptionalSheet& s : kOptionalSheets) EXPECT_EQ(cell(inDialog<QTableWidget>(s.table), 0, 0), "");
    EXPECT_EQ(view().sheets(), FieldSheets{});

    ASSERT_TRUE(lessons.openFile(file("aula.tarvinel")));
    EXPECT_EQ(view().sheets(), sheets);
    auto& inflow = inDialog<QTableWidget>("HydraulicInflowTable");
    EXPECT_EQ(cell(inflow, 1, 1), "2,25");
    EXPECT_EQ(cell(inDialog<QTableWidget>("HydraulicRecessionTable"), 2, 1), "171,25");
    EXPECT_EQ(inDialog<FitPlot>("HydraulicFitPlot").moreReadings().at(0).points.size(), 3U);
}

}  // namespace
}  // namespace tarvinel
