#pragma once
// Manual-reset event: stays signalled until Reset, wakes every waiter.
#include <condition_variable>
#include <cstdint>
#include <initializer_list>
#include <mutex>

namespace qorw {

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

    static constexpr uint32_t kInfinite = 0xFFFFFFFFu;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable cv_;
    bool signalled_;
};

// Index of the first signalled event, or -1 when none became signalled within timeoutMs.
// Checks about every millisecond, which is as fine as every loop of the console needs.
int WaitForAny(std::initializer_list<const ManualResetEvent*> events, uint32_t timeoutMs);
// True when every event became signalled within timeoutMs.
bool WaitForAll(std::initializer_list<const ManualResetEvent*> events, uint32_t timeoutMs);

}  // namespace qorw
