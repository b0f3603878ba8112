#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// What draws a frame. The window's GL renderer is one; headless runs have none.
class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    virtual void RenderFrame(int width, int height) = 0;
    // RGBA rows top to bottom of the last rendered frame.
    virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
};

}  // namespace engine
