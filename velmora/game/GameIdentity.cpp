#include "velmora/game/GameIdentity.h"

#include "corvane/systems/save/SaveManager.h"

namespace velmora {

engine::AppIdentity GameIdentity() {
    engine::AppIdentity id;
    id.title = "Velmora";
    id.binary = "velmora";
    id.logName = "velmora";
    id.headlessOption = "--headless";
    // A phone held upright.
    id.windowSize = {540, 960};
    id.gameAspect = {540, 960};
    id.shareDirName = "velmora";
    id.builtAssetsDir = VELMORA_SOURCE_ASSETS_DIR;
    id.fontDirVariable = "VELMORA_FONT_DIR";
    return id;
}

void InstallGameIdentity() {
    engine::AppIdentity::Install(GameIdentity());
    // Every save the game has written carries this name.
    corvane::SaveManager::SetFormatName("velmora-save", "velmora save");
}

}  // namespace velmora
