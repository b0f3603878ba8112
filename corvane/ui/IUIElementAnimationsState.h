#pragma once

namespace corvane {

// A UI element that animates with its screen: the screen calls ShowElement when it
// opens and HideElement when it hides. Implemented by components.
class IUIElementAnimationsState {
  public:
    virtual ~IUIElementAnimationsState() = default;
    virtual void ShowElement() = 0;
    virtual void HideElement() = 0;
};

}  // namespace corvane
