// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/qt/diagram_painter.hpp"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <vector>

#include "model/run/chart.hpp"
#include "view/qt/chart_painter.hpp"
#include "view/core/chart_reference.hpp"
#include "view/core/diagram_look.hpp"

// Colours in failure messages.
void PrintTo(const QColor& c, std::ostream* os)
{
    *os << "RGB(" << c.red() << ", " << c.green() << ", " << c.blue() << ")";
}

namespace tarvinel {
namespace {

constexpr QSize kChartSize{951, 390};
constexpr QSize kDiagramSize{951, 170};
constexpr IrrigationFronts kFurrow{29, 0.87, 80, 1.5, 300, 47.5035, 51.2535, 53.6672};

QColor colour(Rgb c) { return QColor(c.r, c.g, c.b); }
const QColor kAdvance = colour(diagram_look::kAdvance);
const QColor kRecession = colour(diagram_look::kRecession);
const QColor kWater = colour(diagram_look::kWater);
const QColor kClock = colour(diagram_look::kClock);
const QColor kGrey = colour(diagram_look::kReference);

void setAxesForRun(Chart& chart)
{
    chart.BottomAxis.setMaximum(300);
    chart.LeftAxis.setMinimum(-50);
    chart.BottomAxis.setPositionPercent(100 - 500.0 / 55);
}

// A default run's chart at the end: the depth profile and the required depth.
void fillChart(Chart& chart)
{
    setAxesForRun(chart);
    for (int s = 1; s <= 301; ++s) chart.Series2.AddXY(s, -30 + 0.0164 * s);
    chart.Series3.AddXY(0, -25);
    chart.Series3.AddXY(300, -25);
    chart.Series4.AddXY(-3, 3.8);
}

QImage render(ChartPainter& painter, const Chart& chart, const ChartReference* reference = nullptr)
{
    QImage image(kChartSize, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter p(&image);
    painter.paint(p, chart, kChartSize, reference);
    return image;
}

QImage renderDiagram(DiagramPainter& painter, const DiagramInput& input, const ChartFrame& frame)
{
    QImage image(kDiagramSize, QImage::Format_RGB32);
    image.fill(Qt::magenta);  // whatever the diagram leaves unpainted shows
    QPainter p(&image);
    painter.paint(p, input, frame, kDiagramSize);
    return image;
}

DiagramInput inputAt(double clock)
{
    DiagramInput in;
    in.valid = true;
    in.run = kFurrow;
    in.Clock = clock;
    return in;
}

// The rows of a column from `top` to `bottom` (included) that have a colour.
std::vector<int> rowsOf(const QImage& image, int column, const QColor& c, int top, int bottom)
{
    std::vector<int> rows;
    for (int y = std::max(top, 0); y <= std::min(bottom, image.height() - 1); ++y)
        if (image.pixelColor(column, y) == c) rows.push_back(y);
    return rows;
}

class DiagramPainting : public ::testing::Test {
protected:
    void SetUp() override
    {
        fillChart(chart);
        chartImage = render(chartPainter, chart);
    }
    const ChartFrame& frame() const { return chartPainter.layout().frame(); }

    Chart chart;
    ChartPainter chartPainter;
    QImage chartImage;
    DiagramPainter painter;
};

TEST_F(DiagramPainting, FindsTheFrontsTheWaterAndTheClockWhereTheLayoutPutsThem)
{
    const QImage image = renderDiagram(painter, inputAt(30), frame());
    const DiagramGeometry& g = painter.layout().geometry();
    const AxisMapping& x = frame().x;

    // White inside a thin border, black axes.
    EXPECT_EQ(image.pixelColor(0, 0), Qt::black);
    EXPECT_EQ(image.pixelColor(950, 169), Qt::black);
    EXPECT_EQ(image.pixelColor(g.plot.right() - 3, g.plot.top + 2), Qt::white);
    EXPECT_EQ(image.pixelColor(g.plot.left, g.plot.top + 30), Qt::black);
    EXPECT_EQ(image.pixelColor(x.pixel(205), g.plot.bottom()), Qt::black);

    // The clock at 30 min: a purple line two pixels thick across the plot.
    ASSERT_TRUE(g.clockRow);
    const int clockRow = *g.clockRow;
    const int top = g.plot.top - 1, bottom = g.plot.bottom();
    for (const double station : {10.0, 150.0, 290.0}) {
        const int column = x.pixel(station);
        SCOPED_TRACE(::testing::Message() << "station " << station);
        EXPECT_EQ(rowsOf(image, column, kClock, top, bottom), (std::vector<int>{clockRow, clockRow + 1}));
    }

    // The fronts, two pixels thick, in the chart's column of a station at
    // the time the front reaches it: blue for the advance, orange for the
    // recession (from Td at the head up to Tr at the tail).
    for (const double station : {0.0, 50.0, 150.0, 250.0, 300.0}) {
        SCOPED_TRACE(::testing::Message() << "station " << station);
        const int column = x.pixel(station);
        const double at = std::clamp(x.value(column), 0.0, 300.0);
        const int advance = g.t.pixel(*advanceArrival(kFurrow, at));
        const std::vector<int> blue = rowsOf(image, column, kAdvance, top, bottom);
        ASSERT_FALSE(blue.empty());
        EXPECT_LE(blue.front(), advance);
        EXPECT_GE(blue.back(), advance);
        EXPECT_LE(blue.back() - blue.front(), 2);
        const int recession = g.t.pixel(*recessionArrival(kFurrow, at));
        const std::vector<int> orange = rowsOf(image, column, kRecession, top, bottom);
        ASSERT_FALSE(orange.empty());
        EXPECT_NEAR(orange.front(), recession, 1);
        EXPECT_LE(orange.back() - orange.front(), 3);
    }

    // Water from the advance up to the clock, none above the clock.
    for (const double station : {100.0, 200.0, 299.0}) {
        SCOPED_TRACE(::testing::Message() << "station " << station);
        const int column = x.pixel(station);
        const int advance = g.t.pixel(*advanceArrival(kFurrow, x.value(column)));
        const std::vector<int> water = rowsOf(image, column, kWater, top, bottom);
        ASSERT_FALSE(water.empty());
        EXPECT_EQ(water.front(), clockRow + 2);  // just below the clock line
        EXPECT_GE(water.back(), advance - 2);    // down to the advance front
        EXPECT_LT(water.back(), advance);
        EXPECT_EQ(image.pixelColor(column, clockRow - 3), Qt::white);
    }
}

TEST_F(DiagramPainting, TheClockLineClimbsWithTheClock)
{
    const int column = frame().x.pixel(280);
    std::optional<int> previous;
    for (const double clock : {0.5, 10.0, 25.0, 40.0, 53.0}) {
        const QImage image = renderDiagram(painter, inputAt(clock), frame());
        const DiagramGeometry& g = painter.layout().geometry();
        const std::vector<int> rows = rowsOf(image, column, kClock, g.plot.top - 1, g.plot.bottom() + 1);
        ASSERT_EQ(rows.size(), 2U) << "clock " << clock;
        EXPECT_EQ(rows.front(), g.clockRow);
        if (previous) {
            EXPECT_LT(rows.front(), *previous);
        }
        previous = rows.front();
    }
}

TEST_F(DiagramPainting, AKeptRunIsDashedGreyAndTheCurrentOneStaysAsItWas)
{
    DiagramInput in = inputAt(30);
    const QImage plain = renderDiagram(painter, in, frame());
    IrrigationFronts slower = kFurrow;
    slower.p = 14;
    slower.r = 0.8;
    in.kept = slower;
    const QImage withKept = renderDiagram(painter, in, frame());
    const DiagramGeometry& g = painter.layout().geometry();

    // Along the kept advance, grey pixels with gaps between the dashes.
    int grey = 0, columns = 0;
    for (int column = g.plot.left + 3; column < g.plot.right(); ++column) {
        const std::optional<int> row = g.keptAdvance.rowAt(column);
        ASSERT_TRUE(row) << "column " << column;
        if (*row < g.plot.top || *row >= g.plot.bottom() - 1) continue;
        ++columns;
        bool found = false;
        for (int dy = -1; dy <= 1; ++dy) found = found || withKept.pixelColor(column, *row + dy) == kGrey;
        grey += found;
    }
    EXPECT_GT(columns, 500);
    EXPECT_GT(grey, columns / 2);
    EXPECT_LT(grey, columns * 9 / 10);
    const int c = frame().x.pixel(150);
    EXPECT_EQ(rowsOf(plain, c, kGrey, 0, 169).size(), 0U);
    // The current run's advance is where it was.
    EXPECT_EQ(rowsOf(withKept, c, kAdvance, g.plot.top, g.plot.bottom()),
              rowsOf(plain, c, kAdvance, g.plot.top, g.plot.bottom()));
}

TEST_F(DiagramPainting, BeforeAnyGoodTickOnlyTheFrameIsDrawn)
{
    const QImage image = renderDiagram(painter, DiagramInput{}, frame());
    const DiagramGeometry& g = painter.layout().geometry();
    int coloured = 0;
    for (int y = g.plot.top; y < g.plot.bottom(); ++y)
        for (int x = g.plot.left + 1; x <= g.plot.right(); ++x) coloured += image.pixelColor(x, y) != Qt::white;
    EXPECT_EQ(coloured, 0);
    EXPECT_EQ(image.pixelColor(0, 0), Qt::black);
}

// --- The kept run over the chart --------------------------------------------------

TEST_F(DiagramPainting, AKeptProfileIsAThinGreyLineOverTheChartWithAFifthLegendEntry)
{
    std::vector<ChartPoint> kept;
    for (int s = 1; s <= 301; ++s) kept.push_back({static_cast<double>(s), -20 + 0.01 * s});
    const ChartReference reference{kept, true};

    ChartPainter overlaid;
    const QImage image = render(overlaid, chart, &reference);
    const ChartFrame& f = overlaid.layout().frame();
    const ChartFrame& plain = frame();

    // The chart itself is laid out exactly as without the overlay.
    EXPECT_EQ(f.plot, plain.plot);
    ASSERT_EQ(f.legend.size(), 4U);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(f.legend[i].symbol, plain.legend[i].symbol);
        EXPECT_EQ(f.legend[i].text, plain.legend[i].text);
    }
    // A fifth entry after the four, inside a wider box.
    const ReferenceGeometry& r = overlaid.referenceGeometry();
    EXPECT_GT(r.symbol.left, f.legend.back().text.right());
    EXPECT_EQ(r.symbol.top, f.legend.back().symbol.top);
    EXPECT_EQ(r.legendBox.left, plain.legendBox.left);
    EXPECT_GT(r.legendBox.right(), r.text.right());
    EXPECT_GT(rowsOf(image, r.symbol.left + 5, kGrey, r.legendBox.top, r.legendBox.bottom()).size(), 0U);

    // One pixel thick, at the kept depth, over the chart's white.
    for (const double station : {50.0, 150.0, 250.0}) {
        const int column = f.x.pixel(station);
        const int row = f.y.pixel(-20 + 0.01 * station);
        EXPECT_EQ(rowsOf(image, column, kGrey, f.clip.top, f.clip.bottom()), std::vector<int>{row})
            << "station " << station;
    }
    // Everything outside the overlay's pixels is the chart as it was.
    int differing = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool overlay = image.pixelColor(x, y) == kGrey || plain.legendBox.contains(x, y) ||
                                 r.legendBox.contains(x, y) || (x == r.legendBox.right() - 1);
            differing += !overlay && image.pixelColor(x, y) != chartImage.pixelColor(x, y);
        }
    EXPECT_EQ(differing, 0);

    // Without a reference the same painter draws the chart as before.
    EXPECT_EQ(render(overlaid, chart), chartImage);
}

}  // namespace
}  // namespace tarvinel

namespace tarvinel {
namespace {

// On a screen scaled by 2 a kept run's dashed front is still one band, two
// layout pixels (four device pixels) thick, not two thin lines with a gap.
TEST_F(DiagramPainting, AKeptFrontIsOneBandOnAScaledScreen)
{
    DiagramInput in = inputAt(30);
    IrrigationFronts kept = kFurrow;
    kept.Td = 20;  // a recession of its own, well below the current one
    kept.Tr = 22.4;
    in.kept = kept;
    QImage image(kDiagramSize * 2, QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        painter.paint(p, in, frame(), kDiagramSize);
    }
    const DiagramGeometry& g = painter.layout().geometry();
    const int top = 2 * g.t.pixel(kept.Tr) - 8;
    const int bottom = 2 * g.t.pixel(kept.Td) + 8;
    int dashedColumns = 0;
    int bands = 0;
    for (int column = 2 * g.plot.left + 4; column < 2 * g.plot.right() - 4; ++column) {
        const std::vector<int> rows = rowsOf(image, column, kGrey, top, bottom);
        if (rows.empty()) continue;
        ++dashedColumns;
        // One run of rows, at least the band's thickness.
        bands += rows.back() - rows.front() + 1 == static_cast<int>(rows.size()) && rows.size() >= 4;
    }
    EXPECT_GT(dashedColumns, 500);  // dashes along the run, with gaps between them
    // All but a few columns, where a dash ends on a step of the curve.
    EXPECT_GE(bands, dashedColumns - 4);
}

}  // namespace
}  // namespace tarvinel
