#pragma once

namespace corvane {

// Tooling for capturing promotional footage; nothing to set up at launch.
class CreativeManager {
  public:
    static void Initialize() {}
};

}  // namespace corvane
