#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/core/AppIdentity.h"

int main(int argc, char** argv) {
    // Tests never open a sound device or a window unless they ask for one.
    setenv("ALSOFT_DRIVERS", "null", 0);
    // The engine's and the framework's tests run as a plain app on the source tree's assets;
    // the game's own tests install the game's identity over this one.
    engine::AppIdentity identity;
    identity.title = "Test App";
    identity.binary = "test-app";
    identity.logName = "test-app";
    identity.windowSize = {540, 960};
    identity.gameAspect = {540, 960};
    identity.builtAssetsDir = VELMORA_DEFAULT_ASSETS_DIR;
    engine::AppIdentity::Install(identity);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
