#include "engine/physics/BulletMemory.h"

#include <cstdint>
#include <mutex>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_NO_BULLET_POOL 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_NO_BULLET_POOL 1
#endif

namespace engine::bullet_memory {

namespace {

// A block is a header (its size class) and the bytes Bullet asked for, rounded up to the
// class: 32 bytes, 64, ... 256 KiB, which a big course's pair table and solver lists reach
// as they grow. Larger requests (the world's own pools, made once) go straight to
// operator new.
constexpr std::size_t kHeader = 16;  // keeps Bullet's alignment of what malloc would give
constexpr int kClasses = 14;
constexpr int kDirect = -1;

struct FreeBlock {
    FreeBlock* next;
};

// Constant-initialised, so they are ready before any static constructor runs.
FreeBlock* g_free[kClasses] = {};
std::mutex g_lock;
std::size_t g_made = 0;
std::size_t g_reused = 0;

int ClassOf(std::size_t size) {
    std::size_t cap = 32;
    for (int c = 0; c < kClasses; ++c, cap <<= 1)
        if (size <= cap)
            return c;
    return kDirect;
}

[[maybe_unused]] void* Take(std::size_t size) {
    const int c = ClassOf(size);
    if (c != kDirect) {
        std::lock_guard<std::mutex> lock(g_lock);
        if (FreeBlock* b = g_free[c]) {
            g_free[c] = b->next;
            ++g_reused;
            return b;
        }
        ++g_made;
    }
    const std::size_t bytes = c == kDirect ? size : std::size_t{32} << c;
    auto* raw = static_cast<unsigned char*>(::operator new(bytes + kHeader));
    *reinterpret_cast<std::int32_t*>(raw) = c;
    return raw + kHeader;
}

[[maybe_unused]] void Give(void* block) {
    if (!block)
        return;
    unsigned char* raw = static_cast<unsigned char*>(block) - kHeader;
    const std::int32_t c = *reinterpret_cast<const std::int32_t*>(raw);
    if (c == kDirect) {
        ::operator delete(raw);
        return;
    }
    std::lock_guard<std::mutex> lock(g_lock);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = g_free[c];
    g_free[c] = b;
}

#ifndef ENGINE_NO_BULLET_POOL
// Before main, so no block Bullet holds was made by another allocator.
const bool g_installed = [] {
    btAlignedAllocSetCustom(Take, Give);
    return true;
}();
#else
const bool g_installed = false;
#endif

}  // namespace

bool Pooled() {
    return g_installed;
}

void KeepSpares() {
    if (!g_installed)
        return;
    // Many of the small classes, which lists and tables grow through (a first race of a
    // process has no earlier world's blocks on the lists), a few of the large and two of
    // the largest, for the next doubling of the biggest lists.
    constexpr std::size_t kSmallSpares = 256, kLargeSpares = 8, kLargestSpares = 2;
    constexpr int kSmallClasses = 6;    // up to 1 KiB
    constexpr int kLargestClasses = 3;  // 64 KiB and up
    std::lock_guard<std::mutex> lock(g_lock);
    for (int c = 0; c < kClasses; ++c) {
        const std::size_t want = c < kSmallClasses                ? kSmallSpares
                                 : c < kClasses - kLargestClasses ? kLargeSpares
                                                                  : kLargestSpares;
        std::size_t have = 0;
        for (FreeBlock* b = g_free[c]; b && have < want; b = b->next)
            ++have;
        for (; have < want; ++have) {
            auto* raw =
                static_cast<unsigned char*>(::operator new((std::size_t{32} << c) + kHeader));
            *reinterpret_cast<std::int32_t*>(raw) = c;
            auto* b = reinterpret_cast<FreeBlock*>(raw + kHeader);
            b->next = g_free[c];
            g_free[c] = b;
            ++g_made;
        }
    }
}

std::size_t BlocksMade() {
    std::lock_guard<std::mutex> lock(g_lock);
    return g_made;
}

std::size_t BlocksReused() {
    std::lock_guard<std::mutex> lock(g_lock);
    return g_reused;
}

}  // namespace engine::bullet_memory
