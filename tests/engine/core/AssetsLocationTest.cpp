// Where the executable looks for its assets: the installed tree beside it, else the
// source tree it was built from.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Resources.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so each one gets its own temporary tree and the
// constructor and destructor do the set-up and clean-up.
class AssetsLocationTest : public ::testing::Test {
  protected:
    AssetsLocationTest() {
        // mkdtemp overwrites the six X's in place, so it needs a writable, null-terminated buffer,
        // which data() of a non-const string gives.
        std::string pattern = (fs::temp_directory_path() / "velmora-assets-XXXXXX").string();
        root = mkdtemp(pattern.data());
        fs::create_directories(root / "bin");
        std::ofstream(root / "bin" / "velmora") << "";
    }
    ~AssetsLocationTest() override { fs::remove_all(root); }
    fs::path root;
    // Nothing here creates this directory; the tests only compare returned paths with it.
    const fs::path source = "/src/velmora/assets";
};

TEST_F(AssetsLocationTest, AnInstalledTreeBesideTheExecutableWins) {
    fs::create_directories(root / "share" / "velmora" / "levels");
    fs::create_directories(root / "share" / "velmora" / "Resources");
    EXPECT_EQ(Resources::AssetsDirFor(root / "bin" / "velmora", "velmora", source),
              root / "share" / "velmora");
}

TEST_F(AssetsLocationTest, ABuildTreeOrAHalfInstalledOneFallsBackToTheSourceTree) {
    EXPECT_EQ(Resources::AssetsDirFor(root / "bin" / "velmora", "velmora", source), source)
        << "nothing beside it";
    fs::create_directories(root / "share" / "velmora" / "levels");
    EXPECT_EQ(Resources::AssetsDirFor(root / "bin" / "velmora", "velmora", source), source)
        << "levels without Resources is no asset set";
    EXPECT_EQ(Resources::AssetsDirFor({}, "velmora", source), source) << "executable unknown";
}

TEST_F(AssetsLocationTest, TheShareFolderIsTheOneTheIdentityNames) {
    fs::create_directories(root / "share" / "velmora" / "levels");
    fs::create_directories(root / "share" / "velmora" / "Resources");
    EXPECT_EQ(Resources::AssetsDirFor(root / "bin" / "velmora", "other-game", source), source)
        << "another app's installed assets are not this one's";
    EXPECT_EQ(Resources::AssetsDirFor(root / "bin" / "velmora", "", source), source)
        << "an app without a share folder";
}

TEST(AssetsLocation, TheTestsRunFromTheBuildTreeAndSeeTheSourceAssets) {
    EXPECT_EQ(Resources::DefaultAssetsDir(), fs::path(VELMORA_DEFAULT_ASSETS_DIR));
}

}  // namespace
}  // namespace engine
