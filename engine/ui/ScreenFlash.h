#pragma once

#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Required.h"
#include "engine/render/Color.h"
#include "engine/tween/Sequence.h"

namespace engine {

class Image;

// What a screen flash is built with: a full-screen image on a canvas above what it covers.
struct ScreenFlashRefs {
    Required<Image*> image;
};

// A full-screen tint that flashes up and fades away.
class ScreenFlash : public Component, public ScreenFlashRefs {
  public:
    using Refs = ScreenFlashRefs;
    explicit ScreenFlash(Refs refs) : Refs(std::move(refs)) {}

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
