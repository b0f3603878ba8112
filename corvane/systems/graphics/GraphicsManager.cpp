/*
 * Writes frame rate, quality level and resolution scale to the shared display settings. Initialize
 * gathers memory and window size and passes them to InitializeFor as Desktop, which gets a fixed
 * 60 frames per second; the quality table is loaded just for Android.
 */
#include "corvane/systems/graphics/GraphicsManager.h"

#include <unistd.h>

#include "corvane/utilities/CorvaneResourcesPaths.h"
#include "engine/core/Resources.h"
#include "engine/platform/DisplaySettings.h"
#include "engine/platform/Window.h"

namespace corvane {

GraphicsManager::State& GraphicsManager::S() {
    static State state;
    return state;
}

void GraphicsManager::Reset() {
    S() = State{};
}

int GraphicsManager::SystemMemoryMegabytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // A failed query gives 0, which exceeds no threshold, so no table row is picked.
    if (pages <= 0 || pageSize <= 0)
        return 0;
    // Widened before multiplying, as the byte count can overflow a 32-bit long: 1048576 pages of
    // 4096 bytes make 4096 MB.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

std::vector<GraphicsQualitySettings> GraphicsManager::LoadQualitySettings() {
    std::vector<GraphicsQualitySettings> table;
    for (const auto& path :
         engine::Resources::LoadAll(CorvaneResourcesPaths::GraphicsSettingsFolder)) {
        const auto r = engine::Resources::Reader(path);
        GraphicsQualitySettings q;
        q.memoryTreshold = r.IntIn("memoryTreshold", 0, 1 << 30);
        q.targetFrameRate = r.IntIn("targetFrameRate", 1, 1000);
        q.resolutionScale = r.IntIn("resolutionScale", 1, 100);
        q.qualityLevel = r.IntIn("qualityLevel", 0, 100);
        table.push_back(q);
    }
    return table;
}

std::optional<GraphicsQualitySettings> GraphicsManager::PickQualitySettings(
    const std::vector<GraphicsQualitySettings>& table, int systemMemoryMegabytes) {
    // Takes the last match, not the highest threshold, so rows must come in ascending order. The
    // test is strict: with thresholds 0, 2000 and 4000, a device with 4000 MB gets the 2000 row.
    for (auto it = table.rbegin(); it != table.rend(); ++it)
        if (it->memoryTreshold < systemMemoryMegabytes)
            return *it;
    return std::nullopt;
}

void GraphicsManager::Initialize() {
    const glm::ivec2 size = engine::Window::CurrentSize();
    InitializeFor(Platform::Desktop, SystemMemoryMegabytes(), size.x, size.y);
}

void GraphicsManager::InitializeFor(Platform platform, int systemMemoryMegabytes, int screenWidth,
                                    int screenHeight) {
    // The window loop applies the display settings before every frame.
    auto& display = engine::DisplaySettings::Get();
    display.screenSleep = false;
    if (platform == Platform::Android) {
        // With no matching row, the frame rate, quality level and scale keep their earlier values.
        if (auto q = PickQualitySettings(LoadQualitySettings(), systemMemoryMegabytes)) {
            display.targetFrameRate = q->targetFrameRate;
            display.qualityLevel = q->qualityLevel;
            display.resolutionScale = static_cast<float>(q->resolutionScale) / 100.0f;
            // Multiplies before dividing so the integer division keeps the percentage: 1080 at 75
            // gives 810, with fractions cut off.
            S().resolution = std::pair{screenWidth * q->resolutionScale / 100,
                                       screenHeight * q->resolutionScale / 100};
        }
    } else {
        display.targetFrameRate = 60;
    }
    display.vSyncCount = 0;
}

}  // namespace corvane
