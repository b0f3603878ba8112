/*
 * Holds one callable and invokes it on every Update, doing nothing until one is registered;
 * registering another replaces the first.
 */
#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace corvane {

// Runs the input manager's per-frame action.
class InputManagerBehaviour : public engine::Component {
  public:
    void RegisterAction(std::function<void()> action) { updateAction = std::move(action); }
    void Update() override {
        if (updateAction)
            updateAction();
    }

  private:
    std::function<void()> updateAction;
};

}  // namespace corvane
