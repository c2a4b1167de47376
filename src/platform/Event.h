#pragma once
// What threads wait on: the manual-reset event, which stays signalled until Reset and wakes every
// waiter, and the wake-up call of one sleeping thread.
#include <condition_variable>
#include <cstdint>
#include <initializer_list>
#include <mutex>

namespace qorw {

// A wake-up call for one waiting thread: Wake from any thread, and the waiter's WaitUntil
// returns and takes it. A call made while nobody waits is kept for the next wait, so none is
// lost between a look at the work and the wait.
class WakeSignal {
public:
    WakeSignal() = default;
    WakeSignal(const WakeSignal&) = delete;
    WakeSignal& operator=(const WakeSignal&) = delete;

    void Wake();
    // True when woken, false when the tick `deadline` (of Ticks()) came first. Under a clock
    // moved by hand the wait looks at it every millisecond.
    bool WaitUntil(uint32_t deadline);

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool woken_ = false;
};

class ManualResetEvent {
public:
    explicit ManualResetEvent(bool signalled = false) : signalled_(signalled) {}
    ManualResetEvent(const ManualResetEvent&) = delete;
    ManualResetEvent& operator=(const ManualResetEvent&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;
    // True when the event is (or becomes) signalled within timeoutMs; kInfinite waits for ever.
    bool Wait(uint32_t timeoutMs) const;
    // Set wakes `wake` too (nullptr for none): a thread that sleeps on its WakeSignal sees this
    // event at once.
    void AlsoWake(WakeSignal* wake);

    static constexpr uint32_t kInfinite = 0xFFFFFFFFu;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable cv_;
    bool signalled_;
    WakeSignal* wake_ = nullptr;
};

// Index of the first signalled event, or -1 when none became signalled within timeoutMs.
// Checks about every millisecond, which is as fine as every loop of the console needs.
int WaitForAny(std::initializer_list<const ManualResetEvent*> events, uint32_t timeoutMs);
// True when every event became signalled within timeoutMs.
bool WaitForAll(std::initializer_list<const ManualResetEvent*> events, uint32_t timeoutMs);

}  // namespace qorw
