#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Node;
class Collider;
struct Collision;

// Behaviour attached to a node. Lifecycle, as the app frame drives it:
// Awake (once, when the node is first active) → OnEnable → Start (before the first
// Update) → Update / LateUpdate / FixedUpdate → OnDisable → OnDestroy.
class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    Node& GetNode() const { return *node_; }
    Node* NodePtr() const { return node_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return started_; }
    bool HasAwoken() const { return awoken_; }

    // Starts a routine that belongs to this component: it runs at once up to its first
    // wait, and ends with the component or when the node is deactivated.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Keeps a subscription for the component's life: it ends when the component is
    // torn down, after OnDestroy, with no removal written by hand.
    void Own(Connection connection) { connections_.push_back(std::move(connection)); }
    std::size_t OwnedConnections() const { return connections_.size(); }
    // Room a scene load makes for the connections of components not yet awake.
    static constexpr std::size_t kConnectionRoom = 4;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDestroy() {}

    // Physics callbacks, delivered to components on the collider's node and on its body's.
    // The defaults do nothing and note that they were reached, so that the physics system
    // stops delivering that callback to this component (an override must not call them).
    virtual void OnCollisionEnter(const Collision&) { unhandled_ |= kCollisionEnter; }
    virtual void OnCollisionStay(const Collision&) { unhandled_ |= kCollisionStay; }
    virtual void OnCollisionExit(const Collision&) { unhandled_ |= kCollisionExit; }
    virtual void OnTriggerEnter(Collider&) { unhandled_ |= kTriggerEnter; }
    virtual void OnTriggerStay(Collider&) { unhandled_ |= kTriggerStay; }
    virtual void OnTriggerExit(Collider&) { unhandled_ |= kTriggerExit; }

    // The physics callbacks, as bits; the collision ones are the trigger ones shifted by 3.
    enum : std::uint8_t {
        kTriggerEnter = 1,
        kTriggerStay = 2,
        kTriggerExit = 4,
        kCollisionEnter = 8,
        kCollisionStay = 16,
        kCollisionExit = 32,
    };
    // The callback is known to do nothing on this component.
    bool Ignores(std::uint8_t callback) const { return (unhandled_ & callback) != 0; }

  private:
    friend class Node;
    friend class SceneManager;

    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not since
    bool startQueued_ = false;
    std::vector<Connection> connections_;
    std::uint8_t unhandled_ = 0;  // physics callbacks left at their defaults
    std::size_t startIndex_ = 0;  // place in the start queue while queued
    std::size_t registryIndex_ = 0;
    // Place in the update, late-update and fixed-update lists; npos when it has none.
    std::size_t phaseIndex_[3] = {static_cast<std::size_t>(-1), static_cast<std::size_t>(-1),
                                  static_cast<std::size_t>(-1)};
};

}  // namespace engine
