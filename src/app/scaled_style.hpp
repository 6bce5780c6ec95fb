// SPDX-License-Identifier: GPL-3.0-or-later
// The application's style with its sizes at the window's scale: the mode
// buttons' round indicator, the space beside it, the frames of the boxes
// and the margins of the buttons grow with the controls' font, so that a
// scaled window is the layout made larger, not larger texts in small
// frames. Everything else is the application style's own.
#pragma once

#include <QProxyStyle>

namespace tarvinel {

class ScaledStyle final : public QProxyStyle {
    Q_OBJECT

public:
    // Over the application's style, with its sizes multiplied by `scale`.
    ScaledStyle(double scale, QObject* parent);

    [[nodiscard]] double scale() const noexcept { return scale_; }
    [[nodiscard]] int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                                  const QWidget* widget = nullptr) const override;

private:
    double scale_;
};

}  // namespace tarvinel
