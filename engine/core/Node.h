#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Node;
class Scene;

// A flag a node raises when it or an ancestor is written, re-parented or given another
// layer: a follower (a physics object) then need not poll the chain every step to learn
// that nothing moved. Whoever lowers the flag takes the node's state as known from then.
// A watch given a `raised` list adds itself to it each time its flag goes up, so the
// follower can look at the raised ones only instead of every watch it keeps.
struct TransformWatch {
    TransformWatch() = default;
    TransformWatch(const TransformWatch&) = delete;
    TransformWatch& operator=(const TransformWatch&) = delete;
    ~TransformWatch();

    void Raise() {
        if (moved)
            return;
        moved = true;
        if (raised)
            raised->push_back(this);
    }

    bool moved = true;
    Node* node = nullptr;  // the node watched, while it lives
    std::vector<TransformWatch*>* raised = nullptr;
    void* owner = nullptr;  // for whoever reads `raised`
};

// A scene object and its transform. Children and components are owned; the order of
// both is kept, and look-ups walk it (the node first, then children depth-first).
class Node : public Object {
  public:
    Node(std::string name, Scene* scene);
    ~Node() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) {
        if (layer == layer_)
            return;
        layer_ = layer;
        for (TransformWatch* w : watches_)
            w->Raise();
    }
    Scene* GetScene() const { return scene_; }

    // Activation.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Hierarchy.
    Node* Parent() const { return parent_; }
    Node* Root();
    // Moves the node under a new parent (nullptr: a root of its scene). With
    // keepWorld the world pose stays as it is.
    void SetParent(Node* parent, bool keepWorld = true);
    std::size_t ChildCount() const { return children_.size(); }
    Node* Child(std::size_t i) const { return children_[i].get(); }
    Node* FindChild(const std::string& name) const;  // direct child by name
    Node* Find(const std::string& path) const;       // "a/b/c" below this node
    std::size_t SiblingIndex() const;
    bool IsChildOf(const Node* ancestor) const;  // true for itself too
    Node* CreateChild(std::string name);

    // Local transform.
    const glm::vec3& LocalPosition() const { return localPosition_; }
    const glm::quat& LocalRotation() const { return localRotation_; }
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 LocalEulerAngles() const;  // degrees
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World transform.
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    glm::vec3 EulerAngles() const;  // degrees
    void SetEulerAngles(const glm::vec3& degrees);
    void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }

    glm::vec3 Forward() const;  // +z of the node in the world
    glm::vec3 Right() const;    // +x
    glm::vec3 Up() const;       // +y
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;

    // Grows whenever this node's or an ancestor's transform is written, so a follower
    // (a physics body) can tell that it was moved from outside.
    std::uint64_t TransformRevision() const {
        // No transform anywhere has been written since it was last taken: the chain is
        // unchanged.
        return revisionStamp_ == transformWrites_ ? cachedRevision_ : TakeRevision();
    }
    // Nodes made since the process began (caches of scene lookups compare it).
    static std::uint64_t CreatedCount();
    // Raises the watch's flag on every write of this node or an ancestor until it is
    // removed (or the node dies). A watch follows one node at a time.
    void AddWatch(TransformWatch* watch);
    void RemoveWatch(TransformWatch* watch);

    // Components.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying())
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying())
                out.push_back(t);
        return out;
    }
    // The node itself, then its ancestors; inactive nodes only when asked.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Node* n = this; n; n = n->parent_) {
            if (!includeInactive && !n->activeInHierarchy_)
                continue;
            if (T* t = n->GetComponent<T>())
                return t;
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Visit(includeInactive, [&](const Node& n) {
            if (!found)
                found = n.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    // The same into a list the caller keeps, so a frame that asks again allocates nothing.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        Visit(includeInactive, [&](const Node& n) {
            for (const auto& c : n.components_)
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying())
                    out.push_back(t);
            return true;
        });
    }
    std::size_t ComponentCount() const { return components_.size(); }
    Component* ComponentAt(std::size_t i) const { return components_[i].get(); }

    // Depth-first in sibling order; the visitor returns false to stop.
    template <class F>
    bool Visit(bool includeInactive, F&& visitor) const {
        if (!includeInactive && !activeInHierarchy_)
            return true;
        if (!visitor(*this))
            return false;
        for (const auto& c : children_)
            if (!c->Visit(includeInactive, visitor))
                return false;
        return true;
    }

  private:
    friend class Scene;
    friend class SceneManager;
    friend class Component;

    void Attach(std::unique_ptr<Component> component);
    void RefreshActive(bool parentActive);
    void Touch();
    std::unique_ptr<Node> Detach();  // from parent or scene
    void SetSceneRecursive(Scene* scene);
    void RaiseWatches();
    // LocalToWorld, kept up to date in place.
    const glm::mat4& WorldMatrix() const {
        const std::uint64_t revision = TransformRevision();
        return revision == cachedWorldRevision_ ? cachedWorld_ : RebuildWorld(revision);
    }
    const glm::mat4& RebuildWorld(std::uint64_t revision) const;
    std::uint64_t TakeRevision() const;
    static inline std::uint64_t transformWrites_ = 0;  // transform writes since the start
    void CountWatchesAbove(std::int64_t delta) const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    Scene* scene_ = nullptr;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    std::uint64_t revision_ = 0;
    mutable glm::mat4 cachedWorld_{1.0f};
    mutable std::uint64_t cachedWorldRevision_ = 0;
    mutable glm::quat cachedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable std::uint64_t cachedRotationRevision_ = ~0ull;
    mutable glm::vec3 cachedScale_{1.0f};
    mutable std::uint64_t cachedScaleRevision_ = ~0ull;
    mutable std::uint64_t cachedRevision_ = 0;
    mutable std::uint64_t revisionStamp_ = ~0ull;  // the write counter when it was taken
    bool building_ = false;  // inside an open build scope: lifecycle held back
    std::vector<TransformWatch*> watches_;
    std::uint32_t watchedBelow_ = 0;  // watches on this node and its descendants
};

// Euler angles in degrees applied z, then x, then y (roll, pitch, yaw), so that yaw is
// always the heading about the world's up axis.
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace engine
