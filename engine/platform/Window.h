#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "engine/core/AppIdentity.h"
#include "engine/platform/Letterbox.h"

struct SDL_Window;

namespace engine {

class App;
class InputSystem;

// Unless told otherwise, the window the installed AppIdentity asks for.
struct WindowOptions {
    int width = AppIdentity::Current().windowSize.x;
    int height = AppIdentity::Current().windowSize.y;
    std::string title = AppIdentity::Current().title;
    bool resizable = true;
    bool hidden = false;  // tests and benchmarks draw without showing anything
    bool fullscreen = false;
    // The game's shape, kept inside any window shape with bars beside it.
    glm::ivec2 gameAspect = AppIdentity::Current().gameAspect;
};

// The SDL window with its GL 3.3 core context (made current). Opening throws
// PlatformError with one clear message when there is no display or GL is too old.
class Window {
  public:
    static std::unique_ptr<Window> Open(const WindowOptions& options);
    // Throws the same PlatformError as Open when there is plainly no display to open a
    // window on, so a run can stop before it starts anything else.
    static void CheckDisplay();
    // What a run that cannot open its window is told: why, and how to run instead (the
    // installed identity's command under a virtual display).
    static std::string NoWindowMessage(const std::string& why);
    // Size in window coordinates of the window whose GL context is current; 0×0 when none.
    static glm::ivec2 CurrentSize();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    glm::ivec2 DrawableSize() const;
    void SetVSync(int interval);
    void SetScreenSleep(bool allowed);
    void Present();
    // The game's screen inside the window's drawable; the input system's screen size.
    const Letterbox& GameArea() const { return letterbox_; }
    // Fullscreen on the desktop's own resolution; F11 toggles it.
    void SetFullscreen(bool fullscreen);
    bool Fullscreen() const { return fullscreen_; }
    // True on SDL's offscreen driver, where every frame must be finished explicitly.
    bool Offscreen() const { return offscreen_; }
    const std::string& GlDescription() const { return glDescription_; }
    SDL_Window* Handle() const { return window_; }
    void* Context() const { return context_; }

    // Moves pending SDL events into the input system and the app's notifications.
    // Returns false once the window has been closed.
    bool PumpEvents(InputSystem& input, App* app);

  private:
    Window() = default;
    int FingerFor(long long sdlFinger);
    glm::vec2 ToPixels(float x, float y) const;  // window coordinates to pixels, y up
    void UpdateGameArea(InputSystem& input);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    int vsync_ = -2;
    int screenSleep_ = -1;
    bool textInput_ = false;
    bool mouseDown_ = false;
    bool fullscreen_ = false;
    glm::ivec2 gameAspect_{1, 1};
    Letterbox letterbox_;
    std::unordered_map<long long, int> fingers_;
    std::string glDescription_;
};

}  // namespace engine
