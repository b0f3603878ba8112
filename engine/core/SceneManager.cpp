#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

SceneManager* SceneManager::current_ = nullptr;

SceneManager::SceneManager()
    : active_(std::make_unique<Scene>("Untitled", -1)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    current_ = this;
    // Destroys come mid-race (a fade's cover, a broken piece); their lists are made now
    // and, swapped with the spares while processed, keep their room.
    for (auto* list : {&destroyNodes_, &heldNodes_, &spareNodes_, &spareHeldNodes_})
        list->reserve(kDestroyRoom);
    for (auto* list :
         {&destroyComponents_, &heldComponents_, &spareComponents_, &spareHeldComponents_})
        list->reserve(kDestroyRoom);
}

SceneManager::~SceneManager() {
    // Tear down while the manager is still current so OnDestroy handlers can run.
    current_ = this;
    UnloadActive();
    // OnDestroy handlers may take other persistent roots with them.
    while (!persistent_->roots_.empty())
        DestroyImmediate(persistent_->roots_.back().get());
    UnloadActive();  // and may have made nodes meanwhile
    current_ = nullptr;
}

const SceneDefinition* SceneManager::Definition(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings())
        return nullptr;
    return &buildList_[static_cast<std::size_t>(buildIndex)];
}

bool SceneManager::LoadScene(int buildIndex) {
    if (!Definition(buildIndex)) {
        Log::Error("scene {} is not in the build list ({} scenes)", buildIndex,
                   SceneCountInBuildSettings());
        return false;
    }
    pendingLoad_ = buildIndex;
    return true;
}

bool SceneManager::LoadSceneImmediate(int buildIndex) {
    if (!LoadScene(buildIndex))
        return false;
    ProcessSceneLoad();
    return true;
}

void SceneManager::DontDestroyOnLoad(Node* node) {
    if (!node)
        return;
    Node* root = node->Root();
    if (root->scene_ == persistent_.get())
        return;
    auto owned = root->Detach();
    owned->SetSceneRecursive(persistent_.get());
    persistent_->roots_.push_back(std::move(owned));
}

Node* SceneManager::CreateNode(std::string name, Node* parent) {
    Scene* scene = parent ? parent->scene_ : active_.get();
    auto node = std::make_unique<Node>(std::move(name), scene);
    Node* raw = node.get();
    raw->building_ = buildDepth_ > 0;
    if (parent) {
        raw->parent_ = parent;
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(node));
    } else {
        scene->roots_.push_back(std::move(node));
    }
    // A node that starts a built subtree is woken when the scope closes.
    if (raw->building_ && (!parent || !parent->building_))
        builtRoots_.emplace_back(raw);
    return raw;
}

void SceneManager::EndBuild() {
    if (--buildDepth_ > 0)
        return;
    std::vector<Ref<Node>> roots;
    roots.swap(builtRoots_);
    for (auto& r : roots) {
        if (Node* n = r.Get())
            n->Visit(true, [](const Node& v) {
                const_cast<Node&>(v).building_ = false;
                return true;
            });
    }
    for (auto& r : roots) {
        Node* n = r.Get();
        if (!n || !n->activeInHierarchy_)
            continue;
        NodeBuilt(n);
    }
}

void SceneManager::NodeBuilt(Node* node) {
    for (std::size_t i = 0; i < node->components_.size(); ++i) {
        ComponentBecameActive(node->components_[i].get());
        if (!node->activeInHierarchy_)
            return;
    }
    for (std::size_t i = 0; i < node->children_.size(); ++i)
        if (node->children_[i]->activeInHierarchy_)
            NodeBuilt(node->children_[i].get());
}

namespace {
// Whether the object's final overrider of a hook is the empty one of Component. g++ can
// name the function a virtual call would reach; elsewhere every hook counts as overridden.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
template <class Hook>
bool Overrides(Component* c, Hook hook) {
    static Component probe;
    return reinterpret_cast<void*>(c->*hook) != reinterpret_cast<void*>(probe.*hook);
}
#pragma GCC diagnostic pop
#else
template <class Hook>
bool Overrides(Component*, Hook) {
    return true;
}
#endif
constexpr std::size_t kNoPlace = static_cast<std::size_t>(-1);
}  // namespace

void SceneManager::Register(Component* c) {
    c->registryIndex_ = components_.size();
    components_.push_back(c);
    const bool wants[3] = {Overrides(c, &Component::Update), Overrides(c, &Component::LateUpdate),
                           Overrides(c, &Component::FixedUpdate)};
    for (int p = 0; p < 3; ++p) {
        if (!wants[p])
            continue;
        c->phaseIndex_[p] = phases_[p].items.size();
        phases_[p].items.push_back(c);
    }
}

void SceneManager::Unregister(Component* c) {
    if (c->registryIndex_ < components_.size() && components_[c->registryIndex_] == c) {
        components_[c->registryIndex_] = nullptr;
        ++freeSlots_;
    }
    for (int p = 0; p < 3; ++p) {
        auto& list = phases_[p];
        const std::size_t i = c->phaseIndex_[p];
        if (i < list.items.size() && list.items[i] == c) {
            list.items[i] = nullptr;
            ++list.holes;
        }
        c->phaseIndex_[p] = kNoPlace;
    }
    // By its place, not by a search: a scene torn down before its first frame has every
    // component queued.
    if (c->startQueued_) {
        if (c->startIndex_ < startQueue_.size() && startQueue_[c->startIndex_] == c)
            startQueue_[c->startIndex_] = nullptr;
        c->startQueued_ = false;
    }
}

void SceneManager::ComponentBecameActive(Component* c) {
    if (c->destroying_)
        return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        if (!c->node_->activeInHierarchy_)
            return;
    }
    if (c->enabled_ && !c->enableCalled_) {
        c->enableCalled_ = true;
        c->OnEnable();
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            c->startIndex_ = startQueue_.size();
            startQueue_.push_back(c);
        }
    }
}

void SceneManager::ComponentBecameInactive(Component* c) {
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
    }
    // Deactivating a node ends its routines; they do not come back on reactivation.
    c->StopAllRoutines();
}

// --- destruction -------------------------------------------------------------

void SceneManager::Destroy(Node* node) {
    if (!node || node->destroying_)
        return;
    node->Visit(true, [](const Node& n) {
        auto& m = const_cast<Node&>(n);
        m.destroying_ = true;
        for (auto& c : m.components_)
            c->destroying_ = true;
        return true;
    });
    destroyNodes_.emplace_back(node);
}

void SceneManager::Destroy(Component* component) {
    if (!component || component->destroying_)
        return;
    component->destroying_ = true;
    destroyComponents_.emplace_back(component);
}

void SceneManager::TearDown(Component* c) {
    c->destroying_ = true;
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
    }
    c->StopAllRoutines();
    if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
        // A routine started by OnDestroy would outlive the component.
        c->StopAllRoutines();
    }
    // Its subscriptions end here, so nothing reaches it while it waits to be freed.
    c->connections_.clear();
    Unregister(c);
}

void SceneManager::TearDown(Node* node) {
    node->destroying_ = true;
    for (std::size_t i = 0; i < node->components_.size(); ++i)
        TearDown(node->components_[i].get());
    for (std::size_t i = 0; i < node->children_.size(); ++i)
        TearDown(node->children_[i].get());
}

void SceneManager::DestroyImmediate(Node* node) {
    if (!node)
        return;
    ++teardownDepth_;
    TearDown(node);
    --teardownDepth_;
    heldNodes_.emplace_back(node);
    FreeHeld();
}

void SceneManager::DestroyImmediate(Component* component) {
    if (!component)
        return;
    ++teardownDepth_;
    TearDown(component);
    --teardownDepth_;
    heldComponents_.emplace_back(component);
    FreeHeld();
}

void SceneManager::FreeHeld() {
    // A DestroyImmediate from inside a handler may name the very subtree an outer
    // teardown is walking (its own node, an ancestor); nothing is freed until the
    // outermost teardown is done.
    if (teardownDepth_ > 0)
        return;
    // The spares are taken, not shared: a nested call finds them empty and makes its own.
    std::vector<Ref<Component>> comps = std::move(spareHeldComponents_);
    std::vector<Ref<Node>> nodes = std::move(spareHeldNodes_);
    while (!heldNodes_.empty() || !heldComponents_.empty()) {
        comps.clear();
        nodes.clear();
        comps.swap(heldComponents_);
        nodes.swap(heldNodes_);
        for (auto& r : comps) {
            Component* c = r.Get();
            if (!c)
                continue;
            auto& list = c->node_->components_;
            auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
            if (it != list.end())
                list.erase(it);
        }
        for (auto& r : nodes)
            if (Node* n = r.Get())
                n->Detach();  // the returned owner frees the subtree
    }
    comps.clear();
    nodes.clear();
    spareHeldComponents_ = std::move(comps);
    spareHeldNodes_ = std::move(nodes);
}

void SceneManager::ProcessDestroys() {
    std::vector<Ref<Component>> comps = std::move(spareComponents_);
    std::vector<Ref<Node>> nodes = std::move(spareNodes_);
    while (!destroyNodes_.empty() || !destroyComponents_.empty()) {
        comps.clear();
        nodes.clear();
        comps.swap(destroyComponents_);
        nodes.swap(destroyNodes_);
        for (auto& c : comps)
            if (Component* p = c.Get())
                DestroyImmediate(p);
        for (auto& n : nodes)
            if (Node* p = n.Get())
                DestroyImmediate(p);
    }
    comps.clear();
    nodes.clear();
    spareComponents_ = std::move(comps);
    spareNodes_ = std::move(nodes);
    // Compact the update list once it is mostly holes.
    if (freeSlots_ > 64 && freeSlots_ * 2 > components_.size()) {
        std::size_t w = 0;
        for (Component* c : components_) {
            if (!c)
                continue;
            c->registryIndex_ = w;
            components_[w++] = c;
        }
        components_.resize(w);
        freeSlots_ = 0;
    }
    CompactPhases(false);
}

void SceneManager::CompactPhases(bool force) {
    for (int p = 0; p < 3; ++p) {
        auto& list = phases_[p];
        if (!force && !(list.holes > 64 && list.holes * 2 > list.items.size()))
            continue;
        std::size_t w = 0;
        for (Component* c : list.items) {
            if (!c)
                continue;
            c->phaseIndex_[p] = w;
            list.items[w++] = c;
        }
        list.items.resize(w);
        list.holes = 0;
    }
}

// --- scene loading -----------------------------------------------------------

void SceneManager::UnloadActive() {
    // OnDestroy handlers may create nodes in the dying scene; those go with it too.
    while (!active_->roots_.empty())
        DestroyImmediate(active_->roots_.back().get());
}

void SceneManager::ProcessSceneLoad() {
    if (!pendingLoad_)
        return;
    const int index = *pendingLoad_;
    pendingLoad_.reset();
    const SceneDefinition& def = buildList_[static_cast<std::size_t>(index)];

    sceneUnloading.Invoke(*active_);
    UnloadActive();
    std::unique_ptr<Scene> old = std::move(active_);
    active_ = std::make_unique<Scene>(def.name, index);
    sceneUnloaded.Invoke(*old);
    old.reset();
    {
        BuildScope scope(*this);
        if (def.build)
            def.build(*active_);
    }
    // Nodes that leave their parents mid-race (a scored ball, a thrown piece) become
    // roots; their places are made now.
    auto& roots = active_->roots_;
    roots.reserve(roots.size() + std::max(roots.size() / 2, kRootRoom));
    // Components that first wake mid-race (a screen shown at the race's end) keep their
    // connections in room made now.
    for (Component* c : components_)
        if (c && !c->awoken_ && c->connections_.capacity() == 0)
            c->connections_.reserve(Component::kConnectionRoom);
    sceneLoaded.Invoke(*active_);
}

// --- frame phases ------------------------------------------------------------

template <class Hook>
void SceneManager::RunPhase(Phase phase, Hook hook) {
    // Components added meanwhile have not started, so the pass ends at today's size.
    auto& items = phases_[phase].items;
    for (std::size_t i = 0, n = items.size(); i < n; ++i) {
        Component* c = items[i];
        if (c && c->started_ && c->enableCalled_ && !c->destroying_)
            (c->*hook)();
    }
}

void SceneManager::RunFixedUpdates() {
    RunPhase(kFixedUpdate, &Component::FixedUpdate);
}

void SceneManager::RunStarts() {
    // Starts may enable more components; those start in the same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (!c)
            continue;
        c->startQueued_ = false;
        startQueue_[i] = nullptr;
        if (c->started_ || !c->enableCalled_ || c->destroying_)
            continue;
        c->started_ = true;
        c->Start();
    }
    startQueue_.clear();
}

void SceneManager::RunUpdates() {
    RunPhase(kUpdate, &Component::Update);
}

void SceneManager::RunLateUpdates() {
    RunPhase(kLateUpdate, &Component::LateUpdate);
}

// --- free functions ----------------------------------------------------------

Node* CreateNode(std::string name, Node* parent) {
    return SceneManager::Get().CreateNode(std::move(name), parent);
}
void Destroy(Node* node) {
    SceneManager::Get().Destroy(node);
}
void Destroy(Component* component) {
    SceneManager::Get().Destroy(component);
}
void DontDestroyOnLoad(Node* node) {
    SceneManager::Get().DontDestroyOnLoad(node);
}

}  // namespace engine
