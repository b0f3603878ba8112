#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class Node;

// "Root/Parent/Node": where a node sits in its scene, for messages.
std::string NodePath(const Node& node);

// A reference a template sets on a component, named as the component's field.
class ConfiguredField {
  public:
    template <class P>
    ConfiguredField(const char* field, const P& reference)
        : name(field), present(IsSet(reference)) {}

    const char* name;
    bool present;

  private:
    template <class T>
    static bool IsSet(T* p) {
        return p != nullptr;
    }
    template <class T>
    static bool IsSet(const Ref<T>& r) {
        return static_cast<bool>(r);
    }
    static bool IsSet(const std::string& prefabName) { return !prefabName.empty(); }
    template <class T>
    static bool IsSet(const std::vector<T>& list) {
        return !list.empty();
    }
};

// Called from a component's Awake with the references its template must have set. When
// some are missing, logs one error line naming the component's type, its node and every
// missing field, so a mis-wired template shows at once rather than as a component that
// quietly does nothing. The component goes on without them. True when all are set.
//
//     engine::RequireConfigured(*this, {{"stageText", stageText}, {"button", button}});
bool RequireConfigured(const Component& component, std::initializer_list<ConfiguredField> fields);

}  // namespace engine
