/*
 * Keeps builders by name in one process-wide map and runs them to make node trees. The named form
 * looks up the builder and passes it to the free function, which creates the root, poses it and
 * lets the builder fill it.
 */
#include "engine/core/Prefabs.h"

#include <stdexcept>

#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"

namespace engine {

// A function-local static is constructed on first use, so registering during static initialization
// works too.
std::map<std::string, Prefabs::Builder>& Prefabs::Registry() {
    static std::map<std::string, Builder> registry;
    return registry;
}

void Prefabs::Register(const std::string& name, Builder builder) {
    // Registering a name again replaces its builder.
    Registry()[name] = std::move(builder);
}

bool Prefabs::Has(const std::string& name) {
    return Registry().count(name) > 0;
}

void Prefabs::Clear() {
    Registry().clear();
}

Node* Prefabs::Instantiate(const std::string& name, Node* parent, const glm::vec3& position,
                           const glm::quat& rotation) {
    auto it = Registry().find(name);
    if (it == Registry().end())
        throw std::runtime_error("unknown template \"" + name + "\"");
    return engine::Instantiate(it->second, name, parent, position, rotation);
}

Node* Instantiate(const Prefabs::Builder& builder, const std::string& name, Node* parent,
                  const glm::vec3& position, const glm::quat& rotation) {
    SceneManager& sm = SceneManager::Get();
    Node* root = nullptr;
    {
        // The inner block closes the build scope after the builder has run and before root is
        // returned.
        SceneManager::BuildScope scope(sm);
        root = sm.CreateNode(name, parent);
        root->SetPosition(position);
        root->SetRotation(rotation);
        builder(*root);
    }
    return root;
}

}  // namespace engine
