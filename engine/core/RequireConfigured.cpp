#include "engine/core/RequireConfigured.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Required.h"

namespace engine {

namespace {

std::string TypeName(const std::type_info& type) {
    const char* mangled = type.name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : mangled;
}

}  // namespace

void detail::NullRequiredReference(const std::type_info& pointer) {
    std::string type = TypeName(pointer);
    if (!type.empty() && type.back() == '*')
        type.pop_back();
    throw std::invalid_argument("a required reference to " + type + " was given null");
}

std::string NodePath(const Node& node) {
    std::string path = node.Name();
    // Climbs to the root, putting each parent in front: "C", then "B/C", then "A/B/C".
    for (const Node* n = node.Parent(); n; n = n->Parent())
        path = n->Name() + "/" + path;
    return path;
}

bool RequireConfigured(const Component& component, std::initializer_list<ConfiguredField> fields) {
    std::string missing;
    int count = 0;
    for (const auto& f : fields) {
        if (f.present)
            continue;
        missing += (count++ ? ", " : "") + std::string(f.name);
    }
    if (count == 0)
        return true;
    const Node* node = component.NodePtr();
    Log::Error("{} on \"{}\" is missing its configured {} {}: its template does not set {}",
               TypeName(typeid(component)), node ? NodePath(*node) : std::string("(no node)"),
               count == 1 ? "field" : "fields", missing, count == 1 ? "it" : "them");
    return false;
}

}  // namespace engine
