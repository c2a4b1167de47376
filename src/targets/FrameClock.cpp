#include "targets/FrameClock.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>

#include "targets/WorkspaceWindow.h"

namespace qorw {

FrameClock& FrameClock::Instance() {
    // Never destroyed: windows may ask until the very end of the program.
    static FrameClock* clock = new FrameClock;
    return *clock;
}

FrameClock::FrameClock() : timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, [this] { Tick(); });
    // The first window may ask from a drawing thread: the clock belongs to the GUI thread.
    if (QCoreApplication* app = QCoreApplication::instance()) moveToThread(app->thread());
}

int64_t FrameClock::NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void FrameClock::Want(WorkspaceWindow* window) {
    {
        std::lock_guard lock(mutex_);
        waiting_.push_back(window);
        if (ticking_) return;
        ticking_ = true;
    }
    QMetaObject::invokeMethod(this, [this] { Begin(); }, Qt::QueuedConnection);
}

void FrameClock::Forget(WorkspaceWindow* window) {
    std::lock_guard lock(mutex_);
    waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), window), waiting_.end());
}

void FrameClock::Begin() {
    const int64_t since = NowMs() - lastTickMs_;
    if (since >= kFrameMs)
        Tick();
    else
        timer_->start(int(kFrameMs - since));
}

void FrameClock::Tick() {
    {
        std::lock_guard lock(mutex_);
        due_.swap(waiting_);  // the two lists trade places: no allocation once both have grown
        if (due_.empty()) {
            ticking_ = false;
            return;
        }
    }
    lastTickMs_ = NowMs();
    timer_->start(kFrameMs);  // the next tick looks again; a tick with nothing to do stops
    for (WorkspaceWindow* window : due_) window->RepaintDue();
    due_.clear();
}

}  // namespace qorw
