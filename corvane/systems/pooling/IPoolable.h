#pragma once

#include <string>

namespace corvane {

// Implemented by the component that makes a template poolable: a clone remembers the
// template it was made from, so it can go back to that pool.
class IPoolable {
  public:
    virtual ~IPoolable() = default;
    virtual const std::string& OriginalPrefab() const = 0;
    virtual void SetOriginalPrefab(const std::string& prefab) = 0;
};

}  // namespace corvane
