#pragma once
// Counts the allocations of chosen threads. A program that links qorw_allocation_count has its
// global operator new replaced by one that counts, on every thread that asked for it, then
// takes the memory from malloc.
#include <cstdint>

namespace qorw::test {

// Starts or stops counting the calling thread's allocations.
void CountAllocationsOnThisThread(bool on);
bool CountingAllocationsOnThisThread();
// Allocations counted on every thread since the last reset.
uint64_t CountedAllocations();
void ResetCountedAllocations();

}  // namespace qorw::test
