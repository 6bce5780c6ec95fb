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
const char* const kKeepEventHint =
    "Guarda o evento calculado pela vazão entre as execuções guardadas (EXECUÇÕES GUARDADAS…): seu perfil e suas "
    "frentes ficam no gráfico e no diagrama para compará-lo com a próxima irrigação, pela vazão ou por p e r.";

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
    if (shownEvent_ != nullptr && tracker().kept() == nullptr) {
        emit shelved(QString::fromStdString(session_.shelveCurrent({})));
        return;
    }
    if (tracker().kept() != nullptr)
        session_.clearKept();
    else
        session_.keep();
    if (shownEvent_ != nullptr)
        showEvent(*shownEvent_);
    else
        show();
}

void EvaluationView::show()
{
    shownEvent_ = nullptr;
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
    // A run of the typed advance kept for comparison stays beside the event.
    DiagramInput input = eventDiagram(animation);
    input.kept = tracker().diagram().kept;
    diagram_->setInput(input);
    shownEvent_ = &animation;
    const bool kept = tracker().kept() != nullptr;
    keepButton_->setText(QString::fromUtf8(kept ? kClearCaption : kKeepCaption));
    keepButton_->setToolTip(QString::fromUtf8(kept ? kClearHint : kKeepEventHint));
    keepButton_->setEnabled(true);
    panel_->setContent(eventPanelContent(animation, tracker()));
}

}  // namespace tarvinel
