#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

class Component;
class Node;

// One entry of the build list: scenes are addressed by their index in it.
struct SceneDefinition {
    std::string name;
    std::function<void(Scene&)> build;
};

// Owns the loaded scene, the persistent scene and every component's place in the frame.
class SceneManager {
  public:
    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    static SceneManager* Current() { return current_; }
    static SceneManager& Get() { return *current_; }
    static void SetCurrent(SceneManager* m) { current_ = m; }

    // Build list.
    void SetBuildList(std::vector<SceneDefinition> scenes) { buildList_ = std::move(scenes); }
    int SceneCountInBuildSettings() const { return static_cast<int>(buildList_.size()); }
    const SceneDefinition* Definition(int buildIndex) const;

    // Requests a load; the current scene is replaced at the end of the frame. Returns
    // false (and loads nothing) for an index outside the build list.
    bool LoadScene(int buildIndex);
    // Loads at once; for set-up code and tests outside the frame.
    bool LoadSceneImmediate(int buildIndex);
    bool IsLoadPending() const { return pendingLoad_.has_value(); }

    Scene& ActiveScene() { return *active_; }
    Scene& PersistentScene() { return *persistent_; }
    void DontDestroyOnLoad(Node* node);

    Event<Scene&> sceneLoaded{"sceneLoaded"};
    // Before the scene's objects are torn down, while they can still be read.
    Event<Scene&> sceneUnloading{"sceneUnloading"};
    // After they are gone.
    Event<Scene&> sceneUnloaded{"sceneUnloaded"};

    // Objects.
    Node* CreateNode(std::string name, Node* parent = nullptr);
    void Destroy(Node* node);  // deferred to the frame's end
    void Destroy(Component* component);
    void DestroyImmediate(Node* node);
    void DestroyImmediate(Component* component);

    // Lifecycle calls for everything built inside a scope are held back until the scope
    // closes, so a template or a scene is complete before any Awake runs.
    class BuildScope {
      public:
        explicit BuildScope(SceneManager& m) : m_(m) { ++m_.buildDepth_; }
        ~BuildScope() { m_.EndBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

      private:
        SceneManager& m_;
    };
    bool Building() const { return buildDepth_ > 0; }

    // Frame phases, called by the app in order.
    void RunFixedUpdates();
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void ProcessDestroys();
    void ProcessSceneLoad();

    std::size_t LiveComponentCount() const { return components_.size() - freeSlots_; }

  private:
    friend class Node;
    friend class Component;

    void Register(Component* c);
    void Unregister(Component* c);
    void ComponentBecameActive(Component* c);
    void ComponentBecameInactive(Component* c);
    void NodeBuilt(Node* root);
    void EndBuild();
    void TearDown(Node* node);  // OnDisable / OnDestroy of a subtree, children first
    void TearDown(Component* c);
    void UnloadActive();
    void FreeHeld();

    std::vector<SceneDefinition> buildList_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::optional<int> pendingLoad_;

    std::vector<Component*> components_;  // creation order; null where one was removed
    std::size_t freeSlots_ = 0;
    // Per frame phase, only the components that override its hook, in creation order.
    enum Phase { kUpdate = 0, kLateUpdate = 1, kFixedUpdate = 2 };
    struct PhaseList {
        std::vector<Component*> items;
        std::size_t holes = 0;
    };
    PhaseList phases_[3];
    template <class Hook>
    void RunPhase(Phase phase, Hook hook);
    void CompactPhases(bool force);
    std::vector<Component*> startQueue_;
    std::vector<Ref<Node>> destroyNodes_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<Ref<Node>> builtRoots_;
    // Immediate destroys wait here while a teardown is running (see FreeHeld).
    int teardownDepth_ = 0;
    std::vector<Ref<Node>> heldNodes_;
    std::vector<Ref<Component>> heldComponents_;
    // What the lists above are swapped with while they are worked through.
    static constexpr std::size_t kDestroyRoom = 32;
    static constexpr std::size_t kRootRoom = 64;
    std::vector<Ref<Node>> spareNodes_, spareHeldNodes_;
    std::vector<Ref<Component>> spareComponents_, spareHeldComponents_;
    int buildDepth_ = 0;

    static SceneManager* current_;
};

// Free functions for game code, acting on the current scene manager.
Node* CreateNode(std::string name, Node* parent = nullptr);
void Destroy(Node* node);
void Destroy(Component* component);
void DontDestroyOnLoad(Node* node);

}  // namespace engine
