#include "engine/platform/Window.h"

#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include "engine/app/App.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Gl.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformError.h"

namespace engine {

namespace {
// Letters, digits and function keys are mapped by their distance from the first of each range, so
// KeyCode must keep these runs consecutive, as SDL does: SDLK_c is 2 past SDLK_a and gives
// KeyCode::A + 2. A key not covered here becomes None.
KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_BACKQUOTE:
            return KeyCode::BackQuote;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        default:
            return KeyCode::None;
    }
}

}  // namespace

std::string Window::NoWindowMessage(const std::string& why) {
    const AppIdentity& id = AppIdentity::Current();
    const std::string virtualDisplay = "xvfb-run -a " + id.binary + " ...";
    if (id.headlessOption.empty())
        return "cannot open the game window (" + why +
               "). Give it a virtual display: " + virtualDisplay;
    return "cannot open the game window (" + why + "). Run with " + id.headlessOption +
           " for a run without a window, or give it a virtual display: " + virtualDisplay;
}

namespace {
// ", or run it with --headless" when the app has such an option.
std::string OrHeadless(const char* lead) {
    const std::string& option = AppIdentity::Current().headlessOption;
    return option.empty() ? std::string() : lead + option;
}
}  // namespace

void Window::CheckDisplay() {
    if (const std::string why = platform::MissingDisplay(); !why.empty())
        throw PlatformError(NoWindowMessage(why));
}

std::unique_ptr<Window> Window::Open(const WindowOptions& o) {
    CheckDisplay();
    if (std::string why; !platform::LoadWindowLibrary(why))
        throw PlatformError(NoWindowMessage(why));
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw PlatformError(NoWindowMessage(SDL_GetError()));

    std::unique_ptr<Window> w(new Window());
    w->offscreen_ = std::strcmp(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "",
                                "offscreen") == 0;
    platform::RequestGlContext();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | platform::WindowFlags();
    if (o.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->fullscreen_ = o.fullscreen;
    w->gameAspect_ = o.gameAspect;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  o.width, o.height, flags);
    if (!w->window_) {
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw PlatformError(NoWindowMessage(why));
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw PlatformError("this display offers no OpenGL 3.3 core context (" + why + "); " +
                            AppIdentity::Current().title + " needs OpenGL 3.3 or newer" +
                            OrHeadless(", or run it with "));
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* vstr = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    w->glDescription_ = std::string(vstr ? vstr : "?") + " on " + (renderer ? renderer : "?");
    if (std::string needed; !platform::GlContextUsable(needed)) {
        const std::string desc = w->glDescription_;
        w.reset();
        const std::string headless = OrHeadless("Run it with ");
        throw PlatformError(AppIdentity::Current().title + " needs " + needed +
                            "; this display offers OpenGL " + desc + ". " +
                            (headless.empty() ? "Run it" : headless + ", or") +
                            " under xvfb-run -a for a software renderer");
    }
    SDL_StopTextInput();
    w->letterbox_ = Letterbox::Fit(w->DrawableSize(), w->gameAspect_);
    return w;
}

Window::~Window() {
    if (textInput_)
        SDL_StopTextInput();
    // The context is deleted before the window it was made for, and the subsystem is released
    // last.
    if (context_)
        SDL_GL_DeleteContext(context_);
    if (window_)
        SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Returns 0, 0 when video is not running or this thread has no current window. The first two SDL
// calls answer without loading SDL, so a headless run can ask too. The result is in window units,
// not drawable pixels.
glm::ivec2 Window::CurrentSize() {
    int w = 0, h = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO))
        if (SDL_Window* window = SDL_GL_GetCurrentWindow())
            SDL_GetWindowSize(window, &w, &h);
    return {w, h};
}

glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    platform::DrawableSize(window_, w, h);
    return {w, h};
}

void Window::SetVSync(int interval) {
    if (interval == vsync_)
        return;
    // Remembers the interval as asked for, so SDL is called only on a change; any positive value
    // means one vertical blank, and zero or less means none.
    vsync_ = interval;
    SDL_GL_SetSwapInterval(interval > 0 ? 1 : 0);
}

void Window::SetScreenSleep(bool allowed) {
    if (screenSleep_ == static_cast<int>(allowed))
        return;
    screenSleep_ = allowed ? 1 : 0;
    allowed ? SDL_EnableScreenSaver() : SDL_DisableScreenSaver();
}

void Window::Present() {
    // With the offscreen driver, the swap waits until the GL commands issued so far are complete.
    if (offscreen_)
        glFinish();
    SDL_GL_SwapWindow(window_);
}

void Window::SetFullscreen(bool fullscreen) {
    if (fullscreen == fullscreen_)
        return;
    // The flag follows only a successful switch, so a refused one can be asked for again.
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = fullscreen;
}

void Window::UpdateGameArea(InputSystem& input) {
    // The input system gets the size of the game's area, not of the window: a 1080 by 960 drawable
    // and a 540:960 game give 540 by 960, at offset 270, 0.
    letterbox_ = Letterbox::Fit(DrawableSize(), gameAspect_);
    input.SetScreenSize(letterbox_.size.x, letterbox_.size.y);
}

// Scales window units to drawable pixels and flips y, since SDL counts from the top. In a 540 by
// 960 window with a 1080 by 1920 drawable, the point 100, 200 becomes 200, 1520. The lower limit
// of 1 avoids a division by zero.
glm::vec2 Window::ToPixels(float x, float y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const glm::ivec2 d = DrawableSize();
    const float sx = static_cast<float>(d.x) / static_cast<float>(std::max(ww, 1));
    const float sy = static_cast<float>(d.y) / static_cast<float>(std::max(wh, 1));
    return {x * sx, static_cast<float>(d.y) - y * sy};
}

// Gives each SDL finger a small id that it keeps until its release erases the entry in PumpEvents.
// With the mouse button down and fingers holding 1 and 3, a new finger gets 2.
int Window::FingerFor(long long sdlFinger) {
    if (auto it = fingers_.find(sdlFinger); it != fingers_.end())
        return it->second;
    // The lowest id nobody holds; 0 is the mouse's while its button is down.
    for (int id = 0;; ++id) {
        if (id == 0 && mouseDown_)
            continue;
        bool used = false;
        for (auto& [k, v] : fingers_)
            used = used || v == id;
        if (!used)
            return fingers_[sdlFinger] = id;
    }
}

bool Window::PumpEvents(InputSystem& input, App* app) {
    platform::FitWindow(window_);
    const glm::ivec2 d = DrawableSize();
    UpdateGameArea(input);
    if (input.TextInputWanted() != textInput_) {
        textInput_ = input.TextInputWanted();
        platform::SetTextInput(textInput_);
    }
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                    open = false;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    UpdateGameArea(input);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    input.ReleaseAll();
                    mouseDown_ = false;
                    fingers_.clear();  // their lifts may never arrive
                    if (app)
                        app->applicationFocus.Invoke(false);
                }
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && app)
                    app->applicationFocus.Invoke(true);
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && app)
                    app->applicationPause.Invoke(true);
                if (e.window.event == SDL_WINDOWEVENT_RESTORED && app)
                    app->applicationPause.Invoke(false);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
                    fingers_.empty()) {
                    // A press on a bar touches nothing of the game.
                    if (const auto p = letterbox_.ToGame(ToPixels(
                            static_cast<float>(e.button.x), static_cast<float>(e.button.y)))) {
                        mouseDown_ = true;
                        input.PointerDown(0, *p);
                    }
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_)
                    input.PointerMove(
                        0, letterbox_.ToGameClamped(ToPixels(static_cast<float>(e.motion.x),
                                                             static_cast<float>(e.motion.y))));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
                    mouseDown_) {
                    mouseDown_ = false;
                    input.PointerUp(
                        0, letterbox_.ToGameClamped(ToPixels(static_cast<float>(e.button.x),
                                                             static_cast<float>(e.button.y))));
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // One finger plays the game: another put down while it is held (or while
                // the mouse button is) is ignored for as long as it stays down.
                const auto sdlFinger = static_cast<long long>(e.tfinger.fingerId);
                if (!fingers_.contains(sdlFinger) &&
                    (e.type != SDL_FINGERDOWN || !fingers_.empty() || mouseDown_))
                    break;
                const int id = FingerFor(sdlFinger);
                const glm::vec2 p = letterbox_.ToGameClamped(
                    glm::vec2(e.tfinger.x * static_cast<float>(d.x),
                              (1.0f - e.tfinger.y) * static_cast<float>(d.y)));
                if (e.type == SDL_FINGERDOWN)
                    input.PointerDown(id, p);
                if (e.type == SDL_FINGERMOTION)
                    input.PointerMove(id, p);
                if (e.type == SDL_FINGERUP) {
                    input.PointerUp(id, p);
                    fingers_.erase(sdlFinger);
                }
                break;
            }
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                    SetFullscreen(!fullscreen_);
                    UpdateGameArea(input);
                }
                if (!e.key.repeat)
                    input.KeyDown(MapKey(e.key.keysym.sym));
                break;
            case SDL_KEYUP:
                input.KeyUp(MapKey(e.key.keysym.sym));
                break;
            case SDL_TEXTINPUT:
                input.TextInput(e.text.text);
                break;
            default:
                break;
        }
    }
    platform::PumpEvents(input, app);
    return open;
}

}  // namespace engine
