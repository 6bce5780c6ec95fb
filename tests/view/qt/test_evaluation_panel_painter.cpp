// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/qt/evaluation_panel_painter.hpp"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "core/number_format.hpp"

namespace tarvinel {
namespace {

EvaluationPanelContent content(bool final)
{
    EvaluationPanelContent c;
    c.current = {27.7729, 25.7647, 0.927692, 0.95362, 1.0, 1.0, 2.7729, 0.0998420, 0.0, 3.23875};
    c.final = final;
    c.kept = KeptFigures{c.current, true, "Faixa", 55.9};
    return c;
}

QImage render(EvaluationPanelPainter& painter, const EvaluationPanelContent& c, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter p(&image);
    painter.paint(p, c, size);
    return image;
}

// Whether some pixel of the box is of a clear hue: red well above green
// (the orange-brown of "parcial"), or green well above red (the green of
// "final").
bool hasHue(const QImage& image, PixelRect box, bool green)
{
    for (int y = box.top; y < box.bottom(); ++y)
        for (int x = box.left; x < box.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (green ? c.green() > c.red() + 60 : c.red() > c.green() + 60) return true;
        }
    return false;
}

TEST(EvaluationPanelPainter, CoversItsPictureAndColoursTheState)
{
    for (const bool final : {false, true}) {
        SCOPED_TRACE(final ? "final" : "parcial");
        EvaluationPanelPainter painter;
        const QImage image = render(painter, content(final), QSize(630, 135));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) ASSERT_NE(image.pixelColor(x, y), Qt::magenta) << x << ", " << y;
        EXPECT_EQ(image.pixelColor(0, 0), Qt::black);
        EXPECT_EQ(image.pixelColor(629, 134), Qt::black);
        EXPECT_EQ(image.pixelColor(2, 2), Qt::white);
        const EvaluationPanelGeometry& g = painter.geometry();
        EXPECT_EQ(g.status.text, final ? "final" : "parcial");
        EXPECT_TRUE(hasHue(image, g.status.box, final));
        EXPECT_FALSE(hasHue(image, g.status.box, !final));
    }
}

// In a panel too narrow for its labels, a label ends in an ellipsis inside
// its column: the gap before the values stays clear.
TEST(EvaluationPanelPainter, ALongLabelIsShortenedToItsColumn)
{
    EvaluationPanelPainter painter;
    const QImage image = render(painter, content(false), QSize(420, 135));
    const EvaluationPanelGeometry& g = painter.geometry();
    for (const PanelRow& row : g.rows) {
        SCOPED_TRACE(figureKey(row.figure));
        bool inked = false;
        for (int y = row.label.top; y < row.label.bottom(); ++y) {
            for (int x = row.label.left; x < row.label.right(); ++x) inked |= image.pixelColor(x, y) != Qt::white;
            for (int x = row.label.right() + 1; x < row.current.box.left; ++x)
                EXPECT_EQ(image.pixelColor(x, y), Qt::white) << x << ", " << y;
        }
        EXPECT_TRUE(inked);
    }
}

}  // namespace
}  // namespace tarvinel
