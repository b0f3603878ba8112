#pragma once

#include <memory>

#include "engine/app/AppSystem.h"
#include "engine/render/RenderBackend.h"

namespace engine {

// The renderer's place in the app frame. Without a backend (headless) it draws nothing.
class RenderSystem : public AppSystem {
  public:
    RenderSystem();
    ~RenderSystem() override;

    static RenderSystem* Current() { return current_; }

    void SetBackend(std::unique_ptr<RenderBackend> backend) { backend_ = std::move(backend); }
    RenderBackend* Backend() const { return backend_.get(); }

    void Render() override;
    // Off: frames run without being drawn (a screenshot run draws only the frames it keeps).
    void SetDrawing(bool drawing) { drawing_ = drawing; }
    bool Drawing() const { return drawing_; }

  private:
    std::unique_ptr<RenderBackend> backend_;
    bool drawing_ = true;
    RenderSystem* previous_ = nullptr;
    static RenderSystem* current_;
};

}  // namespace engine
