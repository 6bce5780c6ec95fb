// SPDX-License-Identifier: GPL-3.0-or-later
// The field window's page "Avanço e vazão (simulação)": an advance the
// engine computed with known k, a and n, pasted on the page, fitted back
// off the window's thread, written into the boxes and the inflow's n by
// APLICAR and put back by DESFAZER; CANCELAR; and the page's settings kept
// by a lesson.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/field_data_view.hpp"
#include "app/fit_plot.hpp"
#include "app/hydraulic_fit_page.hpp"
#include "app/inflow_view.hpp"
#include "app/main_window.hpp"
#include "core/conversions.hpp"
#include "core/reading_table.hpp"
#include "model/hydraulics/engine.hpp"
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

    // The engine's advance every 30 m with k = 5.5, a = 0.2 and the n
    // given, as a sheet pasted from a spreadsheet.
    static QString advanceSheet(double manning)
    {
        hydraulics::EventInputs in = hydraulics::defaultFurrow();
        in.cutoff = 150;
        in.manning = manning;
        in.resolution = coarse();
        const hydraulics::EventResult r = hydraulics::simulateEvent(in);
        EXPECT_TRUE(r.ok);
        std::string sheet = "distância (m)\ttempo (min)\n";
        const NumberFormat comma{U',', U'.'};
        for (std::size_t i = 0; i < r.stations.size(); ++i) {
            if (r.advance[i])
                sheet +=
                    significantText(r.stations[i], 17, comma) + "\t" + significantText(*r.advance[i], 17, comma) + "\n";
        }
        return QString::fromStdString(sheet);
    }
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

}  // namespace
}  // namespace tarvinel
