// SPDX-License-Identifier: GPL-3.0-or-later
// A widget that draws a picture laid out in layout pixels -- the chart, the
// diagram, the evaluation panel -- and shows it at whatever size the window
// gives it. The picture is laid out at the layout size, in the layout's
// font, and drawn through a scale of the painter, so that its texts and
// lines are drawn at the size shown, as sharp as at the layout size; the
// mouse's positions go back through the same scale. Without a layout size
// of its own, the layout size is the widget's size and nothing is scaled.
#pragma once

#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QWidget>

class QPainter;

namespace tarvinel {

class LayoutScaledWidget : public QWidget {
    Q_OBJECT

public:
    explicit LayoutScaledWidget(QWidget* parent = nullptr) : QWidget(parent) {}

    // The size the picture is laid out at; an invalid size, the default,
    // lays it out at the widget's own size.
    void setLayoutSize(QSize size);
    [[nodiscard]] QSize layoutSize() const;
    // Whether the picture is shown at another size than it is laid out at.
    [[nodiscard]] bool isScaled() const { return layoutSize() != size(); }
    // A position on the widget as a pixel of the layout: the mouse's.
    [[nodiscard]] QPoint toLayout(QPointF widgetPosition) const;

protected:
    // Scales `painter` from the layout onto the widget, when they differ:
    // by the widget's width over the layout's across and its height over
    // the layout's down, so that the picture covers the widget exactly
    // whatever the rounding of its edges.
    void scalePainter(QPainter& painter) const;
    // The layout size has changed: the picture is to be laid out afresh.
    virtual void layoutSizeChanged() {}

private:
    QSize layoutSize_;
};

}  // namespace tarvinel
