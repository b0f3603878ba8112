#include "engine/platform/Platform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <GLES3/gl3.h>
#include <SDL.h>

#include "engine/app/App.h"
#include "engine/input/InputSystem.h"

// The page's side of these calls is the game's page script; each is a no-op when the page
// does not offer it (Node runs, other pages). clang-format would break the JavaScript.
// clang-format off
EM_JS(void, engine_page_text_input, (int on), {
    if (Module.engineTextInput) Module.engineTextInput(on);
});
EM_JS(void, engine_page_flush, (), {
    if (Module.engineFlush) Module.engineFlush();
});
EM_JS(void, engine_page_vibrate, (int ms), {
    try {
        // Before the first tap the browser refuses, and says so as an error.
        if (typeof navigator !== 'object' || !navigator.vibrate) return;
        if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
        navigator.vibrate(ms);
    } catch (e) {
    }
});
EM_JS(void, engine_page_first_frame, (), {
    if (Module.engineFirstFrame) Module.engineFirstFrame();
});
EM_JS(void, engine_page_run_ended, (int status), {
    if (Module.engineRunEnded) Module.engineRunEnded(status);
});
EM_JS(char*, engine_page_gl_renderer, (), {
    var name = "";
    try {
        var gl = GL.currentContext && GL.currentContext.GLctx;
        var info = gl && gl.getExtension('WEBGL_debug_renderer_info');
        name = (info && gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) || (gl && gl.getParameter(gl.RENDERER)) || "";
    } catch (e) {
    }
    var size = lengthBytesUTF8(name) + 1;
    var text = _malloc(size);
    stringToUTF8(name, text, size);
    return text;
});
EM_JS(int, engine_page_is_node, (), {
    return (typeof process === 'object' && typeof process.versions === 'object' &&
            typeof process.versions.node === 'string') ? 1 : 0;
});
// clang-format on

namespace {

constexpr const char* kCanvas = "#canvas";
// Phones report pixel ratios up to 4; past this many pixels the frame costs more than the
// sharper picture is worth.
constexpr double kMaxPixelRatio = 2.0;
constexpr double kMaxPixels = 2.2e6;

enum class PageEventKind { Text, Key };
struct PageEvent {
    PageEventKind kind;
    std::string text;
    engine::KeyCode key = engine::KeyCode::None;
};

constexpr int kTimedFrames = 60;

struct PageState {
    std::vector<PageEvent> events;
    std::vector<engine::KeyCode> keysToRelease;
    bool finishEachFrame = false;
    std::array<double, kTimedFrames> frameMs{};
    int timed = 0;
};

PageState& State() {
    static PageState state;
    return state;
}

// One run of frames, driven by the browser's display refresh.
struct FrameLoop {
    std::function<bool()> frame;
    std::function<void()> finished;
};

void RunOneFrame(void* arg) {
    auto* loop = static_cast<FrameLoop*>(arg);
    PageState& s = State();
    const double start = emscripten_get_now();
    const bool more = loop->frame();
    // Timed with the GPU's share when asked, as a benchmark compares whole frames.
    // glFinish alone may return before the GPU is done; reading a pixel back waits.
    if (s.finishEachFrame && emscripten_webgl_get_current_context() != 0) {
        glFinish();
        unsigned char pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    }
    s.frameMs[static_cast<std::size_t>(s.timed++ % kTimedFrames)] = emscripten_get_now() - start;
    if (more)
        return;
    emscripten_cancel_main_loop();
    std::unique_ptr<FrameLoop> owned(loop);
    owned->finished();
}

}  // namespace

extern "C" {

// Text typed into the page's keyboard field.
EMSCRIPTEN_KEEPALIVE void engine_web_text(const char* utf8) {
    if (utf8 && *utf8)
        State().events.push_back({PageEventKind::Text, utf8});
}

// 1: Backspace, 2: Enter, pressed in the page's keyboard field.
EMSCRIPTEN_KEEPALIVE void engine_web_key(int code) {
    const engine::KeyCode key = code == 1   ? engine::KeyCode::Backspace
                                : code == 2 ? engine::KeyCode::Return
                                            : engine::KeyCode::None;
    if (key != engine::KeyCode::None)
        State().events.push_back({PageEventKind::Key, {}, key});
}

// The page was hidden (1) or shown again (0). A hidden page gets no more frames, so the
// game is told at once, as a phone tells an app it goes to the background.
EMSCRIPTEN_KEEPALIVE void engine_web_pause(int hidden) {
    if (engine::App* app = engine::App::Current()) {
        if (hidden) {
            if (auto* input = app->GetSystem<engine::InputSystem>())
                input->ReleaseAll();
            app->applicationFocus.Invoke(false);
        }
        app->applicationPause.Invoke(hidden != 0);
        if (!hidden)
            app->applicationFocus.Invoke(true);
    }
}

// For tests: holds the app's clock (1) or lets it run (0), the way the pause panel does but
// without showing it, so a picture of a passing screen can be taken however slow the page.
EMSCRIPTEN_KEEPALIVE void engine_web_hold(int on) {
    if (engine::App* app = engine::App::Current())
        app->SetPaused(on != 0);
}

EMSCRIPTEN_KEEPALIVE void engine_web_bench(int on) {
    State().finishEachFrame = on != 0;
}

}  // extern "C"

namespace engine::platform {

bool LoadWindowLibrary(std::string&) {
    return true;
}

bool WindowLibraryLoaded() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

bool LoadSoundLibrary(std::string&) {
    return true;
}

std::string MissingDisplay() {
    if (engine_page_is_node()) {
        const std::string& option = AppIdentity::Current().headlessOption;
        return option.empty() ? "Node has no display" : "Node has no display: run with " + option;
    }
    return {};
}

unsigned WindowFlags() {
    return 0;
}

void DrawableSize(SDL_Window*, int& width, int& height) {
    emscripten_get_canvas_element_size(kCanvas, &width, &height);
}

void RequestGlContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
}

bool GlContextUsable(std::string& needed) {
    needed = "WebGL 2";
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && std::string(version).find("OpenGL ES 3") != std::string::npos;
}

std::string GlRendererName() {
    char* name = engine_page_gl_renderer();
    std::string text = name ? name : "";
    std::free(name);
    return text;
}

const char* ShaderPrelude() {
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
           "precision highp sampler2D;\n";
}

const char* DebugGuiGlslVersion() {
    return "#version 300 es";
}

void FitWindow(SDL_Window*) {
    double cssW = 0.0, cssH = 0.0;
    if (emscripten_get_element_css_size(kCanvas, &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS ||
        cssW < 1.0 || cssH < 1.0)
        return;
    double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
    if (cssW * cssH * ratio * ratio > kMaxPixels)
        ratio = std::max(1.0, std::sqrt(kMaxPixels / (cssW * cssH)));
    const int w = static_cast<int>(std::lround(cssW * ratio));
    const int h = static_cast<int>(std::lround(cssH * ratio));
    int cw = 0, ch = 0;
    emscripten_get_canvas_element_size(kCanvas, &cw, &ch);
    if (cw != w || ch != h)
        emscripten_set_canvas_element_size(kCanvas, w, h);
}

void SetTextInput(bool wanted) {
    wanted ? SDL_StartTextInput() : SDL_StopTextInput();
    engine_page_text_input(wanted ? 1 : 0);
}

void PumpEvents(InputSystem& input, App*) {
    PageState& s = State();
    // The page's typing keeps its order: a frame takes either a run of text or one key
    // (held for that frame, let go in the next, which takes nothing else), so a Backspace
    // between two pieces of text deletes what came before it.
    if (!s.keysToRelease.empty()) {
        for (KeyCode key : s.keysToRelease)
            input.KeyUp(key);
        s.keysToRelease.clear();
        return;
    }
    std::size_t taken = 0;
    while (taken < s.events.size()) {
        PageEvent& e = s.events[taken];
        if (e.kind != PageEventKind::Text) {
            if (taken == 0) {
                input.KeyDown(e.key);
                s.keysToRelease.push_back(e.key);
                ++taken;
            }
            break;
        }
        input.TextInput(e.text);
        ++taken;
    }
    s.events.erase(s.events.begin(), s.events.begin() + static_cast<std::ptrdiff_t>(taken));
}

void FlushStorage() {
    engine_page_flush();
}

unsigned UsableProcessors() {
    return 1;
}

void Vibrate(int milliseconds) {
    if (milliseconds > 0)
        engine_page_vibrate(milliseconds);
}

void RunFrames(std::function<bool()> frame, std::function<void()> finished, bool headless) {
    // Node has no display refresh to wait for and nothing else to do: run straight through.
    if (engine_page_is_node()) {
        while (frame()) {
        }
        finished();
        return;
    }
    auto* loop = new FrameLoop{std::move(frame), std::move(finished)};
    emscripten_set_main_loop_arg(&RunOneFrame, loop, 0, 0);
    if (headless)
        emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 1);
}

bool PacesFrames() {
    return true;
}

double HeadlessSliceSeconds() {
    return engine_page_is_node() ? 0.0 : 0.05;
}

void FirstFramePresented() {
    engine_page_first_frame();
}

void RunEnded(int status) {
    engine_page_run_ended(status);
}

bool FinishEachFrame() {
    return State().finishEachFrame;
}

double RecentFrameMilliseconds() {
    const PageState& s = State();
    const int n = std::min(s.timed, kTimedFrames);
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += s.frameMs[static_cast<std::size_t>(i)];
    return n > 0 ? sum / n : 0.0;
}

}  // namespace engine::platform
