#pragma once

#include <functional>
#include <string>
#include <vector>

namespace corvane {

// One launch initialiser: the manager class it belongs to (by name), the classes whose
// initialisers must run before it, and the initialiser itself. An entry whose manager
// is not part of this build has no initialiser yet: the ordering still sees it, the
// launch skips it.
struct InvokeOnAppLaunch {
    std::string declaringClass;
    std::vector<std::string> Dependencies;
    std::function<void()> initializer;

    bool Available() const { return static_cast<bool>(initializer); }
};

}  // namespace corvane
