// SPDX-License-Identifier: GPL-3.0-or-later
// The window's evaluation of the irrigation, in the window's empty areas:
// the advance-recession diagram below the chart, the panel of figures at
// the top right, and a button below the parameter boxes that keeps the run
// shown for comparison ("FIXAR PARA COMPARAR") and clears it again
// ("LIMPAR COMPARAÇÃO"). While a run is kept, the chart draws its depth
// profile as a thin grey line, the diagram its fronts dashed in grey, and
// the panel its figures in a second column. Nothing is written anywhere.
//
// The session brings the evaluation up to date after every handler that
// ran through; the window then has it shown, and after a failing tick the
// diagram and the panel keep the last good tick's picture (the diagram
// still on the chart's current columns).
#pragma once

#include <QObject>
#include <QRect>

#include "view/core/evaluation_panel_layout.hpp"
#include "model/judging/evaluation_tracker.hpp"
#include "model/parameters/form_port.hpp"
#include "export/window_places.hpp"
#include "model/lesson/event_animation.hpp"
#include "model/lesson/session.hpp"

class QPushButton;
class QWidget;

namespace tarvinel {

class ChartWidget;
class DiagramWidget;
class EvaluationPanelWidget;

class EvaluationView final : public QObject {
    Q_OBJECT

public:
    // Where the additions stand in the window, clear of every control
    // of the layout and of the note at the bottom; an exported picture puts
    // them at the same places.
    static constexpr QRect kDiagramPlace = window_places::kDiagram;        // below the chart, on its columns
    static constexpr QRect kPanelPlace = window_places::kPanel;            // right of the output boxes, above the chart
    static constexpr QRect kKeepButtonPlace = window_places::kKeepButton;  // below the parameter boxes

    // Builds the additions as children of `window`, the button's tab stop
    // right after `lastTabStop`. `session` and `chart` must outlive it.
    EvaluationView(Session& session, ChartWidget& chart, QWidget& window, QWidget* lastTabStop);

    // Shows what the session's evaluation holds: the window calls it after
    // every handler that ran through and changes it -- a tick, the
    // start-up, "NOVA SIMULAÇÃO".
    void show();
    // Shows the event computed from the inflow instead: the diagram its
    // computed advance and recession and the opportunity time between them
    // up to the animation's clock, the panel the evaluation of its final
    // profile once the animation has reached its end (blank before).
    void showEvent(const EventAnimation& animation);
    // The button: keeps the run shown, or clears the kept one. While an
    // event computed from the inflow is shown, and no run of the typed
    // advance is kept, it keeps the event among the runs kept side by side
    // (under its default name), where it is drawn over the chart and the
    // diagram beside the next run of either way; `shelved` says so, or why
    // not.
    void toggleKept();

    [[nodiscard]] const EvaluationTracker& tracker() const noexcept { return session_.evaluation(); }
    [[nodiscard]] DiagramWidget& diagram() const noexcept { return *diagram_; }
    [[nodiscard]] EvaluationPanelWidget& panel() const noexcept { return *panel_; }
    [[nodiscard]] QPushButton& keepButton() const noexcept { return *keepButton_; }

signals:
    // An event was put on the shelf of kept runs (`problem` empty), or
    // could not be (`problem` says why, in Portuguese).
    void shelved(const QString& problem);

private:
    Session& session_;
    ChartWidget& chart_;
    DiagramWidget* diagram_ = nullptr;
    EvaluationPanelWidget* panel_ = nullptr;
    QPushButton* keepButton_ = nullptr;
    // The computed event the panel and the diagram show, or none.
    const EventAnimation* shownEvent_ = nullptr;
};

}  // namespace tarvinel
