#include "support/AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
thread_local bool t_counting = false;
std::atomic<uint64_t> g_allocations{0};
}  // namespace

void* operator new(std::size_t n) {
    if (t_counting) ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// GCC cannot see that every operator new of the program is the malloc above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace qorw::test {

void CountAllocationsOnThisThread(bool on) { t_counting = on; }
bool CountingAllocationsOnThisThread() { return t_counting; }
uint64_t CountedAllocations() { return g_allocations; }
void ResetCountedAllocations() { g_allocations = 0; }

}  // namespace qorw::test
