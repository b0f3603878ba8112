#include "corvane/systems/debug/DebugOverlaySystem.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <filesystem>

#include "corvane/systems/debug/DebugOverlay.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"

namespace corvane {

namespace {
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

DebugOverlaySystem::DebugOverlaySystem() : mainThread_(SDL_ThreadID()) {
    // The window closes right after the quit notification; the GUI's GL objects go first.
    if (auto* app = engine::App::Current())
        app->applicationQuit.Add(engine::ListenerId::Keyed(this, 1), [this] { Shutdown(); });
}

DebugOverlaySystem::~DebugOverlaySystem() {
    Shutdown();
}

int DebugOverlaySystem::Watch(void* self, SDL_Event* event) {
    auto* system = static_cast<DebugOverlaySystem*>(self);
    // Events can be pushed from other threads; the GUI lives on the main one.
    if (system->started_ && SDL_ThreadID() == system->mainThread_)
        ImGui_ImplSDL2_ProcessEvent(event);
    return 0;
}

void DebugOverlaySystem::Start() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    if (!window || !context)
        return;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    if (std::filesystem::exists(kFont))
        io.Fonts->AddFontFromFileTTF(kFont, 18.0f);
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window, context) || !ImGui_ImplOpenGL3_Init("#version 330")) {
        engine::Log::Warn("Debug overlays: the GUI could not start; they stay hidden");
        ImGui::DestroyContext();
        return;
    }
    started_ = true;
    // Watched only while SDL's event loop runs: it forgets its watchers when it stops.
    SDL_AddEventWatch(&DebugOverlaySystem::Watch, this);
}

void DebugOverlaySystem::Shutdown() {
    if (!started_)
        return;
    started_ = false;
    SDL_DelEventWatch(&DebugOverlaySystem::Watch, this);
    if (SDL_GL_GetCurrentContext())
        ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void DebugOverlaySystem::Render() {
    bool anyVisible = false;
    for (const DebugOverlay* o : DebugOverlay::All())
        anyVisible = anyVisible || o->Visible();
    if (!anyVisible)
        return;  // hidden overlays cost nothing
    if (!started_) {
        Start();
        if (!started_)
            return;
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // A copy: drawing may hide an overlay.
    const auto overlays = DebugOverlay::All();
    for (DebugOverlay* o : overlays)
        if (o->Visible())
            o->Draw();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace corvane
