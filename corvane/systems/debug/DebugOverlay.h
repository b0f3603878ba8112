#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/input/KeyCode.h"

namespace corvane {

// A debugging window drawn over the game. Hidden until its key is pressed; the same key
// hides it again.
class DebugOverlay : public engine::Component {
  public:
    explicit DebugOverlay(engine::KeyCode toggleKey) : toggleKey_(toggleKey) {}

    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    engine::KeyCode ToggleKey() const { return toggleKey_; }

    // Called between the GUI's frame start and end, only while visible.
    virtual void Draw() = 0;

    // Every enabled overlay, in the order they were enabled.
    static const std::vector<DebugOverlay*>& All() { return all_; }

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::KeyCode toggleKey_;
    bool visible_ = false;
    static std::vector<DebugOverlay*> all_;
};

}  // namespace corvane
