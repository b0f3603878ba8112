#pragma once

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/tween/Sequence.h"

namespace engine {

class Image;

// A full-screen tint that flashes up and fades away.
class ScreenFlash : public Component {
  public:
    // Configured: a full-screen image on a canvas above the HUD.
    Image* image = nullptr;

    static constexpr float kRiseSeconds = 0.06f;
    static constexpr float kFadeSeconds = 0.5f;

    void Flash(const Color& color, float peakAlpha);
    float Alpha() const;

    void Awake() override;
    void OnDestroy() override { flashTween.Kill(); }

  private:
    Sequence flashTween;
};

}  // namespace engine
