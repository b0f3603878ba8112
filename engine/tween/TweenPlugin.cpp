#include "engine/tween/TweenPlugin.h"

#include <new>

namespace engine {

TweenPluginPool::~TweenPluginPool() {
    for (void* block : free_)
        ::operator delete(block);
}

namespace {
// A results screen shakes one medal per row and its panel once, some twenty points each.
constexpr std::size_t kPointLists3 = 8;
constexpr std::size_t kPointLists2 = 2;
constexpr std::size_t kPointsPerList = 32;

template <class V>
void PrewarmPoints(std::vector<std::vector<V>>& spare, std::size_t lists) {
    spare.reserve(lists);
    while (spare.size() < lists) {
        spare.emplace_back();
        spare.back().reserve(kPointsPerList);
    }
}
}  // namespace

void TweenPluginPool::Prewarm(std::size_t count) {
    free_.reserve(count);
    for (; made_ < count; ++made_)
        free_.push_back(::operator new(kBlockSize));
    PrewarmPoints(sparePoints3_, kPointLists3);
    PrewarmPoints(sparePoints2_, kPointLists2);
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
