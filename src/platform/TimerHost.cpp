/*
 * Keeps the timers in a map by identifier under one mutex. Start and Kill may edit it from any
 * thread. Poll gathers the due timers and sets their next due time under the lock, then calls the
 * handler with the lock released, in order of due time.
 */
#include "platform/TimerHost.h"

#include <algorithm>
#include <vector>

#include "platform/Ticks.h"

namespace qorw {

void PolledTimerHost::Start(int id, uint32_t intervalMs) {
    std::lock_guard lock(mutex_);
    timers_[id] = Timer{intervalMs, Ticks() + intervalMs};
}

void PolledTimerHost::Kill(int id) {
    std::lock_guard lock(mutex_);
    timers_.erase(id);
}

bool PolledTimerHost::IsRunning(int id) const {
    std::lock_guard lock(mutex_);
    return timers_.count(id) != 0;
}

int PolledTimerHost::RunningCount() const {
    std::lock_guard lock(mutex_);
    return int(timers_.size());
}

int PolledTimerHost::Poll() {
    const uint32_t now = Ticks();
    // Collect first: a handler may start or kill timers, this one included.
    std::vector<std::pair<uint32_t, int>> due;
    {
        std::lock_guard lock(mutex_);
        for (auto& [id, t] : timers_) {
            // A wrapping difference, so a due time up to 2^31 ms ahead still counts as future
            // across the 2^32 wrap: now 5 with due 0xFFFFFFFE gives 7, which is due.
            if (static_cast<int32_t>(now - t.due) >= 0) {
                due.emplace_back(t.due, id);
                t.due = now + t.interval;
            }
        }
    }
    // Ties in due time go in identifier order, so each round's order is fixed.
    std::sort(due.begin(), due.end(), [](auto a, auto b) {
        return static_cast<int32_t>(a.first - b.first) < 0 || (a.first == b.first && a.second < b.second);
    });
    int fired = 0;
    for (auto [when, id] : due) {
        if (!IsRunning(id)) continue;  // killed by an earlier handler of this round
        handler_(id);
        ++fired;
    }
    return fired;
}

}  // namespace qorw
