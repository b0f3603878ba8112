#pragma once

namespace engine {
class Node;
}

namespace corvane {

// The fade overlay and the three fade templates, built in code. Laid out on the UI's
// 1080×1920 portrait reference; every full-screen part stretches with the screen.
class FadePrefabs {
  public:
    // Registers each of the four that is not registered yet, so a game or a test can put
    // its own template under one of the names first.
    static void RegisterMissing();

    static void BuildOverlay(engine::Node& root);
    static void BuildAlphaFade(engine::Node& root);
    static void BuildCircleFade(engine::Node& root);
    static void BuildDiagonalFade(engine::Node& root);
};

}  // namespace corvane
