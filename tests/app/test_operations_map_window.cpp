// SPDX-License-Identifier: GPL-3.0-or-later
// The window "Mapa de operação": a map computed from the lesson's inputs
// with the ranges typed; a click on the map taking its inflow and cut-off
// into the inputs, and DESFAZER putting back what they held; the map out of
// date when the lesson's field changes and current when it changes back,
// but not when the inflow or the cut-off does; CANCELAR keeping the points
// done; ranges refused with their reason; the CSV and PNG written whole or
// not at all; and the picture's bands, by a few pixels.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

#include "app/inflow_view.hpp"
#include "app/main_window.hpp"
#include "app/management_view.hpp"
#include "app/operations_map_plot.hpp"
#include "app/operations_map_window.hpp"
#include "core/number_format.hpp"
#include "model/lesson/event_run.hpp"
#include "model/water/inflow.hpp"
#include "support/named_child.hpp"
#include "support/window_test.hpp"

namespace tarvinel {
namespace {

class OperationsMapWindowTest : public test_support::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        for (const auto& [id, text] :
             {std::pair{ParameterId::Q0, "2"}, std::pair{ParameterId::spacing, "0,75"},
              std::pair{ParameterId::S0, "0,005"}, std::pair{ParameterId::manning, "0,04"},
              std::pair{ParameterId::bottomWidth, "0,1"}, std::pair{ParameterId::sideSlope, "1"}})
            window.inflowView().input(id).setText(QString::fromUtf8(text));
        map().openButton().click();
    }
    OperationsMapWindow& map() { return window.operationsMap(); }
    void ranges(const char* q0From, const char* q0To, const char* q0Step, const char* cFrom, const char* cTo,
                const char* cStep)
    {
        find<QLineEdit>("MapQ0From").setText(QString::fromUtf8(q0From));
        find<QLineEdit>("MapQ0To").setText(QString::fromUtf8(q0To));
        find<QLineEdit>("MapQ0Step").setText(QString::fromUtf8(q0Step));
        find<QLineEdit>("MapCutoffFrom").setText(QString::fromUtf8(cFrom));
        find<QLineEdit>("MapCutoffTo").setText(QString::fromUtf8(cTo));
        find<QLineEdit>("MapCutoffStep").setText(QString::fromUtf8(cStep));
    }
    void computeAndWait()
    {
        QTest::mouseClick(&find<QPushButton>("MapCompute"), Qt::LeftButton);
        map().waitForComputation();
    }
    QString q0Box() { return window.inflowView().input(ParameterId::Q0).text(); }
    QString cutoffBox() { return window.inflowView().management().input(ParameterId::cutoff).text(); }
};

TEST_F(OperationsMapWindowTest, AClickTakesThePointIntoTheInputsAndDesfazerPutsThemBack)
{
    ranges("1,5", "2,5", "1", "60", "150", "90");
    computeAndWait();
    ASSERT_NE(map().map(), nullptr) << map().status().toStdString();
    ASSERT_EQ(map().map()->rows(), 2u);
    ASSERT_EQ(map().map()->columns(), 2u);
    EXPECT_FALSE(map().stale());
    EXPECT_EQ(map().pointsDone(), 4u);

    // A click near the plot's lower left corner: the least inflow and the
    // shortest cut-off.
    auto& plot = find<MapPlotWidget>("MapPlot");
    const QRect inner = mapPlotRect(plot.rect());
    QTest::mouseClick(&plot, Qt::LeftButton, {}, inner.bottomLeft() + QPoint(3, -3));
    EXPECT_EQ(q0Box(), "1,5");
    EXPECT_EQ(cutoffBox(), "60");
    EXPECT_EQ(core.management.text(ParameterId::cutoff), "60");
    EXPECT_EQ(core.inflow.text(ParameterId::Q0), "1,5");
    // The inflow and the cut-off are the map's axes: the map stays current.
    EXPECT_FALSE(map().stale());

    // The upper right corner, then DESFAZER: back to what the first click
    // found, which is what it replaced, not the typed lesson.
    QTest::mouseClick(&plot, Qt::LeftButton, {}, inner.topRight() + QPoint(-3, 3));
    EXPECT_EQ(q0Box(), "2,5");
    EXPECT_EQ(cutoffBox(), "150");
    auto& undo = find<QPushButton>("MapUndo");
    ASSERT_TRUE(undo.isEnabled());
    QTest::mouseClick(&undo, Qt::LeftButton);
    EXPECT_EQ(q0Box(), "1,5");
    EXPECT_EQ(cutoffBox(), "60");
    EXPECT_EQ(core.inflow.text(ParameterId::Q0), "1,5");
    EXPECT_FALSE(undo.isEnabled());
}

// Empty ranges take the defaults around the lesson's inflow and its
// searched cut-off, and show them once the map is computed, or cancelled:
// the test cancels once the first point is done, to spare the other four
// hundred events.
TEST_F(OperationsMapWindowTest, EmptyRangesTakeTheDefaultsAndShowThem)
{
    window.setText(*parameter(ParameterId::L).box, "60");
    ranges("1", "2", "1", "60", "90", "30");
    QTest::mouseClick(&find<QPushButton>("MapDefaults"), Qt::LeftButton);
    EXPECT_TRUE(find<QLineEdit>("MapQ0From").text().isEmpty());
    QTest::mouseClick(&find<QPushButton>("MapCompute"), Qt::LeftButton);
    for (int i = 0; i < 12000 && map().computing() && map().pointsDone() == 0; ++i) QThread::msleep(5);
    map().cancel();
    map().waitForComputation();
    ASSERT_NE(map().map(), nullptr) << map().status().toStdString();
    // 2 L/s: from 1 to 3 in steps of 0,1 (a nineteenth of 2 is 0,105).
    EXPECT_EQ(find<QLineEdit>("MapQ0From").text(), "1");
    EXPECT_EQ(find<QLineEdit>("MapQ0To").text(), "3");
    EXPECT_EQ(find<QLineEdit>("MapQ0Step").text(), "0,1");
    EXPECT_EQ(map().map()->rows(), 21u);
    // The cut-off's range holds the cut-off the engine's search finds, and
    // the map has one column for each of its values.
    const EventInputsReading reading =
        readEventInputs(eventLessonOf(window, Irrigation::Furrow, core.inflow, core.management), numberFormat());
    ASSERT_TRUE(reading.inputs) << reading.reason;
    const double searched = hydraulics::simulateEvent(*reading.inputs).cutoff;
    const auto box = [this](const char* name) {
        return *readBoxNumber(find<QLineEdit>(name).text().toStdString(), numberFormat());
    };
    EXPECT_LE(box("MapCutoffFrom"), 0.5 * searched);
    EXPECT_GE(box("MapCutoffTo"), 1.5 * searched);
    const std::size_t columns =
        axisValues({box("MapCutoffFrom"), box("MapCutoffTo"), box("MapCutoffStep")}, "").values.size();
    EXPECT_EQ(map().map()->columns(), columns);
    EXPECT_GE(columns, 15u);
    EXPECT_LE(columns, 25u);
}

TEST_F(OperationsMapWindowTest, AChangeOfTheFieldMarksTheMapOutOfDate)
{
    ranges("2", "2", "1", "60", "60", "1");
    computeAndWait();
    ASSERT_NE(map().map(), nullptr) << map().status().toStdString();
    EXPECT_FALSE(map().stale());
    const QLineEdit& spacing = window.inflowView().input(ParameterId::spacing);
    const_cast<QLineEdit&>(spacing).setText("0,8");
    EXPECT_TRUE(map().stale());
    EXPECT_TRUE(map().status().contains("desatualizado")) << map().status().toStdString();
    const_cast<QLineEdit&>(spacing).setText("0,75");
    EXPECT_FALSE(map().stale());
    // The length, a parameter box of the main window.
    const EditBox lengthBox = *parameter(ParameterId::L).box;
    const std::string length = window.text(lengthBox);
    window.setText(lengthBox, "200");
    EXPECT_TRUE(map().stale());
    window.setText(lengthBox, length);
    EXPECT_FALSE(map().stale());
    // A management input other than the cut-off.
    window.inflowView().management().input(ParameterId::cutbackRatio).setText("0,5");
    QTest::keyClicks(&window.inflowView().management().input(ParameterId::cutbackAt), "30");
    EXPECT_TRUE(map().stale());
    // The inflow alone does not.
    window.inflowView().management().input(ParameterId::cutbackAt).clear();
    window.inflowView().management().input(ParameterId::cutbackRatio).clear();
    map().lessonChanged();
    EXPECT_FALSE(map().stale());
    window.inflowView().input(ParameterId::Q0).setText("3");
    EXPECT_FALSE(map().stale());
}

TEST_F(OperationsMapWindowTest, CancelarKeepsThePointsDone)
{
    ranges("1", "3", "0,25", "40", "200", "20");  // 9 x 9 = 81 events
    QTest::mouseClick(&find<QPushButton>("MapCompute"), Qt::LeftButton);
    ASSERT_TRUE(map().computing());
    EXPECT_TRUE(find<QPushButton>("MapCancel").isEnabled());
    QTest::mouseClick(&find<QPushButton>("MapCancel"), Qt::LeftButton);
    map().waitForComputation();
    ASSERT_NE(map().map(), nullptr);
    EXPECT_TRUE(map().map()->cancelled);
    std::size_t done = 0;
    for (const MapPoint& p : map().map()->points) done += p.state != PointState::Pending ? 1 : 0;
    EXPECT_LT(done, 81u);
    EXPECT_EQ(done, map().pointsDone());
    EXPECT_TRUE(map().status().contains("cancelado")) << map().status().toStdString();
    EXPECT_TRUE(find<QPushButton>("MapCompute").isEnabled());
    EXPECT_FALSE(find<QPushButton>("MapCancel").isEnabled());
}

TEST_F(OperationsMapWindowTest, RangesThatDoNotReadAreRefusedWithTheirReason)
{
    struct Case {
        std::array<const char*, 6> boxes;
        const char* says;
    };
    for (const Case& c : {Case{{"abc", "2", "1", "", "", ""}, "'abc' não é um número"},
                          Case{{"1", "", "1", "", "", ""}, "preencha o início, o fim e o passo"},
                          Case{{"2", "1", "0,5", "60", "90", "30"}, "o fim não pode ser menor que o início"},
                          Case{{"1", "2", "1", "60", "90", "0"}, "o passo deve ser maior que zero"}}) {
        ranges(c.boxes[0], c.boxes[1], c.boxes[2], c.boxes[3], c.boxes[4], c.boxes[5]);
        QTest::mouseClick(&find<QPushButton>("MapCompute"), Qt::LeftButton);
        EXPECT_FALSE(map().computing()) << c.says;
        EXPECT_TRUE(map().status().contains(QString::fromUtf8(c.says))) << map().status().toStdString();
    }
    EXPECT_EQ(map().map(), nullptr);
    // Without the inflow inputs the lesson's event cannot be read.
    window.inflowView().input(ParameterId::manning).clear();
    ranges("1", "2", "1", "60", "90", "30");
    QTest::mouseClick(&find<QPushButton>("MapCompute"), Qt::LeftButton);
    EXPECT_FALSE(map().computing());
    EXPECT_TRUE(map().status().contains("não pode ser calculado")) << map().status().toStdString();
}

TEST_F(OperationsMapWindowTest, ExportsAreWrittenWholeOrNotAtAll)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_FALSE(map().exportCsv(dir.filePath("nada.csv")).isEmpty());  // no map yet
    ranges("1,5", "2,5", "1", "60", "150", "90");
    computeAndWait();
    ASSERT_NE(map().map(), nullptr);
    const QString csv = dir.filePath("mapa.csv");
    ASSERT_TRUE(map().exportCsv(csv).isEmpty());
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 6);  // the header, four points and the empty text after the last line end
    EXPECT_TRUE(lines[0].startsWith("\xEF\xBB\xBFvazão (L/s);tempo de corte (min);"));
    EXPECT_TRUE(lines[1].startsWith("1,5;60;")) << lines[1].toStdString();
    EXPECT_TRUE(lines[4].startsWith("2,5;150;")) << lines[4].toStdString();

    const QString png = dir.filePath("mapa.png");
    ASSERT_TRUE(map().exportPng(png).isEmpty());
    EXPECT_EQ(QImage(png).size(), QSize(900, 640));

    const QString nowhere = dir.filePath("falta/mapa.csv");
    EXPECT_FALSE(map().exportCsv(nowhere).isEmpty());
    EXPECT_FALSE(QFile::exists(nowhere));
}

// The picture of a hand-made map: the least value's band at its corner, the
// greatest's at the other, grey between points of which one has no value.
TEST(MapPicture, BandsRunFromTheLeastValueToTheGreatest)
{
    OperationsMap map;
    map.Q0 = {1, 2};
    map.cutoff = {60, 120};
    map.points.resize(4);
    const std::array<double, 4> ea{0.2, 0.5, 0.5, 1.0};  // (1, 60), (1, 120), (2, 60), (2, 120)
    for (std::size_t k = 0; k < 4; ++k) {
        map.points[k].state = PointState::Computed;
        map.points[k].figures[0] = ea[k];
    }
    QImage image(400, 300, QImage::Format_RGB32);
    const auto paint = [&image](const MapPicture& picture) {
        image.fill(Qt::black);
        QPainter painter(&image);
        paintMapPicture(painter, image.rect(), picture);
    };
    paint({&map, MapFigure::ApplicationEfficiency, std::nullopt, std::nullopt, std::nullopt, false});
    const QRect plot = mapPlotRect(image.rect());
    EXPECT_EQ(image.pixelColor(plot.bottomLeft() + QPoint(1, -1)), bandColour(0));
    EXPECT_EQ(image.pixelColor(plot.topRight() + QPoint(-1, 1)), bandColour(kMapBands - 1));
    // The middle is (0.2 + 0.5 + 0.5 + 1.0) / 4 = 0.55, 0.35 / 0.8 of the way
    // from the least to the greatest: band 4.
    EXPECT_EQ(image.pixelColor(plot.center()), bandColour(4));

    map.points[3].state = PointState::Failed;
    paint({&map, MapFigure::ApplicationEfficiency, std::nullopt, std::nullopt, std::nullopt, false});
    // Every pixel of this map lies between the four points, one of them
    // without a value.
    EXPECT_EQ(image.pixelColor(plot.topRight() + QPoint(-1, 1)), QColor(200, 200, 200));
    EXPECT_EQ(image.pixelColor(plot.center()), QColor(200, 200, 200));
}

TEST(MapBand, TenEqualBandsBetweenTheEnds)
{
    EXPECT_EQ(mapBand(0.0, 0, 1), 0);
    EXPECT_EQ(mapBand(0.099, 0, 1), 0);
    EXPECT_EQ(mapBand(0.1, 0, 1), 1);
    EXPECT_EQ(mapBand(0.55, 0, 1), 5);
    EXPECT_EQ(mapBand(1.0, 0, 1), 9);
    EXPECT_EQ(mapBand(5.0, 5, 5), 0);
}

}  // namespace
}  // namespace tarvinel
