#pragma once

#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

namespace engine {

// Forward OpenGL 3.3 renderer of the scene: sky gradient, opaque meshes, transparent
// ones back to front, particles, world labels, then every canvas on top. Draws into its
// own framebuffer (multisampled as the graphics quality level asks) and copies the result
// to the window, so a frame can be read back exactly as shown. Needs a current GL 3.3 core
// context for its whole life.
class GlRenderer : public RenderBackend {
  public:
    GlRenderer();
    ~GlRenderer() override;

    void RenderFrame(int width, int height) override;
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;

    int DrawCalls() const;  // of the last frame
    int Samples() const;    // of the scene framebuffer now; 0 without multisampling

    // Multisampling for a quality level (0 low, 1 medium, 2 high) on a GL renderer named
    // `renderer`: none on software rasterisers, where every sample costs CPU time.
    static int SamplesFor(int qualityLevel, const std::string& renderer);

    // Where in the window the frame is copied to, bottom-left origin; the rest of the
    // window is cleared black. Unset: the frame fills the window from its corner.
    void SetPresentArea(int x, int y, int windowWidth, int windowHeight);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int presentX_ = 0, presentY_ = 0, windowWidth_ = 0, windowHeight_ = 0;
};

}  // namespace engine
