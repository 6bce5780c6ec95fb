// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_scaler.hpp"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QStyleFactory>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <memory>

#include "app/scaled_style.hpp"
#include "app/secondary_window.hpp"
#include "export/window_places.hpp"
#include "view/qt/layout_scaled_widget.hpp"

namespace tarvinel {

namespace {

constexpr PixelSize kLayoutSize{window_places::kLayout.width(), window_places::kLayout.height()};

// `font` at `scale`, in whole pixels as at 100 % when it is sized in pixels.
QFont scaledFont(const QFont& font, double scale)
{
    QFont scaled = font;
    if (font.pixelSize() > 0)
        scaled.setPixelSize(scaledFontPixels(font.pixelSize(), scale));
    else
        scaled.setPointSizeF(font.pointSizeF() * scale);
    return scaled;
}

}  // namespace

WindowScaler::WindowScaler(QWidget& window) : QObject(&window), window_(window), applicationFont_(QApplication::font())
{
    (void)ScaledStyle::baseName();  // the style as the program started
}

WindowScaler::~WindowScaler()
{
    if (step_ != kUnscaledStep) scaleApplication(step_ / 100.0, 1.0);
}

void WindowScaler::keepLayout()
{
    layoutFont_ = window_.font();
    placed_.clear();
    for (QWidget* child : window_.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow()) continue;
        placed_.push_back({child, child->geometry(), qobject_cast<QLabel*>(child) != nullptr});
        // The chart, the diagram and the panel are laid out at their size
        // in the layout, in the layout's font, whatever size they are shown
        // at: a font of their own, which the application's, following the
        // step, does not reach.
        if (auto* picture = qobject_cast<LayoutScaledWidget*>(child)) {
            picture->setLayoutSize(child->size());
            QFont own = layoutFont_;
            own.setResolveMask(QFont::AllPropertiesResolved);
            picture->setFont(own);
        }
    }
    shown_ = letterbox({window_.width(), window_.height()}, kLayoutSize, step_ / 100.0);
}

void WindowScaler::setStep(int percent)
{
    const int before = step_;
    step_ = percent;
    if (window_.isMaximized() || window_.isFullScreen()) window_.showNormal();
    const PixelSize size = scaledSize(kLayoutSize, step_ / 100.0);
    window_.resize(size.width, size.height);
    // A window of that size already, or one not shown yet, has no resize
    // event to come.
    place();
    scaleApplication(before / 100.0, step_ / 100.0);
}

void WindowScaler::place()
{
    const Letterbox box = letterbox({window_.width(), window_.height()}, kLayoutSize, step_ / 100.0);
    if (box == shown_) return;
    shown_ = box;
    const double s = box.scale;
    // The controls' font at the scale, in whole pixels as at 100 %; at
    // 100 % none of its own, so that every control is what it was built as.
    const QFont scaled = scaledFont(layoutFont_, s);
    const bool unscaled = s == 1.0;
    // The old style goes once no control uses it any more.
    const std::unique_ptr<ScaledStyle> old(style_);
    style_ = unscaled ? nullptr : new ScaledStyle(s, this);
    for (const Placed& p : placed_) {
        if (qobject_cast<LayoutScaledWidget*>(p.widget) == nullptr) {
            p.widget->setStyle(style_);
            p.widget->setFont(unscaled ? QFont() : scaled);
        }
        const PixelRect r = scaledRect({p.layout.left(), p.layout.top(), p.layout.width(), p.layout.height()}, s);
        QRect place(r.left + box.content.left, r.top + box.content.top, r.width, r.height);
        // A caption takes what its font takes, which whole pixels of the
        // font may make a pixel or two more than its place scaled.
        if (p.label) place.setSize(place.size().expandedTo(p.widget->sizeHint()));
        p.widget->setGeometry(place);
    }
}

void WindowScaler::stepUp() { stepWithinScreen(stepAbove(shown_.scale)); }

void WindowScaler::stepDown() { stepWithinScreen(stepBelow(shown_.scale)); }

void WindowScaler::reset() { stepWithinScreen(kUnscaledStep); }

void WindowScaler::stepWithinScreen(int wanted)
{
    std::optional<QRect> area;
    if (available_) {
        area = available_();
    } else if (const QScreen* screen = window_.screen()) {
        area = screen->availableGeometry();
    }
    if (!area || area->isEmpty()) {
        setStep(wanted);
        return;
    }
    // The frame the window manager put around the window, or, before it
    // did, what most take.
    QSize frame = window_.frameGeometry().size() - window_.size();
    if (!window_.isVisible()) frame = window_places::kFrameAllowance;
    setStep(stepWithin(wanted, {area->width(), area->height()}, kLayoutSize, {frame.width(), frame.height()}));
    // Onto the screen, where the larger window now reaches past its edge.
    const QRect framed = window_.frameGeometry();
    const int x = std::max(area->left(), std::min(framed.left(), area->left() + area->width() - framed.width()));
    const int y = std::max(area->top(), std::min(framed.top(), area->top() + area->height() - framed.height()));
    if (x != framed.left() || y != framed.top()) window_.move(x, y);
}

void WindowScaler::scaleApplication(double from, double to)
{
    if (from == to) return;
    setProgramScale(to);
    QApplication::setFont(scaledFont(applicationFont_, to));
    if (to == 1.0)
        QApplication::setStyle(QStyleFactory::create(ScaledStyle::baseName()));
    else
        QApplication::setStyle(new ScaledStyle(to, nullptr));
    // The windows of the main window (the smaller windows, their menus and
    // dialogs) take their font from their parent window, which each may
    // have heard of the application's before its parent did: each takes it
    // again, parents first.
    std::vector<std::pair<int, QWidget*>> owned;
    for (QWidget* other : QApplication::topLevelWidgets()) {
        int depth = 0;
        bool ours = false;
        for (const QWidget* up = other->parentWidget(); up != nullptr && !ours; up = up->parentWidget()) {
            ++depth;
            ours = up == &window_;
        }
        if (ours) owned.emplace_back(depth, other);
    }
    std::sort(owned.begin(), owned.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const double ratio = to / from;
    for (const auto& [depth, other] : owned) {
        if (!other->testAttribute(Qt::WA_SetFont)) other->setFont(QFont());
        // An open smaller window grows or shrinks with the step, to what
        // its contents take at least, and no larger than its screen.
        const Qt::WindowType type = other->windowType();
        if (!other->isVisible() || (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool)) continue;
        if (QLayout* layout = other->layout()) layout->activate();
        QSize size(static_cast<int>(std::lround(other->width() * ratio)),
                   static_cast<int>(std::lround(other->height() * ratio)));
        size = size.expandedTo(other->minimumSizeHint());
        if (const QScreen* screen = other->screen()) size = size.boundedTo(screen->availableGeometry().size());
        other->resize(size);
    }
}

}  // namespace tarvinel
