#pragma once

#include <filesystem>
#include <string>

#include <glm/vec2.hpp>

namespace engine {

// Who the app is, as the engine shows it: the window, the messages it prints, where it
// finds its files and which environment variables it reads. The game fills one in and
// installs it before anything else runs; every App installs its config's while it lives.
struct AppIdentity {
    // The window's title, and the name messages to the player use ("X needs OpenGL 3.3").
    std::string title = "Game";
    // The command that starts the app: hints name it, and errors the engine prints start
    // with "<binary>: ".
    std::string binary = "game";
    std::string logName = "game";
    // The command-line option that runs without a window, offered when none can open;
    // empty: the app has none.
    std::string headlessOption;
    glm::ivec2 windowSize{1280, 720};
    // The game's own shape, kept inside any window shape with bars beside it.
    glm::ivec2 gameAspect{1280, 720};
    // An installed <prefix>/bin/<binary> finds its assets in <prefix>/share/<shareDirName>;
    // anything else takes builtAssetsDir, the assets of the tree it was built from.
    std::string shareDirName = "game";
    std::filesystem::path builtAssetsDir;
    // The UI font's folder, unless the environment variable fontDirVariable (when named)
    // gives another.
    std::filesystem::path fontDir = "/usr/share/fonts/truetype/dejavu";
    std::string fontDirVariable;

    // The font folder after the environment has had its say.
    std::filesystem::path FontDir() const;

    static const AppIdentity& Current();
    // Makes identity the process's; the log takes its name.
    static void Install(AppIdentity identity);
};

}  // namespace engine
