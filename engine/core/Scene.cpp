/*
 * Creates nodes in a scene and finds them by path. Creation goes through the current SceneManager
 * when there is one; without one, the node is linked in here directly.
 */
#include "engine/core/Scene.h"

#include "engine/core/SceneManager.h"

namespace engine {

Scene::~Scene() {
    roots_.clear();
}

Node* Scene::CreateNode(std::string name, Node* parent) {
    if (SceneManager* sm = SceneManager::Current()) {
        if (!parent) {
            // Create in the manager's active scene first, then move here if we are not it.
            Node* n = sm->CreateNode(std::move(name), nullptr);
            if (n->GetScene() != this) {
                // Detach hands over ownership of the node, so it has to end up in roots_ or it
                // would be freed when self goes out of scope.
                auto self = n->Detach();
                self->SetSceneRecursive(this);
                roots_.push_back(std::move(self));
            }
            return n;
        }
        return sm->CreateNode(std::move(name), parent);
    }
    auto node = std::make_unique<Node>(std::move(name), this);
    Node* raw = node.get();
    if (parent) {
        raw->parent_ = parent;
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(node));
    } else {
        roots_.push_back(std::move(node));
    }
    return raw;
}

Node* Scene::Find(const std::string& path) const {
    const std::size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->Name() != first)
            continue;
        if (slash == std::string::npos)
            return r.get();
        // For "a/b", first is "a" and "b" is sought below it; if that fails, a later root also
        // named "a" is tried.
        if (Node* n = r->Find(path.substr(slash + 1)))
            return n;
    }
    return nullptr;
}

}  // namespace engine
