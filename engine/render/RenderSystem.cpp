#include "engine/render/RenderSystem.h"

#include "engine/input/Input.h"
#include "engine/platform/DisplaySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatch.h"

namespace engine {

RenderSystem* RenderSystem::current_ = nullptr;

RenderSystem::RenderSystem() : previous_(current_) {
    current_ = this;
    RenderSettings::Reset();
    DisplaySettings::Reset();
}

RenderSystem::~RenderSystem() {
    // The backend is destroyed first, while Current() can still return this system.
    backend_.reset();
    if (current_ == this)
        current_ = previous_;
}

void RenderSystem::Render() {
    if (!backend_ || !drawing_)
        return;
    StaticBatch::RefreshAll();  // what changed since it was merged is drawn on its own
    backend_->RenderFrame(Input::ScreenWidth(), Input::ScreenHeight());
}

}  // namespace engine
