#pragma once

#include <functional>
#include <string>

namespace engine {

// Developer tools drawn over the game window with Dear ImGui: a frame-rate counter and
// any panels the framework adds (the debug console). Hidden until the back-quote key
// (`) toggles it; never part of screenshots. Panels draw with ImGui calls.
class DebugOverlay {
  public:
    static void AddPanel(const std::string& name, std::function<void()> draw);
    static void RemovePanel(const std::string& name);
    static bool HasPanel(const std::string& name);
    static void SetVisible(bool visible);
    static bool Visible();
    static void Reset();  // no panels, hidden

    // Window side.
    static void Start(void* sdlWindow, void* glContext);
    static void Stop();
    static void ProcessEvent(const void* sdlEvent);
    static void Draw(float unscaledDeltaTime);
};

}  // namespace engine
