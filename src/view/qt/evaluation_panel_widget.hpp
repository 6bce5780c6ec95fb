// SPDX-License-Identifier: GPL-3.0-or-later
// The evaluation panel in the window: the panel's painter on a widget, and
// a tooltip on each figure that names it in full and says in a sentence
// what it tells. Shown larger than it is laid out, the mouse's position is
// read in the layout's pixels.
#pragma once

#include "view/core/evaluation_panel_layout.hpp"
#include "view/qt/evaluation_panel_painter.hpp"
#include "view/qt/layout_scaled_widget.hpp"

namespace tarvinel {

class EvaluationPanelWidget : public LayoutScaledWidget {
    Q_OBJECT

public:
    explicit EvaluationPanelWidget(QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override { return {630, 135}; }

    void setContent(const EvaluationPanelContent& content);
    [[nodiscard]] const EvaluationPanelContent& content() const noexcept { return content_; }
    // The layout of the last paint.
    [[nodiscard]] const EvaluationPanelGeometry& panelGeometry() const noexcept { return painter_.geometry(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    EvaluationPanelContent content_;
    EvaluationPanelPainter painter_;
};

}  // namespace tarvinel
