#include "corvane/systems/debug/DebugConsoleOverlay.h"

#include <imgui.h>

#include <spdlog/common.h>

#include "corvane/systems/debug/DebugConsole.h"

namespace corvane {

namespace {
ImVec4 ColourOf(int level) {
    if (level >= spdlog::level::err)
        return ImVec4(1.0f, 0.45f, 0.4f, 1.0f);
    if (level == spdlog::level::warn)
        return ImVec4(1.0f, 0.85f, 0.35f, 1.0f);
    if (level <= spdlog::level::debug)
        return ImVec4(0.65f, 0.65f, 0.65f, 1.0f);
    return ImVec4(0.92f, 0.92f, 0.92f, 1.0f);
}
}  // namespace

void DebugConsoleOverlay::Draw() {
    const ImGuiViewport* view = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(view->WorkPos.x + 8.0f, view->WorkPos.y + 8.0f),
                            ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(view->WorkSize.x - 16.0f, view->WorkSize.y * 0.6f),
                             ImGuiCond_FirstUseEver);
    bool open = true;
    if (!ImGui::Begin("Debug Console", &open, ImGuiWindowFlags_NoSavedSettings)) {
        ImGui::End();
        if (!open)
            SetVisible(false);
        return;
    }
    // Copies: an action may change the lists it came from.
    const auto actions = DebugConsole::Actions();
    for (const auto& a : actions)
        if (ImGui::Button(a.name.c_str()))
            DebugConsole::InvokeAction(a.name);

    const auto variables = DebugConsole::Variables();
    for (const auto& v : variables) {
        int value = v.value;
        if (ImGui::InputInt(v.name.c_str(), &value, 1, 100, ImGuiInputTextFlags_EnterReturnsTrue))
            DebugConsole::SetVariable(v.name, value);
    }

    ImGui::Separator();
    if (ImGui::Button("Clear log"))
        DebugConsole::ClearLog();
    ImGui::BeginChild("Log", ImVec2(0, 0), true, ImGuiWindowFlags_HorizontalScrollbar);
    for (const auto& line : DebugConsole::LogLines())
        ImGui::TextColored(ColourOf(line.level), "%s", line.text.c_str());
    // Follow new lines unless the reader has scrolled up.
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1.0f)
        ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
    ImGui::End();
    if (!open)
        SetVisible(false);
}

}  // namespace corvane
