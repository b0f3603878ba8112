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
// Tops each size class's free list up to its spare count, so what a race grows as it runs
// (contact and island lists, the pair table, a racer's rebuilt shapes) takes blocks made
// ahead. The app calls it when a scene has loaded, its world populated.
void KeepSpares();
// Blocks taken from operator new so far, and blocks handed to Bullet from the lists.
std::size_t BlocksMade();
std::size_t BlocksReused();
}  // namespace bullet_memory

}  // namespace engine
