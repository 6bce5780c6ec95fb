// SPDX-License-Identifier: GPL-3.0-or-later
// The application's style with its sizes at the window's scale: the mode
// buttons' round indicator and the check boxes' square, the space beside
// them, the frames of the boxes and the margins of the buttons grow with
// the controls' font, so that a scaled window is the layout made larger,
// not larger texts in small frames. Everything else is the application
// style's own.
#pragma once

#include <QProxyStyle>

namespace tarvinel {

class ScaledStyle final : public QProxyStyle {
    Q_OBJECT

public:
    // Over the application's style, with its sizes multiplied by `scale`.
    ScaledStyle(double scale, QObject* parent);

    [[nodiscard]] double scale() const noexcept { return scale_; }
    // The name of the style the program started with, over which every
    // scaled style is made (the application's style may be a scaled one).
    [[nodiscard]] static QString baseName();
    [[nodiscard]] int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                                  const QWidget* widget = nullptr) const override;

private:
    double scale_;
};

}  // namespace tarvinel
