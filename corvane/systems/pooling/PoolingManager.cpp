/*
 * Hands out inactive clones of named templates and takes them back for reuse. Each pool lists its
 * waiting clones by weak reference; a clone in use is in no list and finds its way back through
 * the template name stored on it. GetObject pops a waiting clone or makes a new one, and
 * ReturnObject deactivates the clone and parks it under its pool's node. Since nodes can be
 * destroyed from outside, references are tested before use.
 */
#include "corvane/systems/pooling/PoolingManager.h"

#include "corvane/utilities/CorvaneResourcesPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"

namespace corvane {

PoolingManager::State& PoolingManager::S() {
    static State state;
    return state;
}

void PoolingManager::Reset() {
    S() = State{};
}

void PoolingManager::Initialize() {
    auto& s = S();
    s.pools.clear();
    EnsureRoot();
    const auto reader = engine::Resources::Reader(CorvaneResourcesPaths::PoolingSettings);
    // Every entry is read and checked before the first pool is filled.
    std::vector<PoolSettings> list;
    for (const auto& entry : reader.Array("poolsSettings")) {
        PoolSettings p;
        p.original = entry.String("original");
        p.amount = entry.IntIn("amount", 0, 100000);
        if (!engine::Prefabs::Has(p.original))
            entry.Fail("original", "names no known template");
        list.push_back(std::move(p));
    }
    for (const auto& p : list)
        AddPool(p.original, p.amount);
}

engine::Node* PoolingManager::EnsureRoot() {
    auto& s = S();
    // A root that has been destroyed is replaced by a new one here. It is kept across scene loads,
    // and so are the pools under it.
    if (!s.poolsParent) {
        engine::Node* root = engine::CreateNode(PoolsParentName);
        engine::DontDestroyOnLoad(root);
        s.poolsParent = root;
    }
    return s.poolsParent.Get();
}

// A known pool whose parent node is gone gets a new parent and keeps its list. The returned
// reference stays valid while other pools are added, because std::map does not move its elements.
Pool& PoolingManager::FindOrCreatePool(const std::string& prefab) {
    auto& s = S();
    auto it = s.pools.find(prefab);
    if (it != s.pools.end() && it->second.PoolParent)
        return it->second;
    Pool& pool = s.pools[prefab];
    pool.PoolParent = engine::CreateNode(prefab, EnsureRoot());
    return pool;
}

// IPoolable is not a Component, so this casts across to the component side of the object. A null
// clone, or one that is no component, gives null.
engine::Node* PoolingManager::NodeOf(IPoolable* clone) {
    auto* component = dynamic_cast<engine::Component*>(clone);
    return component ? component->NodePtr() : nullptr;
}

// Returns an inactive clone stamped with its template name, or null after logging an error. The
// stamp is what ReturnObject later uses to pick the pool.
IPoolable* PoolingManager::MakeClone(const std::string& prefab, engine::Node* parent) {
    if (!engine::Prefabs::Has(prefab)) {
        engine::Log::Error("Pooling: no template named \"{}\"", prefab);
        return nullptr;
    }
    // Deactivated before the build scope closes, so nothing of the clone wakes until the
    // caller activates it.
    engine::Node* node = nullptr;
    {
        engine::SceneManager::BuildScope scope(engine::SceneManager::Get());
        node = engine::Prefabs::Instantiate(prefab, parent);
        node->SetActive(false);
    }
    auto* poolable = node->GetComponent<IPoolable>();
    if (!poolable) {
        engine::Log::Error("Pooling: template \"{}\" has no poolable component", prefab);
        // A clone without a poolable component could never be returned, so it is not left in the
        // scene.
        engine::SceneManager::Get().DestroyImmediate(node);
        return nullptr;
    }
    poolable->SetOriginalPrefab(prefab);
    return poolable;
}

// Takes the clone returned last. References to destroyed nodes are dropped on the way; null means
// nothing usable was waiting.
IPoolable* PoolingManager::Pop(Pool& pool) {
    while (!pool.Objects.empty()) {
        engine::Ref<engine::Node> node = pool.Objects.back();
        pool.Objects.pop_back();
        if (node)
            return node->GetComponent<IPoolable>();
    }
    return nullptr;
}

// Adds to what is already waiting: 3 clones and an amount of 2 make 5. An amount of 0 just sets up
// the empty pool.
void PoolingManager::AddPool(const std::string& prefab, int amount) {
    Pool& pool = FindOrCreatePool(prefab);
    for (int i = 0; i < amount; ++i) {
        IPoolable* clone = MakeClone(prefab, pool.PoolParent.Get());
        // The remaining clones would fail for the same reason, so the first failure ends the loop.
        if (!clone)
            return;
        pool.Objects.emplace_back(NodeOf(clone));
    }
}

// A clone from here still sits under the pool's node until the caller moves it.
IPoolable* PoolingManager::GetObject(const std::string& prefab) {
    Pool& pool = FindOrCreatePool(prefab);
    if (IPoolable* clone = Pop(pool))
        return clone;
    return MakeClone(prefab, pool.PoolParent.Get());
}

IPoolable* PoolingManager::GetObject(const std::string& prefab, const glm::vec3& position,
                                     const glm::quat& rotation) {
    IPoolable* clone = GetObject(prefab);
    if (engine::Node* node = NodeOf(clone)) {
        node->SetPositionAndRotation(position, rotation);
        clone->SetOriginalPrefab(prefab);
    }
    return clone;
}

// Unlike the overload without a parent, this one creates no pool; ReturnObject does so when the
// clone comes back.
IPoolable* PoolingManager::GetObject(const std::string& prefab, engine::Node* parent) {
    auto& s = S();
    auto it = s.pools.find(prefab);
    if (it != s.pools.end()) {
        if (IPoolable* clone = Pop(it->second)) {
            NodeOf(clone)->SetParent(parent, false);
            clone->SetOriginalPrefab(prefab);
            return clone;
        }
    }
    return MakeClone(prefab, parent);
}

IPoolable* PoolingManager::GetObject(const std::string& prefab, engine::Node* parent,
                                     const glm::vec3& position, const glm::quat& rotation) {
    IPoolable* clone = GetObject(prefab, parent);
    if (engine::Node* node = NodeOf(clone))
        node->SetPositionAndRotation(position, rotation);
    return clone;
}

// Null is ignored. The search covers the waiting clones of all pools, so its cost grows with their
// total number.
void PoolingManager::ReturnObject(IPoolable* clone) {
    engine::Node* node = NodeOf(clone);
    if (!node)
        return;
    // A second return would put the clone in its pool twice and hand it to two users.
    for (const auto& [prefab, pool] : S().pools) {
        for (const auto& waiting : pool.Objects) {
            if (waiting.Get() == node) {
                engine::Log::Warn("Pooling: \"{}\" is already in its pool; return ignored",
                                  node->Name());
                return;
            }
        }
    }
    node->SetActive(false);
    Pool& pool = FindOrCreatePool(clone->OriginalPrefab());
    node->SetParent(pool.PoolParent.Get(), false);
    pool.Objects.emplace_back(node);
}

// Counts waiting clones that still exist: 5 entries of which 2 were destroyed give 3. Clones in
// use are not included.
int PoolingManager::GetPoolSize(const std::string& prefab) {
    auto& s = S();
    auto it = s.pools.find(prefab);
    if (it == s.pools.end())
        return 0;
    int n = 0;
    for (const auto& o : it->second.Objects)
        if (o)
            ++n;
    return n;
}

// Destroys only the waiting clones. The pool and its parent node stay, ready to be filled again.
void PoolingManager::DestroyPool(const std::string& prefab) {
    auto& s = S();
    auto it = s.pools.find(prefab);
    if (it == s.pools.end())
        return;
    for (auto& o : it->second.Objects)
        if (o)
            engine::Destroy(o.Get());
    it->second.Objects.clear();
}

void PoolingManager::DestroyPool(const std::string& prefab, int amount) {
    auto& s = S();
    auto it = s.pools.find(prefab);
    if (it == s.pools.end())
        return;
    // Asking for more than are waiting destroys what is there.
    for (int i = 0; i < amount; ++i) {
        IPoolable* clone = Pop(it->second);
        if (!clone)
            break;
        engine::Destroy(NodeOf(clone));
    }
}

// Clones in use survive this, and returning one later creates the pool anew. DestroyPool leaves
// the map entry in place, so the iterator is still valid afterwards.
void PoolingManager::RemovePool(const std::string& prefab) {
    auto& s = S();
    auto it = s.pools.find(prefab);
    if (it == s.pools.end())
        return;
    DestroyPool(prefab);
    if (it->second.PoolParent)
        engine::Destroy(it->second.PoolParent.Get());
    s.pools.erase(it);
}

}  // namespace corvane
