/*
 * Implements the scene tree: ownership, activation, transforms and change watches. A transform
 * write goes through Touch, which takes a new number from one global counter and raises the
 * watches below. Reads compare the highest number on the chain of ancestors with the one their
 * cached matrix, rotation or scale was made for, and recompute on a difference. Re-parenting
 * detaches the node, links it in its new place, restores the world pose if asked and then
 * refreshes activation, whose callbacks go through the current SceneManager.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

namespace {
std::uint64_t g_nodesCreated = 0;
}  // namespace

std::uint64_t Node::CreatedCount() {
    return g_nodesCreated;
}

Node::Node(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {
    ++g_nodesCreated;
    // Starts at 1 or more, so it differs from the 0 in cachedWorldRevision_ and the first matrix
    // read builds the matrix.
    revision_ = ++transformWrites_;
}

Node::~Node() {
    // Children go first, then our components, mirroring construction.
    children_.clear();
    components_.clear();
    // Watches may outlive the node; clearing their pointer keeps their destructors from calling
    // back into it.
    for (TransformWatch* w : watches_)
        w->node = nullptr;
}

TransformWatch::~TransformWatch() {
    if (node)
        node->RemoveWatch(this);
}

void Node::AddWatch(TransformWatch* watch) {
    if (watch->node == this)
        return;
    if (watch->node)
        watch->node->RemoveWatch(watch);
    watch->node = this;
    // Set directly instead of through Raise, so a new watch starts out flagged but is not put on
    // its raised list.
    watch->moved = true;
    watches_.push_back(watch);
    CountWatchesAbove(1);
}

void Node::RemoveWatch(TransformWatch* watch) {
    if (watch->node != this)
        return;
    watch->node = nullptr;
    std::erase(watches_, watch);
    CountWatchesAbove(-1);
}

// Adds delta to this node and its ancestors up to the root. The sum is done in signed 64 bits so
// that a removal can subtract from the unsigned count: 3 with -1 gives 2.
void Node::CountWatchesAbove(std::int64_t delta) const {
    for (const Node* n = this; n; n = n->parent_)
        const_cast<Node*>(n)->watchedBelow_ =
            static_cast<std::uint32_t>(static_cast<std::int64_t>(n->watchedBelow_) + delta);
}

void Node::RaiseWatches() {
    for (TransformWatch* w : watches_)
        w->Raise();
    // Subtrees without a watch are skipped, so a write high in a large tree costs little when few
    // nodes are followed.
    for (auto& c : children_)
        if (c->watchedBelow_)
            c->RaiseWatches();
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Descendants depend on this node's effective state, so if that is unchanged the walk can stop.
// For example, SetActive(true) under an inactive parent changes activeSelf_ but calls nobody.
void Node::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_)
        return;
    activeInHierarchy_ = now;
    SceneManager* sm = SceneManager::Current();
    if (sm && !building_) {
        // Walks by index and rereads the size because a callback may add components and move the
        // vector's storage.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (now)
                sm->ComponentBecameActive(c);
            else
                sm->ComponentBecameInactive(c);
            if (activeInHierarchy_ != now)
                return;  // a callback flipped us back
        }
    }
    // If a callback flipped the state, the nested call has already brought the children up to
    // date, which is why the return above skips this loop.
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->RefreshActive(activeInHierarchy_);
}

Node* Node::Root() {
    Node* n = this;
    while (n->parent_)
        n = n->parent_;
    return n;
}

// Hands ownership to the caller, who must keep the result: dropping it destroys this node. parent_
// is cleared last because the old ancestors still have to give up this subtree's watch count.
std::unique_ptr<Node> Node::Detach() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    std::unique_ptr<Node> self = std::move(*it);
    list.erase(it);
    if (parent_)
        Touch();  // the chain lost its ancestors: cached revisions must be taken again
    if (parent_ && watchedBelow_)
        parent_->CountWatchesAbove(-static_cast<std::int64_t>(watchedBelow_));
    parent_ = nullptr;
    return self;
}

void Node::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_)
        c->SetSceneRecursive(scene);
}

void Node::SetParent(Node* parent, bool keepWorld) {
    if (parent == parent_)
        return;
    // IsChildOf counts the node itself, so making a node its own parent throws too.
    if (parent && parent->IsChildOf(this))
        throw std::logic_error("SetParent would make a cycle");
    // Read before detaching, while the old ancestors still define the world pose.
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();
    std::unique_ptr<Node> self = Detach();
    if (parent) {
        parent_ = parent;
        // The subtree brings its watches along, so the new ancestors must count them or their
        // writes would not reach them.
        if (watchedBelow_)
            parent->CountWatchesAbove(watchedBelow_);
        if (parent->scene_ != scene_)
            SetSceneRecursive(parent->scene_);
        parent->children_.push_back(std::move(self));
    } else {
        scene_->roots_.push_back(std::move(self));
    }
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Divides out the new parent's scale: world scale 6 under a parent of 2 gives local scale
        // 3. An axis where the parent is 0 gets 0 instead of a division by zero.
        const glm::vec3 ps = parent ? parent->LossyScale() : glm::vec3(1.0f);
        localScale_ =
            glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                      ps.z != 0 ? worldScale.z / ps.z : 0);
    }
    // Needed even without keepWorld: the new ancestors change the world pose though no local value
    // was written. It also covers the direct write to localScale_.
    Touch();
    // Comes last so that activation callbacks see the node in its new place with its final pose.
    RefreshActive(parent ? parent->activeInHierarchy_ : true);
}

Node* Node::FindChild(const std::string& name) const {
    for (const auto& c : children_)
        if (c->name_ == name)
            return c.get();
    return nullptr;
}

// For "a/b" it finds child "a", then looks for "b" in it. A missing step gives nullptr; an empty
// path or a trailing slash looks for a child with an empty name.
Node* Node::Find(const std::string& path) const {
    const Node* n = this;
    std::size_t start = 0;
    while (n && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        n = n->FindChild(part);
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return const_cast<Node*>(n);
}

std::size_t Node::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this)
            return i;
    return 0;
}

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n == ancestor)
            return true;
    return false;
}

Node* Node::CreateChild(std::string name) {
    if (SceneManager* sm = SceneManager::Current())
        return sm->CreateNode(std::move(name), this);
    return scene_->CreateNode(std::move(name), this);
}

// Sets node_ before the manager is told, so callbacks can reach the node. Registration happens
// even when the node is inactive or still being built; activation then waits.
void Node::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->node_ = this;
    components_.push_back(std::move(component));
    SceneManager* sm = SceneManager::Current();
    if (!sm)
        return;
    sm->Register(c);
    if (activeInHierarchy_ && !building_)
        sm->ComponentBecameActive(c);
}

void Node::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    Touch();
}
void Node::SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    Touch();
}
void Node::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    Touch();
}
glm::vec3 Node::LocalEulerAngles() const {
    return QuatToEuler(localRotation_);
}
void Node::SetLocalEulerAngles(const glm::vec3& d) {
    SetLocalRotation(EulerToQuat(d));
}

const glm::mat4& Node::RebuildWorld(std::uint64_t revision) const {
    // Revisions are unique and only grow, so an unchanged chain means an unchanged matrix:
    // WorldMatrix comes here only when the chain changed.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
    // Asking the parent for its matrix refreshes the ancestors first, so a stale chain is rebuilt
    // from the top down.
    cachedWorld_ = parent_ ? parent_->WorldMatrix() * local : local;
    cachedWorldRevision_ = revision;
    return cachedWorld_;
}
glm::mat4 Node::LocalToWorld() const {
    return WorldMatrix();
}
glm::mat4 Node::WorldToLocal() const {
    return glm::inverse(WorldMatrix());
}

// A node's own rotation and scale do not move its origin, so the parent's matrix is enough and
// this node's need not be built.
glm::vec3 Node::Position() const {
    if (!parent_)
        return localPosition_;
    return glm::vec3(parent_->WorldMatrix() * glm::vec4(localPosition_, 1.0f));
}
glm::quat Node::Rotation() const {
    if (!parent_)
        return localRotation_;
    const std::uint64_t revision = TransformRevision();
    if (revision != cachedRotationRevision_) {
        cachedRotation_ = parent_->Rotation() * localRotation_;
        cachedRotationRevision_ = revision;
    }
    return cachedRotation_;
}
// Multiplies per axis and ignores rotation. With a parent scale of (2, 1, 1) and a child turned 90
// degrees about z, it reports (2, 1, 1) although the child's y axis is the one stretched.
glm::vec3 Node::LossyScale() const {
    if (!parent_)
        return localScale_;
    const std::uint64_t revision = TransformRevision();
    if (revision != cachedScaleRevision_) {
        cachedScale_ = parent_->LossyScale() * localScale_;
        cachedScaleRevision_ = revision;
    }
    return cachedScale_;
}
// Needs a parent matrix that can be inverted, so no ancestor may have a zero scale on an axis.
void Node::SetPosition(const glm::vec3& p) {
    SetLocalPosition(parent_ ? glm::vec3(parent_->WorldToLocal() * glm::vec4(p, 1.0f)) : p);
}
// World rotation is parent times local, so the parent's inverse goes on the left.
void Node::SetRotation(const glm::quat& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}
void Node::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    // As SetPosition then SetRotation (neither reads what the other writes), in one write.
    if (parent_) {
        localPosition_ = glm::vec3(parent_->WorldToLocal() * glm::vec4(p, 1.0f));
        localRotation_ = glm::normalize(glm::inverse(parent_->Rotation()) * q);
    } else {
        localPosition_ = p;
        localRotation_ = glm::normalize(q);
    }
    Touch();
}
glm::vec3 Node::EulerAngles() const {
    return QuatToEuler(Rotation());
}
void Node::SetEulerAngles(const glm::vec3& d) {
    SetRotation(EulerToQuat(d));
}

glm::vec3 Node::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Node::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Node::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}
glm::vec3 Node::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Node::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocal() * glm::vec4(p, 1.0f));
}
// Uses rotation alone, so the length is kept and scale and position have no effect.
glm::vec3 Node::TransformDirection(const glm::vec3& d) const {
    return Rotation() * d;
}

// The newest write on the chain decides: own revision 5 under a parent at 9 gives 9. The stamp
// makes the result reusable until the global counter moves again.
std::uint64_t Node::TakeRevision() const {
    // Ancestors keep theirs too, so siblings read after a write share the walk.
    cachedRevision_ = parent_ ? std::max(revision_, parent_->TransformRevision()) : revision_;
    revisionStamp_ = transformWrites_;
    return cachedRevision_;
}

// The new number is above those given out before, so it becomes the maximum for this node and its
// descendants and outdates their caches. Other chains look again but find the same maximum and
// keep theirs.
void Node::Touch() {
    revision_ = ++transformWrites_;
    if (watchedBelow_)
        RaiseWatches();
}

glm::quat EulerToQuat(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));  // m[col][row]
    // For this rotation order m[2][1] is -sin(x). Rounding can push it just past 1, where asin
    // would give NaN, hence the clamp.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = 90 or -90 degrees, y and z turn about the same axis and cannot be told apart,
        // so z is set to 0 and y takes the whole turn: (90, 50, 20) comes back as about (90, 30,
        // 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    // fmod keeps the sign, so negative angles are shifted up: -30 becomes 330.
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        return deg < 0 ? deg + 360.0f : deg;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

}  // namespace engine
