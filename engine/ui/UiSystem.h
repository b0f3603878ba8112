#pragma once

#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/app/AppSystem.h"
#include "engine/core/Object.h"

namespace engine {

class Canvas;
class Graphic;
class Component;

// Routes touches to UI elements: a touch that begins on a graphic goes to the nearest
// pointer handler at or above it; drags follow it, and lifting the finger inside the
// element clicks it. Runs right after input sampling.
class UiSystem : public AppSystem {
  public:
    // Canvases by sort order, then in the order they were enabled.
    static std::vector<Canvas*> SortedCanvases();
    // Every active graphic of a canvas in drawing order (parents before children).
    static std::vector<Graphic*> GraphicsInDrawOrder(const Canvas& canvas);
    // The topmost hit-testable graphic under a screen point, or null.
    static Graphic* Raycast(glm::vec2 pixels);
    // True when a touch at this point would land on UI (game input should ignore it).
    static bool IsOverUi(glm::vec2 pixels) { return Raycast(pixels) != nullptr; }

    UiSystem();
    void BeginFrame() override;

  private:
    struct Press {
        Ref<Component> handler;
        Ref<Graphic> graphic;
    };
    Press* FindPress(int fingerId);
    void ErasePress(int fingerId);

    std::vector<std::pair<int, Press>> presses_;  // by finger id; a few at most
};

}  // namespace engine
