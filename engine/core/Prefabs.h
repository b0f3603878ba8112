#pragma once

#include <functional>
#include <map>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Node;

// Named templates: a builder fills a fresh node with children and components.
class Prefabs {
  public:
    using Builder = std::function<void(Node& root)>;

    static void Register(const std::string& name, Builder builder);
    static bool Has(const std::string& name);
    static void Clear();

    // Builds the template under parent (a root of the active scene when null) at a world
    // pose; Awake and OnEnable run once the whole subtree is built. Unknown names throw.
    static Node* Instantiate(const std::string& name, Node* parent = nullptr,
                             const glm::vec3& position = glm::vec3(0.0f),
                             const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

  private:
    static std::map<std::string, Builder>& Registry();
};

// Builds a node from a builder without registering it (for code-made objects).
Node* Instantiate(const Prefabs::Builder& builder, const std::string& name, Node* parent = nullptr,
                  const glm::vec3& position = glm::vec3(0.0f),
                  const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

}  // namespace engine
