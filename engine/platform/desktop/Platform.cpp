#include "engine/platform/Platform.h"

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/platform/desktop/LazyLibrary.h"

namespace engine::platform {

bool LoadWindowLibrary(std::string& why) {
    return SdlLibrary().Load(why);
}

bool WindowLibraryLoaded() {
    return SdlLibrary().Loaded();
}

bool LoadSoundLibrary(std::string& why) {
    return OpenAlLibrary().Load(why);
}

std::string MissingDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver)
        return {};
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    if ((x && *x) || (w && *w))
        return {};
    return "no display: DISPLAY is not set";
}

unsigned WindowFlags() {
    return SDL_WINDOW_ALLOW_HIGHDPI;
}

void DrawableSize(SDL_Window* window, int& width, int& height) {
    SDL_GL_GetDrawableSize(window, &width, &height);
}

void RequestGlContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}

bool GlContextUsable(std::string& needed) {
    needed = "OpenGL 3.3 or newer";
    return epoxy_gl_version() >= 33;
}

std::string GlRendererName() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

const char* ShaderPrelude() {
    return "#version 330 core\n";
}

const char* DebugGuiGlslVersion() {
    return "#version 330";
}

void FitWindow(SDL_Window*) {}

void SetTextInput(bool wanted) {
    wanted ? SDL_StartTextInput() : SDL_StopTextInput();
}

void PumpEvents(InputSystem&, App*) {}

void FlushStorage() {}

unsigned UsableProcessors() {
    unsigned n = std::max(1u, std::thread::hardware_concurrency());
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
        n = static_cast<unsigned>(CPU_COUNT(&set));
    return n;
}

// A desktop has no vibration motor; the haptics bridge logs the pattern instead.
void Vibrate(int) {}

void RunFrames(std::function<bool()> frame, std::function<void()> finished, bool) {
    while (frame()) {
    }
    finished();
}

bool PacesFrames() {
    return false;
}

double HeadlessSliceSeconds() {
    return 0.0;
}

void FirstFramePresented() {}
void RunEnded(int) {}

bool FinishEachFrame() {
    return false;
}

double RecentFrameMilliseconds() {
    return 0.0;
}

}  // namespace engine::platform
