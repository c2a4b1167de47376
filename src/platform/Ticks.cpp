#include "platform/Ticks.h"

#include <chrono>
#include <thread>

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

void SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace qorw
