// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's scale, and every other window's with it.
//
// The main window is drawn in layout pixels and shown at a scale: the
// user's step (Ctrl++, Ctrl+-, Ctrl+0), or larger when the window is made
// larger than its step, as large as it fits, centred. Every control is
// placed through that scale, with the controls' font and the style's sizes
// scaled; the chart, the diagram and the panel are laid out at their layout
// size and drawn through it. At 100 % the window is the layout.
//
// The step scales the rest of the program too: the application's font and
// style follow it, so that the smaller windows, the menus, the tooltips and
// the message boxes are as large as the main window's controls, and the
// smaller windows open are resized in proportion. The keys never step past
// what the screen's available area holds.
#pragma once

#include <QFont>
#include <QObject>
#include <QRect>
#include <functional>
#include <optional>
#include <vector>

#include "view/core/window_scale.hpp"

class QWidget;

namespace tarvinel {

class ScaledStyle;

class WindowScaler final : public QObject {
    Q_OBJECT

public:
    // For `window`, whose controls are placed at their layout places
    // already (keepLayout takes them).
    explicit WindowScaler(QWidget& window);
    // The application's font and style back at 100 %.
    ~WindowScaler() override;
    WindowScaler(const WindowScaler&) = delete;
    WindowScaler& operator=(const WindowScaler&) = delete;

    // Takes every direct child's place as its place in the layout, and the
    // window's font as the controls' font at 100 %.
    void keepLayout();
    // Sets the step (kScaleSteps), gives the window the step's size (a
    // maximised window made normal again first) and the application the
    // step's font and style.
    void setStep(int percent);
    [[nodiscard]] int step() const noexcept { return step_; }
    // The scale the layout is shown at, and where it stands in the window.
    [[nodiscard]] const Letterbox& shown() const noexcept { return shown_; }
    // Places every control for the window's size and the step: on every
    // resize of the window.
    void place();

    // Ctrl++, Ctrl+- and Ctrl+0: the step above or below the scale shown,
    // and 100 %; the first and the last no larger than the screen takes,
    // the window then moved onto the screen where it stood past its edge.
    void stepUp();
    void stepDown();
    void reset();

    // The screen's area left by its panels (by default that of the
    // window's screen); none when it is not known.
    using AvailableArea = std::function<std::optional<QRect>()>;
    void setAvailableArea(AvailableArea area) { available_ = std::move(area); }

private:
    void stepWithinScreen(int wanted);
    void scaleApplication(double from, double to);

    QWidget& window_;
    struct Placed {
        QWidget* widget;
        QRect layout;
        bool label;  // as large as its caption at least, in the font of the scale
    };
    std::vector<Placed> placed_;
    QFont layoutFont_;       // the controls' font at 100 %
    QFont applicationFont_;  // the application's font at 100 %
    // The controls' style at a scale other than 1, owned here; none at 1,
    // where every control has the application's style as built.
    ScaledStyle* style_ = nullptr;
    int step_ = kUnscaledStep;
    Letterbox shown_{1, {0, 0, 0, 0}};
    AvailableArea available_;
};

}  // namespace tarvinel
