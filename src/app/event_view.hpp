// SPDX-License-Identifier: GPL-3.0-or-later
// The advance computed from the inflow, run in the main window.
//
// With "Avanço pela vazão" chosen in the inflow window, INICIAR computes the
// lesson's event with the zero-inertia engine off the window's thread (the
// window stays responsive meanwhile), then the window's timer animates it
// as the batch driver does (model/lesson/event_animation.hpp): every period
// moves the event's clock by v / 100 / 12 min. Each period the clock box
// shows the event's clock in whole minutes and the chart the snapshot at
// or before it: the water on the surface in mm, to scale, where the typed
// advance's run draws its surface bars, the infiltrated depth below the
// ground line and the required depth IRN. The time boxes show the event's
// Ti (the cut-off), Td (water gone from the head) and Tr (end of the
// recession). PARAR stops the animation, INICIAR goes on, NOVA SIMULAÇÃO
// forgets the event. An event that cannot be computed is reported with its
// reason in Portuguese.
//
// Nothing of this runs while "Avanço pelos parâmetros p e r" is chosen:
// then INICIAR, the timer and the chart are the typed advance's, as always.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <functional>
#include <string>

#include "model/lesson/event_animation.hpp"
#include "model/lesson/session.hpp"

namespace tarvinel {

class FormPort;

class EventView final : public QObject {
    Q_OBJECT

public:
    using ReasonReporter = std::function<void(const std::string& reason)>;
    // `session`, `form` and `chart` must outlive it; `report` shows a reason.
    EventView(Session& session, FormPort& form, Chart& chart, ReasonReporter report, QObject* parent);
    ~EventView() override;

    // Whether the lesson's engine is the computed event.
    [[nodiscard]] bool wanted() const;
    // Whether the timer's periods are the event's: an event is held or
    // being computed.
    [[nodiscard]] bool active() const noexcept { return animation_.active() || computing_; }
    [[nodiscard]] bool computing() const noexcept { return computing_; }

    // INICIAR, PARAR, NOVA SIMULAÇÃO and a period of the timer.
    void start();
    void stop();
    void reset();
    void tick();

    // Waits for the computation under way, if any, and takes its event.
    void waitForComputation();

    [[nodiscard]] const EventAnimation& animation() const noexcept { return animation_; }

signals:
    // The event was computed (or found impossible) and taken.
    void computed();
    // A snapshot of the event was shown.
    void frameShown();

private:
    void take();
    void showFrame();
    void showTimes();

    Session& session_;
    FormPort& form_;
    Chart& chart_;
    ReasonReporter report_;
    EventAnimation animation_;
    QFutureWatcher<EventRun>* watcher_ = nullptr;
    bool computing_ = false;
    bool runWhenComputed_ = false;  // PARAR during the computation holds the event stopped
};

}  // namespace tarvinel
