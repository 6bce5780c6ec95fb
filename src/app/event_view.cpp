// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/event_view.hpp"

#include <QtConcurrent/QtConcurrentRun>
#include <cmath>

#include "core/number_format.hpp"
#include "model/lesson/lesson_apply.hpp"
#include "model/parameters/form_port.hpp"
#include "model/run/chart.hpp"

namespace tarvinel {

EventView::EventView(Session& session, FormPort& form, Chart& chart, ReasonReporter report, QObject* parent)
    : QObject(parent), session_(session), form_(form), chart_(chart), report_(std::move(report))
{
    watcher_ = new QFutureWatcher<EventRun>(this);
    connect(watcher_, &QFutureWatcher<EventRun>::finished, this, &EventView::take);
}

EventView::~EventView()
{
    // The computation reads nothing of the window: it is waited for, not cut.
    watcher_->disconnect(this);
    watcher_->waitForFinished();
}

bool EventView::wanted() const { return EventAnimation::wanted(session_.management()); }

void EventView::start()
{
    if (computing_) {
        runWhenComputed_ = true;
        return;
    }
    if (animation_.active()) {
        // INICIAR after PARAR goes on from where it stopped.
        animation_.resume();
        form_.setTimerEnabled(animation_.running());
        return;
    }
    // The lesson as typed, copied: the computation reads nothing of the window.
    const EventLesson lesson =
        eventLessonOf(form_, session_.core().state.IrrigationMode, session_.inflow(), session_.management());
    const NumberFormat format = numberFormat();
    computing_ = true;
    runWhenComputed_ = true;
    watcher_->setFuture(QtConcurrent::run([lesson, format] { return runEvent(lesson, format); }));
}

void EventView::stop()
{
    runWhenComputed_ = false;
    animation_.stop();
}

void EventView::reset()
{
    if (computing_) {
        // The event under way is dropped when it comes.
        watcher_->disconnect(this);
        watcher_->waitForFinished();
        connect(watcher_, &QFutureWatcher<EventRun>::finished, this, &EventView::take);
        computing_ = false;
    }
    runWhenComputed_ = false;
    animation_.reset();
}

void EventView::waitForComputation()
{
    if (!computing_) return;
    watcher_->waitForFinished();
    take();
}

void EventView::take()
{
    if (!computing_) return;
    computing_ = false;
    EventRun run = watcher_->result();
    const bool ok = run.ok;
    const std::string reason = run.reason;
    animation_.start(std::move(run));
    if (!runWhenComputed_) animation_.stop();
    emit computed();
    if (!ok) {
        animation_.reset();
        form_.setTimerEnabled(false);
        report_(reason);
        return;
    }
    showTimes();
    showFrame();
    form_.setTimerEnabled(animation_.running());
}

void EventView::tick()
{
    if (!animation_.active()) return;
    animation_.tick(form_.text(kBoxV), numberFormat());
    showFrame();
    if (!animation_.running()) form_.setTimerEnabled(false);
}

void EventView::showTimes() { showEventTimes(*animation_.run(), form_); }

void EventView::showFrame()
{
    if (animation_.run() == nullptr) return;
    showEventClock(animation_, form_, chart_);
    emit frameShown();
}

}  // namespace tarvinel
