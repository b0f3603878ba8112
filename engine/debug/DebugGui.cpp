#include "engine/debug/DebugGui.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Font.h"

namespace engine {

struct DebugGuiEvents {
    static int Watch(void* self, SDL_Event* event) {
        auto* gui = static_cast<DebugGui*>(self);
        // Events can be pushed from other threads; the GUI lives on the main one.
        if (gui->started_ && std::this_thread::get_id() == gui->mainThread_)
            ImGui_ImplSDL2_ProcessEvent(event);
        // SDL ignores the result of an event watch, so the event still reaches the normal queue.
        return 0;
    }
};

DebugGui::DebugGui() : mainThread_(std::this_thread::get_id()) {}

DebugGui::~DebugGui() {
    Shutdown();
}

bool DebugGui::Start() {
    if (started_)
        return true;
    if (!platform::WindowLibraryLoaded())  // then no window was ever opened
        return false;
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    if (!window || !context)
        return false;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    // The UI's own font, from the folder the app's identity names; ImGui's built-in one
    // without it.
    if (const std::filesystem::path font = Font::FontDirectory() / "DejaVuSans.ttf";
        std::filesystem::exists(font))
        io.Fonts->AddFontFromFileTTF(font.string().c_str(), 18.0f);
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window, context) ||
        !ImGui_ImplOpenGL3_Init(platform::DebugGuiGlslVersion())) {
        Log::Warn("Debug overlays: the GUI could not start; they stay hidden");
        ImGui::DestroyContext();
        return false;
    }
    started_ = true;
    // Watched only while SDL's event loop runs: it forgets its watchers when it stops.
    SDL_AddEventWatch(&DebugGuiEvents::Watch, this);
    return true;
}

void DebugGui::Shutdown() {
    if (!started_)
        return;
    // Cleared first, so Watch passes nothing more to a GUI being taken down, and a second call,
    // such as the destructor's after an explicit one, does nothing.
    started_ = false;
    SDL_DelEventWatch(&DebugGuiEvents::Watch, this);
    // Deleting GL objects needs a current context; without one this step is left out.
    if (SDL_GL_GetCurrentContext())
        ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void DebugGui::BeginFrame() {
    // The backends go first: they give ImGui the display size, time step and mouse state that
    // NewFrame works from.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void DebugGui::EndFrame() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

namespace debuggui {

namespace {

// Maps bit by bit because the engine's values are its own: a new WindowFlags entry has no effect
// until it is handled here.
ImGuiWindowFlags Flags(unsigned f) {
    ImGuiWindowFlags out = ImGuiWindowFlags_None;
    if (f & kNoDecoration)
        out |= ImGuiWindowFlags_NoDecoration;
    if (f & kAlwaysAutoResize)
        out |= ImGuiWindowFlags_AlwaysAutoResize;
    if (f & kNoSavedSettings)
        out |= ImGuiWindowFlags_NoSavedSettings;
    if (f & kNoFocusOnAppearing)
        out |= ImGuiWindowFlags_NoFocusOnAppearing;
    if (f & kNoNav)
        out |= ImGuiWindowFlags_NoNav;
    if (f & kNoInputs)
        out |= ImGuiWindowFlags_NoInputs;
    if (f & kHorizontalScrollbar)
        out |= ImGuiWindowFlags_HorizontalScrollbar;
    return out;
}

ImGuiCond ToCond(Cond c) {
    return c == Cond::Always ? ImGuiCond_Always : ImGuiCond_FirstUseEver;
}

ImVec2 V(glm::vec2 v) {
    return ImVec2(v.x, v.y);
}

}  // namespace

glm::vec2 WorkPos() {
    const ImGuiViewport* view = ImGui::GetMainViewport();
    return {view->WorkPos.x, view->WorkPos.y};
}

glm::vec2 WorkSize() {
    const ImGuiViewport* view = ImGui::GetMainViewport();
    return {view->WorkSize.x, view->WorkSize.y};
}

// The pivot is the point of the window that lands on pos: {0, 0} is its top left corner, {0.5,
// 0.5} its centre, {1, 1} its bottom right.
void SetNextWindowPos(glm::vec2 pos, Cond cond, glm::vec2 pivot) {
    ImGui::SetNextWindowPos(V(pos), ToCond(cond), V(pivot));
}

void SetNextWindowSize(glm::vec2 size, Cond cond) {
    ImGui::SetNextWindowSize(V(size), ToCond(cond));
}

void SetNextWindowBgAlpha(float alpha) {
    ImGui::SetNextWindowBgAlpha(alpha);
}

bool Begin(const std::string& title, bool* open, unsigned flags) {
    return ImGui::Begin(title.c_str(), open, Flags(flags));
}

void End() {
    ImGui::End();
}

void BeginChild(const std::string& id, glm::vec2 size, bool border, unsigned flags) {
    ImGui::BeginChild(id.c_str(), V(size), border, Flags(flags));
}

void EndChild() {
    ImGui::EndChild();
}

bool Button(const std::string& label) {
    return ImGui::Button(label.c_str());
}

bool InputInt(const std::string& label, int* value, int step, int fastStep, bool onEnter) {
    return ImGui::InputInt(label.c_str(), value, step, fastStep,
                           onEnter ? ImGuiInputTextFlags_EnterReturnsTrue : 0);
}

void Separator() {
    ImGui::Separator();
}

void Text(const std::string& text) {
    // Drawn without formatting, so a % in the text stays a plain character.
    ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
}

void TextColored(glm::vec4 colour, const std::string& text) {
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(colour.r, colour.g, colour.b, colour.a));
    Text(text);
    ImGui::PopStyleColor();
}

float ScrollY() {
    return ImGui::GetScrollY();
}

float ScrollMaxY() {
    return ImGui::GetScrollMaxY();
}

// A ratio of 0 brings the current line to the top of the view, 0.5 to the middle and 1 to the
// bottom.
void SetScrollHereY(float ratio) {
    ImGui::SetScrollHereY(ratio);
}

}  // namespace debuggui
}  // namespace engine
