/*
 * Draws a frame-rate box and the registered panels over the window through Dear ImGui. Panels and
 * visibility sit in one function-local state that needs no window, so they can be set before
 * Start. ProcessEvent and Draw reach ImGui only between Start and Stop, and only while the overlay
 * is visible.
 */
#include "engine/platform/DebugOverlay.h"

#include <algorithm>
#include <vector>

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

namespace engine {

namespace {
struct Panel {
    std::string name;
    std::function<void()> draw;
};
struct State {
    std::vector<Panel> panels;
    bool visible = false;
    bool started = false;
    // Seconds per frame, seeded at 60 fps so that the first reading is plausible.
    float smoothedDt = 1.0f / 60.0f;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void DebugOverlay::AddPanel(const std::string& name, std::function<void()> draw) {
    // A panel added under a name already in use replaces the old one and moves to the end of the
    // drawing order.
    RemovePanel(name);
    S().panels.push_back({name, std::move(draw)});
}

void DebugOverlay::RemovePanel(const std::string& name) {
    std::erase_if(S().panels, [&](const Panel& p) { return p.name == name; });
}

bool DebugOverlay::HasPanel(const std::string& name) {
    return std::any_of(S().panels.begin(), S().panels.end(),
                       [&](const Panel& p) { return p.name == name; });
}

void DebugOverlay::SetVisible(bool visible) {
    S().visible = visible;
}
bool DebugOverlay::Visible() {
    return S().visible;
}

void DebugOverlay::Reset() {
    // A reset does not touch the ImGui context, so this flag has to survive it: without it Stop
    // would skip the shutdown and a later Start would create a second context.
    const bool started = S().started;
    S() = State{};
    S().started = started;
}

void DebugOverlay::Start(void* sdlWindow, void* glContext) {
    if (S().started)
        return;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // leave no imgui.ini behind
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(sdlWindow), glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    S().started = true;
}

void DebugOverlay::Stop() {
    if (!S().started)
        return;
    // Undoes Start in reverse: both backends need the context that is destroyed last.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    S().started = false;
}

void DebugOverlay::ProcessEvent(const void* sdlEvent) {
    if (S().started && S().visible)
        ImGui_ImplSDL2_ProcessEvent(static_cast<const SDL_Event*>(sdlEvent));
}

void DebugOverlay::Draw(float dt) {
    State& s = S();
    // Moves a tenth of the way towards each new frame time: from 16.7 ms, a 33.3 ms frame gives
    // about 18.3 ms. This also runs while hidden, so the figure is current once shown; a dt of
    // zero is left out.
    if (dt > 0.0f)
        s.smoothedDt += (dt - s.smoothedDt) * 0.1f;
    if (!s.started || !s.visible)
        return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.5f);
    ImGui::Begin("##fps", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoFocusOnAppearing);
    // The floor of 0.1 ms keeps the division finite and limits the display to 10000 fps.
    ImGui::Text("%.0f fps  %.1f ms", 1.0f / std::max(s.smoothedDt, 1e-4f), s.smoothedDt * 1000.0f);
    ImGui::End();
    const std::vector<Panel> panels = s.panels;  // a panel may add or remove panels
    for (const Panel& p : panels) {
        ImGui::SetNextWindowPos(ImVec2(8, 48), ImGuiCond_FirstUseEver);
        if (ImGui::Begin(p.name.c_str()))
            p.draw();
        // ImGui wants an End for each Begin, even when Begin returned false for a collapsed
        // window.
        ImGui::End();
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
