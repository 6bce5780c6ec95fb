// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/secondary_window.hpp"

#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include "view/core/window_scale.hpp"

namespace tarvinel {

namespace {

double scale_ = 1;

constexpr const char* kPlacedProperty = "tarvinelPlaced";

PixelRect pixelRect(const QRect& r) { return {r.left(), r.top(), r.width(), r.height()}; }

// The corner of the main window right of its column of controls and below
// its buttons: its chart's.
QPoint clearCorner(const QWidget& main)
{
    if (const auto* chart = main.findChild<const QWidget*>(QStringLiteral("Chart1")))
        return chart->mapToGlobal(QPoint(0, 0));
    return main.mapToGlobal(QPoint(main.width() / 2, main.height() / 4));
}

// Whether `frame` covers part of the main window left of or above `corner`.
bool coversControls(const QRect& frame, const QWidget& main, const QPoint& corner)
{
    if (!main.isVisible()) return false;
    const QRect mainFrame = main.frameGeometry();
    const QRect left(mainFrame.left(), mainFrame.top(), corner.x() - mainFrame.left(), mainFrame.height());
    const QRect above(mainFrame.left(), mainFrame.top(), mainFrame.width(), corner.y() - mainFrame.top());
    return frame.intersects(left) || frame.intersects(above);
}

}  // namespace

void showBeside(QWidget& window, const QWidget& main)
{
    if (!window.isVisible()) {
        const QPoint corner = clearCorner(main);
        // The frame the window will have: its size, and the frame it had
        // or the main window has.
        if (!window.testAttribute(Qt::WA_WState_Created) && !window.testAttribute(Qt::WA_Resized)) window.adjustSize();
        QSize margins = window.frameGeometry().size() - window.size();
        if (margins.isEmpty()) margins = main.frameGeometry().size() - main.size();
        const QRect frame(window.frameGeometry().topLeft(), window.size() + margins);
        const QScreen* screen = main.screen();
        if (screen != nullptr && (!window.property(kPlacedProperty).toBool() || coversControls(frame, main, corner))) {
            const PixelPoint place =
                besideMainWindow(pixelRect(screen->availableGeometry()), pixelRect(main.frameGeometry()),
                                 {corner.x(), corner.y()}, {frame.width(), frame.height()});
            window.move(place.x, place.y);
            window.setProperty(kPlacedProperty, true);
        }
    }
    window.show();
    window.raise();
    window.activateWindow();
}

double programScale() noexcept { return scale_; }

void setProgramScale(double scale) noexcept { scale_ = scale; }

}  // namespace tarvinel
