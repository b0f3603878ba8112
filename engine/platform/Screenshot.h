#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Writes RGBA rows (top to bottom) as a PNG; false with a reason when it cannot.
bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height,
              std::string* error = nullptr);

// The file of the screenshot at `at`: the path itself for a single time, else the time
// before the extension ("shot.png" at 2.5 of several → "shot-2.5.png").
std::string ScreenshotFile(const std::string& path, double at, bool several);

// What the window shows now: the current GL context's default framebuffer, with anything
// drawn over the game's frame. RGBA rows top to bottom; false when no context is current.
bool ReadScreen(std::vector<std::uint8_t>& rgba, int& width, int& height);

}  // namespace engine
