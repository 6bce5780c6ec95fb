// SPDX-License-Identifier: GPL-3.0-or-later
// The evaluation in the window: where its additions stand, the run kept for
// comparison, the diagram on the chart's columns, and the last good tick's
// picture kept through failing ticks.
#include "app/evaluation_view.hpp"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/run/chart.hpp"
#include "view/qt/chart_widget.hpp"
#include "view/core/diagram_look.hpp"
#include "view/qt/diagram_widget.hpp"
#include "view/qt/evaluation_panel_widget.hpp"
#include "app/main_window.hpp"
#include "support/window_test.hpp"
#include "core/number_format.hpp"

namespace tarvinel {
namespace {

class EvaluationViewTest : public test_support::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        window.show();
    }

    ChartWidget& chart1() { return find<ChartWidget>("Chart1"); }
    DiagramWidget& diagram() { return find<DiagramWidget>("AdvanceRecessionDiagram"); }
    EvaluationPanelWidget& panel() { return find<EvaluationPanelWidget>("EvaluationPanel"); }
    QPushButton& keepButton() { return find<QPushButton>("KeepRunButton"); }

    void start()
    {
        QTest::mouseClick(&find<QPushButton>("Button3"), Qt::LeftButton);
        QTest::mouseClick(&find<QPushButton>("Button1"), Qt::LeftButton);
    }
    // Paints the whole window as the screen would show it.
    QImage picture() { return window.grab().toImage(); }

    Chart& chart = core.chart;
};

// The additions stand in the window's empty areas, clear of every control
// of the layout and of the note, and come after its 17 tab stops.
TEST_F(EvaluationViewTest, StandInTheEmptyAreasAndAfterTheTabOrder)
{
    const std::array<std::pair<const char*, QRect>, 3> additions{{
        {"AdvanceRecessionDiagram", QRect(207, 545, 951, 170)},
        {"EvaluationPanel", QRect(600, 5, 630, 135)},
        {"KeepRunButton", QRect(8, 455, 193, 25)},
    }};
    const QRect client(0, 0, 1234, 786);
    for (const auto& [name, place] : additions) {
        SCOPED_TRACE(name);
        QWidget& added = find<QWidget>(name);
        EXPECT_EQ(added.geometry(), place);
        EXPECT_TRUE(client.contains(place));
        for (const QObject* child : window.children()) {
            const auto* control = qobject_cast<const QWidget*>(child);
            if (control == nullptr || control == &added) continue;
            const QString other = control->objectName();
            if (!other.startsWith("Edit") && !other.startsWith("Label") && !other.startsWith("Button") &&
                !other.startsWith("RadioButton") && other != "Chart1")
                continue;
            EXPECT_FALSE(control->geometry().intersects(place)) << other.toStdString();
        }
    }
    EXPECT_LT(find<QWidget>("AdvanceRecessionDiagram").geometry().bottom(), find<QWidget>("Label13").y());
    EXPECT_EQ(diagram().x(), chart1().x());
    EXPECT_EQ(diagram().width(), chart1().width());

    // Tab from the layout's last stop reaches the button; the pictures take no focus.
    QWidget* next = find<QWidget>("Edit12").nextInFocusChain();
    while ((next->focusPolicy() & Qt::TabFocus) == 0) next = next->nextInFocusChain();
    EXPECT_EQ(next, &keepButton());
    EXPECT_EQ(diagram().focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(panel().focusPolicy(), Qt::NoFocus);
}

int greyPixels(const QImage& image, QRect area)
{
    const QColor grey(diagram_look::kReference.r, diagram_look::kReference.g, diagram_look::kReference.b);
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += image.pixelColor(x, y) == grey;
    return n;
}

// The files under a folder, at any depth.
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) files.append(it.next());
    return files;
}

// FIXAR keeps the run shown: its profile grey over the chart with a fifth
// legend entry, its fronts dashed grey in the diagram, its figures in the
// panel's second column, while the run goes on; LIMPAR takes it all away.
// Nothing of it reaches a file: the working folder and the user's folders
// stay empty.
TEST_F(EvaluationViewTest, KeepingAndClearingARunWritesNoFile)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(home.path()));
    const std::array<const char*, 5> folders{"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                             "XDG_STATE_HOME"};
    std::array<QByteArray, 5> saved;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        saved[i] = qgetenv(folders[i]);
        qputenv(folders[i], home.path().toUtf8());
    }

    EXPECT_FALSE(keepButton().isEnabled());  // nothing to keep before the run's first tick
    start();
    ticks(240);
    ASSERT_TRUE(keepButton().isEnabled());
    EXPECT_EQ(keepButton().text().toStdString(), "FIXAR PARA COMPARAR");
    // Inside the plots, below the chart's axis labels and above the
    // diagram's, where no text is drawn.
    const auto chartPlot = [&] {
        const ChartFrame& f = chart1().painter().layout().frame();
        return QRect(chart1().x() + f.plot.left + 2, chart1().y() + f.axisRow + 30, f.plot.width - 2,
                     f.plot.bottom() - f.axisRow - 30);
    };
    const auto diagramPlot = [&] {
        const PixelRect p = diagram().layout().geometry().plot;
        return QRect(diagram().x() + p.left + 2, diagram().y() + p.top, p.width - 2, p.height - 2);
    };
    QImage image = picture();
    EXPECT_EQ(greyPixels(image, chartPlot()), 0);
    EXPECT_EQ(greyPixels(image, diagramPlot()), 0);
    EXPECT_FALSE(panel().content().kept);

    QTest::mouseClick(&keepButton(), Qt::LeftButton);
    EXPECT_EQ(keepButton().text().toStdString(), "LIMPAR COMPARAÇÃO");
    const ProfileFigures kept = window.findChild<EvaluationView*>()->tracker().figures();
    find<QLineEdit>("Edit7").setText("20");  // a slower advance
    ticks(100);                              // the run goes on beside the kept one
    image = picture();
    EXPECT_GT(greyPixels(image, chartPlot()), 300);  // the grey profile across the run
    EXPECT_FALSE(chart1().painter().referenceGeometry().line.empty());
    ASSERT_TRUE(diagram().input().kept);
    EXPECT_FALSE(diagram().layout().geometry().keptAdvance.points.empty());
    EXPECT_GT(greyPixels(image, diagramPlot()), 300);  // the dashed fronts
    ASSERT_TRUE(panel().content().kept);
    EXPECT_EQ(panel().content().kept->values, kept.values());
    EXPECT_NE(panel().content().current, kept.values());
    EXPECT_EQ(panel().panelGeometry().keptHeaders[0].text, "fixada");
    EXPECT_EQ(panel().panelGeometry().keptCaption.text, "fixada: Sulco, 20 min, parcial");
    for (const PanelRow& row : panel().panelGeometry().rows) EXPECT_FALSE(row.kept.text.empty());

    QTest::mouseClick(&keepButton(), Qt::LeftButton);
    EXPECT_EQ(keepButton().text().toStdString(), "FIXAR PARA COMPARAR");
    image = picture();
    EXPECT_EQ(greyPixels(image, chartPlot()), 0);
    EXPECT_EQ(greyPixels(image, diagramPlot()), 0);
    EXPECT_FALSE(diagram().input().kept);
    EXPECT_FALSE(panel().content().kept);
    for (const PanelRow& row : panel().panelGeometry().rows) EXPECT_TRUE(row.kept.text.empty());
    // The panel lays out into the same geometry at every paint: nothing of
    // the kept run's column may linger there.
    for (const PanelText& header : panel().panelGeometry().keptHeaders) EXPECT_TRUE(header.text.empty());
    EXPECT_EQ(panel().panelGeometry().keptCaption.text, "nenhuma irrigação fixada para comparar");

    QApplication::processEvents();
    EXPECT_EQ(filesUnder(home.path()), QStringList());
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (saved[i].isNull())
            qunsetenv(folders[i]);
        else
            qputenv(folders[i], saved[i]);
    }
    QDir::setCurrent(before);
}

// A kept run outlives "NOVA SIMULAÇÃO", which clears the current run's
// figures and diagram until the new run's first tick.
TEST_F(EvaluationViewTest, ANewRunStartsEmptyBesideTheKeptOne)
{
    start();
    ticks(2000);
    QTest::mouseClick(&keepButton(), Qt::LeftButton);
    QTest::mouseClick(&find<QRadioButton>("RadioButton2"), Qt::LeftButton, {}, QPoint(10, 12));
    QTest::mouseClick(&find<QPushButton>("Button3"), Qt::LeftButton);
    EXPECT_FALSE(diagram().input().valid);
    for (const auto& value : panel().content().current) EXPECT_FALSE(value);
    EXPECT_FALSE(panel().content().final);
    ASSERT_TRUE(panel().content().kept);
    EXPECT_TRUE(panel().content().kept->final);
    EXPECT_TRUE(keepButton().isEnabled());  // to clear the kept run

    QTest::mouseClick(&find<QPushButton>("Button1"), Qt::LeftButton);
    ticks(1);
    EXPECT_TRUE(diagram().input().valid);
    EXPECT_TRUE(panel().content().current[0]);
    picture();
    EXPECT_EQ(panel().panelGeometry().keptCaption.text, "fixada: Sulco, 54 min, final");
}

// A border strip run to its end and kept: the panel says "final" while it
// is the current run, and names it "Faixa", "final" once kept beside a
// furrow that has only begun.
TEST_F(EvaluationViewTest, TheKeptBorderStripIsNamedAndFinalInThePanel)
{
    find<QRadioButton>("RadioButton2").click();
    start();
    ticks(2000);
    ASSERT_FALSE(window.timerEnabled()) << "the run has ended";
    picture();
    EXPECT_EQ(panel().panelGeometry().status.text, "final");
    QTest::mouseClick(&keepButton(), Qt::LeftButton);
    find<QRadioButton>("RadioButton1").click();
    start();
    ticks(12);
    picture();
    EXPECT_EQ(panel().panelGeometry().status.text, "parcial");
    const std::string caption = panel().panelGeometry().keptCaption.text;
    EXPECT_TRUE(caption.starts_with("fixada: Faixa, ")) << caption;
    EXPECT_TRUE(caption.ends_with(" min, final")) << caption;
}

// After a failing tick the chart shows what that tick left, while the
// diagram and the panel keep the last good tick's picture.
TEST_F(EvaluationViewTest, FailingTicksLeaveTheLastGoodPicture)
{
    start();
    ticks(240);
    picture();
    const EvaluationPanelContent good = panel().content();
    const DiagramInput goodDiagram = diagram().input();
    const DiagramGeometry goodLayout = diagram().layout().geometry();

    find<QLineEdit>("Edit7").setText("abc");
    ticks(3);
    ASSERT_EQ(reports.size(), 1U);
    ASSERT_EQ(chart.Series2.Count(), 0U);
    picture();
    EXPECT_EQ(panel().content().current, good.current);
    EXPECT_EQ(panel().content().final, good.final);
    EXPECT_EQ(diagram().input().Clock, goodDiagram.Clock);
    EXPECT_EQ(diagram().input().run, goodDiagram.run);
    EXPECT_EQ(diagram().layout().geometry().clockRow, goodLayout.clockRow);
    EXPECT_EQ(diagram().layout().geometry().water.size(), goodLayout.water.size());
    QTest::mouseClick(&keepButton(), Qt::LeftButton);  // keeps the last good run
    ASSERT_NE(window.findChild<EvaluationView*>()->tracker().kept(), nullptr);
    EXPECT_EQ(window.findChild<EvaluationView*>()->tracker().kept()->depths.size(), 301U);

    find<QLineEdit>("Edit7").setText("29");
    ticks(1);
    EXPECT_NE(panel().content().current, good.current);
    EXPECT_GT(diagram().input().Clock, goodDiagram.Clock);
}

void send(QWidget& w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(pos), QPointF(w.mapToGlobal(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

void drag(QWidget& w, QPoint from, QPoint to)
{
    send(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// The columns of a row of the window's picture that are black, from `from`
// to `to`.
std::set<int> blackColumns(const QImage& image, int row, int from, int to)
{
    std::set<int> columns;
    for (int x = from; x <= to; ++x)
        if (image.pixelColor(x, row) == Qt::black) columns.insert(x);
    return columns;
}

// What the user sees: the diagram's distance ticks stand on the columns of
// the chart's, at the run's full length and after a zoom, which the diagram
// follows on its own, without a tick.
TEST_F(EvaluationViewTest, TheDiagramStandsOnTheChartsColumnsAlsoAfterAZoom)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    start();
    ticks(240);
    // The waits below let the window repaint; its timer would tick on
    // meanwhile and move the picture under the comparison.
    window.timer().stop();
    const auto compare = [&](const char* when) {
        SCOPED_TRACE(when);
        const QImage image = picture();
        const ChartFrame& frame = chart1().painter().layout().frame();
        const DiagramGeometry& g = diagram().layout().geometry();
        EXPECT_EQ(g.plot.left, frame.plot.left);
        EXPECT_EQ(g.plot.width, frame.plot.width);
        ASSERT_FALSE(frame.bottomAxis.majorTicks.empty());
        ASSERT_FALSE(g.distanceAxis.majorTicks.empty());
        // Below the axis lines, where only the 5-pixel major ticks reach.
        const int chartRow = chart1().y() + frame.bottomAxis.majorTicks.front().top + 3;
        const int diagramRow = diagram().y() + g.distanceAxis.majorTicks.front().top + 3;
        // Right of the chart's vertical axis line, which crosses the row.
        const int from = chart1().x() + frame.plot.left + 1;
        const int to = from + frame.plot.width;
        const std::set<int> chartTicks = blackColumns(image, chartRow, from, to);
        EXPECT_GE(chartTicks.size(), 5U);
        EXPECT_EQ(blackColumns(image, diagramRow, from, to), chartTicks);
    };
    compare("the whole run");

    // Zoom onto stations 50 to 150, and let the window repaint by itself:
    // first every repaint the ticks asked for, then the zoom's alone.
    QTest::qWait(50);
    ASSERT_FALSE(chart.needsRepaint());
    const ChartFrame before = chart1().painter().layout().frame();
    const QPoint from(before.x.pixel(50), before.y.pixel(4));
    const QPoint to(before.x.pixel(150), before.y.pixel(-40));
    drag(chart1(), from, to);
    ASSERT_TRUE(chart1().isZoomed());
    for (int i = 0; i < 100 && chart.needsRepaint(); ++i) QTest::qWait(10);
    QTest::qWait(20);
    const AxisMapping& chartX = chart1().painter().layout().frame().x;
    const AxisMapping& diagramX = diagram().layout().geometry().x;
    EXPECT_NEAR(chartX.minimum(), 50, 1);
    for (const double s : {50.0, 75.0, 100.0, 150.0}) EXPECT_EQ(diagramX.pixel(s), chartX.pixel(s)) << s;
    compare("zoomed");
}

}  // namespace
}  // namespace tarvinel
