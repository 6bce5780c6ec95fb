// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/qt/evaluation_panel_widget.hpp"
#include "view/qt/qt_convert.hpp"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QString>
#include <QToolTip>

namespace tarvinel {

EvaluationPanelWidget::EvaluationPanelWidget(QWidget* parent) : LayoutScaledWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Avaliação da irrigação"));
}

void EvaluationPanelWidget::setContent(const EvaluationPanelContent& content)
{
    content_ = content;
    update();
}

bool EvaluationPanelWidget::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QPoint at = toLayout(help->pos());
        if (const auto figure = panelGeometry().figureAt(at.x(), at.y())) {
            QToolTip::showText(
                help->globalPos(),
                toQString(figureLabel(*figure)) + QStringLiteral(": ") + toQString(figureExplanation(*figure)), this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void EvaluationPanelWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    scalePainter(p);
    painter_.paint(p, content_, layoutSize());
}

}  // namespace tarvinel
