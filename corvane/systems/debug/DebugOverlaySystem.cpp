#include "corvane/systems/debug/DebugOverlaySystem.h"

#include "corvane/systems/debug/DebugOverlay.h"
#include "engine/app/App.h"

namespace corvane {

DebugOverlaySystem::DebugOverlaySystem() {
    // The window closes right after the quit notification; the GUI's GL objects go first.
    if (auto* app = engine::App::Current())
        quit_ = app->applicationQuit.Connect(engine::ListenerLife{}, [this] { gui_.Shutdown(); });
}

DebugOverlaySystem::~DebugOverlaySystem() {
    gui_.Shutdown();
}

void DebugOverlaySystem::Render() {
    bool anyVisible = false;
    for (const DebugOverlay* o : DebugOverlay::All())
        anyVisible = anyVisible || o->Visible();
    if (!anyVisible)
        return;  // hidden overlays cost nothing
    if (!gui_.Start())
        return;
    gui_.BeginFrame();
    // A copy: drawing may hide an overlay.
    const auto overlays = DebugOverlay::All();
    for (DebugOverlay* o : overlays)
        if (o->Visible())
            o->Draw();
    gui_.EndFrame();
}

}  // namespace corvane
