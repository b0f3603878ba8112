#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// What a tween animates. The record decides timing and easing; the plugin reads its
// start values once the tween starts and writes the value for a given progress.
class TweenPlugin {
  public:
    virtual ~TweenPlugin() = default;
    // Reads the start value; relative and from as set on the tween.
    virtual void Capture(bool relative, bool from) = 0;
    // Writes the value at eased progress (0 = start, 1 = end of a cycle), cycle being the
    // number of finished cycles for incremental loops (0 otherwise).
    virtual void Apply(int cycle, float eased) = 0;
};

// Fixed-size blocks for plugins, kept once made: tweens started during play reuse the
// blocks of those that ended instead of going to the heap each time.
class TweenPluginPool {
  public:
    // Room for the largest plugin, a punch or shake with three inline callables.
    static constexpr std::size_t kBlockSize = 320;

    TweenPluginPool() = default;
    TweenPluginPool(const TweenPluginPool&) = delete;
    TweenPluginPool& operator=(const TweenPluginPool&) = delete;
    ~TweenPluginPool();

    // Makes free blocks until count exist, and a few point lists for shakes.
    void Prewarm(std::size_t count);
    void* Take();
    void Give(void* block);
    // Blocks made so far, in use or free.
    std::size_t BlockCount() const { return made_; }

    // Point lists for shakes, empty but with the room an earlier shake left in them.
    template <class V>
    std::vector<V> TakePoints() {
        auto& spare = SparePoints<V>();
        if (spare.empty())
            return {};
        std::vector<V> points = std::move(spare.back());
        spare.pop_back();
        return points;
    }
    template <class V>
    void GivePoints(std::vector<V>&& points) {
        if (points.capacity() == 0)
            return;
        points.clear();
        SparePoints<V>().push_back(std::move(points));
    }

  private:
    template <class V>
    std::vector<std::vector<V>>& SparePoints() {
        static_assert(std::is_same_v<V, glm::vec2> || std::is_same_v<V, glm::vec3>);
        if constexpr (std::is_same_v<V, glm::vec2>)
            return sparePoints2_;
        else
            return sparePoints3_;
    }

    std::vector<void*> free_;
    std::size_t made_ = 0;
    std::vector<std::vector<glm::vec2>> sparePoints2_;
    std::vector<std::vector<glm::vec3>> sparePoints3_;
};

struct TweenPluginDeleter {
    TweenPluginPool* pool = nullptr;
    void operator()(TweenPlugin* plugin) const;
};
using TweenPluginPtr = std::unique_ptr<TweenPlugin, TweenPluginDeleter>;

}  // namespace engine
