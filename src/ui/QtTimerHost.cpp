/*
 * Keeps one QTimer per id on the object's thread, with running_ as a lock-guarded mirror that any
 * thread can query. Start and Kill update the mirror at once, then run StartHere or KillHere
 * either directly or as queued calls.
 */
#include "ui/QtTimerHost.h"

#include <QThread>
#include <QTimer>

namespace qorw {

QtTimerHost::QtTimerHost(Handler handler, QObject* parent) : QObject(parent), handler_(std::move(handler)) {}

QtTimerHost::~QtTimerHost() = default;

void QtTimerHost::Start(int id, uint32_t intervalMs) {
    {
        std::lock_guard lock(mutex_);
        // This is set before the queued start runs, so IsRunning is true as soon as Start returns.
        running_[id] = true;
    }
    if (QThread::currentThread() == thread())
        StartHere(id, intervalMs);
    else
        QMetaObject::invokeMethod(this, [this, id, intervalMs] { StartHere(id, intervalMs); }, Qt::QueuedConnection);
}

void QtTimerHost::Kill(int id) {
    {
        std::lock_guard lock(mutex_);
        running_.erase(id);
    }
    if (QThread::currentThread() == thread())
        KillHere(id);
    else
        QMetaObject::invokeMethod(this, [this, id] { KillHere(id); }, Qt::QueuedConnection);
}

bool QtTimerHost::IsRunning(int id) const {
    std::lock_guard lock(mutex_);
    return running_.count(id) != 0;
}

void QtTimerHost::StartHere(int id, uint32_t intervalMs) {
    // A second Start on the same id reuses its timer and restarts it with the new interval.
    QTimer*& timer = timers_[id];
    if (!timer) {
        timer = new QTimer(this);
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, this, [this, id] { handler_(id); });
    }
    timer->start(int(intervalMs));
}

void QtTimerHost::KillHere(int id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    // A Kill queued from another thread may arrive after a newer Start; keep a timer that runs.
    {
        std::lock_guard lock(mutex_);
        if (running_.count(id)) return;
    }
    it->second->stop();
    // deleteLater defers the deletion to the event loop, so a Kill made from inside the timer's
    // own timeout handler does not destroy the timer during its signal.
    it->second->deleteLater();
    timers_.erase(it);
}

}  // namespace qorw
