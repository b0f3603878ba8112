#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Writes RGBA rows (top to bottom) as a PNG; false with a reason when it cannot.
bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height,
              std::string* error = nullptr);

// What the window shows now: the current GL context's default framebuffer, with anything
// drawn over the game's frame. RGBA rows top to bottom; false when no context is current.
bool ReadScreen(std::vector<std::uint8_t>& rgba, int& width, int& height);

}  // namespace engine
