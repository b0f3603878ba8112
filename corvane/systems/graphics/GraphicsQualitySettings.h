#pragma once

namespace corvane {

// One device class of the quality table (an asset in the "Graphics System" folder).
struct GraphicsQualitySettings {
    int memoryTreshold = 0;  // megabytes
    int targetFrameRate = 60;
    int resolutionScale = 100;  // percent
    int qualityLevel = 0;
};

}  // namespace corvane
