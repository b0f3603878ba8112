#pragma once

#include <cstdint>

// Counts heap allocations made by this process: the bench binary replaces operator new
// and Bullet's allocation hook.
namespace bench {
std::uint64_t AllocationCount();
std::uint64_t AllocatedBytes();
}  // namespace bench
