#pragma once

#include <string>

#include "corvane/systems/pooling/IPoolable.h"
#include "engine/core/Component.h"

namespace corvane {

// A ready-made poolable component that points at the component the pool user wants.
class PoolableComponentContainer : public engine::Component, public IPoolable {
  public:
    const std::string& OriginalPrefab() const override { return originalPrefab; }
    void SetOriginalPrefab(const std::string& prefab) override { originalPrefab = prefab; }

    template <class T>
    T* GetStoredComponent() const {
        return dynamic_cast<T*>(component);
    }

    engine::Component* component = nullptr;

  private:
    std::string originalPrefab;
};

}  // namespace corvane
