#pragma once

#include <string>
#include <thread>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

// Dear ImGui on the current window's GL context, for debugging tools drawn over the
// frame. The GUI library stays inside the engine: tools draw through the debuggui calls
// below, between BeginFrame and EndFrame.
class DebugGui {
  public:
    DebugGui();
    ~DebugGui();
    DebugGui(const DebugGui&) = delete;
    DebugGui& operator=(const DebugGui&) = delete;

    // Starts on the current window and GL context. False when there is none; false with
    // one warning when the GUI cannot start there.
    bool Start();
    // Frees the GUI's GL objects while the context is still current.
    void Shutdown();
    bool Started() const { return started_; }

    void BeginFrame();
    // Draws what the tools drew into the current framebuffer.
    void EndFrame();

  private:
    friend struct DebugGuiEvents;
    bool started_ = false;
    std::thread::id mainThread_;
};

namespace debuggui {

enum WindowFlags : unsigned {
    kNone = 0,
    kNoDecoration = 1u << 0,
    kAlwaysAutoResize = 1u << 1,
    kNoSavedSettings = 1u << 2,
    kNoFocusOnAppearing = 1u << 3,
    kNoNav = 1u << 4,
    kNoInputs = 1u << 5,
    kHorizontalScrollbar = 1u << 6,
};
enum class Cond { Always, FirstUseEver };

// The part of the screen free for tools, in pixels from the top left.
glm::vec2 WorkPos();
glm::vec2 WorkSize();

void SetNextWindowPos(glm::vec2 pos, Cond cond, glm::vec2 pivot = {0.0f, 0.0f});
void SetNextWindowSize(glm::vec2 size, Cond cond);
void SetNextWindowBgAlpha(float alpha);
// A window; End is due whatever Begin returned. `open` gets a close button when given.
bool Begin(const std::string& title, bool* open, unsigned flags);
void End();
void BeginChild(const std::string& id, glm::vec2 size, bool border, unsigned flags);
void EndChild();

bool Button(const std::string& label);
// True when the value changed (with onEnter: when Enter confirmed it).
bool InputInt(const std::string& label, int* value, int step, int fastStep, bool onEnter);
void Separator();
void Text(const std::string& text);
void TextColored(glm::vec4 colour, const std::string& text);

float ScrollY();
float ScrollMaxY();
void SetScrollHereY(float ratio);

}  // namespace debuggui
}  // namespace engine
