/*
 * Replaces the global operator new and delete so that allocations through them bump two
 * process-wide totals, which a bench reads before and after the measured stretch and subtracts.
 * While tracing is on, operator new also records its call stack in a fixed hash table.
 * PrintAllocationTrace sorts that table in place, which breaks its hash order, so it belongs after
 * the last traced allocation. Direct malloc calls are not counted.
 */
#include "AllocationCounter.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <dlfcn.h>
#include <execinfo.h>

namespace {
std::atomic<std::uint64_t> g_allocations{0};
std::atomic<std::uint64_t> g_bytes{0};

// Tallied stacks: a fixed table, so tracing itself never allocates.
constexpr int kDepth = 14;
constexpr std::size_t kStacks = 4096;
struct Stack {
    void* frames[kDepth];
    int depth;
    std::uint64_t count;
};
Stack g_stacks[kStacks];
std::atomic<bool> g_tracing{false};
// Keeps an allocation made inside backtrace from entering Trace again; it is still counted.
thread_local bool t_inTrace = false;

// Out of line and called straight from operator new (not as a tail call), so the two
// frames skipped are always Trace and operator new: the first one kept is its caller.
[[gnu::noinline]] void Trace() {
    t_inTrace = true;
    void* frames[kDepth + 2];
    const int n = backtrace(frames, kDepth + 2) - 2;
    if (n > 0) {
        std::size_t h = 1469598103934665603ull;
        for (int i = 0; i < n; ++i)
            h = (h ^ reinterpret_cast<std::uintptr_t>(frames[i + 2])) * 1099511628211ull;
        // Linear probing, wrapping from slot 4095 to 0. A zero count marks a free slot; once the
        // table is full, new stacks are dropped.
        for (std::size_t probe = 0; probe < kStacks; ++probe) {
            Stack& s = g_stacks[(h + probe) % kStacks];
            if (s.count == 0) {
                std::memcpy(s.frames, frames + 2, sizeof(void*) * static_cast<std::size_t>(n));
                s.depth = n;
            } else if (s.depth != n ||
                       std::memcmp(s.frames, frames + 2,
                                   sizeof(void*) * static_cast<std::size_t>(n)) != 0) {
                continue;
            }
            ++s.count;
            break;
        }
    }
    t_inTrace = false;
}

void Count(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    g_bytes.fetch_add(size, std::memory_order_relaxed);
}

}  // namespace

namespace bench {
std::uint64_t AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}
std::uint64_t AllocatedBytes() {
    return g_bytes.load(std::memory_order_relaxed);
}

void TraceAllocations(bool on) {
    // Read once, on the first call; later changes to the environment have no effect.
    static const bool wanted = std::getenv("VELMORA_ALLOC_TRACE") != nullptr;
    if (wanted) {
        if (on) {  // backtrace loads its unwinder on first use: not inside the count
            void* warm[2];
            backtrace(warm, 2);
        }
        g_tracing.store(on, std::memory_order_relaxed);
    }
}

void PrintAllocationTrace() {
    std::sort(std::begin(g_stacks), std::end(g_stacks),
              [](const Stack& a, const Stack& b) { return a.count > b.count; });
    for (const Stack& s : g_stacks) {
        if (s.count == 0)
            break;
        std::fprintf(stderr, "%llu allocations from\n", static_cast<unsigned long long>(s.count));
        for (int i = 0; i < s.depth; ++i) {
            Dl_info info{};
            // A return address points past its call, so 1 is subtracted to make the offset resolve
            // to the calling line.
            if (dladdr(s.frames[i], &info) && info.dli_fname)
                std::fprintf(stderr, "  %s 0x%lx\n", info.dli_fname,
                             static_cast<unsigned long>(
                                 reinterpret_cast<std::uintptr_t>(s.frames[i]) -
                                 reinterpret_cast<std::uintptr_t>(info.dli_fbase) - 1));
        }
    }
}
}  // namespace bench

void* operator new(std::size_t size) {
    Count(size);
    if (g_tracing.load(std::memory_order_relaxed) && !t_inTrace)
        Trace();
    // A zero-size request must still yield a non-null pointer, hence one byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Forwards to the single-object form, which does the counting, so an array is counted once.
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
