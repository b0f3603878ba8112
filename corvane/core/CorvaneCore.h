#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "corvane/core/InvokeOnAppLaunch.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"

namespace corvane {

// The framework's start-up: overlays, the holder of the managers' per-frame components,
// then every launch initialiser in dependency order. Runs once per app, before the boot
// scene loads.
class CorvaneCore {
  public:
    static constexpr const char* ManagersBehavioursParentName = "Systems Managers Behaviours";

    static void Initialize();
    static void CreateDebuggingOverlays();
    static void CreateManagersBehavioursHolder();
    static void InitializeManagers();

    // The launch registry, in registration order. Starts as the framework's table; the
    // game adds its own managers before Initialize.
    static std::vector<InvokeOnAppLaunch>& Registry();
    static std::vector<InvokeOnAppLaunch> DefaultRegistry();
    // Puts the game's managers ahead of the framework's in registration order, keeping
    // their own order; the ordering pass then moves each after what it depends on.
    static void RegisterFirst(std::vector<InvokeOnAppLaunch> entries);
    // Gives the entry of declaringClass its initialiser; false if no such entry.
    static bool BindInitializer(const std::string& declaringClass, std::function<void()> init);
    // Hook for the debugging overlays (log console, frame-rate counter), run first.
    static std::function<void()>& OverlayFactory();

    // The pairwise ordering pass over a registry; logs each mutual dependency it meets.
    static std::vector<InvokeOnAppLaunch> OrderInitializers(std::vector<InvokeOnAppLaunch> m);
    // Class names of the entries whose initialisers ran, in run order.
    static const std::vector<std::string>& LaunchedManagers();

    // "PubSubManagerBehaviour" -> "Pub Sub Manager Behaviour".
    static std::string DisplayName(std::string_view typeName);

    static engine::Node* BehavioursHolder() { return S().behavioursHolder.Get(); }

    template <class T>
    static T* InitializeManagerBehaviour() {
        engine::Node* holder = EnsureHolder();
        engine::Node* node = engine::CreateNode(DisplayName(TypeName<T>()), holder);
        return node->AddComponent<T>();
    }
    // For a behaviour that comes as a template: the template is built under the holder
    // and renamed.
    template <class T>
    static T* InitializeManagerBehaviour(const std::string& prefabName);

    // Clears the registry bindings and every framework manager's state, so each app
    // start (and each test) begins clean.
    static void ResetStaticState();

    // The class name without namespaces, as the type system spells it.
    template <class T>
    static std::string TypeName() {
        return UnqualifiedName(typeid(T).name());
    }

  private:
    struct State {
        engine::Ref<engine::Node> behavioursHolder;
        std::vector<InvokeOnAppLaunch> registry = DefaultRegistry();
        std::vector<std::string> launched;
        std::function<void()> overlayFactory;
    };
    static State& S();
    static engine::Node* EnsureHolder();
    static std::string UnqualifiedName(const char* mangled);
};

}  // namespace corvane

#include "engine/core/Prefabs.h"

namespace corvane {

template <class T>
T* CorvaneCore::InitializeManagerBehaviour(const std::string& prefabName) {
    engine::Node* node = engine::Prefabs::Instantiate(prefabName, EnsureHolder());
    node->SetName(DisplayName(TypeName<T>()));
    return node->GetComponent<T>();
}

}  // namespace corvane
