// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/evaluation_view.hpp"

#include <QPushButton>
#include <QString>
#include <QWidget>

#include "view/qt/chart_widget.hpp"
#include "view/qt/diagram_widget.hpp"
#include "view/qt/evaluation_panel_widget.hpp"

namespace tarvinel {

namespace {

const char* const kKeepCaption = "FIXAR PARA COMPARAR";
const char* const kClearCaption = "LIMPAR COMPARAÇÃO";
const char* const kKeepHint =
    "Fixa a irrigação mostrada para compará-la com a próxima: seu perfil em cinza no gráfico, suas frentes "
    "tracejadas no diagrama e seus números na segunda coluna da avaliação.";
const char* const kClearHint = "Remove a irrigação fixada do gráfico, do diagrama e da avaliação.";

}  // namespace

EvaluationView::EvaluationView(const SimulationCore& core, const FormPort& form, ChartWidget& chart, QWidget& window,
                               QWidget* lastTabStop)
    : QObject(&window), core_(core), form_(form), chart_(chart)
{
    diagram_ = new DiagramWidget(chart, &window);
    diagram_->setObjectName("AdvanceRecessionDiagram");
    diagram_->setGeometry(kDiagramPlace);
    diagram_->setAccessibleName(QStringLiteral("Diagrama de avanço e recessão"));

    panel_ = new EvaluationPanelWidget(&window);
    panel_->setObjectName("EvaluationPanel");
    panel_->setGeometry(kPanelPlace);

    keepButton_ = new QPushButton(&window);
    keepButton_->setObjectName("KeepRunButton");
    keepButton_->setGeometry(kKeepButtonPlace);
    connect(keepButton_, &QPushButton::clicked, this, &EvaluationView::toggleKept);
    if (lastTabStop != nullptr) QWidget::setTabOrder(lastTabStop, keepButton_);

    tracker_.afterReset();
    show();
}

void EvaluationView::tickRanThrough()
{
    tracker_.afterTick(core_.state, core_.chart, form_);
    show();
}

void EvaluationView::resetRanThrough()
{
    tracker_.afterReset();
    show();
}

void EvaluationView::toggleKept()
{
    if (tracker_.kept() != nullptr)
        tracker_.clearKept();
    else
        tracker_.keep();
    show();
}

void EvaluationView::show()
{
    const KeptRun* kept = tracker_.kept();
    panel_->setContent(panelContent(tracker_));
    diagram_->setInput(tracker_.diagram());

    chart_.setReference(kept != nullptr ? std::optional(chartReference(*kept)) : std::nullopt);

    keepButton_->setText(QString::fromUtf8(kept != nullptr ? kClearCaption : kKeepCaption));
    keepButton_->setToolTip(QString::fromUtf8(kept != nullptr ? kClearHint : kKeepHint));
    keepButton_->setEnabled(kept != nullptr || tracker_.canKeep());
}

}  // namespace tarvinel
