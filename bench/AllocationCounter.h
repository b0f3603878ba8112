#pragma once

#include <cstdint>

// Counts heap allocations made by this process: the bench binary replaces operator new.
// Bullet's memory comes from the engine's pool (engine/physics/BulletMemory), which takes
// new blocks with operator new, so they are counted here too.
namespace bench {
std::uint64_t AllocationCount();
std::uint64_t AllocatedBytes();

// With VELMORA_ALLOC_TRACE set, the call stacks of the allocations made while tracing is on
// are tallied (without allocating) and the busiest are printed to stderr as module+offset
// lines, for `addr2line -f -C -e MODULE OFFSET`.
void TraceAllocations(bool on);
void PrintAllocationTrace();
}  // namespace bench
