// The game's window, names and folders as players and scripts know them.
#include <gtest/gtest.h>

#include "corvane/systems/save/SaveManager.h"
#include "engine/core/AppIdentity.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "velmora/game/GameIdentity.h"

namespace velmora {
namespace {

TEST(GameIdentity, TheGameShowsItselfAsItAlwaysHas) {
    InstallGameIdentity();
    const engine::WindowOptions window;
    EXPECT_EQ(window.title, "Velmora");
    EXPECT_EQ(window.width, 540);
    EXPECT_EQ(window.height, 960);
    EXPECT_EQ(window.gameAspect, glm::ivec2(540, 960));
    EXPECT_EQ(engine::Log::Get().name(), "velmora");
    const engine::AppIdentity& id = engine::AppIdentity::Current();
    EXPECT_EQ(id.shareDirName, "velmora");
    EXPECT_EQ(id.fontDirVariable, "VELMORA_FONT_DIR");
    EXPECT_EQ(id.builtAssetsDir, std::filesystem::path(VELMORA_DEFAULT_ASSETS_DIR));
    // Stored saves carry this name; changing it would lose every player's progress.
    EXPECT_EQ(corvane::SaveManager::FormatName(), "velmora-save");
}

}  // namespace
}  // namespace velmora
