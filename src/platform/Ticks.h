#pragma once
// Millisecond ticks. The console asks the tick source for "now" everywhere it would ask the
// system's tick counter, so tests can put a hand-driven clock in its place.
#include <atomic>
#include <cstdint>

namespace qorw {

class TickSource {
public:
    virtual ~TickSource() = default;
    virtual uint32_t Now() = 0;
};

// Milliseconds of a monotonic clock, wrapping at 2^32 like the tick counter it replaces.
uint32_t Ticks();
// Replaces the process-wide source (nullptr restores the monotonic clock). Tests only.
void SetTickSource(TickSource* source);
// True while a replaced source gives the ticks: a wait for a tick cannot rely on real time then.
bool TicksReplaced();
// Milliseconds of the monotonic clock, never replaced; for pacing and benchmarks.
uint32_t SteadyTicks();
void SleepMs(uint32_t ms);
// Gives the calling thread the least timer slack (once per thread is enough): its timed waits
// end when they say, not up to 50 us later.
void UsePreciseTimers();

// A clock that moves only when told to.
class FakeClock : public TickSource {
public:
    explicit FakeClock(uint32_t start = 1000) : now_(start) {}
    uint32_t Now() override { return now_.load(); }
    void Advance(uint32_t ms) { now_ += ms; }
    void Set(uint32_t ms) { now_ = ms; }

private:
    std::atomic<uint32_t> now_;
};

// Installs a fake clock for the lifetime of a scope.
class ScopedTickSource {
public:
    explicit ScopedTickSource(TickSource* source) { SetTickSource(source); }
    ~ScopedTickSource() { SetTickSource(nullptr); }
    ScopedTickSource(const ScopedTickSource&) = delete;
    ScopedTickSource& operator=(const ScopedTickSource&) = delete;
};

}  // namespace qorw
