#pragma once

#include "engine/render/Color.h"

namespace engine {

// Scene-wide look: ambient light, distance fog and the sky gradient. Reset with each app.
class RenderSettings {
  public:
    struct Values {
        Color ambient{0.42f, 0.45f, 0.55f, 1.0f};
        bool fog = true;
        Color fogColor{0.78f, 0.86f, 0.95f, 1.0f};
        float fogStart = 60.0f;
        float fogEnd = 220.0f;
        Color skyTop{0.32f, 0.55f, 0.92f, 1.0f};
        Color skyHorizon{0.80f, 0.88f, 0.97f, 1.0f};
        Color skyBottom{0.60f, 0.66f, 0.76f, 1.0f};
    };
    static Values& Get() { return values_; }
    static void Reset() { values_ = Values{}; }

  private:
    static Values values_;
};

}  // namespace engine
