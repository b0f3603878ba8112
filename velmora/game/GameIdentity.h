#pragma once

#include "engine/core/AppIdentity.h"

namespace velmora {

// Who the game is to the engine and the framework: the window, the command, the folders
// and the environment variables players and scripts already use.
engine::AppIdentity GameIdentity();
// Installs it for the process, with the save file's format name; before anything else.
void InstallGameIdentity();

}  // namespace velmora
