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

EvaluationView::EvaluationView(Session& session, ChartWidget& chart, QWidget& window, QWidget* lastTabStop)
    : QObject(&window), session_(session), chart_(chart)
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

    show();
}

void EvaluationView::toggleKept()
{
    if (tracker().kept() != nullptr)
        session_.clearKept();
    else
        session_.keep();
    show();
}

void EvaluationView::show()
{
    const EvaluationTracker& tracker = session_.evaluation();
    const KeptRun* kept = tracker.kept();
    panel_->setContent(panelContent(tracker));
    diagram_->setInput(tracker.diagram());

    chart_.setReference(kept != nullptr ? std::optional(chartReference(*kept)) : std::nullopt);

    keepButton_->setText(QString::fromUtf8(kept != nullptr ? kClearCaption : kKeepCaption));
    keepButton_->setToolTip(QString::fromUtf8(kept != nullptr ? kClearHint : kKeepHint));
    keepButton_->setEnabled(kept != nullptr || tracker.canKeep());
}

}  // namespace tarvinel

namespace tarvinel {

void EvaluationView::showEvent(const EventAnimation& animation)
{
    const EventRun* run = animation.run();
    if (run == nullptr || !run->ok) {
        show();
        return;
    }
    diagram_->setInput(eventDiagram(animation));
    panel_->setContent(eventPanelContent(animation));
}

}  // namespace tarvinel
