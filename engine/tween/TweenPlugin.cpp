#include "engine/tween/TweenPlugin.h"

#include <new>

namespace engine {

TweenPluginPool::~TweenPluginPool() {
    for (void* block : free_)
        ::operator delete(block);
}

void TweenPluginPool::Prewarm(std::size_t count) {
    free_.reserve(count);
    for (; made_ < count; ++made_)
        free_.push_back(::operator new(kBlockSize));
}

void* TweenPluginPool::Take() {
    if (free_.empty()) {
        ++made_;
        return ::operator new(kBlockSize);
    }
    void* block = free_.back();
    free_.pop_back();
    return block;
}

void TweenPluginPool::Give(void* block) {
    free_.push_back(block);
}

void TweenPluginDeleter::operator()(TweenPlugin* plugin) const {
    // The block starts at the most derived object, not necessarily at the base.
    void* block = dynamic_cast<void*>(plugin);
    plugin->~TweenPlugin();
    pool->Give(block);
}

}  // namespace engine
