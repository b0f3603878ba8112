#include "engine/core/LiveCounts.h"

#include "engine/core/Connection.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

namespace {
std::size_t CountNodes(const Node& n) {
    std::size_t count = 1;
    for (std::size_t i = 0; i < n.ChildCount(); ++i)
        count += CountNodes(*n.Child(i));
    return count;
}
std::size_t CountNodes(const Scene& scene) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        count += CountNodes(*scene.Root(i));
    return count;
}
}  // namespace

std::size_t LiveCounts::TotalListeners() const {
    std::size_t n = 0;
    for (const auto& [name, count] : listeners)
        n += count;
    return n;
}

LiveCounts LiveCounts::Now() {
    LiveCounts c;
    c.listeners = ListenerCensus::Counts();
    if (auto* scenes = SceneManager::Current()) {
        c.nodes = CountNodes(scenes->ActiveScene()) + CountNodes(scenes->PersistentScene());
        c.components = scenes->LiveComponentCount();
    }
    return c;
}

}  // namespace engine
