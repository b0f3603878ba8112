#pragma once

#include <map>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "corvane/systems/pooling/IPoolable.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"

namespace corvane {

// Clones waiting for reuse, last returned first out, parked under their own node.
struct Pool {
    std::vector<engine::Ref<engine::Node>> Objects;
    engine::Ref<engine::Node> PoolParent;
};

// One launch pool of "Pooling System/Settings".
struct PoolSettings {
    std::string original;  // template (prefab) name
    int amount = 0;
};

// Reusable inactive clones of templates (engine prefabs, by name), under one persistent
// root "Pools". Every clone handed out is inactive; the caller places and activates it.
// A template is poolable when its root carries an IPoolable component.
class PoolingManager {
  public:
    static constexpr const char* PoolsParentName = "Pools";

    static void Initialize();
    static void Reset();

    static void AddPool(const std::string& prefab, int amount);
    static IPoolable* GetObject(const std::string& prefab);
    static IPoolable* GetObject(const std::string& prefab, const glm::vec3& position,
                                const glm::quat& rotation);
    static IPoolable* GetObject(const std::string& prefab, engine::Node* parent);
    static IPoolable* GetObject(const std::string& prefab, engine::Node* parent,
                                const glm::vec3& position, const glm::quat& rotation);
    static void ReturnObject(IPoolable* clone);
    static int GetPoolSize(const std::string& prefab);
    static void DestroyPool(const std::string& prefab);
    static void DestroyPool(const std::string& prefab, int amount);
    static void RemovePool(const std::string& prefab);

    // The clone's node, or null.
    static engine::Node* NodeOf(IPoolable* clone);
    static engine::Node* PoolsParent() { return S().poolsParent.Get(); }
    static bool HasPool(const std::string& prefab) { return S().pools.count(prefab) > 0; }

  private:
    struct State {
        std::map<std::string, Pool> pools;
        engine::Ref<engine::Node> poolsParent;
    };
    static State& S();
    static engine::Node* EnsureRoot();
    static Pool& FindOrCreatePool(const std::string& prefab);
    static IPoolable* MakeClone(const std::string& prefab, engine::Node* parent);
    static IPoolable* Pop(Pool& pool);
};

}  // namespace corvane
