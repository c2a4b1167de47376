#include "platform/Ticks.h"

#include <sys/prctl.h>
#include <time.h>

#include <cerrno>
#include <chrono>

namespace qorw {

namespace {
std::atomic<TickSource*> g_source{nullptr};
}

uint32_t SteadyTicks() {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint32_t Ticks() {
    if (TickSource* s = g_source.load(std::memory_order_acquire)) return s->Now();
    return SteadyTicks();
}

void SetTickSource(TickSource* source) { g_source.store(source, std::memory_order_release); }

bool TicksReplaced() { return g_source.load(std::memory_order_acquire) != nullptr; }

void UsePreciseTimers() {
    // A thread's timer slack (50 us by default) would stretch every 1 ms pause of the polling
    // loops by a twentieth.
    thread_local const bool precise = prctl(PR_SET_TIMERSLACK, 1UL) == 0;
    (void)precise;
}

void SleepMs(uint32_t ms) {
    // The console asks for pauses as long as they say.
    UsePreciseTimers();
    // Sleeping to a deadline: an interrupted sleep resumes towards the same end.
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += time_t(ms / 1000);
    deadline.tv_nsec += long(ms % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_nsec -= 1000000000L;
        ++deadline.tv_sec;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

}  // namespace qorw
