#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Object.h"

namespace engine {

// The nodes of one loaded scene (or of the persistent scene that outlives loads).
class Scene {
  public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }  // -1 for the persistent scene

    // A new active node at the origin; a root of this scene unless a parent is given.
    Node* CreateNode(std::string name, Node* parent = nullptr);
    std::size_t RootCount() const { return roots_.size(); }
    Node* Root(std::size_t i) const { return roots_[i].get(); }
    Node* Find(const std::string& path) const;  // "root/child/..." by names

    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& r : roots_)
            for (T* t : r->GetComponentsInChildren<T>(includeInactive))
                out.push_back(t);
        return out;
    }
    // What FindComponents<T>() would give first, or nullptr, without making the list.
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        T* found = nullptr;
        for (const auto& r : roots_) {
            r->Visit(includeInactive, [&found](const Node& n) {
                for (std::size_t i = 0; i < n.ComponentCount() && !found; ++i) {
                    Component* c = n.ComponentAt(i);
                    if (auto* t = dynamic_cast<T*>(c); t && !c->IsDestroying())
                        found = t;
                }
                return found == nullptr;
            });
            if (found)
                break;
        }
        return found;
    }
    // What FindComponents<T>() would give first, for lookups made every frame: every T of
    // the scene is listed once in `cache` and the list taken again only when nodes were
    // created since, so a frame does not walk the whole scene.
    template <class T>
    struct Cached {
        std::vector<Ref<T>> all;
        std::uint64_t created = ~0ull;
        const Scene* scene = nullptr;
    };
    template <class T>
    T* FindFirstCached(Cached<T>& cache) const {
        if (cache.scene != this || cache.created != Node::CreatedCount()) {
            // Listed straight into the kept list, in FindComponents' order, so a refresh
            // builds no list of its own.
            cache.all.clear();
            for (const auto& r : roots_)
                r->Visit(true, [&cache](const Node& n) {
                    for (std::size_t i = 0; i < n.ComponentCount(); ++i) {
                        Component* c = n.ComponentAt(i);
                        if (auto* t = dynamic_cast<T*>(c); t && !c->IsDestroying())
                            cache.all.emplace_back(t);
                    }
                    return true;
                });
            cache.created = Node::CreatedCount();
            cache.scene = this;
        }
        for (const Ref<T>& r : cache.all)
            if (T* t = r.Get(); t && !t->IsDestroying() && t->GetNode().ActiveInHierarchy() &&
                                t->GetNode().GetScene() == this)
                return t;
        return nullptr;
    }

  private:
    friend class Node;
    friend class SceneManager;

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<Node>> roots_;
};

}  // namespace engine
