/*
 * Sets up the debugging overlays at launch: templates first, then nodes made from them, then log
 * capture, and last the system that draws them.
 */
#include "corvane/systems/debug/DebugOverlays.h"

#include <string>

#include "corvane/systems/debug/DebugConsole.h"
#include "corvane/systems/debug/DebugConsoleOverlay.h"
#include "corvane/systems/debug/DebugOverlaySystem.h"
#include "corvane/systems/debug/FrameRateOverlay.h"
#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"

namespace corvane {

void DebugOverlays::Create() {
    // A template already registered under this name is kept, so a game can supply its own.
    if (!engine::Prefabs::Has(ConsoleTemplate))
        engine::Prefabs::Register(
            ConsoleTemplate, [](engine::Node& root) { root.AddComponent<DebugConsoleOverlay>(); });
    if (!engine::Prefabs::Has(FrameRateTemplate))
        engine::Prefabs::Register(
            FrameRateTemplate, [](engine::Node& root) { root.AddComponent<FrameRateOverlay>(); });
    for (const char* name : {ConsoleTemplate, FrameRateTemplate}) {
        engine::Node* node = engine::Prefabs::Instantiate(name);
        // Cuts the folder part off the name: "Debugging System/Debug Console" becomes "Debug
        // Console".
        node->SetName(std::string(name).substr(std::string("Debugging System/").size()));
        engine::DontDestroyOnLoad(node);
    }
    DebugConsole::CaptureAppLog();
    engine::App* app = engine::App::Current();
    // A headless app gets the nodes but no drawing, and an existing system isn't added again.
    if (app && !app->Config().headless && !app->GetSystem<DebugOverlaySystem>())
        app->AddSystem(std::make_unique<DebugOverlaySystem>());
}

}  // namespace corvane
