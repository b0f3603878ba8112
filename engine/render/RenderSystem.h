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

  private:
    std::unique_ptr<RenderBackend> backend_;
    RenderSystem* previous_ = nullptr;
    static RenderSystem* current_;
};

}  // namespace engine
