#pragma once

#include <cstddef>

namespace engine {

// Bullet's memory comes from size-class free lists that keep what Bullet gives back, so
// the bodies, proxies and shapes a race makes and drops as obstacles break and racers
// respawn reuse blocks instead of reaching the heap every time. New blocks are taken with
// operator new. Installed before main; off in sanitizer builds, so that they still see
// Bullet's own use of its memory.
namespace bullet_memory {
bool Pooled();
// Blocks taken from operator new so far, and blocks handed to Bullet from the lists.
std::size_t BlocksMade();
std::size_t BlocksReused();
}  // namespace bullet_memory

}  // namespace engine
