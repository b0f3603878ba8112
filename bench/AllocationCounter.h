#pragma once

#include <cstdint>

// Counts heap allocations made by this process (the bench binary replaces operator new).
namespace bench {
std::uint64_t AllocationCount();
}
