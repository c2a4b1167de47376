/*
 * ManualResetEvent keeps a signalled flag under its mutex and wakes every condition-variable
 * waiter on Set, also passing Set on to the one WakeSignal registered through AlsoWake. WakeSignal
 * keeps a one-shot woken flag that WaitUntil consumes while it waits for a Ticks() deadline.
 * WaitForAny and WaitForAll poll IsSet about every millisecond instead of waiting on the events'
 * condition variables, so any list of events can be combined.
 */
#include "platform/Event.h"

#include <chrono>

#include "platform/Ticks.h"

namespace qorw {

void ManualResetEvent::Set() {
    WakeSignal* wake;
    {
        std::lock_guard lock(mutex_);
        signalled_ = true;
        // The pointer is copied under the lock and Wake runs after the lock is released, so this
        // mutex is never held while the WakeSignal's mutex is taken.
        wake = wake_;
    }
    cv_.notify_all();
    if (wake) wake->Wake();
}

void ManualResetEvent::AlsoWake(WakeSignal* wake) {
    std::lock_guard lock(mutex_);
    wake_ = wake;
}

void ManualResetEvent::Reset() {
    std::lock_guard lock(mutex_);
    signalled_ = false;
}

bool ManualResetEvent::IsSet() const {
    std::lock_guard lock(mutex_);
    return signalled_;
}

bool ManualResetEvent::Wait(uint32_t timeoutMs) const {
    std::unique_lock lock(mutex_);
    if (timeoutMs == kInfinite) {
        cv_.wait(lock, [this] { return signalled_; });
        return true;
    }
    // wait_for with a predicate returns the predicate's last value, so a Set that lands right at
    // the time-out still gives true.
    return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return signalled_; });
}

void WakeSignal::Wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    cv_.notify_one();
}

bool WakeSignal::WaitUntil(uint32_t deadline) {
    using namespace std::chrono;
    std::unique_lock lock(mutex_);
    for (;;) {
        if (woken_) {
            // Clearing the flag here makes one Wake end exactly one wait.
            woken_ = false;
            return true;
        }
        if (TicksReplaced()) {
            // The signed difference survives wrap-around: a deadline of 5 with Ticks() at
            // 4294967294 leaves 7.
            if (int32_t(deadline - Ticks()) <= 0) return false;
            cv_.wait_for(lock, milliseconds(1));
            continue;
        }
        // The tick `deadline` begins `left` whole milliseconds after the one now running (the
        // monotonic clock's milliseconds are the ticks).
        const auto thisMs = time_point_cast<milliseconds>(steady_clock::now());
        const int32_t left = int32_t(deadline - uint32_t(thisMs.time_since_epoch().count()));
        if (left <= 0) return false;
        // A spurious or early return loops back to check woken_ and the time again.
        cv_.wait_until(lock, thisMs + milliseconds(left));
    }
}

namespace {
template <typename Done>
bool PollUntil(uint32_t timeoutMs, Done done) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (done()) return true;
        if (timeoutMs != ManualResetEvent::kInfinite &&
            std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(timeoutMs))
            return false;
        SleepMs(1);
    }
}
}  // namespace

int WaitForAny(std::initializer_list<const ManualResetEvent*> events, uint32_t timeoutMs) {
    int found = -1;
    PollUntil(timeoutMs, [&] {
        int i = 0;
        for (const ManualResetEvent* e : events) {
            if (e->IsSet()) {
                found = i;
                return true;
            }
            ++i;
        }
        return false;
    });
    return found;
}

bool WaitForAll(std::initializer_list<const ManualResetEvent*> events, uint32_t timeoutMs) {
    return PollUntil(timeoutMs, [&] {
        for (const ManualResetEvent* e : events)
            if (!e->IsSet()) return false;
        return true;
    });
}

}  // namespace qorw
