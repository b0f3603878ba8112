#include "corvane/systems/debug/FrameRateOverlay.h"

#include <imgui.h>

#include "engine/core/Time.h"

namespace corvane {

void FrameRateOverlay::Update() {
    DebugOverlay::Update();
    ++frames_;
    elapsed_ += engine::Time::UnscaledDeltaTime();
    if (elapsed_ >= kSampleSeconds) {
        fps_ = static_cast<float>(frames_) / elapsed_;
        frames_ = 0;
        elapsed_ = 0.0f;
    }
}

void FrameRateOverlay::Draw() {
    // Bottom left, clear of the console's title bar and close button.
    const ImGuiViewport* view = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(
        ImVec2(view->WorkPos.x + 10.0f, view->WorkPos.y + view->WorkSize.y - 10.0f),
        ImGuiCond_Always, ImVec2(0.0f, 1.0f));
    ImGui::SetNextWindowBgAlpha(0.6f);
    const ImGuiWindowFlags flags =
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
        ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs;
    if (ImGui::Begin("Frame Rate", nullptr, flags)) {
        if (fps_ > 0.0f) {
            ImGui::Text("%.0f FPS", static_cast<double>(fps_));
            ImGui::Text("%.1f ms", 1000.0 / static_cast<double>(fps_));
        } else {
            ImGui::TextUnformatted("measuring...");
        }
    }
    ImGui::End();
}

}  // namespace corvane
