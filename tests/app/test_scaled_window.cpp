// SPDX-License-Identifier: GPL-3.0-or-later
// The window at a scale: pixel for pixel the layout at 100 %, every control
// in proportion at 150 % and 200 %, the keys that step the scale, a window
// larger than its step, and the mouse and the exports unchanged by it.
#include "app/main_window.hpp"

#include <QApplication>
#include <QFontInfo>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <array>
#include <cmath>
#include <memory>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/export_view.hpp"
#include "app/inflow_view.hpp"
#include "app/scaled_style.hpp"
#include "app/window_scaler.hpp"
#include "core/evaluation_text.hpp"
#include "core/number_format.hpp"
#include "model/run/chart.hpp"
#include "support/named_child.hpp"
#include "view/qt/chart_painter.hpp"
#include "view/qt/chart_widget.hpp"
#include "view/qt/diagram_painter.hpp"
#include "view/qt/diagram_widget.hpp"
#include "view/qt/evaluation_panel_widget.hpp"
#include "view/qt/layout_scaled_widget.hpp"
#include "view/qt/window_font.hpp"

namespace tarvinel {
namespace {

using test_support::namedChild;

// Every control of the window with its place in the layout: the layout's
// own and the additions beside them.
struct Control {
    const char* name;
    QRect layout;
};
const std::array kControls{
    Control{"Button1", {8, 65, 98, 25}},
    Control{"Button2", {117, 65, 84, 25}},
    Control{"Button3", {208, 64, 113, 25}},
    Control{"RadioButton2", {65, 108, 136, 25}},
    Control{"RadioButton1", {63, 139, 138, 25}},
    Control{"Edit4", {65, 237, 121, 21}},
    Control{"Edit5", {64, 264, 121, 21}},
    Control{"Edit6", {64, 287, 121, 21}},
    Control{"Edit7", {64, 309, 121, 21}},
    Control{"Edit1", {72, 336, 113, 21}},
    Control{"Edit2", {72, 368, 113, 21}},
    Control{"Edit3", {72, 392, 113, 21}},
    Control{"Edit8", {72, 419, 113, 21}},
    Control{"Edit9", {408, 47, 57, 21}},
    Control{"Edit10", {408, 74, 57, 21}},
    Control{"Edit12", {520, 47, 57, 21}},
    Control{"Edit11", {520, 74, 57, 21}},
    Control{"Chart1", {207, 145, 951, 390}},
    Control{"AdvanceRecessionDiagram", {207, 545, 951, 170}},
    Control{"EvaluationPanel", {600, 5, 630, 135}},
    Control{"KeepRunButton", {8, 455, 193, 25}},
    Control{"SaveImageButton", {8, 491, 193, 25}},
    Control{"ExportDataButton", {8, 522, 193, 25}},
    Control{"ReportButton", {8, 553, 193, 25}},
};

struct Label {
    const char* name;
    QPoint at;
};
const std::array kLabels{
    Label{"Label7", {33, 238}},  Label{"Label3", {31, 268}},  Label{"Label4", {33, 289}},  Label{"Label5", {31, 308}},
    Label{"Label1", {33, 339}},  Label{"Label2", {31, 371}},  Label{"Label6", {21, 395}},  Label{"Label8", {21, 422}},
    Label{"Label9", {345, 50}},  Label{"Label10", {345, 82}}, Label{"Label12", {489, 50}}, Label{"Label11", {489, 82}},
    Label{"Label13", {45, 723}},
};

class ScaledWindowTest : public ::testing::Test {
protected:
    // The program's font, as the program sets it, so that the controls'
    // font is 11 pixels high at 100 %.
    ScaledWindowTest() : appFont_(QApplication::font())
    {
        QApplication::setFont(windowFont());
        numberFormat().DecimalSeparator = U',';
        numberFormat().ThousandSeparator = U'.';
    }
    ~ScaledWindowTest() override
    {
        QApplication::setFont(appFont_);
        numberFormat() = NumberFormat{};
    }

    // A window as the program shows it, its timer stopped: nothing runs
    // unless a test runs it.
    struct Window {
        explicit Window(int step = kUnscaledStep)
        {
            window.create();
            window.timer().stop();
            // A screen that takes every step, unless a test says otherwise.
            window.scaler().setAvailableArea([] { return QRect(0, 0, 6000, 4000); });
            if (step != kUnscaledStep) window.setScaleStep(step);
            window.show();
        }
        SimulationCore core;
        std::vector<std::string> reports;
        MainWindow window{core, [this](const std::exception& e) { reports.emplace_back(e.what()); }};
    };

    QFont appFont_;
};

// Each edge of a layout rectangle at `scale`, to the nearest pixel.
QRect proportional(const QRect& r, double scale)
{
    const auto edge = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
    const int left = edge(r.left());
    const int top = edge(r.top());
    return {left, top, edge(r.left() + r.width()) - left, edge(r.top() + r.height()) - top};
}

void expectWithinAPixel(const QRect& actual, const QRect& expected, const char* name)
{
    EXPECT_LE(std::abs(actual.left() - expected.left()), 1) << name;
    EXPECT_LE(std::abs(actual.top() - expected.top()), 1) << name;
    EXPECT_LE(std::abs(actual.right() - expected.right()), 1) << name;
    EXPECT_LE(std::abs(actual.bottom() - expected.bottom()), 1) << name;
}

TEST_F(ScaledWindowTest, AtOneHundredPerCentTheWindowIsTheLayoutPixelForPixel)
{
    Window fresh;
    // Through 150 %, 200 % and a step below 100 % back to 100 %.
    Window stepped;
    for (const int step : {150, 200, 80, 100}) stepped.window.setScaleStep(step);
    EXPECT_EQ(stepped.window.size(), QSize(1234, 786));
    EXPECT_EQ(stepped.window.shown().scale, 1.0);

    for (const Control& c : kControls) {
        const auto& widget = namedChild<QWidget>(stepped.window, c.name);
        EXPECT_EQ(widget.geometry(), c.layout) << c.name;
        // No font or style of its own: every control is as it was built
        // (the pictures keep the layout's font, which the application's,
        // following the step, must not reach).
        if (qobject_cast<const LayoutScaledWidget*>(&widget) == nullptr) {
            EXPECT_FALSE(widget.testAttribute(Qt::WA_SetFont)) << c.name;
        }
        EXPECT_FALSE(widget.testAttribute(Qt::WA_SetStyle)) << c.name;
        EXPECT_EQ(QFontInfo(widget.font()).pixelSize(), 11) << c.name;
    }
    for (const Label& l : kLabels) {
        const auto& label = namedChild<QLabel>(stepped.window, l.name);
        EXPECT_EQ(label.geometry(), namedChild<QLabel>(fresh.window, l.name).geometry()) << l.name;
        EXPECT_EQ(label.pos(), l.at) << l.name;
    }
    const QImage before = fresh.window.grab().toImage();
    const QImage after = stepped.window.grab().toImage();
    ASSERT_EQ(before.size(), QSize(1234, 786));
    EXPECT_TRUE(after == before) << "the window at 100 % differs from one never scaled";
}

TEST_F(ScaledWindowTest, AtAStepEveryControlStandsInProportionWithItsTextScaled)
{
    struct Case {
        int step;
        QSize window;
        int fontPixels;
        // By hand, each edge of the layout times the scale, rounded.
        QRect button1, edit2, chart1, diagram, panel;
        QPoint note;  // Label13
    };
    const std::array cases{
        Case{150,
             {1851, 1179},
             16,  // 16.5 rounded down
             {12, 98, 147, 37},
             {108, 552, 170, 32},  // 72, 368 to 185, 389: 277.5 and 583.5 round up
             {311, 218, 1426, 585},
             {311, 818, 1426, 255},  // 545 to 715: 817.5 and 1072.5
             {900, 8, 945, 202},     // 5 to 140: 7.5 and 210
             {68, 1085}},
        Case{200,
             {2468, 1572},
             22,
             {16, 130, 196, 50},
             {144, 736, 226, 42},
             {414, 290, 1902, 780},
             {414, 1090, 1902, 340},
             {1200, 10, 1260, 270},
             {90, 1446}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << " %");
        Window w(c.step);
        const MainWindow& window = w.window;
        const double s = c.step / 100.0;
        EXPECT_EQ(window.size(), c.window);
        EXPECT_EQ(window.shown().scale, s);
        EXPECT_EQ(window.shown().content, (PixelRect{0, 0, c.window.width(), c.window.height()}));

        EXPECT_EQ(namedChild<QWidget>(window, "Button1").geometry(), c.button1);
        EXPECT_EQ(namedChild<QWidget>(window, "Edit2").geometry(), c.edit2);
        EXPECT_EQ(namedChild<QWidget>(window, "Chart1").geometry(), c.chart1);
        EXPECT_EQ(namedChild<QWidget>(window, "AdvanceRecessionDiagram").geometry(), c.diagram);
        EXPECT_EQ(namedChild<QWidget>(window, "EvaluationPanel").geometry(), c.panel);
        EXPECT_EQ(namedChild<QWidget>(window, "Label13").pos(), c.note);

        for (const Control& control : kControls) {
            const auto& widget = namedChild<QWidget>(window, control.name);
            expectWithinAPixel(widget.geometry(), proportional(control.layout, s), control.name);
            if (const auto* picture = qobject_cast<const LayoutScaledWidget*>(&widget)) {
                // Laid out in the layout's pixels and font, drawn larger.
                EXPECT_EQ(picture->layoutSize(), control.layout.size()) << control.name;
                EXPECT_EQ(QFontInfo(widget.font()).pixelSize(), 11) << control.name;
            } else {
                EXPECT_EQ(QFontInfo(widget.font()).pixelSize(), c.fontPixels) << control.name;
            }
        }
        for (const Label& l : kLabels) {
            const auto& label = namedChild<QLabel>(window, l.name);
            const QPoint at(static_cast<int>(std::lround(l.at.x() * s)), static_cast<int>(std::lround(l.at.y() * s)));
            EXPECT_LE((label.pos() - at).manhattanLength(), 1) << l.name;
            EXPECT_EQ(QFontInfo(label.font()).pixelSize(), c.fontPixels) << l.name;
            // The caption is whole: the label is as wide as its text.
            EXPECT_GE(label.width(), label.sizeHint().width()) << l.name;
        }
        // The mode buttons' indicators grow with their text.
        const std::unique_ptr<QStyle> base(QStyleFactory::create(ScaledStyle::baseName()));
        const auto& sulco = namedChild<QRadioButton>(window, "RadioButton1");
        for (const QStyle::PixelMetric metric :
             {QStyle::PM_ExclusiveIndicatorWidth, QStyle::PM_ExclusiveIndicatorHeight}) {
            EXPECT_EQ(sulco.style()->pixelMetric(metric, nullptr, &sulco),
                      static_cast<int>(std::lround(base->pixelMetric(metric, nullptr, &sulco) * s)))
                << metric;
        }
    }
}

TEST_F(ScaledWindowTest, TheKeysStepTheScaleWhereverTheFocusIs)
{
    Window w;
    MainWindow& window = w.window;
    int chosen = 0;
    window.exportView().setFileChooser([&chosen](ExportView::Kind, const QString&) {
        ++chosen;
        return QString();
    });
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto& edit4 = namedChild<QLineEdit>(window, "Edit4");
    edit4.setFocus();

    struct Press {
        Qt::Key key;
        int step;
        QSize size;
    };
    const std::array presses{
        Press{Qt::Key_Plus, 110, {1357, 865}},  Press{Qt::Key_Plus, 125, {1543, 983}},
        Press{Qt::Key_Minus, 110, {1357, 865}}, Press{Qt::Key_0, 100, {1234, 786}},
        Press{Qt::Key_Equal, 110, {1357, 865}},  // Ctrl+= for Ctrl++ without the shift
        Press{Qt::Key_0, 100, {1234, 786}},     Press{Qt::Key_Minus, 90, {1111, 707}},
        Press{Qt::Key_Minus, 80, {987, 629}},   Press{Qt::Key_0, 100, {1234, 786}},
    };
    for (const Press& p : presses) {
        QTest::keyClick(&edit4, p.key, Qt::ControlModifier);
        EXPECT_EQ(window.scaleStep(), p.step) << p.key;
        EXPECT_EQ(window.size(), p.size) << p.key;
    }
    // The box kept its text and the focus; nothing was saved, nothing ran.
    EXPECT_EQ(edit4.text(), QStringLiteral("5,5"));
    EXPECT_TRUE(edit4.hasFocus());
    EXPECT_EQ(chosen, 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.timerEnabled());
    EXPECT_TRUE(w.reports.empty());

    // A maximised window is made normal at the step's size.
    window.showMaximized();
    ASSERT_TRUE(window.isMaximized());
    QTest::keyClick(&edit4, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_FALSE(window.isMaximized());
    EXPECT_EQ(window.scaleStep(), 110);
    EXPECT_EQ(window.size(), QSize(1357, 865));

    // The ends of the steps hold.
    window.setScaleStep(kScaleSteps.back());
    QTest::keyClick(&edit4, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(window.scaleStep(), kScaleSteps.back());
    window.setScaleStep(kScaleSteps.front());
    QTest::keyClick(&edit4, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(window.scaleStep(), kScaleSteps.front());
}

// On a laptop's 1366 x 768 (768 rows less a panel of 28), with a frame of
// 16 x 48 around the window: 90 % is the largest step whose window fits
// (707 + 48 = 755 rows; 100 % takes 786 + 48).
TEST_F(ScaledWindowTest, TheKeysNeverMakeTheWindowLargerThanTheScreenHolds)
{
    Window w;
    MainWindow& window = w.window;
    const QRect laptop(0, 28, 1366, 740);
    window.scaler().setAvailableArea([laptop] { return laptop; });
    auto& edit4 = namedChild<QLineEdit>(window, "Edit4");
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The offscreen platform frames no window: the frame is the window.
    window.move(300, 200);

    QTest::keyClick(&edit4, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(window.scaleStep(), 90);
    EXPECT_EQ(window.size(), QSize(1111, 707));
    // Moved up and left onto the screen, no further.
    EXPECT_EQ(window.frameGeometry().right(), laptop.right());
    EXPECT_EQ(window.frameGeometry().bottom(), laptop.bottom());
    QTest::keyClick(&edit4, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(window.scaleStep(), 90);
    QTest::keyClick(&edit4, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(window.scaleStep(), 80);
    EXPECT_TRUE(laptop.contains(window.frameGeometry()));
}

// The step reaches the other windows: the application's font (that of the
// smaller windows, the menus, the tooltips and the message boxes) and its
// style's sizes follow it, an open smaller window grows with it, and at
// 100 % everything is back as the program started.
TEST_F(ScaledWindowTest, TheOtherWindowsMenusAndBoxesTakeTheStep)
{
    Window w;
    MainWindow& window = w.window;
    QTest::mouseClick(&namedChild<QPushButton>(window, "InflowButton"), Qt::LeftButton);
    QWidget* inflowWindow = window.findChild<QWidget*>(QStringLiteral("InflowWindow"));
    ASSERT_NE(inflowWindow, nullptr);
    ASSERT_TRUE(inflowWindow->isVisible());
    // A dialog's window, which the window manager keeps above the main
    // window (a plain window is not transient for it on X11).
    EXPECT_EQ(inflowWindow->windowType(), Qt::Dialog);
    ASSERT_NE(inflowWindow->windowHandle(), nullptr);
    EXPECT_EQ(inflowWindow->windowHandle()->transientParent(), window.windowHandle());
    const QSize before = inflowWindow->size();

    // 11 pixels at 150 %: 16.5, rounded down as the main window's are.
    window.setScaleStep(150);
    EXPECT_EQ(QApplication::font().pixelSize(), 16);
    QMenu menu;
    EXPECT_EQ(QFontInfo(menu.font()).pixelSize(), 16);
    QMessageBox box;
    EXPECT_EQ(QFontInfo(box.font()).pixelSize(), 16);
    EXPECT_EQ(QFontInfo(QToolTip::font()).pixelSize(), 16);
    EXPECT_EQ(QFontInfo(namedChild<QWidget>(*inflowWindow, "FollowInflow").font()).pixelSize(), 16);
    // The check box's square and the boxes' frames at the step, as the
    // main window's controls have them.
    const auto* style = qobject_cast<const ScaledStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->scale(), 1.5);
    // The open window grows with it (to half as large again where its
    // screen takes it: this one of 800 x 800 does not).
    const QSize grown = inflowWindow->size();
    EXPECT_GT(grown.width(), before.width());
    EXPECT_GT(grown.height(), before.height());
    // The main window's pictures keep the font they are laid out in.
    EXPECT_EQ(QFontInfo(namedChild<QWidget>(window, "Chart1").font()).pixelSize(), 11);

    window.setScaleStep(100);
    EXPECT_EQ(QApplication::font().pixelSize(), 11);
    EXPECT_EQ(qobject_cast<const ScaledStyle*>(QApplication::style()), nullptr);
    EXPECT_LT(inflowWindow->width(), grown.width());
    EXPECT_LT(inflowWindow->height(), grown.height());
}

TEST_F(ScaledWindowTest, ALargerWindowShowsTheLayoutAsLargeAsItTakesCentred)
{
    struct Case {
        QSize window;
        double scale;
        QRect button1, chart1;
    };
    const std::array cases{
        // Wider than the layout: bands of 383 pixels left and right.
        Case{{2000, 786}, 1.0, {391, 65, 98, 25}, {590, 145, 951, 390}},
        // Taller: bands of 107 rows above and below.
        Case{{1234, 1000}, 1.0, {8, 172, 98, 25}, {207, 252, 951, 390}},
        // Maximised on 1080p: 1080 / 786 = 1.374..., 1696 columns wide
        // between bands of 112. Button1: 10.99, 89.31, 145.65 and 123.66.
        Case{{1920, 1080}, 1080.0 / 786, {123, 89, 135, 35}, {396, 199, 1307, 536}},
        // Smaller than its step: cut off, nothing moves.
        Case{{800, 500}, 1.0, {8, 65, 98, 25}, {207, 145, 951, 390}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width() << " x " << c.window.height());
        Window w;
        w.window.resize(c.window);
        EXPECT_EQ(w.window.scaleStep(), kUnscaledStep);
        EXPECT_DOUBLE_EQ(w.window.shown().scale, c.scale);
        EXPECT_EQ(namedChild<QWidget>(w.window, "Button1").geometry(), c.button1);
        EXPECT_EQ(namedChild<QWidget>(w.window, "Chart1").geometry(), c.chart1);
    }
}

// A drag of the mouse over the chart zooms or scrolls the same values at
// 200 % as the same drag, twice as long, at 100 %.
TEST_F(ScaledWindowTest, TheMouseZoomsAndScrollsTheSameMetresAtEveryScale)
{
    const auto send = [](QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), QPointF(w.mapToGlobal(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&w, &event);
    };
    const auto drag = [&](QWidget& w, Qt::MouseButton button, QPoint from, QPoint to) {
        send(w, QEvent::MouseButtonPress, from, button, button);
        send(w, QEvent::MouseMove, to, Qt::NoButton, button);
        send(w, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
    };
    struct Ranges {
        double bottomMin, bottomMax, leftMin, leftMax;
    };
    struct Case {
        const char* what;
        Qt::MouseButton button;
        QPoint from, to;  // on the chart at 100 %
    };
    const std::array cases{
        Case{"zoom onto a rectangle", Qt::LeftButton, {300, 100}, {500, 250}},
        Case{"zoom upward", Qt::LeftButton, {120, 300}, {640, 40}},
        Case{"scroll", Qt::RightButton, {400, 200}, {450, 230}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::array<Ranges, 3> ranges{};
        std::array<double, 3> scales{1.0, 2.0, 2.0};
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            Window w(scales[i] == 1.0 ? 100 : 200);
            auto& chart1 = namedChild<ChartWidget>(w.window, "Chart1");
            // At 200 % a layout pixel is two device pixels: either of them.
            const QPoint inPixel = i == 2 ? QPoint(1, 1) : QPoint(0, 0);
            drag(chart1, c.button, c.from * scales[i] + inPixel, c.to * scales[i] + inPixel);
            const Chart& chart = w.core.chart;
            ranges[i] = {chart.BottomAxis.Minimum(), chart.BottomAxis.Maximum(), chart.LeftAxis.Minimum(),
                         chart.LeftAxis.Maximum()};
            EXPECT_EQ(chart1.isZoomed(), true);
        }
        EXPECT_NE(ranges[0].bottomMax, 300.0);  // something changed
        for (std::size_t i = 1; i < ranges.size(); ++i) {
            EXPECT_EQ(ranges[i].bottomMin, ranges[0].bottomMin) << i;
            EXPECT_EQ(ranges[i].bottomMax, ranges[0].bottomMax) << i;
            EXPECT_EQ(ranges[i].leftMin, ranges[0].leftMin) << i;
            EXPECT_EQ(ranges[i].leftMax, ranges[0].leftMax) << i;
        }
    }
}

TEST_F(ScaledWindowTest, ThePanelsTooltipsFindTheirFigureAtEveryScale)
{
    Window w(200);
    // The panel shows figures from the first tick on.
    namedChild<QPushButton>(w.window, "Button1").click();
    w.window.timer().stop();
    w.window.runTick();
    auto& panel = namedChild<EvaluationPanelWidget>(w.window, "EvaluationPanel");
    (void)panel.grab();  // a paint lays the panel out
    const PanelRow& row = panel.panelGeometry().rows[2];
    const QPoint inLayout(row.area.left + row.area.width / 2, row.area.top + row.area.height / 2);
    QHelpEvent help(QEvent::ToolTip, inLayout * 2, panel.mapToGlobal(inLayout * 2));
    QApplication::sendEvent(&panel, &help);
    EXPECT_TRUE(QToolTip::text().startsWith(QString::fromUtf8(figureLabel(row.figure).data())))
        << QToolTip::text().toStdString();
    QToolTip::hideText();
}

// Drawn through the scale, the chart and the diagram are what the same
// painters draw on a screen of twice the pixel density: every text and line
// drawn at the size shown, none a picture made larger.
TEST_F(ScaledWindowTest, AtTwoHundredTheChartAndDiagramAreThoseOfADenserScreen)
{
    Window w(200);
    namedChild<QPushButton>(w.window, "Button1").click();
    w.window.timer().stop();
    for (int t = 0; t < 60; ++t) w.window.runTick();
    namedChild<QPushButton>(w.window, "KeepRunButton").click();  // the dashed fronts and the thin line
    for (int t = 0; t < 20; ++t) w.window.runTick();

    auto& chart1 = namedChild<ChartWidget>(w.window, "Chart1");
    auto& diagram = namedChild<DiagramWidget>(w.window, "AdvanceRecessionDiagram");
    const QImage shownChart = chart1.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage shownDiagram = diagram.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shownChart.size(), QSize(1902, 780));

    const auto dense = [](QSize layout) {
        QImage image(layout * 2, QImage::Format_RGB32);
        image.setDevicePixelRatio(2);
        image.fill(Qt::white);
        return image;
    };
    QImage chartImage = dense({951, 390});
    ChartPainter chartPainter;
    {
        QPainter p(&chartImage);
        p.setFont(chart1.font());
        chartPainter.paint(p, w.core.chart, {951, 390}, chart1.reference());
    }
    QImage diagramImage = dense({951, 170});
    {
        QPainter p(&diagramImage);
        p.setFont(diagram.font());
        DiagramPainter().paint(p, diagram.input(), chartPainter.layout().frame(), {951, 170});
    }
    chartImage.setDevicePixelRatio(1);
    diagramImage.setDevicePixelRatio(1);
    EXPECT_TRUE(shownChart == chartImage);
    EXPECT_TRUE(shownDiagram == diagramImage);
}

// The exports draw the lesson at its own size: the picture saved from a
// window at 200 % is the one saved at 100 %.
TEST_F(ScaledWindowTest, ThePictureSavedIsTheSameAtEveryScale)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::array<QImage, 2> pictures;
    std::array<double, 2> clocks{};
    const std::array<int, 2> steps{100, 200};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        Window w(steps[i]);
        namedChild<QPushButton>(w.window, "Button1").click();
        w.window.timer().stop();
        for (int t = 0; t < 60; ++t) w.window.runTick();
        const QString path = dir.filePath(QStringLiteral("window%1.png").arg(steps[i]));
        ASSERT_TRUE(w.window.exportView().writeTo(path, ExportFormat::Png));
        pictures[i] = QImage(path);
        clocks[i] = w.core.state.Clock;
    }
    ASSERT_FALSE(pictures[0].isNull());
    EXPECT_TRUE(pictures[1] == pictures[0]);
    EXPECT_EQ(clocks[1], clocks[0]);
    EXPECT_GT(clocks[0], 4.0);  // 60 ticks of 5 s
}

}  // namespace
}  // namespace tarvinel
